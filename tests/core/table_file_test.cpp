/*
 * Checks how InputTableFile turns a text file into fixed 13-byte records closed by a record that
 * starts with 0x1A. The tests put a file in a temporary folder, or leave it missing, read it into
 * a guarded Buffer, and compare the return code, the count and the record bytes. A message box the
 * read should show is scripted before the call, because it comes up during the read.
 */
#include "core/table_file.h"

#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 13;

struct Buffer {
  // Guard bytes on both sides show any write outside the records.
  explicit Buffer(int records) : bytes(static_cast<size_t>(records * kWidth) + 2 * kGuard, '\x5A') {}
  char* records() { return bytes.data() + kGuard; }
  // No bounds check: i must stay below the number of records the buffer was made for.
  const char* rec(int i) { return records() + i * kWidth; }
  bool guardsIntact(int records) const {
    for (size_t i = 0; i < kGuard; ++i) {
      // records must be the number given to the constructor, since it places the rear guard: for
      // 10 records of 13 bytes that guard is bytes 162 to 193. A larger number would index past
      // the string.
      if (bytes[i] != '\x5A' || bytes[kGuard + static_cast<size_t>(records * kWidth) + i] != '\x5A') return false;
    }
    return true;
  }
  static constexpr size_t kGuard = 32;
  std::string bytes;
};

TEST(TableFile, ReadsEachLineIntoAFixedRecordWithAnEndRecord) {
  TempFolder dir;
  std::string path = dir.folder() + "t.yak";
  // CR LF line ends, a line longer than the record, a double-byte character
  // across the cut, a blank in column 0, and the end byte of a stored table.
  std::string text = "head line\r\nabcdefghijklmnopq\r\n" + std::string("12345678901\x8E\x9F") +
                     "\r\n fee 10\r\nlast\r\n\x1A" "after the end byte\r\n";
  // The literal above is split after \x1A because the "a" and "f" of "after" are hex digits and
  // would join the escape.
  ASSERT_TRUE(files::ReplaceFile(path, text));
  ScopedModals modals;
  Buffer buf(10);
  int count = -7;
  EXPECT_EQ(kTableRead, InputTableFile(nullptr, path.c_str(), buf.records(), 10, kWidth, &count));
  EXPECT_EQ(6, count);  // five lines and the end record
  EXPECT_STREQ("head", buf.rec(0));
  EXPECT_STREQ("line", buf.rec(0) + 5);  // later columns keep their place
  // Twelve characters and the NUL fill the 13 bytes; "mnopq" is dropped and does not start a
  // record of its own.
  EXPECT_STREQ("abcdefghijkl", buf.rec(1));
  // The lead byte would be at column 11 and its trail byte at column 12, where the NUL belongs, so
  // both go.
  EXPECT_STREQ("12345678901", buf.rec(2));  // the double-byte character is not split
  EXPECT_EQ(' ', buf.rec(3)[0]);           // column 0 is never the cut
  EXPECT_STREQ("fee", buf.rec(3) + 1) << "the blank after column 0 is the cut";
  EXPECT_STREQ("last", buf.rec(4));
  EXPECT_EQ('\x1A', buf.rec(5)[0]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ('\0', buf.rec(i)[kWidth - 1]);
  EXPECT_TRUE(buf.guardsIntact(10));
  EXPECT_TRUE(modals.Boxes().empty());
}

TEST(TableFile, EmptyFileGivesJustTheEndRecord) {
  TempFolder dir;
  std::string path = dir.folder() + "empty";
  ASSERT_TRUE(files::ReplaceFile(path, ""));
  ScopedModals modals;
  Buffer buf(3);
  int count = 0;
  EXPECT_EQ(kTableRead, InputTableFile(nullptr, path.c_str(), buf.records(), 3, kWidth, &count));
  EXPECT_EQ(1, count);
  EXPECT_EQ('\x1A', buf.rec(0)[0]);
}

TEST(TableFile, LongerFileStopsAtCapacityAndNamesTheFile) {
  TempFolder dir;
  std::string path = dir.folder() + "long.yak";
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(files::ReplaceFile(path, text));
  ScopedModals modals;
  modals.ExpectBox("long.yak");
  Buffer buf(5);
  int count = 0;
  EXPECT_EQ(kTableTruncated, InputTableFile(nullptr, path.c_str(), buf.records(), 5, kWidth, &count));
  EXPECT_EQ(5, count);
  EXPECT_STREQ("line3", buf.rec(3));
  // The end record counts toward the capacity: of 5 records, four hold line0 to line3 and the last
  // is the mark.
  EXPECT_EQ('\x1A', buf.rec(4)[0]);
  EXPECT_TRUE(buf.guardsIntact(5));
  // Stops the test here on a wrong number of boxes, so that Boxes()[0] below exists.
  ASSERT_EQ(1u, modals.Boxes().size());
  EXPECT_NE(std::string::npos, modals.Boxes()[0].text.find("行数が多すぎます"));
  EXPECT_TRUE(modals.Failures().empty());
}

TEST(TableFile, MissingFileIsReportedLeavesTheCountAndEmptiesThePath) {
  TempFolder dir;
  // A writable array, since the call is expected to change the path itself.
  char path[512];
  std::snprintf(path, sizeof path, "%snone.yak", dir.folder().c_str());
  ScopedModals modals;
  modals.ExpectBox("none.yak ファイルはありません。");
  Buffer buf(3);
  int count = 42;
  EXPECT_EQ(kTableMissing, InputTableFile(nullptr, path, buf.records(), 3, kWidth, &count));
  EXPECT_EQ(42, count);
  EXPECT_EQ(path[0], '\0') << "callers with a path buffer of their own test its first byte";
  EXPECT_TRUE(buf.guardsIntact(3));
  EXPECT_TRUE(modals.Failures().empty());
  // No scripted step is left over, so the expected box did appear.
  EXPECT_EQ(0u, modals.PendingSteps());
}

}  // namespace
