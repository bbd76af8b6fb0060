/*
 * Reads numbers, columns and phrases out of fixed-width record text and shapes text for the claim
 * lines. The functions keep no state. Searching and cutting go by whole Shift-JIS characters,
 * while the column readers count bytes.
 */
#include "eclaim/section_procedures_text.h"

#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace procedure_text {

// Decimals past places are dropped, not rounded, and missing ones count as zeros: with places 2,
// "12.345" gives 1234 and "12.3" gives 1230. Null or non-numeric text gives 0.
long ReadScaled(const char* text, int places) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  long whole = 0;
  // Far past any price or quantity a record holds: a damaged field cannot
  // overflow what it is multiplied into.
  constexpr long kCap = 99999999;
  while (*text >= '0' && *text <= '9') {
    if (whole < kCap) whole = whole * 10 + (*text - '0');
    ++text;
  }
  long fraction = 0;
  int taken = 0;
  if (*text == '.') {
    ++text;
    for (; *text >= '0' && *text <= '9'; ++text)
      if (taken < places) {
        fraction = fraction * 10 + (*text - '0');
        ++taken;
      }
  }
  for (; taken < places; ++taken) fraction *= 10;
  long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return whole * scale + fraction;
}

char RecordColumn(const char* record, int column) {
  if (!record || column < 0 || column >= kItemRecordWidth - 1) return ' ';
  return record[column] == '\0' ? ' ' : record[column];
}

char LineColumn(const char* line, int column) {
  if (!line || column < 0) return ' ';
  // Walks up to the column so that nothing behind an earlier terminator is read.
  for (int i = 0; i <= column; ++i)
    if (line[i] == '\0') return ' ';
  return line[column];
}

size_t Find(std::string_view text, std::string_view part, size_t from) {
  if (part.empty()) return from <= text.size() ? from : std::string_view::npos;
  // The walk starts at 0 even when from is larger, since from may fall inside a double-byte
  // character and a trail byte must not start a match.
  for (size_t at = 0; at + part.size() <= text.size(); at = sjis::NextChar(text, at))
    if (at >= from && text.compare(at, part.size(), part) == 0) return at;
  return std::string_view::npos;
}

std::string CutAt(std::string_view text, const std::vector<std::string_view>& cuts) {
  size_t end = text.size();
  for (std::string_view cut : cuts) {
    const size_t at = Find(text, cut);
    // The earliest cut wins, whatever its place in the list; one not found gives npos, which is
    // never below end.
    if (at < end) end = at;
  }
  return std::string(text.substr(0, end));
}

std::string FullWidthTwoDigits(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", value);
  return ToFullWidthText(digits);
}

std::string Trimmed(const char* line, size_t width) {
  // The width bounds the scan, so a line that fills its field needs no terminator.
  size_t n = ::strnlen(line, width);
  while (n > 0 && line[n - 1] == ' ') --n;
  return std::string(line, n);
}

long ClaimCodeOf(char kind, int index) { return std::atol(TableOfKind(kind).ClaimCode(index)); }

}  // namespace procedure_text
