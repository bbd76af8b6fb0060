/*
 * Runs the upkeep of the item tables and the disease names: a frame with three tool bars takes the
 * commands, and its client does the work and paints a list. An action button is only remembered;
 * the kind chosen next passes both to the client's Choose, which runs the action and has the list
 * redrawn. The code check and the fee revision need no kind. The list shows either rows an action
 * left or the loaded tables, which are global and are freed and read again at opening, at closing
 * and by several actions, so no pointer into them may outlive an action.
 */
#include "admin/table_window.h"

#include "admin/number_book_build.h"
#include "admin/table_fee_revision.h"
#include "admin/table_standing_order.h"
#include "core/item_record.h"
#include "entry/standing_orders.h"

#include "core/claim_mode.h"
#include "core/one_line_question.h"
#include "core/program_start.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/modal.h"
#include "platform/scroller.h"
#include "platform/sjis.h"
#include "resources/daily_record_ids.h"

#include <cstring>

namespace {

constexpr int kKindGlyph = 226;
constexpr int kActionGlyph = 467;
constexpr int kSeparatorWidth = 10;
constexpr int kTextLeft = 20;
constexpr int kNewTableHelp = 61317;
constexpr int kAddRowsHelp = 61318;
constexpr int kManuscriptNameLength = 50;
constexpr int kTypedLineLength = 80;
// The daily record's key j, which table 8 shares; nothing here.
constexpr int kIgnoredEntryKey = 307;

// A null caption stands for a gap: the loops for the second and third bars insert a separator for
// it. The first bar's loop makes no such test, so kKindButtons must hold real captions only.
struct Button {
  const char* caption;
  int command;
  int glyph;
};

const Button kKindButtons[] = {
    {"内服p", CM_TW_KIND_P, kKindGlyph}, {"外用c", CM_TW_KIND_C, kKindGlyph}, {"注射m", CM_TW_KIND_M, kKindGlyph},
    {"処置t", CM_TW_KIND_T, kKindGlyph}, {"手術o", CM_TW_KIND_O, kKindGlyph}, {"検査i", CM_TW_KIND_I, kKindGlyph},
    {"画像x", CM_TW_KIND_X, kKindGlyph}, {"指導a", CM_TW_KIND_A, kKindGlyph}, {"在宅h", CM_TW_KIND_H, kKindGlyph},
};

// Returns 0 for a command without a kind; RunPendingAction and Paint both take 0 as nothing
// chosen.
char KindOfCommand(int command) {
  switch (command) {
    case CM_TW_KIND_P: return 'p';
    case CM_TW_KIND_C: return 'c';
    case CM_TW_KIND_M: return 'm';
    case CM_TW_KIND_T: return 't';
    case CM_TW_KIND_O: return 'o';
    case CM_TW_KIND_I: return 'i';
    case CM_TW_KIND_X: return 'x';
    case CM_TW_KIND_A: return 'a';
    case CM_TW_KIND_H: return 'h';
    case CM_TW_KIND_E: return 'e';
    case CM_TW_KIND_D: return 'd';
    default: return 0;
  }
}

// strchr also finds the closing zero of its list, so kind 0 would get the drug prompt;
// RunPendingAction turns 0 away before AddRows can ask.
const char* AddRowsPrompt(char kind) {
  if (std::strchr("pcsmvq", kind))
    return "薬名 単位 薬価(12.30)を半角スペースを挟んで、または\n薬名,単位,薬価,コードを半角コンマを挟んで入れてください。";
  if (std::strchr("iotahe", kind)) return "項目,単位,点数,コードを\n半角コンマを挟んで入れてください。";
  if (kind == 'x')
    return "項目名,材料点数,技術点数,コード番号を\n半角コンマをはさんで入れてください。(ヘルプ参照）";
  return "";
}

// Letter a is entry 1 of the list, so p is entry 16. The length is bounded because an entry may
// fill its width without a closing zero. An empty result means the kind has no file.
std::string TableFileOfKind(char kind) {
  if (kind < 'a' || kind > 'z') return "";
  const char* entry = YakList[kind - 'a' + 1];
  return std::string(entry, ::strnlen(entry, kYakEntryWidth));
}

void Tell(TWindow* owner, const char* text, const char* caption = "") { MessageBox(owner, text, caption, MB_OK); }

}  // namespace

