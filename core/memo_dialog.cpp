/*
 * Takes a memo text with a time or a chart number and stores it as a reminder or as a chart memo.
 * CmWrite reads both fields and hands them to WriteReminder or WriteChartMemo; these check the
 * input, show their own message on failure and return whether the memo was stored, and on success
 * the dialog closes. Reminders go through the shared ReminderList in memory, chart memos through a
 * MemoFile that is read, extended and written back whole.
 */
#include "core/memo_dialog.h"

#include "core/era_date.h"
#include "core/memo_file.h"
#include "core/reminder_list.h"
#include "platform/controls.h"
#include "platform/key_codes.h"
#include "resources/memo_dialog_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

const char* const kMemoTimePrompt =
    "月 日 時 分を間にスペースを挟んで例のように入れてください。              9 23 10 30";
const char* const kMemoFilePrompt =
    "ファイルナンバーを入れて下さい。\n昨年以前のファイルにメモをつける時は　97a123 のように入れて下さい。";

namespace {

constexpr int kMemoSetupHelpContext = 6210;
constexpr int kMemoCommandHelpContext = 6214;
constexpr int kMemoTextBuffer = 80;  // 79 bytes of text
constexpr int kFieldBuffer = 63;     // 62 bytes of time or chart number

const char kWrongTime[] = "月日時分の入力が間違ってます。";
const char kWrongChart[] = "ファイルナンバーの入力が間違ってます。";
const char kTooMany[] = "\nメモ件数が上限を超えています。整理してから入れて下さい。";

}  // namespace

