#include "platform/clock.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace clock_source {

namespace {
std::mutex g_lock;
bool g_pinned = false;
LocalTime g_pin;

int WeekdayOf(int y, int m, int d) {
  // Sakamoto's method.
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}
}  // namespace

LocalTime Now() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_pinned) return g_pin;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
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

void Pin(const LocalTime* t) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_pinned = t != nullptr;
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

ScopedPin::~ScopedPin() { Pin(nullptr); }

}  // namespace clock_source
