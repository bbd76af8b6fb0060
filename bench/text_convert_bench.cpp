// Listing a number book shows every line on the screen, each converted from
// Shift-JIS on its own: a book of a busy year (3,006 lines) converted line by
// line, against converting the same bytes as one text. The two stay close
// only while a line costs no more than its bytes.
#include "platform/files.h"
#include "platform/sjis.h"
#include "record/number_book.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string>
#include <vector>

namespace {

constexpr size_t kBusyBookLines = 3006;

// The demo clinic's book, its lines repeated up to a busy year's count.
std::vector<std::string> BusyBook(benchmark::State& state) {
  std::vector<std::string> demo;
  if (!ReadNumberBookList(std::string(MOK_DEMO) + "/bangobo26.txt", demo) || demo.empty()) {
    state.SkipWithError("the demo number book cannot be read");
    return {};
  }
  std::vector<std::string> lines;
  while (lines.size() < kBusyBookLines)
    for (const std::string& line : demo)
      if (lines.size() < kBusyBookLines && !line.empty()) lines.push_back(line);
  return lines;
}

void BM_BookLinesToScreenText(benchmark::State& state) {
  std::vector<std::string> lines = BusyBook(state);
  for (auto _ : state)
    for (const std::string& line : lines) benchmark::DoNotOptimize(sjis::ToQString(line));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_BookLinesToScreenText);

void BM_BookAsOneText(benchmark::State& state) {
  std::string whole;
  for (const std::string& line : BusyBook(state)) whole += line + "\n";
  for (auto _ : state) benchmark::DoNotOptimize(sjis::ToQString(whole));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBusyBookLines));
}
BENCHMARK(BM_BookAsOneText);

// Typed text back into the program: each line of the book from the screen's
// form to Shift-JIS.
void BM_BookLinesFromScreenText(benchmark::State& state) {
  std::vector<QString> shown;
  for (const std::string& line : BusyBook(state)) shown.push_back(sjis::ToQString(line));
  for (auto _ : state)
    for (const QString& line : shown) benchmark::DoNotOptimize(sjis::FromQString(line));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * shown.size()));
}
BENCHMARK(BM_BookLinesFromScreenText);

}  // namespace
