// A chart whose insurance changed within the month ("%" after its name) has
// every visit's co-payment worked out again when it is opened. A visit cut
// at "公費外" keeps its two parts' amounts as the visit's own computation
// stored them, and the month's later visits cap against those amounts.
#include "core/chart_file.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "record/chart_opening.h"
#include "record/dw_window.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/welfare_rows.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
const std::pair<const char*, int> kNoInfectionControl{"外来感染対策向上加算(再診)をとりますか？", IDNO};
const std::pair<const char*, int> kNoFeverRevisit{"発熱患者等対応加算（再診）をとりますか？", IDNO};

class CopaymentRecompute : public VisitWindowTest {
protected:
  void SetUp() override {
    VisitWindowTest::SetUp();
    // The programme of law 51 charges 2 tenths of its public part; the
    // patient's insurance charges 3 ("7(3)"). The demo's rows all have
    // larger numbers: the new row stays last in the table's order.
    ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{51, 2, 0, 0, 0, {0, 0, 0, 0}}));
  }
  std::string StoredRecordText(const char* place) {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    EXPECT_TRUE(SplitChartText(dir_.folder() + place, header, record)) << place;
    return record;
  }
  void CloseWindow() {
    NoMorePatients();
    DialogDriver(*frame).Press(CM_END_NEW);
    frame.reset();
    client = nullptr;
  }
  // Chart k9 of 佐々木　久 with the header lines given over a 国保 7(3)
  // patient of 61, the test items' record lines, and the month's visits.
  void WriteChart(std::map<int, std::string> lines, const std::string& visits) {
    std::map<int, std::string> header{{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "130153"}, {14, "7(3)"}};
    for (const auto& [line, text] : lines) header[line] = text;
    std::string chart = ChartBytes(header, {{"うつ病", ' ', 25, 1, 10}}, "?0000000026 12" + visits + "\x04");
    chart.replace(chart.find("%&"), 2,
                  "%ﾃｽﾄ検査\r\n 133\r\nﾃｽﾄ検査2\r\n 20\r\nﾃｽﾄ検査3\r\n 22000\r\n&i0\r\ni2\r\ni4\r\n");
    ASSERT_TRUE(files::MakeFolder(dir_.folder() + "k"));
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", chart));
  }
  // The chart marked "%" as a change of its insurance marks it, opened for a
  // visit on the 25th: its month as the tidy rule leaves it.
  std::string Tidied(std::initializer_list<std::string> confirmations = {}) {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + "k\\k9", bytes));
    bytes.replace(0, 4, "k\\k9%");
    EXPECT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", bytes));
    ScopedOneLineAnswers answers(confirmations);
    OpenChosen("k9", "25 10 0");
    return std::string(client->Chart.recordText, static_cast<size_t>(client->StoredEnd));
  }
  // A revisit on day 11 (a Friday) with the item "#i1:52_0": 52 + the
  // revisit's 75 = 127 points, computed live, its confirmation answered
  // when the visit opens the public part, and stored. The visit as stored.
  std::string LiveVisit(bool publicPart) {
    {
      ScopedOneLineAnswers confirmations(publicPart ? std::initializer_list<std::string>{""}
                                                    : std::initializer_list<std::string>{});
      OpenChosen("k9", "11 10 0");
      EXPECT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:52_0"));
      Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
      CloseWindow();
    }
    const std::string month = StoredRecordText("k\\k9");
    const size_t visit = month.find("!11 ");
    return visit == std::string::npos ? month : month.substr(visit, month.find('?', visit) - visit);
  }
  // A revisit on day 11 (a Friday) cut at 公費外: the public part's item
  // publicItem with the revisit's 75 points, its share confirmed as worked
  // out, then the part after "#G" with afterItem, computed and stored (its
  // share, when it has one, confirmed too). The month's visits as stored.
  std::string LiveCutVisit(const std::string& publicItem, const std::string& afterItem, bool afterCharged) {
    {
      ScopedOneLineAnswers confirmations(afterCharged ? std::initializer_list<std::string>{"", ""}
                                                      : std::initializer_list<std::string>{""});
      OpenChosen("k9", "11 10 0");
      EXPECT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, publicItem));
      modals.ExpectBox("公費外入力に移ります", IDYES);
      for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit})
        modals.ExpectBox(text, answer);
      DialogDriver(*frame).Press(CM_NON_PUBLIC);
      EXPECT_EQ(client->PublicExpenseMode, kNonPublicPart);
      EXPECT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, afterItem));
      Compute({});
      CloseWindow();
    }
    const std::string month = StoredRecordText("k\\k9");
    return month.substr(14, month.rfind('\x04') - 14);
  }
  // The month of chart k9 as stored, its co-payments worked out again as a
  // change of the registration does (no visit to come).
  std::string RecomputedAsStored() {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + "k\\k9", bytes));
    struct Recomputing : DwWindowCl {
      Recomputing() : DwWindowCl("") {}
      using DwWindowCl::RecomputeCopayments;
    } window;
    EXPECT_EQ(ParseChartFile(bytes, window.Chart), ChartSection::None);
    window.Today.year = 2026;
    window.RecomputeCopayments();
    const char* text = window.Chart.recordText;
    return std::string(text, static_cast<size_t>(StoredRecordLength(window.Chart)));
  }
  // The money list's line of day 11.
  std::string MoneyLine() {
    std::string list;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + "mony2612.csv", list));
    const size_t line = list.find(",11,");
    return line == std::string::npos ? list : list.substr(line, list.find("\r\n", line) - line);
  }
};

