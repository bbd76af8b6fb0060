/*
 * Turns clicks in the dialog's lists into filled rows and hands the rows to the group writer at
 * OK. FillItemLists splits the kind's table over two lists, each with a map from list position to
 * table index, through which the selection handlers give PickItem its record. PickItem looks for a
 * row first, then sends a set to PickSet and a single record through RefusePick; what is accepted
 * ends in FillRow. The list clicked last sets DrugPickMode in the window, which both the tests
 * here and the writer read.
 */
#include "entry/procedure_dialog.h"

#include "core/disease_record.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "entry/entry_files.h"
#include "entry/list_moves.h"
#include "entry/procedure_groups.h"
#include "entry/set_members.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace procedure_dialog;

int OthDialog::WheelRest = 0;

namespace {

const char* const kTableFault = "err テーブルに間違いがあります。";

// A record's columns from `from`, the NUL after its name read as a blank.
std::string RecordText(const char* record, int from = 0) {
  // The length comes from the record width, not from a terminator: the NUL after the name stands
  // inside the record and would hide the columns behind it. The difference is cast to size_t, so
  // from must not exceed kItemRecordWidth - 1.
  std::string text(record + from, static_cast<size_t>(kItemRecordWidth - 1 - from));
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

}  // namespace

DEFINE_RESPONSE_TABLE(OthDialog, EntryDialog,
  EV_NOTIFY(kItemList, LBN_SELCHANGE, EvItemSelChange),
  EV_NOTIFY(kDrugList, LBN_SELCHANGE, EvDrugSelChange),
  EV_NOTIFY(kDoList, LBN_SELCHANGE, EvDoListSelChange),
  EV_NOTIFY(kCommentList, LBN_SELCHANGE, EvCommentSelChange),
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kDeleteDoNumber, CmDeleteDoNumber),
  EV_COMMAND(kDeleteLastRow, CmDeleteLastRow));

OthDialog::OthDialog(DwWindowCl& opener, int resourceId)
    : EntryDialog(opener, resourceId,
                  EditRowControls(kItemEdits, kQuantityCombos, kDoBoxes, kItemList, kDoList, kCommentList), WheelRest),
      drugList_(new TListBox(this, kDrugList)) {
  // Inserting at begin() + 1 needs at least one list already in wheelLists_ when this body runs.
  wheelLists_.insert(wheelLists_.begin() + 1, drugList_);
  window_.ResultLines.Blank();
}

void OthDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  rows_.ClearData();
  const char kind = static_cast<char>(window_.CurrentKind);
  KnownItems known(kind, window_.LateElderly);
  ListMonthsGroups(kind, known, "    ");
  FillItemLists();
  rows_.SetQuantityChoices(kItemQuantities);
  LoadCommentList(this, *commentList_);
}

// Drugs (a price, with its "." in the value) to the drug list, every other
// record, the header record first, to the item list.
void OthDialog::FillItemLists() {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  itemList_->ClearList();
  drugList_->ClearList();
  itemMap_.clear();
  drugMap_.clear();
  // The last of the table's count entries is left out, as in the look-up of EvDoListSelChange.
  // Each string and its index are added together, so position k of a list belongs to element k of
  // its map. With a header at 0, items at 1 and 3 and a drug at 2, itemMap_ is {0, 1, 3} and
  // drugMap_ is {2}; a click on position 2 of the item list picks record 3.
  for (int i = 0; i < table.count - 1; ++i) {
    bool drug = IsDrugRecord(table.records[i]);
    (drug ? drugList_ : itemList_)->AddString(table.records[i]);
    (drug ? drugMap_ : itemMap_).push_back(i);
  }
}

void OthDialog::EvItemSelChange() {
  // Set before PickItem, whose tests read it. The value also matters after the pick: at OK a
  // priced group of 1 point is dropped only while the mode is on.
  window_.DrugPickMode = 0;
  int at = itemList_->GetSelIndex();
  if (at >= 0 && at < static_cast<int>(itemMap_.size())) PickItem(itemMap_[static_cast<size_t>(at)]);
}

void OthDialog::EvDrugSelChange() {
  window_.DrugPickMode = 1;
  int at = drugList_->GetSelIndex();
  if (at >= 0 && at < static_cast<int>(drugMap_.size())) PickItem(drugMap_[static_cast<size_t>(at)]);
}

