// Opening a chart by name against reading the same bytes plainly: the
// month's runs read every chart, so the reader must stay close to the cost
// of the file read itself.
#include "bench/bench_support.h"
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "core/input_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A work folder holding one chart of a busy month (about 8 KB).
class ChartFolder {
public:
  ChartFolder() {
    if (dir_.path().empty() || !settings_.SetSystemFolder(dir_.folder() + "sys/") ||
        !settings_.SetWorkFolder(0, dir_.folder()))
      return;

    auto chart = std::make_unique<ChartBuffers>();
    ClearChartBuffers(*chart);
    const char* header[] = {"k\\k123(24 6 3)", "山田　太郎", "ヤマダ　タロウ", "男", "東京都千代田区千代田１－１",
                            "03-1234-5678", "", "本人", "山田　太郎", "s45 3 12", "24 4 1", "06130012"};
    for (size_t i = 0; i < sizeof header / sizeof header[0]; ++i)
      (void)sjis::CopyBounded(chart->header[i], sizeof chart->header[i], header[i]);  // every line fits
    const char* names[] = {"高血圧症", "２型糖尿病", "脂質異常症", "急性上気道炎", "逆流性食道炎", "腰痛症"};
    for (int i = 0; i < 6; ++i) DiseaseRecord::WriteHead(chart->diseases[i], names[i], 'c', 20 + i % 4, 1 + i, 1);
    int line = 0;
    int pointer = 0;
    for (int group = 0; group < 20; ++group) {
      std::string entry = "p" + std::to_string(line);
      std::memcpy(chart->pointers[pointer++], entry.c_str(), entry.size() + 1);
      for (int row = 0; row < 3; ++row)
        std::snprintf(chart->recordLines[line++], kRecordLineWidth, "ﾛｷｿﾆﾝ錠60mg%-20d3T y", group * 3 + row);
      std::snprintf(chart->recordLines[line++], kRecordLineWidth, " %d b分3毎食後", 12 + group);
    }
    std::string text = "?00000000" + std::to_string(clock_source::Now().year % 100) + " 6";
    for (int day = 1; day <= 28 && text.size() < 2500; ++day)
      text += "!" + std::to_string(day) + " 10 15 #p" + std::to_string(day % 20 + 1) + ":12;60#i1:21?00000000";
    text += "\x04";
    std::memcpy(chart->recordText, text.data(), text.size());
    chart->recordText[text.size()] = kEofByte;

    bytes_ = FormatChartFile(*chart);
    ok_ = files::MakeFolder(dir_.folder() + "k") && files::ReplaceFile(chartPath(), bytes_);
  }
  // False when the folder or its chart could not be made.
  bool ok() const { return ok_; }
  const std::string& bytes() const { return bytes_; }
  std::string chartPath() const { return dir_.folder() + "k/k123"; }

private:
  TempFolder dir_;
  ScopedSettings settings_;
  std::string bytes_;
  bool ok_ = false;
};

// The folder, made once for every benchmark; null (and the benchmark
// skipped) when it could not be made.
ChartFolder* Folder(benchmark::State& state) {
  return MadeOnce<ChartFolder>(state, "the chart folder could not be made");
}

void BM_InputFile(benchmark::State& state) {
  ChartFolder* folder = Folder(state);
  if (!folder) return;
  auto chart = std::make_unique<ChartBuffers>();
  for (auto _ : state) {
    char name[160] = "k123";
    InputFile file(nullptr, name, *chart, false, true);
    if (!file.ok()) state.SkipWithError("the chart did not read");
    benchmark::DoNotOptimize(chart->recordText[0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder->bytes().size()));
}
BENCHMARK(BM_InputFile);

void BM_PlainFileRead(benchmark::State& state) {
  ChartFolder* folder = Folder(state);
  if (!folder) return;
  std::string path = folder->chartPath();
  std::string bytes;
  for (auto _ : state) {
    if (!files::ReadFile(path, bytes)) return state.SkipWithError("the chart cannot be read");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder->bytes().size()));
}
BENCHMARK(BM_PlainFileRead);

// The least any reader of a chart must do: the plain read and the parse, one
// after the other on the same buffers. What BM_InputFile costs above this is
// its own (the name, the pack look-up, the date checks, the reset rule).
void BM_ReadThenParse(benchmark::State& state) {
  ChartFolder* folder = Folder(state);
  if (!folder) return;
  std::string path = folder->chartPath();
  auto chart = std::make_unique<ChartBuffers>();
  std::string bytes;
  for (auto _ : state) {
    if (!files::ReadFile(path, bytes)) return state.SkipWithError("the chart cannot be read");
    benchmark::DoNotOptimize(ParseChartFile(bytes, *chart));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder->bytes().size()));
}
BENCHMARK(BM_ReadThenParse);

// The parse alone, from bytes in memory.
void BM_ParseChartFile(benchmark::State& state) {
  ChartFolder* folder = Folder(state);
  if (!folder) return;
  auto chart = std::make_unique<ChartBuffers>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseChartFile(folder->bytes(), *chart));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder->bytes().size()));
}
BENCHMARK(BM_ParseChartFile);

}  // namespace
