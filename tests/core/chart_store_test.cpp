#include "core/chart_store.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/closing_mark.h"
#include "core/reference_tables.h"
#include "core/shared_list.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/file_modes.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Twelve categories "a" to "l": counter lines 27 to 38, of which 27 to 37
// make the counter sum.
constexpr int kCategories = 12;

// The counters of the twelve categories: 1 but for those given.
std::string HedText(const std::map<char, long>& counters) {
  std::vector<long> all(kCategories, 1);
  for (const auto& [letter, n] : counters) all[static_cast<size_t>(letter - 'a')] = n;
  return ChartHedText(all);
}

std::unique_ptr<ChartBuffers> MakeChart(const char* line0, const char* recordText) {
  auto chart = BlankChart(line0, "山田 太郎");
  PutText(chart->diseases[0], "高血圧症");
  PutText(chart->recordLines[0], "A 初診料");
  PutText(chart->pointers[0], "a0");
  PutRecordText(*chart, recordText);
  return chart;
}

// The file a store must leave for a chart: its bytes with line 0 as given.
std::string Expected(const ChartBuffers& chart, const char* line0, const char* recordText = nullptr) {
  auto copy = std::make_unique<ChartBuffers>(chart);
  std::memset(WritableChartHeader(*copy).Slot(HeaderLine::ChartName), 0, kHeaderWidth);
  EXPECT_TRUE(WritableChartHeader(*copy).Set(HeaderLine::ChartName, line0));
  if (recordText) PutRecordText(*copy, recordText);
  return FormatChartFile(*copy);
}

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override { ChartHedLastLine = 26 + kCategories; }
  // n work folders, each with the same chart.hed.
  void UseFolders(int n, const std::string& hed) {
    for (int i = 0; i < n; ++i) {
      dirs.push_back(std::make_unique<TempFolder>());
      ASSERT_TRUE(settings.SetWorkFolder(i, Folder(i)));
      ASSERT_TRUE(files::ReplaceFile(Folder(i) + "chart.hed", hed));
    }
  }
  std::string Folder(int i) const { return dirs[i]->folder(); }

  ScopedSettings settings;
  std::vector<std::unique_ptr<TempFolder>> dirs;
  ScopedModals modals;
};

TEST_F(StoreTest, NewChartIsStoredEverywhereAndCounted) {
  UseFolders(3, HedText({{'k', 123}}));
  auto chart = MakeChart("k\\k123(k\\k99)#", "!0612xxxx");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);

  // A new chart starts as an empty month; the former name stays in line 0.
  std::string file = Expected(*chart, "k\\k123(k\\k99)", "?00000000");
  std::string hed = HedText({{'k', 124}});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(FileText(Folder(i) + "k/k123"), file);
    EXPECT_EQ(FileText(Folder(i) + "chart.hed"), hed);
  }
  EXPECT_FALSE(files::FileExists(Folder(0) + "mok.fil"));
  // Each mirror lists the counter it was given, then the chart.
  EXPECT_EQ(FileText(Folder(1) + "mok.fil"), "chart.hed\r\nk\\k123新\r\n");
  EXPECT_EQ(FileText(Folder(2) + "mok.fil"), "chart.hed\r\nk\\k123新\r\n");
  EXPECT_EQ(ChartHeader(*chart).ChartName(), "k\\k123(k\\k99)");
  EXPECT_EQ(std::string(chart->recordText, 10), "?00000000\x1A");
  EXPECT_TRUE(modals.Boxes().empty());

  // Stored again it is no longer new: no counter moves, no "新".
  PutRecordText(*chart, "?00000000!x");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FileText(Folder(i) + "chart.hed"), hed);
  EXPECT_EQ(FileText(Folder(1) + "k/k123"), Expected(*chart, "k\\k123(k\\k99)"));
  EXPECT_EQ(FileText(Folder(2) + "mok.fil"), "chart.hed\r\nk\\k123新\r\nk\\k123\r\n");
}

