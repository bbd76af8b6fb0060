// The examination entry dialog (InsDialog): the examinations of the visit
// the daily-record window has open. The window's command sets the kind; the
// dialog reads the examination table, the chart and the visit state straight
// from the window, and its OK writes the groups (exam_groups.h).
//
// The user fills up to 22 rows (an item, a comment or the separator "/";
// a quantity makes a priced row of a drug or material, or the multiplier
// of a repeated item), repeats this month's groups by their do-numbers, and
// adds canned comments.
#pragma once

#include "entry/entry_dialog.h"
#include "resources/exam_dialog_ids.h"

#include <vector>

class DwWindowCl;
class TListBox;

class InsDialog : public EntryDialog {
  DECLARE_RESPONSE_TABLE(InsDialog);

public:
  InsDialog(DwWindowCl& opener, int resourceId = exam_dialog::kDialogId);

  void SetupWindow() override;

  void EvItemSelChange();
  void EvDoListSelChange();
  void EvCommentSelChange();
  // Fills the first row without an item text with the table record `index`
  // (a set fills a row for each member).
  void PickItem(int index);

  void CmOk();
  void CmSeparator();
  void CmJumpAlnum();
  void CmJumpKana();
  void CmJumpKanji();
  void CmJumpSet();

  // What the wheel has turned that has not yet moved a line; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  void FillRow(int row, int index);

  // List position to table index.
  std::vector<int> itemMap_;
};
