// What happens to a finished claim file: "電算書込" copies it to the
// submission medium (a folder the user picks, a USB stick or a share) under
// the payer's submission name, or for 処方書込 copies last month's
// prescription texts; "電算点検" hands it to the outside claim checker.
#pragma once

#include "core/mo_dialog.h"

#include <string>

class TCheckBox;
class TRadioButton;

// The claim file of a payer kind in the own work folder ("jcsvs.uke", ...;
// 処方書込 needs the 国保 and 後期高齢 file), the kind's name for folders
// and messages, and the name the payer reads on the medium.
const char* MediaClaimFileName(int claimKind);
const char* MediaKindName(int claimKind);
const char* SubmissionFileName(int claimKind);

// The command "電算書込": a loop of the kind dialog until it is cancelled or
// a failure ends it. owner owns the boxes.
void WriteClaimMedia(TWindow* owner);

// Chooses the claim file for the checker; OK starts the checker and closes
// the dialog.
class JikiCheckDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(JikiCheckDialog);

public:
  explicit JikiCheckDialog(TWindow* parent);
  ~JikiCheckDialog() override;

  void SetupWindow() override;
  void CmOk();

private:
  TCheckBox* errorFileBox_;
  TRadioButton* shaho_;
  TRadioButton* kokuho_;
  TRadioButton* kouki_;
  TRadioButton* rosai_;
  TRadioButton* kokuhoKouki_;
};

// Starts the claim checker on a claim file of the own work folder (a name
// such as "jcsvk.uke"), after taking the file of that name from the
// program's current folder when that is another folder. The checker is the
// extra setting "rececheck" (its program and options) or "rececheck.exe" of
// the system folder; it runs in the system folder and is not waited for. 0,
// or the system's error number (told in a plain box) when it cannot be
// started. A failed copy is told in a box of owner.
int StartClaimChecker(TWindow* owner, const std::string& claimFileName);

// The command "電算点検".
void RunClaimCheck(TWindow* owner);
