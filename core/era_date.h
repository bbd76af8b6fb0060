// Dates as the charts hold them: an era letter (m t s h r) or a western
// year, then month and day, separated by anything that is not a digit
// ("h6 3 12", "24 6 1", "2024/6/1"). Today's date comes from the program's
// clock, so tests pin it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct DateYmd {
  int32_t year = 0;  // western, four digits after parsing
  int32_t month = 0;
  int32_t day = 0;
};

struct TodayInfo {
  int32_t year = 0;  // four digits
  int32_t month = 0;
  int32_t day = 0;
  int32_t weekday = 0;  // 0 Sunday .. 6 Saturday
  int32_t hour = 0;
  int32_t minute = 0;
};

// Parses an era date. The text ends at its NUL or at the end of the view.
// With convert 0 the date holds the numbers as written (only the era letter
// and its largest year are checked); with convert 1 the year becomes a
// western one (a two-digit western year falls into the hundred years that
// end with referenceYear) and the date is range-checked. Returns the
// position after the last number read (0 when none), or -1 when refused.
int ParseEraDate(std::string_view text, DateYmd& date, int referenceYear, int convert);

// Replaces the western year by the era year and writes the era's name
// ("明治" .. "令和") into eraName (nameSize bytes, may be null). Returns the
// era number 1 to 5, or with codeFlag its claim code 1, 3, 5, 7, 9.
int ToEraYear(DateYmd& date, char* eraName, size_t nameSize, bool codeFlag);

// Fills today from the program's clock; returns the minute.
int GetToday(TodayInfo& today);

// Completed years from the date text (one header field, at most 50 bytes
// are read) to date: an age. -1 when the text is not a date.
int YearsSince(std::string_view text, const DateYmd& date);

// A two-digit year and a month separated by blanks ("24 6") as
// year * 100 + month with a four-digit year (this century's hundred years,
// as today's date places it). -1 when the text holds no such year and month.
long ParseYearMonth(const char* text);

// The infant class of the fee schedule at the visit: 1 newborn (under 28
// days), 2 under two years, 3 two years old, 0 otherwise or for a birth date
// that does not parse.
int InfantAgeClass(std::string_view birthText, const DateYmd& visit);

// Where InfantAgeClass takes the length of a month (1-12) from: the clinic's
// month table once the reference tables are loaded. A source that returns 0,
// or none installed, leaves it to the calendar. Returns the previous source.
using MonthLengthSource = int (*)(int month);
MonthLengthSource SetMonthLengthSource(MonthLengthSource source);
