#include "app/subsystem_commands.h"
#include "core/mok_app.h"

int main(int argc, char* argv[]) {
  RegisterSubsystemCommands();
  return OwlMain(argc, argv);
}
