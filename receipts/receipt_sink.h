// Where a run hands each receipt it built: the printer with its continuation
// sheets, the tally file, and in claim mode the claim writer. A run builds a
// receipt once and passes it with its place in the run to every sink in
// turn; the claim run is the same run without the printer sink, so this
// folder never needs the claim writer's.
#pragma once

#include "receipts/tally_line.h"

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
};

// The receipt's pages on the printer (none while printing is switched off),
// then its continuation sheets.
class PrinterSink : public ReceiptSink {
public:
  explicit PrinterSink(ReceiptPrinting& printing) : printing_(printing) {}
  SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) override;

private:
  ReceiptPrinting& printing_;
};

// The receipt's line of the tally file (zsyukei, or zsyukei.zai for the
// home-care package).
class TallySink : public ReceiptSink {
public:
  explicit TallySink(ReceiptPrinting& printing) : printing_(printing) {}
  SinkResult Take(ReceiptEngine& engine, RunReceipt& receipt, std::string& problems) override;

private:
  ReceiptPrinting& printing_;
};
