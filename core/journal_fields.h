// The field format of the program's small crash journals: each field is its
// length in decimal digits, a colon, the bytes themselves and a newline, so a
// field may hold any bytes (a CR LF line, Shift-JIS text) and a journal cut
// short in the middle of a field never reads back as a shorter one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace journal_fields {

void PutField(std::string& out, std::string_view value);

// Reads the field at `at` and moves `at` past it. False when the text there
// is not a whole field or claims more than a journal ever holds (a damaged
// journal); `value` is then as it was.
bool GetField(std::string_view text, size_t& at, std::string& value);

// A file name a journal holds for a file of the work folder itself (a
// shared list): one plain name, no folder, no "..", no drive, no control
// character. Anything else would make the repair write outside the work
// folders.
bool IsNotedFileName(std::string_view name);

// A text a journal holds for a line of a file (a book line): no control
// character that would split it into lines or end the file.
bool IsNotedLineText(std::string_view text);

// Sets a journal that does not read (damaged, or naming places the program
// never writes) aside beside itself under a name of its own, so that the
// work goes on and nothing it names is touched; the line that names both
// files to the clerk, ending with what to check.
std::string SetAside(const std::string& path, std::string_view check);

}  // namespace journal_fields
