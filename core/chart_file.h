// The text form of a chart (one patient, one month) and its parts in memory.
//
// File layout, lines ending with CR LF:
//   header lines 0 to 23
//   "$" and the disease records in use
//   "%" and the record lines in use, then the end block
//   "&" and the pointers in use
//   "!" and the record text up to its 0x1A, then 0x1A
// A marker stands at the start of the first line of its section, so an
// empty section gives two markers in a row ("$%"). Anything after the 0x1A
// (the closing mark "*") belongs to the record text when read.
//
// This file knows the bytes only: finding a chart by name and showing
// messages is InputFile's work, writing it into the work folders the chart
// store's.
#pragma once

#include "core/chart_buffers.h"

#include <cstddef>
#include <string>
#include <string_view>

// Blank-fills every line (blanks and a NUL in the last column) and leaves an
// empty record text (0x1A first, blanks after).
void ClearChartBuffers(ChartBuffers& chart);

// Makes recordText (kRecordTextSize bytes) the record text of a month
// without visits: "?00000000", then 0x1A, blanks after it, so that no byte of
// the month before (a closing mark, a visit) stays behind.
void StartEmptyMonth(char* recordText);

// The chart file's bytes for the chart in memory. Each record is written up
// to its NUL; a record without one is cut on a character boundary so that
// the file always reads back.
std::string FormatChartFile(const ChartBuffers& chart);

// The first line of the end block that the record lines keep at their end
// (kRecordLineCount when there is none): writers of new lines stop before it.
int KeptEndBlockStart(const char (&lines)[kRecordLineCount][kRecordLineWidth]);

enum class ChartSection { None, Header, Diseases, RecordLines, Pointers, RecordText };

// The section's name in messages ("頭書", "病名", "処方欄", "ポインタ", "記録").
const char* ChartSectionName(ChartSection section);

// Offsets into the bytes a chart was read from, for messages that tell the
// user where in the file to look.
struct ChartFileOffsets {
  size_t recordText = 0;     // the record text's first byte (after "!")
  size_t recordTextEnd = 0;  // the first byte after it: the 0x03 of a pack entry, or the end
  size_t damage = 0;         // the damaged byte, or the start of the damaged line
};

// Reads one chart from bytes, which start at the chart and run to the end of
// the file or of the chart's pack entry (a 0x03 ends the record text).
// Clears the buffers first. Returns ChartSection::None, or the first section
// that is damaged: a missing marker, a line longer than its slot, more lines
// than the section has, or a record text larger than its buffer. A record
// text that holds a NUL, or anything but closing marks ("*") after its first
// 0x1A, is damaged too: every writer stops at the first of those bytes, so
// storing such a chart would drop what follows it. Nothing is ever written
// outside the buffers; after a failure they hold a partial chart that must
// not be stored. offsets, when given, tells where the parts and the damage lie.
ChartSection ParseChartFile(std::string_view bytes, ChartBuffers& chart, ChartFileOffsets* offsets = nullptr);

