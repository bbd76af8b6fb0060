// The number book of a clinic of 10,000 patients, listed as the chart-number
// dialog lists it when the daily record asks for a patient (before a chart
// is read, and so before the carry-over window of a new month opens): the
// book read into its lines, and the whole dialog made, filled and closed.
// The goal: the dialog within 20 ms. Beside it the carry-over window itself
// over the demo's chart b2, made, shown and closed: it reads no book.
#include "bench/bench_support.h"
#include "core/input_file.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/carry_over_window.h"
#include "record/kan_input_dialog.h"
#include "record/number_book.h"
#include "resources/kan_input_ids.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPatients = 10000;

// This year's book ("27": the scratch clinic's today is in 2027) of
// kPatients lines in byte order, each with its kana, chart name, name and
// birth date in their columns.
class BookClinic {
public:
  BookClinic() {
    if (!clinic_.copied()) return;
    const char* kana[] = {"ｱｵｷ", "ｲﾄｳ", "ｶﾄｳ", "ｻﾄｳ", "ﾀﾅｶ", "ﾅｶﾑﾗ", "ﾊﾔｼ", "ﾏﾂﾓﾄ", "ﾔﾏﾀﾞ", "ﾜﾀﾅﾍﾞ"};
    const char* names[] = {"青木", "伊藤", "加藤", "佐藤", "田中", "中村", "林", "松本", "山田", "渡辺"};
    std::string text = "bangobo\r\n";
    for (int i = 0; i < kPatients; ++i) {
      const int family = i * 10 / kPatients;  // the book is in kana order
      char reading[32], chart[16], name[32], line[128];
      std::snprintf(reading, sizeof reading, "%s %05d", kana[family], i);
      std::snprintf(chart, sizeof chart, "%c%d", 'a' + i % 6, 100 + i);
      std::snprintf(name, sizeof name, "%s太郎", names[family]);
      std::snprintf(line, sizeof line, "%-15s%-6s%-8s%-14s%-9s", reading, chart, "", name, "s45 3 12");
      text += line;
      text += "\r\n";
    }
    path_ = NumberBookPath(Settings.wpath[0], "27");
    ok_ = files::ReplaceFile(path_, text);
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

private:
  DemoClinicCopy clinic_;
  std::string path_;
  bool ok_ = false;
};

// The book read into the lines the dialog lists.
void BM_ReadNumberBookList(benchmark::State& state) {
  BookClinic* clinic = MadeOnce<BookClinic>(state, "the book could not be made");
  if (!clinic) return;
  std::vector<std::string> lines;
  for (auto _ : state) {
    if (!ReadNumberBookList(clinic->path(), lines)) return state.SkipWithError("the book did not read");
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReadNumberBookList)->Unit(benchmark::kMillisecond);

// The chart-number dialog as the daily record runs it, from its making to
// its end: the book read and listed, the dialog closed at once.
void BM_ChartNumberDialog(benchmark::State& state) {
  NeedApplication();
  BookClinic* clinic = MadeOnce<BookClinic>(state, "the book could not be made");
  if (!clinic) return;
  int listed = 0;
  for (auto _ : state) {
    char result[50] = "";
    ModalDriver modals;
    modals.OnDialog(kKanInputDialogId, [&listed](TDialog& dialog) {
      for (TWindow* child : dialog.GetChildren())
        if (auto* list = dynamic_cast<TListBox*>(child); list && list->GetId() == kKanBookList)
          listed = list->GetCount();
      return IDCANCEL;
    });
    KanInputDialog dialog(nullptr, kKanInputDialogId, "患者ファイル選択 ﾘｽﾄ上ﾀﾞﾌﾞﾙｸﾘｯｸまたはｴﾃﾞｨｯﾄﾎﾞｯｸｽｷｰ入力",
                          "ファイル名直後に/fで内容整理 /tで包括取消", result, sizeof result, 61311);
    (void)dialog.Execute();
    if (!modals.Failures().empty() || listed < kPatients) return state.SkipWithError("the book was not listed");
  }
  state.counters["listed"] = listed;
}
BENCHMARK(BM_ChartNumberDialog)->Unit(benchmark::kMillisecond);

// The carry-over window over last month's chart, from its making to its
// end (中止), as the daily record runs it for a chart opened with /f.
void BM_CarryOverWindow(benchmark::State& state) {
  NeedApplication();
  BookClinic* clinic = MadeOnce<BookClinic>(state, "the book could not be made");
  if (!clinic) return;
  auto chart = std::make_unique<ChartBuffers>();
  char name[256];
  std::snprintf(name, sizeof name, "%s", (std::string(Settings.wpath[0]) + "b\\b2").c_str());
  if (!InputFile(nullptr, name, *chart, false, true).ok()) return state.SkipWithError("the chart did not read");
  for (auto _ : state) {
    ModalDriver modals;
    modals.OnFrame("様", [](TFrameWindow& frame) { frame.SendMessage(WM_COMMAND, carry_over::CM_CANCEL); });
    LyWindow frame(nullptr, "b\\b2 山田 様   26 年 12 月分から更新", new LyWindowCl, *chart, 202612);
    (void)frame.ExecuteModal();
    if (!modals.Failures().empty()) return state.SkipWithError("the window did not run");
  }
}
BENCHMARK(BM_CarryOverWindow)->Unit(benchmark::kMillisecond);

}  // namespace
