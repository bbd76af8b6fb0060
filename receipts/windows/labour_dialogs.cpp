/*
 * Asks two multiple-choice questions with radio buttons. Both dialogs open with no button checked,
 * so the user has to choose, and OK is refused with a message until that is done. On OK the index
 * of the checked button selects the code, which goes straight into the caller's variable through a
 * reference; that variable must outlive the dialog.
 */
#include "receipts/windows/labour_dialogs.h"

#include "platform/controls.h"
#include "platform/modal.h"
#include "resources/labour_dialog_ids.h"

#include <cstring>
#include <utility>

using namespace labour_dialogs;

namespace {

const char kCheckOne[] = "チェックを入れてください。";

}  // namespace

DEFINE_RESPONSE_TABLE(RosDialog1, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

RosDialog1::RosDialog1(TWindow* parent, int& startCode, std::string caption)
    : SyohDialog(parent, kStartDialogId), startCode_(startCode), caption_(std::move(caption)) {
  // The order must match that of codes in CmOk, since the index alone links a button to its code.
  const int ids[4] = {kFirstVisitButton, kTransferStartButton, kContinuingButton, kRelapseButton};
  for (int i = 0; i < 4; ++i) buttons_[i] = new TRadioButton(this, ids[i]);
}

void RosDialog1::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kStartHelpContext;
  SetCaption(caption_.c_str());
  for (TRadioButton* b : buttons_) b->SetCheck(BF_UNCHECKED);
}

void RosDialog1::CmOk() {
  const int codes[4] = {kRosaiFirstVisit, kRosaiTransferStart, kRosaiContinuing, kRosaiRelapse};
  // The second button, for instance, gives i = 1 and so kRosaiTransferStart.
  for (int i = 0; i < 4; ++i) {
    if (buttons_[i]->GetCheck() == BF_CHECKED) {
      startCode_ = codes[i];
      CloseWindow(IDOK);
      return;
    }
  }
  MessageBox(this, kCheckOne, ApplicationBoxCaption(), MB_OK);
}

DEFINE_RESPONSE_TABLE(RosDialog2, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

RosDialog2::RosDialog2(TWindow* parent, int& outcomeCode, char* progress, std::string caption)
    : SyohDialog(parent, kOutcomeDialogId), outcomeCode_(outcomeCode), caption_(std::move(caption)), progress_(progress) {
  const int ids[5] = {kCuredButton, kOngoingButton, kTransferredButton, kStoppedButton, kDiedButton};
  for (int i = 0; i < 5; ++i) buttons_[i] = new TRadioButton(this, ids[i]);
  // The same byte limit governs the edit control and the read in CmOk, so progress must point to
  // at least that many bytes.
  edit_ = new TEdit(this, kProgressEdit, kRosaiProgressInputBytes);
}

void RosDialog2::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kOutcomeHelpContext;
  SetCaption(caption_.c_str());
  for (TRadioButton* b : buttons_) b->SetCheck(BF_UNCHECKED);
}

void RosDialog2::CmOk() {
  const int codes[5] = {kRosaiCured, kRosaiOngoing, kRosaiTransferred, kRosaiStopped, kRosaiDied};
  for (int i = 0; i < 5; ++i) {
    if (buttons_[i]->GetCheck() == BF_CHECKED) {
      outcomeCode_ = codes[i];
      // The text is fetched while the dialog is still open, and only when a button is checked;
      // otherwise the caller's buffer stays as it was.
      edit_->GetText(progress_, kRosaiProgressInputBytes);
      CloseWindow(IDOK);
      return;
    }
  }
  MessageBox(this, kCheckOne, ApplicationBoxCaption(), MB_OK);
}
