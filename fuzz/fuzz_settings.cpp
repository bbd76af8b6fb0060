// The settings loader on arbitrary bytes as mok.ini.
#include "core/settings.h"
#include "platform/files.h"
#include "fuzz/quiet_modals.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  static const std::string folder = [] {
    char templ[] = "/tmp/mok-fuzz-XXXXXX";
    std::string dir = ::mkdtemp(templ) ? templ : "/tmp";
    (void)!::chdir(dir.c_str());
    return dir;
  }();
  files::ReplaceFile(folder + "/mok.ini", std::string(reinterpret_cast<const char*>(data), size));
  std::memset(&Settings, 0, sizeof Settings);
  if (LoadIniFile(nullptr)) {
    char value[64];
    GetExtraSetting("font", value, sizeof value);
    GetExtraSetting("", value, sizeof value);
    SaveIniFile((folder + "/").c_str());
  }
  return 0;
}
