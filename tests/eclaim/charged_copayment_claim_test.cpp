// The receipt's yen rows and KO carry what the daily record charged the
// patient, where a programme's monthly limit or its public-expense part
// bounds the charges. The charts are the demo's b4 with its visits of days
// 4, 11 and 18 (424, 171 and 113 points, fixed_amount_patients.h), charged
// by the daily record's own computation as a chart marked "%" is.
#include "tests/eclaim/fixed_amount_patients.h"
#include "tests/eclaim/page_and_claim_test.h"

#include "receipts/engine/tally_line.h"

#include <algorithm>
#include <vector>

namespace {

using namespace claim_page;

using ChargedCopaymentClaim = PageAndClaimTest;

// 9013, 500 yen a visit, visit limit 5, with a monthly limit of 1,000 yen
// (category 1, "8(2)_1"): day 4 500 (848 is more), day 11 342 (below 500,
// 500 left), day 18 226 but only 1,000 - 842 = 158 left: "#l158". The
// visits' 1,000 is the page's row and KO's yen; not 1,068 charged against a
// claim of 1,000.
TEST_F(ChargedCopaymentClaim, AFixedAmountsMonthlyLimitBoundsTheVisitsAsTheClaim) {
  const fixed_amount::ScopedRows programmes;
  for (int i = 0; i < WelfareBurdenRows.count; ++i)
    if (WelfareBurdenRows.rows[i].programme == 9013)
      for (int32_t& limit : WelfareBurdenRows.rows[i].monthlyLimits) limit = 1000;
  fixed_amount::Patient p{"b\\b11", "90130014", "", fixed_amount::kVisits, "", 1000, 1, ""};
  p.benefit = "8(2)_1";
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #p1*5;5:11#f4:366#b0:42#l500?00000000"
            "!11 10 0 #p2*5;5:11#r5:113#b0:42#l342?00000000"
            "!18 10 0 #r5:113#l158?00000000");
  EXPECT_EQ(fixed_amount::ChargedInMonth(stored), 1000);

  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectClaimedYen(1000, 1, 1);
}

// Law 51 (2 tenths of its part, a monthly limit of 1,000 yen in category 1)
// granted from day 11, the patient's own burden 3 tenths ("7(3)_1"): day 4,
// before the grant and without "#K", is charged 424 x 3 = 1,272 as though
// the programme were not there (not 424 x 2 = 848, whose 850 would leave
// the part 150). The part's visits: day 11 171 x 2 = 342 (shown 340), day
// 18 113 x 2 = 226 (shown 230; 340 + 230 inside the limit). The page's row
// of 51 and its KO: the part's 284 points x 2 = 568, rounded 570, the
// shown 340 + 230.
TEST_F(ChargedCopaymentClaim, APartPayerIsChargedAndClaimedForItsPartAlone) {
  const fixed_amount::ScopedRows programmes;
  ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{51, 2, 0, 0, 0, {1000, 2000, 2000, 2000}}));
  fixed_amount::Patient p{"b\\b11", "51136018", "",
                          "!4 10 0 #p1*5;5:11#f4:366#b0:42?00000000"
                          "!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
                          "!18 10 0 #K#r5:113?00000000",
                          "", 570, 1, ""};
  p.benefit = "7(3)_1";
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #p1*5;5:11#f4:366#b0:42#l1272?00000000"
            "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
            "!18 10 0 #K#r5:113#l226?00000000");

  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectClaimedYen(570, 1, 1);
}

