// The browse bar between the receipts of the continuous check: next, back,
// edit (the closing handler on the receipt shown), up and down, end. It
// keeps its place between receipts in the opener's NextBackRect.
#pragma once

#include "core/mo_dialog.h"

class RpWindowCl;

class NextBackDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(NextBackDialog);

public:
  explicit NextBackDialog(RpWindowCl& opener);
  ~NextBackDialog() override;

  void SetupWindow() override;
  void CmOk();
  void CmNext();
  void CmBack();
  void CmEdit();
  void CmScroll();
  // X, Z, V and C work the buttons; Ctrl, then E or Z, OK and 終了.
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;

private:
  void KeepPlace();
  RpWindowCl& opener_;
};
