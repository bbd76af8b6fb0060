#include "core/table_values.h"

#include "core/item_record.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool IsNumberCharacter(char c) { return IsDigit(c) || c == '.'; }

// Digits, then at most one "." with the digits after it: what the number
// readers take whole.
bool IsNumberText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == 0) return false;
  if (i < text.size() && text[i] == '.') ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i == text.size();
}

struct Word {
  size_t begin;
  size_t end;  // past its last byte
};

// The value field of an item line. Its words are the attribute letters or
// the unit (columns 30 to 32) and the number; a number may follow its
// letters without a blank ("kt10000.00").
bool ItemValueOk(const ItemRecord& c, bool drugTable) {
  if (c.size() > ItemRecord::kValueEnd && c.At(ItemRecord::kValueEnd) != ' ') return false;  // the value runs into the code's columns
  std::vector<Word> words;
  for (size_t i = ItemRecord::kTypeColumn; i < ItemRecord::kValueEnd;) {
    if (c.At(i) == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < ItemRecord::kValueEnd && c.At(end) != ' ') ++end;
    words.push_back({i, end});
    i = end;
  }
  const bool column32Free = c.At(ItemRecord::kPriceColumn) == ' ' || IsDigit(c.At(ItemRecord::kPriceColumn));
  if (words.empty() || words.back().end <= ItemRecord::kPointsColumn) return !drugTable || column32Free;  // letters, no number

  const Word number = words.back();
  for (size_t w = 0; w + 1 < words.size(); ++w)
    if (words[w].end > ItemRecord::kPointsColumn) return false;  // two words where the readers take one number
  size_t digitsAt = number.end;
  while (digitsAt > number.begin && IsNumberCharacter(c.At(digitsAt - 1))) --digitsAt;
  if (!IsNumberText(c.Text(digitsAt, number.end))) return false;
  if (digitsAt < ItemRecord::kPriceColumn) return false;  // the type and class columns hold letters
  for (size_t i = number.begin; i < digitsAt; ++i)
    if (IsNumberCharacter(c.At(i))) return false;  // "1x80": a damaged number, not a unit before it
  if (digitsAt > ItemRecord::kPointsColumn) {
    if (digitsAt > number.begin) return false;  // letters in the number's own columns
  }
  if (drugTable && c.At(ItemRecord::kPriceColumn) != ' ' && digitsAt != ItemRecord::kPriceColumn) {
    // Only the cap digit of an item priced apart may stand there; its price
    // is read from column 34.
    const bool cap = c.PricedApart() && c.At(ItemRecord::kPointsColumn) == ' ' && digitsAt >= ItemRecord::kSeparatePriceColumn;
    if (!cap) return false;
  }
  return true;
}

// A quantity at which an external drug is over its limit, when a number
// stands by itself from column 25.
bool ThresholdOk(const ItemRecord& c) {
  if (!IsDigit(c.At(ItemRecord::kThresholdColumn)) || c.At(ItemRecord::kThresholdColumn - 1) != ' ') return true;
  size_t end = ItemRecord::kThresholdColumn;
  while (c.At(end) != ' ') ++end;
  return end <= ItemRecord::kTypeColumn && IsNumberText(c.Text(ItemRecord::kThresholdColumn, end));
}

// The quantity a set gives its member: the non-blank bytes of columns 27 to
// 29. Kanji or kana there belong to an imaging member's film words or to a
// long name, and are no quantity (the entry dialogs refuse them as one);
// anything else there is read as the quantity and must be a number.
bool SetQuantityOk(const ItemRecord& c) {
  size_t first = ItemRecord::kSetQuantityEnd, last = ItemRecord::kSetQuantityColumn;
  const std::string_view text = c.Text(0, ItemRecord::kSetQuantityEnd + 1);
  for (size_t at = 0; at < text.size() && at < ItemRecord::kSetQuantityEnd; at = sjis::NextChar(text, at))
    if (sjis::NextChar(text, at) > ItemRecord::kSetQuantityColumn && static_cast<unsigned char>(text[at]) >= 0x80)
      return true;
  for (size_t i = ItemRecord::kSetQuantityColumn; i < ItemRecord::kSetQuantityEnd; ++i) {
    if (c.At(i) == ' ') continue;
    first = std::min(first, i);
    last = i;
  }
  if (first == ItemRecord::kSetQuantityEnd) return true;
  if (c.At(first - 1) != ' ' || IsNumberCharacter(c.At(last + 1))) return false;  // it runs on from the name or past 29
  return IsNumberText(c.Text(first, last + 1));
}

