// Building the drug table must stay close to the cost of reading the drug
// master it takes codes and prices from: a table of 499 drugs built against
// the full June 2024 drug and procedure master, and a plain read of that
// master. The sources are the full-master output of
// demo/tools/masters_to_manuscripts.py (yak.csv and drugs.txt), in the folder
// named by MOK_MASTER_SOURCES; without it the benchmarks are skipped.
#include "admin/reference_table_build.h"
#include "platform/files.h"
#include "platform/modal_driver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ReadSource(benchmark::State& state, const char* name, std::string& data) {
  const char* folder = std::getenv("MOK_MASTER_SOURCES");
  if (!folder || !*folder) {
    state.SkipWithError("MOK_MASTER_SOURCES is not set");
    return false;
  }
  if (!files::ReadFile(std::string(folder) + "/" + name, data)) {
    state.SkipWithError(name);
    return false;
  }
  return true;
}

// The first 499 lines of the drug manuscript: a full table.
std::string FullTableManuscript(const std::string& drugs) {
  size_t end = 0;
  for (int line = 0; line < kItemTableRows - 1 && end != std::string::npos; ++line) {
    end = drugs.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return drugs.substr(0, end);
}

void BM_BuildDrugTable(benchmark::State& state) {
  std::string master;
  std::string drugs;
  if (!ReadSource(state, "yak.csv", master) || !ReadSource(state, "drugs.txt", drugs)) return;
  std::string manuscript = FullTableManuscript(drugs);
  ModalDriver quiet;
  std::vector<MasterItem> items;
  std::vector<std::string> rows;
  const std::string path = std::string(std::getenv("MOK_MASTER_SOURCES")) + "/yak.csv";
  for (auto _ : state) {
    int bad = 0;
    if (!files::ReadFile(path, master)) return state.SkipWithError("yak.csv");
    if (ParseYakCsv(master, items, &bad) <= 0) return state.SkipWithError("yak.csv did not read");
    if (!BuildItemTable(nullptr, manuscript, "drugs.txt", "peros.yak", 'p', 51, items, nullptr, rows))
      return state.SkipWithError("a manuscript line was refused");
    std::string text = TableText(rows);
    benchmark::DoNotOptimize(text.data());
  }
  if (rows.size() != size_t(kItemTableRows)) state.SkipWithError("the table is not full");
  if (!quiet.Boxes().empty()) state.SkipWithError("the build gave a message");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(master.size()));
}
BENCHMARK(BM_BuildDrugTable);

void BM_ReadDrugMaster(benchmark::State& state) {
  std::string probe;
  if (!ReadSource(state, "yak.csv", probe)) return;
  const std::string path = std::string(std::getenv("MOK_MASTER_SOURCES")) + "/yak.csv";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string data;
    if (!files::ReadFile(path, data)) return state.SkipWithError("yak.csv");
    bytes += data.size();
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadDrugMaster);

}  // namespace
