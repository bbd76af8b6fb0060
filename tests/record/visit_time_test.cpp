#include "record/visit_time.h"

#include "core/reference_tables.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A month table of 2026: record 0 its name, 1 the year, 2 to 13 the months'
// last day and its weekday, then the holidays.
class MonthTable {
public:
  MonthTable() {
    Add("cal2026.yak");
    Add("2026");
    const char* months[] = {"31 6", "28 6", "31 2", "30 4", "31 0", "30 2",
                            "31 5", "31 1", "30 3", "31 6", "30 1", "31 4"};
    for (const char* m : months) Add(m);
    Holiday("元日", 101);
    Holiday("成人の日", 112);
    Holiday("天皇誕生日", 223);
    Add("\x1A");
    table.records = rows;
    table.count = count;
  }
  ItemTable table;

private:
  void Add(const char* text) { std::snprintf(rows[count++], kItemRecordWidth, "%s", text); }
  // As the table loader keeps a holiday: its name ended by a NUL, the date
  // at column 32.
  void Holiday(const char* name, int date) {
    std::snprintf(rows[count], kItemRecordWidth, "%-32s%d", name, date);
    *std::strchr(rows[count++], ' ') = '\0';
  }
  char rows[20][kItemRecordWidth] = {};
  int count = 0;
};

