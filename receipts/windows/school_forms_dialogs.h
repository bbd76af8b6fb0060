// The three small dialogs of the health-centre forms.
#pragma once

#include "core/mo_dialog.h"

#include <string>

class TEdit;
class TStatic;
class TRadioButton;

// A line typed under the caller's prompt: 次へ (IDOK), 終了 (IDCANCEL) or 中止
// (7). Whatever the button, the text typed (63 bytes at most) goes to text.
class KenkoDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(KenkoDialog);

public:
  KenkoDialog(TWindow* parent, const char* prompt, std::string& text);
  void SetupWindow() override;
  void CmNext();
  void CmEnd();
  void CmAbort();

private:
  void Keep();
  const char* prompt_;
  std::string& text_;
  TEdit* edit_;
  TStatic* label_;
};

// A disease's outcome: OK leaves the first checked button's index (0 to 5,
// 6 when none) in outcome.
class KenDiagDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(KenDiagDialog);

public:
  KenDiagDialog(TWindow* parent, const char* text, int& outcome);
  void SetupWindow() override;
  void CmOk();

private:
  const char* text_;
  int& outcome_;
  TStatic* label_;
  TRadioButton* radios_[6];
};

// Days, total points and the drug co-payment, typed as three words.
class KenDSDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(KenDSDialog);

public:
  KenDSDialog(TWindow* parent, std::string& days, std::string& points, std::string& copay);
  void SetupWindow() override;
  void CmOk();

private:
  std::string& days_;
  std::string& points_;
  std::string& copay_;
  TEdit* edit_;
};
