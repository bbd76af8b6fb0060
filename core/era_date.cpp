/*
 * Turns chart date text into numbers and derives ages, era years and infant classes from them.
 * YearsSince and InfantAgeClass both go through ParseEraDate, passing the year of the later date
 * as the reference that settles two-digit years. The era table serves both directions, so its
 * order matters: ToEraYear picks entries by position. The only state kept between calls is the
 * installed month-length source.
 */
#include "core/era_date.h"

#include "core/text_convert.h"
#include "platform/clock.h"

#include <cstring>

namespace {

struct Era {
  char letter;
  int offset;     // era year + offset = western year
  int lastYear;   // the largest era year accepted; 0 for no limit
  const char* name;
};

// 令和 has no last year: its limit is the reference year.
const Era kEras[] = {
    {'m', 1867, 45, "明治"}, {'t', 1911, 15, "大正"}, {'s', 1925, 64, "昭和"},
    {'h', 1988, 31, "平成"}, {'r', 2018, 0, "令和"},
};

// A two-digit year placed in the hundred years that end with referenceYear.
int PlaceTwoDigitYear(int yy, int referenceYear) {
  // With reference year 2024, 24 gives 2024 and 25 gives 1925.
  int century = referenceYear / 100 * 100;
  return yy > referenceYear % 100 ? century - 100 + yy : century + yy;
}

MonthLengthSource g_monthLength = nullptr;

int CalendarMonthLength(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

}  // namespace

int ParseEraDate(std::string_view text, DateYmd& date, int referenceYear, int convert) {
  size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  // The caller's date is overwritten from here on, even when the text is refused later.
  date.year = 0;
  date.month = 1;
  date.day = 1;

  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return -1;
  char letter = text[i];
  if (IsDigit(letter)) {
    // 'a' marks a date without an era letter; no era in the table uses it.
    letter = 'a';
  } else if (static_cast<unsigned char>(letter) < 0x60) {
    // Capitals become small letters: 'H' (0x48) plus 32 is 'h' (0x68).
    letter = static_cast<char>(letter + 32);
  }
  const Era* era = nullptr;
  if (letter != 'a') {
    for (const Era& e : kEras)
      if (e.letter == letter) era = &e;
    if (!era) return -1;
  }

  // A missing month or day counts as 1, so "h6" reads as the first of January.
  long numbers[3] = {0, 1, 1};
  int found = 0;
  size_t pos = 0;
  size_t after = 0;
  while (found < 3) {
    while (pos < text.size() && !IsDigit(text[pos])) ++pos;
    if (pos >= text.size()) break;
    numbers[found++] = ReadDigits(text, pos);
    after = pos;
  }
  date.year = static_cast<int32_t>(numbers[0]);
  date.month = static_cast<int32_t>(numbers[1]);
  date.day = static_cast<int32_t>(numbers[2]);

  if (era) {
    // With reference year 2024, 令和 is accepted up to 2024 - 2018 = 6.
    long limit = era->lastYear != 0 ? era->lastYear : referenceYear - era->offset;
    if (date.year > limit) return -1;
  }
  if (convert == 0) return static_cast<int>(after);

  if (era) {
    date.year += era->offset;
  } else {
    date.year = PlaceTwoDigitYear(date.year % 100, referenceYear);
  }
  if (date.year < 0 || date.year > 2100 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
    return -1;
  return static_cast<int>(after);
}

int ToEraYear(DateYmd& date, char* eraName, size_t nameSize, bool codeFlag) {
  // The date as one number, yyyymmdd, compared with the first day of each following era. 1989/1/7
  // gives 19890107, still below 19890108, and so becomes 昭和 64.
  long key = static_cast<long>(date.year) * 10000 + date.month * 100 + date.day;
  int index;
  if (key < 19120730)
    index = 0;
  else if (key < 19261225)
    index = 1;
  else if (key < 19890108)
    index = 2;
  else if (key < 20190501)
    index = 3;
  else
    index = 4;
  const Era& era = kEras[index];
  if (eraName && nameSize > 0) {
    size_t n = std::strlen(era.name);
    if (n >= nameSize) n = 0;  // a name cut in half would be a wrong name
    std::memcpy(eraName, era.name, n);
    eraName[n] = '\0';
  }
  date.year -= era.offset;
  int number = index + 1;
  // 平成 has index 3, hence number 4 and claim code 7.
  return codeFlag ? number * 2 - 1 : number;
}

int GetToday(TodayInfo& today) {
  LocalTime now = clock_source::Now();
  today.year = now.year;
  today.month = now.month;
  today.day = now.day;
  today.weekday = now.weekday;
  today.hour = now.hour;
  today.minute = now.minute;
  return today.minute;
}

int YearsSince(std::string_view text, const DateYmd& date) {
  if (text.size() > 50) text = text.substr(0, 50);
  DateYmd born;
  // The visit year as reference keeps a two-digit birth year from landing after it: "30 1 1" seen
  // in 2024 is 1930.
  if (ParseEraDate(text, born, date.year, 1) < 0) return -1;
  int years = date.year - born.year;
  if (date.month < born.month || (date.month == born.month && date.day < born.day)) --years;
  return years;
}

long ParseYearMonth(const char* text) {
  TodayInfo today;
  GetToday(today);
  const char* p = text;
  auto token = [&p](long& value) {
    while (*p == ' ') ++p;
    if (!IsDigit(*p)) return false;
    std::string_view rest(p);
    size_t position = 0;
    value = ReadDigits(rest, position);
    p += position;
    // A number must end at a blank or the end, so "24/6" is refused. Text after the month's blank
    // is ignored.
    return *p == '\0' || *p == ' ';
  };
  long year = 0;
  long month = 0;
  if (!token(year) || !token(month) || month < 1 || month > 12) return -1;
  return static_cast<long>(PlaceTwoDigitYear(static_cast<int>(year % 100), today.year)) * 100 + month;
}

int InfantAgeClass(std::string_view birthText, const DateYmd& visit) {
  DateYmd birth;
  if (ParseEraDate(birthText, birth, visit.year, 1) < 0) return 0;
  int length = g_monthLength ? g_monthLength(birth.month) : 0;
  if (length <= 0) length = CalendarMonthLength(birth.year, birth.month);

  int difference = visit.year - birth.year;
  // Days from birth to visit across one month end: born January 20, seen February 10 gives 31 - 20
  // + 10 = 21. It holds only for neighbouring months, which the cases below check first.
  int days = (length - birth.day) + visit.day;
  bool beforeBirthday = visit.month < birth.month || (visit.month == birth.month && visit.day < birth.day);
  // Calendar years are corrected by the birthday: born 2022/6/2, a visit on 2024/6/1 is still
  // class 2, and the next day is class 3.
  switch (difference) {
    case 0:
      if (visit.month == birth.month && visit.day - birth.day < 28) return 1;
      if (visit.month == birth.month + 1 && days < 28) return 1;
      return 2;
    case 1:
      return (birth.month == 12 && visit.month == 1 && days < 28) ? 1 : 2;
    case 2:
      return beforeBirthday ? 2 : 3;
    case 3:
      return beforeBirthday ? 3 : 0;
    default:
      return 0;
  }
}

// Passing back the returned source restores the earlier state; null returns to the calendar.
MonthLengthSource SetMonthLengthSource(MonthLengthSource source) {
  MonthLengthSource previous = g_monthLength;
  g_monthLength = source;
  return previous;
}
