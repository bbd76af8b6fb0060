#include "core/chart_hed.h"

#include "core/folder_services.h"
#include "core/reference_tables.h"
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

std::string OwnChartHedPath() { return std::string(Settings.wpath[0]) + "chart.hed"; }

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

int BumpChartCounter(const char header[][kHeaderWidth], ChartHedMessages messages) {
  std::string_view place(header[0], strnlen(header[0], kHeaderWidth));
  char letter = place.empty() ? '\0' : place[0];
  long number = NumberFromColumn3(place);
  bool show = messages == ChartHedMessages::kShow;
  char text[160];

  std::unique_lock<std::mutex> guard(g_lock);
  int badLine = 0;
  HedResult read = LoadTable(ChartHedLines, badLine);
  if (read != HedResult::kOk) {
    guard.unlock();
    if (show) ShowReadFailure(read, badLine);
    return -1;
  }
  int line = kChartHedFirstCounterLine + (letter - 'a');
  if (letter < 'a' || letter > 'z' || place.size() < 4 || place[1] != '\\' || place[3] < '0' || place[3] > '9' ||
      line >= LinesBeforeEndMark(ChartHedLines)) {
    guard.unlock();
    std::snprintf(text, sizeof text, "chart.hed に %s の番号の行がありません。",
                  std::string(place.substr(0, sjis::SafeCutLength(place, 40))).c_str());
    if (show) MessageBox(nullptr, text, "エラー", MB_OK);
    return -1;
  }

  // Work on a copy: the table changes only when the file has been written.
  char next[kChartHedMaxLines][kChartHedWidth];
  std::memcpy(next, ChartHedLines, sizeof next);
  char* counter = next[line];
  long current = NumberFromColumn3(std::string_view(counter, strnlen(counter, kChartHedWidth - 1)));
  // A chart numbered below the counter (a stale registration, a chart received
  // from a PC out of step) must not lower it: the numbers between would be
  // handed out again and overwrite charts in use.
  long value = std::max(current, number + 1);
  if (strnlen(counter, 3) < 3) {
    counter[0] = letter;
    counter[1] = '\\';
    counter[2] = letter;
  }
  std::snprintf(counter + 3, kChartHedWidth - 3, "%ld", value);

  if (!files::ReplaceFile(OwnChartHedPath(), TableText(next))) {
    guard.unlock();
    if (show) MessageBox(nullptr, kCannotOpen, "chedchg", MB_OK);
    return -1;
  }
  std::memcpy(ChartHedLines, next, sizeof next);
  return 1;
}

long ChartCounterSum(const char* folder, ChartHedMessages messages) {
  if (SameFolder(folder, Settings.wpath[0])) {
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
