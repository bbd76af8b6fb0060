// Starting other programs: always by name with an argument vector, never
// through a shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace process {

enum class Wait { No, Yes };

// Starts program (searched on PATH when it holds no "/") with args in folder
// (empty: the current folder). Returns 0, or the system error number when
// the program could not be started. With Wait::Yes, *exitCode (when given)
// receives the program's exit status.
int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
          Wait wait, int* exitCode = nullptr);

// This program as a file shared with other PCs names it: the PC's name
// (letters, digits, "-", "." and "_" only; any other byte becomes "_"), its
// process number, and when that process began in the system's clock ticks
// since boot (0 where it cannot be read), so that a number the system gives
// again to a later process is not taken for this one.
struct ProcessTag {
  std::string pc;
  long pid = 0;
  uint64_t started = 0;
};
ProcessTag ThisProcess();
// Whether a process of this PC still runs: one with that number, begun at
// that moment (any with that number when started is 0).
bool StillRuns(long pid, uint64_t started);

}  // namespace process