// ---- client

TableWindowCl::TableWindowCl() : DwWindowCl("テーブルの作成") {
  Attr.Style |= WS_VSCROLL;
  // The range given here is provisional; Paint sets it to the number of rows listed.
  Scroller = new TScroller(this, 0, 20, 0, kTableFileCapacity);
  StreamLength = 0;
  std::memset(Chart.recordLines, ' ', sizeof Chart.recordLines);
  std::memset(Chart.pointers, ' ', sizeof Chart.pointers);
  std::memset(Chart.recordText, ' ', sizeof Chart.recordText);
}

TableWindowCl::~TableWindowCl() = default;

// The plain set-up: the daily record's needs controls this client has not.
void TableWindowCl::SetupWindow() { TWindow::SetupWindow(); }

// ActionDone is cleared before the call, or RunPendingAction would return at once. The action has
// ended when Invalidate asks for the repaint, so that paint lists its outcome.
void TableWindowCl::Choose(int action, char kind) {
  ActionMode = action;
  KindLetter = kind;
  ActionDone = 0;
  RunPendingAction();
  Invalidate();
}

void TableWindowCl::RunPendingAction() {
  if (ActionDone || KindLetter == 0) return;
  // Set before the action starts, not after: actions open dialogs, and a repaint behind one comes
  // back here through Paint. With the flag still 0 the action would start a second time.
  ActionDone = 1;
  switch (ActionMode) {
    case kNewTable: NewTable(); break;
    case kAddRows: AddRows(); break;
    case kStandingOrder: (void)MakeStandingOrder(); break;
    case kReloadTables: ReloadTables(); break;
    default: break;
  }
}

void TableWindowCl::RunReport(int action) {
  ActionMode = action;
  ActionDone = 1;
  // Paint draws nothing for kind 0, so a report needs some letter to be shown at all.
  KindLetter = action == kCheckCodes ? 'z' : 'y';
  std::vector<std::string> lines = action == kCheckCodes ? RunCodeCheck(this) : RunFeeRevision(this);
  // An empty report leaves ListsResult alone, so the list falls back on the earlier rows or on
  // table z or y.
  if (!lines.empty()) {
    ResultRows = lines;
    ListsResult = true;
  }
  Invalidate();
}

std::vector<std::string> TableWindowCl::ListedRows() const {
  if (ListsResult) return ResultRows;
  std::vector<std::string> rows;
  if (KindLetter == 0) return rows;
  if (KindLetter == 'd') {
    // The disease names live apart from the item tables.
    const ::DiseaseList& names = DiseaseNameList[kDiagRef];
    for (int i = 0; names.records && i < names.count; ++i) {
      const char* record = names.records[i];
      // 0x1A is the DOS end-of-file character; a record that begins with it closes the table and
      // is not listed.
      if (static_cast<unsigned char>(record[0]) == 0x1A) break;
      rows.emplace_back(record, ::strnlen(record, kItemRecordWidth));
    }
    return rows;
  }
  // Drawn from copies: the loader's cut at the first blank stays in the
  // table, which the daily record looks its items up in.
  const ItemTable& table = TableOfKind(KindLetter);
  for (int i = 0; i < table.count; ++i) {
    const char* record = table.Record(i);
    if (static_cast<unsigned char>(record[0]) == 0x1A) break;
    char copy[kItemRecordWidth];
    // Copies the full width, not a string: the text behind the loader's cut must come along for
    // RestoreWholeLine to bring it back.
    std::memcpy(copy, record, sizeof copy);
    copy[kItemRecordWidth - 1] = '\0';
    // Row 0 is the header row, so it is neither restored nor given a claim code.
    if (i > 0) RestoreWholeLine(copy, kItemRecordWidth);
    std::string row(copy);
    const char* code = table.ClaimCode(i);
    if (i > 0 && *code) {
      // Pads a short row and cuts a long one, so that the codes line up at kClaimCodeColumn.
      row.resize(ItemRecord::kClaimCodeColumn, ' ');
      row += code;
    }
    rows.push_back(row);
  }
  return rows;
}

