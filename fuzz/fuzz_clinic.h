// What a fuzz target that reads the program's files needs for the whole run:
// every box and dialog answered, the clock pinned, and a scratch folder
// (removed when the run ends) as the system folder and the own work folder.
#pragma once

#include "core/settings.h"
#include "fuzz/quiet_modals.h"
#include "platform/clock.h"
#include "tests/common/temp_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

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
