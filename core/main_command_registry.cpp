/*
 * Holds one process-wide map from command id to handler, which registration fills and lookup
 * reads.
 */
#include "core/main_command_registry.h"

#include <cstdio>

namespace {

MainCommandTable& Registered() {
  static MainCommandTable table;
  return table;
}

}  // namespace

bool RegisterMainCommand(int commandId, MainCommand handler) {
  if (!handler || !Registered().emplace(commandId, std::move(handler)).second) {
    std::fprintf(stderr, "main-frame command %d is registered twice; the second one is ignored\n", commandId);
    return false;
  }
  return true;
}

// The pointer stays good while further commands are registered, since a map's nodes do not move.
const MainCommand* FindMainCommand(int commandId) {
  auto it = Registered().find(commandId);
  return it == Registered().end() ? nullptr : &it->second;
}

MainCommandTable ReplaceMainCommands(MainCommandTable table) {
  Registered().swap(table);
  return table;
}
