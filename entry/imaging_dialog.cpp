/*
 * Runs the imaging entry dialog: it lists the imaging table and this month's imaging groups, and
 * turns clicks in those lists into row texts, film blocks and do-number codes. An item-list
 * position doubles as the row's table index: table records come first, and the film entries start
 * at table.count - 1. Setup fills the controls in that order, and picking an item, expanding a set
 * and pricing on OK all rely on it. OK copies the controls into a plain ImagingEntry and passes it
 * to WriteImagingGroups, which does the checking and storing.
 */
#include "entry/imaging_dialog.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "entry/entry_files.h"
#include "entry/imaging_choices.h"
#include "entry/list_moves.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace imaging_dialog;

int XzDialog::WheelRest = 0;

namespace {

constexpr unsigned kFieldLimit = 8;      // part, directions, film size, count
constexpr unsigned kAdditionLimit = 24;
constexpr unsigned kOtherKindLimit = 40;
constexpr unsigned kOtherCountLimit = 4;
constexpr size_t kCommentBytes = 79;  // shorter than in the other entry dialogs

const char* const kTableFault = "ERR テーブルに間違いがあります。";

// The decimal point is tested before the type letter, so a record with a point in either price
// column is a drug even when its type is "z". The mark decides later whether the row is priced and
// whether it must have a quantity.
unsigned char MarkOf(const char* record) {
  const ItemRecord item = ItemRecord::OfTable(record);
  if (item.At(ItemRecord::kTwoDecimalsPointColumn) == '.' || item.At(ItemRecord::kOneDecimalPointColumn) == '.')
    return kImagingDrugRow;
  return item.At(ItemRecord::kTypeColumn) == 'z' ? kImagingMaterialRow : kImagingItemRow;
}

// The words of a set member's 40 columns (the NUL the table keeps after
// its name read as a blank).
std::vector<std::string> MemberWords(const char* member) {
  std::string text(ItemRecord::OfTable(member).Text(0, ItemRecord::kValueEnd));
  for (char& c : text)
    if (c == '\0') c = ' ';
  return sjis::Words(text);
}

// The text must be longer than the ending, so "方向" alone fails while "2方向" passes. The second-byte
// test rejects a match that begins in the middle of a double-byte character.
bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0 &&
         !sjis::IsSecondByteAt(text, text.size() - end.size());
}

// The bytes of text up to its first double-byte character ("2" of "2方向").
std::string UpToDoubleByte(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && !sjis::IsLeadByte(static_cast<unsigned char>(text[at]))) ++at;
  return text.substr(0, at);
}

// A row of the do-list holds, after its first word, a quantity as a priced
// group's line writes it: a number of two or more digits, a number with a
// ".", or, at the row's end, a number with a single letter other than "j"
// and "x". A comment row holds none.
bool HoldsPricedQuantity(const std::string& row) {
  const std::vector<std::string> words = sjis::Words(row);
  // A comment's numbers are the user's own words.
  if (!words.empty() && words[0][0] == '*') return false;
  // Starting at the second word skips the first word of an item line, and also the number of a
  // points row such as "   120 点", which would otherwise look like a quantity.
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    size_t digits = 0, points = 0;
    while (digits + points < w.size() && (IsDigit(w[digits + points]) || w[digits + points] == '.'))
      (w[digits + points] == '.' ? points : digits)++;
    const size_t number = digits + points;
    if (digits == 0 || points > 1) continue;
    // "10" and "2.5" count, but a bare "5" does not. With a letter, "5t" counts as the last word
    // only, and "5x" never does.
    if (number == w.size() && (points == 1 || digits >= 2)) return true;
    const char letter = w.back();
    if (i + 1 == words.size() && number + 1 == w.size() && letter >= 'a' && letter <= 'z' && letter != 'j' &&
        letter != 'x')
      return true;
  }
  return false;
}

}  // namespace

DEFINE_RESPONSE_TABLE(XzDialog, EntryDialog,
  EV_NOTIFY(kItemList, LBN_SELCHANGE, EvItemSelChange),
  EV_NOTIFY(kDoList, LBN_SELCHANGE, EvDoListSelChange),
  EV_NOTIFY(kCommentList, LBN_SELCHANGE, EvCommentSelChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kDeleteLastRow, CmDeleteLastRow),
  EV_COMMAND(kDeleteDoNumber, CmDeleteDoNumber));

