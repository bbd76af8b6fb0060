// The month tally of the demo clinic's claim charts, worked out by hand from
// the demo tables. b2 (an adult, stored through the program): day 8 an oral
// group and an intramuscular injection, day 10 a treatment with an ointment
// priced in and examinations, a second consultation on day 10, day 17
// imaging with films and a contrast medium. b3: a newborn whose month the
// infant package takes in. k1: two visits with the specific-disease
// guidance.
#include "receipts/engine/receipt_engine.h"
#include "receipts/windows/modal_receipt_host.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MonthTally : public TablesTest {
protected:
  // Read in January, as the claims of December are made: the chart keeps
  // its December visits.
  MonthTally() : today_(2027, 1, 6) {}

  void SetUp() override {
    UseDemo();
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }

  // Reads the chart and tallies its month for the claim of December 2026.
  void Tally(const char* name) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(name, true));
    std::string out;
    ASSERT_EQ(engine.PrepareTally(out), 0) << out;
    EXPECT_EQ(engine.TallyMonth(), 0);
  }

  // The price at column 32 of a table record, as written.
  static std::string Price(char kind, const char* name) {
    const ItemTable& table = TableOfKind(kind);
    int i = FindTableItem(name, table, 0, 0);
    if (i < 0) return "missing";
    std::string text(table.Record(i) + 32, 8);
    return text.substr(text.find_first_not_of(' '));
  }

  ModalReceiptHost host;
  ReceiptEngine engine{host};
  const ReceiptState& s = engine.State();

private:
  clock_source::ScopedPin today_;
};

bool Same(const SectionEntry& a, const SectionEntry& b) {
  return a.FirstLine == b.FirstLine && a.UnitPoints == b.UnitPoints && a.Points == b.Points && a.Times == b.Times;
}
std::string Show(const SectionEntry& e) {
  return "{" + std::to_string(e.FirstLine) + ", " + std::to_string(e.UnitPoints) + ", " + std::to_string(e.Points) +
         ", " + std::to_string(e.Times) + "}";
}
#define EXPECT_ENTRY(entry, ...) EXPECT_PRED2(Same, entry, (SectionEntry{__VA_ARGS__})) << Show(entry)

