/*
 * Turns a typed day and time into the day type and time class of a visit. VisitTimeTextFault
 * refuses what cannot be read, ReadVisitTimeText splits what passes into numbers and choice
 * letters, and ClassifyVisitTime weighs them against the consultation hours and the month table's
 * holidays. The functions share no state. Hour 0 with minute 0 is the agreed sign that the time
 * does not matter, so the reader and the classifier have to change together.
 */
#include "record/visit_time.h"

#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <cstring>

namespace {

constexpr int kFirstHolidayRecord = 14;
constexpr int kHolidayDateColumn = 32;

// A time field of the hours block: its characters up to the next blank, the
// ":" left out.
int TimeField(std::string_view field) {
  long value = 0;
  for (char c : field) {
    // Skipping what is no digit makes "9:00" and "900" both 900. The bound stops a long run of
    // digits at six places, before it could overflow.
    if (IsDigit(c) && value < 100000) value = value * 10 + (c - '0');
  }
  return static_cast<int>(value);
}

// The numbers of a text: runs of digits, whatever stands between them.
int ReadNumbers(std::string_view text, int (&numbers)[3]) {
  int count = 0;
  size_t i = 0;
  while (count < 3) {
    while (i < text.size() && !IsDigit(text[i])) ++i;
    if (i >= text.size()) break;
    size_t at = i;
    numbers[count++] = static_cast<int>(ReadDigits(text, at, 99999));
    i = at;
  }
  return count;
}

bool IsEntryLetter(char c) { return c == 'a' || c == 'b' || c == 't' || c == 'n'; }

// a and b share one field, so the one applied last stands; t and n each set a flag of their own.
void ApplyLetter(char c, VisitTimeEntry& entry) {
  if (c == 'a' || c == 'b') entry.visitLetter = c;
  if (c == 't') entry.nursingHome = true;
  if (c == 'n') entry.feeInNonPublic = true;
}

// The holiday record of the month table for the date key, or null.
const char* FindHoliday(const ItemTable* monthTable, int dateKey) {
  if (!monthTable) return nullptr;
  for (int i = kFirstHolidayRecord; i < monthTable->count; ++i) {
    const char* record = monthTable->Record(i);
    // Such a record is passed over and does not end the search; later records are still compared.
    if (record[0] == 0x1A) continue;
    // The loader ends the name with a NUL; the date keeps its column.
    const char* date = record + kHolidayDateColumn;
    // strnlen keeps the view inside the record even when no NUL follows the date.
    std::string_view text(date, strnlen(date, kItemRecordWidth - kHolidayDateColumn));
    size_t at = text.find_first_not_of(' ');
    if (at != std::string_view::npos && IsDigit(text[at]) && ReadDigits(text, at) == dateKey) return record;
  }
  return nullptr;
}

// The holiday's name: the record up to the blanks before its date.
std::string HolidayName(const char* record) {
  std::string_view text(record, strnlen(record, kHolidayDateColumn));
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace

ConsultationHours BuiltInConsultationHours() {
  ConsultationHours hours;
  for (int day = 0; day < 7; ++day) {
    int(&t)[4] = hours.times[day];
    if (day == 0) {
      t[0] = t[1] = t[2] = t[3] = kClosedTime;
    } else if (day == 6) {
      t[0] = 900, t[1] = 1200, t[2] = kClosedTime, t[3] = kClosedTime;
    } else {
      // Morning end and afternoon start are equal, so no time falls into a midday gap.
      t[0] = 900, t[1] = 1200, t[2] = 1200, t[3] = 2000;
    }
  }
  return hours;
}

// Writes straight into hours, day by day, so a text that ends after Wednesday's line leaves
// Thursday to Saturday as the caller filled them.
void ReadConsultationHours(std::string_view iniText, ConsultationHours& hours) {
  size_t amp = iniText.find('&');
  if (amp == std::string_view::npos) return;
  size_t at = iniText.find('\n', amp);
  for (int day = 0; day < 7; ++day) {
    if (at == std::string_view::npos || at + 1 >= iniText.size()) return;  // the file ends: later days keep theirs
    size_t start = at + 1;
    at = iniText.find('\n', start);
    std::string_view line = iniText.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t i = 0;
    bool closed = false;
    for (int field = 0; field < 4; ++field) {
      while (i < line.size() && line[i] == ' ') ++i;
      // Once a field fails, the rest of the day is closed too: "900 1200 -" gives 900, 1200, 2400,
      // 2400, and an empty line closes the whole day.
      if (closed || i >= line.size() || !IsDigit(line[i])) {
        closed = true;
        hours.times[day][field] = kClosedTime;
        continue;
      }
      size_t end = line.find(' ', i);
      if (end == std::string_view::npos) end = line.size();
      hours.times[day][field] = TimeField(line.substr(i, end - i));
      i = end;
    }
  }
}

ConsultationHours LoadConsultationHours() {
  // The built-in hours must come first, since the file may hold no block or only some of the days.
  ConsultationHours hours = BuiltInConsultationHours();
  std::string text;
  if (files::ReadFile("mok.ini", text)) ReadConsultationHours(text, hours);
  return hours;
}

VisitTimeEntry ReadVisitTimeText(std::string_view text) {
  VisitTimeEntry entry;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return entry;
  // A text that opens with a letter is not searched for numbers, so hasDay stays false.
  if (IsEntryLetter(text[0])) {
    // Only the letters of the dialog's choices: the preset date stands.
    for (char c : text) ApplyLetter(c, entry);
    return entry;
  }
  // Letters are peeled off the end: "13 9 30bt" sets nursingHome, then visitLetter b, and leaves
  // "13 9 30" for the numbers.
  while (!text.empty() && IsEntryLetter(text.back())) {
    ApplyLetter(text.back(), entry);
    text.remove_suffix(1);
  }
  int numbers[3] = {0, 0, 0};
  int count = ReadNumbers(text, numbers);
  if (count == 0) return entry;
  entry.hasDay = true;
  entry.day = numbers[0];
  if (count == 1) {
    entry.hour = entry.minute = 0;  // the time does not matter
  } else {
    entry.hour = numbers[1];
    // Minute 1 keeps "13 0" apart from a day typed alone: 0:01 is classed as late night, while
    // 0:00 would mean no time at all.
    entry.minute = count == 3 ? numbers[2] : 1;
  }
  return entry;
}

// Takes the text as typed, before ReadVisitTimeText, which passes over strange characters without
// a word. The message is a string literal, so the caller must not free it.
const char* VisitTimeTextFault(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return nullptr;
  constexpr const char* kNotRead = "日 時 分は数字を半角スペースで区切って入れて下さい。";
  if (IsEntryLetter(text[0])) {
    // The choices' letters alone: nothing else may stand with them.
    for (char c : text)
      if (!IsEntryLetter(c) && c != ' ') return kNotRead;
    return nullptr;
  }
  while (!text.empty() && (IsEntryLetter(text.back()) || text.back() == ' ')) text.remove_suffix(1);
  int count = 0;
  int numbers[3] = {0, 0, 0};
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // A colon or a fourth number ends here: "13 9:30" is refused.
    if (!IsDigit(text[i]) || count == 3) return kNotRead;
    size_t at = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i - at > 4) return kNotRead;
    numbers[count++] = static_cast<int>(ReadDigits(text, at, 9999));
  }
  // With two numbers the minute is still 0 and passes; a day alone has no time to check.
  if (count >= 2 && (numbers[1] > 24 || numbers[2] > 59)) return "時は 0 から 24、分は 0 から 59 で入れて下さい。";
  return nullptr;
}

