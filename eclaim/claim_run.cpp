#include "eclaim/claim_run.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "eclaim/institution_code.h"
#include "eclaim/jiki_dialog.h"
#include "eclaim/labour_claim.h"
#include "receipts/monthly_run.h"
#include "receipts/receipt_print.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The payer lines of a chart file's bytes, read through the chart's own
// reader. False when its header is damaged.
bool ReadPayerLines(std::string text, ChartBuffers& chart, std::string& insurer, std::string& recipient) {
  // The header is all the listing needs: the rest is read with the chart.
  const size_t diseases = text.find("\n$");
  const size_t end = diseases == std::string::npos ? diseases : text.find('\n', diseases + 1);
  if (end != std::string::npos) text.resize(end + 1);
  if (ParseChartFile(text, chart) == ChartSection::Header) return false;
  const ChartHeader header(chart);
  insurer = std::string(header.Trimmed(HeaderLine::InsurerNumber));
  recipient = std::string(header.Trimmed(HeaderLine::FirstRecipient));
  return true;
}

// Moves what follows the first blank of a payer line into the line of the
// third payer: the chart keeps the third payer beside the second.
void SplitPayerLine(WritableChartHeader& header, HeaderLine line, HeaderLine into) {
  char(&slot)[kHeaderWidth] = header.Slot(line);
  char* blank = std::strchr(slot, ' ');
  if (!blank) return;
  *blank = '\0';
  const char* rest = blank + 1;
  while (*rest == ' ') ++rest;
  (void)header.Set(into, rest);
}

}  // namespace

int ChartClaimKind(const char* insurerNumber, const char* firstRecipient) {
  const InsurerClass c = InsurerNumberClass(insurerNumber);
  if (c == kInsurerEmployee) return kClaimShaho;
  if (c == kInsurerLateElderly) return kClaimKouki;
  if (c < 0) return kClaimKokuho;
  if (c == kInsurerUnknown && firstRecipient && firstRecipient[0] && firstRecipient[0] != ' ') return kClaimShaho;
  return kClaimNone;
}

bool KindFitsClaim(int chartKind, int claimKind) {
  if (chartKind == kClaimNone) return false;
  if (claimKind == kClaimKokuhoKouki) return chartKind == kClaimKokuho || chartKind == kClaimKouki;
  return chartKind == claimKind;
}

std::vector<ListedChart> ListClaimCharts(int claimKind) {
  std::vector<ListedChart> charts;
  if (claimKind == kClaimPrescription) return charts;
  auto chart = std::make_unique<ChartBuffers>();
  for (int i = 0; i < MonthFolderCount(); ++i) {
    std::vector<ListedChart> list = ListChartFiles(static_cast<char>('a' + i), false);
    int kind = kClaimNone;
    for (const ListedChart& listed : list) {
      std::string insurer, recipient;
      if (!listed.read || !ReadPayerLines(listed.bytes, *chart, insurer, recipient)) continue;
      kind = ChartClaimKind(insurer.c_str(), recipient.c_str());
      break;
    }
    // The first chart of a category decides for the whole category.
    if (!KindFitsClaim(kind, claimKind)) continue;
    if (charts.empty()) charts = std::move(list);
    else std::move(list.begin(), list.end(), std::back_inserter(charts));
  }
  return charts;
}

ElectronicClaimRun::ElectronicClaimRun(ReceiptHost& outer, const ClaimPeriod& claim)
    : outer_(outer), engine_(*this), writer_(engine_) {
  engine_.SetClaimMonth(claim.Year, claim.Month);
}

bool ElectronicClaimRun::Load(const ListedChart& listed) {
  files::FileStamp now;
  if (!listed.read || !files::StampOf(listed.path, now) || now != listed.stamp) return Load(listed.path.c_str(), true);
  if (!engine_.ReadChart(listed.path.c_str(), true, listed.bytes)) return false;
  WritableChartHeader header(engine_.State().Chart);
  SplitPayerLine(header, HeaderLine::SecondPayer, HeaderLine::ThirdPayer);
  SplitPayerLine(header, HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient);
  return true;
}

bool ElectronicClaimRun::Load(const char* name, bool showMessages) {
  if (!engine_.ReadChart(name, showMessages)) return false;
  WritableChartHeader header(engine_.State().Chart);
  SplitPayerLine(header, HeaderLine::SecondPayer, HeaderLine::ThirdPayer);
  SplitPayerLine(header, HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient);
  return true;
}

