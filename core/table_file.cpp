#include "core/table_file.h"

#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kEndByte = 0x1A;

void ShowTableMessage(TWindow* owner, const char* text) { MessageBox(owner, text, "エラー", MB_OK); }

}  // namespace

TableReadResult ParseTableText(TWindow* owner, const char* name, std::string_view text, char* buffer,
                               int capacity, int width, int* count, TableMessages messages) {
  if (!buffer || capacity < 1 || width < 2) return kTableMissing;
  // A text-mode read of these files stops at the end-of-file byte that the
  // table writers put after the last row.
  size_t stop = text.find(kEndByte);
  if (stop != std::string_view::npos) text = text.substr(0, stop);

  const size_t w = static_cast<size_t>(width);
  int lines = 0;
  bool truncated = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (lines >= capacity - 1) {
      truncated = true;
      break;
    }
    char* rec = buffer + static_cast<size_t>(lines) * w;
    std::memset(rec, 0, w);
    size_t n = sjis::SafeCutLength(line, w - 1);
    std::memcpy(rec, line.data(), n);
    // The first blank after column 0 ends the record's word. A blank that
    // is the second byte of a double-byte character is not a blank; none of
    // those exist in Shift-JIS (second bytes are 0x40 and above).
    for (size_t i = 1; i < n; ++i) {
      if (rec[i] == ' ') {
        rec[i] = '\0';
        break;
      }
    }
    ++lines;
  }
  char* endRec = buffer + static_cast<size_t>(lines) * w;
  std::memset(endRec, 0, w);
  endRec[0] = kEndByte;
  if (count) *count = lines + 1;

  if (truncated) {
    if (messages == TableMessages::Quiet) return kTableTruncated;
    char msg[600];
    std::snprintf(msg, sizeof msg, "%s ファイルは行数が多すぎます。%d 行目から後は読み込みませんでした。",
                  name ? name : "", capacity);
    ShowTableMessage(owner, msg);
    return kTableTruncated;
  }
  return kTableRead;
}

TableReadResult InputTableFile(TWindow* owner, const char* path, char* buffer, int capacity, int width,
                               int* count) {
  std::string bytes;
  if (!path || !files::ReadFile(path, bytes)) {
    char msg[600];
    std::snprintf(msg, sizeof msg, "%s ファイルはありません。", path ? path : "");
    ShowTableMessage(owner, msg);
    return kTableMissing;
  }
  return ParseTableText(owner, path, bytes, buffer, capacity, width, count);
}
