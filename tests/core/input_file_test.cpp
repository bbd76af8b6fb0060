#include "core/input_file.h"

#include "core/folder_services.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A chart whose header line 0 is place and whose record text is text.
std::string Chart(const std::string& place, const std::string& text, const std::string& diseases = "") {
  std::string out = place + "\r\n";
  for (int i = 1; i < kHeaderFileLines; ++i) out += i == 9 ? "s45 3 12\r\n" : "line\r\n";
  return out + "$" + diseases + "%&!" + text + "\x1A";
}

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
    saved_ = Settings;
    work_ = tmp_.folder() + "work/";
    system_ = tmp_.folder() + "sys/";
    ASSERT_LT(system_.size(), sizeof Settings.spath);
    std::memset(Settings.wpath, 0, sizeof Settings.wpath);
    std::strcpy(Settings.spath, system_.c_str());
    std::strcpy(Settings.wpath[0], work_.c_str());
    g_memos.clear();
    ChartReadHooks hooks;
    hooks.checkMemo = [](TWindow*, int year, const char* key) { g_memos.push_back({year, key}); };
    previousHooks_ = SetChartReadHooks(hooks);
    chart_ = std::make_unique<ChartBuffers>();
  }
  void TearDown() override {
    Settings = saved_;
    SetChartReadHooks(previousHooks_);
    EXPECT_TRUE(modals_.Failures().empty()) << modals_.Failures().front();
    EXPECT_EQ(modals_.PendingSteps(), 0u);
  }

  void Put(const std::string& relative, const std::string& bytes) {
    std::string path = tmp_.folder() + relative;
    ASSERT_TRUE(files::MakeFolder(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(files::ReplaceFile(path, bytes));
  }

  // Reads name; returns the name buffer afterwards.
  std::string Read(const std::string& typed, bool show = true, bool keep = false) {
    char name[160] = {};
    std::strcpy(name, typed.c_str());
    InputFile file(nullptr, name, *chart_, show, keep);
    EXPECT_EQ(file.ok(), name[0] != '\0');
    otherYear_ = file.otherYear;
    inOwnFolder_ = file.inOwnFolder;
    return name;
  }

  clock_source::ScopedPin pin_{2024, 6, 15};
  TempFolder tmp_;
  ModalDriver modals_;
  SettingsRecord saved_;
  ChartReadHooks previousHooks_;
  std::string work_, system_;
  std::unique_ptr<ChartBuffers> chart_;
  int otherYear_ = -1;
  int inOwnFolder_ = -1;
};

TEST_F(InputFileTest, PlainNameReadsThisMonthsChartOfTheOwnFolder) {
  Put("work/k/k123", Chart("k\\k123(24 6 3)", kThisMonth));
  EXPECT_EQ(Read("k123"), work_ + "k\\k123");
  EXPECT_STREQ(chart_->header[0], "k\\k123(24 6 3)");
  EXPECT_EQ(inOwnFolder_, 1);
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, kThisMonth.size()), kThisMonth);  // this year's month in the own folder stays
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 24);
  EXPECT_EQ(g_memos[0].key, "k123");
}

TEST_F(InputFileTest, ResetRuleStartsANewMonthUnlessTheRecordIsKept) {
  // Last year's chart with its closing mark: the old mark must not survive the reset.
  Put("work/k/k123", Chart("k\\k123", "?0000000023 12!3 10 15 ?00000000\x04\x1A*"));
  Read("k123");
  EXPECT_EQ(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
  EXPECT_EQ(std::memchr(chart_->recordText, '*', kRecordTextSize), nullptr);

  Read("k123", true, true);
  EXPECT_EQ(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, 14), "?0000000023 12");

  // A new chart's empty month holds no date and stays as it is.
  Put("work/k/k124", Chart("k\\k124", "?00000000"));
  Read("k124");
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, 10), "?00000000\x1A");
}

TEST_F(InputFileTest, DriveNameReadsTheDrivesChartAndStartsANewMonth) {
  Put("drive/k/k123", Chart("k\\k123", kThisMonth));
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
  std::string pack = Chart("k\\k100", "?0000000024 5") + "\x03" + Chart("k\\k123(24 5 2)", "?0000000024 5!2 9 0 ") +
                     "\x03" + Chart("k\\k130", "?0000000024 5") + "\x03";
  Put("sys/2405/k/k100", pack);
  Put("sys/2405/k/k200", Chart("k\\k200", "?0000000024 5") + "\x03");
  Put("sys/2405/k/.k110", "hidden");
  ASSERT_TRUE(files::MakeFolder(system_ + "2405/k/k120"));

  EXPECT_EQ(Read("2405k123"), system_ + "2405\\k\\k123");
  EXPECT_STREQ(chart_->header[0], "k\\k123(24 5 2)");
  EXPECT_EQ(otherYear_, 0);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);  // this year's month typed with its prefix
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 24);

  Read("2405k123", true, true);
  EXPECT_EQ(Text(*chart_, 21), "?0000000024 5!2 9 0 \x1A");

  Read("2405k130", true, true);  // the last chart of its pack
  EXPECT_STREQ(chart_->header[0], "k\\k130");

  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k250"), "");  // pack k200 does not hold it
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k50"), "");  // no pack starts low enough
}

