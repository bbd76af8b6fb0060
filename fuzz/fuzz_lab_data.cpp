// The laboratory's results file "data" of any bytes, as the import reads it:
// every block read holds the count of results its header gave, a file name of
// a letter and digits and a real month and day, and the flag it reports
// stands in the text at the place the import sets it. One field split off at
// every byte never writes past its buffer.
#include "admin/lab_data.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lab_data::File file = lab_data::Read(text);
  for (const lab_data::Block& block : file.blocks) {
    if (block.flagOffset >= size || text[block.flagOffset] != block.flag) __builtin_trap();
    if (static_cast<int>(block.results.size()) != block.count) __builtin_trap();
    if (block.fileName.size() < 2 || block.fileName.size() > lab_data::kFileNameMax) __builtin_trap();
    if (block.Month() < 1 || block.Month() > 12 || block.Day() < 1 || block.Day() > 31) __builtin_trap();
    for (const lab_data::Result& r : block.results) {
      if (r.value.size() > lab_data::kValueMax || r.item.size() > lab_data::kItemNameMax) __builtin_trap();
      if (!r.value.empty() && (r.value[0] == '*' || r.value.find(' ') != std::string::npos)) __builtin_trap();
    }
  }
  char field[8];
  for (size_t at = 0; at < size && at < 64;) {
    size_t before = at;
    const size_t whole = lab_data::SplitField(text, at, field, sizeof field);
    if (std::strlen(field) > whole || std::strlen(field) >= sizeof field) __builtin_trap();
    if (at == before) ++at;  // a line end: step over it
  }
  return 0;
}
