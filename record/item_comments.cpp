#include "record/item_comments.h"

#include "core/chart_file.h"
#include "platform/sjis.h"
#include "record/record_lines.h"
#include "record/visit_drug_groups.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The record line number of a pointer entry, -1 when it names none.
int EntryLine(const char* entry) {
  int value = 0, digits = 0;
  for (int i = 1; i < kPointerWidth && entry[i] >= '0' && entry[i] <= '9'; ++i, ++digits)
    value = value * 10 + (entry[i] - '0');
  return digits == 0 || value >= kRecordLineCount ? -1 : value;
}

void WriteLine(char* line, const std::string& text) {
  std::memset(line, ' ', kRecordLineWidth);
  (void)sjis::CopyBounded(line, kRecordLineWidth, text);  // a longer text is cut
}

}  // namespace

GroupComments ReadGroupComments(const ChartBuffers& chart, char kind, int n) {
  GroupComments out;
  int line = FindPointer(kind, n, chart.pointers);
  if (line < 0) return out;
  for (; line < kRecordLineCount && chart.recordLines[line][0] != ' '; ++line) {
    if (chart.recordLines[line][0] != '*') continue;
    // Only the run of comment lines is the editor's: an item line after a
    // comment would be overwritten by the comments written back.
    out.firstLine = line;
    for (; line < kRecordLineCount && chart.recordLines[line][0] == '*' && out.count < kCommentEditCount; ++line) {
      out.lines.emplace_back(RecordLine(chart, line));
      ++out.count;
    }
    return out;
  }
  if (line < kRecordLineCount) out.firstLine = line;
  return out;
}

CommentWrite WriteGroupComments(ChartBuffers& chart, const GroupComments& old,
                                const std::vector<std::string>& comments) {
  if (old.firstLine < 0) return CommentWrite::kNoGroup;
  const int first = old.firstLine;
  const int o = old.count;
  const int c = static_cast<int>(comments.size());
  const int used = CountUsedLines(chart.recordLines);
  const int tail = used > first + o ? used - (first + o) : 0;
  // The block a results import keeps at the end of the lines stays put:
  // the lines in use move no further than up to it.
  const int kept = KeptEndBlockStart(chart.recordLines);
  if (first + c + tail > (used <= kept ? kept : kRecordLineCount)) {
    ShowLineCapacityMessage();
    return CommentWrite::kFull;
  }
  const int d = c - o;
  if (d != 0 && tail > 0)
    std::memmove(chart.recordLines[first + c], chart.recordLines[first + o],
                 static_cast<size_t>(tail) * kRecordLineWidth);
  // Lines left behind by a move up are free again.
  for (int line = first + c + tail; line < first + o + tail; ++line)
    std::memset(chart.recordLines[line], ' ', kRecordLineWidth);
  for (int j = 0; j < c; ++j) WriteLine(chart.recordLines[first + j], comments[static_cast<size_t>(j)]);

  if (d == 0) return CommentWrite::kWritten;
  // Every group that starts after this one moved; this group's own entry
  // names a line at or before its comments.
  for (auto& entry : chart.pointers) {
    int line = EntryLine(entry);
    if (line <= first || entry[0] == ' ' || entry[0] == '\0') continue;
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", entry[0], line + d);
    (void)sjis::CopyBounded(entry, kPointerWidth, text);  // "p499" always fits
  }
  return CommentWrite::kWritten;
}

std::vector<std::string> CommentsOfEdits(const std::vector<std::string>& edits) {
  std::vector<std::string> out;
  for (const std::string& text : edits)
    if (!text.empty() && text[0] == '*') out.push_back(text);
  return out;
}
