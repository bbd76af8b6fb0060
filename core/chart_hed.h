// The own work folder's chart.hed in memory: the labels of the chart header
// lines (lines 0 to 26) and one counter line per chart category (line 27 for
// "a", 28 for "b", ...), each holding the place of the category's next new
// chart ("k\k124": the number from column 3).
//
// The counters give the chart numbers, and their sum is the token by which
// the store tells whether another PC's work folder is in step with ours. A
// counter therefore only ever moves forward.
//
// The table is program-wide. The receive thread raises counters too, so the
// functions here serialise their use of the table and of the own file; a
// window that only shows the labels reads ChartHedLines directly.
#pragma once

#include "core/chart_buffers.h"
#include "core/const_table.h"

#include <string>
#include <string_view>
#include <vector>

constexpr int kChartHedWidth = 50;             // text and NUL
// Labels, a counter for every letter "a" to "z", two spare lines and the
// line that carries the end mark.
constexpr int kChartHedMaxLines = kChartHedFirstCounterLine + 26 + 3;

// After the last line read, the next line begins with 0x1A (the end mark).
extern char ChartHedLines[kChartHedMaxLines][kChartHedWidth];

// The counter line of category "a" is kChartHedFirstCounterLine, and which
// counter lines count is ChartHedLastLine (core/const_table.h, derived from
// const.cst): the counter on that line is not part of the sum.

// Whether a failure shows its message box. The receive thread never shows
// one and passes kQuiet.
enum class ChartHedMessages { kShow, kQuiet };

// Reads "<own work folder>chart.hed" into ChartHedLines. A file that cannot
// be read, or one that does not fit the table, leaves the table as it was,
// shows why (unless kQuiet) and gives false.
[[nodiscard]] bool ReadChartHed(ChartHedMessages messages = ChartHedMessages::kShow);

// Raises the counter of the category of a new chart whose place is in
// header line 0 ("k\k123" with or without its suffix) to the chart's number
// + 1, unless the counter is already above it, and rewrites the own
// chart.hed. 1 on success; -1 (after a message, unless kQuiet) when the file
// could not be read or written or the header names no counter line; then
// neither the table nor the file has changed.
[[nodiscard]] int BumpChartCounter(const char header[][kHeaderWidth], ChartHedMessages messages = ChartHedMessages::kShow);

// The counter sum of a work folder (the numbers of the counter lines 27 to
// ChartHedLastLine - 1 of its chart.hed), or -1 when its chart.hed cannot be
// read. For the own work folder the table is read again first.
long ChartCounterSum(const char* folder, ChartHedMessages messages = ChartHedMessages::kShow);

// The counter lines of a work folder's chart.hed that make its counter sum,
// as read. Two folders are in step when every one of these lines holds the
// same number in both: equal sums say nothing, as two PCs that registered in
// different categories during an outage have equal sums and different
// tables.
struct ChartCounters {
  bool read = false;  // false: the chart.hed could not be read, and in step with nothing
  std::vector<std::string> lines;
  long Sum() const;  // -1 when not read
  // The number a category's counter line holds (the next free number there),
  // for the category of a place ("k\k123"); -1 when there is no such line.
  long NextNumber(std::string_view place) const;
};
bool SameCounters(const ChartCounters& a, const ChartCounters& b);

// Reads a work folder's counters; false when its chart.hed cannot be read.
// For the own work folder the table is read again first (and a failure is
// shown unless kQuiet).
[[nodiscard]] bool ReadChartCounters(const char* folder, ChartCounters& out,
                                     ChartHedMessages messages = ChartHedMessages::kShow);

// The number a place names from column 3 ("k\k123" -> 123).
long PlaceNumber(std::string_view place);

// Raises the own folder's counter of the category of a place past the
// place's number, as BumpChartCounter does for a chart's header: for a number
// that another folder has taken. 1, or -1 as BumpChartCounter.
[[nodiscard]] int RaiseChartCounterPast(std::string_view place, ChartHedMessages messages = ChartHedMessages::kShow);

// Raises each counter of the own folder to the mirror's where the mirror's is
// ahead: numbers another PC handed out are never handed out here again. Only
// counter lines of the same category as ours are taken. kOutOfStep when the
// mirror's chart.hed cannot be read or is not laid out as ours (sum as found);
// kCannotWrite when the own file cannot be written.
enum class MirrorHedResult { kWritten, kOutOfStep, kCannotWrite };
struct MirrorHed {
  MirrorHedResult result;
  long sum;  // the mirror's counter sum as found
};
[[nodiscard]] MirrorHed RaiseOwnCountersTo(const char* mirror);

// Raises, in the mirror's chart.hed, only the counter line of the category of
// the chart whose place is given ("k\k123"), to the chart's number + 1
// unless it is already above; every other byte of the file stays as it was,
// and no counter is ever lowered. Done only when the mirror's counters are
// those given (our own before the chart was counted), line by line; else
// kOutOfStep and nothing is written. The check and the write hold the
// mirror's lock.
[[nodiscard]] MirrorHed RaiseMirrorCounter(const char* mirror, std::string_view place, const ChartCounters& expected);

// Brings a mirror level with our chart.hed: the labels are ours; each counter
// is the larger of ours and the mirror's, so a mirror that went its own way
// during an outage keeps the numbers it handed out. kOutOfStep when the
// mirror's chart.hed cannot be read or is not laid out as ours.
[[nodiscard]] MirrorHed LevelMirrorChartHed(const char* mirror);

// The bytes of chart.hed as the table stands: every line up to the end mark
// (empty lines included), each with CR LF, then 0x1A.
std::string ChartHedFileText();
