// The record-text rewrites of the fee computation and the store that need
// no window.
#include "record/visit_fees.h"

#include "core/chart_buffers.h"
#include "core/text_convert.h"
#include "record/visit_record_stream.h"

#include <algorithm>

namespace {

char FlagCeiling(int index) { return index == kMonthlyFlagCount - 1 ? '2' : '1'; }

}  // namespace

std::vector<visit_stream::StreamItem> ItemsBetween(const char* text, int from, int to) {
  std::vector<visit_stream::StreamItem> items;
  const size_t end = static_cast<size_t>(std::clamp(to, 0, kRecordTextSize));
  // A failed read moves on by one byte only, so the search picks up at the next "#" even inside
  // the bytes that failed. The length test guarantees progress, and an item that crosses the end
  // is read as if the text stopped there.
  for (size_t at = static_cast<size_t>(std::max(from, 0)); at < end;) {
    visit_stream::StreamItem item;
    if (text[at] == '#' && visit_stream::ReadStreamItem(text, at, end, item).ok() && item.length > 0) {
      at += item.length;
      items.push_back(std::move(item));
    } else {
      ++at;
    }
  }
  return items;
}

std::string RecordTextView(const char* text, int length) {
  std::string view;
  std::string_view rest(text, static_cast<size_t>(std::clamp(length, 0, kRecordTextSize)));
  while (!rest.empty()) {
    size_t bang = rest.find('!');
    size_t cut = bang == std::string_view::npos ? rest.size() : bang + 1;
    view.append(rest.substr(0, cut));
    view += "\r\n";
    rest.remove_prefix(cut);
  }
  return view;
}

void ClosingFlags(const std::string (&boxes)[kMonthlyFlagCount], const char (&monthly)[kMonthlyFlagCount],
                  char (&flags)[kMonthlyFlagCount]) {
  for (int i = 0; i < kMonthlyFlagCount; ++i) {
    char c = boxes[i].empty() ? '\0' : boxes[i][0];
    // An empty box became NUL above and fails the digit test like any other non-digit. A box "3"
    // for the first flag ends as "1"; a box "x" over a month flag "1" keeps the "1".
    if (!IsDigit(c)) c = IsDigit(monthly[i]) ? monthly[i] : '0';
    flags[i] = std::min(c, FlagCeiling(i));
  }
}

void RaiseClosingFlags(std::string& text, const int (&differences)[kMonthlyFlagCount]) {
  // A month block begun later counts its flags from its own header.
  const size_t monthEnd = std::min(text.find(std::string{visit_stream::kEndMarker, '?'}), text.size());
  for (size_t at = text.find('?'); at < monthEnd; at = text.find('?', at + 1)) {
    // The last flag sits kMonthlyFlagCount bytes after the "?", so a "?" nearer the end than that
    // cannot begin a whole block, and neither can a later one.
    if (at + kMonthlyFlagCount >= text.size()) break;
    bool block = true;
    for (int i = 1; i <= kMonthlyFlagCount && block; ++i) block = IsDigit(text[at + i]);
    if (!block) continue;
    for (int i = 0; i < kMonthlyFlagCount; ++i) {
      // Done on the digit's value: an eighth flag "1" raised by 2 gives 3 and is stored as "2"; a
      // first flag "0" lowered by 1 stays "0".
      int value = text[at + 1 + i] - '0' + differences[i];
      value = std::clamp(value, 0, FlagCeiling(i) - '0');
      text[at + 1 + i] = static_cast<char>('0' + value);
    }
  }
}

int EndMarkerPosition(const char* text, int size) {
  int eof = -1;
  for (int i = 0; i < size; ++i)
    if (text[i] == kEofByte) {
      eof = i;
      break;
    }
  // Going backwards meets the last marker first, so one between two month blocks is not taken
  // while a later one exists. Without a 0x1A the search starts at size.
  for (int i = (eof < 0 ? size : eof) - 1; i >= 0; --i) {
    if (text[i] != visit_stream::kEndMarker) continue;
    if (i + 2 < size && text[i + 1] == '#' && text[i + 2] == 'G') continue;
    return i;
  }
  return -1;
}

void ZeroItemAmounts(char* text, size_t from, size_t to, const std::function<bool(const ZeroedItem&)>& included) {
  size_t at = from;
  while (at < to) {
    if (text[at] != '#') {
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < to && text[end] != '#' && text[end] != '?' && text[end] != '!' && text[end] != visit_stream::kEndMarker)
      ++end;
    char kind = at + 1 < end ? text[at + 1] : '\0';
    if (kind == 'Y') return;
    int ordinal = -1;
    size_t digit = at + 2;
    // A "-" before the ordinal is passed over: "#t-5:120" is offered as kind t, ordinal 5, just
    // like "#t5:120".
    if (digit < end && text[digit] == '-') ++digit;
    if (digit < end && IsDigit(text[digit])) {
      ordinal = 0;
      // Stopping once 100000 is reached keeps a long digit run from overflowing the int.
      for (; digit < end && IsDigit(text[digit]) && ordinal < 100000; ++digit) ordinal = ordinal * 10 + (text[digit] - '0');
    }
    // The first group's ordinal decides for the whole item: once accepted, "#t5:120t6;30" becomes
    // "#t5:000t6;00".
    if (included(ZeroedItem{kind, ordinal})) {
      size_t first = at + 2;
      while (first < end && text[first] != ':' && text[first] != ';') ++first;
      // The run a digit belongs to: an amount after ":" or ";", an ordinal
      // after a repeated kind letter, judgment bits after "_".
      bool amount = true;
      for (size_t i = first; i < end; ++i) {
        char c = text[i];
        if (c == ':' || c == ';') amount = true;
        else if (IsLetter(c) || c == '_') amount = false;
        else if (IsDigit(c) && amount) text[i] = '0';
      }
    }
    at = end;
  }
}
