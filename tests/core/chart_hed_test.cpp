#include "core/chart_hed.h"

#include "core/chart_store.h"
#include "core/folder_services.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ChartHedTest : public ::testing::Test {
protected:
  // chart.hed of three categories a, b, c.
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ChartHedLastLine = 29;
  }
  void WriteHed(const std::string& text) { ASSERT_TRUE(files::ReplaceFile(own.folder() + "chart.hed", text)); }
  std::string ReadHed() { return FileText(own.folder() + "chart.hed"); }
  void ExpectNoFailures() { EXPECT_TRUE(modals.Failures().empty()) << modals.Failures().front(); }

  ScopedSettings settings;
  TempFolder own;
  ScopedModals modals;
};

TEST_F(ChartHedTest, ReadsEveryLineAndMarksTheEnd) {
  WriteHed(ChartHedText({1, 2, 3}));
  ASSERT_TRUE(ReadChartHed());
  EXPECT_STREQ(ChartHedLines[0], "見出し0");
  EXPECT_STREQ(ChartHedLines[4], "見出し4");
  EXPECT_STREQ(ChartHedLines[5], "");  // an unused header line
  EXPECT_STREQ(ChartHedLines[28], "b\\b2");  // no CR left at the end
  EXPECT_EQ(ChartHedLines[30][0], kEofByte);
  EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(ChartHedTest, UnreadableFileLeavesTheTableAsItWas) {
  WriteHed(ChartHedText({1, 2, 3}));
  ASSERT_TRUE(ReadChartHed());
  ASSERT_TRUE(files::DeleteFile(own.folder() + "chart.hed"));
  modals.ExpectBox("chart.hed がひらけません。\nプログラム終了して原因を調べて下さい");
  EXPECT_FALSE(ReadChartHed());
  ASSERT_EQ(modals.Boxes().size(), 1u);
  EXPECT_EQ(modals.Boxes()[0].caption, "");
  EXPECT_STREQ(ChartHedLines[27], "a\\a1");
  ExpectNoFailures();
}

TEST_F(ChartHedTest, OverLongLineIsRefusedByItsNumber) {
  WriteHed(ChartHedText({1, 2, 3}));
  ASSERT_TRUE(ReadChartHed());
  WriteHed("見出し\r\n" + std::string(50, 'x') + "\r\n\x1A");
  modals.ExpectBox("chart.hed の 2 行目が長すぎます。");
  EXPECT_FALSE(ReadChartHed());
  EXPECT_STREQ(ChartHedLines[27], "a\\a1");
  ExpectNoFailures();
}

// The counter becomes the larger of its value and the chart's number + 1: a
// chart numbered below the counter must never make numbers in use free again.
TEST_F(ChartHedTest, CounterOnlyMovesForward) {
  struct Case {
    const char* line0;
    long counterBefore;
    long counterAfter;
    const char* why;
  } cases[] = {
      {"b\\b123#", 123, 124, "the usual new chart"},
      {"b\\b123(a\\a77)#", 123, 124, "a renumbered chart with its former name"},
      {"b\\b123#", 130, 130, "a stale registration below the counter"},
      {"b\\b150#", 99, 151, "a chart received from a PC ahead of us"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteHed(ChartHedText({7, c.counterBefore, 9}));
    auto chart = BlankChart(c.line0);
    EXPECT_EQ(BumpChartCounter(chart->header), 1);
    EXPECT_EQ(ReadHed(), ChartHedText({7, c.counterAfter, 9}));
    EXPECT_EQ(std::string(ChartHedLines[28]), "b\\b" + std::to_string(c.counterAfter));
  }
  ExpectNoFailures();
}

// An unused header line has an empty label; the rewrite must not end the
// file there, or every counter after it is lost.
TEST_F(ChartHedTest, RewriteKeepsEmptyLabelLinesAndEveryCounter) {
  WriteHed(ChartHedText({5, 6, 7}));
  auto chart = BlankChart("a\\a5#");
  ASSERT_EQ(BumpChartCounter(chart->header), 1);
  EXPECT_EQ(ReadHed(), ChartHedText({6, 6, 7}));
}

TEST_F(ChartHedTest, FailedRewriteChangesNeitherFileNorTable) {
  WriteHed(ChartHedText({5, 6, 7}));
  ASSERT_TRUE(ReadChartHed());
  // The new file that would replace chart.hed cannot be made.
  std::filesystem::create_directory(files::NewFilePath(own.folder() + "chart.hed"));
  auto chart = BlankChart("a\\a5#");
  modals.ExpectBox("chart.hed がひらけません。\nプログラム終了して原因を調べて下さい");
  EXPECT_EQ(BumpChartCounter(chart->header), -1);
  ASSERT_EQ(modals.Boxes().size(), 1u);
  EXPECT_EQ(modals.Boxes()[0].caption, "chedchg");
  EXPECT_EQ(ReadHed(), ChartHedText({5, 6, 7}));
  EXPECT_STREQ(ChartHedLines[27], "a\\a5");
  ExpectNoFailures();
}

TEST_F(ChartHedTest, BumpRefusesWhatItCannotCount) {
  WriteHed(ChartHedText({5, 6, 7}));
  const char* bad[] = {"z\\z5#", "a\\ax#", "#"};
  for (const char* line0 : bad) {
    SCOPED_TRACE(line0);
    auto chart = BlankChart(line0);
    modals.ExpectBox("chart.hed に");
    EXPECT_EQ(BumpChartCounter(chart->header), -1);
    EXPECT_EQ(ReadHed(), ChartHedText({5, 6, 7}));
  }
  ASSERT_TRUE(files::DeleteFile(own.folder() + "chart.hed"));
  auto chart = BlankChart("a\\a5#");
  modals.ExpectBox("chart.hed がひらけません。");
  EXPECT_EQ(BumpChartCounter(chart->header), -1);
  EXPECT_FALSE(files::FileExists(own.folder() + "chart.hed"));
  ExpectNoFailures();
}

// A long place is cut for the message on a character boundary, never
// through a double-byte character.
TEST_F(ChartHedTest, RefusalCutsALongPlaceOnACharacterBoundary) {
  WriteHed(ChartHedText({5, 6, 7}));
  std::string kana;
  for (int i = 0; i < 20; ++i) kana += "あ";
  auto chart = BlankChart("z" + kana);  // "あ" 20 runs over byte 40
  modals.ExpectBox("chart.hed に");
  EXPECT_EQ(BumpChartCounter(chart->header), -1);
  ASSERT_EQ(modals.Boxes().size(), 1u);
  EXPECT_EQ(modals.Boxes()[0].text, "chart.hed に z" + kana.substr(0, 38) + " の番号の行がありません。");
  ExpectNoFailures();
}

// The sum leaves out the counter of the last category line.
TEST_F(ChartHedTest, CounterSumOfOwnAndMirrorFolders) {
  TempFolder mirror;
  WriteHed(ChartHedText({10, 20, 1000}));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "chart.hed", ChartHedText({11, 20, 5})));
  EXPECT_EQ(ChartCounterSum(own.folder().c_str()), 30);
  EXPECT_EQ(ChartCounterSum(mirror.folder().c_str()), 31);
  // The own folder however it is spelt: the table is read again.
  std::string spelt = own.path() + "\\.\\";
  WriteHed(ChartHedText({12, 20, 1000}));
  EXPECT_EQ(ChartCounterSum(spelt.c_str()), 32);
  EXPECT_STREQ(ChartHedLines[27], "a\\a12");
  TempFolder empty;
  EXPECT_EQ(ChartCounterSum(empty.folder().c_str()), -1);
  EXPECT_TRUE(modals.Boxes().empty());
}

