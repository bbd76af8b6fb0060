// The first-visit and revisit sections over built receipts of the demo and
// over small record texts: every line as the file carries it, worked out by
// hand from the demo's fee table (JF 291 111000110, JFE 85 111000570, JFHP
// 365 111012070, JFKT 3 111703170, JR 75 112007410, JRP 52 112011010, JRS 38
// 112015810, JRB 38 112000970).
#include "eclaim/claim_sections.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

class ConsultationSection : public SectionTest {
protected:

};

// The 31 day fields of a line with count on one day, or 1 on two days.
std::string Days(int day, int count = 1, int secondDay = 0) {
  std::string out;
  for (int d = 1; d <= 31; ++d)
    out += "," + (d == day ? std::to_string(count) : d == secondDay ? std::string("1") : std::string());
  return out;
}

// A first visit's id: the fee, its additions carried into the last line of
// the group, and the letters that change what is written.
TEST_F(ConsultationSection, FirstVisitIdsFromTheRecordText) {
  const struct {
    const char* record;
    const char* answer;  // to the department question
    std::string lines;
    long jsum;
  } cases[] = {
      // Off hours: the fee's points move into the addition's line.
      {"!5 10 0 #f1:376?00000000\x04", nullptr,
       "SI,11,1,111000110,,,1,,,,,," + Days(5) + "\r\n" + "SI,,1,111000570,,376,1,,,,,," + Days(5) + "\r\n", 376},
      // An infant's holiday visit ("5" then "8"): one addition, the "8"
      // used up; the day row of the "5" visits.
      {"!6 10 0 #f58:656?00000000\x04", nullptr,
       "SI,11,1,111000110,,,1,,,,,," + Days(6) + "\r\n" + "SI,,1,111012070,,656,1,,,,,," + Days(6) + "\r\n", 656},
      // "n" before an addition: counted, but no line carries it.
      {"!5 10 0 #fn1:376?00000000\x04", nullptr, "SI,11,1,111000110,,291,1,,,,,," + Days(5) + "\r\n", 376},
      // "i": the information addition closes the group.
      {"!5 10 0 #f0i:294?00000000\x04", nullptr,
       "SI,11,1,111000110,,,1,,,,,," + Days(5) + "\r\n" + "SI,,1,111703170,,294,1,,,,,," + Days(5) + "\r\n", 294},
      // A second department on the same day names it; a comma in the name
      // cannot split the record.
      {"!7 10 0 #fd:146?00000000\x04", "内科,小児",
       "SI,11,1,111011810,,146,1,830000024,内科，小児,,,," + Days(7) + "\r\n", 146},
      // Cancel still claims it, without a name.
      {"!7 10 0 #fd:146?00000000\x04", "<cancel>", "SI,11,1,111011810,,146,1,830000024,,,,," + Days(7) + "\r\n",
       146},
      // Two visits of one id: one group, count 2.
      {"!5 10 0 #f1:376?00000000\x04!12 10 0 #f1:376?00000000\x04", nullptr,
       "SI,11,1,111000110,,,2,,,,,," + Days(5, 2) + "\r\n" + "SI,,1,111000570,,376,2,,,,,," + Days(5, 2) + "\r\n",
       752},
  };
  for (const auto& c : cases) {
    Build("h1");
    std::snprintf(S().Chart.recordText, kRecordTextSize, "?0000000026 12%s\x1A", c.record);
    S().Days.Reset();
    S().Counters.Reset();
    const bool twoVisits = std::strstr(c.record, "!12") != nullptr;
    S().Days.FirstVisitDays[0][5] = twoVisits ? 2 : 1;
    S().Days.FirstVisitMark25[6] = 1;
    S().Days.FirstVisitDaysD[7] = 1;
    ScopedModals modals;
    std::unique_ptr<ScopedOneLineAnswers> answers;
    if (c.answer) answers = std::make_unique<ScopedOneLineAnswers>(std::initializer_list<std::string>{c.answer});
    EXPECT_EQ(WriteFirstVisitSection(writer), 0) << c.record;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.record;
    EXPECT_EQ(writer.jsum, c.jsum) << c.record;
    EXPECT_EQ(writer.BurdenClass, '1');
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.record;
  }
}

