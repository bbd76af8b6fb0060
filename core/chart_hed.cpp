#include "core/chart_hed.h"

#include "core/chart_header.h"
#include "core/folder_services.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

char ChartHedLines[kChartHedMaxLines][kChartHedWidth];

namespace {

// Guards ChartHedLines and the own chart.hed between the user-interface
// thread and the receive thread.
std::mutex g_lock;

const char kCannotOpen[] = "chart.hed がひらけません。\nプログラム終了して原因を調べて下さい";

enum class HedResult { kOk, kCannotRead, kLineTooLong, kTooManyLines };

// The number that a counter line (or a chart's place) holds from column 3;
// a damaged line's digits are held at kDigitsCap, so the sum never overflows.
long NumberFromColumn3(std::string_view line) {
  size_t position = 3;
  return line.size() <= position ? 0 : ReadDigits(line, position);
}

// The counter sum of a chart.hed text. A line feed ends a line (the CR
// before it belongs to the line end), 0x1A or the end of the data ends the
// text. Empty lines are lines: the labels of unused header lines are empty.
long CounterSum(std::string_view text) {
  TableLines each(TableTextBody(text));
  std::string_view line;
  long sum = 0;
  for (int i = 0; i < ChartHedLastLine && each.Next(line); ++i) {
    if (i >= kChartHedFirstCounterLine) sum += NumberFromColumn3(line);
  }
  return sum;
}

// The counter lines of a chart.hed text that make the sum.
ChartCounters CountersOf(std::string_view text) {
  ChartCounters counters;
  counters.read = true;
  TableLines each(TableTextBody(text));
  std::string_view line;
  for (int i = 0; i < ChartHedLastLine && each.Next(line); ++i) {
    if (i >= kChartHedFirstCounterLine) counters.lines.emplace_back(line);
  }
  return counters;
}

std::string OwnChartHedPath() { return std::string(Settings.wpath[0]) + "chart.hed"; }

// The name of the lock under which a folder's chart.hed is read and written
// back.
const char kLockName[] = "chart.hed";

// The table line of the counter of the category of a place ("k\\k123"), or -1
// when the place names no category and number.
int CounterLineOf(std::string_view place) {
  char letter = place.empty() ? '\0' : place[0];
  if (letter < 'a' || letter > 'z' || place.size() < 4 || place[1] != '\\' || place[3] < '0' || place[3] > '9') {
    return -1;
  }
  return kChartHedFirstCounterLine + (letter - 'a');
}

// A counter line raised for the chart at place: the next number becomes the
// chart's number + 1 unless the line is already above it. A counter never
// goes back: the numbers between would be handed out again.
std::string RaisedCounterLine(std::string_view counter, std::string_view place) {
  long number = NumberFromColumn3(place);
  long current = NumberFromColumn3(counter);
  if (current > number) return std::string(counter);
  std::string out;
  if (counter.size() >= 3) {
    out.assign(counter.substr(0, 3));
  } else {
    out = {place[0], '\\', place[0]};
  }
  return out + std::to_string(number + 1);
}

// Where each line of a file's text lies: from its first byte to the "\r\n"
// or "\n" that ends it (not included), up to 0x1A or the end of the text.
struct LineSpan {
  size_t begin, end;
};
std::vector<LineSpan> SplitLines(std::string_view text) {
  size_t bodyEnd = TableTextBody(text).size();
  std::vector<LineSpan> lines;
  for (size_t at = 0; at < bodyEnd;) {
    size_t feed = text.find('\n', at);
    size_t next = feed == std::string_view::npos || feed >= bodyEnd ? bodyEnd : feed + 1;
    size_t end = feed == std::string_view::npos || feed >= bodyEnd ? bodyEnd : feed;
    if (end > at && text[end - 1] == '\r') --end;
    lines.push_back({at, end});
    at = next;
  }
  return lines;
}

// Reads the own chart.hed into table (all of it or nothing). Caller holds
// g_lock. badLine receives the 1-based number of an over-long line.
HedResult LoadTable(char (&table)[kChartHedMaxLines][kChartHedWidth], int& badLine) {
  std::string text;
  if (!files::ReadFile(OwnChartHedPath(), text)) return HedResult::kCannotRead;
  std::string_view body = TableTextBody(text);
  if (CountTableLines(body) > static_cast<size_t>(kChartHedMaxLines - 1)) return HedResult::kTooManyLines;
  char read[kChartHedMaxLines][kChartHedWidth] = {};
  TableLines each(body);
  std::string_view line;
  int n = 0;
  for (; each.Next(line); ++n) {
    if (line.size() >= static_cast<size_t>(kChartHedWidth)) {
      badLine = n + 1;
      return HedResult::kLineTooLong;
    }
    std::memcpy(read[n], line.data(), line.size());
  }
  read[n][0] = kEofByte;
  std::memcpy(table, read, sizeof read);
  return HedResult::kOk;
}

void ShowReadFailure(HedResult result, int badLine) {
  char text[160];
  switch (result) {
    case HedResult::kOk: return;
    case HedResult::kCannotRead: MessageBox(nullptr, kCannotOpen, "", MB_OK); return;
    case HedResult::kLineTooLong:
      std::snprintf(text, sizeof text, "chart.hed の %d 行目が長すぎます。", badLine);
      break;
    case HedResult::kTooManyLines:
      std::snprintf(text, sizeof text, "chart.hed の行が多すぎます。");
      break;
  }
  MessageBox(nullptr, text, "エラー", MB_OK);
}

int LinesBeforeEndMark(const char (&table)[kChartHedMaxLines][kChartHedWidth]) {
  int n = 0;
  while (n < kChartHedMaxLines && table[n][0] != kEofByte) ++n;
  return n;
}

std::string TableText(const char (&table)[kChartHedMaxLines][kChartHedWidth]) {
  std::string out;
  int n = LinesBeforeEndMark(table);
  for (int i = 0; i < n; ++i) {
    out.append(table[i], strnlen(table[i], kChartHedWidth - 1));
    out.append("\r\n");
  }
  out.push_back(kEofByte);
  return out;
}

}  // namespace

