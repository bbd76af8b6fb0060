// Starting other programs: always by name with an argument vector, never
// through a shell.
#pragma once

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

}  // namespace process
