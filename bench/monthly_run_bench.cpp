// The monthly receipt run of 3,000 charts, printing to the recording
// printer, against reading the same chart files. The charts are copies of
// the demo clinic's employee-insurance chart with a month of drugs, an
// injection, a treatment, examinations and imaging, 500 in each of six
// folders. The run reads each chart when it lists the folder and builds it
// when it collects; it prints what that build laid out, or, for the
// comparison, reads and builds every chart again. The goal is to stay
// within 1.5 times the reading.
#include "core/input_file.h"
#include "core/reference_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/monthly_run.h"
#include "receipts/receipt_engine.h"
#include "receipts/receipt_print.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFolders = 6;
constexpr int kPerFolder = 500;

class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned flags) override { return (flags & 0xF) == MB_YESNO ? IDYES : IDOK; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
};

class RunFolder {
public:
  RunFolder() : today_(2027, 1, 6) {
    namespace fs = std::filesystem;
    if (dir_.path().empty()) return;
    std::error_code ec;
    fs::copy(MOK_DEMO, dir_.path(), fs::copy_options::recursive, ec);
    if (ec || !settings_.SetWorkFolder(0, dir_.folder())) return;
    Settings.printerdisable = 0;
    // The clinic's code goes into the OCR lines of every receipt.
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) return;
    std::string bytes;
    if (!files::ReadFile(dir_.folder() + "b/b2", bytes)) return;
    for (const char letter : std::string("abcdefghijk")) fs::remove_all(fs::path(dir_.path()) / std::string(1, letter), ec);
    for (int f = 0; f < kFolders; ++f) {
      const std::string letter(1, static_cast<char>('a' + f));
      fs::create_directories(fs::path(dir_.path()) / letter, ec);
      for (int i = 0; i < kPerFolder; ++i) {
        const std::string name = letter + std::to_string(100 + i);
        std::string chart = bytes;
        chart.replace(chart.find("b\\b2"), 4, letter + "\\" + name);
        const std::string path = dir_.folder() + letter + "\\" + name;
        if (!files::ReplaceFile(path, chart)) return;
        paths_.push_back(path);
      }
    }
    ok_ = true;
  }
  ~RunFolder() { FreeReferenceTables(); }
  bool ok() const { return ok_; }
  const std::vector<std::string>& Paths() const { return paths_; }

private:
  clock_source::ScopedPin today_;
  TempFolder dir_;
  ScopedSettings settings_;
  std::vector<std::string> paths_;
  bool ok_ = false;
};

RunFolder* Folder(benchmark::State& state) {
  static RunFolder folder;
  if (folder.ok()) return &folder;
  state.SkipWithError("the run's folder could not be made");
  return nullptr;
}

// Reading every chart file of the month once.
void BM_ReadRunCharts(benchmark::State& state) {
  RunFolder* folder = Folder(state);
  if (!folder) return;
  auto chart = std::make_unique<ChartBuffers>();
  for (auto _ : state) {
    for (const std::string& path : folder->Paths()) {
      char name[256];
      std::snprintf(name, sizeof name, "%s", path.c_str());
      InputFile read(nullptr, name, *chart, false, true);
      if (!read.ok()) return state.SkipWithError("a chart did not read");
    }
    benchmark::DoNotOptimize(chart->recordText[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFolders * kPerFolder);
}
BENCHMARK(BM_ReadRunCharts)->Unit(benchmark::kMillisecond);

// The whole run: lists, collect phase, print phase, tally file.
void BM_MonthlyRun(benchmark::State& state) {
  if (!Folder(state)) return;
  QuietHost host;
  ReceiptEngine engine(host);
  engine.SetClaimMonth(2026, 12);
  RecordingReceiptPrinter printer;
  printer.KeepTexts = state.range(0) != 0;
  ReceiptPrinting printing(engine, printer);
  for (auto _ : state) {
    printer.Clear();
    MonthlyRun run(engine, printing);
    run.KeepBuiltReceipts = state.range(1) != 0;
    run.BuildOnThreads = state.range(2) != 0;
    run.AskContinue = [](const std::string&, unsigned char&, unsigned char& continuous) -> int {
      continuous = 1;
      return 0;
    };
    (void)run.Run();
    if (run.Printed() != kFolders * kPerFolder) return state.SkipWithError("not every receipt was printed");
    if (run.KeepBuiltReceipts && run.PrintedAsKept() != run.Printed())
      return state.SkipWithError("a receipt was built again for its print");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFolders * kPerFolder);
}
// Arguments: the printer keeps the texts of every page (1) or only its
// title (0); the print phase prints the receipts the collect phase built
// (1) or builds every one again (0); the collect phase builds a few
// receipts at once on threads (1) or one after another (0).
BENCHMARK(BM_MonthlyRun)
    ->ArgNames({"texts", "kept", "threads"})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
