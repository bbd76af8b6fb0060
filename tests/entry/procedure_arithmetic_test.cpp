// The sums of the procedure groups: additions by percentage, the points of a
// priced group from its yen, oxygen, home-care set runs and time additions.
#include "entry/procedure_groups.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcedureArithmetic, APercentageAdditionDropsExactlyHalfAPoint) {
  struct Case {
    int points, percent, addition;
    const char* why;
  } cases[] = {
      {200, 5, 10, "whole"},
      {200, 3, 6, "whole"},
      {175, 2, 3, "3.5: exactly half is dropped"},
      {176, 2, 4, "3.52: more than half rounds up"},
      {530, 300, 1590, "the newborn addition of an operation"},
      {530, 80, 424, "the holiday addition"},
      {135, 55, 74, "74.25"},
      {100, 0, 0, "no addition"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentAddition(c.points, c.percent), c.addition) << c.why;
}

TEST(ProcedureArithmetic, PricedGroupPointsAreOnePointUpToFifteenYenAndOneForEachTenBegunAbove) {
  struct Case {
    int64_t yen, flagged;
    int points;
  } cases[] = {
      {0, 0, 1},   {15, 0, 1},  {16, 0, 2},  {25, 0, 2},  {26, 0, 3},  {148, 0, 15},
      // The flagged sum: per 10 yen rounded half up, its first 10 yen inside
      // a lone first point.
      {0, 14, 1},  {0, 15, 2},  {0, 24, 2},  {0, 25, 3},  {16, 4, 2},  {16, 5, 3},
      {0, 1184, 118},
  };
  for (const Case& c : cases) EXPECT_EQ(PricedGroupPoints(c.yen, c.flagged), c.points) << c.yen << " " << c.flagged;
}

// Whole yen after each row, from the decimal texts as written: no binary
// rounding loses a yen.
TEST(ProcedureArithmetic, YenOfARowAreExactWholeYen) {
  struct Case {
    const char* price;
    const char* quantity;
    int64_t yen;
  } cases[] = {
      {"1.16", "25", 29},      // 28.999999... in binary floating point
      {"2.50", "6", 15},       {"2.50", "6.4", 16},   {"11.00", "0.25", 2},
      {"   6.30", "2.5", 15},  // leading blanks of a record's column
      {"abc", "3", 0},         {"1184.00", "1", 1184},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeYen(c.price, c.quantity), c.yen) << c.price << " x " << c.quantity;
  // Oxygen: 1.3 times, rounded half up to whole yen.
  EXPECT_EQ(OxygenYen("0.19", "600"), 148);  // 14,820 hundredths
  EXPECT_EQ(OxygenYen("0.19", "205"), 51);   // 50.635
  EXPECT_EQ(OxygenYen("0.19", "203"), 50);   // 50.141
}

TEST(ProcedureArithmetic, HomeCareSetRunsAddTheirLastNumberAsPointsOrPercent) {
  EXPECT_EQ(HomeCareSetPoints(1000, 20, 2), 1200);    // a percentage
  EXPECT_EQ(HomeCareSetPoints(1000, 300, 2), 1300);   // points
  EXPECT_EQ(HomeCareSetPoints(1000, 1000, 1), 1000);  // a lone "1" row
  EXPECT_EQ(HomeCareSetPoints(2400, 4000, 2), 6400);
  EXPECT_EQ(HomeCareSetPoints(999, 33, 2), 1328);     // 329.67 truncated
}

TEST(ProcedureArithmetic, TimeAdditionsCountTheMinutesAboveAnHour) {
  EXPECT_EQ(TimeAdditionPoints(100, "90"), 200);
  EXPECT_EQ(TimeAdditionPoints(100, "60"), 100);
  EXPECT_EQ(TimeAdditionPoints(100, "30"), 100);
  EXPECT_EQ(TimeAdditionPoints(100, "75"), 150);
  EXPECT_EQ(TimeAdditionPoints(100, "61"), 103);  // 100 * 1 / 30, truncated
  // Absurd minutes cannot overflow.
  EXPECT_GT(TimeAdditionPoints(100, "99999999"), 0);
}

}  // namespace