void OthDialog::FillRow(int row, int index, const char* quantity) {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  // The cut must stay the same as in RowRecord of the group writer, which trusts the stored table
  // index only while the row's text equals the record's name cut to kPickedNameBytes; otherwise it
  // looks the item up by its text.
  rows_.SetItemText(row, sjis::Cut(RecordName(table.records[index]), kPickedNameBytes));
  if (quantity) rows_.SetQuantity(row, quantity);
  rows_.SetTableIndex(row, index);
  rows_.SetMark(row, IsDrugRecord(table.records[index]) ? 1 : 0);
}

void OthDialog::PickItem(int index) {
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  const int row = RowForPick(table, index, FreeRow::kTextAndQuantityEmpty);
  if (row < 0) return;
  const char* record = table.records[index];
  // A set leaves here before RefusePick; its members are placed by PlaceSetMembers, which is given
  // the drug mode itself.
  if (IsSetRecord(record)) {
    PickSet(index, row);
    return;
  }
  if (RefusePick(record)) return;
  FillRow(row, index, nullptr);
  // Its quantity is typed next: the keys go to the row's quantity, not to
  // the list the item was clicked in.
  rows_.QuantityCombo(row)->SetFocus();
}

// Each member of the set fills a row, with the quantity the set gives it;
// members placed before a refused one stay.
void OthDialog::PickSet(int index, int row) {
  SetFault fault = PlaceSetMembers(TableOfKind(static_cast<char>(window_.CurrentKind)), index, row,
                                   FreeRow::kTextAndQuantityEmpty, window_.DrugPickMode != 0,
                                   [this](int at, const SetMember& member) {
                                     FillRow(at, member.record, member.quantity.c_str());
                                   });
  if (fault == SetFault::kTable) Tell(kTableFault);
  if (fault == SetFault::kNotADrug) Tell("薬剤入力 やり直して下さい。");
}

// How often the item was taken this month: the references in the record
// text to each of the kind's groups whose first line names the item.
int OthDialog::MonthlyCount(const char* record) const {
  const char kind = static_cast<char>(window_.CurrentKind);
  const std::string name = RecordName(record);
  int count = 0;
  const int groups = CountPointers(kind, window_.Chart.pointers);
  for (int n = 1; n <= groups; ++n) {
    int first = FindPointer(kind, n, window_.Chart.pointers);
    if (first < 0) continue;
    std::string line(window_.Chart.recordLines[first], strnlen(window_.Chart.recordLines[first], kRecordLineWidth));
    // The line's name ends at the first blank, "<" or "/", so a dated line such as "name/12日施行"
    // still counts for "name". None of these bytes can be the second half of a Shift_JIS
    // character, so a plain byte search is enough.
    if (line.substr(0, line.find_first_of(" </")) != name) continue;
    count += window_.CountGroupReferences(kind, n, window_.Chart.recordText);
  }
  return count;
}

