#include "admin/month_change.h"

#include "admin/archive_pack_writer.h"
#include "core/input_file.h"
#include "platform/clock.h"
#include "tests/admin/month_change_support.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Entry(const std::string& chart) { return PackEntryOf(chart); }

class MonthChangeTest : public ::testing::Test {
protected:
  // Closes the month without questions; true when it went through.
  bool Close(int yymm) {
    MonthChange change(nullptr);
    change.ClosedMonth = yymm;
    return change.ArchiveMonth();
  }
  bool InWork(const std::string& relative) { return files::FileExists(clinic.Work() + relative); }
  std::string Archived(const std::string& relative) { return FileText(clinic.System() + relative); }

  ClinicFolders clinic;
  ScopedModals modals;
  ScopedCurrentFolder here{clinic.root.path()};
  clock_source::ScopedPin today{2024, 7, 10};
};

// Three charts of 20,000, 10,000 and 5,000 bytes: the first two share a pack
// named by the first, the third begins the next. The closed month's charts
// leave the work folder; a chart of the next month, and one registered for
// the month to come, stay (and are packed all the same).
TEST_F(MonthChangeTest, PacksEveryChartAndDeletesOnlyTheClosedMonths) {
  const std::string k1 = SizedChart("k\\k1", "24 5", 20000), k2 = SizedChart("k\\k2", "24 5", 10000),
                    k3 = SizedChart("k\\k3", "24 6", 5000), k4 = SizedChart("k\\k4", "", 900);
  ASSERT_EQ(k1.size(), 20000u);
  ASSERT_EQ(k3.size(), 5000u);
  clinic.Put("k/k1", k1 + "*");  // the closing mark stays out of the pack
  clinic.Put("k/k2", k2);
  clinic.Put("k/k3", k3);
  clinic.Put("k/k4", k4);
  clinic.Put("a/a12.bak", "old");
  clinic.Put("a/a7", SizedChart("a\\a7", "24 4", 600));
  for (const char* name : {"zsyukei", "zsyukei.zai", "jikierr", "mony2405.csv", "kenko.soh", "syukeibo.2405", "mok.fil"})
    clinic.Put(name, "x");

  ASSERT_TRUE(Close(2405));
  EXPECT_EQ(Archived("2405/k/k1"), Entry(k1) + Entry(k2));
  EXPECT_EQ(Archived("2405/k/k3"), Entry(k3) + Entry(k4));
  EXPECT_EQ(Archived("2405/a/a7"), Entry(SizedChart("a\\a7", "24 4", 600)));
  EXPECT_FALSE(files::FileExists(clinic.System() + "2405/a/a12.bak"));
  EXPECT_TRUE(files::FolderExists(clinic.System() + "2405/f"));  // every category gets its folder
  EXPECT_FALSE(InWork("k/k1"));
  EXPECT_FALSE(InWork("k/k2"));
  EXPECT_FALSE(InWork("a/a7"));
  EXPECT_FALSE(InWork("a/a12.bak"));
  EXPECT_EQ(FileText(clinic.Work() + "k/k3"), k3);
  EXPECT_EQ(FileText(clinic.Work() + "k/k4"), k4);
  for (const char* name : {"zsyukei", "zsyukei.zai", "jikierr", "mony2405.csv", "kenko.soh", "syukeibo.2405"})
    EXPECT_FALSE(InWork(name)) << name;
  EXPECT_TRUE(InWork("mok.fil"));

  // The daily record opens an archived chart from its pack.
  auto chart = std::make_unique<ChartBuffers>();
  char name[kFolderPathSize + 32] = "2405k2";
  InputFile file(nullptr, name, *chart, true, true);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(FormatChartFile(*chart), k2);
}

