// The procedure entry dialog (OthDialog): treatments "t", operations "o",
// guidance "a", home care "h" and other items "e" of the visit the
// daily-record window has open. The window's command for the kind sets
// CurrentKind; the dialog reads the kind's table, the chart and the visit
// state straight from the window, and its OK writes the groups
// (procedure_groups.h).
//
// The user fills up to 12 rows (an item and its quantity, or a comment)
// from the kind's items and drugs, repeats this month's groups by their
// do-numbers, and adds canned comments.
#pragma once

#include "entry/entry_dialog.h"
#include "resources/procedure_dialog_ids.h"

#include <vector>

class DwWindowCl;
class TListBox;

class OthDialog : public EntryDialog {
  DECLARE_RESPONSE_TABLE(OthDialog);

public:
  OthDialog(DwWindowCl& opener, int resourceId = procedure_dialog::kDialogId);

  void SetupWindow() override;

  // Picks of the lists: an item (drug mode off), a drug (drug mode on), a
  // group of the do-list, a canned comment.
  void EvItemSelChange();
  void EvDrugSelChange();
  void EvDoListSelChange();
  void EvCommentSelChange();
  // Fills the first free row with the kind-table record `index` (a set
  // fills a row for each member) once the record passes the pick's tests.
  void PickItem(int index);

  void CmOk();

  // What the wheel has turned that has not yet moved a line; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  void FillItemLists();
  void PickSet(int index, int row);
  // A message of the pick's tests; false when the record may be entered.
  bool RefusePick(const char* record);
  int MonthlyCount(const char* record) const;
  void FillRow(int row, int index, const char* quantity);

  TListBox* drugList_;
  // List position to kind-table index.
  std::vector<int> itemMap_;
  std::vector<int> drugMap_;
};
