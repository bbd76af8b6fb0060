// One work thread's own engine of the monthly run: it lays receipts out on
// a host that asks and tells nothing and a printer that prints nothing.
#pragma once

#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/runs/receipt_sink.h"

#include <memory>
#include <string>
#include <vector>

// Builds on a worker thread: asks and tells nothing, shows no page, and
// holds the notes of a build for the run's own thread.
class WorkerHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned) override { return IDCANCEL; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
  void WriteMissingNote(const std::string& note) override { notes.push_back(note); }
  std::vector<std::string> notes;
};

// Prints nothing: a worker only lays receipts out.
class NoPrinter : public ReceiptPagePrinter {
public:
  bool PrintPage(PageSheet&, const char*, bool) override { return false; }
};

// A worker's own engine.
struct RunWorker {
  RunWorker() : engine(host), printing(engine, printer) {}
  WorkerHost host;
  NoPrinter printer;
  ReceiptEngine engine;
  ReceiptPrinting printing;
  // The twins of the run's sinks, in the run's order.
  std::vector<std::unique_ptr<ReceiptSink>> sinks;
};
