// The drug list dialog of standing orders (YakDialog): a list of drugs of
// one drug kind with their quantities, for the drug part of a standing
// order. Drugs are found by their reading typed in romaji (YakEdit) or by a
// click on the kind's list; the quantity is typed right after the drug. A
// list can start from an earlier group of the opener's chart (same as
// before). Ctrl+X switches the kind's table, Ctrl+D deletes the row of the
// caret, Ctrl+S repeats a group, Ctrl+C changes the caret row's quantity.
//
// Its OK prices the list, leaves the drug lines and their summary line in
// the opener's ResultLines, stores them as a group of the opener's chart and
// leaves the list's price sum in DrugPriceSum; it returns IDOK, and IDCANCEL
// after a cancel.
#pragma once

#include "core/mo_dialog.h"
#include "core/reference_tables.h"
#include "entry/yak_edit.h"
#include "record/visit_entry_state.h"
#include "resources/yak_list_ids.h"

#include <cstdint>
#include <vector>

class DwWindowCl;
class IpEdit;
class TListBox;

class YakDialog : public SyohDialog, public YakEditOwner {
  DECLARE_RESPONSE_TABLE(YakDialog);

public:
  // The summary line takes the result line after the last drug.
  static constexpr int kMaxRows = kEntryResultLineCount - 1;

  explicit YakDialog(DwWindowCl& opener, int resourceId = yak_list::kDialogId);

  void SetupWindow() override;

  void AddDrug(int record) override;
  TEdit& QuantityEdit() override;
  bool InQuantityChange() const override { return quantityChange_; }

  void EvListSelChange();
  void CmOk();
  void CmSameAsBefore();
  void CmDelete();
  void CmChangeQuantity();
  void CmSwitchTable();
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The points of the last OK.
  int Points() const { return points_; }

private:
  // A row keeps its own copy of the drug's record: the kind's table may be
  // switched to its other file while the row stands, and the row is priced
  // from the record it was picked from.
  struct Row {
    int record = 0;
    char text[kItemRecordWidth] = {};
  };

  const ItemTable& KindTable() const;
  void FillDrugList();
  // False (message shown) when no row is left for another drug.
  bool RoomForRow();
  void AppendRow(int record, const char* quantity);
  void AppendQuantity(const char* text);
  void RefuseOk(const char* message);

  DwWindowCl& window_;
  YakEdit* names_;
  IpEdit* quantities_;
  TListBox* list_;
  std::vector<Row> rows_;
  bool quantityChange_ = false;
  int points_ = 0;
};
