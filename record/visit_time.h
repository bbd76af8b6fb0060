// The day and time of a visit: the clinic's consultation hours from mok.ini,
// the day and time as the clerk types them, and the day type and time class
// that the fee computation turns into its time-of-day additions.
//
// Nothing here asks or shows anything: the visit's beginning asks and then
// hands the answers to these functions, so the rules are tested as a table.
#pragma once

#include <string>
#include <string_view>

struct ItemTable;

// Day types of a visit: 0 to 6 the weekday (0 Sunday), then these.
constexpr int kDayTypeHoliday = 7;
constexpr int kDayTypeOutsideHours = 8;
constexpr int kDayTypeLateNight = 9;
// Time classes: 0, or these.
constexpr int kTimeClassHoliday = 7;
constexpr int kTimeClassEvening = 8;    // evening or early morning within the hours
constexpr int kTimeClassLateNight = 9;

// Times as hour * 100 + minute; 2400 closes a day from that field on.
constexpr int kClosedTime = 2400;

// Per weekday (0 Sunday to 6 Saturday): morning start, morning end,
// afternoon start, afternoon end.
struct ConsultationHours {
  int times[7][4];
};

// Monday to Friday 9:00-12:00 and 12:00-20:00, Saturday morning, Sunday closed.
ConsultationHours BuiltInConsultationHours();

// The hours block of a mok.ini text: from the line of its first "&" the next
// seven lines, Sunday to Saturday, four times each ("9:00" or "900"); a
// field that is not a time closes the day from there. Days the block does
// not reach keep what hours held.
void ReadConsultationHours(std::string_view iniText, ConsultationHours& hours);

// The hours of the clinic: the built-in ones, with the block of the
// mok.ini in the current folder over them when there is one.
ConsultationHours LoadConsultationHours();

// What the clerk typed for the day and time of a visit, with the letters
// the visit dialog appends for its check boxes and radio buttons.
struct VisitTimeEntry {
  bool hasDay = false;  // false: the preset date and time stand
  int day = 0, hour = 0, minute = 0;
  char visitLetter = 0;        // "a" or "b", or 0
  bool nursingHome = false;    // "t"
  bool feeInNonPublic = false; // "n"
};

// Reads "D H M" (blanks between), "D" alone, an empty text, and the trailing
// letters a, b, t, n. A day typed alone means that the time does not matter:
// hour 0 and minute 0, so no time-of-day addition is taken; an hour without
// its minute takes minute 1.
VisitTimeEntry ReadVisitTimeText(std::string_view text);

// Why a typed day and time (half-width, the choices' letters after it) is
// refused, as the message that tells the clerk; null when it reads. Before
// the letters stand only digits and blanks, at most three numbers: a letter
// among them ("13 1O 30") would otherwise be passed over and the time read
// as another one. The hour is 0 to 24, the minute 0 to 59.
const char* VisitTimeTextFault(std::string_view text);

// The visit's day type and time class, from its weekday and time and the
// clinic's hours, and its holiday (from the month table's holiday records)
// or Sunday.
struct VisitClass {
  int dayType = 0;
  int timeClass = 0;
  std::string holidayText;  // the holiday's name, "日曜日", or empty
};
// weekday: the visit day's weekday (0 Sunday). monthTable: the month table
// (records from 14 on are holidays: the name, and month * 100 + day at
// column 32); null for none.
VisitClass ClassifyVisitTime(const ConsultationHours& hours, int weekday, int month, int day, int hour, int minute,
                             const ItemTable* monthTable);
// What the additions box names a holiday visit of this date by, as on the
// day it was begun: the holiday's name from the month table, "日曜日" on a
// Sunday, or empty.
std::string HolidayTextOn(int year, int month, int day, const ItemTable* monthTable);