XzDialog::XzDialog(DwWindowCl& opener, int resourceId)
    : EntryDialog(opener, resourceId,
                  EditRowControls(kItemEdits, kQuantityCombos, kDoBoxes, kItemList, kDoList, kCommentList), WheelRest),
      together_(new TCheckBox(this, kTogether)) {
  for (int b = 0; b < kFilmBlockCount; ++b)
    for (int f = 0; f < kFilmFieldCount; ++f)
      blocks_[b][f] = new TComboBox(this, kFilmBlocks[b][f], f == kAddition ? kAdditionLimit : kFieldLimit);
  for (int r = 0; r < kOtherRowCount; ++r) {
    otherKinds_[r] = new TComboBox(this, kOtherKinds[r], kOtherKindLimit);
    otherParts_[r] = new TComboBox(this, kOtherParts[r], kFieldLimit);
    otherCounts_[r] = new TComboBox(this, kOtherCounts[r], kOtherCountLimit);
  }
}

void XzDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  window_.ResultLines.Blank();
  FillChoices();
  rows_.ClearData();
  const ItemTable& table = TableOfKind('x');
  itemList_->ClearList();
  // The loop stops before the last record, so the first film entry lands at position table.count -
  // 1. With a count of 50, records take positions 0 to 48 and films 49 to 54. Sorting or filtering
  // this list would break the table indexes taken from it.
  for (int i = 0; i < table.count - 1; ++i) itemList_->AddString(table.records[i]);
  for (const char* film : kFilmEntries) itemList_->AddString(film);
  for (int box = 0; box < doBoxes_.Count(); ++box) doBoxes_.Box(box)->Clear();
  FillDoList();
  LoadCommentList(this, *commentList_);
}

void XzDialog::FillChoices() {
  auto fill = [](TComboBox* combo, const char* const* values, int count) {
    combo->ClearList();
    for (int i = 0; i < count; ++i) combo->AddString(values[i]);
  };
  for (auto& block : blocks_) {
    fill(block[kPart], kFilmParts, kFilmPartCount);
    fill(block[kDirection], kFilmDirections, kFilmDirectionCount);
    fill(block[kSize], kFilmSizes, kFilmSizeCount);
    fill(block[kCount], kFilmCounts, kFilmCountCount);
    fill(block[kAddition], kFilmAdditions, kFilmAdditionCount);
    // The writer treats this text like an empty addition, so an untouched block is judged by its
    // part, directions, size and count.
    block[kAddition]->SetText(kNoFilmAddition);
  }
  for (int r = 0; r < kOtherRowCount; ++r) {
    fill(otherKinds_[r], kOtherFilmKinds, kOtherFilmKindCount);
    fill(otherParts_[r], kFilmParts, kFilmPartCount);
    fill(otherCounts_[r], kOtherFilmCounts, kOtherFilmCountCount);
  }
  rows_.SetQuantityChoices(std::vector<const char*>(kImagingQuantities, kImagingQuantities + kImagingQuantityCount));
}

