#include "entry/drug_dialog.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "entry/drug_groups.h"
#include "entry/entry_files.h"
#include "entry/list_moves.h"
#include "entry/procedure_groups.h"
#include "entry/set_members.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

#include <cstring>

using namespace drug_dialog;

int YakDialog2::WheelRest = 0;

namespace {

constexpr unsigned kDoTextLimit = 4;  // what OK reads of a do box and a days combo
constexpr size_t kUsageSettingBytes = 512;
constexpr size_t kUsageTextCount = 32;
// A pick from the ".sub" table is remembered negated; line 0 as -1000.
constexpr int kSubLineZero = -1000;

// The days of a usage row, as set-up offers them and as a cleared row
// offers them again (without 35).
const std::vector<const char*> kUsageDays = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                                             "10", "14", "20", "21", "28", "30", "35", "56"};
const std::vector<const char*> kClearedRowDays = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                  "9", "10", "14", "20", "21", "28", "30", "56"};
// The quantities offered once a drug is picked into a row.
const std::vector<const char*> kDrugQuantities = {"0.5", "1",  "1.5", "2",  "2.25", "2.5", "3",   "3.9", "4",
                                                  "5",   "6",  "7",   "7.5", "8",   "9",   "10",  "15",  "20",
                                                  "24",  "25", "30",  "40", "50",   "100", "200", "300"};
// The days of a repeated group.
const std::vector<const char*> kDoDays = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "14", "20", "21", "28", "30", "35"};

const char* const kTableFault = "mk テーブルに間違いがあります。";
const char* const kNotADrug = "薬剤ではありません。";

void FillChoices(TComboBox& combo, const std::vector<const char*>& values) {
  combo.ClearList();
  for (const char* value : values) combo.AddString(value);
}

// The usage texts of the settings ("gyouh" for external drugs, "youh" for
// every other kind), separated by ",".
std::vector<std::string> UsageTexts(char kind) {
  char value[kUsageSettingBytes + 1] = "";
  std::vector<std::string> texts;
  if (!GetExtraSetting(kind == 'c' ? "gyouh" : "youh", value, sizeof value)) return texts;
  std::string_view rest(value);
  while (!rest.empty() && texts.size() < kUsageTextCount) {
    size_t comma = sjis::FindChar(rest, ',');
    std::string_view text = rest.substr(0, comma);
    if (!text.empty()) texts.emplace_back(text);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return texts;
}

// A drug group's summary line in the do-list: its points with "点" and,
// after its "b", the usage text in brackets.
std::string DrugSummaryRow(const std::string& line) {
  size_t b = sjis::FindChar(line, 'b');
  if (b == std::string::npos) return line + " 点";
  return line.substr(0, b) + " 点 (" + line.substr(b + 1) + ")";
}

}  // namespace

