/*
 * Keeps the timed reminders in one fixed array, ReminderList, and moves them between that array
 * and the file. An entry starts with eight digits in the order month, day, hour, minute, so
 * comparing bytes compares times, and both the due check and postponing work on that prefix alone.
 * Next year's months are raised on the way in and lowered again on the way out. WriteReminderFile
 * writes whatever the list holds, so a caller asks RemindersRead first.
 */
#include "core/reminder_list.h"

#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>
#include <string>

ReminderListRecord ReminderList;

namespace {

const char kFileName[] = "secretry";
constexpr int kCountWidth = 4;

bool g_read = false;

// The name is appended as it is, so the folder setting has to end with its own separator.
std::string ReminderFilePath() { return std::string(Settings.wpath[0]) + kFileName; }

// Gives -1 unless both characters are digits; ReadReminderFile then leaves that entry's month
// alone.
int TwoDigits(const char* p) {
  if (!IsDigit(p[0]) || !IsDigit(p[1])) return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// Each field keeps its two digits whatever the number.
int TwoDigitField(int value) { return ((value % 100) + 100) % 100; }

// Overwrites just the eight key bytes and adds no NUL, so the text behind the key survives when an
// entry is postponed.
void PutKey(char* entry, int month, int day, int hour, int minute) {
  char key[16];
  std::snprintf(key, sizeof key, "%02d%02d%02d%02d", TwoDigitField(month), TwoDigitField(day), TwoDigitField(hour),
                TwoDigitField(minute));
  std::memcpy(entry, key, kReminderKeyWidth);
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

}  // namespace

bool IsReminderTime(const ReminderTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59;
}

bool FormatReminder(const ReminderTime& t, std::string_view text, int currentMonth,
                    char (&entry)[kReminderWidth + 1]) {
  if (!IsReminderTime(t)) return false;
  // Typed in March, January (1 < 2) becomes 21, while February stays 2 and counts as this year's,
  // already past.
  int month = t.month < currentMonth - 1 ? t.month + kNextYearMonthOffset : t.month;
  std::memset(entry, ' ', kReminderWidth);
  entry[kReminderWidth] = '\0';
  PutKey(entry, month, t.day, t.hour, t.minute);
  // Without a NUL, find gives npos and the minimum keeps the whole text.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  size_t keep = sjis::SafeCutLength(text, kReminderTextWidth);
  std::memcpy(entry + kReminderKeyWidth, text.data(), keep);
  return true;
}

ReminderAdd AddReminder(const char (&entry)[kReminderWidth + 1]) {
  if (ReminderList.count >= kReminderMax) return ReminderAdd::kListFull;
  std::memcpy(ReminderList.entries[ReminderList.count], entry, sizeof entry);
  ReminderList.entries[ReminderList.count][kReminderWidth] = '\0';
  ++ReminderList.count;
  return ReminderAdd::kAdded;
}

void RemoveReminder(int i) {
  if (i < 0 || i >= ReminderList.count) return;
  for (int j = i; j + 1 < ReminderList.count; ++j)
    std::memcpy(ReminderList.entries[j], ReminderList.entries[j + 1], sizeof ReminderList.entries[j]);
  // Lowered first, so that the index below names the slot the move has vacated.
  --ReminderList.count;
  std::memset(ReminderList.entries[ReminderList.count], 0, sizeof ReminderList.entries[0]);
}

void ReadReminderFile(int currentMonth) {
  ReminderList = ReminderListRecord{};
  // Set before the file is opened, so a missing or too short file also counts as read, with an
  // empty list.
  g_read = true;
  std::string text;
  if (!files::ReadFile(ReminderFilePath(), text)) {
    // Losing this write only means the file is made again next time.
    (void)files::ReplaceFile(ReminderFilePath(), std::string(kFileName) + "\r\n");
    return;
  }
  size_t lineEnd = text.find('\n');
  if (lineEnd == std::string::npos) return;
  std::string_view rest = std::string_view(text).substr(lineEnd + 1);
  if (rest.size() < static_cast<size_t>(kCountWidth)) return;
  int count = 0;
  std::sscanf(std::string(rest.substr(0, kCountWidth)).c_str(), "%d", &count);
  rest.remove_prefix(kCountWidth);
  // Only whole entries are taken, and no more than the list holds.
  int whole = static_cast<int>(rest.size() / kReminderWidth);
  // The number in the file is not relied on: with 250 bytes left, 250 / 88 allows 2 entries and
  // the 74 bytes over are dropped.
  if (count > whole) count = whole;
  if (count > kReminderMax) count = kReminderMax;
  for (int i = 0; i < count; ++i) {
    char* entry = ReminderList.entries[i];
    std::memcpy(entry, rest.data() + static_cast<size_t>(i) * kReminderWidth, kReminderWidth);
    entry[kReminderWidth] = '\0';
    int month = TwoDigits(entry);
    // Adding 2 to the tens digit raises the month by 20: "02" read in May becomes "22".
    if (month >= 0 && month < currentMonth - 1) entry[0] = static_cast<char>(entry[0] + 2);
  }
  ReminderList.count = count < 0 ? 0 : count;
}

bool RemindersRead() { return g_read; }

void ForgetReminders() {
  ReminderList = ReminderListRecord{};
  g_read = false;
}

bool WriteReminderFile() {
  std::string out = std::string(kFileName) + "\r\n";
  char count[16];
  std::snprintf(count, sizeof count, "%4d", ReminderList.count);
  out += count;
  for (int i = 0; i < ReminderList.count; ++i) {
    std::string entry(ReminderList.entries[i], kReminderWidth);
    // Next year's reminders are held with their month raised by 20.
    if (entry[0] > '1') entry[0] = static_cast<char>(entry[0] - 2);
    out += entry;
  }
  return files::ReplaceFile(ReminderFilePath(), out);
}

void ReminderKeyOf(const TodayInfo& now, char (&key)[kReminderKeyWidth + 1]) {
  PutKey(key, now.month, now.day, now.hour, now.minute);
  key[kReminderKeyWidth] = '\0';
}

// Counts from now and not from the entry's old time, so a reminder long overdue still moves into
// the future.
void PostponeReminder(int i, const TodayInfo& now) {
  if (i < 0 || i >= ReminderList.count) return;
  int month = now.month, day = now.day, hour = now.hour + 1;
  if (now.hour >= 23) {
    // The night is skipped: a reminder put off at 23:40 comes back at 1:40.
    hour = 1;
    if (++day > DaysInMonth(now.year, now.month)) {
      day = 1;
      // Put off on 31 December at 23:40, the key becomes "21010140", which sorts after "12312340"
      // and so is not due at once.
      month = now.month == 12 ? 1 + kNextYearMonthOffset : now.month + 1;
    }
  }
  PutKey(ReminderList.entries[i], month, day, hour, now.minute);
}

int HandleDueReminders(const TodayInfo& now, DueReminderAsker ask) {
  char key[kReminderKeyWidth + 1];
  ReminderKeyOf(now, key);
  int due = 0;
  for (int i = 0; i < ReminderList.count; ++i) {
    // A key equal to the present minute is due as well.
    if (std::memcmp(ReminderList.entries[i], key, kReminderKeyWidth) > 0) continue;
    ++due;
    if (ask(ReminderList.entries[i]) == DueAnswer::kDelete) {
      RemoveReminder(i);
    } else {
      // The entry keeps its place in the list, which is not sorted by time; that is why the loop
      // looks at later entries instead of stopping at the first one not yet due.
      PostponeReminder(i, now);
    }
  }
  return due;
}
