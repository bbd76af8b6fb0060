// The main-frame commands whose windows are still to be built by their
// subsystems. Each opens a frame with the caption its window will have, and
// the frame says that the window comes later; none of them reads or writes
// anything. A command a subsystem has registered keeps its own handler.
#pragma once

[[nodiscard]] bool RegisterPlaceholderCommands();