bool ReadChartHed(ChartHedMessages messages) {
  HedResult result;
  int badLine = 0;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    result = LoadTable(ChartHedLines, badLine);
  }
  if (result != HedResult::kOk && messages == ChartHedMessages::kShow) ShowReadFailure(result, badLine);
  return result == HedResult::kOk;
}

namespace {

// Raises the own counter lines through raise(table) under the folder's lock:
// it changes the lines it must in the copy it is given and returns false
// (after its message) when it cannot. The table changes only once the file
// is written.
template <typename Raise>
int RaiseOwnCounters(ChartHedMessages messages, Raise raise) {
  bool show = messages == ChartHedMessages::kShow;
  // Another PC raises counters in our chart.hed too (we are its mirror): the
  // read and the write hold the folder's lock, so neither undoes the other.
  files::FolderLock folderLock(Settings.wpath[0], kLockName);
  std::unique_lock<std::mutex> guard(g_lock);
  int badLine = 0;
  HedResult read = LoadTable(ChartHedLines, badLine);
  if (read != HedResult::kOk) {
    guard.unlock();
    if (show) ShowReadFailure(read, badLine);
    return -1;
  }
  char next[kChartHedMaxLines][kChartHedWidth];
  std::memcpy(next, ChartHedLines, sizeof next);
  std::string refusal;
  if (!raise(next, refusal)) {
    guard.unlock();
    if (show && !refusal.empty()) MessageBox(nullptr, refusal.c_str(), "エラー", MB_OK);
    return -1;
  }
  if (std::memcmp(next, ChartHedLines, sizeof next) == 0) return 1;
  if (!files::ReplaceFile(OwnChartHedPath(), TableText(next))) {
    guard.unlock();
    if (show) MessageBox(nullptr, kCannotOpen, "chedchg", MB_OK);
    return -1;
  }
  std::memcpy(ChartHedLines, next, sizeof next);
  return 1;
}

}  // namespace