DEFINE_RESPONSE_TABLE(YakDialog2, EntryDialog,
  EV_NOTIFY(kDrugList, LBN_SELCHANGE, EvDrugSelChange),
  EV_NOTIFY(kDoList, LBN_SELCHANGE, EvDoListSelChange),
  EV_NOTIFY(kCommentList, LBN_SELCHANGE, EvCommentSelChange),
  EV_NOTIFY(kDaysCombos[0], CBN_SELCHANGE, EvDaysChange),
  EV_NOTIFY(kDaysCombos[0], CBN_CLOSEUP, EvDaysChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND_RANGE(kKanaJumps[0].id, kKanaJumps[kKanaJumpCount - 1].id, CmKanaJump),
  EV_COMMAND_RANGE(207, 207, CmKanaJump),
  EV_COMMAND(kJumpAlpha, CmJumpAlpha),
  EV_COMMAND(kJumpKanji, CmJumpKanji),
  EV_COMMAND(kSwitchTable, CmSwitchTable),
  EV_COMMAND(kDeleteLastRow, CmDeleteLastRow),
  EV_COMMAND(kDeleteDoRow, CmDeleteDoNumber),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

YakDialog2::YakDialog2(DwWindowCl& opener, int resourceId)
    : EntryDialog(opener, resourceId,
                  {{kNameCombos, kQuantityCombos, kRowCount}, EntryRows::ItemControl::kCombo, kDoBoxes, kDoRowCount,
                   kDoTextLimit, kDrugList, kDoList, kCommentList},
                  WheelRest) {
  for (int id : kDaysCombos) days_.push_back(new TComboBox(this, id, kDoTextLimit));
  window_.ResultLines.Blank();
  InstallHook();
}

void YakDialog2::SetupWindow() {
  SyohDialog::SetupWindow();
  const char kind = static_cast<char>(window_.CurrentKind);
  itemList_->ClearList();
  SwitchBackToYak();
  FillDrugList();

  const std::vector<std::string> usages = UsageTexts(kind);
  for (int row = 0; row < rows_.Count(); ++row)
    for (const std::string& usage : usages) rows_.ItemCombo(row)->AddString(usage.c_str());
  rows_.ClearData();
  rows_.SetQuantityChoices(kUsageDays);

  KnownItems known(kind, window_.LateElderly, OtherDrugTableFile(kind));
  ListMonthsGroups(kind, known, "  ", DrugSummaryRow);
  for (TComboBox* days : days_) FillChoices(*days, kDoDays);
  LoadCommentList(this, *commentList_);
}

void YakDialog2::SwitchBackToYak() {
  if (window_.TableVariantSwitched != 1) return;
  int result = SwitchTableVariant(this, static_cast<char>(window_.CurrentKind));
  window_.TableVariantSwitched = 0;
  // The tables could not be read again: the program cannot go on (message shown).
  if (result < 0) EndProgramNow(LoadTablesExitCode(result));
}

// Every record of the kind's table, the header record first, but its end
// record.
void YakDialog2::FillDrugList() {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  itemList_->ClearList();
  for (int i = 0; i < table.count - 1; ++i) itemList_->AddString(table.records[i]);
}

void YakDialog2::EvDrugSelChange() { PickDrug(itemList_->GetSelIndex()); }

void YakDialog2::FillRow(int row, int index, const std::string& quantity) {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  rows_.SetItemText(row, sjis::Cut(RecordName(table.records[index]), kRowTextLimit - 1));
  if (!quantity.empty()) rows_.SetQuantity(row, quantity);
  int reference = index;
  if (window_.TableVariantSwitched == 1) reference = index == 0 ? kSubLineZero : -index;
  rows_.SetTableIndex(row, reference);
  rows_.SetMark(row, static_cast<unsigned char>(table.records[index][ItemRecord::kTypeColumn]));
}

void YakDialog2::PickDrug(int index) {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  const int row = RowForPick(table, index, FreeRow::kTextAndQuantityEmpty);
  if (row < 0) return;
  const char* record = table.records[index];
  if (IsSetRecord(record)) {
    PickSet(index, row);
    return;
  }
  if (window_.DrugPickMode && !IsDrugRecord(record)) {
    Tell(kNotADrug);
    return;
  }
  FillRow(row, index, "");
  rows_.SetQuantityChoices(row, kDrugQuantities);
  rows_.QuantityCombo(row)->SetFocus();
}

// Each member of the set fills a free row, with the quantity the set gives
// it; members placed before a refused one stay. A set with more members
// than free rows is refused whole.
void YakDialog2::PickSet(int index, int row) {
  std::vector<SetMember> members;
  SetFault fault = ExpandSetMembers(TableOfKind(static_cast<char>(window_.CurrentKind)), index,
                                    window_.DrugPickMode != 0, members);
  size_t free = 0;
  for (int r = row; r >= 0; r = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty, r + 1)) ++free;
  if (members.size() > free) return;
  int last = -1;
  for (const SetMember& member : members) {
    FillRow(row, member.record, member.quantity);
    last = row;
    row = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty, row + 1);
  }
  if (fault != SetFault::kNone) {
    Tell(fault == SetFault::kTable ? kTableFault : kNotADrug);
    return;
  }
  // The quantity of the row after the set is asked for next.
  if (last >= 0 && last + 1 < rows_.Count()) {
    rows_.SetQuantityChoices(last + 1, kDrugQuantities);
    rows_.QuantityCombo(last + 1)->SetFocus();
  }
}

