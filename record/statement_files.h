// The two files the statement programs read, written at every computation
// of a visit into the program's current folder: "meisai.txt", the visit's
// points by category and its co-payment, and "meistemp", the chart holding
// only the visit's month header and the visit itself.
#pragma once

#include "core/chart_buffers.h"

class TWindow;

// The categories of a statement, in the order of its columns.
enum StatementCategory {
  kConsultation,
  kManagement,
  kHomeCare,
  kMedication,
  kInjection,
  kTreatment,
  kSurgery,
  kExamination,
  kPathology,
  kImaging,
  kOther,
  kStatementCategoryCount
};

struct StatementValues {
  int points[kStatementCategoryCount] = {};
  int total = 0;
  int copayment = 0;  // rounded, as shown
};

// meisai.txt for the visit of day `day` in the chart month (two-digit year
// and month); publicPart, when not null, adds the public-expense part's
// lines. False (after a message) when it cannot be written.
[[nodiscard]] bool WriteStatementSummary(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                                         const StatementValues& visit, const StatementValues* publicPart);

// meistemp: the chart's sections as a chart file holds them, with the record
// text cut to the month header and the visit whose "!" stands at visitStart
// (through the 0x1A after it). False (after a message) when it cannot be
// written.
[[nodiscard]] bool WriteStatementChart(TWindow* owner, const ChartBuffers& chart, int visitStart);
