// The values the loader derives from the fee table const.cst: the chart
// categories, the welfare law numbers and the welfare burden rows. The
// loader (core/reference_tables.h) calls DeriveConstValues when it has read
// const.cst; everyone else reads the values.
#pragma once

#include <cstdint>
#include <string_view>

class TWindow;
struct ItemTable;

// The counter line of category "a" in chart.hed; the counter lines of the
// categories follow it up to ChartHedLastLine.
constexpr int kChartHedFirstCounterLine = 27;
// The line of chart.hed that holds the last category counter.
extern int ChartHedLastLine;
// The category letter of the labour-accident charts, or -1.
extern int LabourAccidentCategoryLetter;
// The law numbers counted as welfare programmes, ended by 0. Never null
// after a load.
extern int* WelfareLawNumbers;

constexpr int kWelfareRowCapacity = 50;
struct WelfareBurdenRow {
  int32_t programme;         // sort key; matched against the payer numbers
  int32_t burden;            // 0-9 tenths; 10 the chart's ratio; above 10 yen
  int32_t rounding;          // non-zero: the share is rounded again
  int32_t visitLimit;        // visits in a month beyond which the share is 0
  int32_t receiptValue;      // read by the receipt side
  int32_t monthlyLimits[4];  // limit categories 1 to 4; [0] non-zero: the programme has categories
};
struct WelfareBurdenTable {
  WelfareBurdenRow rows[kWelfareRowCapacity];
  int count;
};
// Sorted by programme number, largest first; among equal numbers the later
// line of const.cst first.
extern WelfareBurdenTable WelfareBurdenRows;

// Sets ChartHedLastLine, LabourAccidentCategoryLetter, WelfareLawNumbers and
// WelfareBurdenRows from the loaded const.cst. The category, law and welfare
// records get their whole line back (their first blank was cut to NUL).
// fileText is the file the table was read from: the law numbers and the
// welfare rows are read from its whole lines, which may run past a record.
void DeriveConstValues(TWindow* owner, ItemTable& table, std::string_view fileText);
// The values of a program without const.cst; frees the law numbers.
void ResetConstValues();