TEST_F(InputFileTest, PackOfAnotherYearCountsAsAnotherYear) {
  Put("sys/2311/k/k100", Chart("k\\k123", "?0000000023 11!2 9 0 ") + "\x03");
  EXPECT_EQ(Read("2311k123"), system_ + "2311\\k\\k123");
  EXPECT_GE(otherYear_, 1);
  EXPECT_EQ(Text(*chart_, kNewMonth.size()), kNewMonth);
  ASSERT_EQ(g_memos.size(), 1u);
  EXPECT_EQ(g_memos[0].year, 23);
}

TEST_F(InputFileTest, PackWhoseLastChartLacksItsEndIsSearchedToTheEnd) {
  Put("sys/2405/k/k100", Chart("k\\k100", "?0000000024 5") + "\x03" + Chart("k\\k101", "?0000000024 5"));
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("2405k102"), "");
  EXPECT_EQ(Read("2405k101", true, true), system_ + "2405\\k\\k101");
}

TEST_F(InputFileTest, TwoDigitYearTakesTheNewestClosedMonthThatHoldsTheChart) {
  Put("sys/2405/k/k100", Chart("k\\k100", "?0000000024 5") + "\x03");
  Put("sys/2403/k/k100", Chart("k\\k123", "?0000000024 3") + "\x03");
  Put("sys/2402/k/k100", Chart("k\\k123", "?0000000024 2") + "\x03");
  // 2405 lacks the chart and 2404 does not exist: neither says so.
  EXPECT_EQ(Read("24k123", true, true), system_ + "2403\\k\\k123");
  EXPECT_EQ(Text(*chart_, 13), "?0000000024 3");
  EXPECT_EQ(otherYear_, 0);

  // Another year is tried from its December down.
  Put("sys/2311/k/k100", Chart("k\\k123", "?0000000023 11") + "\x03");
  EXPECT_EQ(Read("23k123", true, true), system_ + "2311\\k\\k123");
  EXPECT_GE(otherYear_, 1);

  modals_.ExpectBox("2201\\k\\k123 ファイルはありません。");
  EXPECT_EQ(Read("22k123"), "");
}

TEST_F(InputFileTest, ThisMonthsPrefixTakesTheChartAlreadyMadeThisMonth) {
  Put("work/k/k123", Chart("k\\k123", kThisMonth));
  ScopedCurrentFolder here(tmp_.path() + "/work");
  modals_.ExpectBox("ファイルは今月既に作られているので、それを呼び出します。");
  EXPECT_EQ(Read("2406k123"), "k\\k123");
  EXPECT_EQ(inOwnFolder_, 1);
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

TEST_F(InputFileTest, DamagedChartsFailWithTheirSectionsMessage) {
  std::string longLine(200, 'x');
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "病名\r\n";
  std::string garbage;
  unsigned state = 7;
  for (int i = 0; i < 5000; ++i) {
    state = state * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(state >> 16));
  }
  std::string header;
  for (int i = 0; i < kHeaderFileLines; ++i) header += "line\r\n";
  struct Case {
    const char* why;
    std::string bytes;
    const char* section;
  } cases[] = {
      {"15 diseases", Chart("k\\k9", "?00000000", fifteen), "病名"},
      {"a 200-byte line", Chart("k\\k9" + longLine, "?00000000"), "頭書"},
      {"a record text over 3,072 bytes", Chart("k\\k9", "?" + std::string(3100, '0')), "記録"},
      {"no \"$\"", header + "%&!?\x1A", "頭書"},
      {"no \"%\"", header + "$&!?\x1A", "病名"},
      {"binary garbage", garbage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Put("work/k/k9", c.bytes);
    modals_.ExpectBox(work_ + "k\\k9 ファイルの " + c.section);
    modals_.ExpectBox("ファイルに間違いがあります。");
    EXPECT_EQ(Read("k9"), "");
    ASSERT_GE(modals_.Boxes().size(), 2u);
    EXPECT_NE(modals_.Boxes()[modals_.Boxes().size() - 2].text.find("に文法上の誤りがあります。"),
              std::string::npos);
  }
}

TEST_F(InputFileTest, MissingChartAndQuietReads) {
  modals_.ExpectBox(work_ + "k\\k77 ファイルはありません。");
  modals_.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(Read("k77"), "");

  EXPECT_EQ(Read("k77", false), "");
  EXPECT_EQ(Read("k12a", false), "");
  EXPECT_EQ(modals_.Boxes().size(), 2u);
}

TEST_F(InputFileTest, NameBufferTooSmallForThePathFails) {
  Put("work/k/k123", Chart("k\\k123", kThisMonth));
  char name[8] = "k123";
  modals_.ExpectBox("ファイル名に間違いがあります。");
  InputFile file(nullptr, name, *chart_, true, false);
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(name[0], '\0');
}

TEST_F(InputFileTest, WrongBirthDateIsReportedButTheChartIsRead) {
  std::string bytes = Chart("k\\k123", kThisMonth);
  bytes.replace(bytes.find("s45 3 12"), 8, "s45 13 1");
  Put("work/k/k123", bytes);
  modals_.ExpectBox("年月日に誤りがあります。");
  EXPECT_EQ(Read("k123"), work_ + "k\\k123");
}

class FolderServicesTest : public ::testing::Test {
protected:
  void Put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(files::ReplaceFile(tmp_.folder() + name, bytes));
  }
  TempFolder tmp_;
  ModalDriver modals_;
};

