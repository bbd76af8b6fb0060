// The electronic claim run of 3,000 charts against reading the same chart
// files: the demo clinic's 国保 chart k1, with one revisit, copied 3,000 times into the
// category folder k, then (a) every chart read into the engine, (b) the whole
// 国保 claim run over them (listing, reading, building each receipt, writing
// its records, the totals check and the file put on disk). The goal: the
// run within 1.5 times the reading.
#include "bench/bench_support.h"
#include "core/settings.h"
#include "eclaim/claim_run.h"
#include "receipts/receipt_print.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/receipt_engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kCharts = 3000;

// Answers the run's boxes as the clerk would: the continuous run, OK to
// every message; no chart is asked for.
class BenchHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char* text, const char*, unsigned flags) override {
    ++boxes;
    return flags == MB_YESNO && std::string(text) == "連続ですか。" ? IDYES : IDOK;
  }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
  int boxes = 0;
};

class ClaimFolder {
public:
  ClaimFolder() {
    if (!clinic_.copied()) return;
    Settings.ken = 13;
    Settings.kokuho = 1;
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    if (!clinic_.LoadTables()) return;
    std::string bytes;
    if (!files::ReadFile(clinic_.folder() + "k/k1", bytes)) return;
    // One revisit a month: 3,000 such patients still fit in one claim file,
    // whose size the payer limits (k1's whole month would end the run at
    // that limit after some 1,300 patients).
    const size_t stream = bytes.find("\r\n!?");
    if (stream == std::string::npos) return;
    bytes = bytes.substr(0, stream + 3) + "?0000000026 12!2 10 15 #r01:75:52#l381?00100001\x04\x1A";
    if (!files::ReplaceFile(clinic_.folder() + "k/k1", bytes)) return;
    // Only the 国保 category: the other folders would be passed over.
    std::error_code ec;
    for (const char* folder : {"h", "j"}) std::filesystem::remove_all(clinic_.path() + "/" + folder, ec);
    for (int i = 2; i <= kCharts; ++i) {
      std::string chart = bytes;
      const std::string name = "k\\k" + std::to_string(i);
      chart.replace(0, chart.find("\r\n"), name);
      if (!files::ReplaceFile(clinic_.folder() + name, chart)) return;
      paths_.push_back(clinic_.folder() + name);
    }
    paths_.push_back(clinic_.folder() + "k\\k1");
    ok_ = true;
  }
  bool ok() const { return ok_; }
  const std::vector<std::string>& Paths() const { return paths_; }
  std::string Folder() const { return clinic_.folder(); }

private:
  DemoClinicCopy clinic_;
  std::vector<std::string> paths_;
  bool ok_ = false;
};

ClaimFolder* Folder(benchmark::State& state) {
  return MadeOnce<ClaimFolder>(state, "the claim folder could not be made");
}

void BM_Read3000Charts(benchmark::State& state) {
  ClaimFolder* folder = Folder(state);
  if (!folder) return;
  BenchHost host;
  ReceiptEngine engine(host);
  for (auto _ : state) {
    for (const std::string& path : folder->Paths())
      if (!engine.ReadChart(path.c_str(), false)) return state.SkipWithError("a chart did not read");
    benchmark::DoNotOptimize(engine.State().Chart.recordText[0]);
  }
}
BENCHMARK(BM_Read3000Charts)->Unit(benchmark::kMillisecond);

void BM_ClaimRunOf3000Charts(benchmark::State& state) {
  ClaimFolder* folder = Folder(state);
  if (!folder) return;
  ClaimPeriod claim;
  claim.Year = 2026;
  claim.Month = 12;
  claim.YearMonth = 202612;
  long serial = 0;
  for (auto _ : state) {
    BenchHost host;
    ReceiptEngine engine(host);
    engine.SetClaimMonth(claim.Year, claim.Month);
    RecordingReceiptPrinter printer;
    ReceiptPrinting printing(engine, printer);
    ElectronicClaimRun run(engine, printing);
    if (run.Run(kClaimKokuho, 1) != 0) return state.SkipWithError("the run did not start");
    serial = run.Writer().ClaimSerial - 1;
  }
  if (serial != kCharts) {
    static std::string error;
    error = "the run wrote " + std::to_string(serial) + " of the charts";
    state.SkipWithError(error.c_str());
  }
  // Every patient's lines add up to the receipt: the file is put under its
  // real name.
  const long bytes = files::FileSize(folder->Folder() + "jcsvk.uke");
  if (bytes < 0) state.SkipWithError("the run ended without the claim file");
  state.counters["patients"] = static_cast<double>(serial);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ClaimRunOf3000Charts)->Unit(benchmark::kMillisecond);

}  // namespace
