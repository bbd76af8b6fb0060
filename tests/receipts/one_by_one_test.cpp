// Chart by chart: 1枚毎 prints the receipts of the names typed, the closing
// pass puts one closing mark on the chart shown in every folder's copy, and
// 〆ﾃｽﾄ lists the charts still open.
#include "receipts/runs/one_by_one.h"

#include "core/program_start.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/temp_folder.h"
#include "tests/common/write_faults.h"
#include "tests/receipts/print_run_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

class QuietBoxes : public ModalRunner {
public:
  QuietBoxes() : before_(InstallModalRunner(this)) {}
  ~QuietBoxes() override { InstallModalRunner(before_); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
  int Run(TDialog&) override { return IDCANCEL; }

private:
  ModalRunner* before_;
};

class ChartByChartTest : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    testEngine.SetClaimMonth(2026, 12);
    Settings.printerdisable = 0;
  }

  // A mirror work folder in step with the own one.
  void UseMirror() {
    std::filesystem::copy(MOK_DEMO, mirror.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(sjis::CopyBounded(Settings.wpath[1], sizeof Settings.wpath[1], mirror.folder()));
  }

  static std::string Bytes(const std::string& path) {
    std::string bytes;
    return files::ReadFile(path, bytes) ? bytes : "<none>";
  }
  static long Marks(const std::string& path) {
    const std::string bytes = Bytes(path);
    const size_t eof = bytes.find('\x1A');
    return eof == std::string::npos ? -1 : std::count(bytes.begin() + static_cast<long>(eof), bytes.end(), '*');
  }

  void Close(const std::string& name) {
    answers.names = {name};
    byChart.CloseClaims();
    ASSERT_EQ(byChart.ClickReceipt(), ChartByChart::Click::kAskNext);
  }

  AnsweringHost answers;
  ReceiptEngine testEngine{answers};
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing{testEngine, printer};
  ChartByChart byChart{testEngine, printing};
  TempFolder mirror;
};

TEST_F(ChartByChartTest, ClosingPutsOneMarkInEveryFolderAndASecondClosingAddsNone) {
  UseMirror();
  const std::string own = dir_.folder() + "a/a2";
  const std::string copy = mirror.folder() + "a/a2";
  const std::string before = Bytes(own);
  Close("a2");
  EXPECT_EQ(answers.captions.back(), "レセプトの〆");
  EXPECT_TRUE(answers.Saw("〆マークをつけますか。")) << answers.All();
  EXPECT_EQ(Bytes(own), before + "*");
  EXPECT_EQ(Marks(copy), 1);
  EXPECT_EQ(Marks(dir_.folder() + "a/a3"), 0);
  // The closing pass prints nothing and tallies nothing.
  EXPECT_TRUE(printer.Jobs().empty());
  EXPECT_FALSE(files::FileExists(dir_.folder() + "zsyukei") && files::FileSize(dir_.folder() + "zsyukei") > 0);

  Close("a2");
  EXPECT_TRUE(answers.Saw("a\\a2 には〆マークがついています。")) << answers.All();
  EXPECT_EQ(Marks(own), 1);
  EXPECT_EQ(Marks(copy), 1);
}

// A closing ended before each of its writes in turn, then one start: the
// chart is closed in both folders or in neither, with one mark each.
TEST_F(ChartByChartTest, AClosingEndedAtAnyWriteClosesEveryCopyOrNoneAfterTheStart) {
  UseMirror();
  const std::string own = dir_.folder() + "a/a2";
  const std::string copy = mirror.folder() + "a/a2";
  const std::string ownBefore = Bytes(own), copyBefore = Bytes(copy);
  int points = 0, closed = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    ASSERT_TRUE(files::ReplaceFile(own, ownBefore));
    ASSERT_TRUE(files::ReplaceFile(copy, copyBefore));
    if (!write_faults::EndedBeforeWrite(n, [&] { Close("a2"); })) break;
    ++points;
    std::vector<std::string> told;
    {
      QuietBoxes boxes;
      told = RepairAfterCutShortStores(nullptr);
    }
    EXPECT_EQ(Marks(own), Marks(copy)) << "ended before write " << n;
    EXPECT_LE(Marks(own), 1) << "ended before write " << n;
    closed += Marks(own) == 1;
    if (Marks(own) == 1 && !told.empty()) {
      EXPECT_EQ(told.back().rfind("a\\a2 に〆マークをつけました (", 0), 0u) << told.back();
    }
  }
  std::printf("%d crash points of a closing, %d of them closed by the start\n", points, closed);
  EXPECT_GE(points, 3);
  EXPECT_GT(closed, 0);
}