TEST_F(StoreTest, OneWorkFolderWritesNoLog) {
  UseFolders(1, HedText({{'a', 5}}));
  auto chart = MakeChart("a\\a5#", "?00000000");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "a\\a5"), Expected(*chart, "a\\a5"));
  EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({{'a', 6}}));
  EXPECT_FALSE(files::FileExists(Folder(0) + "mok.fil"));
}

// A mirror that missed an earlier new chart has a counter sum one lower: it
// is reported and skipped, and the mirrors after it are still written.
TEST_F(StoreTest, MirrorOutOfStepIsReportedAndSkipped) {
  UseFolders(3, HedText({{'k', 123}}));
  ASSERT_TRUE(files::ReplaceFile(Folder(1) + "chart.hed", HedText({{'k', 122}})));
  long own = ChartCounterSum(Folder(0).c_str());
  std::string ownPath = Folder(0) + "k/k123";  // as the box shows it
  modals.ExpectBox(Folder(1) + " に異常があります。h=" + std::to_string(own - 1) + " I=" + std::to_string(own) +
                   " " + ownPath);

  auto chart = MakeChart("k\\k123#", "?00000000");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  ASSERT_EQ(modals.Boxes().size(), 1u);
  EXPECT_EQ(modals.BoxText(0), Folder(1) + " に異常があります。h=" + std::to_string(own - 1) +
                                   " I=" + std::to_string(own) + " " + ownPath);
  EXPECT_FALSE(files::FileExists(Folder(1) + "k\\k123"));
  EXPECT_FALSE(files::FileExists(Folder(1) + "mok.fil"));
  EXPECT_EQ(FileText(Folder(1) + "chart.hed"), HedText({{'k', 122}}));
  EXPECT_EQ(FileText(Folder(2) + "k\\k123"), Expected(*chart, "k\\k123"));
  EXPECT_EQ(FileText(Folder(2) + "chart.hed"), HedText({{'k', 124}}));
  EXPECT_EQ(FileText(Folder(2) + "mok.fil"), "chart.hed\r\nk\\k123新\r\n");

  // A mirror whose chart.hed cannot be read has the sum -1.
  ASSERT_TRUE(files::DeleteFile(Folder(2) + "chart.hed"));
  modals.ExpectBox(Folder(1) + " に異常があります。");
  modals.ExpectBox(Folder(2) + " に異常があります。h=-1 I=" + std::to_string(own + 1));
  EXPECT_EQ(SendFile(nullptr, *chart), kStoreOk);
}

// The closing command marks the own chart, the store every mirror: each
// folder's chart gains exactly one "*", and a chart that is not there is
// never created by the mark.
TEST_F(StoreTest, ClosingMarkAppendsOneStarPerFolder) {
  UseFolders(3, HedText({}));
  auto chart = MakeChart("k\\k7", "?00000000");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  std::string stored = FileText(Folder(0) + "k\\k7");
  ASSERT_TRUE(files::DeleteFile(Folder(2) + "k\\k7"));

  modals.ExpectBox(Folder(2) + "k/k7 ファイルはありません。");
  EXPECT_EQ(MarkChartClosed(nullptr, "k\\k7"), 0);
  EXPECT_EQ(FileText(Folder(0) + "k\\k7"), stored + "*");
  EXPECT_EQ(FileText(Folder(1) + "k\\k7"), stored + "*");
  EXPECT_FALSE(files::FileExists(Folder(2) + "k\\k7"));

  // The closing form alone leaves the own folder to the closing command;
  // a mirror out of step stops it there.
  ASSERT_TRUE(files::ReplaceFile(Folder(1) + "chart.hed", HedText({{'b', 0}})));
  ASSERT_TRUE(files::ReplaceFile(Folder(2) + "k\\k7", stored));
  modals.ExpectBox(Folder(1) + " に異常があります。");
  EXPECT_EQ(SendClosingMark(nullptr, "xsimek\\k7\r\n\x1A"), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "k\\k7"), stored + "*");
  EXPECT_EQ(FileText(Folder(1) + "k\\k7"), stored + "*");
  EXPECT_EQ(FileText(Folder(2) + "k\\k7"), stored);
  EXPECT_TRUE(modals.BoxText(1).find(" k\\k7") != std::string::npos) << modals.BoxText(1);
}

