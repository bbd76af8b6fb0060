// The choice dialog of disease-name coding, opened when a typed name is not
// in the list but resembles listed names or modifiers. The user ticks a
// candidate name and modifiers, corrects the name (by typing, or by
// double-clicking lines of the whole list), or keeps the name as text. The
// result text goes to CodingResult; it never holds more than fits there:
// a choice that would not fit is refused with a message and the dialog
// stays open.
#pragma once

#include "core/disease_list_view.h"
#include "core/mo_dialog.h"
#include "resources/diacode_dialog_ids.h"

#include <string>

class TCheckBox;
class TEdit;
class TListBox;

class DiacodeDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(DiacodeDialog);

public:
  DiacodeDialog(TWindow* parent, int resourceId, const DiseaseListView& list, const CodingCandidates& candidates,
                const char* baseName, const char* patientName);

  void SetupWindow() override;

  // The ticked name with "@" and each ticked modifier; OK.
  void CmUseSelected();
  // The text of the corrected name; OK.
  void CmUseEdited();
  // Cancel; CodingResult stays empty.
  void CmKeepText();
  // "+" in CodingResult; Cancel.
  void CmKeepTextAlways();
  // A modifier line is appended to the corrected name after "@"; any other
  // line replaces it.
  void EvListDblClk();
  // Selects the line after the header line of the button's initial.
  void JumpToHeader(int buttonId);
  // Each full 120 of wheel turned moves the list's selection one line.
  LRESULT EvMouseWheel(WPARAM wParam, LPARAM lParam);

  TListBox* NameList() const { return nameList_; }

  // What the wheel has turned that has not yet moved a line; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  // Puts text into CodingResult and closes with retVal; false, after the
  // message, when it does not fit.
  bool Finish(const std::string& text, int retVal);
  std::string EditText(const TEdit* edit) const;

  const DiseaseListView& list_;
  CodingCandidates candidates_;
  std::string baseName_;
  std::string patientName_;
  TEdit* edited_;
  TEdit* names_[diacode::kCandidateRows];
  TCheckBox* nameBoxes_[diacode::kCandidateRows];
  TEdit* modifiers_[diacode::kCandidateRows];
  TCheckBox* modifierBoxes_[diacode::kCandidateRows];
  TListBox* nameList_;
};

// The message of a result that would not fit in CodingResult.
extern const char* const kCodingResultTooLong;
