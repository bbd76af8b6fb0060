// The receipt's yen rows and KO carry what the daily record charged the
// patient, where a programme's monthly limit or its public-expense part
// bounds the charges. The charts are the demo's b4 with its visits of days
// 4, 11 and 18 (424, 171 and 113 points, fixed_amount_patients.h), charged
// by the daily record's own computation as a chart marked "%" is.
#include "tests/eclaim/fixed_amount_patients.h"
#include "tests/eclaim/page_and_claim_test.h"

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
  EXPECT_EQ(fixed_amount::ChargedBeforeNonPublicParts(stored), 1000);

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
  ASSERT_LT(WelfareBurdenRows.count, kWelfareRowCapacity);
  WelfareBurdenRows.rows[WelfareBurdenRows.count++] = WelfareBurdenRow{51, 2, 0, 0, 0, {1000, 2000, 2000, 2000}};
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

}  // namespace