// A programme of the whole month at a ratio beside a payer whose law opens
// the public-expense part: 社保 8(2)_1, law 51 in line 16 (no row), 80 in
// line 19, whose row (8013: one tenth, a monthly limit of 18,000 in
// category 1) charges every visit, inside the part and outside it. Its KO
// (the 2nd, which carries the burden) is claimed for the month's points and
// days and the yen the visits were charged, each as the counter took it
// (rounded to 10 yen): not the part's points at one tenth, nor the month's
// sum rounded once. 51's KO: the part's points and days, no yen.
//   Days 4 and 11 open the part, day 18 does not: 424 + 171 + 113 = 708
//   points at one tenth, "#l424", "#l171", "#l113": 420 + 170 + 110 = 700
//   (not 708 rounded, 710, nor the part's 595 x 1 = 600).
//   Day 4 cut at 公費外: its public part 408, after "#G" 5 points, charged
//   by 80's row at one tenth, "#l5" (not 10 at the insurance's 2 tenths);
//   day 11 171, day 18 113: 697 charged, 700 (not the part's 579 = 580).
TEST_F(ChargedCopaymentClaim, AWholeMonthsRatioBesideAPartPayerIsClaimedWhatTheMonthWasCharged) {
  const fixed_amount::ScopedRows programmes;
  struct Case {
    const char* visits;
    const char* stored;
    const char* partPoints;
    const char* monthPoints;
    long yen;
  };
  const Case cases[] = {
      {"!4 10 0 #K#p1*5;5:11#f4:366#b0:42?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
       "!18 10 0 #r5:113?00000000",
       "!4 10 0 #K#p1*5;5:11#f4:366#b0:42#l424?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l171?00000000"
       "!18 10 0 #r5:113#l113?00000000",
       "595", "708", 700},
      {fixed_amount::kPartVisits,
       "!4 10 0 #K#f4:366#b0:42#l408?00000000\x04#G#p1*5;5:0#l5?00000000"
       "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l171?00000000!18 10 0 #r5:113#l113?00000000",
       "579", "697", 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partPoints);
    fixed_amount::Patient p{"b\\b12", "51136018", "80136013", c.visits, "", c.yen, 2, ""};
    p.benefit = "8(2)_1";
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
    EXPECT_EQ(stored, c.stored);
    ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
    ExpectClaimedYen(c.yen, 2, 2);
    const claim_page::ReadClaim claim = claim_page::ReadReceiptClaim(records);
    ASSERT_EQ(claim.ko.size(), 2u);
    EXPECT_EQ(claim.ko[0][5], c.partPoints);
    EXPECT_EQ(claim.ko[0][4], "2");
    EXPECT_EQ(claim.ko[0][6], "");
    EXPECT_EQ(claim.ko[1][5], c.monthPoints);
    EXPECT_EQ(claim.ko[1][4], "3");
  }
}

// The late elderly's cap lowers what the part's visits are charged, and the
// part's KO claims what they were charged. 後期 9(1), born 1945, the cap JIN
// 18,000 yen; law 51 at 2 tenths of its part. Day 4, before the part, its
// drug written with 17,945 points (the daily record charges what the text
// sums): 5 + 17,945 = 17,950 points at the insurance's one tenth,
// "#l17950". Day 11 opens the part: 171 points x 2 = 342, of which 18,000 -
// 17,950 = 50 is left, "#l50"; day 18 113 x 2 = 226, nothing left, no
// "#l". The page's 公費① row and 51's KO: 50 yen (not the part's points x 2
// tenths).
TEST_F(ChargedCopaymentClaim, APartsVisitsCappedAreClaimedAsCharged) {
  const fixed_amount::ScopedRows programmes;
  ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{51, 2, 0, 0, 0, {0, 0, 0, 0}}));
  fixed_amount::Patient p{"b\\b12", "51136018", "",
                          "!4 10 0 #p1*5;5:17945?00000000"
                          "!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
                          "!18 10 0 #K#r5:113?00000000",
                          "", 50, 1, ""};
  p.benefit = "9(1)";
  p.birth = "s20 1 1";
  p.insurer = "39131156";
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #p1*5;5:17945#l17950?00000000"
            "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l50?00000000"
            "!18 10 0 #K#r5:113?00000000");
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimKouki));
  ExpectClaimedYen(50, 1, 1);
  const claim_page::ReadClaim claim = claim_page::ReadReceiptClaim(records);
  EXPECT_EQ(claim.ko[0][4], "2");
}

