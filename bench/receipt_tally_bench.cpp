// The month tally of a claim run against reading the same charts: 3,000
// charts of the demo clinic's claim month (copies of its adult chart, which
// holds drugs, an injection, a treatment with an ointment priced from the
// table, examinations, imaging with a contrast medium and two consultations
// on one day). The run reads every chart anyway, so the tally must stay
// close to the cost of the reading: the goal is within 1.5 times.
#include "core/reference_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "receipts/receipt_engine.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kCharts = 3000;

// The demo clinic copied into a work folder, its tables loaded, and the
// claim chart copied 3,000 times.
class ClaimFolder {
public:
  ClaimFolder() : today_(2027, 1, 6) {
    if (dir_.path().empty()) return;
    std::error_code ec;
    std::filesystem::copy(MOK_DEMO, dir_.path(), std::filesystem::copy_options::recursive, ec);
    if (ec || !settings_.SetWorkFolder(0, dir_.folder())) return;
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) return;
    std::string bytes;
    if (!files::ReadFile(dir_.folder() + "b/b2", bytes)) return;
    for (int i = 0; i < kCharts; ++i) {
      const std::string name = "b" + std::to_string(100 + i);
      std::string chart = bytes;
      chart.replace(chart.find("b\\b2"), 4, "b\\" + name);
      if (!files::ReplaceFile(dir_.folder() + "b/" + name, chart)) return;
    }
    ok_ = true;
  }
  ~ClaimFolder() { FreeReferenceTables(); }
  bool ok() const { return ok_; }

private:
  clock_source::ScopedPin today_;
  TempFolder dir_;
  ScopedSettings settings_;
  bool ok_ = false;
};

ClaimFolder* Folder(benchmark::State& state) {
  static ClaimFolder folder;
  if (folder.ok()) return &folder;
  state.SkipWithError("the claim folder could not be made");
  return nullptr;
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
