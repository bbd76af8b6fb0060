/*
 * Gathers the rows of a standing set from three sources: a reading found through the search edit,
 * a click in the item list, and a group already in the chart. Each source asks RoomForRow before
 * AddRow, which checks nothing itself, and then calls ShowRows to rewrite the edit. OK reads the
 * text back from the edit but takes the number of lines from the kept rows. The opener's window
 * state decides which table is used and which items are refused.
 */
#include "entry/item_set_dialog.h"

#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/item_record.h"
#include "entry/getn_dialog.h"
#include "entry/set_dialog_kit.h"
#include "entry/set_members.h"
#include "platform/controls.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

#include <cstring>

using namespace item_set;
using namespace set_dialog;

namespace {

constexpr int kHelpContext = 6020;
constexpr size_t kOkLineBytes = 39;
constexpr size_t kRowBytes = kEntryResultLineWidth - 1;

const char kClickFault[] = "ERR テーブルに間違いがあります。";
const char kTypedFault[] = "err テーブルに間違いがあります。";
const char kAloneItem[] = "この項目は連記できません。";
const char kNotADrug[] = "薬剤ではありません。やり直して下さい。";
const char kNotUsable[] = "これは使えません。";
const char kOneKindOnly[] = "消炎鎮痛処置は一種類のみです。";
const char kBloodCollection[] = "採血料";

constexpr char kAloneClass = 't';
constexpr char kOncePerVisitType = 's';

// The row of a record as a typed hit writes it: an examination's name, or
// for the other kinds the record's columns with its NULs read as blanks.
std::string TypedText(const char* record, char kind) {
  // An examination is entered by name alone. For other kinds the fixed-width columns are kept, so
  // NULs inside them must become blanks or the text would end early as a C string. Trailing blanks
  // go, and an all-blank record gives an empty row.
  if (kind == 'i') return RecordName(record);
  std::string text(record, kItemRecordWidth - 1);
  for (char& c : text)
    if (c == '\0') c = ' ';
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

GelineDialog::GelineDialog(DwWindowCl& opener, int resourceId)
    : SyohDialog(&opener, resourceId),
      window_(opener),
      list_(new TListBox(this, kItemList)),
      search_(new MoEdit(this, this, kRows)) {}

const ItemTable& GelineDialog::KindTable() const { return TableOfKind(static_cast<char>(window_.CurrentKind)); }

void GelineDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  search_->SetTables(&KindTable(), &TableOfKind('r'));
  FillList(*list_, KindTable());
  rows_.clear();
  search_->SetFocus();
}

bool GelineDialog::RoomForRow() {
  if (RowCount() < kMaxRows) return true;
  Tell(this, kNoRoomForRow);
  return false;
}

// Every row ends in CR LF, so row r is line r of the edit, which CmOk relies on, and the caret
// lands on the empty line below the last row.
void GelineDialog::ShowRows() {
  std::string text;
  for (const std::string& row : rows_) text += row + "\r\n";
  search_->SetText(text.c_str());
  int end = search_->GetTextLen();
  search_->SetSelection(end, end);
}

// A row of type "s" counts towards the one such item a visit may show, once
// as it is added.
bool GelineDialog::TypedRow(const char* record, std::string& text) {
  // The count lives in the opener's window, so it outlasts this dialog. With a count of 0 the
  // first such item passes and makes it 1; the next is refused unless the insurance is labour
  // accident.
  if (record[ItemRecord::kTypeColumn] == kOncePerVisitType) {
    if (window_.TypeSItemCount != 0 && InsuranceCategory(window_.Chart.header) != kCategoryLabourAccident) {
      Tell(this, kOneKindOnly);
      return false;
    }
    ++window_.TypeSItemCount;
  }
  text = sjis::Cut(TypedText(record, static_cast<char>(window_.CurrentKind)), kRowBytes);
  return true;
}

void GelineDialog::AcceptItem(int record) {
  const ItemTable& table = KindTable();
  // Record 0 and the table's last record are not items: with a count of 5, only 1 to 3 pass.
  if (record < 1 || record >= table.count - 1) return;
  const char* picked = table.records[record];
  if (IsSetRecord(picked)) {
    std::vector<SetMember> members;
    // A member refused on its own stops the set with its own message.
    bool fault = !SetMembers(table, picked, members);
    // Members that SetMembers delivered before failing are still added, and the fault message
    // follows them. A refused member ends the loop, but the rows added before it stay.
    for (const SetMember& member : members) {
      std::string text;
      if (window_.DrugPickMode && !IsDrugRecord(table.records[member.record])) Tell(this, kNotADrug);
      else if (RoomForRow() && TypedRow(member.text, text)) {
        AddRow(text);
        continue;
      }
      fault = false;
      break;
    }
    if (fault) Tell(this, kTypedFault);
  } else if (window_.DrugPickMode && !IsDrugRecord(picked)) {
    Tell(this, kNotADrug);
  } else if (window_.ComprehensiveFlag == '8' && picked[ItemRecord::kTypeColumn] == kOncePerVisitType) {
    Tell(this, kNotUsable);
  } else {
    std::string text;
    if (RoomForRow() && TypedRow(picked, text)) AddRow(text);
  }
  ShowRows();
  search_->SetFocus();
}

DEFINE_RESPONSE_TABLE(InsOrgDialog, SyohDialog,
  EV_NOTIFY(kItemList, LBN_SELCHANGE, EvListSelChange),
  EV_COMMAND(kSameAsBefore, CmSameAsBefore),
  EV_COMMAND(IDOK, CmOk));

InsOrgDialog::InsOrgDialog(DwWindowCl& opener, int resourceId) : GelineDialog(opener, resourceId) {
  HelpContext = kHelpContext;
}

void InsOrgDialog::SetupWindow() {
  GelineDialog::SetupWindow();
  HelpContext = kHelpContext;
}

void InsOrgDialog::EvListSelChange() {
  search_->SetFocus();
  int at = list_->GetSelIndex();
  const ItemTable& table = KindTable();
  // List position 0 stands for record 1, hence the shift by one. With a count of 5, positions 0 to
  // 2 give records 1 to 3; a negative position means no selection.
  if (at < 0 || at + 1 >= table.count - 1) return;
  const char* picked = table.records[at + 1];
  if (IsSetRecord(picked)) {
    std::vector<SetMember> members;
    // A member refused on its own stops the set with its own message.
    bool fault = !SetMembers(table, picked, members);
    for (const SetMember& member : members) {
      if (!RoomForRow()) {
        fault = false;
        break;
      }
      AddRow(RecordName(table.records[member.record]));
    }
    if (fault) Tell(this, kClickFault);
    ShowRows();
    return;
  }
  if (picked[ItemRecord::kClassColumn] == kAloneClass) {
    // An item that must stand alone is the whole set: it is taken at once.
    if (RowCount() > 0) {
      Tell(this, kAloneItem);
      return;
    }
    AddRow(RecordName(picked));
    // The rows must be shown before CmOk, which reads the item's text from the edit.
    ShowRows();
    CmOk();
    return;
  }
  if (!RoomForRow()) return;
  AddRow(RecordName(picked));
  ShowRows();
}

void InsOrgDialog::CmSameAsBefore() {
  int result = GetnDialog(window_).Execute();
  // Cancelling the choice of an earlier group closes this dialog as cancelled too.
  if (result == IDCANCEL) {
    CloseWindow(IDCANCEL);
    return;
  }
  const char kind = static_cast<char>(window_.CurrentKind);
  // Each line is split at runs of blanks and every word becomes a row of its own, so "A  B" gives
  // two rows. The blood collection fee is passed over without using up a row. The first word that
  // finds no room ends both loops, so the message appears once.
  for (const std::string& line : GroupLines(window_.Chart, kind, ReusedOrdinal(window_.ReusedGroup))) {
    size_t at = line.find_first_not_of(' ');
    bool full = false;
    while (at != std::string::npos && !full) {
      size_t end = line.find(' ', at);
      std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (word != kBloodCollection) {
        full = !RoomForRow();
        if (!full) AddRow(sjis::Cut(word, kRowBytes));
      }
      at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
    if (full) break;
  }
  ShowRows();
  search_->SetFocus();
}

void InsOrgDialog::CmOk() {
  // Every AddRow follows a check for room, so r stays below the number of result lines. The text
  // is cut to 39 bytes, and the copy takes its closing NUL along.
  for (int r = 0; r < RowCount(); ++r) {
    std::string text = EditLine(*search_, r, kOkLineBytes);
    std::memcpy(window_.ResultLines.lines[r], text.c_str(), text.size() + 1);
  }
  CloseWindow(IDOK);
}