// A shared text (a money list, a tally) arrives whole in every folder, well
// beyond 501 records of 41 bytes, with its 0x1A.
TEST_F(StoreTest, TextFileIsStoredWhole) {
  UseFolders(2, HedText({}));
  std::string text;
  for (int i = 0; text.size() < 30000; ++i) text += "1,k\\k" + std::to_string(i) + ",山田 太郎,1234\r\n";
  std::string file = text + "\x1A";
  ASSERT_GT(file.size(), 20541u);
  ASSERT_TRUE(files::ReplaceFile(Folder(0) + "mony0612.csv", file));

  ASSERT_EQ(SendTextFile(nullptr, "mony0612.csv", file), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "mony0612.csv"), file);
  EXPECT_EQ(FileText(Folder(1) + "mony0612.csv"), file);
  EXPECT_EQ(FileText(Folder(1) + "mok.fil"), "mony0612.csv\r\n");

  // A "#" in a text file's name makes nothing new; a NUL does not cut it.
  std::string odd("a#1\r\nb\0c\r\n\x1A", 11);
  ASSERT_EQ(SendTextFile(nullptr, "memo#1.txt", odd), kStoreOk);
  EXPECT_EQ(FileText(Folder(1) + "memo#1.txt"), odd);
  EXPECT_TRUE(modals.Boxes().empty());
}

// A table of fixed-width rows is written row by row up to its end row; a
// table whose end row lies beyond 501 rows is refused whole.
TEST_F(StoreTest, TableRowsAreWrittenUpToTheirEndRow) {
  UseFolders(2, HedText({}));
  std::string rows(3 * 12, ' ');
  std::memcpy(&rows[0], "aaa\0xxxxxxxx", 12);
  std::memcpy(&rows[12], "bb b\0yyyyyyy", 12);
  rows[24] = kEofByte;
  ASSERT_EQ(SendTextFile(nullptr, "test.yak", rows, "12"), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "test.yak"), "aaa\r\nbb b\r\n\x1A");
  EXPECT_EQ(FileText(Folder(1) + "test.yak"), "aaa\r\nbb b\r\n\x1A");

  std::string big(502 * 12, 'z');
  for (int i = 0; i < 502; ++i) big[i * 12 + 11] = '\0';
  big += std::string(1, kEofByte) + std::string(11, ' ');
  modals.ExpectBox("test.yak は 501 行を超えるので書き込めません。");
  EXPECT_EQ(SendTextFile(nullptr, "test.yak", big, "12"), kStoreFailed);
  EXPECT_EQ(FileText(Folder(0) + "test.yak"), "aaa\r\nbb b\r\n\x1A");
  modals.ExpectBox("行の幅");
  EXPECT_EQ(SendTextFile(nullptr, "test.yak", rows, "0"), kStoreFailed);
}