void TableWindowCl::Paint(TDC& dc, bool, const TRect&) {
  if (KindLetter == 0) return;
  // Must come before ListedRows, since an action still pending may change the rows or clear the
  // kind.
  RunPendingAction();
  dc.SelectFont("ＭＳ ゴシック", 16, 400, 128);
  const int lineHeight = 16 + 3;
  std::vector<std::string> rows = ListedRows();
  if (Scroller) Scroller->SetRange(0, static_cast<long>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) dc.TextOut(kTextLeft, lineHeight * static_cast<int>(i), rows[i].c_str());
}

void TableWindowCl::NewTable() {
  if (KindLetter == 'd') {
    ListsResult = false;
    if (BuildDiagRef(this) != 0) {
      Tell(this, "diag.ref 作成出来ませんでした。");
      // Kind 0 leaves the window blank after a failed build.
      KindLetter = 0;
      return;
    }
    // The names just built are the ones listed and coded from now on.
    ReloadTables();
    return;
  }
  char name[kManuscriptNameLength + 1] = "";
  if (AskOneLine(this, OneLineQuestion{"原稿ファイル名を入れて下さい。", "", kManuscriptNameLength, kNewTableHelp},
                 name) != IDOK) return;
  std::vector<std::string> rows;
  std::string built = NewTableFromManuscript(this, name, TableFileOfKind(KindLetter), KindLetter, RecordWidth, rows);
  // An empty name means no table was built; what was listed before stays.
  if (built.empty()) return;
  ResultRows = rows;
  ListsResult = true;
}

// Works on the lines of the file in the own work folder, not on the loaded table. Typed rows
// gather in memory and are stored once, after an empty line ends the input; cancelling, or running
// out of room, returns earlier and writes none of them.
void TableWindowCl::AddRows() {
  std::vector<MasterItem> master;
  if (ReadYakCsv(this, master) < 0) return;
  std::string fileName = TableFileOfKind(KindLetter);
  std::string bytes;
  if (fileName.empty() || !files::ReadFile(std::string(Settings.wpath[0]) + fileName, bytes)) {
    std::string text = fileName + " ファイルがありません。";
    Tell(this, text.c_str(), "エラー");
    return;
  }
  std::vector<std::string> rows;
  TableLines lines(TableTextBody(bytes));
  std::string_view line;
  while (lines.Next(line)) {
    // Tested before the line is added, so a file of exactly kItemTableRows lines still passes and
    // one more is refused.
    if (rows.size() >= size_t(kItemTableRows)) {
      ReportTooManyTableLines(this, fileName.c_str(), kTableFileCapacity);
      return;
    }
    rows.emplace_back(line);
  }
  if (rows.empty()) rows.push_back(HeaderRow(fileName, RecordWidth));
  // The first line decides the width of the new rows: 42 bytes count as narrow, 43 or more as
  // wide.
  const int width = rows[0].size() > 42 ? kWideRecordWidth : kItemRecordWidth;
  // Counts refused lines too, so the number in an error message is that of the line as typed,
  // starting from 1.
  for (int typed = 1;; ++typed) {
    char buffer[kTypedLineLength + 1] = "";
    if (AskOneLine(this,
                   OneLineQuestion{"終わる時は改行だけを入れて下さい。", AddRowsPrompt(KindLetter), kTypedLineLength,
                                   kAddRowsHelp},
                   buffer) != IDOK)
      return;
    if (buffer[0] == '\0') break;
    std::string row;
    RowError error = FormatRow(buffer, master, width, KindLetter, row);
    if (error != RowError::kNone) {
      Tell(this, RowErrorMessage(error, fileName.c_str(), typed).c_str());
      continue;
    }
    // A negative place means the row is there already, 0 that the table is full.
    int place = InsertRow(rows, row, false);
    if (place < 0) {
      // The table keeps its one copy of the row whatever the answer.
      MessageBox(this, "同じ薬名がすでに登録されています。新しいのにしますか。y/n", "", MB_YESNO);
    } else if (place == 0) {
      Tell(this, "行数がオーバーしましたので入りません。");
      return;
    }
  }
  if (!StoreItemTable(this, rows, width)) return;
  ResultRows = rows;
  ListsResult = true;
}