// The day type and time class of a visit with the built-in hours: weekday,
// date and time, as each rule of the hours, Sundays, holidays and late night
// gives them.
TEST(VisitTime, DayTypeAndTimeClass) {
  MonthTable months;
  ConsultationHours hours = BuiltInConsultationHours();
  struct Case {
    const char* why;
    int weekday, month, day, hour, minute;
    int dayType, timeClass;
    const char* holiday;
  } cases[] = {
      {"Monday morning, within the hours", 1, 12, 14, 10, 0, 1, 0, ""},
      {"Monday 12:00 exactly: the ends belong to the hours", 1, 12, 14, 12, 0, 1, 0, ""},
      {"Monday 19:00: evening within the hours", 1, 12, 14, 19, 0, 1, 8, ""},
      {"Monday 7:30: before the hours", 1, 12, 14, 7, 30, 8, 0, ""},
      {"Monday 20:30: after the hours", 1, 12, 14, 20, 30, 8, 0, ""},
      {"Saturday 11:00: within the morning", 6, 12, 12, 11, 0, 6, 0, ""},
      {"Saturday 13:00: the afternoon is closed", 6, 12, 12, 13, 0, 8, 0, ""},
      {"Sunday 10:00", 0, 12, 13, 10, 0, 7, 7, "日曜日"},
      {"a national holiday on a weekday within the hours", 1, 1, 12, 10, 0, 7, 7, "成人の日"},
      {"a holiday late at night is late night", 1, 1, 12, 23, 0, 9, 9, "成人の日"},
      {"weekday 23:30: late night", 3, 12, 16, 23, 30, 9, 9, ""},
      {"weekday 5:59: late night", 3, 12, 16, 5, 59, 9, 9, ""},
      {"a day typed alone (0:00): the weekday, no time addition", 3, 12, 16, 0, 0, 3, 0, ""},
      {"a Sunday typed alone stays a holiday", 0, 12, 13, 0, 0, 7, 7, "日曜日"},
      {"a holiday typed alone stays a holiday", 1, 2, 23, 0, 0, 7, 7, "天皇誕生日"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitClass v = ClassifyVisitTime(hours, c.weekday, c.month, c.day, c.hour, c.minute, &months.table);
    EXPECT_EQ(v.dayType, c.dayType);
    EXPECT_EQ(v.timeClass, c.timeClass);
    EXPECT_EQ(v.holidayText, c.holiday);
  }
}

// The hours block of mok.ini: "9:00" and "900" alike, a field that is not a
// time closes the day from there, a short line closes its remaining fields,
// and the days the file does not reach keep the built-in hours.
TEST(VisitTime, HoursBlockOfTheSettings) {
  std::string ini =
      "[mok]\r\nclinic=x\r\n& hours\r\n"
      "- - - - \r\n"
      "9:00 12:30 - 18:00 \r\n"
      "830 1200 1400 1900 \r\n"
      "9:00 12:00\r\n";
  ConsultationHours hours = BuiltInConsultationHours();
  ReadConsultationHours(ini, hours);
  const int expected[7][4] = {
      {2400, 2400, 2400, 2400}, {900, 1230, 2400, 2400}, {830, 1200, 1400, 1900}, {900, 1200, 2400, 2400},
      {900, 1200, 1200, 2000},  {900, 1200, 1200, 2000}, {900, 1200, 2400, 2400},
  };
  for (int d = 0; d < 7; ++d) {
    for (int f = 0; f < 4; ++f) EXPECT_EQ(hours.times[d][f], expected[d][f]) << "day " << d << " field " << f;
  }
  // Without "&" nothing changes.
  ConsultationHours plain = BuiltInConsultationHours();
  ReadConsultationHours("[mok]\r\nclinic=x\r\n", plain);
  EXPECT_EQ(plain.times[1][3], 2000);

  // Read from the mok.ini of the current folder.
  TempFolder dir;
  ASSERT_TRUE(WriteExactFile(dir.path() + "/mok.ini", ini));
  ScopedCurrentFolder here(dir.path());
  EXPECT_EQ(LoadConsultationHours().times[2][2], 1400);
}

// The typed day and time with the letters of the dialog's choices.
TEST(VisitTime, TypedDayAndTime) {
  struct Case {
    const char* text;
    bool hasDay;
    int day, hour, minute;
    char letter;
    bool nursingHome, nonPublic;
  } cases[] = {
      {"", false, 0, 0, 0, 0, false, false},
      {"15 10 30", true, 15, 10, 30, 0, false, false},
      {"15", true, 15, 0, 0, 0, false, false},           // the time does not matter
      {"15 10", true, 15, 10, 1, 0, false, false},       // an hour alone takes minute 1
      {"15 0 0", true, 15, 0, 0, 0, false, false},
      {"15 9 5at", true, 15, 9, 5, 'a', true, false},    // radio "a" and the nursing-home box
      {"32 10 0n", true, 32, 10, 0, 0, false, true},
      {"bt", false, 0, 0, 0, 'b', true, false},          // only the choices: the preset date stands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VisitTimeEntry e = ReadVisitTimeText(c.text);
    EXPECT_EQ(e.hasDay, c.hasDay);
    if (c.hasDay) {
      EXPECT_EQ(e.day, c.day);
      EXPECT_EQ(e.hour, c.hour);
      EXPECT_EQ(e.minute, c.minute);
    }
    EXPECT_EQ(e.visitLetter, c.letter);
    EXPECT_EQ(e.nursingHome, c.nursingHome);
    EXPECT_EQ(e.feeInNonPublic, c.nonPublic);
  }
}

// What the visit dialog refuses of a typed day and time, with the message,
// and what it lets through.
TEST(VisitTime, TypingsThatDoNotReadAreRefused) {
  const char* notRead = "日 時 分は数字を半角スペースで区切って入れて下さい。";
  const char* range = "時は 0 から 24、分は 0 から 59 で入れて下さい。";
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", nullptr},
      {"   ", nullptr},
      {"15", nullptr},
      {"15 10", nullptr},
      {"15 10 30", nullptr},
      {" 15  10  30 ", nullptr},
      {"15 0 0", nullptr},
      {"15 24 0", nullptr},
      {"15 9 5at", nullptr},   // the choices' letters after the time
      {"15 9 5 ab", nullptr},
      {"bt", nullptr},
      {"13 1O 30", notRead},   // a letter O for a zero: read as 1:30 at night
      {"13 10 3O", notRead},
      {"l3 10 30", notRead},
      {"13 10 30x", notRead},
      {"13:10:30", notRead},
      {"13 10 30 5", notRead},  // a fourth number
      {"13 10 00030", notRead},
      {"-1 10 30", notRead},
      {"a 13 10", notRead},    // a choice's letter before the time
      {"13 25 0", range},
      {"13 10 60", range},
      {"13 99", range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* fault = VisitTimeTextFault(c.text);
    EXPECT_EQ(fault ? std::string(fault) : "", c.fault ? std::string(c.fault) : "");
  }
}

}  // namespace
