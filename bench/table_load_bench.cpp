// Start-up must stay close to the cost of reading the table files: loading
// every demo table against a plain read of the same files.
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal_driver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

void UseDemoFolder() {
  std::memset(Settings.wpath, 0, sizeof Settings.wpath);
  std::string folder = std::string(MOK_DEMO) + "/";
  std::strncpy(Settings.wpath[0], folder.c_str(), sizeof Settings.wpath[0] - 1);
}

// The files a load reads, once each as the load reads them: the list, every
// table it names, the disease lists. The drug table read for the record
// width also serves as the table of its slot, so it counts once.
std::vector<std::string> DemoTableFiles() {
  std::vector<std::string> names{"yak", "diag.ref", "diag.sub"};
  std::string list;
  files::ReadFile(std::string(MOK_DEMO) + "/yak", list);
  size_t pos = list.find('\n');
  while (pos != std::string::npos && pos + 1 < list.size()) {
    size_t end = list.find('\n', pos + 1);
    std::string name = list.substr(pos + 1, (end == std::string::npos ? list.size() : end) - pos - 1);
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    // q, s and v name the tables of m and p, which the load reads once.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    pos = end;
  }
  return names;
}

void BM_LoadReferenceTables(benchmark::State& state) {
  UseDemoFolder();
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
  std::vector<std::string> names = DemoTableFiles();
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : names) {
      std::string data;
      files::ReadFile(std::string(MOK_DEMO) + "/" + name, data);
      bytes += data.size();
      benchmark::DoNotOptimize(data.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadTableFiles);

}  // namespace
