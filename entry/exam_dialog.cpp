#include "entry/exam_dialog.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "entry/entry_files.h"
#include "entry/exam_groups.h"
#include "entry/list_moves.h"
#include "entry/set_members.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

#include <cstring>
#include <string>

using namespace exam_dialog;

int InsDialog::WheelRest = 0;

namespace {

constexpr char kKind = 'i';
constexpr unsigned char kMarkItem = 0, kMarkDrug = 1, kMarkComment = 255;

const char* const kTableFault = "ERR テーブルに間違いがあります。";

}  // namespace

DEFINE_RESPONSE_TABLE(InsDialog, EntryDialog,
  EV_NOTIFY(kItemList, LBN_SELCHANGE, EvItemSelChange),
  EV_NOTIFY(kDoList, LBN_SELCHANGE, EvDoListSelChange),
  EV_NOTIFY(kCommentList, LBN_SELCHANGE, EvCommentSelChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kDeleteLastRow, CmDeleteLastRow),
  EV_COMMAND(kDeleteDoNumber, CmDeleteDoNumber),
  EV_COMMAND(kJumpKana, CmJumpKana),
  EV_COMMAND(kJumpAlnum, CmJumpAlnum),
  EV_COMMAND(kJumpKanji, CmJumpKanji),
  EV_COMMAND(kSeparator, CmSeparator),
  EV_COMMAND(kJumpSet, CmJumpSet));

InsDialog::InsDialog(DwWindowCl& opener, int resourceId)
    : EntryDialog(opener, resourceId,
                  EditRowControls(kItemEdits, kQuantityCombos, kDoBoxes, kItemList, kDoList, kCommentList), WheelRest) {
  window_.ResultLines.Blank();
}

void InsDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  rows_.ClearData();
  KnownItems known(kKind, window_.LateElderly);
  ListMonthsGroups(kKind, known, "  ");
  // Every record, the header record first, goes into the one item list.
  const ItemTable& table = TableOfKind(kKind);
  itemList_->ClearList();
  itemMap_.clear();
  for (int i = 0; i < table.count - 1; ++i) {
    itemList_->AddString(table.records[i]);
    itemMap_.push_back(i);
  }
  rows_.SetQuantityChoices(kItemQuantities);
  LoadCommentList(this, *commentList_);
}

void InsDialog::EvItemSelChange() {
  int at = itemList_->GetSelIndex();
  if (at >= 0 && at < static_cast<int>(itemMap_.size())) PickItem(itemMap_[static_cast<size_t>(at)]);
}

void InsDialog::FillRow(int row, int index) {
  const char* record = TableOfKind(kKind).records[index];
  rows_.SetItemText(row, sjis::Cut(RecordName(record), kRowTextLimit - 1));
  rows_.SetTableIndex(row, index);
  rows_.SetMark(row, IsDrugRecord(record) ? kMarkDrug : kMarkItem);
}

void InsDialog::PickItem(int index) {
  const ItemTable& table = TableOfKind(kKind);
  const int row = RowForPick(table, index, FreeRow::kTextEmpty);
  if (row < 0) return;
  if (!IsSetRecord(table.records[index])) {
    FillRow(row, index);
    // Its quantity is typed next: the keys go to the row's quantity, not to
    // the list the item was clicked in.
    rows_.QuantityCombo(row)->SetFocus();
    return;
  }
  // Each member takes a row; members placed before a fault stay.
  if (PlaceSetMembers(table, index, row, FreeRow::kTextEmpty, false,
                      [this](int at, const SetMember& member) { FillRow(at, member.record); }) != SetFault::kNone)
    Tell(kTableFault);
}

// A priced group's first line ends with its quantity and type letter: its
// code is entered with "y" in front. An examination line ends with a blank
// after its last name, so a name like "hba1c" does not look priced.
void InsDialog::EvDoListSelChange() {
  int code = FindCodeRow(*doList_, doList_->GetSelIndex());
  if (code < 0 || code + 1 >= doList_->GetCount()) return;
  std::string first = doList_->StringAt(code + 1);
  const size_t size = first.size();
  bool priced = size >= 2 && IsLetter(first[size - 1]) && IsDigit(first[size - 2]);
  std::string entry = doList_->StringAt(code);
  (void)doBoxes_.PutCode(priced ? "y" + entry : entry);
}

void InsDialog::EvCommentSelChange() {
  if (commentList_->GetSelIndex() < 0) return;
  int row = PutPickedComment();
  if (row >= 0) rows_.SetMark(row, kMarkComment);
}

void InsDialog::CmSeparator() {
  int row = rows_.FirstFree(FreeRow::kTextEmpty);
  if (row >= 0) rows_.SetItemText(row, "/");
}

void InsDialog::CmJumpAlnum() {
  if (itemList_->GetCount() > 1) itemList_->SetTopIndex(1);
}

void InsDialog::CmJumpKana() { (void)JumpToFirst(*itemList_, 2, BeginsWithHalfWidthKana); }

void InsDialog::CmJumpKanji() { (void)JumpToFirst(*itemList_, 2, BeginsWithDoubleByte); }

void InsDialog::CmJumpSet() { (void)JumpToFirst(*itemList_, 2, BeginsWithLowerCase); }

void InsDialog::CmOk() {
  ExamEntry entry;
  entry.doBoxes = DoCodes();
  for (int row = 0; row < rows_.Count(); ++row)
    entry.rows.push_back({rows_.ItemText(row), rows_.Quantity(row), rows_.TableIndex(row), rows_.Mark(row)});
  if (WriteExamGroups(window_, this, entry) == ExamOk::kWritten) CloseWindow(IDOK);
}
