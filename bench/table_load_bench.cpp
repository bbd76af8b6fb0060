// Start-up must stay close to the cost of reading the table files: loading
// every demo table against a plain read of the same files.
#include "core/reference_tables.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "tests/common/scoped_settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The demo clinic as the own work folder; false (and the benchmark skipped)
// when its path does not fit.
bool UseDemoFolder(ScopedSettings& settings, benchmark::State& state) {
  if (settings.SetWorkFolder(0, std::string(MOK_DEMO) + "/")) return true;
  state.SkipWithError("the demo folder's path does not fit the settings");
  return false;
}

// The files a load reads, once each as the load reads them: the list, every
// table it names, the disease lists. The drug table read for the record
// width also serves as the table of its slot, so it counts once. The names
// are those of the table list as the load has just read it.
std::vector<std::string> TableFilesOfTheLastLoad() {
  std::vector<std::string> names{"yak", "diag.ref", "diag.sub"};
  for (int slot = 1; slot < kTableSlotCount; ++slot) {
    std::string name(YakList[slot], ::strnlen(YakList[slot], kYakEntryWidth));
    // q, s and v name the tables of m and p, which the load reads once.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

void BM_LoadReferenceTables(benchmark::State& state) {
  ScopedSettings settings;
  if (!UseDemoFolder(settings, state)) return;
  ModalDriver quiet;
  for (auto _ : state) {
    int result = LoadReferenceTables(nullptr, TableList::Read);
    benchmark::DoNotOptimize(result);
    FreeReferenceTables();
  }
  if (!quiet.Boxes().empty()) state.SkipWithError("the demo tables gave a message");
}
BENCHMARK(BM_LoadReferenceTables);

void BM_ReadTableFiles(benchmark::State& state) {
  ScopedSettings settings;
  if (!UseDemoFolder(settings, state)) return;
  ModalDriver quiet;
  if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded || !quiet.Boxes().empty()) {
    FreeReferenceTables();
    state.SkipWithError("the demo tables did not load");
    return;
  }
  const std::vector<std::string> names = TableFilesOfTheLastLoad();
  FreeReferenceTables();
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : names) {
      std::string data;
      if (!files::ReadFile(std::string(MOK_DEMO) + "/" + name, data)) return state.SkipWithError(name.c_str());
      bytes += data.size();
      benchmark::DoNotOptimize(data.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadTableFiles);

}  // namespace
