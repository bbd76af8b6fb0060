// The laboratory import on a copy of the demo clinic held by two PCs (the own
// work folder and a mirror), the clock in the demo's month. Closed months
// are laid out as the month change packs them: below the system folder in
// YYMM\L, charts one after the other, each followed by 0x03.
#include "admin/lab_data.h"
#include "admin/lab_import.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The chart's bytes with its record text replaced (up to and with its 0x1A).
std::string WithRecord(const std::string& chart, const std::string& recordText) {
  size_t at = chart.find("\r\n!");
  return chart.substr(0, at + 3) + recordText + "\x1A";
}
std::string WithLine0(const std::string& chart, const std::string& line0) {
  return line0 + chart.substr(chart.find("\r\n"));
}
// The chart's bytes with lines put after its record lines in use (before "&").
std::string WithTrailing(const std::string& chart, const std::string& lines) {
  size_t amp = chart.find("\r\n&");
  return chart.substr(0, amp + 2) + lines + chart.substr(amp + 2);
}

class LabImport : public ::testing::Test {
protected:
  void SetUp() override {
    for (TempFolder* folder : {&own, &mirror})
      std::filesystem::copy(MOK_DEMO, folder->path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetSystemFolder(own.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(1, mirror.folder()));
  }

  std::string Demo(const std::string& place) { return FileText(std::string(MOK_DEMO) + "/" + place); }
  std::string Own(const std::string& place) { return FileText(own.folder() + place); }
  void WriteData(const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteExactFile(own.folder() + "data", Lines(lines)));
  }
  // A pack of a closed month holding the charts given (first one names it).
  void Pack(const std::string& yymm, const std::string& name, const std::vector<std::string>& charts) {
    std::string bytes;
    for (const std::string& c : charts) bytes += c + "\x03";
    ASSERT_TRUE(WriteExactFile(own.path() + "/" + yymm + "/" + name.substr(0, 1) + "/" + name, bytes));
  }
  // The chart is the same in both folders; its bytes.
  std::string Stored(const std::string& place) {
    std::string bytes = Own(place);
    EXPECT_EQ(FileText(mirror.folder() + place), bytes) << place;
    return bytes;
  }
  // Runs the import expecting the whole-text box, the boxes between, and the
  // summary; returns the summary.
  std::string Import(const std::vector<std::string>& between = {}) {
    ScopedModals modals;
    modals.ExpectBox("");
    for (const std::string& b : between) modals.ExpectBox(b);
    modals.ExpectBox("");
    Gdata run(nullptr);
    EXPECT_EQ(modals.Boxes().size(), between.size() + 2) << modals.BoxTexts();
    if (!modals.Boxes().empty()) {
      EXPECT_EQ(modals.Boxes().back().caption, "SP");
    }
    return run.Summary();
  }

  TempFolder own, mirror;
  ScopedSettings settings;
  ScopedProgramState programState;
  clock_source::ScopedPin clock{2026, 12, 15, 10, 0};
};

// Three patients of the demo: each value under its order's items in the
// visit's chart, in both folders, byte for byte; "血液一般" stands for four
// items, a missing value is "-", and the line ends after the last blank.
TEST_F(LabImport, ResultsOfThreePatientsLandInTheirVisitsCharts) {
  WriteData({"1215", "a1,佐々木　健一,261201,3,0", "赤血球数,450", "crp,0.3", "ALT,30",
             "c1,鈴木　ハナ,261203,2,0", "hba1c,6.1", "ｸﾞﾙｺｰｽ,112", "k1,佐藤　和夫,261202,4,0",
             "ldl-ｺﾚｽﾃﾛｰﾙ,142", "hdl-ｺﾚｽﾃﾛｰﾙ,51", "tg,160", "alt,24"});
  const std::string summary = Import();
  EXPECT_EQ(summary, "a1 佐々木　健一 261201 3 0\nc1 鈴木　ハナ 261203 2 0\nk1 佐藤　和夫 261202 4 0\n"
                     "全部書き込みました。");
  EXPECT_EQ(Stored("a\\a1"), WithTrailing(Demo("a/a1"), "450 - - - 0.3 \r\n*i1 26 12 1\r\n"));
  EXPECT_EQ(Stored("c\\c1"), WithTrailing(Demo("c/c1"), "6.1 112 \r\n*i1 26 12 3\r\n"));
  EXPECT_EQ(Stored("k\\k1"), WithTrailing(Demo("k/k1"), "142 51 160 24 \r\n*i1 26 12 2\r\n"));
  // Every block written: the file is emptied.
  EXPECT_EQ(Own("data"), "");
}

