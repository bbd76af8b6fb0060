#include "receipts/engine/labour_text.h"

#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

void CopyWithoutSplittingDbcs(char* destination, const char* source, size_t n) {
  size_t at = 0;
  while (source[at] != '\0' && at < n) {
    const unsigned char c = static_cast<unsigned char>(source[at]);
    if (sjis::IsLeadByte(c)) {
      // A lead byte alone at the end of the source is no character.
      if (at + 2 > n || source[at + 1] == '\0') break;
      destination[at] = source[at];
      destination[at + 1] = source[at + 1];
      at += 2;
    } else {
      destination[at] = source[at];
      ++at;
    }
  }
  destination[at] = '\0';
}

std::string EraCodedDate(const DateYmd& date) {
  int code = 1, year = date.year - 1867;
  if (date.year >= 1989) {
    code = 7, year = date.year - 1988;
  } else if (date.year >= 1926) {
    code = 5, year = date.year - 1925;
  } else if (date.year >= 1912) {
    code = 3, year = date.year - 1911;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%1d%2d%2d%2d", code, year, date.month, date.day);
  return text;
}

namespace {

// The length of the blank (half or full width) at at, 0 for none.
size_t BlankAt(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == ' ' || text[at] == '\t') return 1;
  if (text.substr(at, 2) == "\x81\x40") return 2;
  return 0;
}

// The next word from at on, and at after it.
std::string_view NextWord(std::string_view text, size_t& at) {
  while (size_t blank = BlankAt(text, at)) at += blank;
  const size_t start = at;
  while (at < text.size() && BlankAt(text, at) == 0) at = sjis::NextChar(text, at);
  return text.substr(start, at - start);
}

// The number at the start of word (full-width digits turned half width),
// as sscanf's "%d" would read it; false when it does not begin with one.
bool LeadingNumber(std::string_view word, int& value) {
  std::string digits;
  for (size_t at = 0; at < word.size();) {
    const unsigned char lead = static_cast<unsigned char>(word[at]);
    if (lead == 0x82 && at + 1 < word.size() && static_cast<unsigned char>(word[at + 1]) >= 0x4F &&
        static_cast<unsigned char>(word[at + 1]) <= 0x58) {
      digits += static_cast<char>('0' + (static_cast<unsigned char>(word[at + 1]) - 0x4F));
      at += 2;
    } else if (lead == 0x81 && at + 1 < word.size() && static_cast<unsigned char>(word[at + 1]) == 0x7C) {
      digits += '-';  // the full-width minus
      at += 2;
    } else {
      digits += word[at];
      ++at;
    }
  }
  char* end = nullptr;
  const long read = std::strtol(digits.c_str(), &end, 10);
  if (end == digits.c_str() || (digits[0] != '-' && (digits[0] < '0' || digits[0] > '9'))) return false;
  // An amount past what an int holds is no amount.
  if (read > 999999999L || read < -999999999L) return false;
  value = static_cast<int>(read);
  return true;
}

}  // namespace

int ReadWordAndNumber(const char* typed, char* word, size_t wordSize) {
  const std::string_view text(typed);
  size_t at = 0;
  const std::string_view first = NextWord(text, at);
  const std::string_view second = NextWord(text, at);
  int number = 0;
  if (first.empty() || second.empty() || !LeadingNumber(second, number)) return 0;
  if (word && wordSize > 0) CopyWithoutSplittingDbcs(word, std::string(first).c_str(), wordSize - 1);
  return number;
}

void SplitIntoLines(const char* text, char (*lines)[72], int lineCount, size_t lineBytes) {
  if (lineBytes > 71) lineBytes = 71;
  size_t at = 0;
  const size_t length = std::strlen(text);
  for (int i = 0; i < lineCount; ++i) {
    CopyWithoutSplittingDbcs(lines[i], at < length ? text + at : "", lineBytes);
    at += std::strlen(lines[i]);
  }
}
