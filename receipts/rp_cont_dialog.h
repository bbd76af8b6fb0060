// The question of the continuous run, before a folder and before each
// chart: 続行 (1), 中止 (2), パス and 連続 (0, with the opener's flag set).
// Its box switches printing off until the claim window closes. The keys its
// buttons show answer it: p, c, Ctrl+E and Ctrl+Z.
#pragma once

#include "core/mo_dialog.h"

#include <string>

class TCheckBox;
class TStatic;

class RpContDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RpContDialog);

public:
  // passFlag and continuousFlag are the opener's flags that パス and 連続 set.
  RpContDialog(TWindow* parent, const char* text, unsigned char& passFlag, unsigned char& continuousFlag);
  ~RpContDialog() override;

  void SetupWindow() override;
  void CmOk();
  void CmCancel();
  void CmPass();
  void CmContinuous();
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

private:
  // Every way out: a ticked box switches printing off.
  void Close(int result);

  std::string text_;
  unsigned char& pass_;
  unsigned char& continuous_;
  TStatic* static_;
  TCheckBox* box_;
};
