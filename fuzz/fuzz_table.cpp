// The table reader on arbitrary bytes, into a small buffer so that the
// capacity and width limits are reached often.
#include "core/table_file.h"
#include "fuzz/quiet_modals.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  constexpr int kCapacity = 40;
  constexpr int kWidth = 60;
  std::vector<char> buffer(static_cast<size_t>(kCapacity) * kWidth);
  int count = 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseTableText(nullptr, "fuzz.yak", text, buffer.data(), kCapacity, kWidth, &count);
  if (count < 0 || count > kCapacity) __builtin_trap();
  return 0;
}
