#include "eclaim/eclaim_commands.h"

bool RegisterEclaimCommands() { return true; }
