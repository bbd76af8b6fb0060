// The program's global settings for one test or benchmark: cleared at the
// start and put back at the end, together with ChartHedLastLine (set by every
// table load and by the counter tests), so that no test sees what another
// left behind. No GoogleTest here: the benchmarks use it too.
//
//   ScopedSettings settings;
//   ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
#pragma once

#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/sjis.h"

#include <cstring>
#include <string_view>

class ScopedSettings {
public:
  ScopedSettings() : saved_(Settings), savedLastLine_(ChartHedLastLine) { std::memset(&Settings, 0, sizeof Settings); }
  ~ScopedSettings() {
    Settings = saved_;
    ChartHedLastLine = savedLastLine_;
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

  // Work folder slot 0 is the own folder, 1 to 4 the mirrors. False, and the
  // slot left empty rather than holding a cut path, when the path does not
  // fit whole.
  [[nodiscard]] bool SetWorkFolder(int slot, std::string_view path) {
    if (slot < 0 || slot >= kWorkFolderSlots) return false;
    return Put(Settings.wpath[slot], path);
  }
  [[nodiscard]] bool SetSystemFolder(std::string_view path) { return Put(Settings.spath, path); }

private:
  static bool Put(char (&slot)[kFolderPathSize], std::string_view path) {
    if (sjis::CopyBounded(slot, sizeof slot, path)) return true;
    slot[0] = '\0';
    return false;
  }

  SettingsRecord saved_;
  int savedLastLine_;
};
