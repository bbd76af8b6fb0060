/*
 * Carries a pick from one of the dialog's lists into the rows the user fills, and reads the do
 * boxes back for OK. A picked record gets its row from RowForPick, and a set record spreads from
 * there through PlaceSetMembers, while a comment finds its own row. The rows stay in rows_, but
 * the group count and the wheel's rest are kept outside the dialog.
 */
#include "entry/entry_dialog.h"

#include "core/reference_tables.h"
#include "entry/list_moves.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

DEFINE_RESPONSE_TABLE(EntryDialog, SyohDialog,
  EV_MESSAGE(WM_MOUSEWHEEL, EvMouseWheel));

// wheelLists_ copies the three list pointers, so it must stay declared after them in the class:
// members are initialized in declaration order, not in the order written here.
EntryDialog::EntryDialog(DwWindowCl& opener, int resourceId, const Controls& controls, int& wheelRest)
    : SyohDialog(&opener, resourceId),
      window_(opener),
      rows_(this, controls.rows, controls.itemControl),
      doBoxes_(this, controls.doBoxes, controls.doBoxCount, controls.doBoxTextLimit),
      itemList_(new TListBox(this, controls.itemList)),
      doList_(new TListBox(this, controls.doList)),
      commentList_(new TListBox(this, controls.commentList)),
      wheelLists_{itemList_, doList_, commentList_},
      wheelRest_(wheelRest) {}

const std::vector<const char*> EntryDialog::kItemQuantities = {"0.25", "0.5", "1",  "2",  "3",  "4",  "5", "6",
                                                              "7",    "8",   "9", "10", "20", "30", "50"};

void EntryDialog::ListMonthsGroups(char kind, KnownItems& known, const char* linePrefix, SummaryRow summaryRow) {
  window_.DialogGroupCount = FillDoList(*doList_, window_.Chart, kind, known, linePrefix, summaryRow);
  doList_->SetHorizontalExtent(kDoListExtent);
}

void EntryDialog::Tell(const char* text) { MessageBox(this, text, ApplicationBoxCaption(), MB_OK); }

// With a count of 10 the indexes 1 to 8 pass; a count of 2 or less lets none through.
int EntryDialog::RowForPick(const ItemTable& table, int index, FreeRow rule) const {
  // Record 0 is the table's header and the last its end record.
  if (index < 1 || index >= table.count - 1) return -1;
  return rows_.FirstFree(rule);
}

SetFault EntryDialog::PlaceSetMembers(const ItemTable& table, int index, int row, FreeRow rule, bool drugsOnly,
                                      const std::function<void(int row, const SetMember& member)>& fill) {
  std::vector<SetMember> members;
  const SetFault fault = ExpandSetMembers(table, index, drugsOnly, members);
  for (size_t m = 0; m < members.size() && row >= 0; ++m) {
    fill(row, members[m]);
    // Searching from row + 1 moves on even when fill left this row free by the rule.
    row = rows_.FirstFree(rule, row + 1);
  }
  // A row of -1 passed in, as RowForPick may return it, also ends here: nothing is filled and no
  // fault is told.
  return row < 0 ? SetFault::kNone : fault;
}

std::vector<std::string> EntryDialog::DoCodes() const {
  std::vector<std::string> codes;
  // Empty boxes are not skipped, so entry n belongs to box n.
  for (int box = 0; box < doBoxes_.Count(); ++box) codes.push_back(doBoxes_.Text(box, kDoCodeBytes));
  return codes;
}

int EntryDialog::PutPickedComment(size_t maxBytes) {
  return rows_.PutComment(sjis::Cut(commentList_->StringAt(commentList_->GetSelIndex()), maxBytes));
}

void EntryDialog::CmDeleteLastRow() { (void)rows_.ClearLastFilled(); }

void EntryDialog::CmDeleteDoNumber() { (void)doBoxes_.ClearLast(); }

LRESULT EntryDialog::EvMouseWheel(WPARAM wParam, LPARAM lParam) {
  TurnListUnderPointer(wheelLists_, wParam, lParam, wheelRest_);
  return 0;
}
