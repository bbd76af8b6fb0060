/*
 * Ties two main-frame command ids to functions that build a window class and a window on the heap
 * and show the window only when Create succeeds.
 */
#include "record/record_commands.h"

#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_window.h"
#include "record/dw_window.h"
#include "record/points_memo.h"

void OpenDailyRecord(MokWindow& frame) {
  auto* client = new DwWindowCl(kDailyRecordTitle);
  auto* window = new DwWindow(&frame, "記録", client);
  // A window closed while it was set up (no patient chosen) is not shown.
  if (window->Create()) window->Show(SW_SHOWNORMAL);
}

void OpenPointsMemo(MokWindow& frame) {
  auto* client = new YakkaWindowCl("YAKKA");
  auto* window = new YakkaWindow(&frame, "点数覚書", client);
  if (window->Create()) window->Show(SW_SHOW);
}

bool RegisterRecordCommands() {
  // The && stops at the first refusal, so false can still leave CM_DAILYRECORD registered.
  return RegisterMainCommand(CM_DAILYRECORD, OpenDailyRecord) && RegisterMainCommand(CM_POINTSMEMO, OpenPointsMemo);
}
