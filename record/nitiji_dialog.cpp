#include "record/nitiji_dialog.h"

#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/sjis.h"
#include "platform/modal.h"
#include "record/visit_entry_state.h"
#include "record/visit_time.h"

#include <cstring>
#include <string>

namespace {

// Answers this short come back half-width, as the one-line input gives them.
constexpr int kHalfWidthMaxLength = 50;

// The letter each department choice adds, in the order they are added.
constexpr struct {
  int id;
  char letter;
} kDepartmentLetters[] = {
    {kOtherDepartmentFirstVisitToday, 'a'},
    {kOtherDepartmentRevisitFirstHere, 'a'},
    {kFirstVisitHereOnly, 'b'},
    {kRevisitBoth, 'b'},
};

}  // namespace

DEFINE_RESPONSE_TABLE(NitijiDialog, MoInputDialog,
  EV_COMMAND(IDOK, CmOk));

NitijiDialog::NitijiDialog(TWindow* parent, VisitEntryState* visit, int resourceId, const char* caption,
                           const char* prompt, char* buffer, int maxLength, int helpId, int x, int y)
    : MoInputDialog(parent, resourceId, caption, prompt, buffer, maxLength, helpId, x, y),
      visit_(visit),
      nursingHome_(new TCheckBox(this, kNursingHomeCheck)),
      nonPublicFee_(new TCheckBox(this, kNonPublicFeeCheck)),
      buffer_(buffer),
      maxLength_(maxLength < 1 ? 1 : (maxLength > kInputMaxLength ? kInputMaxLength : maxLength)) {
  departments_[0] = new TRadioButton(this, kNoOtherDepartment);
  for (int i = 0; i < 4; ++i) departments_[i + 1] = new TRadioButton(this, kDepartmentLetters[i].id);
}

void NitijiDialog::SetupWindow() {
  MoInputDialog::SetupWindow();
  departments_[0]->Check();
  for (int i = 1; i < 5; ++i) departments_[i]->SetCheck(BF_UNCHECKED);
  if (visit_ && visit_->ComprehensiveFlag == '2') nursingHome_->Check();
}

void NitijiDialog::CmOk() {
  char typed[kInputMaxLength];
  Edit()->GetText(typed, maxLength_ > 1 ? maxLength_ - 1 : 1);
  std::string text = typed;
  for (int i = 0; i < 4; ++i)
    if (departments_[i + 1]->GetCheck() == BF_CHECKED) text += kDepartmentLetters[i].letter;
  bool nursingHome = nursingHome_->GetCheck() == BF_CHECKED;
  bool nonPublicFee = nonPublicFee_->GetCheck() == BF_CHECKED;
  if (nursingHome) text += 't';
  if (nonPublicFee) text += 'n';
  if (visit_) {
    visit_->NursingHome = nursingHome ? 1 : 0;
    visit_->FeeInNonPublicPart = nonPublicFee ? 1 : 0;
  }
  std::string answer(size_t(maxLength_), '\0');
  if (maxLength_ <= kHalfWidthMaxLength) ToHalfWidth(text.c_str(), answer.data(), answer.size(), false);
  else (void)sjis::CopyBounded(answer.data(), answer.size(), text);  // cut to the buffer like any answer
  // A day and time that do not read are told here, the dialog open with
  // the typing in it, as any other field is refused.
  if (const char* fault = VisitTimeTextFault(answer.c_str())) {
    MessageBox(this, fault, ApplicationBoxCaption(), MB_OK);
    Edit()->SetFocus();
    return;
  }
  std::memcpy(buffer_, answer.data(), answer.size());
  CloseWindow(IDOK);
}
