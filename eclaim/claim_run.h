// The electronic claim run: the payer kind asked, the file begun with its
// institution record, every receipt of the month built without printing and
// its records written, the totals record, and the file put on disk (under
// its name when the run ended well, as its ".err" copy when it did not).
//
// The continuous run is the claim window's monthly run in claim mode: the
// same lists, questions and boxes, and each receipt of its print phase
// handed to the tally file and to the claim writer in place of the
// printer; the notes of the receipts that could not be built go into the
// claim file.
#pragma once

#include "eclaim/claim_writer.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_host.h"
#include "receipts/runs/monthly_run.h"

#include <memory>
#include <string>

class ReceiptPagePrinter;
class ReceiptPrinting;
class TWindow;

// The claim writer as a sink of the monthly run: each receipt handed to it
// is written into the claim file; a patient that cannot be written counts
// an error and stops the run.
class ClaimSink : public ReceiptSink {
public:
  explicit ClaimSink(ClaimWriter& writer) : writer_(writer) {}
  SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) override;
  // A kept receipt keeps the patient's records, held: they go into the
  // file in the run's order, each with its serial number.
  bool Keep(ReceiptEngine& engine, KeptReceipt& kept) override;
  // A thread's twin holds the patients built on its engine with a writer
  // of its own; they join the run's writer in the run's order.
  bool CanKeepOnWorkers() const override { return true; }
  std::unique_ptr<ReceiptSink> ForWorker(ReceiptEngine& engine, ReceiptPrinting& printing) const override;
  void TakeFromWorker(KeptReceipt& kept) override;

private:
  ClaimWriter& writer_;
};

// The run on the claim window's own engine and printing: the check rules,
// the form and the modes the window holds are the ones the paper run uses,
// and the continuous run is the monthly run itself, with the tally file and
// the claim writer as its sinks in place of the printer.
class ElectronicClaimRun {
public:
  ElectronicClaimRun(ReceiptEngine& engine, ReceiptPrinting& printing);
  ~ElectronicClaimRun();

  // The run after the payer kind is chosen: the file, IR, the question
  // "連続ですか。" and the run it chooses, GO. 0, or -1 when the run ended
  // before any patient.
  [[nodiscard]] int Run(int claimKind, int fullWidthCodes);

  ClaimWriter& Writer() { return writer_; }
  // Where the labour-accident claim form and cover sheet print (null: they
  // are not printed).
  void SetPrinter(ReceiptPagePrinter* printer) { printer_ = printer; }
  ReceiptEngine& Engine() { return engine_; }
  // Off: the continuous run builds every receipt on the run's own engine
  // (the way to compare; see MonthlyRun::BuildOnThreads).
  bool BuildOnThreads = true;
  // The most the continuous run keeps of its receipts and their records
  // (0: the monthly run's own bound).
  size_t KeptBytesLimit = 0;
  // The monthly run of the last continuous run; null before one.
  const MonthlyRun* Continuous() const { return continuous_.get(); }

private:
  int Tell(const char* text, const char* caption, unsigned flags) {
    return engine_.Host().Tell(text, caption, flags);
  }
  void RunContinuous();
  void RunChartByChart();
  // Reads a chart into the engine and splits its second and third payers.
  bool Load(const char* name, bool showMessages);

  ReceiptEngine& engine_;
  ReceiptPrinting& printing_;
  ClaimWriter writer_;
  ReceiptPagePrinter* printer_ = nullptr;
  std::unique_ptr<MonthlyRun> continuous_;
};

// The whole command "電算レセ" of the claim window: the payer kind asked in
// its dialog, then the run on the window's engine and printing.
void MakeElectronicClaim(TWindow* owner, ReceiptEngine& engine, ReceiptPrinting& printing);
