// The settings dialog of the main frame: the main values of mok.ini, changed
// in Settings at once and written into the file when the user agrees; or the
// user's text editor started on mok.ini for everything else. Changes take
// effect at the next start (the serial link keeps its port until then).
#pragma once

#include "core/mo_dialog.h"

class TCheckBox;
class TEdit;

class GeneralDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(GeneralDialog);

public:
  GeneralDialog(TWindow* mainFrame, int resourceId);

  void SetupWindow() override;
  void CmOk();
  void CmEditor();

  // Set when mok.ini could not be read again after the editor was started:
  // the program cannot go on and the main frame closes.
  bool SettingsLost() const { return settingsLost_; }

private:
  void Show(const char* text);
  // Reads the fields into next; false (after a message) when one does not
  // fit its setting or is out of range.
  bool ReadFields(struct SettingsRecord& next);

  TWindow* mainFrame_;
  TEdit* systemFolder_;
  TEdit* workFolders_;
  TCheckBox* serialLink_;
  TEdit* port_;
  TEdit* displayRate_;
  TEdit* receiptScroll_;
  TEdit* receiptScrollX_;
  TEdit* printOriginX_;
  TEdit* printOriginY_;
  bool settingsLost_ = false;
};

// Runs the settings dialog for the main frame, and closes the main frame
// when the settings were lost.
void RunGeneralDialog(TWindow* mainFrame);
