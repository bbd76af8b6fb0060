// The open visit's drug groups as the prescription slip and the drug CSV
// read them: where the visit begins in the record text, the year and month
// of its month block, and each oral, as-needed and external item with the
// record lines of its group.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

// The open visit: the last "!" of the record text's first length bytes, or
// -1 when there is none.
int FindOpenVisit(const ChartBuffers& chart, int length);

// The year * 100 + month of the month block the byte at position belongs
// to (its header "?" 8 flags "YY M"), -1 when the header holds none.
long VisitYearMonth(const ChartBuffers& chart, int position);

// The number after the "!" at visitStart.
int VisitDay(const ChartBuffers& chart, int visitStart);

// One drug item of the visit: "#", kind p, s or c, an optional "-", the
// group's ordinal, and the rest of the item up to the next "#" (or "?", "!",
// 0x04, 0x1A).
struct DrugItem {
  char kind = 0;
  int ordinal = 0;
  int position = 0;        // of the kind letter in the record text
  std::string_view text;   // the item from its kind letter to its end
  long days = -1;          // the number after its "*", -1 when it has none
  int firstLine = -1;      // the group's first record line, -1 when not found
  int summaryLine = -1;    // the group's first line that begins with a blank
};

// The drug items of the visit, in order, from visitStart up to length or
// the first item of kind stopKind1 or stopKind2 (0: none). Items of other
// kinds are passed over.
std::vector<DrugItem> VisitDrugItems(const ChartBuffers& chart, int visitStart, int length, char stopKind1,
                                     char stopKind2);

// A record line as a view up to its NUL.
std::string_view RecordLine(const ChartBuffers& chart, int index);

// The usage stored on a group's summary line: after the points that begin
// at column 1, the marks (narcotic "w" or "x", home use "z"), then "b" and
// the text.
struct StoredUsage {
  bool narcotic = false;
  bool hasUsage = false;     // "b" follows the points (and the mark)
  bool nothingAfter = false; // the points and marks end the line
  size_t afterPoints = 0;    // where "b" or the end follows the points and marks
  std::string_view text;     // the usage
};
StoredUsage ReadStoredUsage(std::string_view summaryLine);
