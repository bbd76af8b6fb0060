// Where a run hands each receipt it built: the printer with its continuation
// sheets, the tally file, and in claim mode the claim writer. A run builds a
// receipt once and passes the engine, read-only, with the receipt's row to
// every sink in turn; the claim run is the same run without the printer
// sink, so this folder never needs the claim writer's.
#pragma once

struct ReceiptRow;
class ReceiptEngine;

enum class SinkResult : int {
  kTaken = 0,
  kStopRun = 1,  // the sink failed so that the run cannot go on (told by the sink)
};

class ReceiptSink {
public:
  virtual ~ReceiptSink() = default;
  [[nodiscard]] virtual SinkResult Take(const ReceiptEngine& engine, const ReceiptRow& row) = 0;
};