// 国保 + law 51, the 44,400-yen cap marked in header line 22. Three Friday
// revisits (75 points each), each item's points in its text:
//   day 4, public as a whole: 75 points x 2 tenths = "#l150".
//   day 11, cut at 公費外: the public part 133 + 75 = 208 points x 2 tenths
//     = "#l416"; after "#G" 20 points at the insurance's 3 tenths = "#l60".
//     (The whole visit at the programme's rate would be 228 x 2 = 456.)
//   day 18, after the recompute: 22000 + 75 = 22075 points x 2 tenths =
//     44150 yen; the month's "#l" so far 150 + 416 + 60 = 626, and
//     44150 + 626 passes 44,400: the visit pays 44400 - 626 = "#l43774".
TEST_F(CopaymentRecompute, ACutVisitsPartsAreChargedAsTheVisitsOwnComputationCharged) {
  ASSERT_TRUE(files::MakeFolder(dir_.folder() + "k"));
  std::string chart = ChartBytes({{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "130153"}, {14, "7(3)"},
                                  {16, "51136018"}, {17, "1234566"}, {22, "18"}},
                                 {{"うつ病", ' ', 25, 1, 10}}, "?0000000026 12");
  chart.replace(chart.find("%&"), 2,
                "%ﾃｽﾄ検査\r\n 133\r\nﾃｽﾄ検査2\r\n 20\r\nﾃｽﾄ検査3\r\n 22000\r\n&i0\r\ni2\r\ni4\r\n");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", chart));

  // The visits as the clerk computes and stores them.
  {
    ScopedOneLineAnswers confirmations({"", "", ""});
    OpenChosen("k9", "4 10 0");
    ASSERT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
    Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
    At("11 10 0");
    DialogDriver(*frame).Press(CM_END_SAME);
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:133_0"));
    modals.ExpectBox("公費外入力に移ります", IDYES);
    for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit})
      modals.ExpectBox(text, answer);
    DialogDriver(*frame).Press(CM_NON_PUBLIC);
    ASSERT_EQ(client->PublicExpenseMode, kNonPublicPart);
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i2:20_0"));
    Compute({});
    CloseWindow();
  }
  const std::string live = StoredRecordText("k\\k9");
  ASSERT_EQ(live,
            "?0000000026 12!4 10 0 #K#r0:75#l150?00000000"
            "!11 10 0 #K#i1:133_0#r0:75#l416?00000000\x04#G#i2:20_0#l60?00000000\x04\x1A");

  // Stored before the insurance changed to "7(3)" (when it was "8(2)", the
  // part after "#G" was 20 x 2 = 40 yen); the change marks the chart.
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k9", before));
  before.replace(0, 4, "k\\k9%");
  before.replace(before.find("#l60?"), 5, "#l40?");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", before));

  ScopedOneLineAnswers confirmations({""});
  OpenChosen("k9", "18 10 0");
  EXPECT_EQ(std::string(client->Chart.recordText, static_cast<size_t>(client->StoredEnd)) + "\x04\x1A", live);

  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i3:22000_0"));
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!18 10 0 #K#i3:22000_0#r0:75#l43774?00000000\x04");
}

