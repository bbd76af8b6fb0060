// Two small readings of header texts that the run's files share.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

// The text without the blanks before and after it.
inline std::string TrimBlanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string();
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

// The number a text begins with, 0 when it begins with none.
inline long LeadingNumber(std::string_view text) { return std::strtol(std::string(text).c_str(), nullptr, 10); }
