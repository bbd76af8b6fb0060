// The dialog of the returned receipts (and those of the home-care package):
// one receipt typed from the paper a dialog, its line appended to the
// mode's tally file (receipts/tallies/returned_receipts.h makes and appends
// it).
#pragma once

#include "core/mo_dialog.h"

#include <string>

class TEdit;
class TRadioButton;

class HenreiDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(HenreiDialog);

public:
  // file: the tally file the entries go to; homeCare names the kind in the
  // caption.
  HenreiDialog(TWindow* owner, int resourceId, std::string file, bool homeCare);
  ~HenreiDialog() override;

  void SetupWindow() override;
  // 次に: the entry is appended and the next, empty dialog follows (1); a
  // refused one stays for correction.
  void CmNext();
  void CmCancel();
  // 終了: with a name, the entry is appended and the dialog stays; without
  // one, asks whether the entries are done.
  void CmFinish();
  // 0 when a line was appended, -1 otherwise.
  int AppendReturnRecord();

private:
  std::string file_;
  TEdit* edits_[10];
  TRadioButton* categories_[5];
};
