// The numbers the lines of the reference tables carry: prices, points and
// the quantities of set members, checked when a table is read. Every reader
// takes such a number from a fixed column up to the next blank and stops
// quietly at the first character that is no digit, so "1x.80" would be billed
// as 1 yen and "tab" written beside a price would read as a price of 0 yen.
// A table holding such a line is refused whole by the loader: it is never
// half used, and the rows of a table that are addressed by their position
// (film sizes, set members) never move.
//
// The line layouts (columns counted from 0):
// - item tables: the value field is columns 30 to 39; its leading columns
//   30 to 32 carry the attribute letters (type, class, a limit digit) or the
//   unit, the number stands after them and is the only thing in columns 33
//   to 39; column 40 is blank before a claim code. In the drug tables, whose
//   prices are read from column 32, that column holds the price's first
//   digit or a blank, or the cap digit of an item priced apart ("s").
// - external drugs: a number from column 25, after a blank, is the quantity
//   at which the item is over its limit.
// - set-member tables: columns 27 to 29 give the member its quantity.
// - const.cst: the points of a fee code begin at column 35.
// - the step table: a step line begins with its points.
// The month table and the romaji table carry no such numbers.
#pragma once

#include <string_view>

class TWindow;

// Walks the lines of one table file in order, line 0 (the table's own
// header line) included.
class TableLineChecker {
public:
  // letter is the kind letter of the slot that reads the file; firstLine
  // the number (from 0) of the first line Next is given.
  explicit TableLineChecker(char letter, int firstLine = 0);
  // False when the line's numbers do not read as what they are.
  bool Next(std::string_view line);

private:
  enum class Layout { kNone, kItems, kDrugs, kExternalDrugs, kSetMembers, kFees, kSteps };
  Layout layout_;
  int line_ = 0;
  bool feeLines_ = true;  // const.cst: the fee codes stand before the first "#" line
};

// The check of one item line of a kind's table, wherever in its file it
// stands (a line read from a table file by name).
bool TableLineValuesOk(char letter, std::string_view line);

// "%s の %d 行目の点数・金額・数量に誤りがあります。この表は使えません。" with
// the file and its line (counted from 1).
void ReportDamagedTableLine(TWindow* owner, const char* path, int lineNumber);