// A chart with a stray 0x1A in a record line (as an older import could
// write one): its pack entry is the whole chart, every visit of its record
// text included, without the stray byte and without its closing mark; the
// daily record reads it back whole from the pack.
TEST_F(MonthChangeTest, AStrayEndByteInAChartLeavesItsEntryWholeWithoutTheByte) {
  const std::string month = "?0000000024 5!3 9 0 #r0:100?00000000!20 9 0 #r0:200?00000000";
  const std::string stray = ChartFileText("k\\k1", month, "", "1 2\x1A" "3 4 \r\n*i1 24 5 3\r\n");
  clinic.Put("k/k1", stray + "*");
  ASSERT_TRUE(Close(2405));
  std::string expected = ChartFileText("k\\k1", month, "", "1 23 4 \r\n*i1 24 5 3\r\n");
  expected.back() = '\x03';  // the chart's own 0x1A
  EXPECT_EQ(Archived("2405/k/k1"), expected);
  EXPECT_NE(expected.find("!20 9 0 #r0:200?00000000\x03"), std::string::npos);
  EXPECT_FALSE(InWork("k/k1"));
}

// The month of the record text, wherever a "?" stands before it, and the
// century of the years below 30.
TEST_F(MonthChangeTest, TheChartsMonthComesFromItsRecordText) {
  const struct {
    const char* why;
    std::string bytes;
    long month;
  } cases[] = {
      {"a month of this century", SizedChart("k\\k1", "24 5", 0), 12405},
      {"a month of the last one", SizedChart("k\\k1", "99 12", 0), 9912},
      {"a \"?\" typed into a header line", SizedChart("k\\k1", "24 5", 0, "03-1234?5678", "24 9"), 12405},
      {"registered for the month to come", SizedChart("k\\k1", "", 0), 0},
      {"a month header without a visit", ChartFileText("k\\k1", "?0000000024 6"), 12406},
      {"no record text at all", "k\\k1\r\nline\r\n", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ChartMonthOfBytes(c.bytes), c.month) << c.why;
}

TEST_F(MonthChangeTest, OnlyAMonthBeforeThisOneCanBeClosed) {
  LocalTime july{2024, 7, 10};
  const struct {
    const char* typed;
    int month;
  } cases[] = {{"2406", 2406}, {"0106", 106}, {"9912", 9912}, {"2407", -1}, {"2506", -1},
               {"2413", -1},   {"2400", -1},  {"245", -1},    {"24a6", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(CheckClosedMonth(c.typed, july), c.month) << c.typed;
}

// Closing 9912 compares with a chart of 99 12 as it stands, and a chart of
// 2024 stays.
TEST_F(MonthChangeTest, ClosingAMonthOfTheLastCenturyKeepsLaterCharts) {
  clinic.Put("k/k1", SizedChart("k\\k1", "99 12", 300));
  clinic.Put("k/k2", SizedChart("k\\k2", "24 5", 300));
  ASSERT_TRUE(Close(9912));
  EXPECT_FALSE(InWork("k/k1"));
  EXPECT_TRUE(InWork("k/k2"));
}

// A second run of a month repacks it from the work folder and from its
// packs: a chart the first run deleted is still in the archive, and a pack
// named by a chart that now stands inside another pack is gone.
TEST_F(MonthChangeTest, RunningAMonthAgainKeepsTheChartsItDeleted) {
  const std::string k1 = SizedChart("k\\k1", "24 5", 20000), k2 = SizedChart("k\\k2", "24 6", 10000),
                    k3 = SizedChart("k\\k3", "24 5", 5000), k0 = SizedChart("k\\k0", "24 5", 700);
  clinic.Put("k/k1", k1);
  clinic.Put("k/k2", k2);
  clinic.Put("k/k3", k3);
  ASSERT_TRUE(Close(2405));
  ASSERT_FALSE(InWork("k/k1"));
  ASSERT_TRUE(InWork("k/k2"));
  clinic.Put("k/k0", k0);  // a chart of the month stored late, before it
  const std::string k2Later = SizedChart("k\\k2", "24 6", 10001);
  clinic.Put("k/k2", k2Later);

  ASSERT_TRUE(Close(2405));
  EXPECT_EQ(Archived("2405/k/k0"), Entry(k0) + Entry(k1) + Entry(k2Later));
  EXPECT_EQ(Archived("2405/k/k3"), Entry(k3));
  EXPECT_FALSE(files::FileExists(clinic.System() + "2405/k/k1"));
  EXPECT_FALSE(InWork("k/k0"));
  EXPECT_TRUE(InWork("k/k2"));
}

// A chart too large for an empty pack gets a pack of its own, the charts
// around it theirs; a file with a 0x03 of its own cannot stand in a pack,
// stays in the work folder and is named.
TEST_F(MonthChangeTest, AChartLargerThanAPackIsPackedAloneAndOneWithAnEndOfEntryStays) {
  const std::string k1 = SizedChart("k\\k1", "24 5", 1000), k2 = SizedChart("k\\k2", "24 5", 36000),
                    k3 = SizedChart("k\\k3", "24 5", 1000);
  std::string k4 = SizedChart("k\\k4", "24 5", 1000);
  k4[k4.find("xxx")] = '\x03';
  clinic.Put("k/k1", k1);
  clinic.Put("k/k2", k2);
  clinic.Put("k/k3", k3);
  clinic.Put("k/k4", k4);
  modals.ExpectBox("次のカルテは収納できないか月が読めないので、ワークフォルダに残しました。\n" + clinic.Work() + "k/k4");
  ASSERT_TRUE(Close(2405));
  EXPECT_EQ(Archived("2405/k/k1"), Entry(k1));
  EXPECT_EQ(Archived("2405/k/k2"), Entry(k2));
  EXPECT_EQ(Archived("2405/k/k3"), Entry(k3));
  EXPECT_FALSE(files::FileExists(clinic.System() + "2405/k/k4"));
  EXPECT_FALSE(InWork("k/k2"));
  EXPECT_EQ(FileText(clinic.Work() + "k/k4"), k4);
}

// Anything that cannot be written stops the change before a single chart
// or working file leaves the work folder, and says why.
TEST_F(MonthChangeTest, APackThatCannotBeWrittenDeletesNothing) {
  clinic.Put("a/a1", SizedChart("a\\a1", "24 5", 400));
  clinic.Put("k/k1", SizedChart("k\\k1", "24 5", 400));
  clinic.Put("zsyukei", "x");
  ASSERT_TRUE(files::MakeFolder(clinic.System() + "2405/k/k1/in-the-way"));
  modals.ExpectBox("k1 に書き込めません。データ収納を中止しました。カルテは消去していません。");
  EXPECT_FALSE(Close(2405));
  EXPECT_TRUE(InWork("a/a1"));
  EXPECT_TRUE(InWork("k/k1"));
  EXPECT_TRUE(InWork("zsyukei"));
}

TEST_F(MonthChangeTest, ABackupCopyThatCannotBeWrittenDeletesNothing) {
  clinic.Put("k/k1", SizedChart("k\\k1", "24 5", 400));
  const std::string backup = clinic.System() + "backup/";
  ASSERT_TRUE(WriteExactFile(backup + "k", "a file where the letter folder goes"));
  modals.ExpectBox("コピー先の子フォルダをつくれません。");
  MonthChange change(nullptr);
  change.ClosedMonth = 2405;
  change.BackupFolder = backup;
  change.BackupTaken = true;
  EXPECT_FALSE(change.ArchiveMonth());
  EXPECT_TRUE(InWork("k/k1"));
}

// The disk fills while the packs are written (a file size limit in a child
// process stands for it): the change stops with its message and every chart
// is still in the work folder.
TEST_F(MonthChangeTest, ADiskThatFillsDuringPackingLosesNoChart) {
  clinic.Put("a/a1", SizedChart("a\\a1", "24 5", 4000));
  clinic.Put("k/k1", SizedChart("k\\k1", "24 5", 20000));
  clinic.Put("k/k2", SizedChart("k\\k2", "24 5", 10000));
  clinic.Put("k/k3", SizedChart("k\\k3", "24 5", 5000));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    struct Boxes : ModalRunner {
      int fd;
      explicit Boxes(int f) : fd(f) { InstallModalRunner(this); }
      int Box(TWindow*, const char* text, const char*, unsigned) override {
        (void)!::write(fd, text, std::strlen(text));
        return IDOK;
      }
      int Run(TDialog&) override { return IDCANCEL; }
    } boxes(fds[1]);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16000, 16000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    MonthChange change(nullptr);
    change.ClosedMonth = 2405;
    ::_exit(change.ArchiveMonth() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string told;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(told.find("k1 に書き込めません。データ収納を中止しました。"), std::string::npos) << sjis::ToUtf8(told);
  EXPECT_EQ(Archived("2405/a/a1"), Entry(SizedChart("a\\a1", "24 5", 4000)));  // written before the disk filled
  for (const char* chart : {"a/a1", "k/k1", "k/k2", "k/k3"}) EXPECT_TRUE(InWork(chart)) << chart;
}

TEST_F(MonthChangeTest, ABackupPlaceThatCannotBeWrittenEndsTheCommandBeforeAnything) {
  clinic.Put("k/k1", SizedChart("k\\k1", "24 5", 400));
  ASSERT_TRUE(WriteExactFile(clinic.System() + "file", "x"));
  ScopedOneLineAnswers answers({clinic.System() + "file/backup"});
  modals.ExpectBox("バックアップ先のドライブに異常があります。調べた上やり直してください。");
  MonthChange(nullptr).Run();
  EXPECT_TRUE(InWork("k/k1"));
  EXPECT_FALSE(files::FolderExists(clinic.System() + "2405"));
}

// The command as the clerk runs it: a backup place, the month, Yes to
// archive, Yes to the index, Yes to the program's files.
TEST_F(MonthChangeTest, TheCommandBacksUpArchivesIndexesAndCopiesTheProgramsFiles) {
  const std::string k1 = SizedChart("k\\k1", "24 5", 500, "03-3123-9999", "山田　太郎");
  clinic.Put("k/k1", k1);
  clinic.Put("chart.hed", "hed");
  ASSERT_TRUE(WriteExactFile(clinic.System() + "mok.ini", "ini"));
  const std::string backup = clinic.System() + "backup";
  ScopedOneLineAnswers answers({backup, "2407", "2405"});
  modals.ExpectBox("2407 は整理できる年月ではありません。");
  modals.ExpectBox("データ収納に進むとワーク内の 24 年 5 月分のデータは消去されます。", IDYES);
  modals.ExpectBox("24 年 5 月分データ収納終わりました。\n検索ファイルに追加しますか。", IDYES);
  modals.ExpectBox("検索ファイルに追加終わりました。\n\nシステムファイルをコピーしますか。", IDYES);
  modals.ExpectBox("終わります。");
  MonthChange(nullptr).Run();
  EXPECT_EQ(FileText(backup + "/chart.hed"), "hed");
  EXPECT_EQ(FileText(backup + "/k/k1"), k1);
  EXPECT_EQ(FileText(backup + "/mok.ini"), "ini");
  EXPECT_FALSE(InWork("k/k1"));
  EXPECT_EQ(FileText(clinic.System() + "kensak24"), "0300000000\r\n31239999 40001 2405 山田太郎\r\n");
}

// No skips the archive but still adds the month to the index; Cancel at the
// month ends at once.
TEST_F(MonthChangeTest, NoSkipsTheArchiveButIndexesTheMonth) {
  clinic.Put("k/k1", SizedChart("k\\k1", "24 5", 500));
  ASSERT_TRUE(WriteExactFile(clinic.System() + "2405/b/b3", SizedChart("b\\b3", "24 5", 500, "0312345678", "伊藤") + "\x03"));
  {
    ScopedOneLineAnswers answers({"", "2405"});
    modals.ExpectBox("データ収納に進むと", IDNO);
    modals.ExpectBox("終わります。");
    MonthChange(nullptr).Run();
  }
  EXPECT_TRUE(InWork("k/k1"));
  EXPECT_EQ(FileText(clinic.System() + "kensak24"), "0300000000\r\n12345678 4003 2405 伊藤\r\n");
  ScopedOneLineAnswers answers({"", "<cancel>"});
  MonthChange(nullptr).Run();
}

TEST_F(MonthChangeTest, WorkingFilesMatchAsTheCommandInterpreterMatchedThem) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"zsyukei.*", "zsyukei", true},     {"zsyukei.*", "ZSYUKEI.ZAI", true},
               {"zsyukei.*", "zsyukeix", false},   {"mony*.*", "mony2405.csv", true},
               {"mony*.*", "money.csv", false},    {"syukeibo.*", "syukeibo.2405", true},
               {"jikierr", "jikierr.txt", false},  {"kenko.soh", "kenko.soh", true}};
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
