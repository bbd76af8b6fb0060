// Small text and number helpers over Shift-JIS buffers that the caller owns:
// half-width and full-width forms, blank-filled fixed-width lines, and
// decimal numbers written into or read from the middle of a text. None of
// them keeps state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The ASCII digits and letters; every other byte, a Shift-JIS byte among
// them, is neither.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Turns every single-byte character of text (NUL-terminated) into its
// double-byte form and merges the voiced-sound marks into the kana before
// them. 0 on success; -1, with text unchanged, when a character has no
// double-byte form or the result would not fit into capacity bytes.
int ToFullWidth(char* text, size_t capacity);
// The same on a copy: the full-width text, or the text as it is when a
// character has no full-width form.
std::string ToFullWidthText(std::string_view text);

// Writes the half-width form of source into destination (capacity bytes,
// NUL included): full-width digits, Latin letters (lower-cased with
// lowerCase), a few signs and katakana become single bytes; other
// double-byte characters are copied. The result is never longer than the
// source; a destination too small cuts it on a character boundary.
void ToHalfWidth(const char* source, char* destination, size_t capacity, bool lowerCase);

// Writes n blanks (no terminator); returns n.
int FillSpaces(char* buffer, int n);

// Every line of an array of fixed-width lines: blanks in columns 0 to
// width - 2 and a NUL in the last column.
void BlankLines(char* lines, int count, int width);
template <size_t Count, size_t Width>
void BlankLines(char (&lines)[Count][Width]) {
  BlankLines(&lines[0][0], static_cast<int>(Count), static_cast<int>(Width));
}

void ZeroInts(int* values, int count);

// Writes value in decimal ("-" first when negative) at buffer[position],
// without a terminator, and advances position. Returns the number of
// characters written, or -1 (nothing written) when they would not fit
// below capacity.
int AppendNumber(long value, char* buffer, size_t capacity, int& position);

// Reads the run of digits and "-" that starts exactly at text[position],
// moves position past it and returns its value as atol reads it (an empty
// run gives 0).
long ReadNumberAt(const char* text, int& position);

// Far above any number a valid file holds; ReadDigits stops there.
constexpr long kDigitsCap = 999999999;

// Reads the run of decimal digits that starts at text[position] (no sign,
// no blanks; an empty run gives 0) and moves position past all of it. A run
// whose value passes cap gives cap, so the digits of a damaged file never
// overflow whatever they are added to.
long ReadDigits(std::string_view text, size_t& position, long cap = kDigitsCap);

// -1, 0 or 1 comparing byte by byte as unsigned values; a proper prefix is
// the smaller.
int CompareBytes(const char* a, const char* b);

// codes holds two-byte codes one after the other (NUL-terminated). Returns
// the position in text of the first code, in list order, that occurs in it
// at a character boundary, or -1 when none does.
int FindAnyCode(const char* text, const char* codes);
