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
  // Where it stands: at the top of the screen, as the claim run has it, or
  // clear of the opener's window, when it asks about the page that window
  // shows.
  enum class Placement { kTopOfScreen, kClearOfOpener };

  // passFlag and continuousFlag are the opener's flags that パス and 連続 set.
  RpContDialog(TWindow* parent, const char* text, unsigned char& passFlag, unsigned char& continuousFlag,
               Placement placement = Placement::kTopOfScreen);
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
  Placement placement_;
  unsigned char& pass_;
  unsigned char& continuous_;
  TStatic* static_;
  TCheckBox* box_;
};
