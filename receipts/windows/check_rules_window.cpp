/*
 * Lets the user add rules that tie an item to diseases, and lists the rule file. A command reaches
 * RecCkWindow::CmCategory, which turns it into a category letter and calls AddCheckRule; that
 * reads the whole file, runs the item pick and the disease entry, and writes the file back with
 * the new rule at its end. A result above zero invalidates the client, whose Paint reads the file
 * afresh through ListedLines. The file is thus the only link between writing and listing, and no
 * rules are kept in memory between commands.
 */
#include "receipts/windows/check_rules_window.h"

#include "core/disease_record.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/check_rules.h"
#include "record/disease_dialogs.h"
#include "resources/daily_record_ids.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 40 bytes of text and a closing null for each row of the pick list.
constexpr int kPickRecordWidth = 41;
constexpr int kPickHelpContext = 6170;
constexpr int kListedLineWidth = 63;
constexpr int kGlyph = 226;

// The letter selects the table in AddCheckRule. Zero marks a command without a category; the
// command ranges of the response table can deliver such ids, and CmCategory drops them.
char KindOfCommand(int command) {
  switch (command) {
    case CM_ENTRY_ORAL: return 'p';
    case CM_ENTRY_EXTERNAL: return 'c';
    case CM_ENTRY_INTRAMUSCULAR: return 'm';
    case CM_ENTRY_TREATMENT: return 't';
    case CM_ENTRY_SURGERY: return 'o';
    case CM_ENTRY_EXAMINATION: return 'i';
    case CM_ENTRY_IMAGING: return 'x';
    case CM_ENTRY_GUIDANCE: return 'a';
    case CM_ENTRY_HOME_CARE: return 'h';
    case CM_ENTRY_OTHER: return 'e';
    default: return 0;
  }
}

std::string RuleFilePath() { return std::string(Settings.wpath[0]) + kCheckRuleFile; }

// Returns the text before the first blank or null, or width bytes if there is neither: "ABC  "
// gives "ABC". Testing single bytes cannot split a Shift-JIS character, since a blank is never a
// trail byte. The view points into the caller's buffer, which must stay unchanged while the view
// is used.
std::string_view UpToBlank(const char* text, size_t width) {
  size_t n = 0;
  while (n < width && text[n] != ' ' && text[n] != '\0') ++n;
  return {text, n};
}

}  // namespace

// The file is written once, after both dialogs, so a cancelled pick leaves it untouched. A failed
// write returns -1 just as a failed read does.
int AddCheckRule(TWindow* owner, char kind) {
  const std::string path = RuleFilePath();
  std::string text;
  // A missing file starts from fresh text, but one that exists and can't be read ends the call.
  // Treating the second case like the first would replace the existing rules with a new file.
  if (files::FileExists(path)) {
    if (!files::ReadFile(path, text)) {
      MessageBox(owner, "receptck ファイルが開けません。", "", MB_OK);
      return -1;
    }
  } else {
    text = NewCheckRuleFile();
  }
  // The end mark comes off so that the new rule goes before it, and is put back after the rule.
  // ListedLines stops at the first mark, so a rule added behind it would never be listed.
  if (!text.empty() && text.back() == '\x1A') text.pop_back();

  // The pick list gets its own copy of the table's items: the table in
  // memory stays as the daily record reads it.
  const ItemTable& table = TableOfKind(kind);
  std::vector<char> records;
  // Record 0 is skipped, so row 0 of the list is table record 1. The pick is therefore looked up
  // in this copy and not in the table.
  for (int i = 1; i < table.count; ++i) {
    const char* record = table.Record(i);
    if (static_cast<unsigned char>(record[0]) == 0x1A || record[0] == '\0') break;
    char row[kPickRecordWidth] = {};
    // The smaller of the two widths keeps the copy within both the table's record and the row.
    std::memcpy(row, record, std::min<size_t>(kPickRecordWidth, kItemRecordWidth));
    row[kPickRecordWidth - 1] = '\0';
    RestoreWholeLine(row, kPickRecordWidth);
    records.insert(records.end(), row, row + kPickRecordWidth);
  }
  // An all-zero row closes the list. It also makes the bounds check after the pick work, as that
  // check must reject this last row.
  records.insert(records.end(), kPickRecordWidth, '\0');
  static const int kNoTabStops[] = {0};
  // Starts above zero, which stands for no choice; a chosen row is read back as its negated index,
  // so -2 is row 2.
  int picked = 1;
  PickedLine[0] = '\0';
  FnDisplayDialog pick(owner, kPickListDialogId, records.data(), kNoTabStops, &picked, kPickRecordWidth,
                       kPickHelpContext);
  pick.SetCaption("ひとつだけ選んでＯＫボタンを押してください。");
  CurrentDialog = &pick;
  // With three items the buffer holds 4 x 41 = 164 bytes. A pick of -2 gives 3 x 41 = 123 and
  // passes; -3, the closing row, gives 164 and is refused. An empty table has only the closing
  // row, so even 0 is refused.
  if (pick.Execute() != IDOK || picked > 0 || size_t(-picked + 1) * kPickRecordWidth >= records.size()) return 0;
  PickedLine[0] = '\0';
  const std::string_view item = UpToBlank(&records[size_t(-picked) * kPickRecordWidth], kPickRecordWidth);

  DiseaseRecords diseases;
  // Every slot starts blank and terminated, because the loop that collects the names takes a
  // leading blank or null as the end of the entries.
  for (auto& record : diseases) {
    std::memset(record, ' ', sizeof record - 1);
    record[sizeof record - 1] = '\0';
  }
  TodayInfo today;
  GetToday(today);
  RunDiseaseText(owner, "適応病名を入れて下さい。", diseases, DateYmd{today.year, today.month, today.day});
  std::vector<std::string> names;
  for (const auto& record : diseases) {
    if (record[0] == ' ' || record[0] == '\0') break;
    names.emplace_back(UpToBlank(record, kDiseaseWidth));
  }
  // If the first disease slot is still blank, names is empty and a rule is written all the same.
  text += FormatCheckRule(item, names);
  text += '\x1A';
  if (!files::ReplaceFile(path, text)) {
    MessageBox(owner, "receptck ファイルが開けません。", "", MB_OK);
    return -1;
  }
  return 1;
}