// The points of a fee code: the number that begins at column 35.
bool FeePointsOk(const ItemRecord& c) {
  if (c.size() > ItemRecord::kValueEnd && c.At(ItemRecord::kValueEnd) != ' ') return false;
  size_t at = ItemRecord::kFeePointsColumn;
  while (at < ItemRecord::kValueEnd && c.At(at) == ' ') ++at;
  if (at == ItemRecord::kValueEnd) return true;  // a code without points
  if (at == ItemRecord::kFeePointsColumn && c.At(at - 1) != ' ') return false;  // the name runs into the points
  size_t end = at;
  while (end < ItemRecord::kValueEnd && IsDigit(c.At(end))) ++end;
  if (end == at) return false;
  for (; end < ItemRecord::kValueEnd; ++end)
    if (c.At(end) != ' ') return false;
  return true;
}

// A step line begins with its points, a whole number.
bool StepOk(const ItemRecord& c) {
  if (!IsDigit(c.At(0))) return true;
  size_t end = 0;
  while (end < c.size() && c.At(end) != ' ') ++end;
  for (size_t i = 0; i < end; ++i)
    if (!IsDigit(c.At(i))) return false;
  return true;
}

}  // namespace

TableLineChecker::TableLineChecker(char letter, int firstLine) : line_(firstLine) {
  switch (letter) {
    case 'k':  // the month table
    case 'r':  // the romaji table
      layout_ = Layout::kNone;
      break;
    case 'p':
    case 'm': layout_ = Layout::kDrugs; break;
    case 'c': layout_ = Layout::kExternalDrugs; break;
    case 'y':
    case 'f':
    case 'g': layout_ = Layout::kSetMembers; break;
    case 'u': layout_ = Layout::kFees; break;
    case 'n': layout_ = Layout::kSteps; break;
    default: layout_ = Layout::kItems; break;
  }
}

bool TableLineChecker::Next(std::string_view line) {
  const int number = line_++;
  if (number == 0 || layout_ == Layout::kNone) return true;  // the header line names the table
  const ItemRecord c = ItemRecord::OfLine(line);
  switch (layout_) {
    case Layout::kNone: return true;
    case Layout::kItems: return ItemValueOk(c, false);
    case Layout::kDrugs: return ItemValueOk(c, true);
    case Layout::kExternalDrugs: return ItemValueOk(c, true) && ThresholdOk(c);
    case Layout::kSetMembers: return ItemValueOk(c, false) && SetQuantityOk(c);
    case Layout::kSteps: return ItemValueOk(c, false) && StepOk(c);
    case Layout::kFees:
      // Line 1 is the revision; the category, law and welfare lines after
      // the first "#" have their own readers.
      if (c.At(0) == '#') feeLines_ = false;
      return number == 1 || !feeLines_ || FeePointsOk(c);
  }
  return true;
}

bool TableLineValuesOk(char letter, std::string_view line) {
  // A line among the item lines, after const.cst's revision line.
  return TableLineChecker(letter, 2).Next(line);
}

void ReportDamagedTableLine(TWindow* owner, const char* path, int lineNumber) {
  char msg[600];
  std::snprintf(msg, sizeof msg, "%s の %d 行目の点数・金額・数量に誤りがあります。この表は使えません。",
                path ? path : "", lineNumber);
  MessageBox(owner, msg, "エラー", MB_OK);
}
