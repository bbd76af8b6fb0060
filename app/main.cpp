/*
 * Registers the subsystem commands, then runs the application; failed registration returns 1.
 */
#include "app/subsystem_commands.h"
#include "core/mok_app.h"

int main(int argc, char* argv[]) {
  if (!RegisterSubsystemCommands()) return 1;
  return OwlMain(argc, argv);
}
