#include "entry/imaging_set_dialog.h"

#include "core/item_record.h"
#include "core/reference_tables.h"
#include "entry/imaging_choices.h"
#include "entry/imaging_groups.h"
#include "entry/set_members.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

#include <vector>

using namespace imaging_set;

namespace {

// What OK reads of a row.
constexpr size_t kItemTextBytes = 39;
constexpr size_t kQuantityBytes = 6;
// The caller keeps 39 characters of each line: a longer one would lose its
// count, so it is refused here instead.
constexpr size_t kSetLineBytes = 39;

void Tell(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

std::string NameOf(const std::string& text) { return text.substr(0, text.find(' ')); }

void FillChoices(TComboBox& combo, const char* const* values, int count) {
  combo.ClearList();
  for (int i = 0; i < count; ++i) combo.AddString(values[i]);
}

}  // namespace

DEFINE_RESPONSE_TABLE(XyDialog, SyohDialog,
  EV_NOTIFY(kItemList, LBN_SELCHANGE, EvListSelChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kDeleteLastRow, CmDeleteLastRow));

XyDialog::XyDialog(DwWindowCl& opener, int resourceId)
    : SyohDialog(&opener, resourceId),
      lines_(opener.ResultLines),
      rows_(this, {kItemEdits, kQuantityCombos, kRowCount}),
      itemList_(new TListBox(this, kItemList)),
      part_(new TComboBox(this, kFilmPart)),
      direction_(new TComboBox(this, kFilmDirection)),
      size_(new TComboBox(this, kFilmSize)),
      count_(new TComboBox(this, kFilmCount)),
      setName_(new TEdit(this, kSetName)) {}

void XyDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  table_ = &TableOfKind('x');
  lines_.Blank();

  FillChoices(*part_, kFilmParts, kFilmPartCount);
  FillChoices(*direction_, kFilmDirections, kFilmDirectionCount);
  FillChoices(*size_, kFilmSizes, kFilmSizeCount);
  FillChoices(*count_, kFilmCounts, kFilmCountCount);

  // List positions are table indexes; the film entries come after the
  // table's last record.
  itemList_->ClearList();
  rows_.ClearData();
  for (int i = 0; i < table_->count - 1; ++i) itemList_->AddString(table_->records[i]);
  for (const char* film : kFilmEntries) itemList_->AddString(film);

  rows_.SetQuantityChoices(std::vector<const char*>(kImagingQuantities, kImagingQuantities + kImagingQuantityCount));
}

bool XyDialog::IsFilmEntry(int row) const { return rows_.TableIndex(row) >= table_->count - 1; }

// Film entries and rows nobody picked have no record to read it from.
char XyDialog::TypeLetter(int row) const {
  const int index = rows_.TableIndex(row);
  if (index <= 0 || IsFilmEntry(row)) return 0;
  return table_->records[index][ItemRecord::kTypeColumn];
}

void XyDialog::EvListSelChange() {
  const int at = itemList_->GetSelIndex();
  if (at < 0 || at >= itemList_->GetCount()) return;
  const int row = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty);
  if (row < 0) {
    Tell(this, "項目は12行までです。これ以上は入りません。");
    return;
  }
  rows_.SetItemText(row, itemList_->StringAt(at));
  rows_.SetTableIndex(row, at);
  rows_.SetMark(row, !IsFilmEntry(row) && IsDrugRecord(table_->records[at]) ? 1 : 0);
}

void XyDialog::CmDeleteLastRow() { (void)rows_.ClearLastFilled(); }

bool XyDialog::Compose(std::vector<std::string>& lines) {
  for (int row = 0; row < rows_.Count(); ++row) {
    const std::string text = rows_.ItemText(row);
    if (text.empty()) continue;
    if (rows_.Mark(row) == 1 && rows_.Quantity(row).empty()) {
      Tell(this, "薬剤 " + text + " の数量を入力して下さい");
      return false;
    }
    // The entry dialog takes only a whole count of films from the set.
    if (IsFilmEntry(row) && !IsFilmCount(rows_.Quantity(row))) {
      Tell(this, " " + text + " の数量を入力して下さい");
      return false;
    }
  }

  const std::string part = part_->Text(), direction = direction_->Text(), size = size_->Text(),
                    count = count_->Text();
  const int filled = !part.empty() + !direction.empty() + !size.empty() + !count.empty();
  if (filled != 0 && filled != 4) {
    Tell(this, "単純撮影の項目選択が不正です");
    return false;
  }
  if (filled == 4) lines.push_back(part + " " + direction + "方向 " + size + "切 " + count + "枚");

  for (int row = 0; row < rows_.Count(); ++row) {
    const std::string text = sjis::Cut(rows_.ItemText(row), kItemTextBytes);
    if (text.empty()) break;
    const std::string quantity = sjis::Cut(rows_.Quantity(row), kQuantityBytes);
    const char type = TypeLetter(row);
    if (type == 'r' || type == 's') {
      // The photography item's films are the film entry in the row after it.
      const int films = row + 1;
      if (films >= rows_.Count() || rows_.ItemText(films).empty() || !IsFilmEntry(films)) {
        Tell(this, text + " の次の行にフィルムを入力して下さい");
        return false;
      }
      const std::string filmText = rows_.ItemText(films);
      lines.push_back(NameOf(text) + " " + filmText.substr(0, sjis::CharLength(filmText, 0)) + "切 " +
                      sjis::Cut(rows_.Quantity(films), kQuantityBytes) + "枚");
      row = films;
    } else if (IsFilmEntry(row)) {
      // Films only stand with the photography before them: alone they make
      // a member the entry dialog cannot expand.
      Tell(this, text + " の前の行に撮影の項目を入力して下さい");
      return false;
    } else if (rows_.Mark(row) == 1) {
      // A drug is priced at each visit from the entry dialog's own rows: the
      // set carries no line for it (its quantity is still asked for above).
      continue;
    } else {
      lines.push_back(NameOf(text) + "  " + quantity);
    }
    if (lines.back().size() > kSetLineBytes) {
      Tell(this, "約束処方の行が長すぎます " + lines.back());
      return false;
    }
  }
  return true;
}

void XyDialog::CmOk() {
  std::vector<std::string> lines;
  if (!Compose(lines)) return;
  lines_.Blank();
  // Compose keeps every line within a result line; the copy is bounded all the same.
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kEntryResultLineCount); ++i)
    (void)sjis::CopyBounded(lines_.lines[i], kEntryResultLineWidth, lines[i]);
  CloseWindow(IDOK);
}
