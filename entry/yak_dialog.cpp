/*
 * Keeps a list of drugs in three places at once: the rows, the lines of the names edit and the
 * lines of the quantities edit, so row n must stay line n of both edits. Drugs come in through
 * AddDrug, from a typed reading or a list click, or through CmSameAsBefore from an earlier group.
 * Both first delete the last names line, which belongs to the reading, and then append through
 * AppendRow. CmOk walks rows and edits together, and changes the opener's window only after every
 * line has passed. The keyboard hook is taken away before another dialog runs or this one closes.
 */
#include "entry/yak_dialog.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/mo_input_dialog.h"
#include "core/text_convert.h"
#include "entry/drug_groups.h"
#include "entry/getn_dialog.h"
#include "entry/procedure_groups.h"
#include "entry/set_dialog_kit.h"
#include "entry/set_members.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/key_codes.h"
#include "platform/sjis.h"
#include "record/drug_points.h"
#include "record/dw_window.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace yak_list;
using namespace set_dialog;

namespace {

constexpr int kHelpContext = 5161;
constexpr size_t kNameLineBytes = 52;
// A quantity is a plain number of at most this many characters.
constexpr size_t kQuantityBytes = 8;

const char kTableFault[] = "mk テーブルに間違いがあります。";
const char kGroupFault[] = "ERR テーブルに間違いがあります。";
const char kNotADrug[] = "薬剤ではありません。";
const char kNoQuantity[] = "処方量の書き込みがないところがあります。";
const char kQuantityTooLong[] = "数量が長すぎて入りません。";
const char kFifteenYen[] = "１５円以下で薬剤料はとれません。";

// The price from its column, as written ("6.50").
std::string PriceText(const char* record) {
  const std::string columns(ItemRecord::OfTable(record).Tail(ItemRecord::kPriceColumn));
  // "  6.50 A" gives "6.50": blanks are skipped, then digits and points are taken up to the first
  // other character. A column of blanks gives "".
  size_t at = columns.find_first_not_of(' ');
  if (at == std::string::npos) return {};
  size_t end = at;
  while (end < columns.size() && (IsDigit(columns[end]) || columns[end] == '.')) ++end;
  return columns.substr(at, end - at);
}

// A quantity line as typed, without the blanks around it; "" when it is no
// plain number above 0 that fits its columns.
std::string PlainQuantity(const std::string& line) {
  size_t from = line.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  size_t to = line.find_last_not_of(' ');
  std::string text = line.substr(from, to - from + 1);
  // The length is tested first, so the number functions see at most eight characters. "0.00" is a
  // plain number but is refused by the last test.
  if (text.size() > kQuantityBytes || !IsPlainNumber(text) || DecimalTenThousandths(text) <= 0) return {};
  return text;
}

}  // namespace

DEFINE_RESPONSE_TABLE(YakDialog, SyohDialog,
  EV_NOTIFY(kDrugList, LBN_SELCHANGE, EvListSelChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kSameAsBefore, CmSameAsBefore),
  EV_COMMAND(kDelete, CmDelete),
  EV_COMMAND(kChangeQuantity, CmChangeQuantity),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

YakDialog::YakDialog(DwWindowCl& opener, int resourceId)
    : SyohDialog(&opener, resourceId),
      window_(opener),
      names_(new YakEdit(this, this, kNames)),
      quantities_(new IpEdit(this, kQuantities)),
      list_(new TListBox(this, kDrugList)) {
  // Done when the dialog is built, not at OK, so the earlier lines are gone even when the list is
  // cancelled.
  window_.ResultLines.Blank();
  HelpContext = kHelpContext;
}

// Looked up on each call and not kept, so callers get the table that is current after a switch.
const ItemTable& YakDialog::KindTable() const { return TableOfKind(static_cast<char>(window_.CurrentKind)); }

void YakDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  InstallHook();
  names_->SetTables(&KindTable(), &TableOfKind('r'));
  quantityChange_ = false;
  FillDrugList();
  HelpContext = kHelpContext;
  // The focus comes first, because Windows hides a caret only for the window that owns it.
  names_->SetFocus();
  // The names edit takes the reading's keys; its text is never typed in.
  names_->HideCaret();
}

void YakDialog::FillDrugList() { FillList(*list_, KindTable()); }

TEdit& YakDialog::QuantityEdit() { return *quantities_; }

void YakDialog::EvListSelChange() {
  int at = list_->GetSelIndex();
  // List index 0 is table record 1, since AddDrug refuses record 0. An index below 0 means nothing
  // is selected.
  if (at >= 0) AddDrug(at + 1);
}

