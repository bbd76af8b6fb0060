/*
 * Brings the program up in two stages and routes the main window's commands. The constructor reads
 * the settings first and builds the tool bars and status line only if that worked. SetupWindow
 * relies on both: it takes options from the settings, fills the status line, empties the day's
 * list, loads the reference tables, compares revisions and last starts the serial link. Button
 * presses arrive as commands in Dispatch, which tries the inherited routing before the registered
 * commands.
 */
#include "core/mok_window.h"

#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/general_dialog.h"
#include "core/insurance_number.h"
#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/memo_dialog.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_start.h"
#include "core/program_state.h"
#include "core/send_named_file.h"
#include "core/reference_tables.h"
#include "core/serial_link.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/scroller.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// One row of a tool bar table. A row with command 0 uses only width; any other row uses only
// command and caption, and a newline in the caption makes two lines.
struct ToolButton {
  int command;  // 0: a separator of `width`
  int width;
  const char* caption;
};

namespace {

constexpr int kPictureBitmap = 226;
constexpr int kSettingsBitmap = 230;
constexpr int kMainAccelerators = 4;
constexpr unsigned kMainHelpContext = 101;

const ToolButton kToolBar1[] = {
    {CM_DAILYRECORD, 0, "記録d"}, {CM_REGISTRATION, 0, "登録c"}, {CM_RECEIPT, 0, "レセプトr"},
    {0, 20, nullptr},            {CM_POINTSMEMO, 0, "薬価y"},   {CM_HEALTHCENTRE, 0, "健康 k\nセンター"},
    {CM_SEARCH, 0, "検索f"},     {0, 20, nullptr},              {CM_MISC, 0, "雑M"},
    {0, 20, nullptr},            {CM_SETTINGS, 0, "一般設定g"},
};

const ToolButton kToolBar2[] = {
    {CM_CHARTPRINT, 0, "カルテs"}, {CM_TABLE, 0, "テーブル\n作成 t"}, {CM_LABDATA, 0, "検査\nデータ l"},
    {0, 20, nullptr},             {CM_HISTORY, 0, "履歴h"},          {0, 16, nullptr},
    {CM_MONTHCHANGE, 0, "月変りn"}, {CM_SEND, 0, "送信x"},             {0, 20, nullptr},
    {CM_TALLY, 0, "集計S"},        {CM_MEMO, 0, "メモm"},              {CM_HELP, 0, "ヘルプ"},
    {CM_MINIMIZE, 0, "最少化"},
};

}  // namespace

// Only commands with a method in this class stand here. The other buttons, CM_TALLY for one, are
// left to the later steps of Dispatch.
DEFINE_RESPONSE_TABLE(MokWindow, TDecoratedFrame,
                      EV_COMMAND(CM_SETTINGS, CmSettings),
                      EV_COMMAND(CM_MEMO, CmMemo),
                      EV_COMMAND(CM_HELP, CmHelp),
                      EV_COMMAND(CM_MINIMIZE, CmMinimize),
                      EV_COMMAND(CM_SEND, CmSend));

MokWindow::MokWindow(TWindow* parent, const char* title, MokClient* client, bool trackMenuSelection)
    : TDecoratedFrame(parent, title, client, trackMenuSelection) {
  SetAcceleratorTable(kMainAccelerators);
  Attr.Style |= WS_HSCROLL | WS_VSCROLL;

  Settings.extra[0] = '\0';
  if (!LoadIniFile(this)) {
    // The program ends here without showing its main window.
    CloseWindow(0);
    // The tool bars and the status line stay null on this path. SetupWindow uses statusLine_
    // without a check, so it must not run after a failed read; SettingsRead() tells the two cases
    // apart.
    return;
  }
  settingsRead_ = true;

  FrameGeometry = {0, 0, 1024, 740};
  PlaceAtFrameGeometry(Attr);
  Scroller = new TScroller(this, 10, 10, 100, 100);

  toolBar1_ = new TControlBar(this);
  // The count comes from the table itself, so a new row needs no other change: kToolBar1 gives 11,
  // three of them separators.
  BuildToolBar(toolBar1_, kToolBar1, static_cast<int>(sizeof kToolBar1 / sizeof kToolBar1[0]));
  Insert(*toolBar1_, Top);
  toolBar2_ = new TControlBar(this);
  BuildToolBar(toolBar2_, kToolBar2, static_cast<int>(sizeof kToolBar2 / sizeof kToolBar2[0]));
  Insert(*toolBar2_, Top);

  statusLine_ = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  Insert(*statusLine_, Top);
}

MokWindow::~MokWindow() = default;

void MokWindow::BuildToolBar(TControlBar* bar, const ToolButton* buttons, int count) {
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  for (int i = 0; i < count; ++i) {
    const ToolButton& b = buttons[i];
    if (b.command == 0) {
      bar->Insert(new TSeparatorGadget(b.width));
      continue;
    }
    // Only the settings button has its own bitmap; the others share one and differ by the caption
    // painted over it.
    int bitmap = b.command == CM_SETTINGS ? kSettingsBitmap : kPictureBitmap;
    bar->Insert(new TModButtonGadget(bitmap, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                     b.caption));
  }
}

