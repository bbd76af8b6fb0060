// The settings loader on arbitrary bytes as mok.ini.
#include "core/settings.h"
#include "platform/files.h"
#include "fuzz/quiet_modals.h"
#include "tests/common/temp_folder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  // Removed again when the run ends.
  static TempFolder scratch;
  static const std::string folder = [] {
    (void)!::chdir(scratch.path().c_str());
    return scratch.path();
  }();
  if (!files::ReplaceFile(folder + "/mok.ini", std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::memset(&Settings, 0, sizeof Settings);
  if (LoadIniFile(nullptr)) {
    char value[64];
    GetExtraSetting("font", value, sizeof value);
    GetExtraSetting("", value, sizeof value);
    (void)SaveIniFile((folder + "/").c_str());  // a full disk is no finding
  }
  return 0;
}
