// The wiring of the main frame's commands: each subsystem above the core
// registers the commands that open its windows, from a registration file of
// its own. The program and mok-script call this once, before the program
// starts, so a script's "command ID" reaches what a person's click reaches.
#pragma once

// False when a command id was registered twice (the id is named on standard
// error): the program does not start with its commands miswired.
[[nodiscard]] bool RegisterSubsystemCommands();
