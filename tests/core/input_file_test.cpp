#include "core/input_file.h"

#include "core/chart_header.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kThisMonth = "?0000000024 6!3 10 15 ?00000000\x04";
const std::string kNewMonth = std::string("?00000000\x1A") + "   ";

std::string Text(const ChartBuffers& chart, size_t n) { return std::string(chart.recordText, n); }

struct MemoCall {
  int year;
  std::string key;
};
std::vector<MemoCall> g_memos;

class InputFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    work_ = tmp_.folder() + "work/";
    system_ = tmp_.folder() + "sys/";
    ASSERT_TRUE(settings_.SetSystemFolder(system_));
    ASSERT_TRUE(settings_.SetWorkFolder(0, work_));
    g_memos.clear();
    ChartReadHooks hooks;
    hooks.checkMemo = [](TWindow*, int year, const char* key) { g_memos.push_back({year, key}); };
    previousHooks_ = SetChartReadHooks(hooks);
    chart_ = std::make_unique<ChartBuffers>();
  }
  void TearDown() override { SetChartReadHooks(previousHooks_); }

  void Put(const std::string& relative, const std::string& bytes) {
    std::string path = tmp_.folder() + relative;
    ASSERT_TRUE(files::MakeFolder(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(files::ReplaceFile(path, bytes));
  }

  // Reads name; returns the name buffer afterwards.
  std::string Read(const std::string& typed, bool show = true, bool keep = false) {
    char name[160] = {};
    PutText(name, typed);
    InputFile file(nullptr, name, *chart_, show, keep);
    EXPECT_EQ(file.ok(), name[0] != '\0');
    otherYear_ = file.otherYear;
    inOwnFolder_ = file.inOwnFolder;
    return name;
  }

  clock_source::ScopedPin pin_{2024, 6, 15};
  ScopedSettings settings_;
  TempFolder tmp_;
  ScopedModals modals_;
  ChartReadHooks previousHooks_;
  std::string work_, system_;
  std::unique_ptr<ChartBuffers> chart_;
  int otherYear_ = -1;
  int inOwnFolder_ = -1;
};

TEST_F(InputFileTest, PlainNameReadsThisMonthsChartOfTheOwnFolder) {
  Put("work/k/k123", ChartFileText("k\\k123(24 6 3)", kThisMonth));
  EXPECT_EQ(Read("k123"), work_ + "k\\k123");
  EXPECT_EQ(ChartHeader(*chart_).ChartName(), "k\\k123(24 6 3)");
  EXPECT_EQ(inOwnFolder_, 1);
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, kThisMonth.size()), kThisMonth);  // this year's month in the own folder stays
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 24);
  EXPECT_EQ(g_memos[0].key, "k123");
}

TEST_F(InputFileTest, ResetRuleStartsANewMonthUnlessTheRecordIsKept) {
  // Last year's chart with its closing mark: the old mark must not survive the reset.
  Put("work/k/k123", ChartFileText("k\\k123", "?0000000023 12!3 10 15 ?00000000\x04\x1A*"));
  Read("k123");
  EXPECT_EQ(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
  EXPECT_EQ(std::memchr(chart_->recordText, '*', kRecordTextSize), nullptr);

  Read("k123", true, true);
  EXPECT_EQ(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, 14), "?0000000023 12");

  // A new chart's empty month holds no date and stays as it is.
  Put("work/k/k124", ChartFileText("k\\k124", "?00000000"));
  Read("k124");
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, 10), "?00000000\x1A");
}

TEST_F(InputFileTest, DriveNameReadsTheDrivesChartAndStartsANewMonth) {
  Put("drive/k/k123", ChartFileText("k\\k123", kThisMonth));
  std::string drive = tmp_.path() + "/drive";
  ASSERT_EQ(::setenv("MOK_DRIVE_A", drive.c_str(), 1), 0);

  EXPECT_EQ(Read("a:k123"), "a:\\k\\k123");
  EXPECT_EQ(inOwnFolder_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);  // this year's, but not from the own folder
  EXPECT_TRUE(g_memos.empty());

  // A full path with a drive is read as it stands.
  EXPECT_EQ(Read("A:\\k\\k123", true, true), "A:\\k\\k123");
  EXPECT_EQ(Text(*chart_, kThisMonth.size()), kThisMonth);
  ::unsetenv("MOK_DRIVE_A");
}

