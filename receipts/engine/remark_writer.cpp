#include "receipts/engine/remark_writer.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::string_view RemarkWriter::Text(int line) const {
  if (line < 0 || line >= kRemarkLineCount) return {};
  const char* text = r_.Lines[line];
  return std::string_view(text, strnlen(text, kRemarkLineWidth - 1));
}

size_t RemarkWriter::Put(int line, int column, std::string_view text, int limit) {
  if (line < 0 || line >= kRemarkLineCount) {
    TellFull();
    return 0;
  }
  r_.Touch(line);
  char* at = r_.Lines[line];
  limit = std::clamp(limit, 0, kLastColumn + 1);
  column = std::clamp(column, 0, limit);
  const size_t length = strnlen(at, kRemarkLineWidth - 1);
  const size_t cut = sjis::SafeCutLength(text, static_cast<size_t>(limit - column));
  // A text taken from this very line is copied aside before the line is
  // filled under it.
  char aside[kRemarkLineWidth];
  const char* from = text.data();
  const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  if (cut > 0 && address(from) < address(at + kRemarkLineWidth) && address(at) < address(from + cut)) {
    std::memcpy(aside, from, cut);
    from = aside;
  }
  if (length < static_cast<size_t>(column)) std::memset(at + length, ' ', static_cast<size_t>(column) - length);
  if (cut > 0) std::memcpy(at + column, from, cut);
  at[static_cast<size_t>(column) + cut] = '\0';
  at[kRemarkLineWidth - 1] = '\0';
  return cut;
}

void RemarkWriter::SetCode(const char* code) {
  if (Full()) {
    TellFull();
    return;
  }
  r_.Touch(r_.Count);
  char* at = r_.Lines[r_.Count];
  // A line not written yet is opened as blanks up to its text column.
  if (strnlen(at, kRemarkLineWidth - 1) < static_cast<size_t>(kRemarkTextColumn)) {
    Put(r_.Count, kRemarkTextColumn, "");
  }
  at[0] = code[0];
  at[1] = code[0] ? code[1] : ' ';
}

bool RemarkWriter::Next() {
  if (Full()) {
    TellFull();
    return false;
  }
  ++r_.Count;
  return true;
}

void RemarkWriter::Append(std::string_view text, int width) {
  width = std::clamp(width, kRemarkTextColumn + 8, kLastColumn + 1);
  while (!text.empty()) {
    if (Full()) {
      TellFull();
      return;
    }
    const int at = std::max(Length(r_.Count), kRemarkTextColumn);
    const size_t room = width > at ? static_cast<size_t>(width - at) : 0;
    if (text.size() <= room) {
      Put(r_.Count, at, text);
      return;
    }
    // Cut at the last blank that fits, else (a word longer than the line)
    // at the last whole character.
    size_t cut = room;
    const size_t blank = text.substr(0, room + 1).find_last_of(' ');
    if (blank != std::string_view::npos && blank > 0) {
      cut = blank;
    } else {
      cut = sjis::SafeCutLength(text, room);
    }
    if (cut == 0 && at > kRemarkTextColumn) {
      // Nothing of it fits behind what the line holds: a line of its own.
      if (!Next()) return;
      continue;
    }
    if (cut == 0) cut = std::min(text.size(), room);
    Put(r_.Count, at, text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty() || !Next()) return;
  }
}

bool RemarkWriter::IsEmptyLine(const char* line) {
  // The line ends at or before its text column, or has a blank there.
  for (int i = 0; i <= kRemarkTextColumn; ++i)
    if (line[i] == '\0') return true;
  return line[kRemarkTextColumn] == ' ';
}

bool RemarkWriter::IsGroupHead(const char* line) { return line[0] != ' ' && line[0] != '\0'; }

void RemarkWriter::TellFull() {
  if (overflowed_) return;
  overflowed_ = true;
  problems_ += "摘要欄が100行を超えました。超えた摘要は書いていません。\r\n";
}
