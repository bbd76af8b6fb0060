// The rows of an entry dialog: each row an item text (an edit, or an
// editable combo in the drug dialog) and a quantity combo, with what the
// dialog remembers of the row (the table index of the item picked into it,
// and a mark of the dialog's own: a drug, a comment).
//
// A pick fills the first free row; "最終行削除" clears the last filled one.
// Which row counts as free differs between the dialogs (FreeRow). The rows
// do not look at the tables and do not decide what a row means.
#pragma once

#include <string>
#include <vector>

class TComboBox;
class TEdit;
class TWindow;

// A row is free when its item text and its quantity are both empty, or (in
// the examination dialog) when its item text alone is empty.
enum class FreeRow { kTextAndQuantityEmpty, kTextEmpty };

// Every typed row text fits a record line (75 bytes).
inline constexpr unsigned kRowTextLimit = 76;
// A quantity is a short number; nothing longer can be typed.
inline constexpr unsigned kQuantityLimit = 9;

class EntryRows {
public:
  struct Ids {
    const int* itemIds;      // edits (or combos, see ItemControl)
    const int* quantityIds;  // combos
    int count;
  };
  enum class ItemControl { kEdit, kCombo };

  // Binds the controls of the parent dialog's template with these ids.
  EntryRows(TWindow* dialog, Ids ids, ItemControl itemControl = ItemControl::kEdit);

  int Count() const { return static_cast<int>(rows_.size()); }

  std::string ItemText(int row) const;
  std::string Quantity(int row) const;
  void SetItemText(int row, const std::string& text);
  void SetQuantity(int row, const std::string& text);
  // Puts the caret after byte `at` of an edit's item text and gives it the
  // focus (a combo row only takes the focus).
  void PlaceCaret(int row, int at);

  int TableIndex(int row) const { return rows_[static_cast<size_t>(row)].tableIndex; }
  void SetTableIndex(int row, int index) { rows_[static_cast<size_t>(row)].tableIndex = index; }
  unsigned char Mark(int row) const { return rows_[static_cast<size_t>(row)].mark; }
  void SetMark(int row, unsigned char mark) { rows_[static_cast<size_t>(row)].mark = mark; }

  // The first free row from `from` on, or -1.
  int FirstFree(FreeRow rule, int from = 0) const;
  // The last row whose item text or quantity is filled, or -1.
  int LastFilled() const;
  // Empties the last filled row (texts, table index and mark back to 0).
  // The row emptied, or -1 when every row was empty.
  int ClearLastFilled();
  void ClearData();

  // The list of every quantity combo (the values replace what it listed).
  void SetQuantityChoices(const std::vector<const char*>& values);
  void SetQuantityChoices(int row, const std::vector<const char*>& values);

  // "*" and the comment into the first row whose item text and quantity are
  // empty, cut to what a row holds, with the caret after the "*". The row
  // filled, or -1 when none is free (nothing changes).
  int PutComment(const std::string& comment);

  TEdit* ItemEdit(int row) const;
  TComboBox* ItemCombo(int row) const;
  TComboBox* QuantityCombo(int row) const { return rows_[static_cast<size_t>(row)].quantity; }

private:
  struct Row {
    TEdit* edit = nullptr;
    TComboBox* combo = nullptr;
    TComboBox* quantity = nullptr;
    int tableIndex = 0;
    unsigned char mark = 0;
  };
  std::vector<Row> rows_;
};
