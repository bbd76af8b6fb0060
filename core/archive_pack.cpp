#include "core/archive_pack.h"

#include "core/folder_services.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <memory>

namespace {

constexpr char kEndOfPackEntry = 0x03;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Paths are compared as Windows compares them: letters in either case, "\"
// and "/" alike.
bool StartsWithFolder(std::string_view path, std::string_view folder) {
  if (folder.empty() || path.size() < folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    char a = path[i];
    char b = folder[i];
    if (IsSeparator(a) && IsSeparator(b)) continue;
    if (Lower(a) != Lower(b)) return false;
  }
  return true;
}

// The position of the next separator at or after from, skipping second
// bytes of double-byte characters; npos when none.
size_t NextSeparator(std::string_view path, size_t from) {
  for (size_t i = from; i < path.size(); i = sjis::NextChar(path, i))
    if (sjis::CharLength(path, i) == 1 && IsSeparator(path[i])) return i;
  return std::string_view::npos;
}

}  // namespace

bool ParseArchivePath(std::string_view path, std::string_view systemFolder, ArchivePlace& place) {
  if (!StartsWithFolder(path, systemFolder)) return false;
  size_t start = systemFolder.size();
  if (start >= path.size() || !IsDigit(path[start])) return false;
  size_t first = NextSeparator(path, start);
  if (first == std::string_view::npos) return false;
  size_t second = NextSeparator(path, first + 1);
  if (second == std::string_view::npos) return false;
  size_t pos = second + 1;
  while (pos < path.size() && !IsDigit(path[pos])) ++pos;
  if (pos >= path.size()) return false;
  place.folder = std::string(path.substr(0, second));
  place.number = ReadDigits(path, pos);
  size_t y = start;
  place.year = static_cast<int>(ReadDigits(path.substr(0, start + 2), y));
  return true;
}

bool ChoosePack(const ArchivePlace& place, bool showMessages, std::string& packPath) {
  std::unique_ptr<FolderRow[]> rows(new FolderRow[kFolderRowsMax]);
  int n = ListFolderSorted(rows.get(), kFolderRowsMax, place.folder, showMessages);
  if (n <= 0) return false;
  int chosen = -1;
  for (int i = 0; i < n; ++i) {
    long number = FolderRowNumber(rows[i]);
    if (number == place.number) {
      chosen = i;
      break;
    }
    if (number < place.number) chosen = i;
  }
  if (chosen < 0) return false;
  packPath = place.folder + "\\" + rows[chosen];
  return true;
}

size_t FindChartInPack(std::string_view pack, long number) {
  size_t start = 0;
  while (start < pack.size()) {
    size_t pos = start;
    // The number is the one in the chart's first line; an entry without one
    // must not lend the next chart's number to its own start.
    while (pos < pack.size() && !IsDigit(pack[pos]) && pack[pos] != kEndOfPackEntry) ++pos;
    if (pos >= pack.size()) return std::string_view::npos;
    if (IsDigit(pack[pos]) && ReadDigits(pack, pos) == number) return start;
    size_t etx = pack.find(kEndOfPackEntry, start);
    if (etx == std::string_view::npos) return std::string_view::npos;
    start = etx + 1;
  }
  return std::string_view::npos;
}
