// The local clock. Tests pin it so nothing depends on today's date.
#pragma once

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
  int hour = 0, minute = 0, second = 0;
};

namespace clock_source {

LocalTime Now();
// The weekday of a date of the Gregorian calendar (0 Sunday .. 6 Saturday);
// 0 for a month that is none.
int WeekdayOf(int year, int month, int day);
// Pins the clock to t (weekday is computed); a null pointer gives the real
// clock back.
void Pin(const LocalTime* t);
// Sets the clock to t and lets it run on from there (a scripted run of the
// program starts on a chosen day and its timers still see time pass). False,
// and the clock left as it was, when t is not a valid date and time.
bool StartAt(const LocalTime& t);

// Pins the clock for a scope.
class ScopedPin {
public:
  explicit ScopedPin(int year, int month, int day, int hour = 9, int minute = 0);
  ~ScopedPin();
  ScopedPin(const ScopedPin&) = delete;
  ScopedPin& operator=(const ScopedPin&) = delete;
};

}  // namespace clock_source
