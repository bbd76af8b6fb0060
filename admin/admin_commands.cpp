#include "admin/admin_commands.h"

#include "admin/table_window.h"

#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_window.h"

// One RegisterMainCommand per window of this folder; a command still served
// by a placeholder of app/ is registered here once its window lands.
bool RegisterAdminCommands() {
  return RegisterMainCommand(CM_TABLE, [](MokWindow& frame) { OpenTableWindow(&frame); });
}
