// The month's money list "mony<yy><mm>.csv": one line per stored visit with
// the day, the patient, the chart and what the visit was worth and charged.
// The own work folder's list is the master; every other work folder holds a
// byte-for-byte copy of it.
#pragma once

#include "core/chart_buffers.h"
#include "core/visit_totals.h"

#include <string>

class TWindow;

// "mony%02d%02d.csv" of a two-digit year and a month.
std::string MoneyListName(int year, int month);

// Appends the line of a stored visit (",day,name,file number,points,yen") to
// the own work folder's list of the month, creating it with its heading and
// two empty lines, then copies the list over every other work folder's. The
// month is the chart month (yyyy or yy, and m); the file number is header
// line 0 from its third character up to "(" or its end. False (after a
// message) when the own list cannot be written; a mirror that cannot be
// written is reported and skipped.
[[nodiscard]] bool AppendMoneyCsv(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                                  const VisitTotals& totals);
