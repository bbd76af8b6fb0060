// The drug and injection entry dialog (YakDialog2): oral drugs "p", drugs
// taken as needed "s", external drugs "c" and the injections "m", "v" and
// "q" of the visit the daily-record window has open. The window's command
// for the kind sets CurrentKind; the dialog reads the kind's table, the
// chart and the visit state straight from the window, and its OK writes the
// groups (drug_groups.h).
//
// The user repeats this month's groups by their do-numbers (up to seven,
// each with its days) and composes new groups from up to 16 rows: a drug
// with its quantity, a comment, or a usage row (a usage text and the days)
// that closes a group.
#pragma once

#include "entry/entry_dialog.h"
#include "resources/drug_dialog_ids.h"

#include <string>
#include <vector>

class DwWindowCl;
class TComboBox;
class TListBox;

class YakDialog2 : public EntryDialog {
  DECLARE_RESPONSE_TABLE(YakDialog2);

public:
  YakDialog2(DwWindowCl& opener, int resourceId = drug_dialog::kDialogId);

  void SetupWindow() override;

  void EvDrugSelChange();
  void EvDoListSelChange();
  void EvCommentSelChange();
  void EvDaysChange();
  // Fills the first free row with the kind-table record `index` (a set
  // fills a row for each member) unless the pick is refused.
  void PickDrug(int index);

  void CmOk();
  void CmKanaJump(int id);
  void CmJumpAlpha();
  void CmJumpKanji();
  void CmSwitchTable();
  // Unlike the other entry dialogs: a cleared row offers the days again,
  // and a do row's days go with its box.
  void CmDeleteLastRow();
  void CmDeleteDoNumber();
  // Ctrl+D clears the last filled row; Ctrl+E and Ctrl+Z as every dialog.
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  // A row's table index (Rows()) is the picked record's reference: its
  // index in the kind's table, or, for a pick from the ".sub" table, the
  // line's number negated (-1000 for line 0). Its mark is the record's type
  // letter.
  TListBox* DrugList() const { return itemList_; }

  // What the wheel has turned that has not yet moved a line; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  void FillDrugList();
  void PickSet(int index, int row);
  void FillRow(int row, int index, const std::string& quantity);
  // Switches the kind's table back to its ".yak" file when "SUB切替" or a
  // look-up switched it; tables that cannot be read again end the program.
  void SwitchBackToYak();

  std::vector<TComboBox*> days_;
};
