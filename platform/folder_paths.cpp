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
