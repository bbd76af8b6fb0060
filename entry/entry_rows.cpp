/*
 * Wraps a dialog's row controls so that callers work with row numbers instead of control ids.
 * Texts live in the controls and are read back on each query, while the table index and mark live
 * in the row vector, so setting a text leaves both as they were. Row numbers are not range-checked
 * here, and a search that finds no row gives -1, which must be tested before indexing.
 */
#include "entry/entry_rows.h"

#include "platform/controls.h"
#include "platform/sjis.h"

EntryRows::EntryRows(TWindow* dialog, Ids ids, ItemControl itemControl) {
  rows_.resize(static_cast<size_t>(ids.count));
  for (int i = 0; i < ids.count; ++i) {
    Row& row = rows_[static_cast<size_t>(i)];
    // One of edit and combo is set and the other stays null; the text methods choose the control
    // by testing edit.
    if (itemControl == ItemControl::kEdit) row.edit = new TEdit(dialog, ids.itemIds[i], kRowTextLimit);
    else row.combo = new TComboBox(dialog, ids.itemIds[i], kRowTextLimit);
    row.quantity = new TComboBox(dialog, ids.quantityIds[i], kQuantityLimit);
  }
}

TEdit* EntryRows::ItemEdit(int row) const { return rows_[static_cast<size_t>(row)].edit; }
TComboBox* EntryRows::ItemCombo(int row) const { return rows_[static_cast<size_t>(row)].combo; }

std::string EntryRows::ItemText(int row) const {
  const Row& r = rows_[static_cast<size_t>(row)];
  return r.edit ? r.edit->Text() : r.combo->Text();
}

std::string EntryRows::Quantity(int row) const { return rows_[static_cast<size_t>(row)].quantity->Text(); }

void EntryRows::SetItemText(int row, const std::string& text) {
  Row& r = rows_[static_cast<size_t>(row)];
  if (r.edit) r.edit->SetText(text.c_str());
  else r.combo->SetText(text.c_str());
}

void EntryRows::SetQuantity(int row, const std::string& text) {
  rows_[static_cast<size_t>(row)].quantity->SetText(text.c_str());
}

void EntryRows::PlaceCaret(int row, int at) {
  Row& r = rows_[static_cast<size_t>(row)];
  if (r.edit) {
    r.edit->SetFocus();
    r.edit->SetSelection(at, at);
  } else {
    r.combo->SetFocus();
  }
}

int EntryRows::FirstFree(FreeRow rule, int from) const {
  for (int row = from < 0 ? 0 : from; row < Count(); ++row) {
    if (!ItemText(row).empty()) continue;
    // A row with no text but quantity "3" is passed over under this rule, yet counts as free under
    // kTextEmpty.
    if (rule == FreeRow::kTextAndQuantityEmpty && !Quantity(row).empty()) continue;
    return row;
  }
  return -1;
}

int EntryRows::LastFilled() const {
  // Gaps do not stop the backward scan: with only rows 0 and 2 filled, it returns 2.
  for (int row = Count() - 1; row >= 0; --row)
    if (!ItemText(row).empty() || !Quantity(row).empty()) return row;
  return -1;
}

int EntryRows::ClearLastFilled() {
  int row = LastFilled();
  if (row < 0) return -1;
  SetItemText(row, "");
  SetQuantity(row, "");
  rows_[static_cast<size_t>(row)].tableIndex = 0;
  rows_[static_cast<size_t>(row)].mark = 0;
  return row;
}

void EntryRows::ClearData() {
  for (Row& r : rows_) {
    r.tableIndex = 0;
    r.mark = 0;
  }
}

void EntryRows::SetQuantityChoices(int row, const std::vector<const char*>& values) {
  TComboBox* combo = rows_[static_cast<size_t>(row)].quantity;
  combo->ClearList();
  for (const char* value : values) combo->AddString(value);
}

void EntryRows::SetQuantityChoices(const std::vector<const char*>& values) {
  for (int row = 0; row < Count(); ++row) SetQuantityChoices(row, values);
}

int EntryRows::PutComment(const std::string& comment) {
  int row = FirstFree(FreeRow::kTextAndQuantityEmpty);
  if (row < 0) return -1;
  // The "*" counts toward the 75 bytes, leaving 74 for the comment. The mark is not set here; the
  // examination dialog sets it from the returned row.
  SetItemText(row, sjis::Cut("*" + comment, kRowTextLimit - 1));
  PlaceCaret(row, 1);
  return row;
}
