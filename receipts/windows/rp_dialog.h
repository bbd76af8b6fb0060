// The claim month question of the claim window (and of the tally window):
// an era year and month, or nothing for the month being claimed now; with
// its box, whether charts without a visit are printed too.
#pragma once

#include "core/mo_dialog.h"
#include "receipts/engine/receipt_state.h"

class TCheckBox;
class TEdit;

class RpDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RpDialog);

public:
  // withoutRecord: where the box's state goes; null opens the dialog
  // without the box.
  RpDialog(TWindow* parent, ClaimPeriod& period, int* withoutRecord);
  ~RpDialog() override;

  void SetupWindow() override;
  // A month that does not read keeps the dialog open with a message.
  void CmOk();

private:
  ClaimPeriod& period_;
  int* withoutRecord_;
  TEdit* edit_;
  TCheckBox* box_;
};