// A second report of the same order and date replaces the first block and
// keeps what only the first one had; a block flagged "1" is listed only.
TEST_F(LabImport, AReimportMergesIntoTheBlockNeverDoublesIt) {
  WriteData({"1215", "a1,佐々木　健一,261201,2,0", "赤血球数,450", "crp,0.3"});
  Import();
  WriteData({"1215", "a1,佐々木　健一,261201,2,0", "白血球数,65", "crp,0.4", "k1,佐藤　和夫,261202,1,1",
             "tg,160"});
  EXPECT_EQ(Import(), "a1 佐々木　健一 261201 2 0\nk1 佐藤　和夫 261202 1 1\n全部書き込みました。");
  EXPECT_EQ(Stored("a\\a1"), WithTrailing(Demo("a/a1"), "450 65 - - 0.4 \r\n*i1 26 12 1\r\n"));
  EXPECT_EQ(Stored("k\\k1"), Demo("k/k1"));

  // The visit of the 8th has no examination order: the block waits.
  WriteData({"1215", "a1,佐々木　健一,261208,1,0", "crp,1.2"});
  Import({"報告と診療ファイルの採取日が合っていません。"});
  EXPECT_EQ(Own("data"), Lines({"1215", "a1,佐々木　健一,261208,1,0", "crp,1.2"}));
}

// The collection day, else one or two days before; three days before is
// another visit. The block keeps the day of the collection. The block that did not go in keeps its "0" and the file.
TEST_F(LabImport, AVisitUpToTwoDaysBeforeTheCollectionIsFound) {
  WriteData({"1215", "a1,佐々木　健一,261203,1,0", "crp,0.3", "a1,佐々木　健一,261204,1,0", "crp,0.5"});
  EXPECT_EQ(Import({"a/a1 報告と診療ファイルの採取日が合っていません。 "}),
            "a1 佐々木　健一 261203 1 0\na1 佐々木　健一 261204 1 0\n調べてやり直して下さい。");
  EXPECT_EQ(Stored("a\\a1"), WithTrailing(Demo("a/a1"), "- - - - 0.3 \r\n*i1 26 12 3\r\n"));
  EXPECT_EQ(Own("data"), Lines({"1215", "a1,佐々木　健一,261203,1,1", "crp,0.3", "a1,佐々木　健一,261204,1,0",
                                "crp,0.5"}));
}

// Results of a closed month of this year go into this month's chart; a
// patient without one this month gets the closed month's chart with a new
// month begun in it.
TEST_F(LabImport, ResultsOfAnArchivedMonthGoToThisMonthsChart) {
  const std::string c1Nov = WithRecord(Demo("c/c1"), "?0000000026 11!20 9 30 #p1*28;364:11#i1:60_13?01100001\x04");
  Pack("2611", "c1", {c1Nov});
  const std::string a50Nov =
      WithRecord(WithLine0(Demo("a/a1"), "a\\a50"), "?0000000026 11!19 10 40 #i1:37_37?01001000\x04");
  Pack("2611", "a50", {a50Nov});
  WriteData({"1215", "c1,鈴木　ハナ,261121,1,0", "ｸﾞﾙｺｰｽ,98", "a50,新井,261119,1,0", "ﾍﾏﾄｸﾘｯﾄ値,41"});
  EXPECT_EQ(Import(), "c1 鈴木　ハナ 261121 1 0\na50 新井 261119 1 0\n全部書き込みました。");
  EXPECT_EQ(Stored("c\\c1"), WithTrailing(Demo("c/c1"), "- 98 \r\n*i1 26 11 21\r\n"));
  EXPECT_EQ(Stored("a\\a50"),
            WithRecord(WithTrailing(a50Nov, "- - - 41 - \r\n*i1 26 11 19\r\n"), "?0000000026 12"));
}

// Last year's results go to the chart this year's number carries the old
// name in: exactly that name of that year, not a longer one that begins so.
TEST_F(LabImport, LastYearsResultsGoToTheRenumberedChartOfExactlyThatName) {
  const std::string old = WithRecord(WithLine0(Demo("a/a1"), "a\\a10"), "?0000000025 11!20 10 40 #i1:37_37?0\x04");
  Pack("2511", "a10", {old});
  const std::string a2 = WithLine0(Demo("a/a2"), "a\\a2(25a\\a100)");
  const std::string a3 = WithLine0(Demo("a/a3"), "a\\a3(25a\\a10)");
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "a\\a2", a2));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "a\\a2", a2));
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "a\\a3", a3));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "a\\a3", a3));
  WriteData({"1215", "a10,旧姓,251120,1,0", "crp,2.5"});
  EXPECT_EQ(Import(), "a10 旧姓 251120 1 0\n26年 a\\a3(25a\\a10)\n全部書き込みました。");
  EXPECT_EQ(Stored("a\\a2"), a2);
  // a3's record lines are its own; the block goes below them.
  const std::string stored = Stored("a\\a3");
  EXPECT_NE(stored.find("\r\n*i1 25 11 20\r\n&"), std::string::npos);
}

