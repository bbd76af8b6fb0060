// The questions of a labour-accident or automobile-liability receipt: how
// the treatment began and ended, its course, the claim count and the
// automobile fees; the treatment period worked out from the answers. The
// labour-accident rules that follow rewrite the month (labour_rules.cpp).
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/labour_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kClaimCountHelp = 61323;
constexpr int kNumberHelp = 61326;
constexpr int kNumberInputLength = 71;

bool NewAutomobileForm() {
  char value[8] = {};
  return GetExtraSetting("jibainew", value, sizeof value) && std::strcmp(value, "1") == 0;
}

// The day of the month's last visit: the digits after the last "!" of the
// month's record text (0 when there is none).
int LastVisitDay(const char* text, int from) {
  int day = 0;
  for (int i = from; i < kRecordTextSize && text[i] != kEofByte && text[i] != '\0'; ++i) {
    if (text[i] != '!') continue;
    day = 0;
    for (int j = i + 1; j < kRecordTextSize && text[j] >= '0' && text[j] <= '9' && day < 100; ++j)
      day = day * 10 + (text[j] - '0');
  }
  return day;
}

// The last day of the month from the month table (the kind "k" table):
// the number at the start of row month + 1; 0 when the row is missing or
// holds no day.
int MonthTableLastDay(int month) {
  const ItemTable& table = TableOfKind('k');
  if (month < 1 || month > 12 || month + 1 >= table.count - 1) return 0;
  const int day = std::atoi(table.Record(month + 1));
  return day >= 28 && day <= 31 ? day : 0;
}

}  // namespace

void ReceiptEngine::RestoreLabourChart() {
  // A second build of the chart as it was read starts from that read: the
  // rules of the first build must not be applied over their own result.
  ReceiptState& s = state_;
  // The same chart: the same read, and its header as it was (but for the
  // chart name's month, cut by the build, and a burden ratio it asked).
  bool same = labourChart_ && labourChartRead_ == chartReads_;
  if (same) {
    const ChartHeader kept(*labourChart_), now(s.Chart);
    for (int number = 1; same && number < kHeaderLines; ++number) {
      HeaderLine line;
      if (!ChartHeader::LineOfNumber(number, line) || line == HeaderLine::Benefit) continue;
      same = kept.Text(line) == now.Text(line);
    }
  }
  if (same) {
    s.Chart = *labourChart_;
    return;
  }
  if (!labourChart_) labourChart_ = std::make_unique<ChartBuffers>();
  *labourChart_ = s.Chart;
  labourChartRead_ = chartReads_;
}

int ReceiptEngine::AskNumberWithPrefix(const char* prompt, char* word, size_t wordSize) {
  char typed[kNumberInputLength + 1] = {};
  const OneLineQuestion question{"労災", prompt, kNumberInputLength, kNumberHelp};
  if (host_.Ask(question, typed) != IDOK) return kAnswerCancelled;
  if (typed[0] == '\0') return kAnswerEmpty;
  return ReadWordAndNumber(typed, word, wordSize);
}

void ReceiptEngine::FormatEraCodedDate(char* text, size_t size) {
  if (page_->PlacingStopped || size == 0) return;
  DateYmd date;
  // A text that is no date stays as it is.
  if (ParseEraDate(std::string_view(text, strnlen(text, size)), date, state_.Claim.Year, 1) <= 0) return;
  (void)sjis::CopyBounded(text, size, EraCodedDate(date));
}

