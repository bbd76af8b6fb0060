/*
 * Each sink is a thin adapter over a ReceiptPrinting it borrows, which must outlive it. Take
 * branches on receipt.kept: a kept receipt supplies its own sheets or tally line, otherwise the
 * engine's current state and page do.
 */
#include "receipts/runs/receipt_sink.h"

#include "core/settings.h"
#include "receipts/runs/receipt_print.h"

SinkResult PrinterSink::Take(ReceiptEngine&, RunReceipt& receipt, std::string& problems) {
  // Kept sheets already include the continuation sheets, so only the other branch prints those
  // separately, after the page they would overwrite.
  if (receipt.kept) {
    (void)printing_.PrintKeptPages(*receipt.kept, receipt.title, receipt.label);
  } else {
    (void)printing_.PrintReceiptPages(receipt.title, problems);
    (void)printing_.PrintContinuationSheets(false);
  }
  // Page counts are dropped: printing nothing still lets the run go on.
  return SinkResult::kTaken;
}

SinkResult TallySink::Take(ReceiptEngine&, RunReceipt& receipt, std::string& problems) {
  if (receipt.kept)
    printing_.TallyKept(*receipt.kept, receipt.file, problems);
  else
    printing_.TallyReceipt(receipt.file, problems);
  return SinkResult::kTaken;
}

bool PrinterSink::CanKeep() const { return printing_.CanKeep(); }

bool PrinterSink::Keep(ReceiptEngine&, KeptReceipt& kept) { return printing_.KeepPages(kept); }

bool PrinterSink::CanTake(const KeptReceipt& kept) const { return printing_.CanPrintKept(kept); }

bool TallySink::CanKeep() const { return Settings.ken != 40; }

bool TallySink::Keep(ReceiptEngine& engine, KeptReceipt& kept) {
  KeepTallyLine(engine, kept);
  return true;
}

// Bound to the worker's printing, not printing_, so Keep uses that worker's page.
std::unique_ptr<ReceiptSink> PrinterSink::ForWorker(ReceiptEngine&, ReceiptPrinting& printing) const {
  return std::make_unique<PrinterSink>(printing);
}

std::unique_ptr<ReceiptSink> TallySink::ForWorker(ReceiptEngine&, ReceiptPrinting& printing) const {
  return std::make_unique<TallySink>(printing);
}
