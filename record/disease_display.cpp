#include "record/disease_display.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "platform/modal.h"
#include "record/disease_dialogs.h"
#include "record/dw_window.h"
#include "record/right_list.h"

#include <cstring>

namespace {

constexpr int kListedDiseases = 12;
constexpr int kStartTextLength = 8;
// A visit whose text from its "!" is shorter than this holds no item yet.
constexpr int kEmptyVisitLength = 14;

const char* KindMark(char kind) {
  switch (kind) {
    case 'c': return "\t特\t";
    case 'e': return "\t習\t";
    case 'p': return "\t痛\t";
    default: return "\t \t";
  }
}

const char* OutcomeMark(char outcome) {
  switch (outcome) {
    case 'h': return "\t治癒";
    case 's': return "\t中止";
    case 'd': return "\t死亡";
    default: return "\t ";
  }
}

}  // namespace

std::string DiseaseListLine(const char* record) {
  const size_t length = strnlen(record, kDiseaseWidth);
  const std::string text(record, length);
  std::string line = text.substr(0, text.find(' '));
  line += KindMark(DiseaseRecord(record).Kind());
  line.append(record + DiseaseRecord::kStartColumn, kStartTextLength);
  line += OutcomeMark(length > 0 ? text[length - 1] : ' ');
  return line;
}

void ListDiseases(DwWindowCl& window) {
  if (!window.DiseaseList) return;
  window.DiseaseList->ClearList();
  for (int k = 0; k < kListedDiseases && window.Chart.diseases[k][0] != ' '; ++k)
    window.DiseaseList->AddString(DiseaseListLine(window.Chart.diseases[k]).c_str());
}

void EditDiseases(DwWindowCl& window) {
  DateYmd visit;
  visit.year = window.VisitDate[0];
  visit.month = window.VisitDate[1];
  visit.day = window.VisitDate[2];
  const std::string patient(ChartHeader(window.Chart).PatientName());
  RunDiseaseTable(&window, window.Chart.diseases, visit, patient.c_str());
  ListDiseases(window);

  // The open visit begins at the last "!" of the text.
  char* text = window.Chart.recordText;
  int open = window.StreamLength - 1;
  while (open >= 0 && text[open] != '!') --open;
  if (open < 0 || window.StreamLength - open >= kEmptyVisitLength) return;
  if (MessageBox(&window, "病名変更だけで終わりますか。", "", MB_YESNO) != IDYES) return;
  text[open] = 0x04;
  text[open + 1] = kEofByte;
  window.StreamLength = open + 1;
  window.SaveRecord(0);
}
