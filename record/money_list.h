// The month's money list "mony<yy><mm>.csv": one line per stored visit with
// the day, the patient, the chart and what the visit was worth and charged.
// Every work folder's list holds every PC's lines (core/shared_list.h).
#pragma once

#include "core/chart_buffers.h"
#include "core/shared_list.h"
#include "core/visit_totals.h"

#include <string>

class TWindow;

// "mony%02d%02d.csv" of a two-digit year and a month.
std::string MoneyListName(int year, int month);

// The line of a visit in the list of its month (",day,name,file number,
// points,yen"), with the list's name and the heading that starts the list
// (the year's last two digits and the month, then two empty lines). The
// month is the chart month (yyyy or yy, and m); the file number is header
// line 0 from its third character up to "(", "#" or its end. The visit
// store hands it to SendFile, which appends it once the chart is stored.
SharedListLine MoneyListLine(const ChartBuffers& chart, int year, int month, int day, const VisitTotals& totals);

// Whether the own work folder's list already holds the line (a stored
// visit opened again and stored as it was has its line there).
bool MoneyListHolds(const SharedListLine& line);

// Adds the line of a stored visit to the list of the month in every work
// folder, creating it with its heading, and brings each folder's list level
// with the others'. False (after a message) when the own list cannot be
// written; a mirror that cannot be written is reported and skipped.
[[nodiscard]] bool AppendMoneyCsv(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                                  const VisitTotals& totals);