void MokWindow::SetupWindow() {
  TDecoratedFrame::SetupWindow();
  SetWindowFont(frameFont_, true);

  ElectronicClaimsEnabled = 1;
  ElectronicClaimMode = 0;

  char value[512];
  // Any number other than 0 turns the checks off. A missing setting, or text that atol reads as 0,
  // such as "yes", leaves them on.
  CheckDigitsOff = GetExtraSetting("kensyouno", value, sizeof value) && std::atol(value) != 0 ? 1 : 0;
  if (!GetExtraSetting("font", ProgramFontFace, sizeof ProgramFontFace))
    std::snprintf(ProgramFontFace, sizeof ProgramFontFace, "%s", "ＭＳ ゴシック");
  // Stricter than the test for kensyouno: only 1 counts, so a value of 2 leaves the dialog
  // unwanted.
  PrintDialogWanted = GetExtraSetting("printerDLG", value, sizeof value) && std::atol(value) == 1 ? 1 : 0;

  SystemVersion v = QuerySystemVersion();
  char status[1400];
  // The system folder as the clerk reads a Linux path: the program joins
  // its folders with "\", which the status line's face draws as "¥".
  const std::string systemFolder = files::ShownPaths(Settings.spath);
  // The revision is year times 100 plus month, so 202406 splits into 2024 and 6. A text too long
  // for the buffer is cut, not overrun.
  std::snprintf(status, sizeof status, "%s %d年%d月改正版     %s OS vers=%d.%d %d NTf=%d sPATH=%s",
                "Ze zur Udoveva 202406", static_cast<int>(kFeeScheduleRevision / 100),
                static_cast<int>(kFeeScheduleRevision % 100), Settings.clinic, v.major, v.minor, v.build & 0xFFFF, IsWindowsNT,
                systemFolder.c_str());
  statusLine_->SetText(status);

  // The list of charts stored here by the other PCs starts empty each day.
  std::string storedToday = std::string(Settings.wpath[0]) + "mok.fil";
  // The client reads this same file when it paints while RS232C is 0, so it is emptied here. A
  // failure is only reported; the start-up goes on.
  if (!files::ReplaceFile(storedToday, "")) {
    // The main window would show yesterday's list as today's.
    std::string text = storedToday + " ファイルに書き込めません。";
    MessageBox(this, text.c_str(), ApplicationBoxCaption(), MB_OK);
  }

  RepairAfterCutShortStores(this);

  int loaded = LoadReferenceTables(this, TableList::Read);
  // A failed load ends the program with an exit code made from the result, whereas the failures
  // below close the window.
  if (loaded != kTablesLoaded) EndProgramNow(LoadTablesExitCode(loaded));
  SetMonthLengthSource(MonthTableLength);

  long jren = ConstCstRevision();
  // The revisions must be equal; an older or a newer table is refused alike. With 202404 in the
  // table the box shows jren=202404 REN=202406, and the serial link is not started.
  if (jren != kFeeScheduleRevision) {
    char msg[128];
    std::snprintf(msg, sizeof msg, "MO.EXE と const.cst が合っていません。jren=%ld REN=%ld", jren,
                  kFeeScheduleRevision);
    MessageBox(this, msg, ApplicationBoxCaption(), MB_OK);
    CloseWindow(0);
    return;
  }

  if (Settings.RS232C != 0) {
    if (!StartSerialLink(this)) {
      CloseWindow(0);
      return;
    }
  }
}

void MokWindow::CleanupWindow() {
  // Called even when RS232C is 0 or the link failed to start, so StopSerialLink has to accept a
  // link that is not running.
  StopSerialLink();
  TDecoratedFrame::CleanupWindow();
}

void MokWindow::CmSettings() { RunGeneralDialog(this); }

void MokWindow::CmMemo() { RunMemoDialog(this); }

// The registry is asked last, so a command registered under an id that the frame already handles,
// such as CM_MEMO, is not reached. The notification code is tested only for messages from a
// control: an accelerator puts 1 in that word while BN_CLICKED is 0, so testing it for every
// message would drop the keyboard shortcuts.
bool MokWindow::Dispatch(const Message& m, LRESULT* result) {
  if (TDecoratedFrame::Dispatch(m, result)) return true;
  // Commands only, as a command row of a response table takes them: a
  // control's notification other than a click is none.
  if (m.msg != WM_COMMAND || (m.fromControl && HIWORD(m.wParam) != BN_CLICKED)) return false;
  const MainCommand* command = FindMainCommand(static_cast<int>(LOWORD(m.wParam)));
  if (!command) return false;
  (*command)(*this);
  if (result) *result = 0;
  return true;
}

void MokWindow::CmHelp() { ShowHelp(this, kMainHelpContext); }

void MokWindow::CmMinimize() { Show(SW_MINIMIZE); }

void MokWindow::CmSend() { (void)AskAndSendNamedFile(this); }
