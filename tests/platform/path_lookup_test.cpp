// Names are looked up afresh on every call: the chart folders are shared with
// other PCs, which make, rename and remove files between two reads.
#include "platform/files.h"

#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fsys = std::filesystem;

TEST(PathLookup, FilesMadeRenamedOrRemovedBetweenReadsAreSeenAtOnce) {
  TempFolder dir;
  const fsys::path root = dir.path();
  const std::string typed = dir.path() + "\\k\\k123";
  std::string back;

  EXPECT_FALSE(files::ReadFile(typed, back));
  EXPECT_EQ(files::LastError(), ENOENT);
  EXPECT_FALSE(files::FileExists(typed));

  // Written by another PC in other letter cases: found as Windows finds it.
  ASSERT_TRUE(WriteExactFile(root / "K" / "K123", "upper"));
  ASSERT_TRUE(files::ReadFile(typed, back));
  EXPECT_EQ(back, "upper");
  EXPECT_EQ(files::FileSize(typed), 5);
  EXPECT_EQ(files::LinuxPath(typed), dir.path() + "/K/K123");

  // The exact spelling appears: it is the one read from now on.
  ASSERT_TRUE(WriteExactFile(root / "k" / "k123", "exact"));
  ASSERT_TRUE(files::ReadFile(typed, back));
  EXPECT_EQ(back, "exact");
  EXPECT_EQ(files::LinuxPath(typed), dir.path() + "/k/k123");

  // Removed again: the other spelling is found once more.
  fsys::remove_all(root / "k");
  ASSERT_TRUE(files::ReadFile(typed, back));
  EXPECT_EQ(back, "upper");

  // Renamed within its folder: found under its new spelling.
  fsys::rename(root / "K" / "K123", root / "K" / "k123");
  ASSERT_TRUE(files::ReadFile(typed, back));
  EXPECT_EQ(back, "upper");
  EXPECT_EQ(files::LinuxPath(typed), dir.path() + "/K/k123");

  // Renamed away and removed: gone at once, whatever was found before.
  fsys::rename(root / "K" / "k123", root / "K" / "k124");
  EXPECT_FALSE(files::ReadFile(typed, back));
  EXPECT_EQ(files::LastError(), ENOENT);
  EXPECT_FALSE(files::FileExists(typed));
  EXPECT_EQ(files::FileSize(typed), -1);
  fsys::remove(root / "K" / "k124");
  EXPECT_FALSE(files::ReadFile(dir.path() + "\\K\\K124", back));

  // A folder where a file is looked for is not read as one.
  fsys::create_directories(root / "k" / "k123");
  EXPECT_FALSE(files::ReadFile(typed, back));
  EXPECT_EQ(files::LastError(), EISDIR);
  EXPECT_TRUE(files::FolderExists(typed));
}

TEST(PathLookup, ReadsWholeFilesOfAnySize) {
  TempFolder dir;
  std::string big(200000, 'x');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>(i % 251);
  ASSERT_TRUE(WriteExactFile(fsys::path(dir.path()) / "big", big));
  ASSERT_TRUE(WriteExactFile(fsys::path(dir.path()) / "empty", ""));
  std::string back = "left over";
  ASSERT_TRUE(files::ReadFile(dir.path() + "\\BIG", back));
  EXPECT_EQ(back, big);
  ASSERT_TRUE(files::ReadFile(dir.path() + "/empty", back));
  EXPECT_EQ(back, "");
  // A file whose size says nothing is read to its end all the same.
  ASSERT_TRUE(files::ReadFile("/proc/self/status", back));
  EXPECT_NE(back.find("Name:"), std::string::npos);
}

}  // namespace
