/*
 * Exercises folder listing, end-marker removal, folder creation and directory changes on real
 * files in a temporary folder. Failures come back as -1, and the listing can also raise a message
 * box, which ScopedModals records.
 */
#include "core/folder_services.h"

#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// GoogleTest builds a new fixture for each test, so files and recorded boxes do not carry over.
class FolderServicesTest : public ::testing::Test {
protected:
  void Put(const std::string& name, const std::string& bytes) {
    // folder() already ends with a separator, while path() does not.
    ASSERT_TRUE(files::ReplaceFile(tmp_.folder() + name, bytes));
  }
  TempFolder tmp_;
  ScopedModals modals_;
};

// Plain text order would put k1000 first; by number it comes last. The hidden file, the subfolder
// and the overlong name are left out, so seven entries give four rows.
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
    // A row holds the name, its NUL and then the size as decimal text.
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
  EXPECT_EQ(modals_.Boxes()[0].caption, tmp_.path() + "/*.* フォルダはありません。");
  // With the last argument false, the same -1 comes without a box.
  EXPECT_EQ(ListFolderSorted(rows, 4, tmp_.folder() + "none", false), -1);
  EXPECT_TRUE(modals_.Failures().empty());
}

TEST_F(FolderServicesTest, StripMakeAndChange) {
  Put("zsyukei", "line\r\n\x1A");
  StripTrailingEof(tmp_.folder() + "zsyukei");
  // The second run finds no marker and must leave the line end alone.
  StripTrailingEof(tmp_.folder() + "zsyukei");
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(tmp_.folder() + "zsyukei", bytes));
  EXPECT_EQ(bytes, "line\r\n");
  StripTrailingEof(tmp_.folder() + "missing");
  EXPECT_FALSE(files::FileExists(tmp_.folder() + "missing"));

  // Blanks and shell characters are just part of the name.
  std::string odd = tmp_.folder() + "2405 a;b&c\\k";
  // The backslash separates folders, so this creates two levels. Repeating it succeeds, since the
  // folder already exists.
  EXPECT_EQ(MakeFolder(odd), 0);
  EXPECT_TRUE(files::FolderExists(odd));
  EXPECT_EQ(MakeFolder(odd), 0);
  // zsyukei is a file, so nothing can be created beneath it.
  EXPECT_EQ(MakeFolder(tmp_.folder() + "zsyukei\\sub"), -1);

  // The current directory belongs to the whole process, so this guard comes before the first
  // ChangeDir.
  ScopedCurrentFolder keep(tmp_.path());
  EXPECT_EQ(ChangeDir(odd), 0);
  EXPECT_NE(files::CurrentFolder().find("2405 a;b&c/k"), std::string::npos);
  EXPECT_EQ(ChangeDir(tmp_.folder() + "none"), -1);
}

}  // namespace
