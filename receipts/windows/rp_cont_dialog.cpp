/*
 * Asks how the continuous run should go on and reports the answer as the dialog result, with the
 * opener's flags telling apart the two answers that share result 0. Buttons and hooked keys reach
 * the same handlers, which all leave through Close.
 */
#include "receipts/windows/rp_cont_dialog.h"

#include "core/settings.h"
#include "platform/controls.h"
#include "platform/key_filter.h"
#include "resources/claim_window_ids.h"

using namespace claim_window;

namespace {
constexpr int kDialogX = 200;
constexpr int kDialogY = 0;
}  // namespace

DEFINE_RESPONSE_TABLE(RpContDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_COMMAND(kPassButton, CmPass),
  EV_COMMAND(kContinuousButton, CmContinuous),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

RpContDialog::RpContDialog(TWindow* parent, const char* text, unsigned char& passFlag, unsigned char& continuousFlag,
                           Placement placement)
    : SyohDialog(parent, kContinueDialogId),
      text_(text ? text : ""),
      placement_(placement),
      pass_(passFlag),
      continuous_(continuousFlag) {
  static_ = new TStatic(this, kContinueText);
  box_ = new TCheckBox(this, kNoPrintBox);
}

RpContDialog::~RpContDialog() = default;

void RpContDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kContinueHelpContext;
  static_->SetText(text_.c_str());
  // Shows the current setting, so once printing is switched off the box comes up ticked in the
  // dialogs that follow.
  box_->SetCheck(Settings.printerdisable ? BF_CHECKED : BF_UNCHECKED);
  if (placement_ == Placement::kClearOfOpener) PlaceClearOf(GetOpener());
  else MoveTo(kDialogX, kDialogY);
  // The run asks before every chart: the clerk answers with the keys the
  // buttons show, wherever the focus stands.
  InstallHook();
}

void RpContDialog::Close(int result) {
  RemoveHook();
  // Works one way: an unticked box leaves the setting as it was and does not switch printing on
  // again.
  if (box_->GetCheck() == BF_CHECKED) Settings.printerdisable = 1;
  CloseWindow(result);
}

void RpContDialog::CmOk() { Close(IDOK); }
void RpContDialog::CmCancel() { Close(IDCANCEL); }

void RpContDialog::CmPass() {
  // Written straight into the opener's variable, and before Close, because result 0 alone does not
  // say which button was pressed.
  pass_ = 1;
  Close(0);
}

void RpContDialog::CmContinuous() {
  continuous_ = 1;
  Close(0);
}

LRESULT RpContDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  // P and C count only without Ctrl; every other key goes on to SyohDialog.
  if (!CtrlSeen()) {
    switch (virtualKey) {
      case 'P': CmPass(); return 0;
      case 'C': CmContinuous(); return 0;
      default: break;
    }
  }
  // Ctrl+E and Ctrl+Z: 続行 and 中止.
  return SyohDialog::EvHookKey(virtualKey, keyFlags);
}