DEFINE_RESPONSE_TABLE(MemoDialog, MoInputDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(memo_dialog::kWrite, CmWrite),
  EV_COMMAND(memo_dialog::kTimeRadio, CmTimeMode),
  EV_COMMAND(memo_dialog::kFileRadio, CmFileMode),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

// initialText goes in as the base's prompt, which SetupWindow then replaces with the time prompt.
MemoDialog::MemoDialog(TWindow* parent, int resourceId, const char* caption, const char* initialText, char* buffer,
                       int maxLength, int helpContext)
    : MoInputDialog(parent, resourceId, caption, initialText, buffer, maxLength, helpContext),
      timeRadio_(new TRadioButton(this, memo_dialog::kTimeRadio)),
      fileRadio_(new TRadioButton(this, memo_dialog::kFileRadio)),
      field_(new TEdit(this, memo_dialog::kTimeOrChart, kFieldBuffer)) {
  // 書込 writes the memo; OK (Enter) does nothing.
  StoresOnCommands({memo_dialog::kWrite});
}

void MemoDialog::SetupWindow() {
  MoInputDialog::SetupWindow();
  timeRadio_->Check();
  fileRadio_->SetCheck(BF_UNCHECKED);
  Prompt()->SetText(kMemoTimePrompt);
  // The base setup may have put a picked line into the text line; a memo starts empty.
  Edit()->Clear();
  HelpContext = kMemoSetupHelpContext;
  timeMode_ = 1;
  field_->SetFocus();
}

// The response table sends IDOK here, so the base's CmOk, which would copy the text and close,
// does not run.
void MemoDialog::CmOk() {}

void MemoDialog::CmTimeMode() {
  if (timeMode_) return;
  Prompt()->SetText(kMemoTimePrompt);
  timeMode_ = 1;
}

void MemoDialog::CmFileMode() {
  if (!timeMode_) return;
  Prompt()->SetText(kMemoFilePrompt);
  timeMode_ = 0;
}

void MemoDialog::Show(const char* text) { MessageBox(this, text, ApplicationBoxCaption(), MB_OK); }

void MemoDialog::CmWrite() {
  char text[kMemoTextBuffer] = "";
  char field[kFieldBuffer] = "";
  Edit()->GetText(text, sizeof text);
  field_->GetText(field, sizeof field);
  // The button itself decides; timeMode_ records which prompt is shown. After a failure the dialog
  // stays open, so the input can be corrected.
  bool written = timeRadio_->GetCheck() == BF_CHECKED ? WriteReminder(text, field) : WriteChartMemo(text, field);
  if (written) CloseWindow(IDOK);
}

bool MemoDialog::WriteReminder(const char* text, const char* field) {
  TodayInfo today;
  GetToday(today);
  ReminderTime t;
  char entry[kReminderWidth + 1];
  // "9 23 10 30" gives month 9, day 23, 10:30. Fewer than four numbers fail, and text after the
  // fourth is ignored.
  if (std::sscanf(field, "%d %d %d %d", &t.month, &t.day, &t.hour, &t.minute) != 4 ||
      !FormatReminder(t, text, today.month, entry)) {
    Show(kWrongTime);
    return false;
  }
  // The file is written from the list: a list never read would lose the
  // reminders already in the file.
  if (!RemindersRead()) ReadReminderFile(today.month);
  if (AddReminder(entry) == ReminderAdd::kListFull) {
    Show(kTooMany);
    return false;
  }
  if (!WriteReminderFile()) {
    // The new entry is taken to be the last one. Dropping it keeps the list in step with the file,
    // so that a second try does not store it twice.
    RemoveReminder(ReminderList.count - 1);
    Show("secretry ファイルに書き込めません。");
    return false;
  }
  return true;
}

// Leading digits are the year, kept to the last two: "97a123" gives year 97 and key a123, and
// "2024a123" runs through 2, 20, 2 and 24. Without digits the current year is used.
bool MemoDialog::WriteChartMemo(const char* text, const char* field) {
  int year = 0;
  const char* key = field;
  if (*key >= '0' && *key <= '9') {
    while (*key >= '0' && *key <= '9') year = (year * 10 + (*key++ - '0')) % 100;
  } else {
    TodayInfo today;
    GetToday(today);
    year = today.year % 100;
  }
  if (!IsMemoKey(key)) {
    Show(kWrongChart);
    return false;
  }
  MemoFile file;
  switch (ReadMemoFile(year, file)) {
    case MemoRead::kRead: break;
    // ReadMemoFile left the memo list empty, so the write below creates the year's file with this
    // one memo.
    case MemoRead::kMissing: file.name = MemoFileName(year); break;
    case MemoRead::kDamaged: {
      // Making the file afresh would lose every memo of the year.
      std::string message = MemoFilePath(year) + " ファイルに異常があります。";
      Show(message.c_str());
      return false;
    }
  }
  // Checked before adding: 99 memos still take one more, 100 take none.
  if (file.memos.size() >= static_cast<size_t>(kMemoMax)) {
    Show(kTooMany);
    return false;
  }
  file.memos.push_back(FormatMemo(key, text));
  if (!WriteMemoFile(year, file)) {
    std::string message = MemoFilePath(year) + " ファイルに書き込めません。";
    Show(message.c_str());
    return false;
  }
  return true;
}

LRESULT MemoDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  lastKey_ = unsigned(virtualKey);
  if (virtualKey == VK_RETURN && !enterSeen_) {
    enterSeen_ = 1;
    Edit()->SetFocus();
  }
  // Ctrl+E ends in this dialog's empty CmOk and stores nothing, while Ctrl+Z cancels.
  SyohDialog::EvHookKey(virtualKey, keyFlags);
  char caption[32];
  // The key has not reached the control yet, so the number is the length before it.
  std::snprintf(caption, sizeof caption, "            %d", Edit()->GetTextLen());
  SetCaption(caption);
  return 0;
}

void RunMemoDialog(TWindow* owner) {
  char text[kMemoTextBuffer] = "";
  MemoDialog dialog(owner, memo_dialog::kResourceId, "メモ", "", text, kMemoTextBuffer, kMemoCommandHelpContext);
  CurrentDialog = &dialog;
  dialog.Execute();
}
