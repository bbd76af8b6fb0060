/*
 * Runs the choice dialog in which a typed disease name becomes text for CodingResult. The
 * constructor ties the controls to their ids, and SetupWindow fills them from the candidates and
 * the whole list. A button handler, a double click, a jump or the wheel then acts on those
 * controls. The two accepting buttons go through Finish, which checks the length before it closes;
 * the two that keep the text write CodingResult themselves and close with IDCANCEL.
 * CodeDiseaseName reads both the return value and CodingResult afterwards.
 */
#include "core/diacode_dialog.h"

#include "platform/controls.h"
#include "platform/modal.h"

#include <algorithm>
#include <cstring>

using namespace diacode;

static_assert(kCandidateRows == kCandidateCount, "a row of the dialog for every candidate the search keeps");

const char* const kCodingResultTooLong = "病名と修飾語は合わせて全角31文字（半角63文字）までです\n修飾語を減らしてください";

int DiacodeDialog::WheelRest = 0;

namespace {

constexpr int kWheelStep = 120;
// What a person can type into each edit (the NUL counted): a corrected name
// as long as the result holds, a name or a modifier as long as a list line
// holds one.
constexpr unsigned kEditedLimit = kCodingResultSize;
constexpr unsigned kNameLimit = 33;
constexpr unsigned kModifierLimit = 33;

}  // namespace

DEFINE_RESPONSE_TABLE(DiacodeDialog, SyohDialog,
  EV_COMMAND(kUseSelected, CmUseSelected),
  EV_COMMAND(kKeepText, CmKeepText),
  EV_COMMAND(kUseEdited, CmUseEdited),
  EV_COMMAND(kKeepTextAlways, CmKeepTextAlways),
  EV_NOTIFY(kNameList, LBN_DBLCLK, EvListDblClk),
  EV_COMMAND_RANGE(kFirstJumpId, kLastJumpId, JumpToHeader),
  EV_MESSAGE(WM_MOUSEWHEEL, EvMouseWheel));

// list is kept by reference and must outlive the dialog, while the candidates and both strings are
// copied. A null name becomes an empty string.
DiacodeDialog::DiacodeDialog(TWindow* parent, int resourceId, const DiseaseListView& list,
                             const CodingCandidates& candidates, const char* baseName, const char* patientName)
    : SyohDialog(parent, resourceId),
      list_(list),
      candidates_(candidates),
      baseName_(baseName ? baseName : ""),
      patientName_(patientName ? patientName : ""),
      edited_(new TEdit(this, kEditedName, kEditedLimit)),
      nameList_(new TListBox(this, kNameList)) {
  for (int row = 0; row < kCandidateRows; ++row) {
    names_[row] = new TEdit(this, kNameEdits[row], kNameLimit);
    nameBoxes_[row] = new TCheckBox(this, kNameBoxes[row]);
    modifiers_[row] = new TEdit(this, kModifierEdits[row], kModifierLimit);
    modifierBoxes_[row] = new TCheckBox(this, kModifierBoxes[row]);
  }
  // The coded name is taken from the edits by these buttons.
  StoresOnCommands({IDOK, kUseSelected, kUseEdited});
}

void DiacodeDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  std::string caption = "患者名 " + patientName_ + " 様";
  SetCaption(caption.c_str());
  edited_->SetText(baseName_.c_str());
  for (int row = 0; row < candidates_.nameCount && row < kCandidateRows; ++row)
    names_[row]->SetText(list_.Text(candidates_.names[row]));
  for (int row = 0; row < candidates_.modifierCount && row < kCandidateRows; ++row)
    modifiers_[row]->SetText(list_.Text(candidates_.modifiers[row]));
  // Every line after the file's own first line: names, modifiers and the
  // jump headers, list line i being record i + 1.
  nameList_->ClearList();
  // The lines must stay in the order they are added: EvListDblClk turns a line back into a record
  // by adding 1.
  for (int i = 1; i < list_.Lines(); ++i) nameList_->AddString(list_.Text(i));
  edited_->SetFocus();
}

std::string DiacodeDialog::EditText(const TEdit* edit) const { return edit->Text(); }

