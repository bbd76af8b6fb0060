// The imaging set editor (XyDialog): composes the lines of a standing
// imaging set, the kind "x" of the standing orders. It prices and stores
// nothing; after OK (result 1) the set's lines stand in the opener's result
// lines, from the first line up to the first line that begins with a blank,
// and the caller files them under a name it asks for itself. Cancel ends
// with 2 and leaves the lines blank.
//
// The lines are the ones the imaging entry dialog expands a set member by
// member, telling the forms apart by their words:
//   film block               "胸 2方向 4切 1枚"  (part, directions, size, count)
//   photography and films    "胸部単純撮影 4切 2枚"  (name, film size, films)
//   any other item           "ＣＴ  3"  (name, two blanks, quantity)
// A drug row gives no line: its quantity is asked for, but a drug is priced
// from the entry dialog's own rows at each visit. The film block's line
// comes first when there is one, the items' lines after it in the order of
// the rows.
#pragma once

#include "core/mo_dialog.h"
#include "entry/entry_rows.h"
#include "resources/imaging_set_ids.h"

#include <string>
#include <vector>

class DwWindowCl;
class TComboBox;
class TEdit;
class TListBox;
struct EntryResultLines;
struct ItemTable;

class XyDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(XyDialog);

public:
  XyDialog(DwWindowCl& opener, int resourceId = imaging_set::kDialogId);

  void SetupWindow() override;
  void EvListSelChange();
  void CmDeleteLastRow();
  void CmOk();

  const EntryRows& Rows() const { return rows_; }

private:
  // The set's lines; false, after a message, when the rows or the film
  // block cannot make a set.
  bool Compose(std::vector<std::string>& lines);
  bool IsFilmEntry(int row) const;
  char TypeLetter(int row) const;

  EntryResultLines& lines_;
  const ItemTable* table_ = nullptr;
  EntryRows rows_;
  TListBox* itemList_;
  TComboBox* part_;
  TComboBox* direction_;
  TComboBox* size_;
  TComboBox* count_;
  TEdit* setName_;
};
