// The question for the usage of a prescription group that has none stored:
// the group's lines shown under one edit, the dialog as tall as the lines.
#pragma once

#include "core/mo_dialog.h"

#include <cstddef>
#include <string>

class TEdit;
class TStatic;

class RpprDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RpprDialog);

public:
  // usage (usageSize bytes) receives the typed text on OK.
  RpprDialog(TWindow* parent, int resourceId, int lineCount, const char* text, char* usage, size_t usageSize);
  ~RpprDialog() override;

  void SetupWindow() override;
  void CmOk();

private:
  TEdit* edit_;
  TStatic* lines_;
  int lineCount_;
  std::string text_;
  char* usage_;
  size_t usageSize_;
};

// Runs the dialog; the answer, empty when cancelled.
std::string AskGroupUsage(TWindow* owner, const std::string& lines, int lineCount, size_t maxBytes);
