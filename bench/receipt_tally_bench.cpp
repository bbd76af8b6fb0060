// The month tally of a claim run against reading the same charts: 3,000
// charts of the demo clinic's claim month (copies of its adult chart, which
// holds drugs, an injection, a treatment with an ointment priced from the
// table, examinations, imaging with a contrast medium and two consultations
// on one day). The run reads every chart anyway, so the tally must stay
// close to the cost of the reading: the goal is within 1.5 times.
#include "bench/bench_support.h"
#include "platform/files.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/windows/modal_receipt_host.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kCharts = 3000;

// The demo clinic copied into a work folder, its tables loaded, and the
// claim chart copied 3,000 times.
class ClaimFolder {
public:
  ClaimFolder() {
    if (!clinic_.copied() || !clinic_.LoadTables()) return;
    std::string bytes;
    if (!files::ReadFile(clinic_.folder() + "b/b2", bytes)) return;
    for (int i = 0; i < kCharts; ++i) {
      const std::string name = "b" + std::to_string(100 + i);
      std::string chart = bytes;
      chart.replace(chart.find("b\\b2"), 4, "b\\" + name);
      if (!files::ReplaceFile(clinic_.folder() + "b/" + name, chart)) return;
    }
    ok_ = true;
  }
  bool ok() const { return ok_; }

private:
  DemoClinicCopy clinic_;
  bool ok_ = false;
};

ClaimFolder* Folder(benchmark::State& state) {
  return MadeOnce<ClaimFolder>(state, "the claim folder could not be made");
}

// Reading every chart of the month into the engine, as the run does.
void BM_ReadMonthCharts(benchmark::State& state) {
  if (!Folder(state)) return;
  ModalReceiptHost host;
  ReceiptEngine engine(host);
  for (auto _ : state) {
    for (int i = 0; i < kCharts; ++i) {
      const std::string name = "b" + std::to_string(100 + i);
      if (!engine.ReadChart(name.c_str(), false)) return state.SkipWithError("a chart did not read");
    }
    benchmark::DoNotOptimize(engine.State().Chart.recordText[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCharts);
}
BENCHMARK(BM_ReadMonthCharts)->Unit(benchmark::kMillisecond);

// Reading them and tallying each month: the preparation, both walks with
// the pricing, and the totals of all fourteen sections.
void BM_ReadAndTallyMonthCharts(benchmark::State& state) {
  if (!Folder(state)) return;
  ModalReceiptHost host;
  ReceiptEngine engine(host);
  engine.SetClaimMonth(2026, 12);
  std::string out;
  for (auto _ : state) {
    for (int i = 0; i < kCharts; ++i) {
      const std::string name = "b" + std::to_string(100 + i);
      if (!engine.ReadChart(name.c_str(), false)) return state.SkipWithError("a chart did not read");
      if (engine.PrepareTally(out) < 0) return state.SkipWithError("a month did not prepare");
      engine.TallyMonth();
      for (int k = 0; k < kSectionKindCount; ++k) engine.SumSection(static_cast<SectionKind>(k));
    }
    benchmark::DoNotOptimize(engine.State().Sections[SectionKind::Imaging][kSectionTotals].Points);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCharts);
}
BENCHMARK(BM_ReadAndTallyMonthCharts)->Unit(benchmark::kMillisecond);

}  // namespace
