/*
 * Shows the disease records as rows of boxes, lets the user change them and writes the whole list
 * back on OK. SetupWindow puts the first kRows records into the rows and keeps the others as
 * pieces in unshown_; CmOk codes and reads the rows, adds those pieces and replaces the caller's
 * buffer in one step. A row counts as filled when its name box has text. List clicks and the
 * suspected button find their row through FirstEmptyRow, so they work on the first gap or on the
 * row just above it.
 */
#include "entry/disease_table_dialog.h"

#include "core/disease_coding.h"
#include "core/program_start.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace disease_table;

int DiagDialog2::WheelRest = 0;

namespace {

// One notch of the wheel as Windows reports it.
constexpr int kWheelStep = 120;
// The longest name the coding is asked about; a longer text stays text.
constexpr size_t kCodedNameMax = 49;
// What a person can type into each box (the NUL counted). A date box takes
// more than a date needs, so that "2024/12/31" is read whole.
constexpr unsigned kNameLimit = 127;
constexpr unsigned kDateLimit = 16;
constexpr unsigned kComboLimit = 16;
// The bytes of a record's date that are copied into a box.
constexpr int kStartTextLength = 8;
constexpr int kEndTextLength = 8;

// Words and letters are matched by position, so each pair of arrays must stay in the same order.
// ReadDiseaseRow searches for these same words to get the letters back; a word changed here has to
// change there too.
constexpr const char* kKinds[] = {"特定", "習慣", "疼痛"};
constexpr char kKindLetters[] = "cep";
constexpr const char* kOutcomes[] = {"治癒", "中止", "死亡"};
constexpr char kOutcomeLetters[] = "hsd";

// Indexed by list slot; nine bytes are the eight characters and the NUL.
constexpr char kListNames[2][9] = {"diag.ref", "diag.sub"};

// The word of a letter ("c" gives "特定"), or empty.
const char* WordOf(char letter, const char* letters, const char* const* words) {
  // A letter of 0 must not reach strchr, which would find the closing NUL and give index 3, one
  // past the words. A blank kind is simply not found and gives an empty text.
  const char* at = letter ? std::strchr(letters, letter) : nullptr;
  return at ? words[at - letters] : "";
}

// A name split at each "," or "、" standing as a character of its own.
std::vector<std::string> NameParts(const std::string& name) {
  // Begins with one empty part, so "A,,B" gives "A", "" and "B", and joining them again restores
  // both commas.
  std::vector<std::string> parts(1);
  for (size_t at = 0; at < name.size();) {
    const size_t next = sjis::NextChar(name, at);
    const std::string c = name.substr(at, next - at);
    if (c == "," || c == "、") parts.emplace_back();
    else parts.back() += c;
    at = next;
  }
  return parts;
}

}  // namespace

DEFINE_RESPONSE_TABLE(DiagDialog2, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_NOTIFY(kNameList, LBN_SELCHANGE, EvListSelChange),
  EV_COMMAND(kSuspected, CmSuspected),
  EV_COMMAND(kSwitchList, CmSwitchList),
  // Before the jump buttons, whose ids surround it.
  EV_COMMAND(kEditList, CmEditList),
  EV_COMMAND_RANGE(kDeleteButtons[0], kDeleteButtons[kRows - 1], CmDeleteRow),
  EV_COMMAND_RANGE(disease_jumps::kFirstJumpId, disease_jumps::kLastJumpId, JumpToHeader),
  EV_MESSAGE(WM_MOUSEWHEEL, EvMouseWheel));

// The dialog keeps a reference to the caller's buffer, which therefore has to outlive it. A null
// patient name becomes an empty text, since a std::string cannot be made from null.
DiagDialog2::DiagDialog2(TWindow* parent, int resourceId, const char*, DiseaseRecords& diseases,
                         const DateYmd& visitDate, const char* patientName)
    : SyohDialog(parent, resourceId),
      diseases_(diseases),
      visitDate_(visitDate),
      patientName_(patientName ? patientName : ""),
      list_(new TListBox(this, kNameList)),
      label_(new TStatic(this, kListLabel)) {
  for (int row = 0; row < kRows; ++row) {
    thisMonth_[row] = new TCheckBox(this, kThisMonthBoxes[row]);
    kind_[row] = new TComboBox(this, kKindCombos[row], kComboLimit);
    name_[row] = new TEdit(this, kNameEdits[row], kNameLimit);
    start_[row] = new TEdit(this, kStartEdits[row], kDateLimit);
    outcome_[row] = new TComboBox(this, kOutcomeCombos[row], kComboLimit);
    end_[row] = new TEdit(this, kEndEdits[row], kDateLimit);
  }
}

DiagDialog2::~DiagDialog2() = default;

