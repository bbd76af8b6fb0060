#include "core/mok_client.h"

#include "core/era_date.h"
#include "core/program_state.h"
#include "core/received_list.h"
#include "core/reference_tables.h"
#include "core/reminder_list.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned kFirstTick = 3000;
constexpr unsigned kNextTick = 2000;
constexpr int kGreetingFontHeight = 100;
constexpr int kListFontHeight = 50;
const char kFontFace[] = "ＭＳ ゴシック";

// Heights are in printer units; the display rate is at least 1 once the
// settings are read, and a window painted before that uses 1.
int ScreenHeight(int printerUnits) { return printerUnits / (Settings.displayrate < 1 ? 1 : Settings.displayrate); }

DueAnswer AskAboutReminder(const char* entry) {
  MessageBeep(MB_ICONQUESTION);
  std::string text = std::string(entry) + "\n\n\nこのメモを消しますか。";
  return MessageBox(nullptr, text.c_str(), "メモ", MB_YESNO) == IDYES ? DueAnswer::kDelete : DueAnswer::kPostpone;
}

}  // namespace

MokClient::MokClient(TWindow* parent, const char* title) : TWindow(parent, title) {
  ClearReceivedList();
  MainClient = this;
  ForgetReminders();
}

MokClient::~MokClient() {
  if (MainClient == this) MainClient = nullptr;
  ForgetReminders();
}

void MokClient::CleanupWindow() {
  FreeReferenceTables();
  TWindow::CleanupWindow();
}

void MokClient::Paint(TDC& dc, bool, const TRect&) {
  if (!firstPaintDone_) {
    dc.SelectFont(kFontFace, ScreenHeight(kGreetingFontHeight));
    TodayInfo today;
    GetToday(today);
    char line[96];
    std::snprintf(line, sizeof line, "%02d 年 %d 月 %d 日 %d 時 %d 分 ", today.year % 100, today.month, today.day,
                  today.hour, today.minute);
    dc.TextOut(100, 100, line);
    dc.TextOut(200, 180, today.hour < 12 ? "おはようございます。" : "        今日は。");
    SetTimer(kReminderTimer, kFirstTick);
    // The memo dialog may have read the list already; reading it again
    // would be harmless, but it is the same list.
    if (!RemindersRead()) ReadReminderFile(today.month);
    firstPaintDone_ = 1;
  }
  if (Settings.RS232C == 0) {
    std::string text;
    // A missing list shows no new lines.
    if (files::ReadFile(std::string(Settings.wpath[0]) + "mok.fil", text)) FillReceivedFromStoredList(text);
  }
  dc.SelectFont(kFontFace, ScreenHeight(kListFontHeight));
  TTextMetric tm;
  dc.GetTextMetrics(tm);
  int step = tm.tmHeight + tm.tmExternalLeading;
  std::vector<std::string> entries = ReceivedEntries();
  for (size_t i = 0; i < entries.size(); ++i) dc.TextOut(kReceivedListX, static_cast<int>(i) * step, entries[i].c_str());
}

void MokClient::EvTimer(unsigned timerId) {
  if (timerId != kReminderTimer) return;
  // Stopped while a box is open, so that boxes never stack.
  KillTimer(kReminderTimer);
  Invalidate(true);
  if (ReminderList.count > 0) {
    TodayInfo now;
    GetToday(now);
    // A failed rewrite only means the file shows the reminders as they were.
    if (HandleDueReminders(now, AskAboutReminder) > 0) (void)WriteReminderFile();
  }
  if (Settings.RS232C == 0) Invalidate(true);
  SetTimer(kReminderTimer, kNextTick);
}
