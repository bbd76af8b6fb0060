// The first-visit and revisit lines, field by field: the demo receipts of a
// first visit with its revisits, an infant and a month of revisits with one
// after hours, and two forms of the line that the demo month has not (the
// infant's night visit with its labels, the four small numbers).
//
// Fee codes of demo/const.cst: JF 291, JFGK 6, JFJ 75, JFNP 695, JR 75,
// JRB 38, JRE 65, JRP 52.
#include "core/item_record.h"
#include "tests/receipts/receipt_test_support.h"

#include "core/fee_lookup.h"

#include <cstring>

namespace {

// The form's rows: f0 at y 1350, r0 1398, r1 1446, r2 1494; the unit at
// 560, the count at 700, the points at 765.
std::vector<Placed> ConsultationRows(const std::vector<Placed>& items) {
  std::vector<Placed> rows;
  for (const Placed& p : items)
    if (p.y >= 1350 && p.y <= 1590 && p.x < 1000) rows.push_back(p);
  return rows;
}

TEST_F(DemoReceipts, FirstVisitWithItsAdditionAndTheRevisits) {
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  EXPECT_EQ(ConsultationRows(Items()),
            (std::vector<Placed>{// first visit: 1 time, JF 291 + JFGK 6, its label
                                 {700, 1350, 20, " 1"}, {765, 1350, 20, " 297"}, {270, 1350, 20, "外来感染対策"},
                                 // revisit: JR once
                                 {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
                                 // outpatient management: JRP once
                                 {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"}}));
  EXPECT_EQ(s.Class.FirstVisitPoints, 297);
}

// A build looks a fee code up once, and remembers it only while it runs:
// the fee table changed between two builds prices the second one anew.
TEST_F(DemoReceipts, AFeeChangedBetweenBuildsPricesTheNextBuild) {
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  ASSERT_EQ(s.Class.FirstVisitPoints, 297);
  const int jf = FindConstCode("JF", s.ElderlyRates);
  ASSERT_GT(jf, 0);
  char* points = TableOfKind('u').records[jf] + ItemRecord::kFeePointsColumn;
  points += std::strspn(points, " ");
  ASSERT_EQ(std::string(points, 3), "291");
  std::memcpy(points, "300", 3);
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  EXPECT_EQ(s.Class.FirstVisitPoints, 306);
}

TEST_F(DemoReceipts, InfantFirstVisitAndRevisit) {
  ASSERT_EQ(Build("b4"), 0) << Utf8Out();
  // A boy of 4: the first visit JF + JFJ, the revisit JR + JRB; the label
  // "乳幼児" only on a field with option -1.
  EXPECT_EQ(ConsultationRows(Items()),
            (std::vector<Placed>{{700, 1350, 20, " 1"}, {765, 1350, 20, " 366"},
                                 {560, 1398, 20, "113"}, {700, 1398, 20, " 1"}, {765, 1398, 20, " 113"}}));
  EXPECT_EQ(s.Class.FirstVisitPoints, 366);
}

TEST_F(DemoReceipts, RevisitsWithOneAfterHours) {
  ASSERT_EQ(Build("b2"), 0) << Utf8Out();
  EXPECT_EQ(ConsultationRows(Items()),
            (std::vector<Placed>{{560, 1398, 20, " 75"}, {700, 1398, 20, " 4"}, {765, 1398, 20, " 300"},
                                 {560, 1494, 20, " 65"}, {700, 1494, 20, " 1"}, {765, 1494, 20, "  65"}}));
}

// A night first visit of an infant: JF for the infant's visit and the
// infant's night addition JFNP, with both labels on a field of option -1.
TEST_F(DemoReceipts, InfantNightFirstVisitOnAFieldWithOptionMinusOne) {
  Form("f0 0 100 10 50 70 -1\r\n");
  ASSERT_TRUE(engine.ReadChart("a2", true));
  MonthCounters& c = engine.State().Counters;
  c.Reset();
  c.FirstVisitDigitCount[3] = 1;
  c.FirstVisitDigitCount[5] = 1;
  UseField(0);
  const int before = s.Totals.TotalPoints;
  engine.DrawFirstVisit();
  EXPECT_EQ(Items(), (std::vector<Placed>{{50, 100, 20, " 1"}, {70, 100, 20, " 986"}, {10, 100, 20, " 深夜乳幼児"}}));
  EXPECT_EQ(s.Totals.TotalPoints - before, 986);
}

// Plain revisits and infant revisits in one month: the two units over each
// other at X, their counts at X2, in the small size.
TEST_F(DemoReceipts, RevisitsOfTwoUnitsShowFourSmallNumbers) {
  Form("r0 0 100 10 50 70 0\r\n");
  ASSERT_TRUE(engine.ReadChart("a2", true));
  MonthCounters& c = engine.State().Counters;
  c.Reset();
  c.RevisitDigitCount[0] = 2;
  c.RevisitDigitCount[5] = 1;
  engine.State().Totals.PackageKind = 0;
  UseField(0);
  const int before = s.Totals.TotalPoints;
  engine.DrawRevisit(0);
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 83, 14, "113"}, {10, 117, 14, "75"}, {50, 83, 14, " 1"},
                                          {50, 117, 14, " 2"}, {70, 100, 20, " 263"}}));
  EXPECT_EQ(s.Totals.TotalPoints - before, 2 * 75 + 113);
}

}  // namespace
