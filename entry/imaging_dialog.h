// The imaging entry dialog (XzDialog): the imaging of the visit the
// daily-record window has open. The window's launcher points the window at
// the imaging table; the dialog lists it with the six film entries after
// it, and its OK has the window price and store each group
// (imaging_groups.h). The dialog prices nothing but its drugs.
//
// The user fills up to three film blocks (part, directions, film size,
// count, or an addition), up to 12 rows (an imaging item with its film
// entry in the row after it, a drug or material with its quantity, or a
// comment), the films of other doctors, and repeats this month's groups by
// their do-numbers.
#pragma once

#include "entry/entry_dialog.h"
#include "entry/imaging_groups.h"
#include "resources/imaging_dialog_ids.h"

#include <string>
#include <vector>

class DwWindowCl;
class TCheckBox;
class TComboBox;
class TListBox;

class XzDialog : public EntryDialog {
  DECLARE_RESPONSE_TABLE(XzDialog);

public:
  XzDialog(DwWindowCl& opener, int resourceId = imaging_dialog::kDialogId);

  void SetupWindow() override;

  void EvItemSelChange();
  void EvDoListSelChange();
  void EvCommentSelChange();
  // Fills the first free row with item-list entry `position` (a set fills a
  // row for each member and a film block for each film line).
  void PickItem(int position);

  void CmOk();

  // What OK reads from the controls.
  ImagingEntry Entry() const;

  // What the wheel has turned that has not yet moved a line; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  void FillChoices();
  void FillDoList();
  void PickSet(int index, int row);
  // Puts the words of a set's film line (part, directions, film size,
  // count) into the first film block whose part is empty; false when none is.
  bool PutFilmLine(const std::vector<std::string>& words);

  TComboBox* blocks_[imaging_dialog::kFilmBlockCount][imaging_dialog::kFilmFieldCount];
  TComboBox* otherKinds_[imaging_dialog::kOtherRowCount];
  TComboBox* otherParts_[imaging_dialog::kOtherRowCount];
  TComboBox* otherCounts_[imaging_dialog::kOtherRowCount];
  TCheckBox* together_;
};
