#include "record/number_book.h"

#include "core/chart_header.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A book line: kana, this year's name, older name, name, birth date.
std::string BookLine(const char* kana, const char* name, const char* older, const char* patient, const char* born) {
  char text[128];
  std::snprintf(text, sizeof text, "%-15s%-6s%-8s%-14s%-9s", kana, name, older, patient, born);
  return text;
}

const std::string kAoki = BookLine("ｱｵｷ ﾀﾛｳ", "a12", "", "青木太郎", "s45 3 12");
const std::string kIto = BookLine("ｲﾄｳ ﾊﾅｺ", "", "23k0007", "伊藤花子", "h2 11 1");
const std::string kUeda = BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "k8", "", "上田次郎", "s60 1 5");

TEST(NumberBook, ListsTheLinesAsTheFileReads) {
  TempFolder dir;
  std::string path = NumberBookPath(dir.folder().c_str(), "26");
  EXPECT_EQ(path, dir.folder() + "bangobo26.txt");
  std::vector<std::string> lines;
  EXPECT_FALSE(ReadNumberBookList(path, lines));

  std::string longLine = kAoki + "ｱｲｳｴｵｶｷｸｹｺ";
  ASSERT_TRUE(WriteExactFile(files::LinuxPath(path), "bangobo\r\n" + longLine + "\r\n" + kIto + "\r\n"));
  ASSERT_TRUE(ReadNumberBookList(path, lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine.substr(0, kBookListWidth));
  EXPECT_EQ(lines[1], kIto);
  EXPECT_EQ(lines[2], "");  // the file ends with a line end

  // A book written on the old system with its end byte, no last line end.
  ASSERT_TRUE(WriteExactFile(files::LinuxPath(path), "bangobo\r\n" + kIto + "\x1A"));
  ASSERT_TRUE(ReadNumberBookList(path, lines));
  EXPECT_EQ(lines, std::vector<std::string>{kIto});
}

TEST(NumberBook, ChartNameOfALine) {
  struct Case {
    std::string line;
    const char* bookYear;
    const char* name;
  } cases[] = {
      {kAoki, "26", "a12"},        // this year's name in this year's book
      {kAoki, "25", "25a12"},      // another year's book: the year in front
      {kIto, "26", "23k0007"},     // no name of this year: the older one
      {"", "26", ""},              // the empty last line
      {"ｱｵｷ", "26", ""},           // a short line: its columns are blanks
  };
  for (const Case& c : cases) EXPECT_EQ(ChartNameOfBookLine(c.line, c.bookYear, "26"), c.name) << c.line;
}

// Deleting a line takes exactly that line and its line end out of the book
// as it is on disk now; every other byte stays, empty lines and a final end
// byte included.
TEST(NumberBook, DeletingALineKeepsEveryOtherByte) {
  TempFolder dir;
  std::string path = NumberBookPath(dir.folder().c_str(), "26");
  const std::string longUeda = kUeda + "ｱｲｳｴｵｶｷｸｹｺ";  // listed cut to 55 bytes
  const std::string book = "bangobo\r\n" + kAoki + "\r\n\r\n" + kIto + "\r\n" + longUeda + "\r\n" + kAoki + "\r\n";
  struct Case {
    const char* why;
    std::string before;
    std::string listed;
    int occurrence;
    BookDeletion result;
    std::string after;
  } cases[] = {
      {"a line between others", book, kIto, 0, BookDeletion::kDeleted,
       "bangobo\r\n" + kAoki + "\r\n\r\n" + longUeda + "\r\n" + kAoki + "\r\n"},
      {"a line longer than the list shows goes whole", book, longUeda.substr(0, kBookListWidth), 0,
       BookDeletion::kDeleted, "bangobo\r\n" + kAoki + "\r\n\r\n" + kIto + "\r\n" + kAoki + "\r\n"},
      {"the second of two equal lines", book, kAoki, 1, BookDeletion::kDeleted,
       "bangobo\r\n" + kAoki + "\r\n\r\n" + kIto + "\r\n" + longUeda + "\r\n"},
      {"the last line without a line end, before the end byte", "bangobo\r\n" + kAoki + "\r\n" + kIto + "\x1A", kIto,
       0, BookDeletion::kDeleted, "bangobo\r\n" + kAoki + "\x1A"},
      {"a line another PC deleted meanwhile", book, kUeda, 0, BookDeletion::kNoSuchLine, book},
      {"the empty last line of the list names no patient", book, "", 0, BookDeletion::kNoSuchLine, book},
      {"the first line is no patient", book, "bangobo", 0, BookDeletion::kNoSuchLine, book},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(WriteExactFile(files::LinuxPath(path), c.before));
    EXPECT_EQ(DeleteNumberBookLine(path, c.listed, c.occurrence), c.result);
    EXPECT_EQ(FileText(path), c.after);
  }
  EXPECT_EQ(DeleteNumberBookLine(NumberBookPath(dir.folder().c_str(), "25"), kIto, 0), BookDeletion::kCannotRead);
}

class NumberBookEntry : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(1, mirror.folder()));
  }
  std::string Book(const TempFolder& f) { return FileText(f.folder() + "bangobo26.txt"); }

  ScopedSettings settings;
  TempFolder own, mirror;
  ScopedModals modals;
};

