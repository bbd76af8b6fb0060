// The timed reminders of the own work folder: the memo dialog adds them and
// the main client shows each one in a box when it falls due.
//
// The file "secretry" (CR LF after its first line):
//   "secretry", CR LF
//   the number of reminders, "%4d"
//   the reminders, each exactly 88 bytes "MMDDhhmm" and 80 of text, one after
//   the other without line ends
// A reminder whose month lies more than one month before the current month
// belongs to next year. In memory such a reminder carries its month raised
// by 20, so that it sorts after this year's; the file always holds the real
// month.
#pragma once

#include "core/era_date.h"

#include <string_view>

constexpr int kReminderKeyWidth = 8;   // MMDDhhmm
constexpr int kReminderTextWidth = 80;
constexpr int kReminderWidth = kReminderKeyWidth + kReminderTextWidth;
constexpr int kReminderMax = 100;
constexpr int kNextYearMonthOffset = 20;

struct ReminderListRecord {
  int count = 0;
  // Each entry is exactly kReminderWidth bytes and a NUL.
  char entries[kReminderMax][kReminderWidth + 1] = {};
};
extern ReminderListRecord ReminderList;

struct ReminderTime {
  int month = 0, day = 0, hour = 0, minute = 0;
};

// Month 1-12, day 1-31, hour 0-23, minute 0-59: anything else would not fit
// the two digits of its field and would shift every later reminder.
bool IsReminderTime(const ReminderTime& t);

// Builds the 88-byte entry of a reminder typed in currentMonth: the month
// raised by 20 when it lies more than a month back, the text cut to 80 bytes
// on a character boundary and padded with blanks. False for a time that is
// not IsReminderTime.
bool FormatReminder(const ReminderTime& t, std::string_view text, int currentMonth,
                    char (&entry)[kReminderWidth + 1]);

enum class ReminderAdd { kAdded, kListFull };
[[nodiscard]] ReminderAdd AddReminder(const char (&entry)[kReminderWidth + 1]);
// Drops entry i; the later ones move up.
void RemoveReminder(int i);

// Reads the own work folder's secretry into the list (at most kReminderMax
// entries, whole ones only). A missing file is created holding its first line
// only. Marks the list as read.
void ReadReminderFile(int currentMonth);
// Whether ReadReminderFile has run since the program (or the last
// ForgetReminders) began; the file must not be rewritten from a list that
// was never read.
bool RemindersRead();
// Empties the list and forgets that it was read (the main client's end,
// tests).
void ForgetReminders();

// Rewrites secretry from the list, each month as the file keeps it.
[[nodiscard]] bool WriteReminderFile();

// The key "MMDDhhmm" of a moment.
void ReminderKeyOf(const TodayInfo& now, char (&key)[kReminderKeyWidth + 1]);

// Moves entry i to one hour after now; at 23 o'clock it goes to 1 o'clock of
// the next day (the next month after its last day).
void PostponeReminder(int i, const TodayInfo& now);

// What the user answered to a due reminder: kDelete drops it, kPostpone
// moves it by an hour.
enum class DueAnswer { kDelete, kPostpone };
using DueReminderAsker = DueAnswer (*)(const char* entry);

// Shows every reminder whose key is at or before now, in list order, and
// applies the answers. A deleted entry's successor is not looked at in the
// same pass. Returns how many were due (the file must then be rewritten).
int HandleDueReminders(const TodayInfo& now, DueReminderAsker ask);