TEST_F(InputFileTest, MonthPrefixReadsTheChartFromItsPack) {
  std::string pack = ChartFileText("k\\k100", "?0000000024 5") + "\x03" +
                     ChartFileText("k\\k123(24 5 2)", "?0000000024 5!2 9 0 ") + "\x03" +
                     ChartFileText("k\\k130", "?0000000024 5") + "\x03";
  Put("sys/2405/k/k100", pack);
  Put("sys/2405/k/k200", ChartFileText("k\\k200", "?0000000024 5") + "\x03");
  Put("sys/2405/k/.k110", "hidden");
  ASSERT_TRUE(files::MakeFolder(system_ + "2405/k/k120"));

  EXPECT_EQ(Read("2405k123"), system_ + "2405\\k\\k123");
  EXPECT_EQ(ChartHeader(*chart_).ChartName(), "k\\k123(24 5 2)");
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);  // this year's month typed with its prefix
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 24);

  Read("2405k123", true, true);
  EXPECT_EQ(Text(*chart_, 21), "?0000000024 5!2 9 0 \x1A");

  Read("2405k130", true, true);  // the last chart of its pack
  EXPECT_EQ(ChartHeader(*chart_).ChartName(), "k\\k130");

  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k250"), "");  // pack k200 does not hold it
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k50"), "");  // no pack starts low enough
}

TEST_F(InputFileTest, PackOfAnotherYearCountsAsAnotherYear) {
  Put("sys/2311/k/k100", ChartFileText("k\\k123", "?0000000023 11!2 9 0 ") + "\x03");
  EXPECT_EQ(Read("2311k123"), system_ + "2311\\k\\k123");
  EXPECT_GE(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 23);
}

TEST_F(InputFileTest, PackWhoseLastChartLacksItsEndIsSearchedToTheEnd) {
  Put("sys/2405/k/k100",
      ChartFileText("k\\k100", "?0000000024 5") + "\x03" + ChartFileText("k\\k101", "?0000000024 5"));
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k102"), "");
  EXPECT_EQ(Read("2405k101", true, true), system_ + "2405\\k\\k101");
}

TEST_F(InputFileTest, TwoDigitYearTakesTheNewestClosedMonthThatHoldsTheChart) {
  Put("sys/2405/k/k100", ChartFileText("k\\k100", "?0000000024 5") + "\x03");
  Put("sys/2403/k/k100", ChartFileText("k\\k123", "?0000000024 3") + "\x03");
  Put("sys/2402/k/k100", ChartFileText("k\\k123", "?0000000024 2") + "\x03");
  // 2405 lacks the chart and 2404 does not exist: neither says so.
  EXPECT_EQ(Read("24k123", true, true), system_ + "2403\\k\\k123");
  EXPECT_EQ(Text(*chart_, 13), "?0000000024 3");
  EXPECT_EQ(otherYear_, 0);

  // Another year is tried from its December down.
  Put("sys/2311/k/k100", ChartFileText("k\\k123", "?0000000023 11") + "\x03");
  EXPECT_EQ(Read("23k123", true, true), system_ + "2311\\k\\k123");
  EXPECT_GE(otherYear_, 1);

  modals_.ExpectBox("2201/k/k123 ファイルはありません。");
  EXPECT_EQ(Read("22k123"), "");
}

TEST_F(InputFileTest, ThisMonthsPrefixTakesTheChartAlreadyMadeThisMonth) {
  Put("work/k/k123", ChartFileText("k\\k123", kThisMonth));
  ScopedCurrentFolder here(tmp_.path() + "/work");
  modals_.ExpectBox("ファイルは今月既に作られているので、それを呼び出します。");
  EXPECT_EQ(Read("2406k123"), "k\\k123");
  EXPECT_EQ(inOwnFolder_, 1);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
}

