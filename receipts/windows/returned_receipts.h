// Returned receipts (and those of the home-care package) are typed from
// the paper one a dialog and appended to their own tally file, which the
// tally window then reads like the month's.
#pragma once

#include "core/mo_dialog.h"

#include <string>

class TEdit;
class TRadioButton;

// What the dialog's fields make of one returned receipt: the tally line
// (99 bytes), or the message that refuses them ("" with an empty line when
// nothing at all was typed into the chart number).
struct ReturnEntry {
  std::string line;
  std::string refusal;
};

// The typed texts of the dialog, as read from its edits (at most 28 bytes
// each), and the category digit of the first checked button (0 for none).
struct ReturnFields {
  std::string chartNumber, name, insurerName, insurerNumber, benefit, firstPayer, firstRecipient, secondPayer,
      secondRecipient, numbers;
  int category = 0;
};

// Checks the fields and builds the line. Every value that would not read
// back (a benefit digit the tallies refuse, a number too wide for its
// column, a month that is none) is refused with a message that names it, so
// that a later reading of the file never stops at this line.
ReturnEntry MakeReturnEntry(ReturnFields fields);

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
