// The item-set dialogs of standing orders. GelineDialog is the general one
// over the item table of the current kind: the item list, the search edit
// (MoEdit) in which the rows stand a line each, and the handling of an item
// found by its reading. InsOrgDialog, the one that is run (for examination
// sets, kind "i"), adds the list click, OK and same as before.
//
// The rows are kept here and shown again in the search edit after every
// change, so that an item found by its reading and one clicked in the list
// stand alike. OK reads the search edit's lines into the opener's
// ResultLines, a row a line, and returns IDOK; the caller takes the lines up
// to the first that begins with a blank.
#pragma once

#include "core/mo_dialog.h"
#include "core/reference_tables.h"
#include "entry/mo_edit.h"
#include "record/visit_entry_state.h"
#include "resources/item_set_ids.h"

#include <string>
#include <vector>

class DwWindowCl;
class TListBox;

class GelineDialog : public SyohDialog, public MoEditOwner {
public:
  static constexpr int kMaxRows = kEntryResultLineCount;

  void SetupWindow() override;

  // An item found by its reading: a set adds its members.
  void AcceptItem(int record) override;
  void SetLastHit(int record) override { lastHit_ = record; }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const std::vector<std::string>& Rows() const { return rows_; }

protected:
  GelineDialog(DwWindowCl& opener, int resourceId);

  const ItemTable& KindTable() const;
  // False (message shown) when no row is left.
  bool RoomForRow();
  void AddRow(const std::string& text) { rows_.push_back(text); }
  // The rows, a line each, in the search edit; the caret after them.
  void ShowRows();

  DwWindowCl& window_;
  TListBox* list_;
  MoEdit* search_;

private:
  // The row an item's record gives (its name for examinations, its columns
  // with blanks for NULs for the other kinds); false (message shown) when
  // the record may not be entered.
  bool TypedRow(const char* record, std::string& text);

  std::vector<std::string> rows_;
  int lastHit_ = 0;
};

class InsOrgDialog : public GelineDialog {
  DECLARE_RESPONSE_TABLE(InsOrgDialog);

public:
  explicit InsOrgDialog(DwWindowCl& opener, int resourceId = item_set::kDialogId);

  void SetupWindow() override;

  void EvListSelChange();
  void CmSameAsBefore();
  void CmOk();
};
