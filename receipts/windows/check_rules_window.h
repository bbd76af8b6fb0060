// The check-rule window "チェックファイルの作成": each category button (or
// its key) lets the user pick one item of that category's table and type
// the diseases it needs; the rule is appended to "receptck", which the
// client lists. The client is a daily-record client without controls; the
// frame takes every command of its keys and buttons, so none reaches the
// daily record's handlers the client inherits.
#pragma once

#include "record/dw_window.h"

class TWindow;

// The window's keys: the category letters, Ctrl+E and Esc.
enum : int { kCheckRuleAccelerators = 13 };
inline constexpr unsigned kCheckRuleHelpContext = 114;

// Appends one rule for an item of the table of kind (picked by the user)
// to the own work folder's "receptck". 1 when a rule was written, 0 when the
// pick was cancelled, -1 after "receptck ファイルが開けません。".
int AddCheckRule(TWindow* owner, char kind);

class RecCkWindowCl : public DwWindowCl {
public:
  RecCkWindowCl();
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  // The lines the window lists: the file's lines, each cut at 63 bytes.
  static std::vector<std::string> ListedLines();
};

class RecCkWindow : public DwWindow {
  DECLARE_RESPONSE_TABLE(RecCkWindow);

public:
  RecCkWindow(TWindow* parent, RecCkWindowCl* client);

  // A category command: 204 p, 206 c, 207 m, 210 t, 211 o, 212 i, 213 x,
  // 272 a, 273 h, 274 e.
  void CmCategory(int command);
  void CmClose();
  void CmHelp();

private:
  RecCkWindowCl* client_;
};

void OpenCheckRuleWindow(TWindow* parent);
