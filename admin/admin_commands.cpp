#include "admin/admin_commands.h"

#include "admin/history_window.h"
#include "admin/lab_import.h"
#include "admin/month_change.h"
#include "admin/month_change_lock.h"
#include "admin/registration_journal.h"
#include "admin/registration_window.h"
#include "admin/search_index_lookup.h"
#include "admin/table_window.h"
#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_window.h"
#include "core/program_start.h"

namespace {

void OpenRegistration(MokWindow& frame) {
  auto* window = new ChwWindow(&frame, "登録", new ChwWindowCl());
  if (window->Create()) window->Show(SW_SHOWNORMAL);
}

}  // namespace

// One RegisterMainCommand per window of this folder.
bool RegisterAdminCommands() {
  // A registration cut short is finished at start with the stores.
  AddStartRepair(registration_journal::FinishCutShortRegistration);
  // So is a month change killed midway: its lock names the archive month
  // whose letter folders it may have left half swapped.
  AddStartRepair(month_change_lock::FinishCutShortMonthChange);
  return RegisterMainCommand(CM_REGISTRATION, OpenRegistration) &&
         RegisterMainCommand(CM_TABLE, [](MokWindow& frame) { OpenTableWindow(&frame); }) &&
         RegisterMainCommand(CM_MONTHCHANGE, [](MokWindow& frame) { MonthChange(&frame).Run(); }) &&
         RegisterMainCommand(CM_SEARCH, [](MokWindow& frame) { PatientSearch(&frame, nullptr); }) &&
         RegisterMainCommand(CM_LABDATA, [](MokWindow& frame) { Gdata run(&frame); }) &&
         RegisterMainCommand(CM_HISTORY, [](MokWindow& frame) { OpenHistoryWindow(&frame); });
}