int RaiseChartCounterPast(std::string_view place, ChartHedMessages messages) {
  return RaiseOwnCounters(messages, [place](char (&next)[kChartHedMaxLines][kChartHedWidth], std::string& refusal) {
    int line = CounterLineOf(place);
    if (line < 0 || line >= LinesBeforeEndMark(next)) {
      char text[160];
      std::snprintf(text, sizeof text, "chart.hed に %s の番号の行がありません。", sjis::Cut(place, 40).c_str());
      refusal = text;
      return false;
    }
    std::string raised = RaisedCounterLine(next[line], place);
    std::snprintf(next[line], kChartHedWidth, "%s", raised.c_str());
    return true;
  });
}

int BumpChartCounter(const char header[][kHeaderWidth], ChartHedMessages messages) {
  return RaiseChartCounterPast(ChartHeader(header).ChartName(), messages);
}

long ChartCounters::Sum() const {
  if (!read) return -1;
  long sum = 0;
  for (const std::string& line : lines) sum += NumberFromColumn3(line);
  return sum;
}

long ChartCounters::NextNumber(std::string_view place) const {
  int line = CounterLineOf(place);
  size_t at = static_cast<size_t>(line - kChartHedFirstCounterLine);
  if (line < 0 || at >= lines.size()) return -1;
  return NumberFromColumn3(lines[at]);
}

bool SameCounters(const ChartCounters& a, const ChartCounters& b) {
  if (!a.read || !b.read || a.lines.size() != b.lines.size()) return false;
  for (size_t i = 0; i < a.lines.size(); ++i) {
    if (NumberFromColumn3(a.lines[i]) != NumberFromColumn3(b.lines[i])) return false;
  }
  return true;
}

long PlaceNumber(std::string_view place) { return NumberFromColumn3(place); }

bool ReadChartCounters(const char* folder, ChartCounters& out, ChartHedMessages messages) {
  out = ChartCounters();
  if (files::SameFolder(folder, Settings.wpath[0])) {
    HedResult result;
    int badLine = 0;
    {
      std::lock_guard<std::mutex> guard(g_lock);
      result = LoadTable(ChartHedLines, badLine);
      if (result == HedResult::kOk) out = CountersOf(TableText(ChartHedLines));
    }
    if (result != HedResult::kOk && messages == ChartHedMessages::kShow) ShowReadFailure(result, badLine);
    return result == HedResult::kOk;
  }
  std::string text;
  if (!files::ReadFile(std::string(folder) + "chart.hed", text)) return false;
  out = CountersOf(text);
  return true;
}

namespace {

// A mirror's counter line may be taken into ours only when it is the counter
// of the same category: its first three characters are ours ("k\k").
bool SameCategoryLine(std::string_view theirs, std::string_view ours) {
  return theirs.size() >= 3 && ours.size() >= 3 && theirs.substr(0, 3) == ours.substr(0, 3);
}

}  // namespace

MirrorHed RaiseOwnCountersTo(const char* mirror) {
  std::string text;
  if (!files::ReadFile(std::string(mirror) + "chart.hed", text)) return {MirrorHedResult::kOutOfStep, -1};
  ChartCounters theirs = CountersOf(text);
  long sum = theirs.Sum();
  bool laidOutAsOurs = true;
  int raised = RaiseOwnCounters(ChartHedMessages::kQuiet, [&](char (&next)[kChartHedMaxLines][kChartHedWidth],
                                                                std::string&) {
    int ours = LinesBeforeEndMark(next);
    for (size_t i = 0; i < theirs.lines.size(); ++i) {
      int line = kChartHedFirstCounterLine + static_cast<int>(i);
      const std::string& their = theirs.lines[i];
      if (line >= ours || !SameCategoryLine(their, next[line])) {
        laidOutAsOurs = false;
        return false;
      }
      if (NumberFromColumn3(their) > NumberFromColumn3(next[line])) {
        std::string raisedLine = std::string(next[line], 3) + std::to_string(NumberFromColumn3(their));
        if (raisedLine.size() >= static_cast<size_t>(kChartHedWidth)) continue;
        std::snprintf(next[line], kChartHedWidth, "%s", raisedLine.c_str());
      }
    }
    return true;
  });
  if (raised == 1) return {MirrorHedResult::kWritten, sum};
  return {laidOutAsOurs ? MirrorHedResult::kCannotWrite : MirrorHedResult::kOutOfStep, sum};
}

