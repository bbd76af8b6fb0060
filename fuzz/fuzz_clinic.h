// What a fuzz target that reads the program's files needs for the whole run:
// every box and dialog answered, the clock pinned, and a scratch folder
// (removed when the run ends) as the system folder and the own work folder;
// the demo clinic laid out there on request, and an input cut into the
// files it stands for.
#pragma once

#include "core/reference_tables.h"
#include "core/settings.h"
#include "fuzz/quiet_modals.h"
#include "platform/clock.h"
#include "tests/common/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Writes an input file of a fuzz run. The old file is removed first: a
// file truncated and written again is flushed to the disk when it is
// closed (as ext4 does for files replaced in place), which would make a run
// wait for the disk at every input.
[[nodiscard]] inline bool WriteInputFile(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return WriteExactFile(path, bytes);
}

class FuzzClinic {
public:
  FuzzClinic() : pin_(2024, 6, 15), folder_(scratch_.folder()) {
    std::memset(&Settings, 0, sizeof Settings);
    SetFolder(Settings.spath, folder_);
    SetFolder(Settings.wpath[0], folder_);
  }
  FuzzClinic(const FuzzClinic&) = delete;
  FuzzClinic& operator=(const FuzzClinic&) = delete;

  // The scratch folder with its final separator.
  const std::string& folder() const { return folder_; }

  static void SetFolder(char (&slot)[kFolderPathSize], const std::string& path) {
    std::snprintf(slot, sizeof slot, "%s", path.c_str());
  }

private:
  QuietModals quiet_;
  clock_source::ScopedPin pin_;
  TempFolder scratch_;
  std::string folder_;
};

// The demo clinic copied into the scratch folder and its tables read, once
// for the run: a target that needs them cannot run without them, so a
// failure aborts. True, for a static to hold.
inline bool LoadDemoClinic(const FuzzClinic& clinic) {
  std::error_code ec;
  std::filesystem::copy(MOK_DEMO, clinic.folder(), std::filesystem::copy_options::recursive, ec);
  if (ec || LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
  return true;
}

// An input that stands for several files, cut at each line "--8<--" into
// count parts; the last part takes the rest, and the parts the input lacks
// are empty.
inline std::vector<std::string_view> InputParts(std::string_view text, size_t count) {
  constexpr std::string_view kSplit = "\n--8<--\n";
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const size_t split = text.find(kSplit);
    parts.push_back(text.substr(0, split));
    text = split == std::string_view::npos ? std::string_view() : text.substr(split + kSplit.size());
  }
  parts.push_back(text);
  return parts;
}