bool YakDialog::RoomForRow() {
  if (RowCount() < kMaxRows) return true;
  Tell(this, kNoRoomForRow);
  return false;
}

// The CR LF is written even after an empty text, so the row still has its line and later
// quantities stay beside their drugs.
void YakDialog::AppendQuantity(const char* text) { AppendToEdit(*quantities_, std::string(text) + "\r\n"); }

// Does not check for room itself: callers must ask RoomForRow first.
void YakDialog::AppendRow(int record, const char* quantity) {
  Row row;
  row.record = record;
  std::memcpy(row.text, KindTable().records[record], kItemRecordWidth);
  row.text[kItemRecordWidth - 1] = '\0';
  rows_.push_back(row);
  // The caret stands where the reading's line was.
  names_->Insert((RecordName(row.text) + "\r\n").c_str());
  // Null leaves the quantity line open for typing, while "" closes an empty line for the row.
  if (quantity) AppendQuantity(quantity);
}

void YakDialog::AddDrug(int record) {
  const ItemTable& table = KindTable();
  // The first and last records cannot be picked: with a count of 10, records 1 to 8 pass. A
  // refused record leaves the reading's line in place.
  if (record < 1 || record >= table.count - 1) return;
  names_->DeleteLine(names_->GetNumLines() - 1);
  const char* picked = table.records[record];
  if (IsSetRecord(picked)) {
    std::vector<SetMember> members;
    // A member refused on its own stops the set with its own message.
    bool fault = !SetMembers(table, picked, members);
    // Members that were read are added even when SetMembers reports a fault, and rows added before
    // a refused member stay.
    for (const SetMember& member : members) {
      if (window_.DrugPickMode && !IsDrugRecord(table.records[member.record])) {
        Tell(this, kNotADrug);
        fault = false;
        break;
      }
      if (!RoomForRow()) {
        fault = false;
        break;
      }
      AppendRow(member.record, SetQuantity(member.text, true).c_str());
    }
    if (fault) Tell(this, kTableFault);
  } else if (window_.DrugPickMode && !IsDrugRecord(picked)) {
    Tell(this, kNotADrug);
  } else if (RoomForRow()) {
    // Its quantity is typed next, on the quantity edit's last line.
    AppendRow(record, nullptr);
  }
  names_->SetFocus();
}

void YakDialog::CmDelete() {
  if (window_.PriceOnlyMode) return;
  int line = names_->GetLineFromPos(-1);
  if (line < 0 || line >= RowCount()) return;
  names_->DeleteLine(line);
  quantities_->DeleteLine(line);
  rows_.erase(rows_.begin() + line);
}

void YakDialog::CmChangeQuantity() {
  int line = names_->GetLineFromPos(-1);
  // An empty line replaces the deleted one, so the quantities below keep their line numbers.
  if (line >= 0 && line < RowCount() && quantities_->DeleteLine(line)) quantities_->Insert("\r\n");
  quantityChange_ = true;
  names_->ClearRomaji();
  names_->SetFocus();
}

void YakDialog::CmSwitchTable() {
  const char kind = static_cast<char>(window_.CurrentKind);
  int result = SwitchTableVariant(this, kind);
  // The tables could not be read again: the program cannot go on (message shown).
  if (result < 0) {
    EndProgramNow(LoadTablesExitCode(result));
    return;
  }
  // The edit and the list must both follow the switched table. Rows already picked need no change,
  // as each holds its own record text.
  names_->SetTables(&KindTable(), &TableOfKind('r'));
  FillDrugList();
  names_->SetFocus();
}

void YakDialog::CmSameAsBefore() {
  if (window_.PriceOnlyMode) return;
  RemoveHook();
  int result = GetnDialog(window_).Execute();
  if (result == IDCANCEL) {
    // Cancelling the choice of a group cancels this dialog too; the hook is already removed.
    CloseWindow(IDCANCEL);
    return;
  }
  const char kind = static_cast<char>(window_.CurrentKind);
  const ItemTable& table = KindTable();
  names_->DeleteLine(names_->GetNumLines() - 1);
  for (const std::string& line : GroupLines(window_.Chart, kind, ReusedOrdinal(window_.ReusedGroup))) {
    // Usage and comment lines belong to the group's writing, not to its
    // drugs.
    if (line[0] == '@' || line[0] == '*') continue;
    std::string name = line.substr(0, line.find(' '));
    int found = FindItemNamed(table, name);
    if (found < 0) {
      Tell(this, kGroupFault);
      break;
    }
    if (!RoomForRow()) break;
    size_t at = line.find_first_not_of(' ', name.size());
    // "ABC   2.5X" gives the name "ABC" and the quantity "2.5". With nothing after the name, both
    // positions are npos, the loop does not run and the row gets an empty quantity, which CmOk
    // refuses until one is typed.
    size_t end = at;
    while (end < line.size() && (IsDigit(line[end]) || line[end] == '.')) ++end;
    AppendRow(found, at == std::string::npos ? "" : line.substr(at, end - at).c_str());
  }
  InstallHook();
  names_->SetFocus();
}