// The own folder cannot take the chart (its category "folder" is a file):
// the caller is told, and no folder's chart or counter changes.
TEST_F(StoreTest, FailedOwnWriteStoresNothing) {
  UseFolders(2, HedText({{'k', 40}}));
  ASSERT_TRUE(files::ReplaceFile(Folder(0) + "k", "not a folder"));
  ASSERT_FALSE(files::ReplaceFile(Folder(0) + "k\\probe", "x"));  // the write really fails

  for (const char* line0 : {"k\\k40#", "k\\k12"}) {
    SCOPED_TRACE(line0);
    auto chart = MakeChart(line0, "!0612abc");
    auto before = std::make_unique<ChartBuffers>(*chart);
    modals.ExpectBox(Folder(0) + "k/k" + (line0[4] == '0' ? "40" : "12") + " ファイルはありません。");
    EXPECT_EQ(SendFile(nullptr, *chart), kStoreFailed);
    EXPECT_EQ(std::memcmp(chart.get(), before.get(), sizeof(ChartBuffers)), 0);  // "#" and text kept
    EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({{'k', 40}}));
    EXPECT_EQ(FileText(Folder(1) + "chart.hed"), HedText({{'k', 40}}));
    EXPECT_FALSE(files::FolderExists(Folder(1) + "k"));
    EXPECT_FALSE(files::FileExists(Folder(1) + "mok.fil"));
  }

  // A work folder below a file: not even chart.hed can be read.
  std::string below = Folder(0) + "k\\";
  ASSERT_TRUE(settings.SetWorkFolder(0, below));
  auto chart = MakeChart("k\\k40#", "?00000000");
  modals.ExpectBox("chart.hed がひらけません。");
  EXPECT_EQ(SendFile(nullptr, *chart), kStoreFailed);
  EXPECT_EQ(ChartHeader(*chart).ChartName(), "k\\k40#");
  EXPECT_EQ(FileText(Folder(1) + "chart.hed"), HedText({{'k', 40}}));

  // The text form says the same of its own folder.
  modals.ExpectBox("ファイルはありません。");
  EXPECT_EQ(SendTextFile(nullptr, "memo.txt", "abc\x1A"), kStoreFailed);
  EXPECT_FALSE(files::FileExists(Folder(1) + "memo.txt"));
}

// When the counter cannot be raised the chart is taken back from the own
// folder and keeps its "#": otherwise the next registration would get the
// same number and overwrite it.
TEST_F(StoreTest, FailedCounterBumpStoresNothing) {
  UseFolders(2, HedText({{'k', 50}}));
  auto old = MakeChart("k\\k50", "?00000000!old");
  ASSERT_EQ(SendFile(nullptr, *old), kStoreOk);  // an out-of-step chart already under the number
  std::string oldFile = FileText(Folder(0) + "k\\k50");
  std::filesystem::create_directory(files::NewFilePath(Folder(0) + "chart.hed"));

  for (const char* line0 : {"k\\k50#", "k\\k51#"}) {
    SCOPED_TRACE(line0);
    auto chart = MakeChart(line0, "!0612new");
    auto before = std::make_unique<ChartBuffers>(*chart);
    // k50 is taken: refused, and the counter cannot be raised past it either.
    if (line0[4] == '0') modals.ExpectBox("k\\k50 のカルテはすでにあります。");
    modals.ExpectBox("chart.hed がひらけません。");
    EXPECT_EQ(SendFile(nullptr, *chart), kStoreFailed);
    ASSERT_FALSE(modals.Boxes().empty());
    EXPECT_EQ(modals.Boxes().back().caption, "chedchg");
    EXPECT_EQ(std::memcmp(chart.get(), before.get(), sizeof(ChartBuffers)), 0);
    EXPECT_EQ(FileText(Folder(0) + "k\\k50"), oldFile);
    EXPECT_FALSE(files::FileExists(Folder(0) + "k\\k51"));
    EXPECT_FALSE(files::FileExists(Folder(1) + "k\\k51"));
    EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({{'k', 50}}));
    EXPECT_EQ(FileText(Folder(1) + "chart.hed"), HedText({{'k', 50}}));
  }
}

// A clinic keeps its charts to its own group: a new chart is 0660 in the
// own folder and in a mirror under the usual umask 022, and a chart the
// clinic gave a mode and a group of its own keeps both when the next visit
// stores it again.
TEST_F(StoreTest, ChartsKeepTheModeAndGroupTheClinicGaveThem) {
  ScopedUmask careless(022);
  UseFolders(2, HedText({{'k', 8}}));
  auto chart = MakeChart("k\\k8#", "?00000000");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  const gid_t group = AnotherGroupOfTheUser();
  for (int i = 0; i < 2; ++i) {
    const std::string path = files::LinuxPath(Folder(i) + "k\\k8");
    EXPECT_EQ(ModeOf(path).mode, 0660u) << path;
    EXPECT_EQ(ModeOf(files::LinuxPath(Folder(i) + "k")).mode, 0770u) << path;
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  }

  PutRecordText(*chart, "?00000000!16 10 0 #r0:75#l225?00100002");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  for (int i = 0; i < 2; ++i) {
    const std::string path = files::LinuxPath(Folder(i) + "k\\k8");
    EXPECT_EQ(FileText(path), Expected(*chart, "k\\k8"));
    EXPECT_EQ(ModeOf(path), (FileMode{0640, group})) << path;
  }
}