// A chart whose record lines leave no room keeps them: the block is not
// written, the file keeps its "0".
TEST_F(LabImport, AFullChartKeepsItsRecordLines) {
  std::string full = Demo("a/a1");
  std::string filler;
  for (int i = 8; i < 498; ++i) filler += "x\r\n";
  full = WithTrailing(full, filler);
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "a\\a1", full));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "a\\a1", full));
  WriteData({"1215", "a1,佐々木　健一,261201,1,0", "crp,0.3"});
  EXPECT_EQ(Import({"処方欄がいっぱいで検査結果を書き込めません。"}),
            "a1 佐々木　健一 261201 1 0\n調べてやり直して下さい。");
  EXPECT_EQ(Stored("a\\a1"), full);
}

// A value that cannot stand in a chart as it is (a control byte such as a
// 0x1A, which would end the chart's text there, or more than its field of
// 20 bytes) refuses the whole file with its line named: no chart and no
// flag is written, and the file waits as it is.
TEST_F(LabImport, AValueWithAControlByteOrLongerThanItsFieldIsRefusedWithItsLine) {
  const struct {
    const char* why;
    std::string value;
  } cases[] = {
      {"an end-of-file byte", std::string("4\x1A") + "5"},
      {"a control byte after the word", "450 \x01"},
      {"5,000 nines", std::string(5000, '9')},
      {"one byte more than the field", std::string(21, '1')},
  };
  for (const auto& c : cases) {
    WriteData({"1215", "k1,佐藤　和夫,261202,1,0", "tg,160", "a1,佐々木　健一,261201,2,0", "crp,0.3",
               "赤血球数," + c.value});
    const std::string data = Own("data");
    {
      ScopedModals modals;
      modals.ExpectBox("data ファイルの 6 行目の値に制御文字があるか、20 バイトを超えています。何も書き込みませんでした。");
      Gdata run(nullptr);
      EXPECT_EQ(modals.Boxes().size(), 1u) << c.why << "\n" << modals.BoxTexts();
    }
    EXPECT_EQ(Stored("a\\a1"), Demo("a/a1")) << c.why;
    EXPECT_EQ(Stored("k\\k1"), Demo("k/k1")) << c.why;
    EXPECT_EQ(Own("data"), data) << c.why;
  }
  // Twenty bytes fit.
  EXPECT_TRUE(lab_data::IsSoundValue(" " + std::string(20, '9') + " mg/dl"));
}

// A patient or item name whose bytes do not read as Shift-JIS (a converter
// that wrote another encoding, a lead byte without its second byte) refuses the whole
// file with its line; nothing is stored and the file stays.
TEST_F(LabImport, ANameShiftJisCannotHoldIsRefusedWithItsLine) {
  const struct {
    const char* why;
    std::string patient, item;
    int line;
  } cases[] = {
      {"a patient name with a byte no character begins with", std::string("佐藤") + "\xFD" + "和夫", "tg", 2},
      {"an item name ending in a lead byte", "佐藤　和夫", "tg\x82", 3},
      {"an item name with a control byte", "佐藤　和夫", "t\x01g", 3},
  };
  for (const auto& c : cases) {
    WriteData({"1215", "k1," + c.patient + ",261202,1,0", c.item + ",160"});
    const std::string data = Own("data");
    {
      ScopedModals modals;
      modals.ExpectBox("data ファイルの " + std::to_string(c.line) +
                       " 行目の名前が Shift-JIS で読めないか、制御文字があります。何も書き込みませんでした。"
                       "調べてやり直して下さい。");
      Gdata run(nullptr);
      EXPECT_EQ(modals.Boxes().size(), 1u) << c.why << "\n" << modals.BoxTexts();
    }
    EXPECT_EQ(Stored("k\\k1"), Demo("k/k1")) << c.why;
    EXPECT_EQ(Own("data"), data) << c.why;
  }
  EXPECT_TRUE(lab_data::IsSoundName("ﾍﾓｸﾞﾛﾋﾞﾝ量"));
}

