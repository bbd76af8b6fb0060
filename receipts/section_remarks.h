// What the section writers share.
#pragma once

#include <string_view>

// True when the text after an item's name begins with a quantity ("name
// 2t"): only then is the letter after it a unit to spell out. An
// examination's second word ("hdl-...") is no unit.
inline bool HasQuantity(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const size_t at = line.find_first_not_of(' ', blank);
  return at != std::string_view::npos && line[at] >= '0' && line[at] <= '9';
}