// A link put in place of the money list, its ids or its lock, in the own
// folder or a mirror, leading to a file outside the clinic's folders or to
// nowhere: no store reads or writes through it. The clerk is told which
// file is a link; a list or ids file that cannot be read is not written (the
// own folder's stops the store's line, a mirror's is named and skipped), and
// a lock that is a link is not had, the store going on as it does where no
// lock can be, without calling the folder a share that does not lock.
TEST_F(StoreTest, ALinkInTheMoneyListsPlaceIsNeitherReadNorWritten) {
  const std::string tellsOf = " はリンクです。リンクの先は読みも書きもしません。リンクを元のファイルに置き換えて下さい。";
  const SharedListLine first{"mony2612.csv", "26 年 12 月\r\n", ",1,P1,k1,100,100\r\n"};
  const SharedListLine second{"mony2612.csv", "26 年 12 月\r\n", ",2,P2,k2,200,200\r\n"};
  const std::string one = "26 年 12 月\r\n,1,P1,k1,100,100\r\n";
  const std::string both = one + ",2,P2,k2,200,200\r\n";
  const struct {
    int folder;
    const char* name;
    bool stored;
    const char* told;  // the box after the link's, with the folder's path before it
  } cases[] = {
      {0, "mony2612.csv", false, "mony2612.csv ファイルに書き込めません。"},
      {0, "mony2612.ids", false, "mony2612.ids ファイルが読めないので、"},
      {0, ".money-list.lock", true, nullptr},
      {1, "mony2612.csv", true, "mony2612.csv ファイルに書き込めません。書き込めるようになれば、次の保存で足りない行が入ります。"},
      {1, "mony2612.ids", true, "mony2612.ids ファイルが読めないので、"},
      {1, ".money-list.lock", true, nullptr},
  };
  for (const auto& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::to_string(c.folder) + c.name + (dangling ? " leading nowhere" : " leading to a private file"));
      dirs.clear();
      UseFolders(2, HedText({}));
      TempFolder outside;
      const std::string secret = outside.path() + "/secret", nowhere = outside.path() + "/nowhere";
      ASSERT_TRUE(WriteExactFile(secret, "private line\r\n"));
      ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
      ASSERT_TRUE(AppendSharedListLine(nullptr, first));
      const std::string ids[2] = {FileText(files::LinuxPath(Folder(0) + "mony2612.ids")),
                                  FileText(files::LinuxPath(Folder(1) + "mony2612.ids"))};
      const std::string link = files::LinuxPath(Folder(c.folder) + c.name);
      std::filesystem::remove(link);
      ASSERT_EQ(::symlink((dangling ? nowhere : secret).c_str(), link.c_str()), 0);

      ScopedModals told;
      told.ExpectBox(link + tellsOf);
      if (c.told) told.ExpectBox(files::LinuxPath(Folder(c.folder)) + c.told);
      EXPECT_EQ(AppendSharedListLine(nullptr, second), c.stored);
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      const std::string name = c.name;
      for (int i = 0; i < 2; ++i) {
        const std::string list = files::LinuxPath(Folder(i) + "mony2612.csv");
        if (list == link) continue;
        // The folder with the link keeps what it held; the others get the
        // line when the store goes on.
        const bool untouched = name != ".money-list.lock" && (i == c.folder || !c.stored);
        EXPECT_EQ(FileText(list), untouched ? one : both) << list;
        if (i == c.folder && name == "mony2612.csv") {
          EXPECT_EQ(FileText(Folder(i) + "mony2612.ids"), ids[i]);
        }
        EXPECT_EQ(ModeOf(list).mode & 07, 0u) << "nothing for other accounts";
      }
      EXPECT_EQ(FileText(secret), "private line\r\n");
      EXPECT_EQ(ModeOf(secret).mode, 0600u);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
    }
  }
}

