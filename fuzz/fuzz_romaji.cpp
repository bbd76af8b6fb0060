// Romaji conversion over any romaji table and any keys: the bytes up to the
// first 0x1A are the table file, those after it the keys typed. Whatever the
// table's kana texts, a syllable's text stays inside its buffer.
#include "core/table_file.h"
#include "entry/romaji_converter.h"
#include "fuzz/quiet_modals.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  constexpr int kCapacity = 60;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t end = input.find('\x1A');
  std::string_view keys = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

  std::vector<char> buffer(static_cast<size_t>(kCapacity) * kItemRecordWidth);
  ItemTable table;
  if (ParseTableText(nullptr, "roma.yak", input, buffer.data(), kCapacity, kItemRecordWidth, &table.count) < 0)
    return 0;
  table.records = reinterpret_cast<char(*)[kItemRecordWidth]>(buffer.data());

  RomajiConverter conv;
  conv.SetTable(&table);
  for (char k : keys) {
    RomajiResult r = conv.Convert(static_cast<unsigned char>(k));
    if ((r == RomajiResult::Text || r == RomajiResult::Unmatched) &&
        strnlen(conv.Text(), RomajiConverter::kBufferSize) >= size_t(RomajiConverter::kBufferSize))
      __builtin_trap();
    if (conv.RomajiCount() > 3) __builtin_trap();
    if (r == RomajiResult::Direct && k == '\r') conv.ClearDirect();  // a quantity ends
  }
  return 0;
}
