// Where a run hands each receipt it built: the printer with its continuation
// sheets, the tally file, and in claim mode the claim writer. A run builds a
// receipt once and passes it with its place in the run to every sink in
// turn; the claim run is the same run without the printer sink, so this
// folder never needs the claim writer's.
#pragma once

#include "receipts/engine/tally_line.h"

#include <memory>
#include <string>

class ReceiptEngine;
class ReceiptPrinting;
struct KeptReceipt;

enum class SinkResult : int {
  kTaken = 0,
  kStopRun = 1,  // the sink failed so that the run cannot go on (told by the sink)
};

// One receipt of a run as its sinks take it, in the order of the print
// phase.
struct RunReceipt {
  const char* title = "";     // the chart's name, the print job's title
  std::string label;          // the run's label, where the collect phase put its marker
  TallyFile file = TallyFile::kOrdinary;
  // The receipt as the collect phase kept it; null when it is the one just
  // built on the engine (its state and page hold it).
  KeptReceipt* kept = nullptr;
};

class ReceiptSink {
public:
  virtual ~ReceiptSink() = default;
  // Problems worth a line of the folder's rp.chk are appended to problems.
  [[nodiscard]] virtual SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) = 0;

  // A run keeps each receipt it builds in its collect phase, so that its
  // print phase takes it without building it again, where every sink can.
  // Whether the sink can take kept receipts in this run at all:
  virtual bool CanKeep() const { return true; }
  // Keeps what the sink will need of the receipt just built on the run's
  // engine; false when it cannot (the receipt is then built again). The
  // run calls the sinks' Keep from the last sink to the first: the
  // printer's, which uses up the page, comes last.
  [[nodiscard]] virtual bool Keep(ReceiptEngine& /*engine*/, KeptReceipt& /*kept*/) { return true; }
  // Whether the kept receipt can be taken now as it was kept.
  virtual bool CanTake(const KeptReceipt& /*kept*/) const { return true; }

  // A run builds its receipts on a few threads at once where every sink can
  // keep a receipt built on a worker's engine. The worker's twin of the sink
  // keeps on that engine (its Keep runs on the worker's thread and touches
  // nothing shared); null where the sink cannot.
  virtual bool CanKeepOnWorkers() const { return false; }
  virtual std::unique_ptr<ReceiptSink> ForWorker(ReceiptEngine& /*engine*/, ReceiptPrinting& /*printing*/) const {
    return nullptr;
  }
  // On the run's thread, in the run's order: a receipt the worker's twin
  // kept joins the run, as if this sink had kept it.
  virtual void TakeFromWorker(KeptReceipt& /*kept*/) {}
};

// The receipt's pages on the printer (none while printing is switched off),
// then its continuation sheets.
class PrinterSink : public ReceiptSink {
public:
  explicit PrinterSink(ReceiptPrinting& printing) : printing_(printing) {}
  SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) override;
  bool CanKeep() const override;
  bool Keep(ReceiptEngine& engine, KeptReceipt& kept) override;
  bool CanTake(const KeptReceipt& kept) const override;
  bool CanKeepOnWorkers() const override { return true; }
  std::unique_ptr<ReceiptSink> ForWorker(ReceiptEngine& engine, ReceiptPrinting& printing) const override;

private:
  ReceiptPrinting& printing_;
};

// The receipt's line of the tally file (zsyukei, or zsyukei.zai for the
// home-care package).
class TallySink : public ReceiptSink {
public:
  explicit TallySink(ReceiptPrinting& printing) : printing_(printing) {}
  SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) override;
  // The welfare payers of prefecture 40 have their receipt built again in
  // its variant for the print, and tallied from that.
  bool CanKeep() const override;
  bool Keep(ReceiptEngine& engine, KeptReceipt& kept) override;
  bool CanKeepOnWorkers() const override { return true; }
  std::unique_ptr<ReceiptSink> ForWorker(ReceiptEngine& engine, ReceiptPrinting& printing) const override;

private:
  ReceiptPrinting& printing_;
};
