// ChwDialog: the registration dialog over the lines 1 to 25 of a chart
// header. "作成" converts and checks what was typed and closes with IDOK once
// it is accepted; "中止" leaves the header as it was. Enter does nothing, so
// that a clerk who presses it after a field never creates a registration by
// accident.
//
// The dialog takes its keys through the key hook: Down commits the field of
// CurrentHeaderField into its line (with the field's completion: "m"/"w" to
// the sex, the name into the insured person, "8" for a small child's
// benefit) and moves to the next field; Up moves back; Ctrl+E creates and
// Ctrl+Z cancels; F1 opens the help of the field that has the focus. "参照"
// inserts a line of the town list at the caret of that field, and "オンライン
// 資格" fills the fields from an eligibility file.
//
// The opener keeps the state the dialog reads and leaves (an
// EntryState), so a window that only shows a registration can run it too.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"
#include "core/mo_dialog.h"
#include "resources/registration_dialog_ids.h"

class TCheckBox;
class TEdit;

namespace registration {

struct EntryState {
  // The field (1 to 23) the arrow keys stand on; 1 whenever the dialog opens.
  int currentField = 1;
  // The field a refusal of the registration was about, when it brings the
  // dialog back: the dialog opens on it (and clears it) instead of on the
  // first field.
  int faultField = 0;
  // The correction box as the registration was created: only the written
  // characters changed, the person is the same.
  bool correctionOnly = false;
  TodayInfo today;
};

// The help context of a control of the dialog (its own for a field up to
// 23, "作成", "参照" and the correction box, else the dialog's).
int HelpContextOf(int controlId);

}  // namespace registration

class ChwDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(ChwDialog);

public:
  ChwDialog(TWindow* opener, char (*header)[kHeaderWidth], registration::EntryState& state,
            int resourceId = registration_dialog::kDialogId);

  void SetupWindow() override;

  void CmOk();
  void CmCancel();
  void CmCreate();
  void CmTownList();
  void CmImportEligibility();
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  // True when header line 0 named a chart as the dialog was built.
  const bool ExistingChart;
  TEdit* Field(int line) const { return fields_[line]; }

private:
  // Down on the field of CurrentHeaderField: its text becomes its line,
  // with the field's completion.
  void CommitField(int line);
  void MoveTo(int line);
  void ShowFieldHelp();

  char (*header_)[kHeaderWidth];
  char saved_[kHeaderLines][kHeaderWidth];
  registration::EntryState& state_;
  TEdit* fields_[registration_dialog::kLastField + 1] = {};
  TCheckBox* correctionOnly_;
};
