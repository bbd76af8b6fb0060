/*
 * Gives the local time from one of three sources: a pinned moment, a clock started at a chosen
 * moment, or the system's own. Pin and StartAt choose the source and Now reads it, pinned first,
 * with the shared state held under g_lock. Choosing one source ends the other.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace clock_source {

int WeekdayOf(int y, int m, int d) {
  if (m < 1 || m > 12) return 0;
  // Sakamoto's method.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the year before, so that a leap day comes last: 1
  // January 2024 gives 2023 + 505 - 20 + 5 + 0 + 1 = 2514, remainder 1, a Monday.
  if (m < 3) y -= 1;
  return ((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7 + 7) % 7;
}

namespace {
std::mutex g_lock;
bool g_pinned = false;
LocalTime g_pin;
// A running clock: the moment it was started at, as seconds of a calendar
// without time zones, and when that was on the steady clock.
bool g_running = false;
std::time_t g_startSeconds = 0;
std::chrono::steady_clock::time_point g_startedAt;

LocalTime FromTm(const std::tm& tm) {
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.weekday = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}
}  // namespace

LocalTime Now() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_pinned) return g_pin;
    if (g_running) {
      auto elapsed = std::chrono::steady_clock::now() - g_startedAt;
      // Counted on the steady clock, so a change of the system's time does not make this clock
      // jump.
      std::time_t seconds = g_startSeconds + std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
      std::tm tm{};
      gmtime_r(&seconds, &tm);
      return FromTm(tm);
    }
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

bool StartAt(const LocalTime& t) {
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59 || t.year < 1900 || t.year > 9999)
    return false;
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // The calendar without time zones: no summer time moves the hours.
  std::time_t seconds = timegm(&tm);
  std::tm back{};
  gmtime_r(&seconds, &back);
  // timegm carries surplus days into the next month (31 June becomes 1 July), so a date that comes
  // back changed does not exist. The clock's state is still untouched here.
  if (back.tm_mday != t.day || back.tm_mon != t.month - 1) return false;  // 31 June
  std::lock_guard<std::mutex> guard(g_lock);
  g_pinned = false;
  g_running = true;
  g_startSeconds = seconds;
  g_startedAt = std::chrono::steady_clock::now();
  return true;
}

void Pin(const LocalTime* t) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_pinned = t != nullptr;
  // A null t therefore also ends a clock that StartAt set going.
  g_running = false;
  if (t) {
    g_pin = *t;
    if (g_pin.month >= 1 && g_pin.month <= 12) g_pin.weekday = WeekdayOf(g_pin.year, g_pin.month, g_pin.day);
  }
}

ScopedPin::ScopedPin(int year, int month, int day, int hour, int minute) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  Pin(&t);
}

// Goes back to the system's clock, whatever was set before the scope.
ScopedPin::~ScopedPin() { Pin(nullptr); }

}  // namespace clock_source