// Returns 0 for the refused kinds o and t, -1 when no order was taken, otherwise the result of
// StoreStandingOrder. RunPendingAction ignores it.
int TableWindowCl::MakeStandingOrder() {
  ListsResult = false;
  if (KindLetter == 'o' || KindLetter == 't') {
    Tell(this, "約束処方は作れません。");
    return 0;
  }
  std::memset(Chart.recordLines, ' ', sizeof Chart.recordLines);
  std::memset(Chart.pointers, ' ', sizeof Chart.pointers);
  ReloadTables();
  std::vector<std::string> lines;
  // The sum becomes the last line of a drug block, so a value left from an earlier order must not
  // remain.
  DrugPriceSum = 0;
  if (RunStandingOrder(*this, KindLetter, lines) != StandingOrderResult::kTaken) return -1;
  return StoreStandingOrder(this, KindLetter, StandingOrderBlock(KindLetter, lines, DrugPriceSum));
}

void TableWindowCl::ReloadTables() {
  FreeReferenceTables();
  (void)LoadReferenceTables(this, TableList::Read);
  // Makes the next paint list the freshly loaded table instead of an action's old rows.
  ListsResult = false;
}

// ---- frame

DEFINE_RESPONSE_TABLE(TableWindow, DwWindow,
                      EV_COMMAND_RANGE(CM_TW_NEW, CM_TW_RELOAD, CmAction),
                      EV_COMMAND_RANGE(CM_TW_KIND_M, CM_TW_KIND_D, CmKind),
                      EV_COMMAND(CM_TW_CODE_CHECK, CmCodeCheck),
                      EV_COMMAND(CM_TW_REVISION, CmRevision),
                      EV_COMMAND(CM_TW_CLOSE, CmClose),
                      EV_COMMAND(CM_TW_HELP, CmHelp),
                      EV_COMMAND(CM_TW_DIAGNOSES, CmDiagnoses),
                      EV_COMMAND_RANGE(CM_TW_BUILD_BOOK, CM_TW_ROLL_BOOK, CmNumberBook),
                      EV_COMMAND(CM_TW_DOWNLOAD, CmDownload),
                      EV_COMMAND(CM_TW_EDIT_DIAG, CmEditDiagnoses),
                      EV_COMMAND_RANGE(CM_ENTRY_ORAL, CM_ENTRY_IMAGING, CmEntryKey),
                      EV_COMMAND_RANGE(CM_ENTRY_GUIDANCE, CM_ENTRY_OTHER, CmEntryKey),
                      EV_COMMAND_RANGE(CM_PRESCRIPTION_SLIP, CM_PRESCRIPTION_SLIP, CmEntryKey),
                      EV_COMMAND_RANGE(kIgnoredEntryKey, kIgnoredEntryKey, CmEntryKey),
                      EV_COMMAND(CM_DW_CLOSE, CmClose));