void DiagDialog2::SetupWindow() {
  SyohDialog::SetupWindow();
  const std::string caption = patientName_ + " 様 日付空欄は当日と解釈 病名ﾘｽﾄｸﾘｯｸで病名欄に入力されます";
  SetCaption(caption.c_str());
  for (int row = 0; row < kRows; ++row) {
    for (const char* word : kOutcomes) outcome_[row]->AddString(word);
    for (const char* word : kKinds) kind_[row]->AddString(word);
  }
  int k = 0;
  // A blank first byte ends the list. Records past the last row are turned into pieces now, so
  // that CmOk can sort them in with the rows.
  for (; k < kDiseaseCount && diseases_[k][0] != ' '; ++k) {
    if (k < kRows) ShowRecord(k, diseases_[k]);
    else unshown_.push_back(PieceOfRecord(diseases_[k], visitDate_));
  }
  FillList(kDiagRef);
  // With no empty row FirstEmptyRow gives kRows, which is no valid index; the last row then gets
  // the focus.
  name_[std::min(FirstEmptyRow(), kRows - 1)]->SetFocus();
}

void DiagDialog2::ShowRecord(int row, const char* record) {
  const DiseaseRecord r(record);
  const std::string_view field = r.Name();
  // The name ends at its first blank or "*", and a "*" found there goes into the check box instead
  // of the name box. Neither byte can be the second half of a Shift-JIS character, so a byte
  // search will do.
  const size_t end = std::min(field.find_first_of(" *"), field.size());
  name_[row]->SetText(std::string(field.substr(0, end)).c_str());
  thisMonth_[row]->SetCheck(end < field.size() && field[end] == '*' ? BF_CHECKED : BF_UNCHECKED);
  kind_[row]->SetText(WordOf(r.Kind(), kKindLetters, kKinds));
  start_[row]->SetText(std::string(record + DiseaseRecord::kStartColumn, kStartTextLength).c_str());
  // A digit in the first end column decides whether the record has an end date; without one both
  // boxes are left alone. The cast is needed because isdigit is undefined for negative values,
  // which bytes from 80 hex up can give.
  if (std::isdigit(static_cast<unsigned char>(record[DiseaseRecord::kEndColumn]))) {
    end_[row]->SetText(std::string(record + DiseaseRecord::kEndColumn, kEndTextLength).c_str());
    outcome_[row]->SetText(WordOf(record[DiseaseRecord::kOutcomeColumn], kOutcomeLetters, kOutcomes));
  }
}

void DiagDialog2::FillList(int slot) {
  // Remembered because a click reports only a line number, which EvListSelChange must look up in
  // the list now shown.
  listSlot_ = slot;
  const DiseaseListView view(DiseaseNameList[slot]);
  list_->ClearList();
  for (int i = 1; i < view.Lines(); ++i) list_->AddString(view.Text(i));
  label_->SetText(kListNames[slot]);
}

DiseaseRowTexts DiagDialog2::RowTexts(int row) const {
  DiseaseRowTexts t;
  t.name = name_[row]->Text();
  t.thisMonth = thisMonth_[row]->GetCheck() == BF_CHECKED;
  t.kind = kind_[row]->Text();
  t.start = start_[row]->Text();
  t.outcome = outcome_[row]->Text();
  t.end = end_[row]->Text();
  return t;
}

// The counterpart of RowTexts. DeleteRow moves rows with the two, so a box added to a row has to
// be handled in both or its content stays behind.
void DiagDialog2::SetRowTexts(int row, const DiseaseRowTexts& t) {
  name_[row]->SetText(t.name.c_str());
  thisMonth_[row]->SetCheck(t.thisMonth ? BF_CHECKED : BF_UNCHECKED);
  kind_[row]->SetText(t.kind.c_str());
  start_[row]->SetText(t.start.c_str());
  outcome_[row]->SetText(t.outcome.c_str());
  end_[row]->SetText(t.end.c_str());
}

int DiagDialog2::FirstEmptyRow() const {
  for (int row = 0; row < kRows; ++row)
    if (name_[row]->GetTextLen() == 0) return row;
  return kRows;
}

std::string DiagDialog2::CodedRowName(const std::string& name) {
  // The limit is on the whole name in bytes, not on each part.
  if (name.empty() || name.size() > kCodedNameMax) return name;
  std::string joined;
  bool first = true;
  // "A、B+" has the parts "A" and "B+". Only "A" is offered for coding; if it is coded as "A1" the
  // row becomes "A1,B+", with the separator now a plain comma. A part to be kept as text for good
  // gets a "+", so the next OK does not ask about it again.
  for (const std::string& part : NameParts(name)) {
    std::string coded = part;
    if (IsCodable(part)) {
      const CodedName c = CodeTypedName(this, part, patientName_.c_str());
      if (c.coding == NameCoding::kTextForGood) coded = part + "+";
      else if (c.coding == NameCoding::kCoded) coded = c.name;
    }
    if (!first) joined += ',';
    joined += coded;
    first = false;
  }
  return joined;
}

