// "送信x": a chart or a text file of the own work folder stored again in
// every work folder.
#include "core/send_named_file.h"

#include "core/reference_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Twelve categories, yet the sum compared between folders counts eleven: counters of 5 each give
// the 55 seen in the out-of-step test's message.
constexpr int kCategories = 12;

// Two work folders, own (0) and mirror (1), start with equal counters, so by default the mirror
// accepts what is sent. ChartHedLastLine has to match the twelve counters written to chart.hed,
// hence 26 + 12 = 38. The own folder doubles as the system folder. Only the own folder gets a "k"
// subfolder here; a chart in the mirror shows that sending made the one there.
class SendNamed : public ::testing::Test {
protected:
  void SetUp() override {
    ChartHedLastLine = 26 + kCategories;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(settings.SetWorkFolder(i, dirs[i].folder()));
      ASSERT_TRUE(files::ReplaceFile(dirs[i].folder() + "chart.hed", ChartHedText(std::vector<long>(kCategories, 5))));
    }
    ASSERT_TRUE(settings.SetSystemFolder(dirs[0].folder()));
    ASSERT_TRUE(files::MakeFolder(Own("k")));
  }
  std::string Own(const std::string& name) const { return dirs[0].folder() + name; }
  std::string Mirror(const std::string& name) const { return dirs[1].folder() + name; }
  void WriteOwn(const std::string& name, const std::string& bytes) { ASSERT_TRUE(files::ReplaceFile(Own(name), bytes)); }

  ScopedSettings settings;
  TempFolder dirs[2];
  ScopedModals modals;
  // Fixed at June 2024, so which months count as closed does not depend on the day the tests run.
  clock_source::ScopedPin today{2024, 6, 12, 10, 0};
};

// A visit in month 6, the month of the pinned clock. The December test swaps "6!3" for "12!20" to
// get an older month.
const std::string kVisits = "?0000000024 6!3 10 0 #p1*7;84:11?00000000\x04";

// The name is given without its folder, and k1 is looked up as k\k1. The text has half-width kana,
// a double space and a further section, so a chart that was parsed and written out differently
// would fail the comparison. The mirror's mok.fil gains the name with its folder.
TEST_F(SendNamed, AChartReachesTheMirrorByteForByte) {
  std::string chart = ChartFileText("k\\k1", kVisits, "", "ﾛｷｿﾌﾟﾛﾌｪﾝ錠  3t\r\n 6\r\n", "p0\r\n");
  WriteOwn("k\\k1", chart);
  EXPECT_EQ(SendNamedFile(nullptr, "k1"), SendNamedResult::kStored);
  EXPECT_EQ(FileText(Mirror("k\\k1")), chart);
  EXPECT_EQ(FileText(Own("k\\k1")), chart);
  EXPECT_EQ(FileText(Mirror("mok.fil")), "k\\k1\r\n");
}

// A closed chart stays closed: its "*" reaches the mirror, and the own chart
// keeps its own.
TEST_F(SendNamed, AClosedChartKeepsItsClosingMark) {
  // ChartFileText already ends with the end mark, so the "*" lies behind it, where a reader that
  // stops at the mark would lose it.
  std::string chart = ChartFileText("k\\k1", kVisits) + "*";
  WriteOwn("k\\k1", chart);
  EXPECT_EQ(SendNamedFile(nullptr, "k1"), SendNamedResult::kStored);
  EXPECT_EQ(FileText(Own("k\\k1")), chart);
  EXPECT_EQ(FileText(Mirror("k\\k1")), chart);
}

// In January, December's chart (before the month change) keeps its visits
// in every folder.
TEST_F(SendNamed, LastYearsChartKeepsItsVisits) {
  // Pins the clock again over the fixture's June, for this test only.
  clock_source::ScopedPin january(2025, 1, 10);
  std::string chart = ChartFileText("k\\k1", "?0000000024 12!20 10 0 #p1*7;84:11?00000000\x04");
  WriteOwn("k\\k1", chart);
  EXPECT_EQ(SendNamedFile(nullptr, "k1"), SendNamedResult::kStored);
  EXPECT_EQ(FileText(Own("k\\k1")), chart);
  EXPECT_EQ(FileText(Mirror("k\\k1")), chart);
}

// Carriage returns are dropped wherever they stand and line ends are written anew as CR LF:
// "b\r,2\n" becomes "b,2\r\n". The closing 0x1A is added because the source has none. In mok.fil a
// text file is listed without a folder.
TEST_F(SendNamed, ATextFileLosesItsCarriageReturnsAndGainsItsEnd) {
  WriteOwn("zsyukei.txt", "a,1\r\nb\r,2\n");
  EXPECT_EQ(SendNamedFile(nullptr, "zsyukei.txt"), SendNamedResult::kStored);
  EXPECT_EQ(FileText(Mirror("zsyukei.txt")), "a,1\r\nb,2\r\n\x1A");
  EXPECT_EQ(FileText(Mirror("mok.fil")), "zsyukei.txt\r\n");
}

