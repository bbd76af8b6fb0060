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
#include "fuzz/serial_clinic.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  static SerialClinic clinic;
  const std::string& work = clinic.work;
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

  Check(files::ReplaceFile(work + "chart.hed", SerialClinic::HedText()));
  StoreReceivedFrame(frameData);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(clinic.scratch.path())) {
    std::string path = entry.path().string();
    Check(path.rfind(work, 0) == 0 || path + "/" == work);
  }
  return 0;
}
