/*
 * Checks the era-date functions against fixed tables of inputs and results. Text such as "h6 3 12"
 * goes through ParseEraDate into a DateYmd, and ToEraYear turns a Western date back into an era
 * year. The age functions take the birth date as text and the visit date as an argument, whereas
 * GetToday and ParseYearMonth depend on the clock, so their tests pin it first. The clock pin and
 * the month-length source are shared state that lasts beyond a single call.
 */
#include "core/era_date.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// With conversion on, an era letter adds a base year: h6 is 1988 + 6 = 1994 and s64 is 1925 + 64 =
// 1989. A bare "s" counts as year 0, giving 1925, and a missing month and day become 1. The letter
// a leaves the year Western, while an unknown letter such as x is refused with or without
// conversion.
TEST(EraDate, ParseEraDateCases) {
  struct Case {
    const char* text;
    int reference;
    int convert;
    bool accepted;
    int year, month, day;
  } cases[] = {
      {"h31 4 30", 2024, 1, true, 2019, 4, 30},
      {"h32 1 1", 2024, 1, false, 0, 0, 0},  // 平成 ended in its 31st year
      {"H6 3 12", 2024, 1, true, 1994, 3, 12},
      {"  h6.3.12", 2024, 1, true, 1994, 3, 12},
      {"s", 2024, 1, true, 1925, 1, 1},
      {"s64 1 7", 2024, 1, true, 1989, 1, 7},
      {"s65 1 1", 2024, 1, false, 0, 0, 0},
      {"h1 1 8", 2024, 1, true, 1989, 1, 8},
      {"r1 5 1", 2024, 1, true, 2019, 5, 1},
      {"r7 1 1", 2024, 1, false, 0, 0, 0},  // a 令和 year after the reference year
      {"r7 1 1", 2025, 1, true, 2025, 1, 1},
      {"m45 7 29", 2024, 1, true, 1912, 7, 29},
      {"t15 12 24", 2024, 1, true, 1926, 12, 24},
      {"98 12 31", 2024, 1, true, 1998, 12, 31},
      {"24 6 1", 2024, 1, true, 2024, 6, 1},
      {"25 6 1", 2024, 1, true, 1925, 6, 1},  // two digits above the reference's: the century before
      {"2030 1 1", 2024, 1, true, 1930, 1, 1},
      {"2024/6/1", 2024, 1, true, 2024, 6, 1},
      {"a24 6 1", 2024, 1, true, 2024, 6, 1},
      {"h6 13 1", 2024, 1, false, 0, 0, 0},
      {"h6 2 31", 2024, 1, true, 1994, 2, 31},  // no month-length check
      {"h6 2 0", 2024, 1, false, 0, 0, 0},
      {"x6 1 1", 2024, 1, false, 0, 0, 0},
      {"x6 1 1", 2024, 0, false, 0, 0, 0},
      {"", 2024, 1, false, 0, 0, 0},
      {"   ", 2024, 1, false, 0, 0, 0},
      {"h6 13 40", 2024, 0, true, 6, 13, 40},  // raw numbers as written
      {"h32 1 1", 2024, 0, false, 0, 0, 0},    // the era's limit holds without conversion too
      {"h99999999999999999999 1 1", 2024, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DateYmd d;
    int r = ParseEraDate(c.text, d, c.reference, c.convert);
    if (!c.accepted) {
      EXPECT_EQ(r, -1);
      // Rejected rows hold zeros only as filler, so their date fields are not compared.
      continue;
    }
    // Zero is a success too: "s" is accepted with result 0, so callers must test for -1 rather
    // than for a positive value.
    EXPECT_GE(r, 0);
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
  }
}

// The result is an index into the text. In "h6 3 12!9" the digits of 12 sit at 5 and 6, giving 7;
// a trailing blank is not counted, so "h6 3 " gives 4.
TEST(EraDate, ParseEraDateReturnsThePositionAfterTheLastNumber) {
  DateYmd d;
  EXPECT_EQ(ParseEraDate("h6 3 12!9", d, 2024, 1), 7);
  EXPECT_EQ(ParseEraDate("h6 3 ", d, 2024, 1), 4);
  EXPECT_EQ(ParseEraDate("s", d, 2024, 1), 0);
  // A view ends the text even without a NUL.
  EXPECT_EQ(ParseEraDate(std::string_view("24 6 1999", 6), d, 2024, 1), 6);
  EXPECT_EQ(d.day, 1);
}

// Each pair of neighbouring days straddles a change of era, which falls inside a year: 1989 is 昭和
// 64 up to 7 January and 平成 1 from the 8th.
TEST(EraDate, ToEraYearAtTheEraBoundaries) {
  struct Case {
    int year, month, day;
    const char* name;
    int eraYear;
    int number;
    int code;
  } cases[] = {
      {1912, 7, 29, "明治", 45, 1, 1},  {1912, 7, 30, "大正", 1, 2, 3},   {1926, 12, 24, "大正", 15, 2, 3},
      {1926, 12, 25, "昭和", 1, 3, 5},  {1989, 1, 7, "昭和", 64, 3, 5},   {1989, 1, 8, "平成", 1, 4, 7},
      {2019, 4, 30, "平成", 31, 4, 7},  {2019, 5, 1, "令和", 1, 5, 9},    {2024, 6, 15, "令和", 6, 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    DateYmd d{c.year, c.month, c.day};
    char name[5];
    EXPECT_EQ(ToEraYear(d, name, sizeof name, false), c.number);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(d.year, c.eraYear);
    // ToEraYear overwrites the year in its argument with the era year, so the second call needs a
    // fresh date. The last argument selects the code, which is twice the era number less one: 4
    // becomes 7.
    DateYmd again{c.year, c.month, c.day};
    EXPECT_EQ(ToEraYear(again, nullptr, 0, true), c.code);
  }
}

TEST(EraDate, TodayComesFromTheClock) {
  clock_source::ScopedPin pin(2024, 6, 15, 10, 42);
  TodayInfo today;
  // The minute comes back as the return value; the other parts are stored in the struct.
  EXPECT_EQ(GetToday(today), 42);
  EXPECT_EQ(today.year, 2024);
  EXPECT_EQ(today.month, 6);
  EXPECT_EQ(today.day, 15);
  EXPECT_EQ(today.weekday, 6);  // a Saturday
  EXPECT_EQ(today.hour, 10);
}

// h6 is 1994, so 2024 gives 30, less one until 12 March is reached. The month is compared before
// the day: 28 February still gives 29 although 28 is greater than 12.
TEST(EraDate, YearsSinceCountsCompletedYears) {
  EXPECT_EQ(YearsSince("h6 3 12", DateYmd{2024, 3, 11}), 29);
  EXPECT_EQ(YearsSince("h6 3 12", DateYmd{2024, 3, 12}), 30);
  EXPECT_EQ(YearsSince("h6 3 12", DateYmd{2024, 2, 28}), 29);
  EXPECT_EQ(YearsSince("s45 3 12", DateYmd{2024, 6, 1}), 54);
  // A date that does not parse must not read as an age of two thousand years.
  EXPECT_EQ(YearsSince("", DateYmd{2024, 6, 1}), -1);
  EXPECT_EQ(YearsSince("不明", DateYmd{2024, 6, 1}), -1);
  EXPECT_EQ(YearsSince("h6 13 1", DateYmd{2024, 6, 1}), -1);
}

// The result is year * 100 + month. The pinned 2024 decides the century: 24 becomes 2024, but 96
// would lie ahead and becomes 1996. Unlike ParseEraDate, a missing month is an error here.
TEST(EraDate, ParseYearMonthPlacesTheYearByToday) {
  clock_source::ScopedPin pin(2024, 6, 15);
  EXPECT_EQ(ParseYearMonth("24 6"), 202406);
  EXPECT_EQ(ParseYearMonth("  96   12"), 199612);
  EXPECT_EQ(ParseYearMonth("5 1"), 200501);
  EXPECT_EQ(ParseYearMonth("24"), -1);
  EXPECT_EQ(ParseYearMonth("24 13"), -1);
  EXPECT_EQ(ParseYearMonth("ab 6"), -1);
}

// Class 1 is a newborn counted in days, 2 lasts until the second birthday, 3 until the third, and
// 0 covers older patients and unreadable birth dates. Days across a month end are the rest of the
// birth month plus the visit day: 31 - 20 + 10 = 21 for the new year row.
TEST(EraDate, InfantAgeClass) {
  struct Case {
    const char* birth;
    DateYmd visit;
    int expected;
  } cases[] = {
      {"24 1 20", {2024, 2, 15}, 1},   // 11 + 15 = 26 days
      {"24 1 20", {2024, 2, 18}, 2},   // 29 days
      {"24 1 20", {2024, 1, 31}, 1},
      {"23 12 20", {2024, 1, 10}, 1},  // across the new year
      {"23 12 1", {2024, 1, 10}, 2},
      {"22 6 15", {2024, 6, 14}, 2},   // two years old tomorrow
      {"22 6 15", {2024, 6, 15}, 3},
      {"21 6 15", {2024, 6, 14}, 3},
      {"21 6 15", {2024, 6, 15}, 0},
      {"h1 1 8", {2024, 6, 15}, 0},
      {"", {2024, 6, 15}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.birth);
    EXPECT_EQ(InfantAgeClass(c.birth, c.visit), c.expected);
  }
}

TEST(EraDate, InfantAgeClassTakesMonthLengthsFromTheClinicTable) {
  // A table that gives February 31 days: 31 - 14 + 12 = 29 days.
  MonthLengthSource previous = SetMonthLengthSource([](int month) { return month == 2 ? 31 : 0; });
  EXPECT_EQ(InfantAgeClass("24 2 14", DateYmd{2024, 3, 12}), 2);
  SetMonthLengthSource(nullptr);
  EXPECT_EQ(InfantAgeClass("24 2 14", DateYmd{2024, 3, 12}), 1);  // the calendar: 29 - 14 + 12 = 27
  // The source outlives the test, so the earlier one is put back for whatever runs next.
  SetMonthLengthSource(previous);
}

}  // namespace