TEST_F(MonthTally, DayTablesOfTheAdultsMonth) {
  Tally("b2");
  const DayTables& d = s.Days;
  // One revisit on days 8 and 17; on day 10 two, the second with digit 2.
  EXPECT_EQ(d.VisitDayCode[8], 1);
  EXPECT_EQ(d.VisitDayCode[10], 1 + 1 + 1000);
  EXPECT_EQ(d.VisitDayCode[17], 1);
  EXPECT_EQ(d.RealDays, 3);
  EXPECT_EQ(d.MultiConsultDays[10], 1);
  EXPECT_EQ(d.MultiConsultDays[8], 0);
  // Groups by day: the oral group counts its 7 days.
  EXPECT_EQ(d.GroupDays('p', 1)[8], 7);
  EXPECT_EQ(d.GroupDays('m', 1)[8], 1);
  EXPECT_EQ(d.GroupDays('t', 1)[10], 1);
  EXPECT_EQ(d.GroupDays('t', 2)[10], 1);  // the ointment's group, continuing the treatment
  EXPECT_EQ(d.GroupDays('i', 1)[10], 1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(d.GroupDays('x', n)[17], 1) << n;
  // Judgement fees 42 and 43 in their rows.
  EXPECT_EQ(d.JudgmentDays[2][10], 1);
  EXPECT_EQ(d.JudgmentDays[3][10], 1);
  EXPECT_EQ(d.JudgmentDays[0][10], 0);
  EXPECT_EQ(d.DispensingDays[8], 1);
  EXPECT_EQ(d.PrescriptionDays[kPrescriptionPlainRow][8], 1);
  // The plain revisits of each day, the same-day revisit counted too.
  EXPECT_EQ(d.RevisitPlainDays[8], 1);
  EXPECT_EQ(d.RevisitPlainDays[10], 2);
  EXPECT_EQ(d.RevisitPlainDays[17], 1);
  EXPECT_EQ(d.RevisitDays[2][10], 1);
  EXPECT_EQ(s.Counters.RevisitDigitCount[0], 4);
  EXPECT_EQ(s.Counters.RevisitDigitCount[2], 1);
  EXPECT_EQ(s.Counters.PrescriptionFeeDigits[0], 1);
  EXPECT_EQ(s.Class.CopaymentSum, 332 + 676 + 280 + 1240);
  // The second consultation is told in the revisit remarks, then one empty
  // line.
  EXPECT_STREQ(s.RemarkText.Lines[1], "12  10日2回受診");
  EXPECT_EQ(s.RemarkText.Count, 3);
  EXPECT_EQ(s.Problems, "");
}

TEST_F(MonthTally, SectionListsAndTotalsOfTheAdultsMonth) {
  Tally("b2");
  ReceiptEngine& e = engine;
  const SectionLists& l = s.Sections;

  // Oral: "pl配合顆粒 1g", 1 point a day for 7 days, dispensed once (JDP).
  EXPECT_ENTRY(l[SectionKind::Oral][1], 0, 1, 0, 7);
  e.SumSection(SectionKind::Oral);
  EXPECT_EQ(ConstPoints("JDP", 0), 11);
  EXPECT_ENTRY(l[SectionKind::Oral][kSectionTotals], 1, 7, 11, 7);

  // Intramuscular: the drug's 6 points and the injection fee JIM (25).
  EXPECT_EQ(ConstPoints("JIM", 0), 25);
  EXPECT_ENTRY(l[SectionKind::Intramuscular][1], 2, 6, 25, 1);
  e.SumSection(SectionKind::Intramuscular);
  EXPECT_ENTRY(l[SectionKind::Intramuscular][kSectionTotals], 0, 6, 25, 1);

  // Treatment: 創傷処置(100cm2未) repriced from treat.yak (52 points); its
  // ointment group from the price: 2.50 yen x 6.4 g = 16.00 yen, more than
  // 15 yen by 1.00 yen: 1 + 1 = 2 points, a group priced from the table.
  EXPECT_EQ(Price('t', "ﾕﾍﾞﾗ軟膏"), "2.50");
  EXPECT_ENTRY(l[SectionKind::Treatment][1], 4, 0, 52, 1);
  EXPECT_ENTRY(l[SectionKind::Treatment][2], 6, -2, 0, 1);
  e.SumSection(SectionKind::Treatment);
  EXPECT_ENTRY(l[SectionKind::Treatment][kSectionTotals], 0, 0, 52, 1);
  EXPECT_ENTRY(l[SectionKind::Treatment][kTablePricedTotals], 0, 2, 0, 1);

  // Examinations: the group's 50 points; the judgement fees stay out.
  EXPECT_ENTRY(l[SectionKind::Examination][1], 8, 0, 50, 1);
  e.SumSection(SectionKind::Examination);
  EXPECT_ENTRY(l[SectionKind::Examination][kSectionTotals], 0, 0, 50, 1);

  // Imaging: film points in UnitPoints (chest 12, the photograph's 6切 film
  // 5), the photography in Points; the contrast medium ﾊﾞﾘﾄｯﾌﾟhd99%
  // 1.48 yen x 100 g = 148 yen: 1 + 14 = 15 points.
  EXPECT_EQ(Price('x', "ﾊﾞﾘﾄｯﾌﾟhd99%"), "1.48");
  EXPECT_ENTRY(l[SectionKind::Imaging][1], 10, 12, 218, 1);
  EXPECT_ENTRY(l[SectionKind::Imaging][2], 13, 0, 210, 1);
  EXPECT_ENTRY(l[SectionKind::Imaging][3], 16, 5, 0, 1);
  EXPECT_ENTRY(l[SectionKind::Imaging][4], 19, -15, 0, 1);
  EXPECT_ENTRY(l[SectionKind::Imaging][5], 21, 0, 85, 1);
  e.SumSection(SectionKind::Imaging);
  EXPECT_ENTRY(l[SectionKind::Imaging][kSectionTotals], 0, 12 + 5, 218 + 210 + 85, 4);
  EXPECT_ENTRY(l[SectionKind::Imaging][kTablePricedTotals], 0, 15, 0, 1);

  // Asking again gives the same totals.
  e.SumSection(SectionKind::Imaging);
  EXPECT_ENTRY(l[SectionKind::Imaging][kSectionTotals], 0, 17, 513, 4);
}

// The newborn's month: the infant package (JCKF priced, under 3 on the 28th)
// takes in the drugs and the treatment; the package fee of the revisit
// (JCKR, a guidance group named after its fee-table record) is what stays.
TEST_F(MonthTally, InfantPackageTakesTheSectionsIn) {
  Tally("b3");
  EXPECT_GT(ConstPoints("JCKF", 0), 0);
  EXPECT_EQ(s.Totals.PackageKind, '1');
  EXPECT_ENTRY(s.Sections[SectionKind::Oral][1], 0, 1, 0, 5);
  EXPECT_ENTRY(s.Sections[SectionKind::Treatment][1], 2, 0, 52, 1);
  EXPECT_ENTRY(s.Sections[SectionKind::Guidance][1], 4, 0, 410, 1);
  // "#r:0": the revisit under the package has no code of its own.
  EXPECT_EQ(s.Counters.RevisitDigitCount[5], 0);
  // "#b01": digits 0 and 1, a day without digit 3.
  EXPECT_EQ(s.Counters.PrescriptionFeeDigits[0], 1);
  EXPECT_EQ(s.Counters.PrescriptionFeeDigits[1], 1);
  EXPECT_EQ(s.Days.PrescriptionDays[kPrescriptionPlainRow][9], 1);

  engine.SumSection(SectionKind::Oral);
  engine.SumSection(SectionKind::Treatment);
  for (int i = 0; i < kSectionEntries; ++i) {
    EXPECT_ENTRY(s.Sections[SectionKind::Oral][i], 0, 0, 0, 0);
    EXPECT_ENTRY(s.Sections[SectionKind::Treatment][i], 0, 0, 0, 0);
  }
  engine.SumSection(SectionKind::Guidance);
  EXPECT_ENTRY(s.Sections[SectionKind::Guidance][1], 4, 0, 410, 1);
  EXPECT_EQ(s.Sections[SectionKind::Guidance][kSectionTotals].Points, 410);
}

// The specific-disease guidance the fee computation makes is no table item:
// it keeps the points it was stored with, on both visits.
TEST_F(MonthTally, GuidanceOfTheFeeComputationKeepsItsPoints) {
  Tally("k1");
  EXPECT_ENTRY(s.Sections[SectionKind::Guidance][1], 5, 0, 225, 2);
  engine.SumSection(SectionKind::Guidance);
  EXPECT_ENTRY(s.Sections[SectionKind::Guidance][kSectionTotals], 0, 0, 225 * 2, 2);
  // The collection fee: entry 41 with its points, counted apart.
  EXPECT_ENTRY(s.Sections[SectionKind::Examination][kBloodCollectionEntry], 0, 0, 40, 1);
}

}  // namespace