// Two payers whose laws open the part (51 and 54, no rows): both are
// claimed for the part, and the page's 公費② row carries the points and
// days of 54's KO as the 公費① row carries 51's, with the burden 54's
// record carries. 社保 8(2): day 4's public part 408 points, day 11 171: the
// part's 579 points on 2 days, charged at the patient's 2 tenths 816 + 342
// yen, taken at the counter as 820 + 340 = 1,160 yen; day 4's part after "#G" (5 points, "#l10") and day 18 (113,
// "#l226") stand outside the part at the insurance's share.
TEST_F(ChargedCopaymentClaim, TheSecondPartPayersRowCarriesItsPointsAndDays) {
  fixed_amount::Patient p{"b\\b12", "51136018", "54136015", fixed_amount::kPartVisits, "", 1160, 2, ""};
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #K#f4:366#b0:42#l816?00000000\x04#G#p1*5;5:0#l10?00000000"
            "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000!18 10 0 #r5:113#l226?00000000");
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectClaimedYen(1160, 2, 2);
  EXPECT_EQ(rows[2].points, "579");
  EXPECT_EQ(rows[2].days, "2");
  EXPECT_EQ(rows[1].points, "579");
  EXPECT_EQ(rows[1].days, "2");
}

}  // namespace

namespace {

using namespace claim_page;

// The month as the counter charged it: the page's row, the KO and the tally
// line carry what the stored "#l" items say, each as the patient paid it
// (rounded to 10 yen), whatever the tables, caps and payers say when the
// receipt is made. The charts are b4's (社保 8(2), days 4, 11 and 18 of 424,
// 171 and 113 points, fixed_amount_patients.h), written as the counter
// stored them.
class ChargedAtTheCounter : public PageAndClaimTest {
protected:
  // The page, the payer's KO and the tally line all carry yen.
  void ExpectCharged(long yen, int row, size_t kos) {
    ExpectClaimedYen(yen, row, kos);
    EXPECT_EQ(TallyValuesOf(engine.State()).publicPoints, yen) << "the tally line";
  }
};

// A share typed over at 一部負担確認 (the clinic's upper-limit sheet) is what
// was charged. Law 51 opens the part on days 4 and 11; day 18 stands outside
// it at the insurance's share.
//   Its row at 2 tenths: day 4 424 x 2 = "#l848" (850 at the counter), day
//   11 171 x 2 = 342, typed over to 100: 850 + 100 = 950 (not the 1,190 the
//   row works out). Typed 0: no "#l" on day 11, 850.
//   A row of 400 yen a visit: day 4 400, typed over to 300; day 11 342
//   (below 400, 340 at the counter): 300 + 340 = 640. Day 4 typed 0: 340.
TEST_F(ChargedAtTheCounter, ATypedOverShareIsClaimedAsTyped) {
  const struct {
    WelfareBurdenRow row;
    const char* visits;
    long yen;
  } cases[] = {
      {{51, 2, 0, 0, 0, {0, 0, 0, 0}},
       "!4 10 0 #K#p1*5;5:11#f4:366#b0:42#l848?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l100?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       950},
      {{51, 2, 0, 0, 0, {0, 0, 0, 0}},
       "!4 10 0 #K#p1*5;5:11#f4:366#b0:42#l848?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       850},
      {{5113, 400, 0, 5, 0, {0, 0, 0, 0}},
       "!4 10 0 #K#p1*5;5:11#f4:366#b0:42#l300?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       640},
      {{5113, 400, 0, 5, 0, {0, 0, 0, 0}},
       "!4 10 0 #K#p1*5;5:11#f4:366#b0:42?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       340},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visits);
    const fixed_amount::ScopedRows programmes;
    ASSERT_NO_FATAL_FAILURE(AddWelfareRow(c.row));
    const fixed_amount::Patient p{"b\\b12", "51136018", "", c.visits, "", c.yen, 1, ""};
    ASSERT_NO_FATAL_FAILURE(fixed_amount::WriteAsStored(dir_.folder(), p));
    ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
    ExpectCharged(c.yen, 1, 1);
  }
}

// A ratio row's monthly limit reached at the counter: 51 at 2 tenths with a
// limit of 1,000 yen (category 1), five revisits of 113 points opening the
// part. The daily record charges 226 (230 at the counter) four times, the
// earlier shares 230, 460, 690, 920; the fifth 920 + 230 passes the limit and
// pays the rest, 80. The counter took 4 x 230 + 80 = 1,000, the limit: not
// the items' 984 rounded, 980. The row changed after the visits (3 tenths, a
// limit of 2,000) leaves the claim at what was charged.
TEST_F(ChargedAtTheCounter, TheLimitReachedAtTheCounterIsClaimedAndStaysWhenTheRowChanges) {
  const fixed_amount::ScopedRows programmes;
  ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{51, 2, 0, 0, 0, {1000, 2000, 2000, 2000}}));
  fixed_amount::Patient p{"b\\b12", "51136018", "",
                          "!4 10 0 #K#r5:113?00000000!11 10 0 #K#r5:113?00000000!18 10 0 #K#r5:113?00000000"
                          "!25 10 0 #K#r5:113?00000000!28 10 0 #K#r5:113?00000000",
                          "", 1000, 1, ""};
  p.benefit = "8(2)_1";
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #K#r5:113#l226?00000000!11 10 0 #K#r5:113#l226?00000000!18 10 0 #K#r5:113#l226?00000000"
            "!25 10 0 #K#r5:113#l226?00000000!28 10 0 #K#r5:113#l80?00000000");
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectCharged(1000, 1, 1);

  WelfareBurdenRow& row = WelfareBurdenRows.rows[WelfareBurdenRows.count - 1];
  row.burden = 3;
  row.monthlyLimits[0] = 2000;
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectCharged(1000, 1, 1);
}

// A fixed amount's row raised after the visits: 9013 charged b4's visits
// 500 (848 is more), 342 and 226, 500 + 340 + 230 = 1,070 at the counter;
// its row then 600 a visit, which would make 600 + 340 + 230. The claim
// stays at what was charged.
TEST_F(ChargedAtTheCounter, AFixedAmountRaisedAfterTheVisitsLeavesTheClaimAsCharged) {
  const fixed_amount::ScopedRows programmes;
  fixed_amount::Patient p{"b\\b12", "90130014", "", fixed_amount::kVisits, "", 1070, 1, ""};
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  for (int i = 0; i < WelfareBurdenRows.count; ++i)
    if (WelfareBurdenRows.rows[i].programme == 9013) WelfareBurdenRows.rows[i].burden = 600;
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectCharged(1070, 1, 1);
}

// A payer named after the visits were charged: b4's three visits opening
// the part, charged under 51 alone at the patient's 2 tenths ("#l848",
// "#l342", "#l226"), then the city's 80 (8013, one tenth) named in line 19.
// Without "%" the month stays as charged: 80's KO (the 2nd, carrying the
// burden, a payer of the whole month) claims 850 + 340 + 230 = 1,420. With
// "%" still in the name line the chart is claimed as the daily record will
// charge it when it is opened, by 80's row: 424, 171 and 113 at one tenth,
// 420 + 170 + 110 = 700; and its number in the claim, the tally and on the
// page is "b13", not "b13%".
TEST_F(ChargedAtTheCounter, APayerNamedAfterTheVisitsTakesTheChargesUnlessTheChartIsMarked) {
  fixed_amount::Patient p{"b\\b13", "51136018", "",
                          "!4 10 0 #K#p1*5;5:11#f4:366#b0:42?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
                          "!18 10 0 #K#r5:113?00000000",
                          "", 0, 2, ""};
  p.benefit = "8(2)_1";  // 8013's limit of category 1, 18,000 yen, does not bite
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #K#p1*5;5:11#f4:366#b0:42#l848?00000000!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
            "!18 10 0 #K#r5:113#l226?00000000");
  fixed_amount::Patient named = p;
  named.secondPayer = "80136013";
  named.visits = stored.c_str();
  ASSERT_NO_FATAL_FAILURE(fixed_amount::WriteAsStored(dir_.folder(), named));
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim("b\\b13", kClaimShaho));
  ExpectCharged(1420, 2, 2);

