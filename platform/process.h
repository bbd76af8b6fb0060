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

// This PC told apart from every other, also from one of the same name: the
// machine's id (/etc/machine-id, 32 hexadecimal digits), or, on a system
// without one, an id the program makes once and keeps in the user's
// settings folder ($XDG_CONFIG_HOME/mok/pc-id, else ~/.config/mok/pc-id).
// Empty when neither can be had. Read once.
const std::string& ThisPcId();
// The same from the given files: the machine's id, else the kept one, made
// when missing (tests name files of their own).
std::string PcIdFrom(const std::string& machineIdFile, const std::string& keptFile);

}  // namespace process
