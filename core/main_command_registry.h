// The main frame's commands that open windows of the subsystems above the
// core. The frame lives here and cannot include those windows, so each
// subsystem registers its commands from a registration file of its own
// (record/record_commands.cpp, ...), which app/ calls before the program
// starts. A command the frame's own response table and its client leave
// alone is looked up here; tool-bar buttons, accelerator keys and
// mok-script's "command ID" all reach it the same way.
//
//   void RegisterRecordCommands() {
//     RegisterMainCommand(CM_DAILYRECORD, [](MokWindow& frame) { OpenDailyRecord(frame); });
//   }
//
// The registry knows nothing of the windows: a handler builds its frame
// window as a child of the main frame, or runs its dialog, and returns.
#pragma once

#include <functional>
#include <map>

class MokWindow;

using MainCommand = std::function<void(MokWindow& frame)>;
using MainCommandTable = std::map<int, MainCommand>;

// Registers the handler of commandId. A second registration of an id is a
// fault of the program's wiring: it is refused (false) and the first stays.
[[nodiscard]] bool RegisterMainCommand(int commandId, MainCommand handler);

// The handler of commandId, or null when no subsystem registered one.
const MainCommand* FindMainCommand(int commandId);

// Puts table in place of the registered commands and returns what was there
// (the tests' guard keeps each test's registrations to itself).
MainCommandTable ReplaceMainCommands(MainCommandTable table);
