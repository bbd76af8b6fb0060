// The day and time of a visit: the clerk types "day hour minute" (or
// nothing for now), and picks whether another department saw the patient,
// whether the patient lives in a nursing home and whether the public expense
// leaves the consultation fee out. The choices come back as letters after
// the text ("a", "b", "t", "n"), which the visit's start reads.
#pragma once

#include "core/mo_input_dialog.h"
#include "resources/visit_time_ids.h"

class TCheckBox;
class TRadioButton;
struct VisitEntryState;

class NitijiDialog : public MoInputDialog {
  DECLARE_RESPONSE_TABLE(NitijiDialog);

public:
  // visit: the state of the daily-record window that opens the dialog (its
  // comprehensive-care flag checks the nursing-home box; OK sets the
  // nursing-home and non-public fee flags); null for none.
  NitijiDialog(TWindow* parent, VisitEntryState* visit, int resourceId, const char* caption, const char* prompt,
               char* buffer, int maxLength, int helpId, int x, int y);

  void SetupWindow() override;
  void CmOk();

private:
  VisitEntryState* visit_;
  TRadioButton* departments_[5];
  TCheckBox* nursingHome_;
  TCheckBox* nonPublicFee_;
  char* buffer_;
  int maxLength_;
};
