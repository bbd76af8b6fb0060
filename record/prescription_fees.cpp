// The fees that depend on the visit's drugs: the in-house prescription fee
// "#b" and the slip fee "#B" with their additions, and the drug-information
// fee of the buttons "薬1" and "薬2".
#include "core/disease_record.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/drug_csv.h"
#include "record/dw_window.h"
#include "record/pending_operations.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMultiDrugKinds = 6;  // more kinds than this take the reduced fees
constexpr int kEntryLinesSearched = 100;

const char kUsualOrReduced[] = "通常処方料はYESを\n減額処方料はNOを押して下さい";

std::string Formatted(const char* format, int points) {
  char text[160];
  std::snprintf(text, sizeof text, format, points);
  return text;
}

bool ChartHasSpecificDisease(const ChartBuffers& chart) {
  for (int i = 0; i < CountUsedLines(&chart.diseases[0][0], kDiseaseCount, kDiseaseWidth); ++i)
    if (DiseaseRecord(chart.diseases[i]).Kind() == 'c') return true;
  return false;
}

// The code letters of the visit's "#b" and "#B" items up to length.
std::string PrescriptionCodesOfVisit(const ChartBuffers& chart, int visitStart, int length) {
  std::string codes;
  for (int at = visitStart; at < length; ++at) {
    if (chart.recordText[at] != '#') continue;
    visit_stream::StreamItem item;
    if (!visit_stream::ReadStreamItem(chart.recordText, static_cast<size_t>(at), static_cast<size_t>(length), item).ok())
      continue;
    if (item.kind == 'b' || item.kind == 'B') codes += item.codes;
  }
  return codes;
}

}  // namespace

void DwWindowCl::AddPrescriptionFee(char letter) {
  const int visitStart = VisitStart();
  if (letter == 'B') {
    LongTermCount = 0;
    SurveyVisitDrugs();
  }
  std::string item = std::string("#") + letter;
  int fee = 0;
  if (letter == 'b') {
    if (OralDrugKinds > kMultiDrugKinds) {
      fee = FeePoints("JDPP");
      ListAutomatic(Formatted("処方料(多剤) %d", fee));
    } else if (AskYesNo(kUsualOrReduced)) {
      item += '0';
      fee = FeePoints("JD");
      ListAutomatic(Formatted("処方料 %d", fee));
    } else {
      item += '3';
      fee = FeePoints("JDPP");
      ListAutomatic(Formatted("処方料(減額) %d", fee));
    }
    char value[64];
    if (GetExtraSetting("kouhatu", value, sizeof value)) {
      std::string code = std::string("JDG") + value;
      int addition = FeePoints(code.c_str());
      fee += addition;
      char line[160];
      std::snprintf(line, sizeof line, "外来後発加算%s %d", value, addition);
      ListAutomatic(line);
      if (value[0] == '1') item += '8';
      else if (value[0] == '2') item += '9';
    }
    // Listed for the clerk only: the dispensing fees stand in the drug items.
    const int narcotic = FeePoints("JMY") + FeePoints("JMD");
    if (OralDispensing) ListAutomatic(Formatted("内服調剤料 %d", FeePoints("JDP")));
    if (OralDispensing == 2) ListAutomatic(Formatted("内服麻薬加算 %d", narcotic));
    if (ExternalDispensing) ListAutomatic(Formatted("外用調剤料 %d", FeePoints("JDC")));
    if (ExternalDispensing == 2) ListAutomatic(Formatted("外用麻薬加算 %d", narcotic));
  } else {
    if (OralDrugKinds > kMultiDrugKinds) {
      fee = FeePoints("JDRP");
      ListEntryLine(Formatted("  多剤              %d  点", fee));
    } else if (AskYesNo(kUsualOrReduced)) {
      item += '0';
      fee = FeePoints("JDR");
      ListEntryLine(Formatted("処方箋料 %d", fee));
    } else {
      item += '3';
      fee = FeePoints("JDRP");
      ListEntryLine(Formatted("処方箋料(減額) %d", fee));
    }
    int answer = MessageBox(this, "一般名処方加算1:3点はYESを\n一般名処方加算2:2点はNOを\n加算なしはキャンセルを押して下さい", "",
                            MB_YESNOCANCEL);
    if (answer == IDYES) {
      item += '9';
      int addition = FeePoints("JDRG2");
      fee += addition;
      ListAutomatic(Formatted("一般名処方加算(1) %d", addition));
    } else if (answer == IDNO) {
      item += '8';
      int addition = FeePoints("JDRG1");
      fee += addition;
      ListAutomatic(Formatted("一般名処方加算(2) %d", addition));
    }
  }
  if (AgeClass == 3) {
    item += '1';
    int addition = FeePoints("JDI");
    fee += addition;
    ListAutomatic(Formatted("乳幼児加算 %d", addition));
  }
  if (ChartHasSpecificDisease(Chart) && (LongTermCount || ExternalOverLimit)) {
    std::string codes = PrescriptionCodesOfVisit(Chart, visitStart, StreamLength) + item.substr(2);
    if (codes.find_first_of("67") == std::string::npos) {
      const char* question = codes.find('2') != std::string::npos
                                 ? "\n長期投与処方管理加算をとりますか。"
                                 : "長期投与処方管理加算をとるなら「はい」\n加算なしの処方なら「いいえ」";
      if (AskYesNo(question)) {
        item += '6';
        int addition = FeePoints("JDTYK");
        fee += addition;
        ListAutomatic(Formatted("長期投与処方管理加算 %d", addition));
      }
    }
  }
  item += ":" + std::to_string(fee);
  if (AppendText(item)) VisitCategoryPoints[kCategoryMedication] += fee;
}

void DwWindowCl::AddDrugInfoFee(int which) {
  if (VisitStart() < 0) return;
  bool taken = false;
  if (EntryList) {
    for (int i = 0; i < EntryList->GetCount() && i < kEntryLinesSearched; ++i) {
      int length = EntryList->GetStringLen(i);
      if (length <= 0) break;
      std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
      EntryList->GetString(text.data(), i, static_cast<int>(text.size()));
      if (text[0] == 'a' && sjis::Contains(text.data(), "薬剤情報提供料")) taken = true;
    }
  }
  if (!taken) {
    constexpr int kNewGroupPoints = 4;
    int count = CountPointers('a', Chart.pointers);
    int ordinal = 0, first = -1;
    for (int n = 1; n <= count; ++n) {
      int line = FindPointer('a', n, Chart.pointers);
      if (line >= 0 && sjis::Contains(Chart.recordLines[line], "薬剤情報提供料")) {
        ordinal = n;
        first = line;
        break;
      }
    }
    if (first < 0) {
      first = NewGuidanceGroup("薬剤情報提供料                x  ", kNewGroupPoints);
      if (first < 0) return;
      ordinal = CountPointers('a', Chart.pointers);
    }
    int points = first + 1 < kRecordLineCount ? SummaryPoints(Chart.recordLines[first + 1]) : kNewGroupPoints;
    if (!AppendText("#a" + std::to_string(ordinal) + ":" + std::to_string(points))) return;
    char line[64];
    std::snprintf(line, sizeof line, "a%d  薬剤情報提供料", ordinal);
    ListEntryLine(line);
    ListEntryLine(Formatted("                     %d 点", points));
  }
  ExportPrescriptionCsv(*this, which);
}

// A charged slip: its disease dates are checked (a faulty date is told, the
// slip goes on) and its fee item written.
void AddSlipFee(DwWindowCl& window) {
  (void)window.CheckDiagnosisDates();
  window.AddPrescriptionFee('B');
}