// Later steps overrule earlier ones: hours, then Sunday or holiday, then late night, and last the
// time that does not matter. Changing the order changes the result.
VisitClass ClassifyVisitTime(const ConsultationHours& hours, int weekday, int month, int day, int hour, int minute,
                             const ItemTable* monthTable) {
  VisitClass out;
  // The remainder of a negative number is negative in C++; adding 7 turns -1 into 6, a valid row.
  int w = ((weekday % 7) + 7) % 7;
  int w0 = w;
  out.dayType = w;
  int t = hour * 100 + minute;
  const int(&row)[4] = hours.times[w];
  // The limits themselves count as open: with 900, 1200, 1200, 2000 a visit at 20:00 is within the
  // hours and one at 20:01 outside. A closed Saturday afternoon runs from 1200 to 2400, so 13:00
  // is outside.
  if (t < row[0] || (t > row[1] && t < row[2]) || t > row[3]) {
    out.dayType = kDayTypeOutsideHours;
  } else {
    bool evening = hour >= 18 && hour <= 21;
    bool early = hour >= 6 && hour <= 7;
    bool saturdayAfternoon = w == 6 && hour >= 12 && hour <= 21;
    // Reached only within the hours: a weekday visit at 19:00 keeps its weekday as day type and
    // gets the evening class.
    if (evening || early || saturdayAfternoon) out.timeClass = kTimeClassEvening;
  }
  int dateKey = month * 100 + day;
  if (w == 0) {
    out.timeClass = kTimeClassHoliday;
    dateKey = 0;
  }
  if (const char* holiday = FindHoliday(monthTable, dateKey)) {
    out.dayType = kDayTypeHoliday;
    out.timeClass = kTimeClassHoliday;
    // w0 holds the day's own type, which the last step needs after late night has overwritten
    // dayType.
    w0 = kDayTypeHoliday;
    out.holidayText = HolidayName(holiday);
  } else if (dateKey == 0 && out.dayType == kDayTypeOutsideHours) {
    // Only a Sunday has date key 0. Within Sunday hours the day type stays 0, though the time
    // class is already the holiday one.
    out.dayType = kDayTypeHoliday;
    out.timeClass = kTimeClassHoliday;
    w0 = kDayTypeHoliday;
    out.holidayText = "日曜日";
  }
  // Late night replaces a holiday's type and class, but holidayText keeps the name.
  if ((hour >= 22 && hour <= 24) || (hour >= 0 && hour <= 5)) {
    out.dayType = kDayTypeLateNight;
    out.timeClass = kTimeClassLateNight;
  }
  if (hour == 0 && minute == 0) {
    // The time does not matter: the day's own type, and no time-of-day
    // addition (a holiday stays a holiday).
    out.dayType = w0;
    out.timeClass = w0 == kDayTypeHoliday ? kTimeClassHoliday : 0;
  }
  return out;
}

std::string HolidayTextOn(int year, int month, int day, const ItemTable* monthTable) {
  // The table goes first, so a listed holiday that falls on a Sunday is given by its own name.
  if (const char* holiday = FindHoliday(monthTable, month * 100 + day)) return HolidayName(holiday);
  return clock_source::WeekdayOf(year, month, day) == 0 ? "日曜日" : "";
}