MirrorHed RaiseMirrorCounter(const char* mirror, std::string_view place, const ChartCounters& expected) {
  int line = CounterLineOf(place);
  files::FolderLock folderLock(mirror, kLockName);
  std::string path = std::string(mirror) + "chart.hed";
  std::string text;
  if (!files::ReadFile(path, text)) return {MirrorHedResult::kOutOfStep, -1};
  ChartCounters theirs = CountersOf(text);
  std::vector<LineSpan> lines = SplitLines(text);
  if (!SameCounters(theirs, expected) || line < 0 || static_cast<size_t>(line) >= lines.size()) {
    return {MirrorHedResult::kOutOfStep, theirs.Sum()};
  }
  long sum = theirs.Sum();
  const LineSpan& at = lines[static_cast<size_t>(line)];
  std::string_view old(text.data() + at.begin, at.end - at.begin);
  std::string raised = RaisedCounterLine(old, place);
  if (raised == old) return {MirrorHedResult::kWritten, sum};
  text.replace(at.begin, at.end - at.begin, raised);
  if (!files::ReplaceFile(path, text)) return {MirrorHedResult::kCannotWrite, sum};
  return {MirrorHedResult::kWritten, sum};
}

MirrorHed LevelMirrorChartHed(const char* mirror) {
  files::FolderLock folderLock(mirror, kLockName);
  std::string path = std::string(mirror) + "chart.hed";
  std::string text;
  if (!files::ReadFile(path, text)) return {MirrorHedResult::kOutOfStep, -1};
  ChartCounters theirs = CountersOf(text);
  long sum = theirs.Sum();

  char merged[kChartHedMaxLines][kChartHedWidth];
  {
    std::lock_guard<std::mutex> guard(g_lock);
    std::memcpy(merged, ChartHedLines, sizeof merged);
  }
  int ours = LinesBeforeEndMark(merged);
  for (size_t i = 0; i < theirs.lines.size(); ++i) {
    int line = kChartHedFirstCounterLine + static_cast<int>(i);
    const std::string& their = theirs.lines[i];
    if (line >= ours || !SameCategoryLine(their, merged[line])) return {MirrorHedResult::kOutOfStep, sum};
    bool theirsAhead = NumberFromColumn3(their) > NumberFromColumn3(merged[line]);
    if (theirsAhead && their.size() < static_cast<size_t>(kChartHedWidth)) {
      std::memset(merged[line], 0, kChartHedWidth);
      std::memcpy(merged[line], their.data(), their.size());
    }
  }
  if (!files::ReplaceFile(path, TableText(merged))) return {MirrorHedResult::kCannotWrite, sum};
  return {MirrorHedResult::kWritten, sum};
}

long ChartCounterSum(const char* folder, ChartHedMessages messages) {
  if (files::SameFolder(folder, Settings.wpath[0])) {
    HedResult result;
    int badLine = 0;
    long sum = -1;
    {
      std::lock_guard<std::mutex> guard(g_lock);
      result = LoadTable(ChartHedLines, badLine);
      if (result == HedResult::kOk) sum = CounterSum(TableText(ChartHedLines));
    }
    if (result != HedResult::kOk && messages == ChartHedMessages::kShow) ShowReadFailure(result, badLine);
    return sum;
  }
  std::string text;
  if (!files::ReadFile(std::string(folder) + "chart.hed", text)) return -1;
  return CounterSum(text);
}

std::string ChartHedFileText() {
  std::lock_guard<std::mutex> guard(g_lock);
  return TableText(ChartHedLines);
}