// This month's imaging groups: the code row, each line up to the group's
// first number line, and its film and imaging points together.
void XzDialog::FillDoList() {
  const ChartBuffers& chart = window_.Chart;
  doList_->ClearList();
  window_.DialogGroupCount = 0;
  for (int i = 0; i < kPointerCount; ++i) {
    const char* entry = chart.pointers[i];
    if (entry[0] == ' ' || entry[0] == '\0') break;
    if (entry[0] != 'x') continue;
    // Counted before the entry's line number is looked at, so a group whose entry names no line
    // still takes its ordinal and the later codes keep matching the chart's pointers.
    ++window_.DialogGroupCount;
    doList_->AddString(("x" + std::to_string(window_.DialogGroupCount)).c_str());
    const int first = IsDigit(entry[1]) ? std::atoi(entry + 1) : -1;
    for (int line = first; first >= 0 && line < kRecordLineCount; ++line) {
      const char* text = chart.recordLines[line];
      if (text[0] == '\0') break;
      if (text[0] != ' ') {
        doList_->AddString((" " + std::string(text, strnlen(text, kRecordLineWidth))).c_str());
        continue;
      }
      // The first line that begins with a blank ends the group. If it holds a number and the next
      // line does too, the two are added: " 210" followed by " 148" is listed as "   358 点".
      if (IsDigit(text[1])) {
        size_t at = 1;
        long points = ReadDigits(std::string_view(text, strnlen(text, kRecordLineWidth)), at, 99999999);
        const char* after = line + 1 < kRecordLineCount ? chart.recordLines[line + 1] : "";
        if (after[0] == ' ' && IsDigit(after[1])) {
          at = 1;
          points += ReadDigits(std::string_view(after, strnlen(after, kRecordLineWidth)), at, 99999999);
        }
        doList_->AddString(("   " + std::to_string(points) + " 点").c_str());
      }
      break;
    }
  }
  doList_->SetHorizontalExtent(kDoListExtent);
}

void XzDialog::EvItemSelChange() { PickItem(itemList_->GetSelIndex()); }

void XzDialog::PickItem(int position) {
  const ItemTable& table = TableOfKind('x');
  const int row = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty);
  // The header record names the table, not an item.
  if (row < 0 || position < 1 || position >= table.count - 1 + kFilmEntryCount) return;
  if (position >= table.count - 1) {
    rows_.SetItemText(row, kFilmEntries[position - (table.count - 1)]);
    // An index of table.count - 1 or more is how the writer recognizes a film entry, so the list
    // position is kept as it is.
    rows_.SetTableIndex(row, position);
    rows_.SetMark(row, kImagingItemRow);
    return;
  }
  const char* record = table.records[position];
  if (IsSetRecord(record)) {
    PickSet(position, row);
    return;
  }
  rows_.SetItemText(row, sjis::Cut(RecordName(record), kRowTextLimit - 1));
  rows_.SetTableIndex(row, position);
  rows_.SetMark(row, MarkOf(record));
}

// Each member of the set fills a row, a photography member with its film
// entry in the row after it, and each film line a film block. A member of
// no known form stops the set; the members placed before it stay. So does a
// set with more members than free rows or blocks.
void XzDialog::PickSet(int index, int row) {
  const ItemTable& table = TableOfKind('x');
  ItemSet set;
  if (!ExpandSet(table.records[index], &set)) {
    Tell(kTableFault);
    return;
  }
  for (int m = set.first; m < set.end; ++m) {
    const std::vector<std::string> words = MemberWords(set.table->records[m]);
    // The first word is looked up before the film-line form is considered, so a member whose first
    // word is an item is never taken as a film line.
    const int found = words.empty() ? -1 : FindInTable41(words[0].c_str(), table.records, table.count, 1);
    const bool filmLine = words.size() == 4 && EndsWith(words[1], "方向") && EndsWith(words[2], "切") &&
                          EndsWith(words[3], "枚");
    if (found < 1 || found >= table.count - 1) {
      if (!filmLine) {
        Tell(kTableFault);
        return;
      }
      // Film lines need no row, so they are still placed after the rows have run out; only a later
      // item member then stops the set.
      if (!PutFilmLine(words)) return;
      continue;
    }
    if (row < 0) return;
    const bool photography = words.size() == 3 && EndsWith(words[1], "切") && EndsWith(words[2], "枚");
    // An item member has one of three forms: a name alone, a name and a quantity, or a name with
    // "切" and "枚" words for photography.
    if (words.size() > 3 || (words.size() == 3 && !photography)) {
      Tell(kTableFault);
      return;
    }
    int filmEntry = -1;
    if (photography) {
      // "6切" gives "6", which matches the entry "6切フィルム". The size is resolved before the row is
      // filled, so an unknown size leaves nothing of this member behind.
      const std::string size = words[1].substr(0, words[1].size() - std::strlen("切"));
      for (int k = 0; k < kFilmEntryCount; ++k)
        if (size + "切フィルム" == kFilmEntries[k]) filmEntry = k;
      if (filmEntry < 0) {
        Tell(kTableFault);
        return;
      }
    }
    rows_.SetItemText(row, words[0]);
    rows_.SetTableIndex(row, found);
    rows_.SetMark(row, MarkOf(table.records[found]));
    if (words.size() == 2) {
      std::string quantity;
      // Keeps the digits and points, so "2.5ml" becomes "2.5". Bytes can be tested singly because
      // the second byte of a Shift-JIS character is never a digit or a point.
      for (char c : words[1])
        if (IsDigit(c) || c == '.') quantity.push_back(c);
      rows_.SetQuantity(row, quantity);
    }
    row = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty, row + 1);
    if (photography) {
      if (row < 0) return;
      rows_.SetItemText(row, kFilmEntries[filmEntry]);
      rows_.SetQuantity(row, UpToDoubleByte(words[2]));
      // The same index PickItem would give this film entry, so both ways of filling the row read
      // alike on OK.
      rows_.SetTableIndex(row, table.count - 1 + filmEntry);
      rows_.SetMark(row, kImagingItemRow);
      row = rows_.FirstFree(FreeRow::kTextAndQuantityEmpty, row + 1);
    }
  }
}