void YakDialog2::EvDoListSelChange() {
  int code = FindCodeRow(*doList_, doList_->GetSelIndex());
  if (code >= 0) (void)doBoxes_.PutCode(doList_->StringAt(code));
}

void YakDialog2::EvCommentSelChange() {
  if (commentList_->GetSelIndex() >= 0) (void)PutPickedComment();
}

// The first do row's days go to the do rows after it, as far as their do
// boxes are filled.
void YakDialog2::EvDaysChange() {
  const std::string days = days_[0]->Text();
  for (int row = 1; row < kDoRowCount && doBoxes_.Box(row)->GetTextLen() != 0; ++row)
    days_[static_cast<size_t>(row)]->SetText(days.c_str());
}

void YakDialog2::CmDeleteLastRow() {
  int row = rows_.ClearLastFilled();
  if (row >= 0) rows_.SetQuantityChoices(row, kClearedRowDays);
}

void YakDialog2::CmDeleteDoNumber() {
  for (int row = kDoRowCount - 1; row >= 0; --row) {
    TComboBox* days = days_[static_cast<size_t>(row)];
    if (doBoxes_.Box(row)->GetTextLen() == 0 && days->GetTextLen() == 0) continue;
    doBoxes_.Box(row)->Clear();
    days->SetText("");
    return;
  }
}

void YakDialog2::CmSwitchTable() {
  int result = SwitchTableVariant(this, static_cast<char>(window_.CurrentKind));
  if (result < 0) EndProgramNow(LoadTablesExitCode(result));
  window_.TableVariantSwitched = result == 1 ? 1 : 0;
  FillDrugList();
}

void YakDialog2::CmKanaJump(int id) {
  if (const KanaJump* jump = FindKanaJump(id)) (void)JumpToPrefix(*itemList_, 1, jump->letter);
}

void YakDialog2::CmJumpAlpha() { itemList_->SetTopIndex(1); }

void YakDialog2::CmJumpKanji() { (void)JumpToFirst(*itemList_, 2, BeginsWithDoubleByte); }

LRESULT YakDialog2::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  if (CtrlSeen() && virtualKey == 'D') CmDeleteLastRow();
  return SyohDialog::EvHookKey(virtualKey, keyFlags);
}

void YakDialog2::CmOk() {
  // From here the kind reads its ".yak" table; rows picked from the ".sub"
  // table keep their lines of the ".sub" file.
  if (window_.TableVariantSwitched == 1) {
    SwitchBackToYak();
    FillDrugList();
  }
  std::vector<DrugDoRow> doRows;
  for (int row = 0; row < kDoRowCount; ++row)
    doRows.push_back({doBoxes_.Text(row, kDoTextLimit), sjis::Cut(days_[static_cast<size_t>(row)]->Text(), kDoTextLimit)});
  std::vector<DrugEntryRow> rows;
  for (int row = 0; row < rows_.Count(); ++row)
    rows.push_back({rows_.ItemText(row), rows_.Quantity(row), rows_.TableIndex(row), static_cast<char>(rows_.Mark(row))});
  if (WriteDrugGroups(this, window_, doRows, rows) == DrugOkResult::kRefused) {
    // Ctrl+E took the hook off before OK ran; the Ctrl keys go on working
    // while the user mends the entry.
    InstallHook();
    return;
  }
  RemoveHook();
  CloseWindow(IDOK);
}