  named.chart = "b\\b13%";
  ASSERT_NO_FATAL_FAILURE(fixed_amount::WriteAsStored(dir_.folder(), named, "b\\b13"));
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim("b\\b13", kClaimShaho));
  ExpectCharged(700, 2, 2);
  const size_t re = records.find("RE,");
  ASSERT_NE(re, std::string::npos);
  std::vector<std::string> fields;
  for (size_t at = re, end = records.find("\r\n", re); at <= end;) {
    const size_t comma = std::min(records.find(',', at), end);
    fields.push_back(records.substr(at, comma - at));
    at = comma + 1;
  }
  ASSERT_GT(fields.size(), 13u);
  EXPECT_EQ(fields[13], "b13") << "the claim's chart number";
  EXPECT_EQ(TallyValuesOf(engine.State()).chartNumber, "b13");
  bool label = false;
  const PageSheet& page = engine.Page();
  for (int i = 0; i < page.ItemCount; ++i)
    label = label || (page.Items[i].text && std::string(page.Items[i].text.get()) == "b13");
  EXPECT_TRUE(label) << "the page's chart label";
}

// A payer of the whole month at a fixed amount beside a part payer whose
// part charged nothing: 51 opens day 4, whose share the clerk typed to 0
// (no "#l"); 9013 charged days 11 and 18, outside the part, 342 and 226.
// Its KO (the 2nd, carrying the burden) and the page's 公費② row claim 340 +
// 230 = 570, though the part's own text charged nothing.
TEST_F(ChargedAtTheCounter, AWholeMonthsPayerBesideAPartThatChargedNothingIsClaimedItsCharges) {
  const fixed_amount::ScopedRows programmes;
  const fixed_amount::Patient p{"b\\b12", "51136018", "90130014",
                                "!4 10 0 #K#p1*5;5:11#f4:366#b0:42?00000000"
                                "!11 10 0 #p2*5;5:11#r5:113#b0:42#l342?00000000!18 10 0 #r5:113#l226?00000000",
                                "", 570, 2, ""};
  ASSERT_NO_FATAL_FAILURE(fixed_amount::WriteAsStored(dir_.folder(), p));
  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectCharged(570, 2, 2);
}

