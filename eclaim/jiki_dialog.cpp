/*
 * Asks for a claim kind and a full-width flag and hands both back through the caller's references.
 * AskClaimKind clears the kind and runs the dialog, SetupWindow sets the defaults, and CmOk alone
 * copies the controls into the references before it closes the window.
 */
#include "eclaim/jiki_dialog.h"

#include "core/program_state.h"
#include "eclaim/claim_writer.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "resources/jiki_dialog_ids.h"

using namespace jiki_dialog;

DEFINE_RESPONSE_TABLE(JikiDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

JikiDialog::JikiDialog(TWindow* parent, int& kind, int& fullWidth)
    : SyohDialog(parent, kDialogId), kind_(kind), fullWidth_(fullWidth) {
  fullWidthBox_ = new TCheckBox(this, kFullWidthBox);
  shaho_ = new TRadioButton(this, kShahoRadio);
  kokuho_ = new TRadioButton(this, kKokuhoRadio);
  kouki_ = new TRadioButton(this, kKoukiRadio);
  rosai_ = new TRadioButton(this, kRosaiRadio);
  kokuhoKouki_ = new TRadioButton(this, kKokuhoKoukiRadio);
  prescription_ = new TRadioButton(this, kPrescriptionRadio);
}

JikiDialog::~JikiDialog() = default;

void JikiDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kHelpContext;
  shaho_->SetCheck(BF_CHECKED);
  fullWidthBox_->SetCheck(BF_CHECKED);
  // Without electronic claims the labour-accident file does not exist.
  if (!ElectronicClaimsEnabled) {
    // CmOk tests the same flag again, so this button cannot set the kind while electronic claims
    // are off.
    rosai_->Show(SW_HIDE);
    rosai_->EnableWindow(false);
  }
}

void JikiDialog::CmOk() {
  // The last kind checked wins, in this order.
  const struct {
    TRadioButton* radio;
    int kind;
  } order[] = {{shaho_, kClaimShaho},          {kokuho_, kClaimKokuho},
               {kouki_, kClaimKouki},          {rosai_, kClaimRosai},
               {kokuhoKouki_, kClaimKokuhoKouki}, {prescription_, kClaimPrescription}};
  for (const auto& o : order)
    if (o.radio->GetCheck() == BF_CHECKED && (o.radio != rosai_ || ElectronicClaimsEnabled)) kind_ = o.kind;
  fullWidth_ = fullWidthBox_->GetCheck() == BF_CHECKED ? 1 : 0;
  CloseWindow(IDOK);
}

bool AskClaimKind(TWindow* owner, int& kind, int& fullWidth) {
  // Cleared first, so OK with no kind chosen returns false, as Cancel does. On Cancel fullWidth
  // keeps the caller's value.
  kind = kClaimNone;
  JikiDialog dialog(owner, kind, fullWidth);
  return dialog.Execute() == IDOK && kind != kClaimNone;
}
