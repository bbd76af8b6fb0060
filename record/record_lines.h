// The shared services over a chart's record lines and pointer entries: a
// group of record lines is found through its pointer entry (kind letter and
// first line), and the month's record text names groups by kind letter and
// ordinal. Also the marker check and the point totals of one visit, the
// sorted line table and the laboratory item names.
//
// Every function here keeps inside the arrays it is given: a line index
// outside them is refused (with the capacity message where the user can do
// something about it), never written.
#pragma once

#include "core/chart_buffers.h"
#include "core/visit_totals.h"

#include <cstddef>

class TWindow;

constexpr int kLineTableWidth = 53;
constexpr int kLineTableCapacity = 4000;
// Words of a wrapped text end by this column; the blank after them may
// stand in it.
constexpr int kWrapColumn = 67;

// The index of the first line that begins with two blanks, or count.
int CountUsedLines(const char* lines, int count, int width);
inline int CountUsedLines(const char (&lines)[kRecordLineCount][kRecordLineWidth]) {
  return CountUsedLines(&lines[0][0], kRecordLineCount, kRecordLineWidth);
}

// The number of entries of the kind up to the first free entry, or -1 when
// all 150 entries are in use.
int CountPointers(char kind, const char pointers[][kPointerWidth]);
// The first record line of the n-th group (from 1) of the kind, or -1 when
// there is no such group or its entry names no line of the record lines.
int FindPointer(char kind, int n, const char pointers[][kPointerWidth]);

// 0 when index is a record line (0 to 499); else -1 after the message that
// the record lines are full.
[[nodiscard]] int CheckLineCapacity(int index);
// That message alone, for a writer that finds the room short before it
// begins (a group is stored whole or not at all).
void ShowLineCapacityMessage();

// Appends word and one blank at column of line; wraps first when the word
// would pass column 67: downward for the kind "i", upward for any other.
// A word too long for a line is cut at the line's width. 0, or -1 (after the
// capacity message) when the wrap would leave the lines or enter a line in
// use; nothing is written then.
[[nodiscard]] int AppendWordToLines(char lines[][kRecordLineWidth], const char* word, int& column, int& line, char kind);

// Writes the remark group of a visit ("g"): asks the text when remark is
// empty (remark has remarkSize bytes), writes it full width, 24 characters a
// line, from the first free line, closes the group with " *" and adds
// its pointer entry. Returns the group's ordinal, or -1 when the user
// cancelled or the group does not fit (message shown); then nothing changed.
[[nodiscard]] int AddRemarkLine(TWindow* owner, ChartBuffers& chart, int position, char* remark, size_t remarkSize);

// The check of the "#" item markers before a chart is stored. 0, or -1 after
// a message. size bounds the walk (the record text's buffer). It looks at the
// bytes rather than reading the grammar: the text may be damaged, the message
// shows it up to the faulty letter, and the check ends, passing, at the first
// letter that may follow without a "#" (a repeated kind letter, a code letter
// of "f" or "r", "b" after "i").
[[nodiscard]] int CheckRecordMarkers(const char* text, size_t size, const char header[][kHeaderWidth]);

// The check before a chart is stored with a record text the daily record
// wrote: the text must read back through the record's own reader and pass
// the marker check. A text that does not is never stored: the clerk is told
// what is wrong and that the chart stays as it was in every folder, and the
// result is false.
[[nodiscard]] bool RecordTextStorable(TWindow* owner, const char* text, const char header[][kHeaderWidth]);

enum class SumMode { kWholeVisit = 0, kAfterPublicPart = 1 };
// Fills the totals of the visit whose text ends at position, open or closed
// (from the visit's "!"; with kAfterPublicPart from just after its "#G"). The
// items are those visit_stream::ReadVisitEndingAt reads: a damaged visit is
// summed up to the damage.
void SumRecordPoints(VisitTotals& totals, const char header[][kHeaderWidth], const char* text, int position,
                     SumMode mode = SumMode::kWholeVisit);

// Inserts in byte order into a table of 53-byte records (record 0 a
// heading, an end record beginning with 0x1A). Returns the index where the
// caller writes the line (the records from there on moved down by one), the
// negated index of an equal line (nothing moved), or 0 when the table is full.
[[nodiscard]] int InsertSortedLine(char table[][kLineTableWidth], const char* line, int capacity = kLineTableCapacity);

// One laboratory item name per output line, from the lines of the
// examination group that begins at firstLine: up to the first line that
// begins with a blank or "*". Returns the number of output lines written (at
// most outputCount).
int ExpandLabItems(char output[][kLineTableWidth], int outputCount, const char lines[][kRecordLineWidth],
                   int lineCount, int firstLine);