namespace {

class PricedGroups : public MonthTally {
protected:
  // b2 read and prepared, with the ointment line of its treatment (record
  // line 6) replaced; then tallied.
  SectionEntry TallyWithLine(const char* line) {
    engine.SetClaimMonth(2026, 12);
    EXPECT_TRUE(engine.ReadChart("b2", true));
    std::string out;
    EXPECT_EQ(engine.PrepareTally(out), 0) << out;
    char* slot = engine.State().Chart.recordLines[6];
    std::memset(slot, ' ', kRecordLineWidth - 1);
    std::memcpy(slot, line, std::strlen(line) + 1);
    engine.TallyMonth();
    return s.Sections[SectionKind::Treatment][2];
  }
};

// The 15-yen rule on exact yen: up to 15 yen 1 point, one more for each 10
// yen begun above (ﾕﾍﾞﾗ軟膏 at 2.50 yen).
TEST_F(PricedGroups, FifteenYenRule) {
  const struct {
    const char* line;
    int points;
    const char* why;
  } cases[] = {
      {"ﾕﾍﾞﾗ軟膏  6g", 1, "15.00 yen"},
      {"ﾕﾍﾞﾗ軟膏  6.004g", 2, "15.01 yen"},
      {"ﾕﾍﾞﾗ軟膏  10g", 2, "25.00 yen"},
      {"ﾕﾍﾞﾗ軟膏  10.004g", 3, "25.01 yen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const SectionEntry e = TallyWithLine(c.line);
    EXPECT_EQ(e.UnitPoints, -c.points);
    // The group's summary line carries the points priced.
    EXPECT_EQ(std::atoi(s.Chart.recordLines[7] + 1), c.points);
  }
}

// A material in the kind's ".sub" file only: found there after the ".yak"
// table, priced at its material price (column 33), 69 yen: 1 point, then
// 5900 hundredths of a yen left above the first 10 yen, one point for each
// 10 yen rounded half up: 6 more, 7 points. The tables read ".yak" after.
TEST_F(PricedGroups, MaterialOfTheSubTable) {
  std::string sub;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "treat.sub", sub));
  ASSERT_EQ(sub.back(), '\x1A');
  sub.insert(sub.size() - 1, std::string("ﾃｽﾄ被覆材") + std::string(30 - 9, ' ') + " 1   23.00 739000001\r\n");
  Write("treat.sub", sub);
  ASSERT_EQ(FindTableItem("ﾃｽﾄ被覆材", TableOfKind('t'), 0, 0), -1);

  const SectionEntry e = TallyWithLine("ﾃｽﾄ被覆材  3");
  EXPECT_EQ(e.UnitPoints, -7);
  EXPECT_EQ(e.Times, 1);
  EXPECT_EQ(FindTableItem("ﾃｽﾄ被覆材", TableOfKind('t'), 0, 0), -1);
  EXPECT_EQ(s.Problems, "");
}

