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

std::string SlotText(const char* slot, size_t width) {
  std::string_view text(slot, strnlen(slot, width));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = text.find_first_not_of(' '); at != std::string_view::npos; at = text.find_first_not_of(' ', at)) {
    const size_t stop = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, stop - at));
    at = stop;
  }
  return words;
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

// One converter per direction and thread, opened on first use and kept:
// opening one costs far more than converting the short texts the screen
// shows, and listing a number book converts thousands of them. A converter
// is not safe to share between threads, so each thread keeps its own.
class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

private:
  iconv_t cd_;
};

Converter& SjisToUtf8() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& Utf8ToSjis() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

// exact becomes false when a byte had to be marked.
std::string Convert(Converter& converter, std::string_view in, bool* exact = nullptr) {
  if (exact) *exact = true;
  if (!converter.IsOpen()) {
    if (exact) *exact = false;
    return std::string(in);
  }
  iconv_t cd = converter.Get();
  // Whatever an earlier text left half done does not reach this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Room for most texts in one call (a converter that runs out of room
  // converts part of the text again); it doubles when a text needs more.
  std::string out(in.size() * 2 + 16, '\0');
  size_t done = 0;
  const char* src = in.data();
  size_t left = in.size();
  while (left > 0) {
    char* inPtr = const_cast<char*>(src);
    char* outPtr = out.data() + done;
    size_t outLeft = out.size() - done;
    size_t r = iconv(cd, &inPtr, &left, &outPtr, &outLeft);
    done = static_cast<size_t>(outPtr - out.data());
    src = inPtr;
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // An invalid or truncated sequence: mark it and step over one byte.
    if (done == out.size()) out.resize(out.size() * 2);
    out[done++] = '?';
    if (exact) *exact = false;
    ++src;
    --left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(done);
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
  return Convert(SjisToUtf8(), sjisText);
}

std::string FromUtf8(std::string_view utf8Text, bool* exact) {
  if (exact) *exact = true;
  if (IsAscii(utf8Text)) return std::string(utf8Text);
  return Convert(Utf8ToSjis(), utf8Text, exact);
}

QString ToQString(std::string_view sjisText) {
  std::string u = ToUtf8(sjisText);
  return QString::fromUtf8(u.data(), static_cast<int>(u.size()));
}

std::string FromQString(const QString& text) {
  QByteArray u = text.toUtf8();
  return FromUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

bool FindUnencodable(const QString& text, int& at, int& units, char32_t& code) {
  bool whole = true;
  (void)FromUtf8(text.toStdString(), &whole);
  if (whole) return false;
  for (int i = 0; i < text.size();) {
    int n = 1;
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      n = 2;
    }
    if (c >= 0x80) {
      // One character at a time: a text of its own converts or does not.
      const QByteArray utf8 = text.mid(i, n).toUtf8();
      bool exact = true;
      (void)FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), &exact);
      if (!exact) {
        at = i;
        units = n;
        code = c;
        return true;
      }
    }
    i += n;
  }
  return false;
}

}  // namespace sjis
