// The main-frame commands registered for one test: none at the start, the
// program's own back at the end.
#pragma once

#include "core/main_command_registry.h"

class ScopedMainCommands {
public:
  ScopedMainCommands() : saved_(ReplaceMainCommands({})) {}
  ~ScopedMainCommands() { ReplaceMainCommands(std::move(saved_)); }
  ScopedMainCommands(const ScopedMainCommands&) = delete;
  ScopedMainCommands& operator=(const ScopedMainCommands&) = delete;

private:
  MainCommandTable saved_;
};
