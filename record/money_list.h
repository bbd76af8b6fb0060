// The month's money list "mony<yy><mm>.csv": one line per stored visit with
// the day, the patient, the chart and what the visit was worth and charged.
// The own work folder's list is the master; every other work folder holds a
// byte-for-byte copy of it.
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

// Appends the line of a stored visit to the own work folder's list of the
// month, creating it with its heading, then copies the list over every other
// work folder's. False (after a message) when the own list cannot be
// written; a mirror that cannot be written is reported and skipped.
[[nodiscard]] bool AppendMoneyCsv(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                                  const VisitTotals& totals);
