/*
 * Checks the item, points and fee list worked out for a visit from the demo clinic's tables, and
 * the age class such a visit is given. A fee test builds a visit, queues answers for the questions
 * the computation will ask, and compares the result, so the fixture must have loaded the tables
 * first. The age test runs without the fixture, on a blank chart header and two dates.
 */
#include "record/consultation_fee.h"

#include "core/chart_header.h"
#include "core/settings.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The demo clinic's const.cst: JR 75, JRH 190, JRE 65, JRN 420, JRP 52,
// JRB 38, JRNP 590, JRHP 260, JREP 135, JRGK 6, JRHK 20, JRCK 5, JF 291,
// JFE 85, JFN 480, JFGK 6, JFHK 20, JFJ 75, JFNP 695, JFEP 200; JFI is 230,
// so the clinic takes the pediatric special additions.
class ConsultationFeeTest : public TablesTest {
protected:
  void SetUp() override {
    UseDemo();
    // A fatal failure in SetUp makes googletest skip the test body, so no fee is compared against
    // tables that did not load.
    ASSERT_EQ(Load(), kTablesLoaded);
  }
};

// In the cases below, day types 2 and 3 fall within the hours, 7 is a holiday and 8 is outside the
// hours; time class 8 marks an evening, and 9 goes with day type 9 late at night.
ConsultationVisit Revisit(int ageClass, int dayType, int timeClass = 0) {
  ConsultationVisit v;
  v.revisit = true;
  v.ageClass = ageClass;
  v.dayType = dayType;
  v.timeClass = timeClass;
  return v;
}

ConsultationVisit First(int ageClass, int dayType, int timeClass = 0) {
  ConsultationVisit v = Revisit(ageClass, dayType, timeClass);
  v.revisit = false;
  return v;
}

// Each case: the visit, the clinic's extra settings, the answers to the
// questions in the order they are asked, and the item and points expected.
TEST_F(ConsultationFeeTest, ItemsOfTheConsultation) {
  struct Case {
    const char* why;
    ConsultationVisit visit;
    const char* settings;
    // An adult revisit asks about management, infection control and fever, in that order; a
    // setting that decides one of them takes its answer out of the list.
    std::vector<int> answers;
    const char* item;
    // The sum of the numbers after the item's colons: "#r01g:75:58" is 75 + 58 = 133, where 58 is
    // management 52 plus infection control 6.
    int points;
  } cases[] = {
      {"adult revisit on a holiday, no optional addition", Revisit(0, 7), "", {IDNO, IDNO, IDNO}, "#r03:75:190", 265},
      {"adult revisit within the hours", Revisit(0, 3), "", {IDNO, IDNO, IDNO}, "#r0:75", 75},
      {"outpatient management and infection control taken", Revisit(0, 3), "", {IDYES, IDYES, IDNO},
       "#r01g:75:58", 133},
      {"outpatient management by the setting, no question", Revisit(0, 3), "gaikanri=1\r\n", {IDNO, IDNO},
       "#r01:75:52", 127},
      {"after-hours response taken by the setting, asked with 0", Revisit(1, 8),
       "chiiki=1\r\nmeisai=0\r\n", {IDNO, IDYES, IDNO, IDNO}, "#r02kj:75:6:65", 146},
      {"evening within the hours", Revisit(0, 2, 8), "", {IDNO, IDNO, IDNO}, "#r09:75:50", 125},
      {"telephone revisit: no management question, marked 8",
       [] { auto v = Revisit(0, 3); v.telephoneRevisits = 1; return v; }(), "", {IDNO, IDNO}, "#r08:75", 75},
      {"child revisit within the hours", Revisit(3, 3), "", {IDNO, IDNO}, "#r5:113", 113},
      {"child revisit late at night", Revisit(2, 9, 9), "", {IDNO, IDNO}, "#r64:75:590", 665},
      {"child revisit on an evening of a special clinic", Revisit(2, 3, 8), "", {IDNO, IDNO}, "#r626:75:135", 210},
      {"pediatric comprehensive care: no fee", [] { auto v = Revisit(3, 3); v.pediatricComprehensive = true; return v; }(),
       "", {}, "#r:0", 0},
      {"adult first visit outside the hours", First(0, 8), "", {IDNO}, "#f01g:382", 382},
      {"first visit of a two-year-old at 23:00", First(3, 9, 9), "", {IDNO}, "#f53:986", 986},
      {"infant first visit within the hours, fever addition taken", First(3, 2), "", {IDYES}, "#f4h:366:20", 386},
      {"same-day first visit of a further department", [] { auto v = First(0, 2); v.visitLetter = 'a'; return v; }(),
       "", {IDNO}, "#fd0g:152", 152},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Overwrites the whole text, so one case's settings do not carry over into the next.
    std::snprintf(Settings.extra, sizeof Settings.extra, "%s", c.settings);
    // Declared inside the loop so that each case starts with its own queue of answers.
    ScopedModals modals;
    for (int answer : c.answers) modals.ExpectBox("", answer);
    ConsultationFee fee = ComputeConsultationFee(nullptr, c.visit);
    EXPECT_EQ(fee.item, c.item);
    EXPECT_EQ(fee.points, c.points);
  }
}

// Each fee taken is listed with its points, in the order taken.
TEST_F(ConsultationFeeTest, FeesAreListed) {
  ScopedModals modals;
  modals.ExpectBox("外来管理加算をとりますか？", IDYES)
      .ExpectBox("外来感染対策向上加算(再診)をとりますか？", IDNO)
      .ExpectBox("発熱患者等対応加算（再診）をとりますか？", IDNO);
  ConsultationFee fee = ComputeConsultationFee(nullptr, Revisit(0, 8));
  // The two additions answered IDNO leave no entry, and the after-hours 65 stands before
  // management although no question was asked for it.
  EXPECT_EQ(fee.listed, (std::vector<std::string>{"再診料 75", "時間外加算 65", "外来管理加算 52"}));
}

TEST(ClassifyAge, AgeClassesAtTheVisit) {
  struct Case {
    const char* why;
    const char* born;
    const char* insurer;
    const char* payer;
    int ageClass;
  } cases[] = {
      {"adult", "s45 3 12", "06139999", "", 0},
      {"late-elderly insurer", "s20 1 1", "39131019", "", 1},
      {"public expense only, 71 today", "s31 1 10", "", "12345678", 1},
      {"public expense only, 70 only tomorrow", "s32 1 10", "", "12345678", 0},
      {"public expense only, 70 by today but not at the visit", "s31 12 25", "", "12345678", 0},
      {"five years old", "r3 1 1", "06139999", "", 2},
      {"six tomorrow is still five", "r2 12 21", "06139999", "", 2},
      {"three tomorrow is still two", "r5 12 21", "06139999", "", 3},
      {"three today", "r5 12 20", "06139999", "", 2},
      {"birth date unreadable", "x", "06139999", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Zeroed anew for each case, so no field of the previous patient remains.
    char header[kHeaderLines][kHeaderWidth] = {};
    WritableChartHeader fields(header);
    ASSERT_TRUE(fields.Set(HeaderLine::BirthDate, c.born));
    ASSERT_TRUE(fields.Set(HeaderLine::InsurerNumber, c.insurer));
    ASSERT_TRUE(fields.Set(HeaderLine::FirstPayer, c.payer));
    // The first date, the visit's, decides the age: born s31 12 25, the patient turns 70 on
    // 2026-12-25, between the two dates, and is still class 0.
    EXPECT_EQ(ClassifyAge(header, DateYmd{2026, 12, 20}, DateYmd{2027, 1, 9}), c.ageClass);
  }
}

}  // namespace