int ElectronicClaimRun::Run(int claimKind, int fullWidthCodes) {
  ScopedElectronicClaimMode mode;
  ReceiptState& s = engine_.State();
  writer_.ClaimVolume = 0;
  s.DispensingPoints = ConstPoints("JDP", s.ElderlyRates);
  writer_.ClaimKind = claimKind;
  writer_.FullWidthCodes = fullWidthCodes;
  // The tables again, now with the claim codes of the shared slots.
  if (LoadReferenceTables(Owner(), TableList::Read) != kTablesLoaded) return -1;
  writer_.ClaimErrorCount = 0;
  if (claimKind == kClaimRosai) {
    LabourClaim labour(engine_, writer_, printer_);
    labour.MakeRosaiClaim();
    return 0;
  }
  writer_.OpenClaimFile();
  if (writer_.WriteIrRecord() != 0) {
    (void)Tell("機関情報レコード書き込みに失敗しました。", nullptr, MB_OK);
    return -1;
  }
  (void)Tell(writer_.IrLine().c_str(), nullptr, MB_OK);
  const int savedNoPrint = Settings.printerdisable;
  Settings.printerdisable = 1;
  if (Tell("連続ですか。", "", MB_YESNO) == IDYES)
    RunContinuous();
  else
    RunChartByChart();
  (void)writer_.FinishClaimFile(99);
  Settings.printerdisable = savedNoPrint;
  return 0;
}

void ElectronicClaimRun::RunContinuous() {
  // A run from the start lists only its own mismatches.
  if (!files::ReplaceFile(std::string(Settings.wpath[0]) + "jikierr", ""))
    (void)Tell((std::string(Settings.wpath[0]) + "jikierr が書き込めません。").c_str(), nullptr, MB_OK);
  const std::vector<ListedChart> charts = ListClaimCharts(writer_.ClaimKind);
  const int claimYm = engine_.State().Claim.YearMonth;
  // Every receipt is built and its records held in the order of the
  // listing; they go into the file in the order of the printed run.
  std::vector<RunRow> rows;
  std::vector<ClaimWriter::HeldPatient> held;
  const size_t own = std::strlen(Settings.wpath[0]);
  for (const ListedChart& listed : charts) {
    if (!Load(listed)) continue;
    ReceiptState& s = engine_.State();
    // A chart of a month after the claim month waits for its own month.
    const long month = ParseYearMonth(s.Chart.recordText + 9);
    if (month > 0 && month > claimYm) continue;
    s.MonthSegment = 1;
    engine_.Page().ClosingMode = 0;
    engine_.Page().CheckMode = 0;
    std::string problems;
    if (engine_.BuildReceipt(problems, 0, 0) < 0) continue;
    ClaimWriter::HeldPatient patient;
    if (writer_.HoldPatientClaim(patient) != 0) {
      ++writer_.ClaimErrorCount;
      return;
    }
    const char folder = listed.path.size() > own ? listed.path[own] : '\0';
    rows.push_back(RowOfReceipt(s, listed.path, folder));
    held.push_back(std::move(patient));
  }
  std::vector<std::string> classification;
  (void)ReadClassification(classification);
  PrintBlocks blocks;
  blocks.shaho = writer_.ClaimKind == kClaimShaho;
  blocks.kokuho = writer_.ClaimKind == kClaimKokuho || writer_.ClaimKind == kClaimKokuhoKouki;
  blocks.kouki = writer_.ClaimKind == kClaimKouki || writer_.ClaimKind == kClaimKokuhoKouki;
  std::vector<size_t> order = PrintOrder(rows, classification, blocks);
  // A receipt no block takes (a class bunrui.f leaves out) is claimed all
  // the same, after the others: a claim left out would be lost.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].taken) order.push_back(i);
  for (size_t i : order) {
    if (writer_.PutHeldPatient(held[i]) != 0) {
      ++writer_.ClaimErrorCount;
      return;
    }
  }
}

void ElectronicClaimRun::RunChartByChart() {
  // A run that follows the closing pass must not wait for its clicks.
  engine_.Page().ClosingMode = 0;
  engine_.Page().CheckMode = 0;
  for (;;) {
    char name[64] = {};
    OneLineQuestion question{"レセプトのプリント", "ファイル名を入れて下さい。", 50, 61315};
    if (Ask(question, name) != IDOK || name[0] == '\0') return;
    if (!Load(name, true)) return;
    ReceiptState& s = engine_.State();
    s.MonthSegment = 1;
    std::string problems;
    const int built = engine_.BuildReceipt(problems, 0, 0);
    if (built < 0) problems += "プリントしませんでした。";
    if (built != 0) {
      const ChartHeader header(s.Chart);
      problems += std::string(header.ChartName()) + " " + std::string(header.PatientName());
      (void)Tell(problems.c_str(), nullptr, MB_OK);
      if (built < 0) continue;
    }
    // A patient that cannot be written is told and counted; the next
    // name is asked all the same.
    if (writer_.WritePatientClaim() != 0) ++writer_.ClaimErrorCount;
  }
}

void MakeElectronicClaim(TWindow* owner, const ClaimPeriod& claim) {
  ModalReceiptHost host(owner);
  if (!InstitutionCodeSettingFits(host)) return;
  int kind = kClaimNone;
  int fullWidth = 1;
  if (!AskClaimKind(owner, kind, fullWidth)) return;
  ElectronicClaimRun run(host, claim);
  SystemReceiptPrinter printer(owner);
  run.SetPrinter(&printer);
  (void)run.Run(kind, fullWidth);
}
