#include "receipts/runs/monthly_run.h"

#include "core/settings.h"
#include "platform/files.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/run_worker.h"

MonthlyRun::MonthlyRun(ReceiptEngine& engine, ReceiptPrinting& printing)
    : engine_(engine), printing_(printing), printerSink_(printing), tallySink_(printing) {
  sinks_ = {&printerSink_, &tallySink_};
}

MonthlyRun::~MonthlyRun() = default;

void MonthlyRun::SetSinks(std::vector<ReceiptSink*> sinks) {
  sinks_ = std::move(sinks);
  workers_.clear();  // their twins were the sinks' before
}

MonthlyRun::Result MonthlyRun::Run() {
  PageSheet& page = engine_.Page();
  ReceiptHost& host = engine_.Host();
  (void)files::ReplaceFile(std::string(Settings.wpath[0]) + "jikierr", "");
  ResetTallyFiles(host);
  lastKept_ = nullptr;  // a receipt of an earlier run, let go below
  where_.clear();
  rows_.clear();
  checks_.clear();
  printed_ = 0;
  printedAsKept_ = 0;
  builtOnThreads_ = 0;
  builtAheadCount_ = 0;
  leftOut_ = 0;
  keptBytes_ = 0;
  stopped_ = false;
  // A name typed with "h" in the one-by-one print is not this run's.
  engine_.State().OptionH = 0;
  page.ClosingMode = 1;

  bool stop = false;
  for (int i = 0; i < MonthFolderCount() && !stop; ++i) {
    if (!CollectFolder(static_cast<char>('a' + i), stop)) {
      page.ClosingMode = 0;
      return Result::kNoList;
    }
  }
  PrintPhase();
  return Result::kDone;
}
