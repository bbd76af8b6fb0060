#include "eclaim/claim_run.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "eclaim/institution_code.h"
#include "eclaim/jiki_dialog.h"
#include "eclaim/labour_claim.h"
#include "platform/modal.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/runs/receipt_print.h"

#include <any>
#include <array>
#include <memory>

SinkResult ClaimSink::Take(ReceiptEngine&, RunReceipt& receipt, std::string&) {
  int written;
  if (receipt.kept) {
    const auto* held = std::any_cast<ClaimWriter::HeldPatient>(&receipt.kept->claim);
    written = held ? writer_.PutHeldPatient(*held) : -1;
  } else {
    written = writer_.WritePatientClaim();
  }
  if (written != 0) {
    ++writer_.ClaimErrorCount;
    return SinkResult::kStopRun;
  }
  return SinkResult::kTaken;
}

bool ClaimSink::Keep(ReceiptEngine& engine, KeptReceipt& kept) {
  // The writer reads the run's engine, the one that just built.
  if (&engine != &writer_.Engine()) return false;
  ClaimWriter::HeldPatient held;
  if (writer_.HoldPatientClaim(held) != 0) return false;
  kept.claimBytes =
      held.bytes.capacity() + held.errors.capacity() + held.who.capacity() + held.listed.capacity() + sizeof held;
  kept.claim = std::move(held);
  return true;
}

namespace {

// The claim sink of one of the run's threads: holds each patient with the
// thread's own writer.
class WorkerClaimSink : public ReceiptSink {
public:
  WorkerClaimSink(ReceiptEngine& engine, const ClaimWriter& run) : writer_(engine), sink_(writer_) {
    writer_.HoldFor(run);
  }
  SinkResult Take(ReceiptEngine&, RunReceipt&, std::string&) override { return SinkResult::kStopRun; }
  bool Keep(ReceiptEngine& engine, KeptReceipt& kept) override { return sink_.Keep(engine, kept); }

private:
  ClaimWriter writer_;
  ClaimSink sink_;
};

}  // namespace

std::unique_ptr<ReceiptSink> ClaimSink::ForWorker(ReceiptEngine& engine, ReceiptPrinting&) const {
  return std::make_unique<WorkerClaimSink>(engine, writer_);
}

void ClaimSink::TakeFromWorker(KeptReceipt& kept) {
  if (const auto* held = std::any_cast<ClaimWriter::HeldPatient>(&kept.claim))
    writer_.ClaimErrorCount += held->errorsCounted;
}

ElectronicClaimRun::ElectronicClaimRun(ReceiptEngine& engine, ReceiptPrinting& printing)
    : engine_(engine), printing_(printing), writer_(engine_) {
  engine_.TakeMissingNotes([this](const std::string& note) { writer_.WriteMissingNote(note); });
}

ElectronicClaimRun::~ElectronicClaimRun() { engine_.TakeMissingNotes(nullptr); }

bool ElectronicClaimRun::Load(const char* name, bool showMessages) {
  if (!engine_.ReadChart(name, showMessages)) return false;
  SplitThirdPayer(engine_.State().Chart);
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
  if (LoadReferenceTables(engine_.Host().Owner(), TableList::Read) != kTablesLoaded) return -1;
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
  // A run that follows the closing pass or the continuous check must not
  // wait for their clicks.
  engine_.Page().ClosingMode = 0;
  engine_.Page().CheckMode = 0;
  if (Tell("連続ですか。", "", MB_YESNO) == IDYES)
    RunContinuous();
  else
    RunChartByChart();
  (void)writer_.FinishClaimFile(99);
  writer_.PutTallyLeft();
  Settings.printerdisable = savedNoPrint;
  return 0;
}

void ElectronicClaimRun::RunContinuous() {
  continuous_ = std::make_unique<MonthlyRun>(engine_, printing_);
  MonthlyRun& run = *continuous_;
  run.ClaimKind = writer_.ClaimKind;
  run.BuildOnThreads = BuildOnThreads;
  if (KeptBytesLimit) run.KeptBytesLimit = KeptBytesLimit;
  TallySink tally(printing_);
  ClaimSink claim(writer_);
  run.SetSinks({&tally, &claim});
  // The tally lines wait for the claim file, and go to disk with it.
  printing_.StageTally(true);
  // A run whose lists could not be made has claimed only part of the
  // month: the file must not pass for the whole of it.
  if (run.Run() == MonthlyRun::Result::kNoList) ++writer_.ClaimErrorCount;
  std::array<std::string, 2> staged = printing_.TakeStagedTally();
  printing_.StageTally(false);
  writer_.TallyOnCommit(TallyFilePath(TallyFile::kOrdinary), std::move(staged[0]));
  writer_.TallyOnCommit(TallyFilePath(TallyFile::kHomeCare), std::move(staged[1]));
}

void ElectronicClaimRun::RunChartByChart() {
  for (;;) {
    char name[64] = {};
    OneLineQuestion question{"レセプトのプリント", "ファイル名を入れて下さい。", 50, 61315};
    if (engine_.Host().Ask(question, name) != IDOK || name[0] == '\0') return;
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

void MakeElectronicClaim(TWindow* owner, ReceiptEngine& engine, ReceiptPrinting& printing) {
  if (!InstitutionCodeSettingFits(engine.Host())) return;
  int kind = kClaimNone;
  int fullWidth = 1;
  if (!AskClaimKind(owner, kind, fullWidth)) return;
  ElectronicClaimRun run(engine, printing);
  SystemReceiptPrinter printer(owner);
  run.SetPrinter(&printer);
  (void)run.Run(kind, fullWidth);
}