// A mirror slot that names the own folder (a setting written twice) holds
// our own new chart: it is out of step, never taken for another PC's chart.
TEST_F(StoreTest, AMirrorNamingTheOwnFolderNeverTakesANewChartBack) {
  UseFolders(1, HedText({{'k', 8}}));
  ASSERT_TRUE(settings.SetWorkFolder(1, dirs[0]->path() + "/./"));
  auto chart = MakeChart("k\\k8#", "?00000000");
  modals.ExpectBox(dirs[0]->path() + "/./ に異常があります。");
  ASSERT_EQ(SendFile(nullptr, *chart), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "k\\k8"), Expected(*chart, "k\\k8"));
  EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({{'k', 9}}));
}

// Names that would write outside the chart folders or the work folder.
TEST_F(StoreTest, NamesOutsideTheFoldersAreRefused) {
  UseFolders(1, HedText({}));
  for (const char* line0 : {"k\\..#", "k\\a\\..\\..\\x", "k\\/etc/x", "\\k1", ""}) {
    SCOPED_TRACE(line0);
    auto chart = MakeChart(line0, "?00000000");
    modals.ExpectBox("ファイル名に間違いがあります。");
    EXPECT_EQ(SendFile(nullptr, *chart), kStoreFailed);
  }
  for (const char* name : {"..\\x.txt", "sub\\..\\..\\x", "/tmp/x", "c:x", ""}) {
    SCOPED_TRACE(name);
    modals.ExpectBox("ファイル名に間違いがあります。");
    EXPECT_EQ(SendTextFile(nullptr, name, "abc\x1A"), kStoreFailed);
  }
  modals.ExpectBox("ファイル名に間違いがあります。");
  EXPECT_EQ(SendClosingMark(nullptr, "xsime..\\x\r\n"), kStoreFailed);
  EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({}));
}

}  // namespace

