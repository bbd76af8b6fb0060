// The dialog of the main frame's memo command: a timed reminder (shown by
// the main client when it falls due) or a memo on a chart number (shown when
// the chart is next opened). Only the dialog's own write button stores; OK,
// the Enter key, does nothing, so that Enter in the time field cannot store
// a half-typed memo.
#pragma once

#include "core/mo_input_dialog.h"

class TEdit;
class TRadioButton;

// The texts of the prompt for each mode.
extern const char* const kMemoTimePrompt;
extern const char* const kMemoFilePrompt;

class MemoDialog : public MoInputDialog {
  DECLARE_RESPONSE_TABLE(MemoDialog);

public:
  // buffer (maxLength bytes) is the text line's buffer of the one-line input
  // it builds on.
  MemoDialog(TWindow* parent, int resourceId, const char* caption, const char* initialText, char* buffer,
             int maxLength, int helpContext);

  void SetupWindow() override;
  void CmOk();
  void CmWrite();
  void CmTimeMode();
  void CmFileMode();
  // Keys reported by the key hook while it is installed: the first Enter
  // moves on to the text line, Ctrl+E and Ctrl+Z as in every dialog, and
  // the caption shows the text line's length.
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  bool InTimeMode() const { return timeMode_ != 0; }

private:
  void Show(const char* text);
  bool WriteReminder(const char* text, const char* field);
  bool WriteChartMemo(const char* text, const char* field);

  TRadioButton* timeRadio_;
  TRadioButton* fileRadio_;
  TEdit* field_;
  int timeMode_ = 1;
  int enterSeen_ = 0;
  unsigned lastKey_ = 0;
};

// Runs the memo dialog for the main frame.
void RunMemoDialog(TWindow* owner);
