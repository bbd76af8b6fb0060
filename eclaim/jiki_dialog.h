// The payer kind of an electronic claim file: 社保 is chosen when it opens,
// and the card symbol and number in full width. 労災 is offered only where
// electronic claims are enabled.
#pragma once

#include "core/mo_dialog.h"

class TCheckBox;
class TRadioButton;

class JikiDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(JikiDialog);

public:
  // kind and fullWidth are stored by OK only.
  JikiDialog(TWindow* parent, int& kind, int& fullWidth);
  ~JikiDialog() override;

  void SetupWindow() override;
  void CmOk();

private:
  int& kind_;
  int& fullWidth_;
  TCheckBox* fullWidthBox_;
  TRadioButton* shaho_;
  TRadioButton* kokuho_;
  TRadioButton* kouki_;
  TRadioButton* rosai_;
  TRadioButton* kokuhoKouki_;
  TRadioButton* prescription_;
};

// Runs the dialog (the current dialog while it is open); false on Cancel.
bool AskClaimKind(TWindow* owner, int& kind, int& fullWidth);
