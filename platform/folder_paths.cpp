// Comparing and trimming the program's paths: the text rules of the desk
// system and the comparisons through the disk.
#include "platform/files.h"

#include "platform/sjis.h"

#include <filesystem>
#include <string>

namespace files {

namespace {

std::string LowerSingleBytes(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); i = sjis::NextChar(out, i)) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (sjis::CharLength(out, i) == 1 && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Normalised(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(LinuxPath(path)), ec).lexically_normal();
  fs::path canonical = fs::weakly_canonical(p, ec);
  if (!ec) p = canonical;
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool EndsWithBackslash(std::string_view path) {
  return !path.empty() && path.back() == '\\' && !sjis::IsSecondByteAt(path, path.size() - 1);
}

namespace {

// What may stand just before a path that starts a word, and what ends one:
// blanks, line ends, and brackets and quotes (full-width ones given as
// their two Shift-JIS bytes). A path also starts right after the end of a
// sentence or a list item, or after a label's colon or equals sign, as the
// program's texts run them on ("…に異常があります。/srv/mok\x に移しました",
// "(/srv/a、/srv/b\c)").
bool IsBlank(std::string_view text, size_t at) {
  const char c = text[at];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return true;
  return text.compare(at, 2, "　") == 0;
}
bool OpensWord(std::string_view text, size_t at) {
  static const std::string_view kOpening[] = {"「", "『", "（", "(", "\"", "'", "[", "。", "、", ":", "：", "="};
  for (std::string_view o : kOpening)
    if (text.compare(at, o.size(), o) == 0) return true;
  return false;
}
bool EndsPath(std::string_view text, size_t at) {
  static const std::string_view kClosing[] = {"」", "』", "）", "\"", "'", "]", "、", "。"};
  if (IsBlank(text, at)) return true;
  for (std::string_view c : kClosing)
    if (text.compare(at, c.size(), c) == 0) return true;
  return false;
}

}  // namespace

std::string ShownPaths(std::string_view text) {
  std::string shown(text);
  bool inPath = false;
  size_t previous = std::string_view::npos;  // where the character before this one starts
  for (size_t at = 0; at < text.size(); previous = at, at = sjis::NextChar(text, at)) {
    const bool single = sjis::CharLength(text, at) == 1;
    if (inPath && EndsPath(text, at)) inPath = false;
    if (!inPath && single && text[at] == '/' &&
        (previous == std::string_view::npos || IsBlank(text, previous) || OpensWord(text, previous)))
      inPath = true;
    if (inPath && single && text[at] == '\\') shown[at] = '/';
  }
  return shown;
}

std::string WithoutFinalSeparator(std::string_view path) {
  while (path.size() > 1 && (path.back() == '/' || EndsWithBackslash(path))) path.remove_suffix(1);
  return std::string(path);
}

bool IsCurrentFolder(std::string_view folder) {
  bool exact = true;
  std::string current = CurrentFolder(&exact);
  std::string mapped = sjis::FromUtf8(LinuxPath(folder));
  if (LowerSingleBytes(WithoutFinalSeparator(current)) == LowerSingleBytes(WithoutFinalSeparator(mapped))) return true;
  // A folder whose name Shift-JIS cannot write is no folder of the program's.
  return exact && SameFolder(current, folder);
}

bool SameFolder(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  return Normalised(a) == Normalised(b);
}

bool PathInFolder(std::string_view path, std::string_view folder) {
  if (path.empty() || folder.empty()) return false;
  std::string p = Normalised(path);
  std::string f = Normalised(folder);
  if (p == f) return true;
  if (f == "/") return p.size() > 1 && p[0] == '/';
  return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

}  // namespace files