// ---- client

RecCkWindowCl::RecCkWindowCl() : DwWindowCl("") {}

// The plain set-up: the daily record's needs controls this client has not.
void RecCkWindowCl::SetupWindow() { TWindow::SetupWindow(); }

// An unreadable file gives an empty list. Blank lines are kept, and a last line without a line end
// still counts: "ab\r\ncd" gives "ab" and then "cd", where the missing line end is taken to be at
// the size, 6, and pos becomes 7 and ends the loop.
std::vector<std::string> RecCkWindowCl::ListedLines() {
  std::vector<std::string> lines;
  std::string text;
  if (!files::ReadFile(RuleFilePath(), text)) return lines;
  size_t end = text.find('\x1A');
  if (end != std::string::npos) text.resize(end);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t next = text.find('\n', pos);
    if (next == std::string::npos) next = text.size();
    std::string_view line(text.data() + pos, next - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(sjis::Cut(line, kListedLineWidth));
    pos = next + 1;
  }
  return lines;
}

// The file is read on each repaint, so invalidating the client is enough to show a new rule. Lines
// stand 20 units apart: the third, i = 2, is at y 40.
void RecCkWindowCl::Paint(TDC& dc, bool, const TRect&) {
  std::vector<std::string> lines = ListedLines();
  for (size_t i = 0; i < lines.size(); ++i) dc.TextOut(10, 20 * static_cast<int>(i), lines[i].c_str());
}

// ---- frame

DEFINE_RESPONSE_TABLE(RecCkWindow, DwWindow,
                      EV_COMMAND_RANGE(CM_ENTRY_ORAL, CM_ENTRY_IMAGING, CmCategory),
                      EV_COMMAND_RANGE(CM_ENTRY_GUIDANCE, CM_ENTRY_OTHER, CmCategory),
                      EV_COMMAND(CM_DW_CLOSE, CmClose),
                      EV_COMMAND(CM_DW_HELP, CmHelp));

RecCkWindow::RecCkWindow(TWindow* parent, RecCkWindowCl* client)
    : DwWindow(parent, "チェックファイルの作成", client), client_(client) {
  SetAcceleratorTable(kCheckRuleAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  const struct {
    const char* caption;
    int command;
  } kButtons[] = {{"指導a", CM_ENTRY_GUIDANCE},
                  {"在宅h", CM_ENTRY_HOME_CARE},
                  {"その他e", CM_ENTRY_OTHER},
                  {"終了^e", CM_DW_CLOSE},
                  {"ヘルプ", CM_DW_HELP}};
  // Only three of the categories have a button on this bar; the others come in by their keys.
  for (const auto& b : kButtons)
    bar->Insert(new TModButtonGadget(kGlyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                     b.caption));
  Insert(*bar, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  status->SetText("        項目を選んでボタンを押してください。");
  Insert(*status, Bottom);
}

void RecCkWindow::CmCategory(int command) {
  const char kind = KindOfCommand(command);
  if (kind == 0) return;  // 205, 208, 209: no category of their own here
  // Only a written rule repaints the list; a cancelled pick or an error leaves it as it stands.
  if (AddCheckRule(this, kind) > 0 && client_) client_->Invalidate();
}

void RecCkWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

void RecCkWindow::CmHelp() { ShowHelp(this, kCheckRuleHelpContext); }

void OpenCheckRuleWindow(TWindow* parent) {
  auto* client = new RecCkWindowCl();
  auto* window = new RecCkWindow(parent, client);
  if (window->Create()) window->Show(SW_SHOW);
}