TEST_F(ChartByChartTest, OnlyThisMonthsChartOfTheOwnFolderCanBeClosed) {
  UseMirror();
  // The mirror's copy reads under the same name a\a2 (as a closed month's
  // chart or one of another drive would).
  ASSERT_TRUE(testEngine.ReadChart((mirror.folder() + "a\\a2").c_str(), false));
  std::string out;
  testEngine.Page().ClosingMode = 1;
  ASSERT_EQ(testEngine.BuildReceipt(out, 1, 0), 0) << sjis::ToUtf8(out);
  ASSERT_EQ(byChart.ClickReceipt(), ChartByChart::Click::kAskNext);
  EXPECT_TRUE(answers.Saw("今月のカルテではありませんので〆マークはつけません。")) << answers.All();
  EXPECT_EQ(Marks(dir_.folder() + "a/a2"), 0);
  EXPECT_EQ(Marks(mirror.folder() + "a/a2"), 0);
}

TEST_F(ChartByChartTest, TheUnclosedListNamesTheOpenChartsOfTheMonth) {
  Close("a2");
  const std::vector<std::string> lines = byChart.UnclosedChartLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a:  ");
  EXPECT_EQ(lines[1], "a\\a1*高橋　健一  ");
  EXPECT_EQ(lines[2], "a\\a3*佐々木　勝  ");
  for (const std::string& line : lines) EXPECT_EQ(line.find("a\\a2"), std::string::npos);

  // Charts of a month after the claim month are not due yet.
  testEngine.SetClaimMonth(2026, 11);
  const std::vector<std::string> november = byChart.UnclosedChartLines();
  ASSERT_FALSE(november.empty());
  EXPECT_EQ(sjis::ToUtf8(november[0]), sjis::ToUtf8("a:       ありません。"));
}

TEST_F(ChartByChartTest, LettersAfterANameHoldForThatReceiptOnly) {
  Settings.printerdisable = 1;
  std::vector<int> seen;
  answers.onAsk = [&] { seen.push_back(testEngine.State().OptionH); };
  testEngine.State().OptionH = 5;
  answers.names = {"a2 h", "a2/hh", "a2"};
  byChart.PrintClaims();
  // Seen as each next name is asked: before the first, after each build.
  EXPECT_EQ(seen, (std::vector<int>{5, 1, 2, 0}));
  EXPECT_EQ(answers.captions.front(), "レセプトのプリント");
}

TEST_F(ChartByChartTest, EachReceiptIsPrintedAndTalliedWhenTheUserSaysSo) {
  answers.names = {"a2", "a3"};
  answers.yesNo = {IDYES, IDNO};
  byChart.PrintClaims();
  ASSERT_EQ(printer.Jobs().size(), 1u);
  EXPECT_EQ(printer.Jobs()[0].title, "a2");
  const std::string tally = Bytes(dir_.folder() + "zsyukei");
  ASSERT_EQ(tally.size(), 101u);
  EXPECT_EQ(tally.substr(0, 7), "     a2");
}

TEST_F(ChartByChartTest, AChartThatCannotBeReadEndsTheLoop) {
  answers.names = {"a99", "a2"};
  ScopedModals modals;
  modals.ExpectBox("a/a99 ファイルはありません。").ExpectBox("ファイルに間違いがあります。");
  byChart.PrintClaims();
  EXPECT_EQ(answers.names.size(), 1u);
  EXPECT_TRUE(printer.Jobs().empty());
}

}  // namespace