namespace {

// The next number of a category as a registration draws it: from the own
// chart.hed, with the "#" of a new chart.
std::string DrawNumber(char letter) {
  EXPECT_TRUE(ReadChartHed());
  return std::string(ChartHedLines[27 + (letter - 'a')]) + "#";
}

// Two PCs, each the other's mirror, register apart during an outage: A a
// patient in "c", B BOB in "b". Their counter totals are then equal, their
// tables are not. Afterwards no number holds two patients: A's next "b"
// registration finds b5 taken in B's folder, is refused and raised past it;
// B's finds A's b6 the same way. Meanwhile each store sees the other folder
// out of step although the totals agree, and writes nothing there; sending
// chart.hed brings both tables to the larger of each counter.
TEST_F(StoreTest, AnOutageNeverLeavesTwoPatientsUnderOneNumber) {
  UseFolders(2, HedText({{'b', 5}, {'c', 5}}));
  const std::string a = Folder(0), b = Folder(1);
  const std::string aPath = dirs[0]->path(), bPath = dirs[1]->path();
  // PC at work registers patient in the category: the number drawn from its
  // own chart.hed, drawn again after a refusal. The place stored.
  auto registerAt = [&](const std::string& pc, const std::string& other, char category, const char* patient) {
    EXPECT_TRUE(settings.SetWorkFolder(0, pc) && settings.SetWorkFolder(1, other));
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto chart = MakeChart(DrawNumber(category).c_str(), "?00000000");
      EXPECT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::PatientName, patient));
      if (SendFile(nullptr, *chart) == kStoreOk) return std::string(ChartHeader(*chart).Place());
    }
    ADD_FAILURE() << patient << " was not stored";
    return std::string();
  };
  auto outage = [](const std::string& path) { std::filesystem::rename(path, path + ".away"); };
  auto back = [](const std::string& path) { std::filesystem::rename(path + ".away", path); };

  outage(bPath);
  modals.ExpectBox(b + " に異常があります。h=-1");
  EXPECT_EQ(registerAt(a, b, 'c', "CAROL"), "c\\c5");
  back(bPath);
  outage(aPath);
  modals.ExpectBox(a + " に異常があります。h=-1");
  EXPECT_EQ(registerAt(b, a, 'b', "BOB"), "b\\b5");
  back(aPath);
  ASSERT_EQ(ChartCounterSum(a.c_str()), ChartCounterSum(b.c_str()));

  // A visit stored on A: B's totals agree, its table does not.
  const long sum = ChartCounterSum(a.c_str());
  auto carol = MakeChart("c\\c5", "?00000000!visit");
  ASSERT_TRUE(settings.SetWorkFolder(0, a) && settings.SetWorkFolder(1, b));
  modals.ExpectBox(b + " に異常があります。h=" + std::to_string(sum) + " I=" + std::to_string(sum));
  ASSERT_EQ(SendFile(nullptr, *carol), kStoreOk);
  EXPECT_FALSE(files::FileExists(b + "c\\c5"));

  modals.ExpectBox("b\\b5 のカルテはすでにあります。番号を進めましたので、もう一度登録して下さい。");
  modals.ExpectBox(b + " に異常があります。");  // the raise does not reach B
  modals.ExpectBox(b + " に異常があります。");  // nor does the chart
  EXPECT_EQ(registerAt(a, b, 'b', "ERIN"), "b\\b6");
  modals.ExpectBox("b\\b6 のカルテはすでにあります。");
  modals.ExpectBox(a + " に異常があります。");
  modals.ExpectBox(a + " に異常があります。");
  EXPECT_EQ(registerAt(b, a, 'b', "FRED"), "b\\b7");

  std::map<std::string, std::string> patients;  // place -> patient, across both folders
  int twice = 0;
  for (const std::string& folder : {a, b}) {
    for (const char* place : {"b\\b5", "b\\b6", "b\\b7", "c\\c5"}) {
      char header[kHeaderLines][kHeaderWidth] = {};
      std::string record;
      if (!SplitChartText(folder + place, header, record)) continue;
      auto [at, first] = patients.emplace(place, header[2]);
      twice += !first && at->second != header[2];
    }
  }
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(patients.size(), 4u);

  // chart.hed sent from A: both tables hold the larger of each counter, and
  // stores reach B again.
  ASSERT_TRUE(settings.SetWorkFolder(0, a) && settings.SetWorkFolder(1, b));
  ASSERT_EQ(SendTextFile(nullptr, "chart.hed", FileText(a + "chart.hed")), kStoreOk);
  EXPECT_EQ(FileText(a + "chart.hed"), HedText({{'b', 8}, {'c', 6}}));
  EXPECT_EQ(FileText(b + "chart.hed"), HedText({{'b', 8}, {'c', 6}}));
  ASSERT_EQ(SendFile(nullptr, *carol), kStoreOk);
  EXPECT_EQ(FileText(b + "c\\c5"), FileText(a + "c\\c5"));
}

