/*
 * Runs the browse bar shown after each receipt of the continuous check. SetupWindow advances the
 * opener's BrowseIndex and restores the bar's place; each button that closes the bar saves that
 * place and ends with IDOK, or with kBackResult to go back.
 */
#include "receipts/windows/next_back_dialog.h"

#include "platform/key_filter.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"

#include <cstdio>

using namespace claim_window;

namespace {
constexpr int kBrowseWidth = 180;  // dialog units
constexpr int kBrowseHeight = 40;
constexpr int kSheetOffset = 10000;  // an index above it shows a continuation sheet
}  // namespace

DEFINE_RESPONSE_TABLE(NextBackDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kNextButton, CmNext),
  EV_COMMAND(kBackButton, CmBack),
  EV_COMMAND(kEditButton, CmEdit),
  EV_COMMAND(kScrollButton, CmScroll),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

NextBackDialog::NextBackDialog(RpWindowCl& opener) : SyohDialog(&opener, kBrowseDialogId), opener_(opener) {}

// Pairs with InstallHook in SetupWindow, so the key hook goes whichever way the bar was closed.
NextBackDialog::~NextBackDialog() { RemoveHook(); }

void NextBackDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kBrowseHelpContext;
  InstallHook();
  // Index 0 marks the start of a check: the size is converted from dialog units to pixels once, at
  // the top left, and later bars reuse the saved place.
  if (opener_.BrowseIndex == 0) {
    TRect units = MapDialogRect(TRect{0, 0, kBrowseWidth, kBrowseHeight});
    opener_.NextBackRect = TRect{0, 0, units.Width(), units.Height()};
  }
  opener_.BrowseIndex += 1;
  const TRect& r = opener_.NextBackRect;
  MoveWindow(r.left, r.top, r.Width(), r.Height());
  char caption[48];
  // For a sheet of receipt 3 the caller adds 9999 and the line above 1: 10003 shows as 3 with the
  // continuation mark.
  if (opener_.BrowseIndex > kSheetOffset)
    std::snprintf(caption, sizeof caption, "*** %d ***  続き", opener_.BrowseIndex - kSheetOffset);
  else
    std::snprintf(caption, sizeof caption, "*** %d ***", opener_.BrowseIndex);
  SetCaption(caption);
}

void NextBackDialog::KeepPlace() { opener_.NextBackRect = GetWindowRect(); }

void NextBackDialog::CmOk() {
  KeepPlace();
  CloseWindow(IDOK);
}

void NextBackDialog::CmNext() {
  opener_.BrowseBack = 0;
  CmOk();
}

void NextBackDialog::CmBack() {
  opener_.BrowseBack = 1;
  KeepPlace();
  // A bar showing 5 leaves 3, which the next SetupWindow raises to 4.
  opener_.BrowseIndex -= 2;
  CloseWindow(kBackResult);
}

void NextBackDialog::CmEdit() {
  // ClosingMode is 1 just while the click handler runs.
  opener_.Engine().Page().ClosingMode = 1;
  opener_.EvLButtonDown(0, TPoint{0, 0});
  opener_.Engine().Page().ClosingMode = 0;
  KeepPlace();
  CloseWindow(IDOK);
}

void NextBackDialog::CmScroll() { opener_.EvRButtonDown(0, TPoint{0, 0}); }

void NextBackDialog::EvRButtonDown(unsigned, const TPoint&) { CmScroll(); }

LRESULT NextBackDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  if (!CtrlSeen()) {
    switch (virtualKey) {
      case 'X': CmNext(); return 0;
      case 'Z': CmBack(); return 0;
      case 'V': CmEdit(); return 0;
      case 'C': CmScroll(); return 0;
      case VK_RETURN: CmOk(); return 0;
      default: break;
    }
  }
  return SyohDialog::EvHookKey(virtualKey, keyFlags);
}
