// Shift-JIS (code page 932) text helpers. All char text of the program is
// Shift-JIS; conversion to UTF-8 happens only at the edges (screen, file
// names on disk, test output), through these functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class QString;

namespace sjis {

// True for the first byte of a double-byte character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The index of the character after the one that starts at i: a lead byte
// takes the byte after it along, unless it stands alone at the text's end.
inline size_t NextChar(std::string_view text, size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? i + 2 : i + 1;
}

// The largest length <= maxBytes at which text can be cut without splitting a
// double-byte character (text is read up to its NUL or its size).
size_t SafeCutLength(std::string_view text, size_t maxBytes);

// Copies src into dst of capacity cap (including the NUL), cut on a character
// boundary. Returns false when src did not fit whole.
bool CopyBounded(char* dst, size_t cap, std::string_view src);

// Conversions; bytes that do not convert become '?' (never dropped silently
// into a shorter text that could be mistaken for the original).
std::string ToUtf8(std::string_view sjisText);
// exact, when given, tells whether every character had a Shift-JIS form.
std::string FromUtf8(std::string_view utf8Text, bool* exact = nullptr);
QString ToQString(std::string_view sjisText);
std::string FromQString(const QString& text);

}  // namespace sjis