// A form without the burden field (a clinic that edits its forms): the page
// prints no burden, and the claim and the tally carry the yen all the same.
// The demo's h1 (8113 at one tenth of 394 points, 390 yen) and j1 (law 51,
// its part's two visits "#l624", 620 each at the counter: 1,240).
TEST_F(ChargedAtTheCounter, AFormWithoutTheBurdenFieldClaimsTheYenAllTheSame) {
  for (const char* form : {"recept.tmp", "pkouhi.tmp"}) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + form, bytes));
    std::string without;
    for (size_t at = 0; at < bytes.size();) {
      size_t end = bytes.find('\n', at);
      end = end == std::string::npos ? bytes.size() : end + 1;
      if (bytes.compare(at, 3, "l1 ") != 0) without += bytes.substr(at, end - at);
      at = end;
    }
    ASSERT_LT(without.size(), bytes.size()) << form;
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + form, without));
  }
  const struct {
    const char* chart;
    int kind;
    long yen;
  } cases[] = {{"h\\h1", kClaimKokuho, 390}, {"j\\j1", kClaimKokuho, 1240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    ASSERT_NO_FATAL_FAILURE(PrintAndClaim(c.chart, c.kind));
    EXPECT_EQ(rows[1].burden, "") << "no field, no burden on the page";
    const ReadClaim claim = ReadReceiptClaim(records);
    ASSERT_EQ(claim.ko.size(), 1u);
    EXPECT_EQ(claim.ko[0][6], std::to_string(c.yen));
    EXPECT_EQ(TallyValuesOf(engine.State()).publicPoints, c.yen);
  }
}

}  // namespace