// A file far longer than 32,767 bytes is read and kept whole: the block at
// its end is written like the first.
TEST_F(LabImport, ALongFileIsReadToItsEnd) {
  std::vector<std::string> lines{"1215"};
  for (int i = 0; i < 1500; ++i) lines.push_back("k1,佐藤　和夫,261202,1,1"), lines.push_back("tg,160");
  lines.push_back("a1,佐々木　健一,261201,1,0");
  lines.push_back("crp,0.3");
  WriteData(lines);
  ASSERT_GT(Own("data").size(), 40000u);
  EXPECT_NE(Import().find("全部書き込みました。"), std::string::npos);
  EXPECT_EQ(Stored("a\\a1"), WithTrailing(Demo("a/a1"), "- - - - 0.3 \r\n*i1 26 12 1\r\n"));
}

// A file of another day asks for the report and runs the converter on it;
// a converter missing or failing ends the import with the file untouched.
TEST_F(LabImport, AnOldFileRunsTheConverter) {
  TempFolder bin;
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  struct RestorePath {
    std::string value;
    ~RestorePath() { ::setenv("PATH", value.c_str(), 1); }
  } restore{saved};
  ::setenv("PATH", bin.path().c_str(), 1);
  WriteData({"1214"});
  {
    ScopedOneLineAnswers answers({"/no/report"});
    ScopedModals modals;
    modals.ExpectBox("プログラム DATAINW.EXE がないか、異常があります。 ErrNo=2");
    Gdata run(nullptr);
  }
  EXPECT_EQ(Own("data"), Lines({"1214"}));

  // The converter copies the report it is given into the folder's "data".
  const std::string script = bin.folder() + "datainw";
  ASSERT_TRUE(WriteExactFile(script, "#!/bin/sh\n[ -f \"$1\" ] || exit 3\ncp \"$1\" \"$2/data\"\n"));
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ::setenv("PATH", (bin.path() + ":" + saved).c_str(), 1);
  {
    ScopedOneLineAnswers answers({"/no/report"});
    ScopedModals modals;
    modals.ExpectBox("プログラム DATAINW.EXE がないか、異常があります。");
    Gdata run(nullptr);
  }
  ASSERT_TRUE(WriteExactFile(bin.folder() + "report", Lines({"1215", "k1,佐藤　和夫,261202,1,0", "tg,160"})));
  ScopedOneLineAnswers answers({bin.folder() + "report"});
  EXPECT_EQ(Import(), "k1 佐藤　和夫 261202 1 0\n全部書き込みました。");
  EXPECT_EQ(Stored("k\\k1"), WithTrailing(Demo("k/k1"), "- - 160 - \r\n*i1 26 12 2\r\n"));
}

// The reader's refusals: where a block stops reading, what came before it
// is kept and nothing after it is taken.
TEST(LabData, ABlockThatDoesNotReadEndsTheReading) {
  struct Case {
    const char* text;
    size_t blocks;
    int damagedLine;
    const char* why;
  } cases[] = {
      {"1215\r\na1,x,261201,1,0\r\ncrp,1\r\n", 1, 0, "a sound file"},
      {"1215\r\na1,x,261201,1,0\r\ncrp,1\r\nb2,x,261201,2,0\r\ncrp,1\r\n", 1, 4, "fewer result lines than said"},
      {"1215\r\na1,x,261201,1\r\ncrp,1\r\n", 0, 2, "no flag"},
      {"1215\r\n1a,x,261201,1,0\r\ncrp,1\r\n", 0, 2, "no letter first"},
      {"1215\r\na1,x,261301,1,0\r\ncrp,1\r\n", 0, 2, "month 13"},
      {"1215\r\na1,x,2612,1,0\r\ncrp,1\r\n", 0, 2, "a short date"},
      {"1215\r\na1,x,261201,-1,0\r\n", 0, 2, "a negative count"},
      {"1215\na1,x,261201,0,1\n\x1A", 1, 0, "LF alone and a final 0x1A"},
  };
  for (const Case& c : cases) {
    lab_data::File f = lab_data::Read(c.text);
    EXPECT_EQ(f.blocks.size(), c.blocks) << c.why;
    EXPECT_EQ(f.damagedLine, c.damagedLine) << c.why;
    EXPECT_EQ(f.conversionDay, 1215) << c.why;
  }
  lab_data::File f = lab_data::Read("x\r\na1,x,261201,1, 0\r\nAST, 5.2 H ,\r\n");
  EXPECT_EQ(f.conversionDay, 9999);
  ASSERT_EQ(f.blocks.size(), 1u);
  EXPECT_EQ(f.blocks[0].results[0].value, "5.2");
  EXPECT_EQ(f.blocks[0].flagOffset, 18u);
}

}  // namespace