TEST_F(FolderServicesTest, ListFolderSortedOrdersPlainFilesByTheirNumber) {
  Put("k123", "12345");
  Put("k5", "");
  Put("k1000", "x");
  Put("k40", "xy");
  Put(".k1", "hidden");
  ASSERT_TRUE(files::MakeFolder(tmp_.folder() + "k2"));
  Put(std::string(40, 'n'), "a name no row can hold");

  FolderRow rows[kFolderRowsMax];
  ASSERT_EQ(ListFolderSorted(rows, kFolderRowsMax, tmp_.path(), true), 4);
  const char* names[] = {"k5", "k40", "k123", "k1000"};
  const long sizes[] = {0, 2, 5, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(rows[i], names[i]);
    EXPECT_EQ(std::atol(rows[i] + std::strlen(rows[i]) + 1), sizes[i]);  // the size follows the name
  }
  EXPECT_EQ(ListFolderSorted(rows, 2, tmp_.path(), true), 2);
  EXPECT_STREQ(rows[1], "k40");
  EXPECT_TRUE(modals_.Boxes().empty());
}

TEST_F(FolderServicesTest, ListFolderSortedReportsAFolderWithoutFiles) {
  FolderRow rows[4];
  modals_.ExpectBox("");
  EXPECT_EQ(ListFolderSorted(rows, 4, tmp_.path(), true), -1);
  ASSERT_EQ(modals_.Boxes().size(), 1u);
  EXPECT_EQ(modals_.Boxes()[0].text, "");
  EXPECT_EQ(modals_.Boxes()[0].caption, tmp_.path() + "\\*.* フォルダはありません。");
  EXPECT_EQ(ListFolderSorted(rows, 4, tmp_.folder() + "none", false), -1);
  EXPECT_TRUE(modals_.Failures().empty());
}

TEST_F(FolderServicesTest, StripMakeAndChange) {
  Put("zsyukei", "line\r\n\x1A");
  StripTrailingEof(tmp_.folder() + "zsyukei");
  StripTrailingEof(tmp_.folder() + "zsyukei");
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(tmp_.folder() + "zsyukei", bytes));
  EXPECT_EQ(bytes, "line\r\n");
  StripTrailingEof(tmp_.folder() + "missing");
  EXPECT_FALSE(files::FileExists(tmp_.folder() + "missing"));

  // Blanks and shell characters are just part of the name.
  std::string odd = tmp_.folder() + "2405 a;b&c\\k";
  EXPECT_EQ(MakeFolder(odd), 0);
  EXPECT_TRUE(files::FolderExists(odd));
  EXPECT_EQ(MakeFolder(odd), 0);
  EXPECT_EQ(MakeFolder(tmp_.folder() + "zsyukei\\sub"), -1);

  ScopedCurrentFolder keep(tmp_.path());
  EXPECT_EQ(ChangeDir(odd), 0);
  EXPECT_NE(files::CurrentFolder().find("2405 a;b&c/k"), std::string::npos);
  EXPECT_EQ(ChangeDir(tmp_.folder() + "none"), -1);
}

}  // namespace
