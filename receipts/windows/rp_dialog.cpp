/*
 * Asks for the claim month and writes it to the caller's ClaimPeriod. Nothing is written until the
 * text has been read successfully, so a cancelled or mistyped question leaves the caller's values
 * alone.
 */
#include "receipts/windows/rp_dialog.h"

#include "platform/controls.h"
#include "platform/modal.h"
#include "receipts/engine/claim_month.h"
#include "resources/claim_window_ids.h"

using namespace claim_window;

namespace {
constexpr unsigned kEditBytes = 15;  // 14 characters and the NUL
}

DEFINE_RESPONSE_TABLE(RpDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

RpDialog::RpDialog(TWindow* parent, ClaimPeriod& period, int* withoutRecord)
    : SyohDialog(parent, kMonthDialogId), period_(period), withoutRecord_(withoutRecord) {
  edit_ = new TEdit(this, kMonthEdit, kEditBytes);
  box_ = new TCheckBox(this, kWithoutRecordBox);
}

RpDialog::~RpDialog() = default;

void RpDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kMonthHelpContext;
  box_->SetCheck(BF_UNCHECKED);
  // The box is created in any case and merely hidden when the caller passed no place for its
  // state; CmOk makes the same test before storing it.
  if (!withoutRecord_) box_->Show(SW_HIDE);
  edit_->SetFocus();
}

void RpDialog::CmOk() {
  char typed[kEditBytes] = {};
  edit_->GetText(typed, sizeof typed);
  TodayInfo today;
  GetToday(today);
  int year = 0, month = 0;
  if (!ClaimMonthFromText(typed, today, year, month)) {
    MessageBox(this, "診療年月に誤りがあります。「r8 12」のように入れて下さい。", ApplicationBoxCaption(), MB_OK);
    edit_->SetFocus();
    return;
  }
  period_.Year = year;
  period_.Month = month;
  // The month takes the last two digits: year 8 and month 3 give 803.
  period_.YearMonth = year * 100 + month;
  if (withoutRecord_) *withoutRecord_ = box_->GetCheck() == BF_CHECKED ? 1 : 0;
  CloseWindow(IDOK);
}
