#include "app/subsystem_commands.h"

#include "admin/admin_commands.h"
#include "eclaim/eclaim_commands.h"
#include "entry/entry_registration.h"
#include "receipts/windows/receipt_commands.h"
#include "record/record_commands.h"

bool RegisterSubsystemCommands() {
  // One call a subsystem, in folder order (record, entry, admin, receipts,
  // eclaim), each to the function of that subsystem's registration file;
  // platform/README.md shows how to add one. The entry side also hands the
  // daily record the dialogs it cannot name itself.
  RegisterEntryDialogs();
  return RegisterRecordCommands() && RegisterAdminCommands() && RegisterReceiptCommands() &&
         RegisterEclaimCommands();
}
