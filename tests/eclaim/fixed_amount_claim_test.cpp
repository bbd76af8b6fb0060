// A programme that charges a fixed amount a visit is claimed for what the
// daily record charged the patient, visit by visit: the page's row of the
// programme and its KO carry the sum of the visits' "#l" items (their parts
// before "#G"), not the amount times the days. The patients and their
// figures, worked out by hand, are in fixed_amount_patients.h.
#include "tests/eclaim/fixed_amount_patients.h"
#include "tests/eclaim/page_and_claim_test.h"

namespace {

using namespace claim_page;

using FixedAmountClaim = PageAndClaimTest;

TEST_F(FixedAmountClaim, ThePageAndTheClaimCarryWhatTheVisitsWereCharged) {
  const fixed_amount::ScopedRows programmes;
  for (const fixed_amount::Patient& p : fixed_amount::Patients()) {
    SCOPED_TRACE(p.why);
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
    EXPECT_EQ(stored, p.charged) << "the daily record's charges";
    EXPECT_EQ(fixed_amount::ChargedInMonth(stored), p.yen);

    ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
    ExpectClaimedYen(p.yen, p.row);
  }
}

// A programme of a fixed amount whose own law opens the public part (a row
// for law 51, 400 yen a visit, visit limit 5) pays for the part alone. The
// daily record charges the part's visits by the row, day 4's public part
// 400 (816 is more) and day 11 342 (below 400), and the rest at the
// insurance's 2 tenths: 10 after day 4's "#G", and day 18, outside the
// part, 226. The claim takes the part's visits as the counter took them:
// 400 + 340 = 740; not 400 x the part's 2 days = 800, nor every visit's
// 970.
TEST_F(FixedAmountClaim, AProgrammeWhoseLawOpensThePartIsClaimedForThePartsVisits) {
  const fixed_amount::ScopedRows programmes;
  ASSERT_NO_FATAL_FAILURE(AddWelfareRow(WelfareBurdenRow{5113, 400, 0, 5, 0, {0, 0, 0, 0}}));
  const fixed_amount::Patient p{"b\\b10", "51136018", "", fixed_amount::kPartVisits, "", 740, 1, ""};
  std::string stored;
  ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  EXPECT_EQ(stored,
            "!4 10 0 #K#f4:366#b0:42#l400?00000000\x04#G#p1*5;5:0#l10?00000000"
            "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
            "!18 10 0 #r5:113#l226?00000000");

  ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart, kClaimShaho));
  ExpectClaimedYen(740, 1, 1);
}

}  // namespace