// An item in neither table is left out of its section and told; the tally
// goes on.
TEST_F(PricedGroups, ItemInNoTableIsLeftOut) {
  const SectionEntry e = TallyWithLine("ないもの  3");
  EXPECT_EQ(e.UnitPoints, 0);
  EXPECT_EQ(e.Times, 0);
  EXPECT_NE(s.Problems.find("ないもの はどの表にもないので点数に数えません。"), std::string::npos) << s.Problems;
  EXPECT_EQ(s.Sections[SectionKind::Imaging][4].UnitPoints, -15);
}

// Record texts that the tables have no place for: every such item is
// skipped and told, nothing is written past a table.
// A damaged chart's huge numbers stop at the largest sum a receipt shows,
// told, instead of wrapping round to a negative sum.
TEST_F(MonthTally, SumsOfADamagedChartStopAtTheirBoundAndAreTold) {
  engine.SetClaimMonth(2026, 12);
  ASSERT_TRUE(engine.ReadChart("b2", true));
  std::string out;
  ASSERT_EQ(engine.PrepareTally(out), 0);
  // Each number reads as at most 99999999; eleven of them pass the bound.
  std::string text = "?0000000026 12!8 10 0 ";
  for (int i = 0; i < 11; ++i) text += "#p1*99999999;7:11#l99999999";
  text += "#r0:75?00000000\x04\x1A";
  std::memcpy(engine.State().Chart.recordText, text.data(), text.size());
  engine.TallyMonth();
  EXPECT_EQ(s.Days.GroupDays('p', 1)[8], 999999999);
  EXPECT_EQ(s.Class.CopaymentSum, 999999999);
  EXPECT_NE(s.Problems.find("日数が大きすぎます。"), std::string::npos) << s.Problems;
  EXPECT_NE(s.Problems.find("一部負担金が大きすぎます。"), std::string::npos) << s.Problems;
}

TEST_F(MonthTally, ItemsWithoutAPlaceAreSkippedAndTold) {
  engine.SetClaimMonth(2026, 12);
  ASSERT_TRUE(engine.ReadChart("b2", true));
  std::string out;
  ASSERT_EQ(engine.PrepareTally(out), 0);
  const std::string text =
      std::string("?0000000026 12") +
      "!8 10 0 #p1*7;7:11#m60;6:25#i35:50#r0:75?00000000"   // ordinals past the section list and the day table
      "!40 10 0 #r0:75#i1:50?00000000"                      // a day past the month
      "!9 10 0 #p1*3;3:11#B1:68#r0:75?00000000"             // a drug written before the slip: not counted
      "!11 10 0 #r08:75?00000000" +                        // revisit 0 and 8: no plain day, row 8
      "\x04\x1A";
  std::memcpy(engine.State().Chart.recordText, text.data(), text.size());
  engine.TallyMonth();
  EXPECT_NE(s.Problems.find("#m60 は区分の表に入らないので点数に数えません。"), std::string::npos) << s.Problems;
  EXPECT_NE(s.Problems.find("#i35 (8日) は日数表に入らないので数えません。"), std::string::npos) << s.Problems;
  EXPECT_NE(s.Problems.find("受診日 40 は月の日ではないので数えません。"), std::string::npos) << s.Problems;
  EXPECT_EQ(s.Days.GroupDays('p', 1)[8], 7);
  EXPECT_EQ(s.Days.GroupDays('p', 1)[9], 0);
  EXPECT_EQ(s.Sections[SectionKind::Oral][1].Times, 7);
  EXPECT_EQ(s.Days.SlipDays[1][9], 1);
  EXPECT_EQ(s.Days.RevisitPlainDays[11], 0);
  EXPECT_EQ(s.Days.RevisitDays[8][11], 1);
  // The examination of day 40 is still priced (its fee is the month's).
  EXPECT_EQ(s.Sections[SectionKind::Examination][1].Times, 1);
  EXPECT_EQ(s.Days.RealDays, 3);
}

// One receipt is one month: a chart that already holds the next month's
// block is tallied up to the end of its first month.
TEST_F(MonthTally, NextMonthsBlockIsNotTallied) {
  engine.SetClaimMonth(2026, 12);
  ASSERT_TRUE(engine.ReadChart("b2", true));
  std::string out;
  ASSERT_EQ(engine.PrepareTally(out), 0);
  const std::string text = std::string("?0000000026 12!8 10 0 #r0:75?00000000\x04") +
                           "?0000000027 1!5 10 0 #r0:75?00000000\x04\x1A";
  std::memcpy(engine.State().Chart.recordText, text.data(), text.size());
  engine.TallyMonth();
  EXPECT_EQ(s.Days.VisitDayCode[8], 1);
  EXPECT_EQ(s.Days.VisitDayCode[5], 0);
  EXPECT_EQ(s.Counters.RevisitDigitCount[0], 1);
}

}  // namespace
