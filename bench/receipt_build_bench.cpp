// Building one receipt against reading its chart: a chart of the demo
// clinic's claim month with 30 visits (drugs and an injection every day,
// treatments, examinations and imaging on some), read into the engine, then
// read and built on the demo form (the preparation, the tally, which
// fields apply and their drawing). The goal: the build well under a
// millisecond beside the reading.
#include "bench/bench_support.h"
#include "core/settings.h"
#include "platform/files.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/windows/modal_receipt_host.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The month of 30 visits over the groups of the demo chart b2.
std::string ThirtyVisits() {
  std::string text = "?0000000026 12";
  for (int day = 1; day <= 30; ++day) {
    text += "!" + std::to_string(day) + " 10 0 #p1*7;7:11#m1;6:25";
    if (day % 5 == 0) text += "#t1:52t2;2";
    if (day % 7 == 0) text += "#i1:50_6#i42:34";
    if (day % 10 == 0) text += "#x1:218;12#x2:210;0";
    text += day == 1 ? "#r0:75" : "#r01:75:52";
    text += "#b0:42#l332?00000000";
  }
  return text + "\x04\x1A";
}

class ReceiptFolder {
public:
  ReceiptFolder() {
    if (!clinic_.copied()) return;
    Settings.ken = 13;
    Settings.kokuho = 1;
    // The clinic's code goes into the OCR lines of every receipt.
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    if (!clinic_.LoadTables()) return;
    std::string bytes;
    if (!files::ReadFile(clinic_.folder() + "b/b2", bytes)) return;
    const size_t stream = bytes.find("\r\n!?");
    if (stream == std::string::npos) return;
    bytes = bytes.substr(0, stream + 3) + ThirtyVisits();
    ok_ = files::ReplaceFile(clinic_.folder() + "b/b2", bytes);
  }
  bool ok() const { return ok_; }

private:
  DemoClinicCopy clinic_;
  bool ok_ = false;
};

ReceiptFolder* Folder(benchmark::State& state) {
  return MadeOnce<ReceiptFolder>(state, "the receipt folder could not be made");
}

void BM_ReadChartOf30Visits(benchmark::State& state) {
  if (!Folder(state)) return;
  ModalReceiptHost host;
  ReceiptEngine engine(host);
  for (auto _ : state) {
    if (!engine.ReadChart("b2", false)) return state.SkipWithError("the chart did not read");
    benchmark::DoNotOptimize(engine.State().Chart.recordText[0]);
  }
}
BENCHMARK(BM_ReadChartOf30Visits)->Unit(benchmark::kMicrosecond);

void BM_ReadAndBuildReceiptOf30Visits(benchmark::State& state) {
  if (!Folder(state)) return;
  ModalReceiptHost host;
  ReceiptEngine engine(host);
  engine.SetClaimMonth(2026, 12);
  std::string out;
  for (auto _ : state) {
    if (!engine.ReadChart("b2", false)) return state.SkipWithError("the chart did not read");
    out.clear();
    if (engine.BuildReceipt(out, 0, 0) < 0) return state.SkipWithError("the receipt was not built");
    benchmark::DoNotOptimize(engine.State().Totals.TotalPoints);
  }
  state.counters["points"] = engine.State().Totals.TotalPoints;
  state.counters["days"] = engine.State().Days.RealDays;
}
BENCHMARK(BM_ReadAndBuildReceiptOf30Visits)->Unit(benchmark::kMicrosecond);

}  // namespace