// A money list is never copied whole: the mirror keeps the line only it
// holds and gains the own one, and neither list ends with 0x1A.
TEST_F(SendNamed, AMoneyListKeepsEveryFoldersLines) {
  const std::string heading = "6 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n";
  // The own list ends with 0x1A and the mirror's does not, so the merge has to cope with both
  // forms.
  WriteOwn("mony0612.csv", heading + ",1,A,k1,10,30\r\n\x1A");
  ASSERT_TRUE(files::ReplaceFile(Mirror("mony0612.csv"), heading + ",2,B,k2,20,60\r\n"));
  // Asked for in capitals, the list is found as mony0612.csv and goes into mok.fil in lower case.
  EXPECT_EQ(SendNamedFile(nullptr, "MONY0612.CSV"), SendNamedResult::kStored);
  const std::string both = heading + ",1,A,k1,10,30\r\n,2,B,k2,20,60\r\n";
  EXPECT_EQ(FileText(Own("mony0612.csv")), both);
  EXPECT_EQ(FileText(Mirror("mony0612.csv")), both);
  EXPECT_EQ(FileText(Mirror("mok.fil")), "mony0612.csv\r\n");
}

// Eleven counters of 4 against eleven of 5 give h=44 and I=55 in the box. The result is still
// kStored, so that value alone does not tell that the mirror received the chart; the missing files
// do.
TEST_F(SendNamed, AMirrorOutOfStepGetsNothing) {
  ASSERT_TRUE(files::ReplaceFile(Mirror("chart.hed"), ChartHedText(std::vector<long>(kCategories, 4))));
  WriteOwn("k\\k1", ChartFileText("k\\k1", kVisits));
  modals.ExpectBox("に異常があります。h=44 I=55");
  EXPECT_EQ(SendNamedFile(nullptr, "k1"), SendNamedResult::kStored);
  EXPECT_FALSE(files::FileExists(Mirror("k\\k1")));
  EXPECT_FALSE(files::FileExists(Mirror("mok.fil")));
}

// Names that read nothing, or that would read a closed month, store nothing.
TEST_F(SendNamed, RefusedNamesStoreNothing) {
  WriteOwn("k\\k1", ChartFileText("k\\k1", kVisits));
  // The boxes are listed in the order they appear. A closed month is refused by year and month
  // (2405) or by the year alone (24).
  struct Case {
    const char* name;
    std::vector<const char*> boxes;
    SendNamedResult result;
  } cases[] = {
      {"2405k1", {"締めた月のカルテなので送れません。"}, SendNamedResult::kClosedMonth},
      {"24k1", {"締めた月のカルテなので送れません。"}, SendNamedResult::kClosedMonth},
      {"k9", {"k9 ファイルはありません。", "ファイルに間違いがあります。"}, SendNamedResult::kNotRead},
      {"k1x", {"k1x ファイルは開けません。"}, SendNamedResult::kNotRead},  // not a chart name: a text file
  };
  for (const Case& c : cases) {
    for (const char* box : c.boxes) modals.ExpectBox(box);
    EXPECT_EQ(SendNamedFile(nullptr, c.name), c.result) << c.name;
  }
  // k1 does exist in the own folder, so a refusal that merely dropped the "2405" or "24" and sent
  // k1 would leave a chart and a mok.fil here.
  EXPECT_FALSE(files::FileExists(Mirror("k\\k1")));
  EXPECT_FALSE(files::FileExists(Mirror("mok.fil")));
}

// The answers are used up in order: the first call is cancelled, the second sends k1. The same
// chart going through afterwards shows that the cancel, not the chart, stopped the first.
TEST_F(SendNamed, TheNameIsAskedAndCancelStoresNothing) {
  WriteOwn("k\\k1", ChartFileText("k\\k1", kVisits));
  ScopedOneLineAnswers answers({"<cancel>", "k1"});
  EXPECT_EQ(AskAndSendNamedFile(nullptr), SendNamedResult::kCancelled);
  EXPECT_FALSE(files::FileExists(Mirror("k\\k1")));
  EXPECT_EQ(AskAndSendNamedFile(nullptr), SendNamedResult::kStored);
  EXPECT_EQ(answers.Captions(), (std::vector<std::string>{"ファイルを送ります。", "ファイルを送ります。"}));
}

}  // namespace
