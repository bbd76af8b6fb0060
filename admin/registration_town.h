// The town list "town.whp" of the own work folder: the addresses the
// registration dialog's "参照" offers, one a line, the first line a heading.
// Each line is kept as the program's table reader keeps a line of 41 bytes
// (at most 40 bytes, cut at its first blank after the first character).
#pragma once

#include <vector>

class TWindow;

namespace registration {

constexpr int kTownWidth = 41;
constexpr int kTownLines = 2000;

// The list's records, 41 bytes each, ended by a record whose first byte is
// NUL, as the pick list takes them (an empty line shows as a blank). A list
// longer than 2,000 lines keeps its first 2,000 (the reader says so). False,
// after the reader's message, when the file cannot be read.
[[nodiscard]] bool ReadTownList(TWindow* owner, std::vector<char>& records);

}  // namespace registration