// The month's caps hold through the tidy rule: each visit is charged again
// in order and capped against the amounts charged again before it.
//   後期 9(1), 81 years old, the cap JIN 18,000 yen: visits of 9,000, 8,000
//     and 2,000 points at one tenth are 9,000, 8,000 (17,000 in the month)
//     and 2,000, of which 18,000 - 17,000 = 1,000 is left: "#l1000".
//   国保 7(3) with "18" in line 22: 10,000 points at 3 tenths = 30,000; then
//     5,000 points = 15,000, past 44,400 by 600: 44,400 - 30,000 = 14,400.
// The amounts stored before the change ("#l1") go.
TEST_F(CopaymentRecompute, TheTidyRuleKeepsTheMonthsCaps) {
  struct Case {
    std::map<int, std::string> header;
    const char* points[3];
    const char* tidied;
  };
  const Case cases[] = {
      {{{9, "s20 1 1"}, {11, "39131156"}, {14, "9(1)"}},
       {"9000", "8000", "2000"},
       "!4 10 0 #i1:9000_0#l9000?00000000!11 10 0 #i1:8000_0#l8000?00000000!18 10 0 #i1:2000_0#l1000?00000000"},
      {{{22, "18"}},
       {"10000", "5000", nullptr},
       "!4 10 0 #i1:10000_0#l30000?00000000!11 10 0 #i1:5000_0#l14400?00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tidied);
    std::string visits;
    const char* days[] = {"4", "11", "18"};
    for (int i = 0; i < 3 && c.points[i]; ++i)
      visits += "!" + std::string(days[i]) + " 10 0 #i1:" + c.points[i] + "_0#l1?00000000";
    WriteChart(c.header, visits);
    EXPECT_EQ(Tidied(), std::string("?0000000026 12") + c.tidied);
    frame.reset();
    client = nullptr;
  }
}

// A visit capped live keeps its amount through the tidy rule, as the money
// list has it. 後期 9(1), 81 years old: day 4 was charged 17,950 yen; day
// 11's 127 points are 127 yen at one tenth, of which 18,000 - 17,950 = 50
// is left under the cap: "#l50" and 50 in the money list. The tidy rule
// charges day 11 again at 50, not 127.
TEST_F(CopaymentRecompute, AVisitCappedLiveKeepsItsAmountThroughTheTidyRule) {
  WriteChart({{9, "s20 1 1"}, {11, "39131156"}, {14, "9(1)"}}, "!4 10 0 #i1:17950_0#l17950?00000000");
  EXPECT_EQ(LiveVisit(false), "!11 10 0 #i1:52_0#r0:75#l50");
  EXPECT_EQ(MoneyLine(), ",11,佐々木　久,k9,127,50");
  EXPECT_EQ(Tidied(), "?0000000026 12!4 10 0 #i1:17950_0#l17950?00000000!11 10 0 #i1:52_0#r0:75#l50?00000000");
}

// 国保 7(3)_1 and law 51 (2 tenths, a monthly limit of 2,500 yen in
// category 1), granted from day 10: six visits before it without "#K", 210
// points each, were charged at the insurance's 3 tenths (630 yen; 420 at 2
// tenths, 2,520 for the six, past the limit). The programme's limit counts
// its part's visits alone: day 11 opens the part, none before it, and its
// 127 points are charged 127 x 2 = 254 yen (shown 250), in the chart and
// the money list alike; not 0.
TEST_F(CopaymentRecompute, APartPayersLimitCountsOnlyItsPartsVisits) {
  WelfareBurdenRows.rows[WelfareBurdenRows.count - 1] = WelfareBurdenRow{51, 2, 0, 0, 0, {2500, 5000, 5000, 5000}};
  std::string visits;
  for (const char* day : {"1", "2", "3", "7", "8", "9"})
    visits += "!" + std::string(day) + " 10 0 #i1:210_0#l630?00000000";
  WriteChart({{14, "7(3)_1"}, {16, "51136018"}, {17, "1234566"}}, visits);
  EXPECT_EQ(LiveVisit(true), "!11 10 0 #K#i1:52_0#r0:75#l254");
  EXPECT_EQ(MoneyLine(), ",11,佐々木　久,k9,127,254");
}

// The same programme granted from day 8, the chart marked "%": days 1, 3
// and 5 (208 points each, without "#K") are charged as though the
// programme were not there, 208 x 3 tenths = 624 (not 208 x 2 = 416); days
// 8 and 10 open the part: 208 x 2 = 416 each (their shares, 420 and 420,
// well inside the limit).
TEST_F(CopaymentRecompute, TheTidyRuleChargesVisitsOutsideThePartWithoutItsPayer) {
  WelfareBurdenRows.rows[WelfareBurdenRows.count - 1] = WelfareBurdenRow{51, 2, 0, 0, 0, {2500, 5000, 5000, 5000}};
  WriteChart({{14, "7(3)_1"}, {16, "51136018"}, {17, "1234566"}},
             "!1 10 0 #i1:208_0#l416?00000000!3 10 0 #i1:208_0#l416?00000000!5 10 0 #i1:208_0#l416?00000000"
             "!8 10 0 #K#i1:208_0#l416?00000000!10 10 0 #K#i1:208_0#l416?00000000");
  EXPECT_EQ(Tidied(),
            "?0000000026 12!1 10 0 #i1:208_0#l624?00000000!3 10 0 #i1:208_0#l624?00000000"
            "!5 10 0 #i1:208_0#l624?00000000!8 10 0 #K#i1:208_0#l416?00000000!10 10 0 #K#i1:208_0#l416?00000000");
  frame.reset();
  client = nullptr;

  // Granted for the whole month after its visits were stored, no visit
  // opens the part: the month as stored is the programme's throughout, as
  // its receipt claims it, and a recompute without a visit to come (a change
  // of the registration) charges every visit 208 x 2 = 416 (1,248 in the
  // month, inside the limit).
  WriteChart({{14, "7(3)_1"}, {16, "51136018"}, {17, "1234566"}},
             "!1 10 0 #i1:208_0#l624?00000000!3 10 0 #i1:208_0#l624?00000000!5 10 0 #i1:208_0#l624?00000000");
  EXPECT_EQ(RecomputedAsStored(), "?0000000026 12!1 10 0 #i1:208_0#l416?00000000!3 10 0 #i1:208_0#l416?00000000"
                                  "!5 10 0 #i1:208_0#l416?00000000");
}

// The same grant, the chart marked "%" and opened for a visit on day 11,
// which opens the month's first part ("#K", law 51 standing in line 16):
// once it is stored, days 1, 3 and 5 stand outside the part and keep the
// insurance's 208 x 3 = 624 (not 416 each, which would understate the month
// by 3 x 208 = 624 yen against the receipt, which claims them as the
// insurance's). Day 11: 52 + the revisit's 75 = 127 points x 2 = 254, the
// part's first visit against the limit; the money list's line 127, 254.
TEST_F(CopaymentRecompute, TheTidyRuleJudgesTheMonthAsTheVisitToComeStoresIt) {
  WelfareBurdenRows.rows[WelfareBurdenRows.count - 1] = WelfareBurdenRow{51, 2, 0, 0, 0, {2500, 5000, 5000, 5000}};
  WriteChart({{14, "7(3)_1"}, {16, "51136018"}, {17, "1234566"}},
             "!1 10 0 #i1:208_0#l624?00000000!3 10 0 #i1:208_0#l624?00000000!5 10 0 #i1:208_0#l624?00000000");
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k9", bytes));
  bytes.replace(0, 4, "k\\k9%");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", bytes));
  EXPECT_EQ(LiveVisit(true), "!11 10 0 #K#i1:52_0#r0:75#l254");
  const std::string month = StoredRecordText("k\\k9");
  EXPECT_EQ(month.substr(14, month.find("!11") - 14),
            "!1 10 0 #i1:208_0#l624?00000000!3 10 0 #i1:208_0#l624?00000000!5 10 0 #i1:208_0#l624?00000000");
  EXPECT_EQ(MoneyLine(), ",11,佐々木　久,k9,127,254");
}

// A cut visit's part after "#G" stands outside the part: it is charged as
// though law 51 stood in no payer line, by the programme of the whole month
// where there is one. 国保 7(3)_1, law 51 in line 16.
//   8613 in line 19, 500 yen a visit, visit limit 3, monthly limit 1,200
//   (no row of 51: 8613's row charges the part too). Days 1 and 3, 200
//   points each (600 at 3 tenths, more than 500): 500 each. Day 11's public
//   part 125 + 75 = 200 points: 500, but 1,200 - 1,000 = 200 is left: 200.
//   After "#G" 20 points (60 yen at 3 tenths, below 500), the visit limit
//   not passed (three "#l" before it), but the month's charges under the
//   programme are 500 + 500 + 500 before the limit, 1,200 reached: 0, no
//   "#l" (not "#l60" at the insurance's share: 1,260 against a claim of
//   1,200). The money list: 200 + 20 = 220 points, 200 yen.
//   80 in line 19, whose row (8013, one tenth, a monthly limit of 18,000)
//   stands before 51's in the table and charges the part too: days 1 and 3
//   200 x 1 = 200 each, day 11's public part 200; after "#G" 20 points at
//   the programme's one tenth = "#l20" (600 before it, inside the limit),
//   not 20 x 3 = 60. The money list: 220 points, 200 + 20 = 220 yen.
// The chart marked "%" charges the month again the same way.
TEST_F(CopaymentRecompute, ACutVisitsPartAfterGIsChargedByTheWholeMonthsProgramme) {
  struct Case {
    const char* secondPayer;
    bool fixedAmount;  // and the part after "#G" charged nothing
    const char* stored;
    const char* money;
  };
  const Case cases[] = {
      {"86130010", true,
       "!1 10 0 #K#i1:200_0#l500?00000000!3 10 0 #K#i1:200_0#l500?00000000"
       "!11 10 0 #K#i1:125_0#r0:75#l200?00000000\x04#G#i2:20_0?00000000",
       ",11,佐々木　久,k9,220,200"},
      {"80136013", false,
       "!1 10 0 #K#i1:200_0#l200?00000000!3 10 0 #K#i1:200_0#l200?00000000"
       "!11 10 0 #K#i1:125_0#r0:75#l200?00000000\x04#G#i2:20_0#l20?00000000",
       ",11,佐々木　久,k9,220,220"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondPayer);
    if (c.fixedAmount)
      WelfareBurdenRows.rows[WelfareBurdenRows.count - 1] = WelfareBurdenRow{8613, 500, 0, 3, 0, {1200, 1200, 1200, 1200}};
    else
      WelfareBurdenRows.rows[WelfareBurdenRows.count - 1] = WelfareBurdenRow{51, 2, 0, 0, 0, {0, 0, 0, 0}};
    const std::string stored = c.stored;
    const std::string before = stored.substr(0, stored.find("!11"));
    (void)files::DeleteFile(dir_.folder() + "mony2612.csv");
    WriteChart({{14, "7(3)_1"}, {16, "51136018"}, {17, "1234566"}, {19, c.secondPayer}, {20, "1234566"}}, before);
    EXPECT_EQ(LiveCutVisit("#i1:125_0", "#i2:20_0", !c.fixedAmount), c.stored);
    EXPECT_EQ(MoneyLine(), c.money);
    EXPECT_EQ(RecomputedAsStored(), "?0000000026 12" + std::string(c.stored));
  }
}

// The late-elderly cap of a cut visit's part after "#G" counts the same
// visit's public part. 後期 9(1), 81 years old, the cap JIN 18,000 yen, law
// 51 at 2 tenths: day 4 8,500 points x 2 = 17,000. Day 11's public part 425
// + the revisit's 75 = 500 points x 2 = 1,000: 18,000 in the month, the cap
// reached. After "#G" 500 points at the insurance's one tenth = 500, of
// which nothing is left: no "#l" (not "#l500": 18,500 against the cap). The
// money list: 1,000 points, 1,000 yen. The tidy rule charges it alike.
TEST_F(CopaymentRecompute, TheCapAfterGCountsTheVisitsOwnPublicPart) {
  WriteChart({{9, "s20 1 1"}, {11, "39131156"}, {14, "9(1)"}, {16, "51136018"}, {17, "1234566"}},
             "!4 10 0 #K#i1:8500_0#l17000?00000000");
  const std::string stored =
      "!4 10 0 #K#i1:8500_0#l17000?00000000!11 10 0 #K#i1:425_0#r0:75#l1000?00000000\x04#G#i2:500_0?00000000";
  EXPECT_EQ(LiveCutVisit("#i1:425_0", "#i2:500_0", false), stored);
  EXPECT_EQ(MoneyLine(), ",11,佐々木　久,k9,1000,1000");
  EXPECT_EQ(RecomputedAsStored(), "?0000000026 12" + stored);
}

// 国保 7(3)_1 and a programme of 500 yen a visit, visit limit 3, a monthly
// limit of 1,200 yen: days 4 and 8 (200 points, 600 yen at 3 tenths, more
// than the amount) were charged 500 each; day 11's 127 points are 381 yen,
// below the amount, but only 1,200 - 1,000 = 200 is left: "#l200", and 200
// in the money list (not 381, 1,381 in the month).
TEST_F(CopaymentRecompute, AFixedAmountsMonthlyLimitCapsTheVisitThatReachesIt) {
  ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{8613, 500, 0, 3, 0, {1200, 1200, 1200, 1200}}));
  WriteChart({{14, "7(3)_1"}, {16, "86130010"}, {17, "1234566"}},
             "!4 10 0 #i1:200_0#l500?00000000!8 10 0 #i1:200_0#l500?00000000");
  EXPECT_EQ(LiveVisit(false), "!11 10 0 #i1:52_0#r0:75#l200");
  EXPECT_EQ(MoneyLine(), ",11,佐々木　久,k9,127,200");
}

}  // namespace