// A registration built on a counter that was left behind (a crash, another
// PC) draws a number whose chart is there. The chart is kept, the caller
// keeps its "#" and data, and the counter moves past the number everywhere,
// so the second try is stored. A mirror that has the number taken keeps its
// chart and is reported.
TEST_F(StoreTest, RegistrationOverAnExistingChartIsRefused) {
  UseFolders(2, HedText({{'k', 123}}));
  auto x = MakeChart("k\\k123", "?00000000!x");
  ASSERT_EQ(OutputFile(nullptr, *x), kStoreOk);  // stored without its counter
  std::string xFile = FileText(Folder(0) + "k\\k123");

  auto y = MakeChart(DrawNumber('k').c_str(), "?00000000");
  auto before = std::make_unique<ChartBuffers>(*y);
  modals.ExpectBox("k\\k123 のカルテはすでにあります。番号を進めましたので、もう一度登録して下さい。");
  EXPECT_EQ(SendFile(nullptr, *y), kStoreFailed);
  EXPECT_EQ(std::memcmp(y.get(), before.get(), sizeof(ChartBuffers)), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(FileText(Folder(i) + "k\\k123"), xFile);
    EXPECT_EQ(FileText(Folder(i) + "chart.hed"), HedText({{'k', 124}}));
  }

  // The mirror has k124 already: the number is not free everywhere, so
  // nothing is stored, the mirror keeps its chart and the counters move past
  // it; the next try is stored in both.
  std::string other = ChartFileText("k\\k124", "?00000000");
  ASSERT_TRUE(files::ReplaceFile(Folder(1) + "k\\k124", other));
  ASSERT_TRUE(WritableChartHeader(*y).Set(HeaderLine::ChartName, DrawNumber('k')));
  modals.ExpectBox("k\\k124 のカルテはすでにあります。番号を進めましたので、もう一度登録して下さい。");
  EXPECT_EQ(SendFile(nullptr, *y), kStoreFailed);
  EXPECT_FALSE(files::FileExists(Folder(0) + "k\\k124"));
  EXPECT_EQ(FileText(Folder(1) + "k\\k124"), other);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(FileText(Folder(i) + "chart.hed"), HedText({{'k', 125}}));
  ASSERT_TRUE(WritableChartHeader(*y).Set(HeaderLine::ChartName, DrawNumber('k')));
  ASSERT_EQ(SendFile(nullptr, *y), kStoreOk);
  EXPECT_EQ(FileText(Folder(0) + "k\\k125"), Expected(*y, "k\\k125"));
  EXPECT_EQ(FileText(Folder(1) + "k\\k125"), Expected(*y, "k\\k125"));

  // A mirror whose counter has gone past the number (it handed the number
  // out, its chart not yet there) refuses it just the same.
  ASSERT_TRUE(files::ReplaceFile(Folder(1) + "chart.hed", HedText({{'k', 130}})));
  ASSERT_TRUE(WritableChartHeader(*y).Set(HeaderLine::ChartName, DrawNumber('k')));
  modals.ExpectBox("k\\k126 のカルテはすでにあります。");
  modals.ExpectBox(Folder(1) + " に異常があります。");
  EXPECT_EQ(SendFile(nullptr, *y), kStoreFailed);
  EXPECT_FALSE(files::FileExists(Folder(0) + "k\\k126"));
  EXPECT_EQ(FileText(Folder(0) + "chart.hed"), HedText({{'k', 130}}));
}

// chart.hed sent on its own brings every folder to the larger of each
// counter: a mirror behind is raised, and a counter a mirror is ahead in
// raises ours, so that no folder hands out a number another has. A mirror
// whose chart.hed is not laid out as ours is reported and ends the store.
TEST_F(StoreTest, SendingChartHedBringsEveryFolderToTheLargestCounters) {
  UseFolders(4, HedText({{'a', 5}, {'k', 124}}));
  std::string own = HedText({{'a', 5}, {'k', 124}});
  ASSERT_TRUE(files::ReplaceFile(Folder(1) + "chart.hed", HedText({{'a', 6}, {'k', 122}})));
  ASSERT_TRUE(files::ReplaceFile(Folder(2) + "chart.hed", HedText({{'a', 5}, {'k', 122}})));
  std::string damaged = own;
  damaged.replace(damaged.find("b\\b1"), 4, "x\\x9");
  ASSERT_TRUE(files::ReplaceFile(Folder(3) + "chart.hed", damaged));
  long damagedSum = ChartCounterSum(Folder(3).c_str());

  modals.ExpectBox(Folder(3) + " に異常があります。h=" + std::to_string(damagedSum) + " I=");
  ASSERT_EQ(SendTextFile(nullptr, "chart.hed", own), kStoreOk);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FileText(Folder(i) + "chart.hed"), HedText({{'a', 6}, {'k', 124}})) << i;
  EXPECT_EQ(FileText(Folder(1) + "mok.fil"), "chart.hed\r\n");
  EXPECT_EQ(FileText(Folder(2) + "mok.fil"), "chart.hed\r\n");
  EXPECT_EQ(FileText(Folder(3) + "chart.hed"), damaged);
  EXPECT_FALSE(files::FileExists(Folder(3) + "mok.fil"));
}

}  // namespace
