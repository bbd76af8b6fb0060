// Shift-JIS (code page 932) text helpers. All char text of the program is
// Shift-JIS; conversion to UTF-8 happens only at the edges (screen, file
// names on disk, test output), through these functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace sjis {

// True for the first byte of a double-byte character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// True for a byte that can stand second in a double-byte character; the
// range takes in "@", "\" and the ASCII letters.
inline bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Walking a text character by character. The one rule for a lead byte left
// alone: a lead byte begins a double-byte character only when a byte other
// than NUL follows it inside the text. A lead byte at the end of a text (or
// before its NUL) is a character of one byte when walked over, and is never
// kept by a cut (SafeCutLength), which would leave half a character.

// The bytes of the character at text[at]: 2 or 1; 0 at or after the end.
inline size_t CharLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  bool pair = IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() && text[at + 1] != '\0';
  return pair ? 2 : 1;
}
// Where the character after the one at text[at] begins.
inline size_t NextChar(std::string_view text, size_t at) { return at + CharLength(text, at); }
// True when text[at] is the second byte of a double-byte character, walking
// from the start of the text.
bool IsSecondByteAt(std::string_view text, size_t at);
// The largest character boundary at or before x (x no further than the
// text's end; the text holds no NUL before x). Found from the run of
// lead-range bytes in front of x, without walking from the start: a byte
// outside the lead range always ends a character, and the lead-range bytes
// after it pair up. The same cut as SafeCutLength, for hot loops.
inline size_t BoundaryAtOrBefore(std::string_view text, size_t x) {
  size_t run = x;
  while (run > 0 && IsLeadByte(static_cast<unsigned char>(text[run - 1]))) --run;
  return (x - run) % 2 == 0 ? x : x - 1;
}
// The position of the first character c (a single-byte character, never
// the second byte of a double-byte one) at or after from; npos when none.
size_t FindChar(std::string_view text, char c, size_t from = 0);
// True when part stands in text starting on a character boundary (so a
// double-byte name is never found across two characters).
bool Contains(std::string_view text, std::string_view part);

// The largest length <= maxBytes at which text can be cut without splitting a
// double-byte character (text is read up to its NUL or its size).
size_t SafeCutLength(std::string_view text, size_t maxBytes);
// The text cut so, as a string of its own.
std::string Cut(std::string_view text, size_t maxBytes);

// The text in a slot of width bytes: up to its NUL (or the slot's end),
// without its trailing blanks. A blank is never the second byte of a
// double-byte character, so no character is cut.
std::string SlotText(const char* slot, size_t width);
// The words of text, between runs of blanks.
std::vector<std::string> Words(std::string_view text);

// Copies src into dst of capacity cap (including the NUL), cut on a character
// boundary. Returns false when src did not fit whole.
[[nodiscard]] bool CopyBounded(char* dst, size_t cap, std::string_view src);

// Conversions; bytes that do not convert become '?' (never dropped silently
// into a shorter text that could be mistaken for the original).
std::string ToUtf8(std::string_view sjisText);
// exact, when given, tells whether every character had a Shift-JIS form.
std::string FromUtf8(std::string_view utf8Text, bool* exact = nullptr);
QString ToQString(std::string_view sjisText);
std::string FromQString(const QString& text);
// The first character of text that has no Shift-JIS form (an input method
// gives such characters, 𠮷 among them): where it starts in text (UTF-16
// units), how many units it takes and its code point. False when the whole
// text converts.
bool FindUnencodable(const QString& text, int& at, int& units, char32_t& code);

}  // namespace sjis
