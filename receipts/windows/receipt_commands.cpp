/*
 * Ties the receipt commands to the functions that open their windows. The claim and tally openers
 * follow one order: create the client and its frame, give up if Create fails, show the window, and
 * only then let the client ask the claim month.
 */
#include "receipts/windows/receipt_commands.h"

#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_window.h"
#include "core/settings.h"
#include "receipts/runs/chart_print.h"
#include "receipts/windows/misc_window.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "receipts/windows/school_forms_window.h"
#include "receipts/windows/tally_window.h"

void OpenClaimWindow(MokWindow& frame) {
  auto* client = new RpWindowCl("RP");
  auto* window = new RpWindow(&frame, "プリント", client);
  // A window that closed while it was set up (no receipt form) is not shown.
  if (!window->Create()) return;
  window->Show(SW_SHOWNORMAL);
  client->AskClaimMonth();
}

void OpenTallyWindow(MokWindow& frame) {
  auto* client = new SkWindowCl(nullptr, "SK", Settings.wpath[0]);
  auto* window = new SkWindow(&frame, "集計", client);
  if (!window->Create()) return;
  window->Show(SW_SHOWNORMAL);
  client->AskClaimMonth();
}

bool RegisterReceiptCommands() {
  // The chain stops at the first registration that fails, leaving the later commands unregistered
  // and returning false. The lambda adapts an opener that takes a pointer to the reference the
  // registry passes.
  return RegisterMainCommand(CM_RECEIPT, OpenClaimWindow) && RegisterMainCommand(CM_MISC, OpenMiscWindow) &&
         RegisterMainCommand(CM_CHARTPRINT, OpenChartPrintWindow) && RegisterMainCommand(CM_TALLY, OpenTallyWindow) &&
         RegisterMainCommand(CM_HEALTHCENTRE, [](MokWindow& frame) { OpenHealthCentreWindow(&frame); });
}
