// Small readers of record lines and table records that the procedure and
// attached-group writers share: exact decimal numbers (prices and
// quantities are never binary fractions), searches on character boundaries
// and full-width forms of values.
#pragma once

#include <vector>
#include <string>
#include <string_view>

class ClaimWriter;

namespace procedure_text {

// The decimal number at text (blanks before it skipped), scaled by
// 10^places and truncated beyond them: "6.4" with 3 places is 6400.
long ReadScaled(const char* text, int places);
// The column of a table record: the loader ends the name with a NUL and
// keeps the columns after it, so a NUL reads as a blank.
char RecordColumn(const char* record, int column);
// The column of a record line, which ends at its NUL: a blank past it.
char LineColumn(const char* line, int column);
// The byte position of part in text on a character boundary, or npos.
size_t Find(std::string_view text, std::string_view part, size_t from = 0);
inline bool Holds(std::string_view text, std::string_view part) { return Find(text, part) != std::string_view::npos; }
// The text cut before the first of the cuts found (each a character).
std::string CutAt(std::string_view text, const std::vector<std::string_view>& cuts);
// "%02d" of value in full-width digits.
std::string FullWidthTwoDigits(int value);
// A record line without its trailing blanks.
std::string Trimmed(const char* line, size_t width);
// The claim code of record index of a kind's table, as a number.
long ClaimCodeOf(char kind, int index);

}  // namespace procedure_text