bool OthDialog::RefusePick(const char* record) {
  const char kind = static_cast<char>(window_.CurrentKind);
  const bool drug = IsDrugRecord(record);
  const std::string name = RecordName(record);
  const ItemRecord item = ItemRecord::OfTable(record);
  const char type = item.At(ItemRecord::kTypeColumn), itemClass = item.At(ItemRecord::kClassColumn);
  const char limit = item.At(ItemRecord::kLimitColumn);
  if (window_.DrugPickMode && !drug) {
    Tell("薬剤ではありません。やり直して下さい。");
    return true;
  }
  if (!window_.DrugPickMode && drug) {
    Tell("薬剤です。やり直して下さい。");
    return true;
  }
  if (window_.ComprehensiveFlag == '8' && type == 's') {
    Tell("これは使えません。");
    return true;
  }
  if (sjis::Contains(name, "生活習慣")) {
    if (MonthlyCount(record) != 0) {
      Tell("とれません。");
      return true;
    }
    // The whole record is searched, not just the name, because the bracketed word may stand in the
    // columns behind the name's NUL.
    std::string text = RecordText(record);
    size_t open = sjis::FindChar(text, '(');
    std::string word;
    if (open != std::string::npos) {
      size_t close = sjis::FindChar(text, ')', open + 1);
      // With "(" at 10 and ")" at 17 this takes the 6 bytes from 11; without a closing bracket it
      // takes the rest of the record.
      word = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    bool named = false;
    for (int i = 0; i < kDiseaseCount && !named; ++i) {
      DiseaseRecord disease(window_.Chart.diseases[i]);
      // The disease list ends at its end mark or at the first empty entry; nothing behind that is
      // looked at.
      if (disease.IsEnd() || window_.Chart.diseases[i][0] == '\0') break;
      named = sjis::Contains(disease.Name(), word);
    }
    if (!named || window_.FirstVisit) {
      char message[160];
      std::snprintf(message, sizeof message, "この生活習慣病指導管理料は %s の時で初診月以外の時しかとれません。",
                    word.c_str());
      Tell(message);
      return true;
    }
  }
  if (limit >= '0' && limit <= '9' && itemClass != 's' && MonthlyCount(record) > limit - '0') {
    Tell("この項目には回数制限があります。");
    return true;
  }
  if (kind == 'h' && sjis::FindChar(RecordText(record, ItemRecord::kClassColumn), 'l') != std::string::npos) {
    const char* text = window_.Chart.recordText;
    const int end = std::min(window_.StreamLength, kRecordTextSize);
    for (int i = 0; i < end; ++i) {
      // A group reference is the letter h with a digit right behind it. In "hh150;" the first h is
      // passed over and the second gives group 150, as atoi stops at the semicolon.
      if (text[i] != 'h' || i + 1 >= end || text[i + 1] < '0' || text[i + 1] > '9') continue;
      int first = FindPointer('h', std::atoi(text + i + 1), window_.Chart.pointers);
      if (first < 0) continue;
      std::string line(window_.Chart.recordLines[first], strnlen(window_.Chart.recordLines[first], kRecordLineWidth));
      if (line.size() > static_cast<size_t>(ItemRecord::kClassColumn) &&
          line.find('l', ItemRecord::kClassColumn) != std::string::npos) {
        Tell("在宅療養指導管理料は月一回一種類のみです。");
        return true;
      }
    }
  }
  return false;
}

void OthDialog::EvDoListSelChange() {
  // The selected row may be any line of a group: the code row found for it gives the do-number,
  // and the row below that gives the item's name.
  int code = FindCodeRow(*doList_, doList_->GetSelIndex());
  if (code < 0 || code + 1 >= doList_->GetCount()) return;
  std::string first = doList_->StringAt(code + 1);
  size_t from = first.find_first_not_of(' ');
  std::string name = from == std::string::npos ? std::string() : first.substr(from);
  name = name.substr(0, name.find_first_of(" <"));
  const ItemTable& table = TableOfKind(static_cast<char>(window_.CurrentKind));
  int found = -1;
  // The first record in table order whose name contains the listed name wins, so a name that was
  // shortened when it was put into a row can still be found.
  for (int i = 0; i < table.count - 1 && found < 0; ++i)
    if (sjis::Contains(RecordName(table.records[i]), name)) found = i;
  if (found < 0) {
    Tell("リストにない項目です");
    return;
  }
  std::string entry = doList_->StringAt(code);
  // The leading "y" makes CheckBoxes treat the box as a priced group and read the number one place
  // later: "t12" is read from position 1 and "yt12" from position 2, both giving 12.
  if (IsDrugRecord(table.records[found])) entry = "y" + entry;
  (void)doBoxes_.PutCode(entry);
}

void OthDialog::EvCommentSelChange() {
  int row = PutPickedComment();
  // A negative index is how the group writer knows a comment row; it then looks up no record for
  // its text.
  if (row >= 0) rows_.SetTableIndex(row, -1);
}

void OthDialog::CmOk() {
  ProcedureEntry entry;
  entry.doBoxes = DoCodes();
  for (int row = 0; row < rows_.Count(); ++row)
    entry.rows.push_back({rows_.ItemText(row), rows_.Quantity(row), rows_.TableIndex(row)});
  // A refusal comes from the checks made before anything is written, so the dialog stays open with
  // its rows for the user to correct.
  if (WriteProcedureGroups(window_, this, entry) == ProcedureOk::kWritten) CloseWindow(IDOK);
}
