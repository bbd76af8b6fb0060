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

}  // namespace journal_fields
