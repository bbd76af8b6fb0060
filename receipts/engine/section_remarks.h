// What the section writers share.
#pragma once

#include "core/chart_buffers.h"
#include "receipts/engine/digits.h"

#include <cstddef>
#include <cstring>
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

// Record line `line` of the chart without its trailing blanks; empty outside
// the record.
inline std::string_view RecordText(const ChartBuffers& chart, int line) {
  if (line < 0 || line >= kRecordLineCount) return {};
  const char* text = chart.recordLines[line];
  std::string_view view(text, strnlen(text, kRecordLineWidth - 1));
  const size_t last = view.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : view.substr(0, last + 1);
}

// True when `line` closes a group's item lines: a summary line (it begins
// with a blank), an empty line, or the end of the record.
inline bool EndsGroup(const ChartBuffers& chart, int line) {
  return line < 0 || line >= kRecordLineCount || chart.recordLines[line][0] == ' ' ||
         chart.recordLines[line][0] == '\0';
}

// A short text of words and numbers built in place, as snprintf into a
// buffer of N would build it (cut at N - 1 bytes): the section writers make
// one for nearly every remark line, and neither the formatter nor the heap
// is worth that.
template <size_t N>
class ShortText {
public:
  ShortText() { text_[0] = '\0'; }
  ShortText& operator<<(std::string_view text) {
    for (char c : text) Put(c);
    return *this;
  }
  // value as "%ld" writes it.
  ShortText& operator<<(long value) {
    digits::Write(value, 0, ' ', [this](char c) { Put(c); });
    return *this;
  }
  ShortText& operator<<(int value) { return *this << static_cast<long>(value); }
  // A char would be taken for a number: write it as a text of one.
  ShortText& operator<<(char) = delete;
  std::string_view View() const { return std::string_view(text_, size_); }
  const char* CStr() const { return text_; }
  size_t Size() const { return size_; }
  void Clear() { size_ = 0, text_[0] = '\0'; }

private:
  void Put(char c) {
    if (size_ + 1 >= N) return;
    text_[size_++] = c;
    text_[size_] = '\0';
  }
  char text_[N];
  size_t size_ = 0;
};