TableWindow::TableWindow(TWindow* parent, TableWindowCl* client)
    : DwWindow(parent, "テーブルの作成", client), client_(client) {
  SetAcceleratorTable(kTableWindowAccelerators);
  {
    // The mode is changed for this load only and put back right after it.
    const int previous = ElectronicClaimMode;
    ElectronicClaimMode = ElectronicClaimsEnabled ? 1 : 0;
    FreeReferenceTables();
    (void)LoadReferenceTables(this, TableList::Read);
    ElectronicClaimMode = previous;
  }
  auto* kinds = new TControlBar(this);
  kinds->SetGadgetFont("ＭＳ ゴシック", 10);
  kinds->SetHintMode(TControlBar::EnterHints);
  // Kind buttons start disabled and action buttons enabled, which matches actionPending_ being
  // false at first.
  for (const Button& b : kKindButtons) {
    auto* gadget = new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, false, TButtonGadget::Up, false,
                                        b.caption);
    kindButtons_.push_back(gadget);
    kinds->Insert(gadget);
  }
  Insert(*kinds, Top);
  auto* actions = new TControlBar(this);
  actions->SetGadgetFont("ＭＳ ゴシック", 10);
  actions->SetHintMode(TControlBar::EnterHints);
  const Button kActions[] = {{"新規n", CM_TW_NEW, kActionGlyph}, {"追加f", CM_TW_ADD, kActionGlyph},
                             {"約束\n処方y", CM_TW_STANDING, kActionGlyph}, {nullptr, 0, 0},
                             {"表示d", CM_TW_SHOW, kActionGlyph}, {"再ﾛｰﾄﾞl", CM_TW_RELOAD, kActionGlyph},
                             {nullptr, 0, 0}, {"終了^e", CM_TW_CLOSE, kKindGlyph}, {nullptr, 0, 0},
                             {nullptr, 0, 0}, {"ヘルプ", CM_TW_HELP, kKindGlyph}};
  for (const Button& b : kActions) {
    if (!b.caption) {
      actions->Insert(new TSeparatorGadget(kSeparatorWidth));
      continue;
    }
    auto* gadget = new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                        b.caption);
    // Only commands 467 to 471 are kept for ShowPending; the close and help buttons stay enabled
    // throughout.
    if (b.command >= CM_TW_NEW && b.command <= CM_TW_RELOAD) actionButtons_.push_back(gadget);
    actions->Insert(gadget);
  }
  Insert(*actions, Top);
  auto* tools = new TControlBar(this);
  tools->SetGadgetFont("ＭＳ ゴシック", 10);
  tools->SetHintMode(TControlBar::EnterHints);
  const Button kTools[] = {{"病名^d", CM_TW_DIAGNOSES, kKindGlyph}, {"コード\n検証r", CM_TW_CODE_CHECK, kActionGlyph},
                           {"改正c", CM_TW_REVISION, kKindGlyph}, {"カルテ\n番号簿", CM_TW_BUILD_BOOK, kActionGlyph},
                           {"カルテ\n番号追加", CM_TW_ADD_TO_BOOK, kActionGlyph},
                           {"番号簿\n年度更新", CM_TW_ROLL_BOOK, kActionGlyph}, {nullptr, 0, 0},
                           {"厚労省\nﾀﾞｳﾝﾛｰﾄﾞ", CM_TW_DOWNLOAD, kActionGlyph},
                           {"病名編集", CM_TW_EDIT_DIAG, kActionGlyph}};
  for (const Button& b : kTools) {
    if (!b.caption) {
      tools->Insert(new TSeparatorGadget(kSeparatorWidth));
      continue;
    }
    tools->Insert(new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                       b.caption));
  }
  Insert(*tools, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  status->SetText("下の行のボタンを押してから、上の項目ボタンを押して下さい。");
  Insert(*status, Bottom);
}

TableWindow::~TableWindow() {
  // Cleared before the load, so the tables left for the rest of the program are read with the mode
  // at 0. The load gets no owner, as this window is going away.
  ElectronicClaimMode = 0;
  FreeReferenceTables();
  (void)LoadReferenceTables(nullptr, TableList::Read);
}

void TableWindow::Press(int command) {
  if (command >= CM_TW_NEW && command <= CM_TW_RELOAD)
    CmAction(command);
  else
    CmKind(command);
}

// Keeps the two button groups opposite: just one of them is enabled at a time. Call it after each
// change of actionPending_.
void TableWindow::ShowPending() {
  for (TButtonGadget* g : actionButtons_) g->SetEnabled(!actionPending_);
  for (TButtonGadget* g : kindButtons_) g->SetEnabled(actionPending_);
}

void TableWindow::CmAction(int command) {
  if (actionPending_) return;
  // Relies on the commands and TableAction running in the same order: 469 - 467 + 1 gives 3,
  // kStandingOrder.
  pendingAction_ = command - CM_TW_NEW + kNewTable;
  actionPending_ = true;
  ShowPending();
}

