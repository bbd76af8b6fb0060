#include "record/disease_display.h"

#include "core/chart_header.h"
#include "platform/modal.h"
#include "record/disease_dialogs.h"
#include "record/dw_window.h"
#include "record/record_display.h"
#include "record/right_list.h"
#include "record/visit_drug_groups.h"
#include "record/visit_record_stream.h"

#include <string>

namespace {
// A visit whose text from its "!" is shorter than this holds no item yet.
constexpr int kEmptyVisitLength = 14;
}  // namespace

void ListDiseases(DwWindowCl& window) {
  if (!window.DiseaseList) return;
  window.DiseaseList->ClearList();
  for (const std::string& line : DiseaseListLines(window.Chart)) window.DiseaseList->AddString(line.c_str());
}

void EditDiseases(DwWindowCl& window) {
  DateYmd visit;
  visit.year = window.VisitDate[0];
  visit.month = window.VisitDate[1];
  visit.day = window.VisitDate[2];
  const std::string patient(ChartHeader(window.Chart).PatientName());
  RunDiseaseTable(&window, window.Chart.diseases, visit, patient.c_str());
  ListDiseases(window);

  // The open visit is the last "!" of the text, at or after where the stored
  // month ends: on a month's first visit the month's year and month were
  // written there before it.
  char* text = window.Chart.recordText;
  const int open = FindOpenVisit(window.Chart, window.StreamLength);
  if (open < 0 || open < window.StoredEnd || window.StreamLength - open >= kEmptyVisitLength) return;
  if (MessageBox(&window, "病名変更だけで終わりますか。", "", MB_YESNO) != IDYES) return;
  const char opener[2] = {text[open], text[open + 1]};
  const int length = window.StreamLength;
  text[open] = visit_stream::kEndMarker;
  text[open + 1] = kEofByte;
  window.StreamLength = open + 1;
  // The store takes the text up to here, not what an earlier computation
  // left, and the day's money line counts nothing.
  window.ComputeEnd = window.StreamLength;
  window.Money.Totals = VisitTotals();
  if (window.SaveRecord(0, window.VisitDate[2]) == 0) return;
  // Not stored (the store has said why): the visit stays open as it was.
  text[open] = opener[0];
  text[open + 1] = opener[1];
  window.StreamLength = length;
}