// The revisit lines from the month counters, one row of the table each.
TEST_F(ConsultationSection, RevisitFromTheMonthCounters) {
  struct Case {
    const char* name;
    void (*set)(ReceiptState&);
    std::string lines;
    long jsum;
  };
  const Case cases[] = {
      {"three plain revisits",
       [](ReceiptState& s) {
         s.Counters.RevisitDigitCount[0] = 3;
         s.Days.RevisitPlainDays[2] = s.Days.RevisitPlainDays[9] = s.Days.RevisitPlainDays[16] = 1;
       },
       "SI,12,1,112007410,,75,3,,,,,,,,1,,,,,,,1,,,,,,,1,,,,,,,,,,,,,,,\r\n", 225},
      {"two consultations on day 9: the second is a same-day revisit at the full fee",
       [](ReceiptState& s) {
         s.Counters.RevisitDigitCount[0] = 2;
         s.Days.VisitDayCode[9] = 2;
         s.Days.RevisitPlainDays[9] = 2;
         s.Days.MultiConsultDays[9] = 1;
       },
       "SI,12,1,112007410,,75,2,,,,,," + Days(9, 2) + "\r\n", 150},
      {"an infant's revisit beside a plain one: the addition carries the fee, the birth day noted",
       [](ReceiptState& s) {
         s.Counters.RevisitDigitCount[5] = 1;
         s.Counters.RevisitDigitCount[0] = 1;
         s.Days.RevisitDays[5][4] = 1;
         s.Days.RevisitPlainDays[11] = 1;
       },
       "SI,12,1,112007410,,,1,,,,,," + Days(4) + "\r\nSI,,1,112000970,,113,1,,,,,," + Days(4) +
           "\r\nSI,12,1,112007410,,75,1,,,,,," + Days(11) + "\r\nCO,12,1,840000004,１１０８\r\n",
       188},
      {"a telephone revisit and its count",
       [](ReceiptState& s) {
         s.Counters.RevisitDigitCount[8] = 1;
         s.Days.RevisitDays[8][20] = 1;
       },
       "SI,12,1,112007950,,75,1,,,,,," + Days(20) + "\r\nCO,12,1,840000001,０１\r\n", 75},
      {"the management addition",
       [](ReceiptState& s) {
         s.Counters.RevisitDigitCount[0] = 1;
         s.Counters.RevisitDigitCount[1] = 1;
         s.Days.RevisitPlainDays[3] = 1;
         s.Days.RevisitDays[1][3] = 1;
       },
       "SI,12,1,112007410,,75,1,,,,,," + Days(3) + "\r\nSI,12,1,112011010,,52,1,,,,,," + Days(3) + "\r\n", 127},
  };
  for (const Case& c : cases) {
    Build("h1");
    S().Days.Reset();
    S().Counters.Reset();
    c.set(S());
    ScopedModals modals;
    EXPECT_EQ(WriteRevisitSection(writer), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.name;
  }
}

// Demo charts as the receipt engine built them: the section's points equal
// the receipt's first-visit and revisit points. a1 had a first visit with
// the infection-control addition ("g", which the id does not hold) and a
// revisit with the management addition; c1 two revisits with it.
TEST_F(ConsultationSection, DemoChartsAsTheReceiptClaimsThem) {
  const struct {
    const char* chart;
    std::string lines;
    long jsum;
  } cases[] = {
      {"a1",
       "SI,11,1,111000110,,291,1,,,,,," + Days(1) + "\r\n" + "SI,11,1,111014870,,6,1,,,,,," + Days(1) + "\r\n" +
           "SI,12,1,112007410,,75,1,,,,,," + Days(8) + "\r\nSI,12,1,112011010,,52,1,,,,,," + Days(8) + "\r\n",
       424},
      {"c1",
       "SI,12,1,112007410,,75,2,,,,,," + Days(3, 1, 10) + "\r\nSI,12,1,112011010,,52,2,,,,,," + Days(3, 1, 10) + "\r\n",
       254},
  };
  for (const auto& c : cases) {
    Build(c.chart);
    ScopedModals modals;
    EXPECT_EQ(WriteFirstVisitSection(writer), 0);
    EXPECT_EQ(WriteRevisitSection(writer), 0);
    EXPECT_EQ(Written(), c.lines) << c.chart;
    EXPECT_EQ(writer.jsum, c.jsum) << c.chart;
  }
}

}  // namespace