// Ctrl+E took the hook away before OK; the dialog stays open, and its
// Ctrl keys work again.
void YakDialog::RefuseOk(const char* message) {
  Tell(this, message);
  InstallHook();
}

void YakDialog::CmOk() {
  char lines[kEntryResultLineCount][kEntryResultLineWidth];
  // Filled with blanks so that the gap between a name and its quantity needs no padding later.
  std::memset(lines, ' ', sizeof lines);
  int64_t sum = 0;
  int homeUse = 0;
  int used = 0;
  for (int r = 0; r < RowCount(); ++r) {
    std::string name = EditLine(*names_, r, kNameLineBytes);
    // A line emptied in the edit is no drug; the lines after it close up.
    if (name.empty()) continue;
    // The limit is far above kQuantityBytes, so an overlong number is refused by PlainQuantity and
    // not cut to a shorter, wrong one.
    std::string quantity = PlainQuantity(EditLine(*quantities_, r, 64));
    if (quantity.empty()) {
      RefuseOk(kNoQuantity);
      return;
    }
    // The quantity ends with the name field, the type letter follows it and
    // the line ends after that.
    const int start = static_cast<int>(ItemRecord::kNameEnd) - static_cast<int>(quantity.size());
    const size_t nameEnd = name.find(' ') == std::string::npos ? name.size() : name.find(' ');
    // At least one blank must stay between name and quantity, because CmSameAsBefore splits a
    // stored line at its first blank. A name ending at column 5 needs a quantity starting at
    // column 6 or later.
    if (start <= static_cast<int>(nameEnd)) {
      RefuseOk(kQuantityTooLong);
      return;
    }
    const Row& row = rows_[static_cast<size_t>(r)];
    // Counts written lines, not rows: it falls behind r once an emptied line has been skipped.
    char* line = lines[used++];
    std::memcpy(line, name.data(), name.size());
    std::memcpy(line + start, quantity.data(), quantity.size());
    const ItemRecord picked = ItemRecord::OfTable(row.text);
    line[ItemRecord::kTypeColumn] = picked.Type();
    line[ItemRecord::kItemLineEnd] = '\0';
    if (picked.At(ItemRecord::kClassColumn) == kMarkerHomeUse) ++homeUse;
    // The sum is an integer scaled by ten million, so adding rows loses nothing: 6.50 times 3 adds
    // 195000000, which the division below turns into 19.5.
    sum += PriceTimesQuantity(PriceText(row.text), quantity);
  }
  window_.ResultLines.Blank();
  std::memcpy(window_.ResultLines.lines, lines, sizeof lines[0] * static_cast<size_t>(used));
  window_.DrugPriceSum = static_cast<double>(sum) / 1e7;
  points_ = PointsOfYen(sum);
  char summary[kEntryResultLineWidth];
  std::snprintf(summary, sizeof summary, " %d%s", points_, homeUse > 0 ? "z" : "");
  // This line exists because RoomForRow keeps the rows one below the number of result lines.
  std::memcpy(window_.ResultLines.lines[used], summary, std::strlen(summary) + 1);
  // In drug pick mode a list of exactly one point is not stored as a group, yet the dialog still
  // returns IDOK with the result lines and the price sum filled.
  if (window_.DrugPickMode && points_ == 1) Tell(this, kFifteenYen);
  else (void)window_.StoreEntryLines();
  rows_.clear();
  RemoveHook();
  CloseWindow(IDOK);
}

LRESULT YakDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  // Read before the base handler runs, so nothing that handler does can change which branch is
  // taken. Its result is returned for this dialog's own keys too.
  const bool ctrl = CtrlSeen();
  LRESULT result = SyohDialog::EvHookKey(virtualKey, keyFlags);
  if (!ctrl) return result;
  switch (virtualKey) {
    case 'X': CmSwitchTable(); break;
    case 'D': CmDelete(); break;
    case 'S': CmSameAsBefore(); break;
    case 'C': CmChangeQuantity(); break;
    default: break;
  }
  return result;
}
