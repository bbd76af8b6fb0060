// Eligibility files (".ons") of any bytes: each value stays within its bytes,
// on a character boundary, without a line end or a NUL, and the fields and
// the box text made of them are whole.
#include "admin/registration_eligibility.h"
#include "platform/sjis.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const size_t kBytes[registration::kEligibilityLines] = {31, 31, 3, 127, 31, 31, 31, 31, 31, 31, 7, 7};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const registration::Eligibility values = registration::ReadEligibility(bytes);
  size_t total = 0;
  for (int i = 0; i < registration::kEligibilityLines; ++i) {
    const std::string& v = values.values[i];
    if (v.size() > kBytes[i] || v.find_first_of(std::string("\n\0", 2)) != std::string::npos) __builtin_trap();
    if (sjis::SafeCutLength(v, v.size()) != v.size()) __builtin_trap();  // no half character at its end
    total += v.size();
  }
  if (total > size) __builtin_trap();
  for (const auto& [line, text] : registration::EligibilityFields(values)) {
    // Every field fits the edit it goes into, branch number included.
    if (line < 2 || line > 14 || text.size() > 127) __builtin_trap();
  }
  (void)registration::EligibilitySummary(values);
  return 0;
}
