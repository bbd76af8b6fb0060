// One line of an item table (drugs, injections, procedures, films, const.cst
// ...) as its readers take it apart, columns counted from 0:
//
//   0-29   the name field: the name from column 0 up to its first blank;
//          25 on, an external drug's over-limit quantity; 27-29, the
//          quantity a set gives its member
//   30-39  the value field: letters first, then a number right-aligned to 39
//     30   the type letter ("y" a set, "j" an item with an infants' record
//          after it), or the first letter of the unit
//     31   the class letter ("s" priced apart, "z" for home use, a digit a
//          material)
//     32   the price in yen; for an item priced apart, the digit of its cap
//     33   the points; a material's price; the index of a set's first member
//     34   the price of an item priced apart
//     35   the points of a fee code in const.cst
//   40     blank before the claim code of the wide form (NUL in memory)
//
// The same view reads the lines of a chart's groups: an item line keeps its
// record's columns 0 to 32 in place, and a group's summary line carries its
// marks ("w" narcotic, "b" biologic) in the letter columns 30 and 31.
//
// The view only reads; it does not say which columns a kind of table uses,
// and it never checks a number (core/table_values does, when a table is
// read). Columns past the end of a short line read as blanks.
#pragma once

#include "core/item_table.h"

#include <cstddef>
#include <string_view>

class ItemRecord {
public:
  static constexpr size_t kThresholdColumn = 25;
  static constexpr size_t kSetQuantityColumn = 27;
  static constexpr size_t kTypeColumn = kTypeLetterColumn;  // the value field begins here
  static constexpr size_t kClassColumn = kClassLetterColumn;
  static constexpr size_t kPriceColumn = 32;
  static constexpr size_t kPointsColumn = kSetIndexColumn;
  static constexpr size_t kSeparatePriceColumn = 34;
  static constexpr size_t kFeePointsColumn = kConstPointsColumn;
  static constexpr size_t kValueEnd = 40;  // past the value field
  static constexpr size_t kSetQuantityEnd = kTypeColumn;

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
  std::string_view Text(size_t begin, size_t end) const;
  // The number that stands from column on: leading blanks skipped, up to the
  // next blank or NUL. Empty when the field holds none.
  std::string_view NumberText(size_t column) const;

  // The letters read a NUL as the blank it stands for.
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
  char Letter(size_t column) const { return At(column) == '\0' ? ' ' : At(column); }

  std::string_view bytes_;
};