// The folders of a Linux clinic have no drive ("/srv/mok\"): a full path
// built on them is read as it stands, not taken for this month's chart of the
// same name in the own folder.
TEST_F(InputFileTest, FullPathWithoutADriveIsReadAsItStands) {
  const std::string system = tmp_.path() + "/sys\\";
  ASSERT_TRUE(settings_.SetSystemFolder(system));
  Put("work/k/k123", ChartFileText("k\\k123 this month", kThisMonth));
  Put("sys/2405/k/k100", ChartFileText("k\\k123 archived", "?0000000024 5!2 9 0 ") + "\x03");
  Put("other/k/k123", ChartFileText("k\\k123 other", kThisMonth));

  EXPECT_EQ(Read(system + "2405\\k\\k123", true, true), system + "2405\\k\\k123");
  EXPECT_EQ(ChartHeader(*chart_).ChartName(), "k\\k123 archived");
  EXPECT_EQ(inOwnFolder_, 0);

  EXPECT_EQ(Read(tmp_.path() + "/other\\k\\k123"), tmp_.path() + "/other\\k\\k123");
  EXPECT_STREQ(chart_->header[0], "k\\k123 other");
  EXPECT_EQ(inOwnFolder_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);

  EXPECT_EQ(Read(work_ + "k\\k123"), work_ + "k\\k123");
  EXPECT_EQ(inOwnFolder_, 1);
  EXPECT_EQ(Text(*chart_, kThisMonth.size()), kThisMonth);
  EXPECT_TRUE(g_memos.empty());
}

