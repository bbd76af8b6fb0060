#pragma once

// Whole numbers written as the formatter's "%ld", "%*ld" and "%0*ld" write
// them, byte for byte, without going through it: a receipt writes dozens of
// times, points and dates, and the formatter's reading of its format cost
// more than the rest of those lines together.

#include <charconv>
#include <cstddef>
#include <string>

namespace digits {

// Hands the characters of value, as "%*ld" (pad ' ') or "%0*ld" (pad '0')
// writes them, to put one by one. The sign of a zero-padded number goes
// before its zeros.
template <typename Put>
void Write(long value, int width, char pad, Put&& put) {
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  const char* from = text;
  if (pad == '0' && value < 0) {
    put('-');
    ++from;
    --width;
  }
  for (int n = static_cast<int>(end - from); width > n; --width) put(pad);
  for (; from != end; ++from) put(*from);
}

inline void Append(std::string& out, long value, int width = 0, char pad = ' ') {
  Write(value, width, pad, [&out](char c) { out += c; });
}

inline std::string Text(long value, int width = 0, char pad = ' ') {
  std::string out;
  Append(out, value, width, pad);
  return out;
}

// Writes into out as snprintf(out, N, ...) would, cut where it would be
// cut, and returns out.
template <size_t N>
const char* Into(char (&out)[N], long value, int width = 0, char pad = ' ') {
  static_assert(N > 0);
  size_t at = 0;
  Write(value, width, pad, [&](char c) {
    if (at + 1 < N) out[at++] = c;
  });
  out[at] = '\0';
  return out;
}

}  // namespace digits
