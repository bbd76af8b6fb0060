// The visit's money worked out with no window: the co-payment step over a
// chart and a VisitMoney as the consultation step (and, in a visit closed
// in two parts, its public part) left them. The amounts are those the
// daily-record window shows for the same visits.
#include "record/visit_money.h"

#include "core/chart_header.h"
#include "record/copayment.h"
#include "record/visit_entry_state.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VisitMoneyTest : public TablesTest {
protected:
  void SetUp() override {
    UseDemo();
    ASSERT_EQ(Load(), kTablesLoaded);
  }
};

TEST_F(VisitMoneyTest, CopaymentStepFillsTheMoneyOfTheVisit) {
  struct Case {
    const char* what;
    const char* benefit;
    const char* payer;  // header line 16, the public expense's payer
    std::string text;   // the month's record text up to the visit's last item
    unsigned char mode;
    PublicPartTotals publicPart;    // as the public part left it
    const char* typed;               // the answer to the confirmation, if one is asked
    int yen;                         // the "#l" to store
    int total, rounded, examination, other, publicShare;
  } cases[] = {
      // 75 points at 3 tenths: 225 yen stored, 230 charged.
      {"a plain revisit", "7(3)", "", "?0000000026 12!16 10 0 #r0:75", kNoPublicExpense, {}, nullptr, 225, 75, 230, 0, 0,
       230},
      // The public part of 75 points at one tenth, 75 yen of which the
      // clerk corrects to 50: the part's share is what was confirmed.
      {"a public-expense visit, its share corrected", "7(1)", "21136012", "?0000000026 12!16 10 0 #K#r0:75",
       kPublicExpenseVisit, {}, "50", 50, 75, 50, 0, 0, 50},
      // The non-public part: its 63 points of examinations at one tenth,
      // added to the 75 of its public part; the public part's 80 yen stay.
      {"the non-public part of a visit closed in two parts", "7(1)", "21136012",
       "?0000000026 12!16 10 0 #K#r0:75#l75?00000000\x04#G#i1:63_0", kNonPublicPart,
       PublicPartTotals{{75}, 75, 80, 0}, "", 63, 138, 60, 63, 0, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto chart = BlankChart("k\\k9", "佐々木　久");
    WritableChartHeader header(*chart);
    ASSERT_TRUE(header.Set(HeaderLine::BirthDate, "s40 1 1"));
    ASSERT_TRUE(header.Set(HeaderLine::Benefit, c.benefit));
    ASSERT_TRUE(header.Set(HeaderLine::FirstPayer, c.payer));
    PutRecordText(*chart, c.text + "\x1A");
    const int visitStart = static_cast<int>(c.text.find('!', 1));
    CopaymentVisit visit{*chart, visitStart, static_cast<int>(c.text.size()), DateYmd{2026, 12, 16}};

    VisitMoney money;
    money.PublicPart = c.publicPart;
    money.BeginComputation(c.mode);
    money.CategoryPoints[kCategoryConsultation] = c.mode == kNonPublicPart ? 0 : 75;  // the consultation step's
    ScopedOneLineAnswers answers;
    if (c.typed) answers.Answer({c.typed});

    EXPECT_EQ(ComputeVisitCopayment(nullptr, money, visit, c.mode), c.yen);
    EXPECT_EQ(answers.Captions(), c.typed ? std::vector<std::string>{"一部負担確認"} : std::vector<std::string>{});
    EXPECT_EQ(money.Totals[kTotalPoints], c.total);
    EXPECT_EQ(money.Totals[kCopaymentYen], c.yen);
    EXPECT_EQ(money.Totals[kCopaymentRounded], c.rounded);
    EXPECT_EQ(money.CategoryPoints[kCategoryConsultation], 75);
    EXPECT_EQ(money.CategoryPoints[kCategoryExamination], c.examination);
    EXPECT_EQ(money.CategoryPoints[kCategoryOther], c.other);
    EXPECT_EQ(money.PublicPart.share, c.publicShare);
  }
}

}  // namespace
