#include "platform/sjis.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace sjis {

size_t SafeCutLength(std::string_view text, size_t maxBytes) {
  size_t n = 0;
  while (n < text.size() && text[n] != '\0') {
    size_t step = CharLength(text, n);
    if (n + step > maxBytes) break;
    // A lone lead byte at the very end: never keep half a character.
    if (step == 1 && IsLeadByte(static_cast<unsigned char>(text[n]))) break;
    n += step;
  }
  return n;
}

std::string Cut(std::string_view text, size_t maxBytes) { return std::string(text.substr(0, SafeCutLength(text, maxBytes))); }

bool IsSecondByteAt(std::string_view text, size_t at) {
  size_t i = 0;
  while (i < at && i < text.size()) {
    size_t next = NextChar(text, i);
    if (next > at) return true;
    i = next;
  }
  return false;
}

size_t FindChar(std::string_view text, char c, size_t from) {
  for (size_t i = from; i < text.size(); i = NextChar(text, i))
    if (CharLength(text, i) == 1 && text[i] == c) return i;
  return std::string_view::npos;
}

bool Contains(std::string_view text, std::string_view part) {
  for (size_t i = 0; i + part.size() <= text.size(); i = NextChar(text, i))
    if (text.compare(i, part.size(), part) == 0) return true;
  return false;
}

bool CopyBounded(char* dst, size_t cap, std::string_view src) {
  if (cap == 0) return false;
  // An empty view may have no data at all: nothing is searched or copied.
  size_t len = std::min(src.find('\0'), src.size());
  size_t cut = SafeCutLength(src.substr(0, len), cap - 1);
  if (cut > 0) std::memcpy(dst, src.data(), cut);
  dst[cut] = '\0';
  return cut == len;
}

namespace {

// exact becomes false when a byte had to be marked.
std::string Convert(const char* to, const char* from, std::string_view in, bool* exact = nullptr) {
  if (exact) *exact = true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (exact) *exact = false;
    return std::string(in);
  }
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  const char* src = in.data();
  size_t left = in.size();
  char buf[512];
  while (left > 0) {
    char* inPtr = const_cast<char*>(src);
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inPtr, &left, &outPtr, &outLeft);
    out.append(buf, outPtr - buf);
    src = inPtr;
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or truncated sequence: mark it and step over one byte.
      out.push_back('?');
      if (exact) *exact = false;
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view sjisText) {
  if (IsAscii(sjisText)) return std::string(sjisText);
  return Convert("UTF-8", "CP932", sjisText);
}

std::string FromUtf8(std::string_view utf8Text, bool* exact) {
  if (exact) *exact = true;
  if (IsAscii(utf8Text)) return std::string(utf8Text);
  return Convert("CP932", "UTF-8", utf8Text, exact);
}

QString ToQString(std::string_view sjisText) {
  std::string u = ToUtf8(sjisText);
  return QString::fromUtf8(u.data(), static_cast<int>(u.size()));
}

std::string FromQString(const QString& text) {
  QByteArray u = text.toUtf8();
  return FromUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

}  // namespace sjis