bool XzDialog::PutFilmLine(const std::vector<std::string>& words) {
  for (auto& block : blocks_) {
    // Only the part decides whether a block is free; directions, size and count already chosen in
    // such a block are overwritten. "胸 2方向 4切 1枚" fills it with "胸", "2", "4" and "1".
    if (!block[kPart]->Text().empty()) continue;
    block[kPart]->SetText(words[0].c_str());
    block[kDirection]->SetText(UpToDoubleByte(words[1]).c_str());
    block[kSize]->SetText(words[2].substr(0, words[2].size() - std::strlen("切")).c_str());
    block[kCount]->SetText(UpToDoubleByte(words[3]).c_str());
    return true;
  }
  return false;
}

void XzDialog::EvDoListSelChange() {
  const int code = FindCodeRow(*doList_, doList_->GetSelIndex());
  if (code < 0) return;
  std::string entry = doList_->StringAt(code);
  // Looks through the clicked group's lines up to the next code row. One priced quantity turns
  // "x3" into "yx3", which makes the writer append a reference to the group instead of storing its
  // lines again.
  for (int row = code + 1; row < doList_->GetCount() && !IsCodeRow(doList_->StringAt(row)); ++row) {
    if (HoldsPricedQuantity(doList_->StringAt(row))) {
      entry = "y" + entry;
      break;
    }
  }
  (void)doBoxes_.PutCode(entry);
}

void XzDialog::EvCommentSelChange() {
  const int row = PutPickedComment(kCommentBytes);
  // The index -1 makes the writer keep the whole comment when it stands among the plain item rows;
  // any other index there would cut the line to its first word.
  if (row >= 0) rows_.SetTableIndex(row, -1);
}

ImagingEntry XzDialog::Entry() const {
  ImagingEntry entry;
  entry.doBoxes = DoCodes();
  for (const auto& block : blocks_)
    entry.blocks.push_back({block[kPart]->Text(), block[kDirection]->Text(), block[kSize]->Text(),
                            block[kCount]->Text(), block[kAddition]->Text()});
  entry.together = together_->GetCheck() == BF_CHECKED;
  // Empty rows are copied too, because position matters: the writer takes a photography item's
  // films from the row right after it, and an empty row ends the item group.
  for (int row = 0; row < rows_.Count(); ++row)
    entry.rows.push_back({rows_.ItemText(row), rows_.Quantity(row), rows_.TableIndex(row), rows_.Mark(row)});
  for (int r = 0; r < kOtherRowCount; ++r)
    entry.others.push_back({otherKinds_[r]->Text(), otherParts_[r]->Text(), otherCounts_[r]->Text()});
  return entry;
}

void XzDialog::CmOk() {
  // On a refusal the dialog stays open with its controls as they were, so the entry can be
  // corrected and OK pressed again.
  if (WriteImagingGroups(window_, this, Entry()) == ImagingOk::kWritten) CloseWindow(IDOK);
}