void DiagDialog2::CmOk() {
  static const char kTooMany[] = "病名が多すぎます。整理してください。";
  std::vector<DiseasePiece> pieces;
  int filled = 0;
  for (int row = 0; row < kRows; ++row) {
    DiseaseRowTexts texts = RowTexts(row);
    if (texts.name.empty()) continue;
    ++filled;
    const std::string coded = CodedRowName(texts.name);
    // The coded name goes back into its box at once. If a later row has a fault, the dialog stays
    // open with the names coded so far and the next OK starts from them.
    if (coded != texts.name) {
      name_[row]->SetText(coded.c_str());
      texts.name = coded;
    }
    DiseaseEntry entry;
    const RowDateFault fault = ReadDiseaseRow(texts, visitDate_, entry);
    if (fault != RowDateFault::kNone) {
      MessageBox(this, "日付記入に誤りがあります。", ApplicationBoxCaption(), MB_OK);
      (fault == RowDateFault::kStart ? start_[row] : end_[row])->SetFocus();
      return;
    }
    std::vector<DiseasePiece> more = DiseasePieces(entry);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  // Added after the rows, so among equal start dates the sort puts the unshown records last.
  pieces.insert(pieces.end(), unshown_.begin(), unshown_.end());
  // A table with a name in every row is refused before anything is written; the user has to empty
  // a row first.
  if (filled == kRows || !WriteDiseasePieces(pieces, diseases_)) {
    MessageBox(this, kTooMany, ApplicationBoxCaption(), MB_OK);
    return;
  }
  CloseWindow(IDCANCEL);
}

void DiagDialog2::EvListSelChange() {
  const int sel = list_->GetSelIndex();
  if (sel < 0) return;
  const DiseaseListView view(DiseaseNameList[listSlot_]);
  const int record = sel + 1;
  if (record >= view.Lines()) return;
  const std::string_view line = view.Text(record);
  // Empty lines and those beginning with "%" are never copied into a row.
  if (line.empty() || line[0] == '%') return;
  const std::string word(line.substr(0, line.find(' ')));
  const int empty = FirstEmptyRow();
  // A name goes into the first empty row and is ignored when there is none. A modifier goes after
  // the name just above that row, so with a full table it still reaches the last one.
  if (!view.IsModifier(record)) {
    if (empty < kRows) name_[empty]->SetText(word.c_str());
    return;
  }
  if (empty == 0) return;
  const int row = empty - 1;
  name_[row]->SetText((name_[row]->Text() + "@" + word).c_str());
}

void DiagDialog2::CmDeleteRow(int buttonId) {
  // The response table passes on a whole range of ids; one that is no row's delete button is
  // ignored.
  const int* at = std::find(std::begin(kDeleteButtons), std::end(kDeleteButtons), buttonId);
  if (at != std::end(kDeleteButtons)) DeleteRow(int(at - kDeleteButtons));
}

void DiagDialog2::DeleteRow(int row) {
  if (row < 0 || row >= kRows) return;
  SetRowTexts(row, DiseaseRowTexts());
  // Stops at the first row without a name. Deleting the first of A, B, C, empty, D gives B, C,
  // empty, empty, D: what stands below a gap does not move.
  for (int next = row + 1; next < kRows && name_[next]->GetTextLen() > 0; ++next) {
    SetRowTexts(next - 1, RowTexts(next));
    SetRowTexts(next, DiseaseRowTexts());
  }
}

void DiagDialog2::JumpToHeader(int buttonId) {
  const disease_jumps::JumpButton* button = disease_jumps::FindJumpButton(buttonId);
  if (!button) return;
  // As the list box searches: after the second line, round to the top.
  const int found = list_->FindString(1, button->header);
  // Puts the line after the header at the top of the box, or goes to the top of the list when the
  // header is not found.
  list_->SetTopIndex(found < 0 ? 0 : found + 1);
}

void DiagDialog2::CmSuspected() {
  const int empty = FirstEmptyRow();
  if (empty == 0) return;
  const int row = empty - 1;
  // Taken from diag.ref even while the box shows diag.sub.
  const std::string modifier = SuspectedModifier(DiseaseListView(DiseaseNameList[kDiagRef]));
  name_[row]->SetText((name_[row]->Text() + "@" + modifier).c_str());
}

void DiagDialog2::CmSwitchList() { FillList(listSlot_ == kDiagRef ? kDiagSub : kDiagRef); }

// The folder text is joined to the file name as it stands, so it has to end with its own
// separator.
void DiagDialog2::CmEditList() { (void)StartEditorOn(std::string(Settings.wpath[0]) + "diag.ref"); }

LRESULT DiagDialog2::EvMouseWheel(WPARAM wParam, LPARAM) {
  // The high word is signed: the cast turns FF88 hex into -120, a notch towards the end of the
  // list. Small turns add up, so three of 40 move one line, and a turn of 300 moves two and leaves
  // 60 for the next message.
  WheelRest += static_cast<short>(HIWORD(wParam));
  while (WheelRest > kWheelStep - 1) {
    const int top = list_->GetTopIndex();
    if (top > 0) list_->SetTopIndex(top - 1);
    // Taken off even when the list is already at its top; otherwise the loop would not end.
    WheelRest -= kWheelStep;
  }
  while (WheelRest < -(kWheelStep - 1)) {
    const int top = list_->GetTopIndex();
    if (top + 1 < list_->GetCount()) list_->SetTopIndex(top + 1);
    WheelRest += kWheelStep;
  }
  return 0;
}
