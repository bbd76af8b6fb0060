// Drug groups priced from their items: the points of one group from the
// prices of its items in the kind's table, the count of drug kinds that the
// dispensing and prescription fees depend on, the survey of a visit's oral,
// as-needed and external groups, and the reduction of many oral drugs.
//
// Yen are summed exactly, in ten-millionths of a yen (a price has at most
// two decimals, a quantity at most four, oxygen is priced at 1.3 times), so
// 4.06 and 10.95 yen are 15.01 yen and give 2 points, never 1.
#pragma once

#include "core/chart_buffers.h"

#include <cstdint>
#include <string_view>

class TWindow;

// Points of a yen sum: 1 up to 15 yen, 1 more for each 10 yen or part of
// 10 yen above. sum in ten-millionths of a yen.
int PointsOfYen(int64_t sumTenMillionths);

// Points of a group entered in the drug dialog, whose items priced apart
// (class "s") are summed on their own: the main sum as PointsOfYen, then 1
// more for each 10 yen of the separate sum rounded half up, its first 10
// yen falling into the 1 point of a main sum of 15 yen or less. Both sums in
// ten-millionths of a yen.
int DrugGroupPoints(int64_t mainTenMillionths, int64_t separateTenMillionths);

// price times quantity, both as written ("4.06", "1.5"), in ten-millionths
// of a yen; 0 when either does not begin with a digit.
int64_t PriceTimesQuantity(std::string_view price, std::string_view quantity);

// A decimal number as written ("4.06", "1.5", "21"), in ten-thousandths; the
// digits after the fourth decimal are dropped. -1 when text does not begin
// with a digit.
int64_t DecimalTenThousandths(std::string_view text);

// Writes points in place of the number of a summary line of the record
// lines (from column 1), keeping the marker letters after it.
void WriteSummaryPoints(char* line, int points);

// The state the pricing keeps between calls, as the visit holds it.
struct DrugPricing {
  static constexpr int kOralGroupCapacity = 40;
  static constexpr int kEmptyDays = 100;  // the days of an entry not filled

  char currentKind = 0;
  int lateElderly = 0;
  // Of the group last priced: its drug kinds and the once-flags that make
  // items of type "g" and "m" count once per group.
  int techniqueKinds = 0;
  bool countedG = false, countedM = false;
  // 1 when a look-up had to switch the kind's table to its other file.
  int tableVariantSwitched = 0;
  int externalOverLimit = 0;  // external lines at or over their threshold

  struct OralGroup {
    int kinds = 0;
    int days = kEmptyDays;
  };
  OralGroup oralGroups[kOralGroupCapacity];
  int oralGroupCount = 0;
  int asNeededKinds = 0;
  int externalKinds = 0;

  // The points of group n of kind k, or -1 when an item is found in neither
  // of the kind's tables (nothing is written then). With countKinds it also
  // counts the group's kinds and writes the points into its summary line.
  int ComputeItemPoints(TWindow* owner, ChartBuffers& chart, char kind, int n, bool countKinds);
  void CountTechnique(char typeLetter);

  // Surveys the "#p", "#s" and "#c" items of the record text between two
  // positions: the oral groups by days (ascending, a group after those of the
  // same days), the kinds of the as-needed and the external groups. Each
  // group is priced again (its summary line rewritten).
  void CountVisitDrugs(TWindow* owner, ChartBuffers& chart, int start, int end);
  // Of the survey: the sum of the oral groups' kinds, and whether an oral
  // group runs more than 27 days.
  int OralDrugKinds() const;
  bool HasLongTermOralGroup() const;

  // The reduction for many oral drugs over the visit from its "!" at
  // visitStart up to its 0x04 at visitEnd: every oral item "#p n*d;P:T"
  // becomes "#p-n*d;0:T", and the last one carries 90 % (rounded half up) of
  // the groups' points times their days (an item without its ":" part, as
  // when a slip was issued, alike). Returns the new end of the visit's items
  // (0x04 and 0x1A follow it), or -1 when the text would not fit (then it
  // is unchanged).
  int ApplyMultiDrugReduction(TWindow* owner, ChartBuffers& chart, int visitStart, int visitEnd);
};
