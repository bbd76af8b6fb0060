// The values the loader derives from the fee table const.cst: the chart
// categories, the welfare law numbers and the welfare burden rows.
#pragma once

#include <string_view>

class TWindow;
struct ItemTable;

// Sets ChartHedLastLine, LabourAccidentCategoryLetter, WelfareLawNumbers and
// WelfareBurdenRows from the loaded const.cst. The category, law and welfare
// records get their whole line back (their first blank was cut to NUL).
// fileText is the file the table was read from: the law numbers and the
// welfare rows are read from its whole lines, which may run past a record.
void DeriveConstValues(TWindow* owner, ItemTable& table, std::string_view fileText);
// The values of a program without const.cst; frees the law numbers.
void ResetConstValues();
