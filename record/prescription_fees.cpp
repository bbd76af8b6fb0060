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
  for (const visit_stream::StreamItem& item : ItemsBetween(chart.recordText, visitStart, length))
    if (item.kind == 'b' || item.kind == 'B') codes += item.codes;
  return codes;
}

// The fee of a prescription by the count of oral drug kinds or the clerk's
// answer: many kinds take the reduced fee without a question.
struct PrescriptionFees {
  const char* usualCode;
  const char* usualListed;
  const char* reducedCode;
  const char* reducedListed;
  const char* manyKindsListed;
};
constexpr PrescriptionFees kInHouseFees{"JD", "処方料 %d", "JDPP", "処方料(減額) %d", "処方料(多剤) %d"};
constexpr PrescriptionFees kSlipFees{"JDR", "処方箋料 %d", "JDRP", "処方箋料(減額) %d", "  多剤              %d  点"};

}  // namespace

void DwWindowCl::AddPrescriptionFee(char letter) {
  const int visitStart = VisitStart();
  if (letter == 'B') {
    LongTermCount = 0;
    SurveyVisitDrugs();
  }
  std::string item = std::string("#") + letter;
  int fee = 0;
  // The in-house fee is listed with the computed fees, the slip's fee with
  // the items entered.
  const PrescriptionFees& fees = letter == 'b' ? kInHouseFees : kSlipFees;
  auto list = [&](const char* format, int points) {
    if (letter == 'b') ListAutomatic(Formatted(format, points));
    else ListEntryLine(Formatted(format, points));
  };
  // An addition: its code letter on the item, its points on the fee.
  auto add = [&](char code, const char* feeCode, const char* listed) {
    item += code;
    int points = FeePoints(feeCode);
    fee += points;
    ListAutomatic(Formatted(listed, points));
  };
  if (OralDrugKinds > kMultiDrugKinds) {
    fee = FeePoints(fees.reducedCode);
    list(fees.manyKindsListed, fee);
  } else if (AskYesNo(kUsualOrReduced)) {
    item += '0';
    fee = FeePoints(fees.usualCode);
    list(fees.usualListed, fee);
  } else {
    item += '3';
    fee = FeePoints(fees.reducedCode);
    list(fees.reducedListed, fee);
  }
  if (letter == 'b') {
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
    int answer = MessageBox(this, "一般名処方加算1:3点はYESを\n一般名処方加算2:2点はNOを\n加算なしはキャンセルを押して下さい", "",
                            MB_YESNOCANCEL);
    if (answer == IDYES) add('9', "JDRG2", "一般名処方加算(1) %d");
    else if (answer == IDNO) add('8', "JDRG1", "一般名処方加算(2) %d");
  }
  if (AgeClass == 3) add('1', "JDI", "乳幼児加算 %d");
  if (ChartHasSpecificDisease(Chart) && (LongTermCount || ExternalOverLimit)) {
    std::string codes = PrescriptionCodesOfVisit(Chart, visitStart, StreamLength) + item.substr(2);
    if (codes.find_first_of("67") == std::string::npos) {
      const char* question = codes.find('2') != std::string::npos
                                 ? "\n長期投与処方管理加算をとりますか。"
                                 : "長期投与処方管理加算をとるなら「はい」\n加算なしの処方なら「いいえ」";
      if (AskYesNo(question)) add('6', "JDTYK", "長期投与処方管理加算 %d");
    }
  }
  item += ":" + std::to_string(fee);
  if (AppendText(item)) Money.CategoryPoints[kCategoryMedication] += fee;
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
