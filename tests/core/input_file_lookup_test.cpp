// A chart made, replaced or removed by another PC between two reads of the
// same name: each read sees the folder as it is then.
#include "core/input_file.h"

#include "core/settings.h"
#include "platform/clock.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string Chart(const std::string& headLine) {
  std::string out = headLine + "\r\n";
  for (int i = 1; i < kHeaderFileLines; ++i) out += i == 9 ? "s45 3 12\r\n" : "line\r\n";
  return out + "$%&!?00000000\x1A";
}

// Written as another PC writes it: by its exact Linux name.
void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(InputFileLookup, EachReadSeesTheFolderAsItIsThen) {
  clock_source::ScopedPin pin(2024, 6, 15);
  TempFolder tmp;
  SettingsRecord saved = Settings;
  std::memset(Settings.wpath, 0, sizeof Settings.wpath);
  std::strcpy(Settings.spath, (tmp.folder() + "sys/").c_str());
  std::strcpy(Settings.wpath[0], tmp.folder().c_str());
  auto chart = std::make_unique<ChartBuffers>();
  auto read = [&chart](const char* typed) {
    char name[160] = {};
    std::strcpy(name, typed);
    InputFile file(nullptr, name, *chart, false, false);
    return file.ok() ? std::string(chart->header[0]) : std::string("(none)");
  };
  namespace fsys = std::filesystem;
  const fsys::path folder = tmp.path();

  EXPECT_EQ(read("k123"), "(none)");
  Write(folder / "K" / "K123", Chart("k\\k123 upper"));
  EXPECT_EQ(read("k123"), "k\\k123 upper");  // another spelling, found as Windows finds it
  Write(folder / "k" / "k123", Chart("k\\k123 exact"));
  EXPECT_EQ(read("k123"), "k\\k123 exact");
  Write(folder / "k" / "k123", Chart("k\\k123 replaced"));
  EXPECT_EQ(read("k123"), "k\\k123 replaced");
  fsys::remove_all(folder / "k");
  EXPECT_EQ(read("k123"), "k\\k123 upper");
  fsys::rename(folder / "K" / "K123", folder / "K" / "K124");
  EXPECT_EQ(read("k123"), "(none)");
  EXPECT_EQ(read("k124"), "k\\k123 upper");
  Settings = saved;
}

}  // namespace
