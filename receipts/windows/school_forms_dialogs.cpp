/*
 * Asks the user for a line of text, an outcome or three figures, and writes the answer straight
 * into variables the caller lent by reference, which must outlive the dialog. The constructors tie
 * controls to resource ids, SetupWindow fills labels and sets the focus, and the button handlers
 * store the answer before CloseWindow hands its code back through Execute.
 */
#include "receipts/windows/school_forms_dialogs.h"

#include "core/program_start.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "resources/health_centre_ids.h"

#include <vector>

using namespace health_centre;

namespace {
constexpr int kTextBytes = 64;  // 63 characters and the NUL
}

DEFINE_RESPONSE_TABLE(KenkoDialog, SyohDialog,
  EV_COMMAND(kNextButton, CmNext),
  EV_COMMAND(kEndButton, CmEnd),
  EV_COMMAND(kAbortButton, CmAbort));

KenkoDialog::KenkoDialog(TWindow* parent, const char* prompt, std::string& text)
    : SyohDialog(parent, kTextDialogId), prompt_(prompt), text_(text) {
  edit_ = new TEdit(this, kTextEdit, kTextBytes);
  label_ = new TStatic(this, kTextPrompt);
}

void KenkoDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kTextHelp;
  label_->SetText(prompt_);
  edit_->SetFocus();
}

// Replaces the caller's text even when the box is empty. Each button's handler calls it before
// closing, while the edit control can still be read.
void KenkoDialog::Keep() {
  char typed[kTextBytes] = {};
  edit_->GetText(typed, sizeof typed);
  text_ = typed;
}

void KenkoDialog::CmNext() {
  Keep();
  CloseWindow(IDOK);
}
void KenkoDialog::CmEnd() {
  Keep();
  CloseWindow(IDCANCEL);
}
// Closes with the button's own id, so the caller can tell giving up from the IDCANCEL of CmEnd.
void KenkoDialog::CmAbort() {
  Keep();
  CloseWindow(kAbortButton);
}

DEFINE_RESPONSE_TABLE(KenDiagDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

KenDiagDialog::KenDiagDialog(TWindow* parent, const char* text, int& outcome)
    : SyohDialog(parent, kOutcomeDialogId), text_(text), outcome_(outcome) {
  label_ = new TStatic(this, kOutcomeText);
  // The radio buttons' resource ids must run on without a gap from kOutcomeFirstRadio, and
  // kOutcomeRadios must not exceed the six slots of radios_.
  for (int i = 0; i < kOutcomeRadios; ++i) radios_[i] = new TRadioButton(this, kOutcomeFirstRadio + i);
}

void KenDiagDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kOutcomeHelp;
  label_->SetText(text_);
}

void KenDiagDialog::CmOk() {
  // The count doubles as "none checked" and as the loop's go-on condition. With the third button
  // checked, i = 2 sets outcome_ to 2 and the loop ends there.
  outcome_ = kOutcomeRadios;
  for (int i = 0; i < kOutcomeRadios && outcome_ == kOutcomeRadios; ++i)
    if (radios_[i]->GetCheck() == BF_CHECKED) outcome_ = i;
  CloseWindow(IDOK);
}

DEFINE_RESPONSE_TABLE(KenDSDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

KenDSDialog::KenDSDialog(TWindow* parent, std::string& days, std::string& points, std::string& copay)
    : SyohDialog(parent, kFiguresDialogId), days_(days), points_(points), copay_(copay) {
  edit_ = new TEdit(this, kFiguresEdit, kTextBytes);
}

void KenDSDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kFiguresHelp;
  edit_->SetFocus();
}

void KenDSDialog::CmOk() {
  char typed[kTextBytes] = {};
  edit_->GetText(typed, sizeof typed);
  char half[kTextBytes] = {};
  // Narrowed before splitting, so that figures typed full-width are stored in the same form as
  // half-width ones.
  ToHalfWidth(typed, half, sizeof half, false);
  const std::vector<std::string> words = SplitWords(half);
  // "12 3400 500" gives days 12, points 3400 and co-payment 500. With two or four words the dialog
  // stays open and the caller's strings are untouched.
  if (words.size() != 3) {
    MessageBox(this, "入力に間違いがあります。", "健康センター", MB_OK);
    edit_->SetFocus();
    return;
  }
  days_ = words[0];
  points_ = words[1];
  copay_ = words[2];
  CloseWindow(IDOK);
}