void TableWindow::CmKind(int command) {
  if (!actionPending_) return;
  // Cleared before Choose, which returns only when the action and its dialogs are over.
  actionPending_ = false;
  ShowPending();
  if (client_) client_->Choose(pendingAction_, KindOfCommand(command));
}

void TableWindow::CmCodeCheck() {
  // An action still waiting for its kind is dropped.
  actionPending_ = false;
  ShowPending();
  if (client_) client_->RunReport(kCheckCodes);
}

void TableWindow::CmRevision() {
  actionPending_ = false;
  ShowPending();
  if (client_) client_->RunReport(kReviseFees);
}

void TableWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  // Posted, not sent, so this handler returns before the window handles the close.
  PostMessage(WM_CLOSE);
}

// The window's own page, not the daily record's that its client inherits.
void TableWindow::CmHelp() { ShowHelp(this, kTableWindowHelpContext); }

// The disease names are the table no kind button reaches: after 新規 this
// builds diag.ref from the masters; otherwise it lists the names in memory.
// (A patient's diseases are entered in the daily record; this client has no
// controls for them.)
void TableWindow::CmDiagnoses() {
  const int action = actionPending_ ? pendingAction_ : kShowTable;
  actionPending_ = false;
  ShowPending();
  // Adding rows and standing orders do not apply to disease names, so a pending 2 or 3 turns into
  // showing them.
  if (client_) client_->Choose(action == kNewTable || action == kReloadTables ? action : kShowTable, 'd');
}

// The table download program: started with the own work folder and not
// waited for; nothing comes back from it.
void TableWindow::CmDownload() {
  (void)StartProgramOrTell(this, files::LinuxPath(std::string(Settings.spath) + "tablecap.exe"),
                           {files::LinuxPath(Settings.wpath[0])});
}

// The user's editor on the own work folder's diag.ref; without the setting
// the button does nothing.
void TableWindow::CmEditDiagnoses() {
  char editor[512];
  if (!GetExtraSetting("editor", editor, sizeof editor)) return;
  // The setting may carry arguments: the first word is the program, the others go before the path
  // of diag.ref.
  std::vector<std::string> words = SplitWords(editor);
  if (words.empty()) return;
  std::vector<std::string> args(words.begin() + 1, words.end());
  args.push_back(files::LinuxPath(std::string(Settings.wpath[0]) + "diag.ref"));
  (void)StartProgramOrTell(this, words[0], args);
}

// Translates the key into the matching kind command; CmKind then ignores it unless an action is
// pending.
void TableWindow::CmEntryKey(int command) {
  int kind = 0;
  switch (command) {
    case CM_ENTRY_ORAL: kind = CM_TW_KIND_P; break;
    case CM_ENTRY_EXTERNAL: kind = CM_TW_KIND_C; break;
    case CM_ENTRY_INTRAMUSCULAR: kind = CM_TW_KIND_M; break;
    case CM_ENTRY_TREATMENT: kind = CM_TW_KIND_T; break;
    case CM_ENTRY_SURGERY: kind = CM_TW_KIND_O; break;
    case CM_ENTRY_EXAMINATION: kind = CM_TW_KIND_I; break;
    case CM_ENTRY_IMAGING: kind = CM_TW_KIND_X; break;
    case CM_ENTRY_GUIDANCE: kind = CM_TW_KIND_A; break;
    case CM_ENTRY_HOME_CARE: kind = CM_TW_KIND_H; break;
    case CM_ENTRY_OTHER: kind = CM_TW_KIND_E; break;
    default: return;  // s, v, q, b, j: no table of their own here
  }
  CmKind(kind);
}

void TableWindow::CmNumberBook(int command) {
  if (command == CM_TW_BUILD_BOOK) BuildNumberBook(this);
  if (command == CM_TW_ADD_TO_BOOK) AddToNumberBook(this);
  if (command == CM_TW_ROLL_BOOK) RollNumberBookYear(this);
}

void OpenTableWindow(TWindow* parent) {
  auto* client = new TableWindowCl();
  auto* window = new TableWindow(parent, client);
  if (window->Create()) window->Show(SW_SHOW);
}
