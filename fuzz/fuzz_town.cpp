// The town list "town.whp" of any bytes, as the registration dialog's "参照"
// reads it: records of 41 bytes, each a text that ends within its record,
// none empty before the end record that the pick list stops at, and never
// more than the list's 2,000 lines.
#include "admin/registration_town.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"
#include "tests/common/temp_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string path = clinic.folder() + "town.whp";
  if (!WriteExactFile(files::LinuxPath(path), std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::vector<char> records;
  if (!registration::ReadTownList(nullptr, records)) __builtin_trap();  // the file is there
  const size_t width = registration::kTownWidth;
  if (records.empty() || records.size() % width != 0) __builtin_trap();
  const size_t count = records.size() / width;
  if (count > static_cast<size_t>(registration::kTownLines) + 1) __builtin_trap();
  for (size_t i = 0; i < count; ++i) {
    const char* record = &records[i * width];
    if (::strnlen(record, width) == width) __builtin_trap();      // no NUL within the record
    if ((record[0] == '\0') != (i + 1 == count)) __builtin_trap();  // only the end record is empty
  }
  return 0;
}