bool DiacodeDialog::Finish(const std::string& text, int retVal) {
  // A text of exactly sizeof CodingResult is refused too, as the ending NUL needs a byte.
  // CodingResult is emptied, so a refused choice leaves no earlier text there.
  if (text.size() >= sizeof CodingResult) {
    CodingResult[0] = '\0';
    MessageBox(this, kCodingResultTooLong, ApplicationBoxCaption(), MB_OK);
    return false;
  }
  std::memcpy(CodingResult, text.data(), text.size());
  CodingResult[text.size()] = '\0';
  CloseWindow(retVal);
  return true;
}

void DiacodeDialog::CmUseSelected() {
  int first = -1;
  bool another = false;
  for (int row = 0; row < kCandidateRows; ++row) {
    if (nameBoxes_[row]->GetCheck() != BF_CHECKED) continue;
    // Rows are walked from the top, so with several names ticked the topmost is the one used after
    // the message.
    if (first < 0) first = row;
    else another = true;
  }
  if (another) MessageBox(this, "病名はひとつにしてください", ApplicationBoxCaption(), MB_OK);
  if (first < 0) {
    MessageBox(this, "病名は最低1個は必要です\nコード化せず文字でレセ作成します", ApplicationBoxCaption(), MB_OK);
    CodingResult[0] = '\0';
    CloseWindow(IDCANCEL);
    return;
  }
  // Name A with modifiers B and C ticked gives "A@B@C", the form ReadNameParts takes apart again.
  std::string text = EditText(names_[first]);
  for (int row = 0; row < kCandidateRows; ++row) {
    if (modifierBoxes_[row]->GetCheck() != BF_CHECKED) continue;
    std::string modifier = EditText(modifiers_[row]);
    if (!modifier.empty()) text += "@" + modifier;
  }
  // Dropping a ticked modifier to make room would change the diagnosis
  // ("の疑い" lost makes a suspected disease a certain one): refuse instead.
  (void)Finish(text, IDOK);
}

// Nothing is looked up here: CodeDiseaseName searches the list for the part before the first "@"
// or "_", and an empty text counts as uncoded there.
void DiacodeDialog::CmUseEdited() { (void)Finish(EditText(edited_), IDOK); }

void DiacodeDialog::CmKeepText() {
  CodingResult[0] = '\0';
  CloseWindow(IDCANCEL);
}

void DiacodeDialog::CmKeepTextAlways() {
  // CodeDiseaseName returns uncoded on IDCANCEL without clearing CodingResult, so the "+" is still
  // there to tell this choice from CmKeepText.
  std::strcpy(CodingResult, "+");
  CloseWindow(IDCANCEL);
}

void DiacodeDialog::EvListDblClk() {
  int line = nameList_->GetSelIndex();
  if (line < 0) return;
  std::string text(size_t(nameList_->GetStringLen(line)) + 1, '\0');
  // Cuts the buffer to the length GetString reports; a negative result gives an empty text.
  text.resize(size_t(std::max(0, nameList_->GetString(&text[0], line, int(text.size())))));
  if (list_.IsModifier(line + 1)) {
    std::string edited = EditText(edited_) + "@" + text;
    if (edited.size() >= sizeof CodingResult) {
      MessageBox(this, kCodingResultTooLong, ApplicationBoxCaption(), MB_OK);
      return;
    }
    edited_->SetText(edited.c_str());
  } else {
    edited_->SetText(text.c_str());
  }
}

void DiacodeDialog::JumpToHeader(int buttonId) {
  const JumpButton* button = disease_jumps::FindJumpButton(buttonId);
  if (!button) return;
  // As the list box searches: from the third line on, round to the top.
  int found = nameList_->FindString(1, button->header);
  int count = nameList_->GetCount();
  if (count == 0) return;
  nameList_->SetSelIndex(found < 0 ? 0 : std::min(found + 1, count - 1));
}

LRESULT DiacodeDialog::EvMouseWheel(WPARAM wParam, LPARAM) {
  // The high word is signed, so the cast to short keeps the turning direction.
  WheelRest += static_cast<short>(HIWORD(wParam));
  int lines = WheelRest / kWheelStep;
  // With 100 left over, a turn of 50 makes 150: one line moves and 30 stays. Division rounds
  // toward zero, so -150 likewise moves one line and leaves -30.
  WheelRest -= lines * kWheelStep;
  int count = nameList_->GetCount();
  if (lines == 0 || count == 0) return 0;
  int line = std::max(0, nameList_->GetSelIndex());
  // A positive turn moves up. The clamp needs at least one line, which the test for an empty list
  // ensures.
  nameList_->SetSelIndex(std::clamp(line - lines, 0, count - 1));
  return 0;
}
