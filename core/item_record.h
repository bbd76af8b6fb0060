// One line of an item table (drugs, injections, procedures, films, const.cst
// ...) as its readers take it apart, columns counted from 0. This is the one
// place that names the columns: a reader takes them from here, never as a
// number or a constant of its own (tests/layering/check_item_columns.sh).
//
//   0-29   the name field: the name from column 0 up to its first blank;
//          20 on, the unit price of an oxygen line of a chart's group; 25 on, an external drug's over-limit quantity; 27-29, the
//          quantity a set gives its member. An item line of a chart's group
//          right-aligns its quantity in it, up to column 29
//   30-39  the value field: letters first, then a number right-aligned to 39
//     30   the type letter ("y" a set, "j" an item with an infants' record
//          after it, "z" an imaging material), or the first letter of the
//          unit
//     31   the class letter ("s" priced apart, "z" for home use, a digit a
//          material); an imaging record's points begin here; an item line
//          of a chart's group ends here after its type letter
//     32   the price in yen (a film's, too); for an item priced apart, the
//          digit of its cap; for a procedure, its limit digit; as a third
//          letter, "b" for an examination with blood collection, or the
//          "p" of the unit "amp"
//     33   the points (an imaging material's as well); a material's price;
//          the index of a set's first member. A procedure group's item line
//          keeps its record's columns 0 to 32 and ends here
//     34   the price of an item priced apart; the points after a limit
//          digit (an examination's, a single procedure's)
//     35   the points of a fee code in const.cst, and of an imaging item
//     37   the points of a guidance item
//   37, 38 the "." of a price with two or one decimals
//     39   "t" for an imaging item that is written as text
//   40     blank before the claim code of the wide form (NUL in memory)
//   41-49  the claim code of the wide form
//
// Which columns a kind of table uses is the kind's own: the names below say
// what the column holds, and the readers of each kind pick theirs.
//
// The same view reads the lines of a chart's groups: an item line keeps its
// record's columns 0 to 32 in place, and a group's summary line carries its
// marks ("w" narcotic, "b" biologic) in the letter columns 30 and 31.
//
// The view only reads, and it never checks a number (core/table_values
// does, when a table is read). Columns past the end of a short line read as
// blanks.
#pragma once

#include "core/item_table.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

class ItemRecord {
public:
  // the name field
  static constexpr size_t kNameEnd = 30;  // past the name field
  static constexpr size_t kThresholdColumn = 25;
  static constexpr size_t kOxygenPriceColumn = 20;
  static constexpr size_t kSetQuantityColumn = 27;
  static constexpr size_t kSetQuantityEnd = kNameEnd;
  // the value field
  static constexpr size_t kTypeColumn = 30;  // the value field begins here
  static constexpr size_t kClassColumn = 31;
  static constexpr size_t kImagingPointsColumn = 31;
  static constexpr size_t kItemLineEnd = 31;  // the NUL that ends a chart's item line
  static constexpr size_t kPriceColumn = 32;
  static constexpr size_t kLimitColumn = 32;
  static constexpr size_t kThirdLetterColumn = 32;
  static constexpr size_t kPointsColumn = 33;
  static constexpr size_t kGroupLineEnd = 33;  // the NUL that ends a procedure group's item line
  static constexpr size_t kSetIndexColumn = 33;
  static constexpr size_t kSeparatePriceColumn = 34;
  static constexpr size_t kPointsAfterLimitColumn = 34;
  static constexpr size_t kFeePointsColumn = 35;
  static constexpr size_t kGuidancePointsColumn = 37;
  static constexpr size_t kTwoDecimalsPointColumn = 37;
  static constexpr size_t kOneDecimalPointColumn = 38;
  static constexpr size_t kTextItemColumn = 39;
  static constexpr size_t kValueEnd = 40;  // past the value field
  static constexpr size_t kClaimCodeColumn = 41;

  // bytes as they are: a NUL among them is a byte of its column (the table
  // puts one at the name's first blank) and ends the number it stands in.
  explicit ItemRecord(std::string_view bytes) : bytes_(bytes) {}
  // A record of a table in memory: its 40 columns, without the closing NUL.
  static ItemRecord OfTable(const char* record) { return ItemRecord(std::string_view(record, kValueEnd)); }
  // A line of a table file: it ends at its first NUL.
  static ItemRecord OfLine(std::string_view line);

  size_t size() const { return bytes_.size(); }
  char At(size_t column) const { return column < bytes_.size() ? bytes_[column] : ' '; }
  // Columns begin to end, as far as the line goes.
  std::string_view Text(size_t begin, size_t end) const {
    if (begin >= bytes_.size()) return {};
    return bytes_.substr(begin, std::min(end, bytes_.size()) - begin);
  }
  // The number that stands from column on: leading blanks skipped, up to the
  // next blank or NUL. Empty when the field holds none.
  std::string_view NumberText(size_t column) const;
  // The text from column on up to its NUL (or the line's end): what a reader
  // of the C text at that column sees.
  std::string_view Tail(size_t column) const {
    const std::string_view text = Text(column, bytes_.size());
    return text.substr(0, text.find('\0'));
  }
  // The number at column as std::atol reads it there: blanks skipped, a
  // sign, the digits; 0 when none stand there.
  long Number(size_t column) const {
    const std::string_view text = Tail(column);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
  }

  // A letter column: a NUL reads as the blank it stands for.
  char Letter(size_t column) const { return At(column) == '\0' ? ' ' : At(column); }
  char Type() const { return Letter(kTypeColumn); }
  char Class() const { return Letter(kClassColumn); }
  // A mark of a summary line, in either letter column.
  bool HasMark(char mark) const { return At(kTypeColumn) == mark || At(kClassColumn) == mark; }
  // An item priced apart ("s") with its cap digit in the price column.
  bool PricedApart() const { return Class() == 's' && IsDigit(At(kPriceColumn)); }
  // The cap of an item priced apart, in tens of yen; 0 for any other.
  int CapDigit() const { return PricedApart() ? At(kPriceColumn) - '0' : 0; }
  // A drug's price in yen: from column 34 when priced apart, else from 32.
  std::string_view PriceText() const { return NumberText(PricedApart() ? kSeparatePriceColumn : kPriceColumn); }
  // A "." from the points column on: the item is priced in yen, not points.
  bool PricedInYen() const;

private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view bytes_;
};