// A chart carried into the new year gets its line, placed in byte order
// among the others with the new name in columns 15-20, in every work folder.
// The line the yearly renewal made for the same patient is that line.
TEST_F(NumberBookEntry, RenumberedChartIsEntered) {
  auto chart = BlankChart("a\\a12", "上田 次郎");
  WritableChartHeader header(*chart);
  ASSERT_TRUE(header.Set(HeaderLine::Kana, "ｳｴﾀﾞ ｼﾞﾛｳ"));
  ASSERT_TRUE(header.Set(HeaderLine::BirthDate, "s60 1 5"));
  std::string line = RenumberedBookLine(chart->header, 2025, "k\\k8");
  EXPECT_EQ(line, BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "", "25k8", "上田次郎", "s60 1 5"));

  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", "bangobo\r\n" + kAoki + "\r\n" + kIto + "\r\n"));
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, line, "a13"), BookEntry::kEntered);
  std::string placed = BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "a13", "25k8", "上田次郎", "s60 1 5");
  std::string expected = "bangobo\r\n" + kAoki + "\r\n" + kIto + "\r\n" + placed + "\r\n";
  EXPECT_EQ(Book(own), expected);
  EXPECT_EQ(Book(mirror), expected);

  // The renewal's line of the patient (no name of this year, same older
  // name) is taken over, not doubled.
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", "bangobo\r\n" + line + "\r\n" + kAoki + "\r\n"));
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, line, "a13"), BookEntry::kEntered);
  EXPECT_EQ(Book(own), "bangobo\r\n" + placed + "\r\n" + kAoki + "\r\n");
}

// Another PC entered its patient into our book and its own a moment ago: the
// mirror's book gets our line beside that one, not our book over it.
TEST_F(NumberBookEntry, MirrorKeepsTheLinesAnotherPcEntered) {
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "bangobo26.txt", "bangobo\r\n" + kAoki + "\r\n" + kIto + "\r\n"));
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kEntered);
  std::string ueda = BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "a13", "", "上田次郎", "s60 1 5");
  EXPECT_EQ(Book(own), "bangobo\r\n" + kAoki + "\r\n" + ueda + "\r\n");
  EXPECT_EQ(Book(mirror), "bangobo\r\n" + kAoki + "\r\n" + kIto + "\r\n" + ueda + "\r\n");
}

// A registration finished again after a crash enters its line a second
// time: every book, the own one and a mirror's already given the line,
// stays as it was, and a full book holding the line is no reason to refuse.
TEST_F(NumberBookEntry, EnteringALineAgainLeavesEveryBookAsItWas) {
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kEntered);
  const std::string once = Book(own);
  ASSERT_EQ(Book(mirror), once);
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kEntered);
  EXPECT_EQ(Book(own), once);
  EXPECT_EQ(Book(mirror), once);

  // Only the mirror lacks it (the first entry was cut short there).
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "bangobo26.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kEntered);
  EXPECT_EQ(Book(own), once);
  EXPECT_EQ(Book(mirror), once);

  // The same patient under another number is another line.
  ASSERT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a14"), BookEntry::kEntered);
  EXPECT_NE(Book(own).find(BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "a14", "", "上田次郎", "s60 1 5")), std::string::npos);
  EXPECT_NE(Book(own).find(BookLine("ｳｴﾀﾞ ｼﾞﾛｳ", "a13", "", "上田次郎", "s60 1 5")), std::string::npos);
}

TEST_F(NumberBookEntry, MissingOrFullBookIsLeftAsItWas) {
  modals.ExpectBox("番号簿ファイルがありません");
  EXPECT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kNoBook);
  EXPECT_FALSE(files::FileExists(mirror.folder() + "bangobo26.txt"));

  std::string full = "bangobo\r\n";
  for (int i = 0; i < 3998; ++i) {
    char kana[16];
    std::snprintf(kana, sizeof kana, "ｱ%05d", i);
    full += BookLine(kana, "a1", "", "x", "s1 1 1") + "\r\n";
  }
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "bangobo26.txt", full));
  modals.ExpectBox("行数がオーバーしましたので入りません");
  EXPECT_EQ(EnterInNumberBook(nullptr, 2026, kUeda, "a13"), BookEntry::kFull);
  EXPECT_EQ(Book(own), full);
  EXPECT_FALSE(files::FileExists(mirror.folder() + "bangobo26.txt"));
}

}  // namespace
