#include "core/table_file.h"

#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kEndByte = 0x1A;

void ShowTableMessage(TWindow* owner, const char* text) { MessageBox(owner, text, "エラー", MB_OK); }

}  // namespace

std::string_view TableTextBody(std::string_view text) {
  // A text-mode read of these files stops at this byte.
  size_t stop = text.find(kEndByte);
  return stop == std::string_view::npos ? text : text.substr(0, stop);
}

size_t CountLineBreaks(std::string_view text) {
  // Tallied a block at a time in a byte, which the compiler turns into wide
  // compares (std::count's 64-bit tally does not vectorise as well).
  size_t breaks = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t left = text.size(); left > 0;) {
    size_t block = std::min<size_t>(left, 255);
    unsigned char tally = 0;
    for (size_t i = 0; i < block; ++i) tally = static_cast<unsigned char>(tally + (p[i] == '\n'));
    breaks += tally;
    p += block;
    left -= block;
  }
  return breaks;
}

size_t CountTableLines(std::string_view body) {
  if (body.empty()) return 0;
  return CountLineBreaks(body) + (body.back() == '\n' ? 0 : 1);
}

// Start-up cuts every table line for two widths, so this is the loader's hot
// spot. The result is where sjis::SafeCutLength stops at each width: the
// line ends at its first NUL, and a lead byte whose second byte is missing
// (past the end or past the width) is left out.
void CutTableLine(std::string_view line, size_t width, size_t wideWidth, TableLineCut& cut,
                  TableLineCut& wideCut) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line.data());
  const size_t wideMax = wideWidth - 1;
  size_t end = std::min(line.size(), wideMax);
  if (const void* nul = std::memchr(p, '\0', end)) {
    end = static_cast<size_t>(static_cast<const unsigned char*>(nul) - p);
  }
  wideCut.length = sjis::BoundaryAtOrBefore(line, end);
  cut.length = sjis::BoundaryAtOrBefore(line, std::min(end, width - 1));
  // Second bytes of double-byte characters are 0x40 and above, so any blank
  // is a character of its own.
  wideCut.blank = 0;
  if (wideCut.length > 1) {
    if (const void* b = std::memchr(p + 1, ' ', wideCut.length - 1)) {
      wideCut.blank = static_cast<size_t>(static_cast<const unsigned char*>(b) - p);
    }
  }
  cut.blank = wideCut.blank < cut.length ? wideCut.blank : 0;
}

size_t FirstByteBeyondShiftJis(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    if (!sjis::IsLeadByte(c) || at + 1 >= text.size() || !sjis::IsTrailByte(static_cast<unsigned char>(text[at + 1])))
      return at;
    ++at;
  }
  return std::string_view::npos;
}

int TableEndDamageLine(std::string_view text) {
  const std::string_view body = TableTextBody(text);
  const int lines = static_cast<int>(CountTableLines(body));
  if (!body.empty() && body.back() != '\n') return lines;
  // Editors leave line ends, blanks or more 0x1A after the end mark; anything
  // else is a row the readers would never see.
  if (body.size() < text.size() &&
      text.find_first_not_of(std::string_view("\x1A\r\n ", 4), body.size()) != std::string_view::npos)
    return lines + 1;
  return 0;
}

void ReportTooManyTableLines(TWindow* owner, const char* name, int capacity) {
  char msg[600];
  std::snprintf(msg, sizeof msg, "%s ファイルは行数が多すぎます。%d 行目から後は読み込みませんでした。",
                name ? name : "", capacity);
  ShowTableMessage(owner, msg);
}

void ReportBrokenTableLine(TWindow* owner, const char* path, int lineNumber) {
  char msg[600];
  std::snprintf(msg, sizeof msg, "%s の %d 行目に誤りがあります。この表は使えません。", path ? path : "", lineNumber);
  ShowTableMessage(owner, msg);
}

void ReportMissingTableFile(TWindow* owner, const char* path) {
  char msg[600];
  std::snprintf(msg, sizeof msg, "%s ファイルはありません。", path ? path : "");
  ShowTableMessage(owner, msg);
}

void RestoreWholeLine(char* record, int width) {
  for (int i = 1; i < width - 1; ++i) {
    if (record[i] != '\0') continue;
    for (int j = i + 1; j < width - 1; ++j) {
      if (record[j] != '\0') {
        record[i] = ' ';
        return;
      }
    }
    return;
  }
}

TableReadResult ParseTableText(TWindow* owner, const char* name, std::string_view text, char* buffer,
                               int capacity, int width, int* count, TableMessages messages) {
  if (!buffer || capacity < 1 || width < 2) return kTableMissing;
  const size_t w = static_cast<size_t>(width);
  int lines = 0;
  bool truncated = false;
  TableLines each(TableTextBody(text));
  std::string_view line;
  while (each.Next(line)) {
    if (lines >= capacity - 1) {
      truncated = true;
      break;
    }
    char* rec = buffer + static_cast<size_t>(lines) * w;
    TableLineCut cut = CutTableLine(line, w);
    std::memcpy(rec, line.data(), cut.length);
    std::memset(rec + cut.length, 0, w - cut.length);
    if (cut.blank) rec[cut.blank] = '\0';
    ++lines;
  }
  char* endRec = buffer + static_cast<size_t>(lines) * w;
  std::memset(endRec, 0, w);
  endRec[0] = kEndByte;
  if (count) *count = lines + 1;

  if (truncated) {
    if (messages == TableMessages::Show) ReportTooManyTableLines(owner, name, capacity);
    return kTableTruncated;
  }
  return kTableRead;
}

TableReadResult InputTableFile(TWindow* owner, const char* path, char* buffer, int capacity, int width,
                               int* count) {
  std::string bytes;
  if (!path || !files::ReadFile(path, bytes)) {
    ReportMissingTableFile(owner, path);
    return kTableMissing;
  }
  return ParseTableText(owner, path, bytes, buffer, capacity, width, count);
}

TableReadResult InputTableFile(TWindow* owner, char* path, char* buffer, int capacity, int width, int* count) {
  TableReadResult result = InputTableFile(owner, const_cast<const char*>(path), buffer, capacity, width, count);
  if (result == kTableMissing && path) path[0] = '\0';
  return result;
}
