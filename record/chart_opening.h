// Opening a patient's chart for the day's visits: what the chart-number
// input handed back, and what happens to a chart before its month is shown
// (a chart of an earlier month starts this month's record, a chart of
// another folder loses the diseases of its month only, the inquiry program
// gets a copy without the record text). Plain functions over the chart, so
// the tests call them without a window.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

// The text of the chart-number input: a chart name, and after a "/" the
// options, each letter counted wherever it stands after the name. The name
// ends at the first "/" or blank when a "/" is there; without a "/" the
// whole text is the name and there are no options.
struct PatientSelection {
  std::string name;
  int tidy = 0;           // "f": the record text kept, last month's groups carried over
  int cancelCare = 0;     // "t": the comprehensive-care marks of the month cancelled
  int inquiry = 0;        // "s": the chart handed to the inquiry program
  int newMonthBlock = 0;  // "l": a new month block begins in the record text
};
PatientSelection ReadPatientSelection(std::string_view text);

// A chart of an earlier month becomes this month's chart: the record lines
// in use stay (last month's groups, for repeating), the lines after them
// are blanked, and the record text is a new month, "?00000000" and 0x1A.
void StartNewMonth(ChartBuffers& chart);

// The length of the stored record text for a new visit: up to its 0x1A,
// without the 0x04 before it, where the next visit's opener goes.
int StoredRecordLength(const ChartBuffers& chart);

// Begins a new month block at the end of the record text: 0x04 over the end
// marker, "?" and eight "0"; the length ends after them. Only when the last
// block holds more than its month header; false (nothing changed) otherwise
// or when it does not fit.
bool BeginMonthBlock(ChartBuffers& chart, int& length);

// Where a chart's file lies and where in it its record text begins (byte
// and line counted from 1), as the chart's reader found them.
struct RecordTextPlace {
  std::string file;
  size_t byte = 0;
  int line = 0;
};

// Empty when a visit can be stored after the record text without losing or
// misplacing what it holds. Otherwise the message that names the chart's file
// and the byte and line where the text goes wrong: a 0x04 that neither ends
// the text nor goes on with a month block or a public part's "#G" (every
// reader that stops at it misses what follows), or a text cut in the middle
// of a visit or before its end marker (the next visit would be written into
// the cut one). A visit malformed inside the month is none of these: the
// month goes on after it.
std::string RecordTextDamage(const ChartBuffers& chart, const RecordTextPlace& place);

// The message for a chart the reader found damaged (section and place as
// the reader gives them).
std::string DamagedChartMessage(const std::string& file, const char* section, size_t byte, int line,
                                const char* what = nullptr);

// The diseases of one month only (marked "*") leave a chart read from
// another folder or a closed month; the records below move up.
void RemoveMonthOnlyDiseases(ChartBuffers& chart);

// The eight monthly flags of the record text: those after its last "?"
// before length.
void ReadMonthlyFlags(const ChartBuffers& chart, int length, char (&flags)[8]);

// The file the inquiry program reads: the header lines 0 to 23, "$", the
// diseases, "%", the record lines, "&", the pointers, one a line with CR
// LF; no record text.
std::string InquiryFileText(const ChartBuffers& chart);
