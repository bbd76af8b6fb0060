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

// Reads one chart from bytes, which start at the chart and run to the end of
// the file or of the chart's pack entry (a 0x03 ends the record text).
// Clears the buffers first. Returns ChartSection::None, or the first section
// that is damaged: a missing marker, a line longer than its slot, more lines
// than the section has, or a record text larger than its buffer. Nothing is
// ever written outside the buffers; after a failure they hold a partial chart
// that must not be stored.
ChartSection ParseChartFile(std::string_view bytes, ChartBuffers& chart);

