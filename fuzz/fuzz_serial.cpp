// The serial link's frame reader on any bytes, cut into pieces anywhere (the
// first byte chooses where): it never overruns, never waits for more than it
// was given, and a frame it calls whole is exactly data, 0x1A and the count
// of the data. Whole frames are then stored into a scratch work folder,
// where nothing may land outside its own category folders.
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "core/serial_frame.h"
#include "core/serial_store.h"
#include "core/settings.h"
#include "fuzz/quiet_modals.h"
#include "platform/files.h"
#include "tests/common/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string HedText() {
  std::string text;
  for (int i = 0; i < 27; ++i) text += "label\r\n";
  for (char c = 'a'; c <= 'l'; ++c) text += std::string(1, c) + "\\" + std::string(1, c) + "1\r\n";
  return text + "\x1A";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  // Removed again when the run ends; the folder to write into lies below it,
  // so that anything stored outside the work folder would show.
  static TempFolder scratch;
  static const std::string work = [] {
    std::string folder = scratch.path() + "/clinic/";
    std::filesystem::create_directories(folder);
    std::snprintf(Settings.wpath[0], sizeof Settings.wpath[0], "%s", folder.c_str());
    ChartHedLastLine = 26 + 12;
    return folder;
  }();
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  SerialFrameReader reader;
  size_t taken = reader.Feed(std::string_view(bytes).substr(0, cut));
  if (!reader.Whole()) taken += reader.Feed(std::string_view(bytes).substr(cut));
  Check(taken <= bytes.size());
  long answer = 0;
  bool answered = reader.Answer(answer);
  if (!reader.Whole()) {
    // Not whole: every byte was taken and none of it is data.
    Check(reader.Data().empty());
    Check(taken == bytes.size());
    return 0;
  }
  std::string_view frameData = reader.Data();
  Check(answered && answer == static_cast<long>(frameData.size()));
  Check(frameData.size() <= static_cast<size_t>(kMaxFrameData));
  Check(std::string_view(bytes).substr(0, taken) ==
        std::string(frameData) + kFrameEnd + TwoByteNumber(static_cast<long>(frameData.size())));

  Check(files::ReplaceFile(work + "chart.hed", HedText()));
  StoreReceivedFrame(frameData);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
    std::string path = entry.path().string();
    Check(path.rfind(work, 0) == 0 || path + "/" == work);
  }
  return 0;
}
