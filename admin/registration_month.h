// The month's record text as a change of registration handles it: the
// month's date, its visits by day, the split of the month at the date the
// insurance changed, the remark item put into the last visit, and the text
// as it is stored again. Plain functions over the text; the visits are found
// with the record text's own reader.
//
// In memory the registration keeps the text without its 0x1A and without
// the end marker 0x04 that closes a month with visits; a stored text gets
// both back (StoredText).
#pragma once

#include "record/visit_record_stream.h"

#include <string>
#include <string_view>
#include <vector>

namespace registration {

// The registration's text of a stored record text (kRecordTextSize bytes at
// most): up to its first 0x1A (or NUL), without the end marker before it.
// A public part closed apart ("0x04 #G") stays part of its visit.
std::string MonthText(const char* recordText);

// The text as it is stored: the end marker after the last visit when the
// month has one, then 0x1A. False when that does not fit the record text.
[[nodiscard]] bool StoredText(std::string_view month, char (&recordText)[kRecordTextSize]);

// True when the text holds a visit ("!").
bool HasVisit(std::string_view month);

// The month of the text as year * 10000 + month * 100, from its month header
// (the two-digit year at position 9, then the month); -1 when it has none.
long MonthKey(std::string_view month, int thisYear);
// The two-digit year of the month header (its leading number), or -1.
int MonthHeaderYear(std::string_view month);
// The month header: the text before the first "!" (all of it without a
// visit).
std::string MonthHeader(std::string_view month);
// The month header's "?" and its eight flags, without the year and month.
std::string EmptyMonth(std::string_view month);

struct MonthVisit {
  int day = 0;
  size_t begin = 0;  // of its "!"
  size_t end = 0;    // after its last closing block
};
// The visits of the text in order. False, with why set, when the text does
// not read.
[[nodiscard]] bool ReadVisits(std::string_view month, std::vector<MonthVisit>& visits,
                              visit_stream::StreamResult& why);

// The month split at a date: the month header with the visits before the
// date, and the month header with the visits from it on.
struct MonthSplit {
  int before = 0;  // visits before the date
  int total = 0;
  std::string earlier;
  std::string later;
};
// key is the month's MonthKey; a visit lies before the date when its day +
// key is below date (year * 10000 + month * 100 + day).
MonthSplit SplitMonth(std::string_view month, const std::vector<MonthVisit>& visits, long key, long date);

// True when a revisit item of the text carries a "9" in its codes (the
// revisit of the month was taken under the old insurance).
bool HasRevisitNine(std::string_view month);

// Puts item (as "#g3") into the last visit, before its last closing "?".
// False, nothing changed, when there is no such "?" after the month header or
// when the stored text would no longer fit.
[[nodiscard]] bool InsertIntoLastVisit(std::string& month, std::string_view item);

// The remarks a change of insurance leaves in the month.
std::string PublicPayerRemark(int which, std::string_view typedDate);
std::string CardRemark(std::string_view oldSymbol, std::string_view oldNumber, std::string_view newSymbol,
                       std::string_view newNumber);
std::string InsurerRemark(std::string_view oldInsurer, std::string_view newInsurer);

}  // namespace registration
