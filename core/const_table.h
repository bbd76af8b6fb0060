// The values the loader derives from the fee table const.cst: the chart
// categories, the welfare law numbers and the welfare burden rows.
#pragma once

class TWindow;
struct ItemTable;

// Sets ChartHedLastLine, LabourAccidentCategoryLetter, WelfareLawNumbers and
// WelfareBurdenRows from the loaded const.cst. The category, law and welfare
// records get their whole line back (their first blank was cut to NUL).
void DeriveConstValues(TWindow* owner, ItemTable& table);
// The values of a program without const.cst; frees the law numbers.
void ResetConstValues();
