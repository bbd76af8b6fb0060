#include "app/subsystem_commands.h"

bool RegisterSubsystemCommands() {
  // One call a subsystem, in folder order (record, entry, admin, receipts,
  // eclaim), each to the function of that subsystem's registration file;
  // platform/README.md shows how to add one. No subsystem above the core
  // has a window of the main frame yet.
  return true;
}