// A mirror whose path merely contains the own folder's path is another
// folder with a chart.hed of its own.
TEST_F(ChartHedTest, MirrorContainingTheOwnPathIsNotTheOwnFolder) {
  TempFolder root;
  std::string ownFolder = root.path() + "/data/mok/";
  std::string mirrorFolder = root.path() + "/mnt/pc2" + root.path() + "/data/mok/";
  ASSERT_TRUE(files::MakeFolder(ownFolder));
  ASSERT_TRUE(files::MakeFolder(mirrorFolder));
  ASSERT_TRUE(settings.SetWorkFolder(0, ownFolder));
  ASSERT_TRUE(files::ReplaceFile(ownFolder + "chart.hed", ChartHedText({10, 20, 0})));
  ASSERT_TRUE(files::ReplaceFile(mirrorFolder + "chart.hed", ChartHedText({9, 20, 0})));
  EXPECT_EQ(ChartCounterSum(mirrorFolder.c_str()), 29);
  EXPECT_FALSE(files::SameFolder(mirrorFolder, ownFolder));
  EXPECT_FALSE(files::PathInFolder(mirrorFolder, ownFolder));
  EXPECT_TRUE(files::PathInFolder(ownFolder + "k\\k1", ownFolder));
  EXPECT_FALSE(files::PathInFolder(root.path() + "/data/mokk/k1", ownFolder));
  EXPECT_TRUE(files::SameFolder(ownFolder, root.path() + "\\data\\x\\..\\mok"));
}

// The demo clinic's chart.hed has a counter line for every category of its
// const.cst, and survives a counter bump byte for byte but for that counter.
TEST_F(ChartHedTest, DemoChartHedFitsTheDemoCategories) {
  std::string demo = std::string(MOK_DEMO) + "/";
  std::string hed, cst;
  ASSERT_TRUE(files::ReadFile(demo + "chart.hed", hed));
  ASSERT_TRUE(files::ReadFile(demo + "const.cst", cst));
  int categories = 0;
  for (size_t at = 0; (at = cst.find("\n#", at)) != std::string::npos; ++at) ++categories;
  ASSERT_GT(categories, 10);  // "k" at least
  ChartHedLastLine = 26 + categories;
  WriteHed(hed);

  ASSERT_TRUE(ReadChartHed());
  EXPECT_STREQ(ChartHedLines[2], "氏名");
  EXPECT_STREQ(ChartHedLines[11], "保険者番号");
  for (int i = 0; i < categories; ++i) {
    char letter = static_cast<char>('a' + i);
    EXPECT_EQ(ChartHedLines[27 + i][0], letter);
    EXPECT_EQ(ChartHedLines[27 + i][2], letter);
  }
  EXPECT_EQ(ChartHedLines[27 + categories][0], kEofByte);

  // A new chart of category k takes the number its counter holds.
  std::string counter(ChartHedLines[27 + ('k' - 'a')]);
  auto chart = BlankChart(counter + "#");
  ASSERT_EQ(BumpChartCounter(chart->header), 1);
  std::string expected = hed;
  size_t at = expected.find(counter + "\r\n");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, counter.size(), "k\\k" + std::to_string(std::atoi(counter.c_str() + 3) + 1));
  EXPECT_EQ(ReadHed(), expected);
  ExpectNoFailures();
}

}  // namespace