// After the current-folder rule (and in the demo) the system folder is the
// own work folder, so every archive path lies inside it; a closed month's
// chart read for a new visit must all the same start an empty month.
TEST_F(InputFileTest, ArchiveIsNeverTheOwnFolder) {
  ASSERT_TRUE(settings_.SetSystemFolder(work_));
  Put("work/2405/k/k100", ChartFileText("k\\k123", "?0000000024 5!2 9 0 ") + "\x03");
  EXPECT_EQ(Read("24k123"), work_ + "2405\\k\\k123");
  EXPECT_EQ(inOwnFolder_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
  EXPECT_EQ(Read(work_ + "2405\\k\\k123"), work_ + "2405\\k\\k123");
  EXPECT_EQ(inOwnFolder_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
}

TEST_F(InputFileTest, WrongNamesFailAtOnce) {
  for (const char* name : {"k12a", "123", "2405123", "", "k", ":123", "123456789k1"}) {
    SCOPED_TRACE(name);
    modals_.ExpectBox("ファイル名に間違いがあります。");
    EXPECT_EQ(Read(name), "");
  }
  EXPECT_TRUE(g_memos.empty());
}

// The second byte of a double-byte letter is no category letter: "Ｋ" ends
// in the byte of "j", "ア" in that of "A", "山" in that of "R", and each
// would open that category's chart of another patient.
TEST_F(InputFileTest, JapaneseOrFullWidthLetterBeforeTheNumberIsAWrongName) {
  for (const char* place : {"work/j/j123", "work/a/a123", "work/r/r123"})
    Put(place, ChartFileText("k\\k123", kThisMonth));
  for (const char* name : {"Ｋ123", "ア123", "山123", "2405Ｋ123", "24ア123", "Ｋ:k123"}) {
    SCOPED_TRACE(sjis::ToUtf8(name));
    modals_.ExpectBox("ファイル名に間違いがあります。");
    EXPECT_EQ(Read(name), "");
  }
  EXPECT_TRUE(g_memos.empty());
}

TEST_F(InputFileTest, DamagedChartsFailWithTheirSectionsMessage) {
  std::string longLine(200, 'x');
  const std::string fifteen = TextLines(15, "病名");
  const std::string garbage = GarbageBytes(5000, 7);
  const std::string header = TextLines(kHeaderFileLines, "line");
  struct Case {
    const char* why;
    std::string bytes;
    const char* section;
  } cases[] = {
      {"15 diseases", ChartFileText("k\\k9", "?00000000", fifteen), "病名"},
      {"a 200-byte line", ChartFileText("k\\k9" + longLine, "?00000000"), "頭書"},
      {"a record text over 3,072 bytes", ChartFileText("k\\k9", "?" + std::string(3100, '0')), "記録"},
      {"no \"$\"", header + "%&!?\x1A", "頭書"},
      {"no \"%\"", header + "$&!?\x1A", "病名"},
      {"binary garbage", garbage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Put("work/k/k9", c.bytes);
    modals_.ExpectBox(work_ + "k/k9 ファイルの " + c.section);
    modals_.ExpectBox("ファイルに間違いがあります。");
    EXPECT_EQ(Read("k9"), "");
    ASSERT_GE(modals_.Boxes().size(), 2u);
    EXPECT_NE(modals_.Boxes()[modals_.Boxes().size() - 2].text.find("に文法上の誤りがあります。"),
              std::string::npos);
  }
}

// A chart whose record text has a stray 0x1A (or a 0x03 in a file of its
// own) is found but damaged: the read fails and says where, by byte and line
// of the file, and a quiet reader learns the same to tell the user itself.
TEST_F(InputFileTest, StrayBytesInTheRecordTextAreReportedWithTheirPlace) {
  const std::string head = ChartFileText("k\\k9", "");
  const std::string before = head.substr(0, head.size() - 1) + "?0000000024 6!3 10 15 ?00000000";
  const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  for (const char stray : {'\x1A', '\x03'}) {
    SCOPED_TRACE(static_cast<int>(stray));
    Put("work/k/k9", before + stray + "!5 9 0 ?00000000\x04\x1A");
    const std::string where =
        "\n" + std::to_string(before.size() + 1) + " バイト目 (" + std::to_string(line) + " 行目)";
    modals_.ExpectBox(work_ + "k/k9 ファイルの 記録 に文法上の誤りがあります。" + where);
    modals_.ExpectBox("ファイルに間違いがあります。");
    EXPECT_EQ(Read("k9"), "");
    EXPECT_EQ(modals_.Boxes()[modals_.Boxes().size() - 2].text,
              work_ + "k/k9 ファイルの 記録 に文法上の誤りがあります。" + where);

    char name[64] = "k9";
    InputFile quiet(nullptr, name, *chart_, false, true);
    EXPECT_FALSE(quiet.ok());
    EXPECT_EQ(quiet.damagedSection, ChartSection::RecordText);
    EXPECT_EQ(quiet.damagedAt.file, work_ + "k\\k9");
    EXPECT_EQ(quiet.damagedAt.byte, before.size() + 1);
    EXPECT_EQ(quiet.damagedAt.line, static_cast<int>(line));
  }

  // A sound chart tells where its record text begins.
  Put("work/k/k9", before + "\x04\x1A*");
  char name[64] = "k9";
  InputFile sound(nullptr, name, *chart_, false, true);
  ASSERT_TRUE(sound.ok());
  EXPECT_EQ(sound.damagedSection, ChartSection::None);
  EXPECT_EQ(sound.recordText.byte, head.size());
  EXPECT_EQ(sound.recordText.line, static_cast<int>(line));
}

// The message sends the user to the damaged line itself, not to the start
// of its section: the line too many or too long, and in the record text
// (one line of its own) the "@", the line it ran on into, or the first byte
// past its room.
TEST_F(InputFileTest, DamagedChartNamesTheDamagedLine) {
  const std::string longLine(200, 'x');
  const std::string visits = "?0000000024 6!3 10 15 ?00000000";
  const std::string head = ChartFileText("k\\k9", "");
  const size_t text = head.size() - 1;  // where the record text begins
  std::string tooLong = ChartFileText("k\\k9", visits);
  const size_t line6 = tooLong.find("line\r\n", tooLong.find("s45"));
  tooLong.replace(line6, 4, longLine);
  const std::string fifteen = ChartFileText("k\\k9", visits, TextLines(15, "病名"));
  const struct {
    std::string bytes;
    size_t at;  // the damaged byte, from 0
    const char* why;
  } cases[] = {
      {tooLong, line6, "a header line too long"},
      {fifteen, fifteen.find('$') + 1 + 14 * std::string("病名\r\n").size(), "a fifteenth disease"},
      {ChartFileText("k\\k9", "?0000000024 6!3 10\r\n 15 ?00000000"), text + 18 + 2, "a line end in the record text"},
      {ChartFileText("k\\k9", "?0000000024 6!3 1@0 15 ?00000000"), text + 17, "an \"@\" in the record text"},
      {ChartFileText("k\\k9", "?" + std::string(3100, '0')), text + 3072, "a record text over 3,072 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Put("work/k/k9", c.bytes);
    const int line = static_cast<int>(std::count(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.at), '\n')) + 1;
    const std::string where = "\n" + std::to_string(c.at + 1) + " バイト目 (" + std::to_string(line) + " 行目)";
    modals_.ExpectBox("に文法上の誤りがあります。" + where);
    modals_.ExpectBox("ファイルに間違いがあります。");
    EXPECT_EQ(Read("k9"), "");
    EXPECT_TRUE(modals_.Failures().empty()) << modals_.BoxTexts();
  }
}

// A damaged chart of a closed month ends the search for the newest month that
// holds the chart: an older month would start this one from the wrong visits.
TEST_F(InputFileTest, TwoDigitYearStopsAtADamagedMonth) {
  Put("sys/2405/k/k100", ChartFileText("k\\k123", "?0000000024 5\x1A!2 9 0 ?00000000\x04") + "\x03");
  Put("sys/2404/k/k100", ChartFileText("k\\k123", "?0000000024 4") + "\x03");
  modals_.ExpectBox(system_ + "2405/k/k100 ファイルの 記録 に文法上の誤りがあります。");
  EXPECT_EQ(Read("24k123", true, true), "");
  ASSERT_EQ(modals_.Boxes().size(), 1u);
}

TEST_F(InputFileTest, MissingChartAndQuietReads) {
  modals_.ExpectBox(work_ + "k/k77 ファイルはありません。");
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("k77"), "");

  EXPECT_EQ(Read("k77", false), "");
  EXPECT_EQ(Read("k12a", false), "");
  EXPECT_EQ(modals_.Boxes().size(), 2u);
}

TEST_F(InputFileTest, NameBufferTooSmallForThePathFails) {
  Put("work/k/k123", ChartFileText("k\\k123", kThisMonth));
  char name[8] = "k123";
  modals_.ExpectBox("ファイル名に間違いがあります。");
  InputFile file(nullptr, name, *chart_, true, false);
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(name[0], '\0');
}

TEST_F(InputFileTest, WrongBirthDateIsReportedButTheChartIsRead) {
  std::string bytes = ChartFileText("k\\k123", kThisMonth);
  bytes.replace(bytes.find("s45 3 12"), 8, "s45 13 1");
  Put("work/k/k123", bytes);
  modals_.ExpectBox("年月日に誤りがあります。");
  EXPECT_EQ(Read("k123"), work_ + "k\\k123");
}

// A chart made, replaced or removed by another PC between two reads of the
// same name: each read sees the folder as it is then.
TEST_F(InputFileTest, EachReadSeesTheFolderAsItIsThen) {
  auto header = [this](const char* typed) {
    return Read(typed, false).empty() ? std::string("(none)") : std::string(ChartHeader(*chart_).ChartName());
  };
  namespace fsys = std::filesystem;
  const fsys::path folder = fsys::path(tmp_.path()) / "work";

  EXPECT_EQ(header("k123"), "(none)");
  ASSERT_TRUE(WriteExactFile(folder / "K" / "K123", ChartFileText("k\\k123 upper", "?00000000")));
  EXPECT_EQ(header("k123"), "k\\k123 upper");  // another spelling, found as Windows finds it
  ASSERT_TRUE(WriteExactFile(folder / "k" / "k123", ChartFileText("k\\k123 exact", "?00000000")));
  EXPECT_EQ(header("k123"), "k\\k123 exact");
  ASSERT_TRUE(WriteExactFile(folder / "k" / "k123", ChartFileText("k\\k123 replaced", "?00000000")));
  EXPECT_EQ(header("k123"), "k\\k123 replaced");
  fsys::remove_all(folder / "k");
  EXPECT_EQ(header("k123"), "k\\k123 upper");
  fsys::rename(folder / "K" / "K123", folder / "K" / "K124");
  EXPECT_EQ(header("k123"), "(none)");
  EXPECT_EQ(header("k124"), "k\\k123 upper");
}

}  // namespace
