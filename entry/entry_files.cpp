/*
 * Reads a small text file whole, splits it into lines, and takes the canned comments or the item
 * names from their beginnings. Both uses go through ReadOwnFolderLines, which alone reads the file
 * and applies the byte limit. The output vectors are emptied before reading, so a failed read
 * leaves no old lines or names behind.
 */
#include "entry/entry_files.h"

#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <string_view>

namespace {

constexpr int kCommentListExtent = 250;

}  // namespace

bool ReadOwnFolderLines(const char* name, size_t limit, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + name, bytes)) return false;
  // Dropped before the split: after a final line end the 0x1A would otherwise become a line of its
  // own.
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  std::string_view rest(bytes);
  while (true) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, sjis::SafeCutLength(line, limit));
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // An empty file holds no line at all.
  if (lines.size() == 1 && lines[0].empty() && bytes.empty()) lines.clear();
  return true;
}

void LoadCommentList(TWindow* owner, TListBox& list) {
  std::vector<std::string> lines;
  if (!ReadOwnFolderLines("comment.yak", kCommentLineLimit, lines)) {
    MessageBox(owner, "comment.yakがありません", ApplicationBoxCaption(), MB_OK);
    return;
  }
  list.SetHorizontalExtent(kCommentListExtent);
  // Reached only after a good read; a failed one returns earlier and leaves the list's strings as
  // they were.
  list.ClearList();
  for (const std::string& line : lines) {
    size_t comma = sjis::FindChar(line, ',');
    list.AddString(line.substr(0, comma).c_str());
  }
}

const char* ItemTextFileName(char kind) {
  switch (kind) {
    case 'h': return "home.sub";
    case 'o': return "operat.sub";
    case 't': return "treat.sub";
    case 'i': return "inspect.sub";
    default: return nullptr;
  }
}

bool ReadTableFileNames(const char* name, std::vector<std::string>& names) {
  names.clear();
  std::vector<std::string> lines;
  if (!ReadOwnFolderLines(name, kItemTextLineLimit, lines)) return false;
  // "abc 12" gives "abc"; without a blank, find returns npos and the whole line is the name.
  for (const std::string& line : lines) names.push_back(line.substr(0, line.find(' ')));
  return true;
}

bool ReadItemTextNames(char kind, std::vector<std::string>& names) {
  // Needed here too, since a kind without a file never reaches the clear in ReadTableFileNames.
  names.clear();
  const char* file = ItemTextFileName(kind);
  return file && ReadTableFileNames(file, names);
}