int ReceiptEngine::AskRosaiDetails(std::string& out) {
  ReceiptState& s = state_;
  LabourInputs& in = s.Labour;
  std::string disease;
  {
    const char* record = s.Chart.diseases[0];
    const size_t length = strnlen(record, kDiseaseWidth);
    const size_t blank = std::string_view(record, length).find(' ');
    disease.assign(record, blank == std::string_view::npos ? length : blank);
  }
  std::memset(in.RosaiProgressText, 0, sizeof in.RosaiProgressText);
  const bool labour = InsuranceCategory(s.Chart.header) == kCategoryLabourAccident;
  const bool newForm = NewAutomobileForm();

  if (labour && in.RosaiGroupNumber == 0) {
    char typed[51] = {};
    const OneLineQuestion question{"労災の請求月数", "回数を入れて下さい。", 50, kClaimCountHelp};
    if (host_.Ask(question, typed) != IDOK) return -1;
    in.RosaiClaimCount = std::atoi(typed);
  } else if (!labour) {
    // An automobile receipt has no claim count; another chart's must not show.
    in.RosaiClaimCount = 0;
  }

  const ChartHeader header(s.Chart);
  const std::string who = std::string(header.ChartName()) + " " + std::string(header.PatientName());
  if (!host_.AskTreatmentStart(in.RosaiStartCode, "新継再 " + who)) return -1;
  char progress[kRosaiProgressInputBytes] = {};
  if (!host_.AskTreatmentOutcome(in.RosaiOutcomeCode, progress, "転帰　経過 " + who)) return -1;
  const int start = in.RosaiStartCode, outcome = in.RosaiOutcomeCode;
  SplitIntoLines(progress, in.RosaiProgressText, kRosaiProgressLines, kRosaiProgressLineBytes);

  if (PrepareReceipt(out) < 0) return -1;
  in.RosaiSpecialCount = 0;

  // The treatment period, in the month built.
  const int year = s.Totals.TreatmentYearMonth / 100, month = s.Totals.TreatmentYearMonth % 100;
  int* from = in.RosaiPeriodStart;
  from[0] = year, from[1] = month, from[2] = 1;
  if (start != kRosaiContinuing) {
    DateYmd date;
    if (ParseEraDate(DiseaseRecord(s.Chart.diseases[0]).StartText(), date, s.Claim.Year, 1) > 0) {
      from[0] = date.year, from[1] = date.month, from[2] = date.day;
    }
  }
  int* to = in.RosaiPeriodEnd;
  int lastDay = outcome == kRosaiOngoing ? MonthTableLastDay(month) : 0;
  // Without a usable month table the last visit ends the period.
  if (lastDay == 0) lastDay = LastVisitDay(s.Chart.recordText, s.StreamPos);
  to[0] = year, to[1] = month, to[2] = lastDay;

  // A line a pick list left must not become the start of this receipt's
  // answers. (The fee entries carry their own text and amount: no row of
  // the loaded kind "e" table is given up for them.)
  host_.DropPickedLine();
  std::memset(in.RosaiFeeEntries, 0, sizeof in.RosaiFeeEntries);

  if (!labour) {
    in.JibaiCertificateYen = in.JibaiStatementYen = 0;
    in.JibaiCertificateText[0] = in.JibaiStatementText[0] = '\0';
    std::memset(in.JibaiOtherName, 0, sizeof in.JibaiOtherName);
    ReceiptTotals& t = s.Totals;
    t.JibaiDocumentAmount = t.JibaiConsultPoints = t.JibaiFeePoints = 0;
    t.JibaiDrugPoints = t.JibaiInjectionPoints = t.JibaiInjectionDrugPoints = 0;
    auto ask = [&](const char* prompt, char* word, size_t size) {
      const int yen = AskNumberWithPrefix(prompt, word, size);
      return yen < 1 ? 0 : yen;
    };
    in.JibaiCertificateYen = ask("\n診断書発行があれば、その枚数 金額計を入れて下さい。", in.JibaiCertificateText,
                                 sizeof in.JibaiCertificateText);
    in.JibaiStatementYen = ask("\n明細書発行があれば、その枚数 金額計を入れて下さい。", in.JibaiStatementText,
                               sizeof in.JibaiStatementText);
    for (int i = 0; i < 2; ++i) {
      in.JibaiOtherYen[i] = ask("その他労災準拠以外の料金があれば、項目 金額を入れて下さい。", in.JibaiOtherName[i],
                                sizeof in.JibaiOtherName[i]);
    }
  }
  if (newForm) return 0;

  // A labour-accident receipt is claimed on the labour forms: its page
  // places nothing, though its amounts are worked out.
  if (labour) page_->PlacingStopped = 1;
  if (ApplyLabourRules(out, disease) < 0) {
    page_->PlacingStopped = 0;
    return -1;
  }
  return 0;
}
