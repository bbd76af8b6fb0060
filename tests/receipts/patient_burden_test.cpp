// The patient's burden on a receipt with a public-expense payer, through the
// burden fields of a small form (field 1 at Y 100, X 10, X2 50, X3 90; field
// 2 at Y 200) over k1's prepared receipt: the programme's row of the fee
// table (its rule, placement and monthly limits), the ratio of the benefit
// line, the rounding to 10 yen and the messages.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_header.h"

#include <functional>

namespace {

class PatientBurden : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    Form("l1 0 100 10 50 90 0\r\nl2 0 200 10 0 0 0\r\n");
  }
  // k1 built afresh with a public payer that has no row, 1,234 points and 3
  // real days; the rows of the fee table replaced by rows.
  void Prepare(std::initializer_list<WelfareBurdenRow> rows) {
    ASSERT_EQ(Build("k1"), 0) << Utf8Out();
    ReceiptState& st = engine.State();
    SetLine(HeaderLine::FirstPayer, "51136018");
    st.Totals.TotalPoints = 1234;
    st.Days.RealDays = 3;
    st.Class.CopaymentSum = 777;
    WelfareBurdenRows = WelfareBurdenTable{};
    for (const WelfareBurdenRow& row : rows) WelfareBurdenRows.rows[WelfareBurdenRows.count++] = row;
  }
  void SetLine(HeaderLine line, const char* text) {
    ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(line, text));
  }
  // The burden worked out as a build works it out before its field shows
  // it, then the field drawn.
  std::vector<Placed> Draw(int field) {
    UseField(field - 1);
    if (field == 1) engine.WorkOutPatientBurden();
    engine.DrawPatientBurden(field);
    return Items();
  }
};

// programme, rule, (two fields not read), placement, limits of classes 1-4
constexpr WelfareBurdenRow kRatioRow{8113, 10, 0, 0, 0, {5000, 1000, 0, 0}};
constexpr WelfareBurdenRow kFixedRatioRow{8113, 1, 0, 0, 0, {0, 0, 0, 0}};
// 500 yen a visit, two visits a month.
constexpr WelfareBurdenRow kPerVisitRow{8913, 500, 0, 1, 0, {800, 3000, 0, 0}};

TEST_F(PatientBurden, AmountByTheChartAndTheProgrammesRow) {
  ReceiptState& st = engine.State();
  // What the month's visits were charged, as the build reads it from the
  // stored "#l" items.
  auto charged = [&](long yen) { st.ChargedPart = st.ChargedMonth = yen; };
  const struct {
    std::initializer_list<WelfareBurdenRow> rows;
    std::function<void()> set;
    std::vector<Placed> placed;
    int copayment;  // CopaymentSum after
    const char* why;
  } cases[] = {
      {{}, [&] { SetLine(HeaderLine::FirstPayer, "12135018"); }, {}, 0, "public assistance pays all: nothing"},
      {{}, [&] { SetLine(HeaderLine::FirstPayer, ""); }, {}, 0, "no payer: nothing"},
      {{}, [&] { SetLine(HeaderLine::Remarks, "18"); }, {{10, 100, 20, "44400"}}, 44400, "line 22 \"18\""},
      {{}, [] {}, {{10, 100, 20, " 3702"}}, 3702, "no row: the burden of \"(3)\", not rounded"},
      {{}, [&] { SetLine(HeaderLine::Benefit, "7"); }, {{10, 100, 20, " 3702"}}, 3702, "no \"(\": 10 less 7"},
      {{kFixedRatioRow}, [&] { SetLine(HeaderLine::SecondPayer, "81137010"); }, {{10, 100, 20, " 1230"}}, 1230,
       "a row of the second payer, 1 tenth: 1,234 yen rounded"},
      {{kRatioRow}, [&] { SetLine(HeaderLine::FirstPayer, "81137010"); SetLine(HeaderLine::Benefit, "7(1)_1"); },
       {{10, 100, 20, " 1230"}}, 1230, "the ratio of the line, under the limit of class 1"},
      {{kRatioRow}, [&] { SetLine(HeaderLine::FirstPayer, "81137010"); SetLine(HeaderLine::Benefit, "7(1)_2"); },
       {{10, 100, 20, " 1000"}}, 1000, "capped by the limit of class 2"},
      {{kRatioRow}, [&] { SetLine(HeaderLine::FirstPayer, "81137010"); SetLine(HeaderLine::Benefit, "7(1)_7"); },
       {{10, 100, 20, " 1230"}}, 1230, "a class beyond 4: no limit"},
      // k1's visits: day 2 of 792 points (2,376 yen at 3 tenths), day 9 of
      // 352 (1,056 yen), as the daily record charges them under the row and
      // stores them: each the amount, "#l500" twice; not 500 x the 3 days.
      // The receipt reads the charges (charged) and caps them at the
      // payer's monthly limit.
      {{kPerVisitRow}, [&] { SetLine(HeaderLine::FirstPayer, "89137012"); SetLine(HeaderLine::Benefit, "7(3)_2"); charged(1000); },
       {{10, 100, 20, " 1000"}}, 1000, "500 yen for each of k1's 2 visits"},
      {{kPerVisitRow}, [&] { SetLine(HeaderLine::FirstPayer, "89137012"); SetLine(HeaderLine::Benefit, "7(3)_1"); charged(1000); },
       {{10, 100, 20, "  800"}}, 800, "capped by the limit of class 1"},
      {{WelfareBurdenRow{8913, 500, 0, 0, 0, {0, 0, 0, 0}}},
       [&] { SetLine(HeaderLine::FirstPayer, "89137012"); charged(500); }, {{10, 100, 20, "  500"}}, 500,
       "a visit limit of 0: day 9 follows day 2's \"#l\" and was charged nothing"},
      {{WelfareBurdenRow{8113, 1, 0, 0, 1, {0, 0, 0, 0}}},
       [&] { SetLine(HeaderLine::FirstPayer, "81137010"); st.Totals.TotalPoints = 123; }, {{10, 50, 20, "  120"}}, 120,
       "placement 1: Y := X2 (123 yen rounded down)"},
      {{WelfareBurdenRow{8113, 1, 0, 0, -1, {0, 0, 0, 0}}}, [&] { SetLine(HeaderLine::FirstPayer, "81137010"); }, {},
       777, "a negative placement: nothing, the amount kept"},
      {{}, [&] { st.PublicPart = 1; }, {{10, 50, 20, " 3702"}}, 3702, "a public part: its row"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Prepare(c.rows);
    c.set();
    EXPECT_EQ(Draw(1), c.placed);
    EXPECT_EQ(s.Class.CopaymentSum, c.copayment);
    EXPECT_EQ(s.Class.PatientBurden, c.placed.empty() ? 0 : c.copayment);
  }
}

TEST_F(PatientBurden, PublicExpensePointsOfTheSecondField) {
  Prepare({});
  EXPECT_EQ(Draw(2), (std::vector<Placed>{{10, 200, 20, " 1234"}}));
  EXPECT_EQ(s.Class.CopaymentSum, 1234);
  EXPECT_EQ(s.Class.PatientBurden, 0);  // the first field's amount only
  Prepare({});
  engine.State().PublicPart = -1;
  EXPECT_EQ(Draw(2), std::vector<Placed>{});
}

// The rows follow the claim: the burden stands in the row of the public
// payer whose claim record carries it (the first payer's beside the
// insurer, the second's when there are two), whatever the programme's row
// would place; the public points stand in each public payer's row, the
// month's copayment left as it is when the field is in use for them alone.
TEST_F(PatientBurden, RowsOfThePayersTheClaimNames) {
  ReceiptState& st = engine.State();
  const struct {
    int payerKind, payerCount;
    const char* secondPayer;
    WelfareBurdenRow row;
    int field;
    unsigned char pointsOnly;
    std::vector<Placed> placed;
    int copayment;
    const char* why;
  } cases[] = {
      {1, 2, "", {8113, 1, 0, 0, 0, {0, 0, 0, 0}}, 1, 0, {{10, 50, 20, "  120"}}, 120,
       "one payer beside the insurer: its row"},
      {1, 2, "", {8113, 1, 0, 0, 2, {0, 0, 0, 0}}, 1, 0, {{10, 50, 20, "  120"}}, 120,
       "the programme's placement gives way to the claim's row"},
      {1, 3, "81137010", {8113, 1, 0, 0, 0, {0, 0, 0, 0}}, 1, 0, {{10, 90, 20, "  120"}}, 120,
       "two payers beside the insurer: the second's row"},
      {1, 2, "", {8113, 1, 0, 0, 0, {0, 0, 0, 0}}, 2, 1, {{10, 200, 20, "  123"}}, 777,
       "the points alone: the copayment kept"},
      {1, 3, "81137010", {8113, 1, 0, 0, 0, {0, 0, 0, 0}}, 2, 1,
       {{10, 200, 20, "  123"}, {10, 90, 20, "  123"}}, 777, "two payers: both rows"},
      {2, 2, "81137010", {8113, 1, 0, 0, 0, {0, 0, 0, 0}}, 2, 1, {{10, 90, 20, "  123"}}, 777,
       "two payers alone: the first row is the points field's own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Prepare({c.row});
    SetLine(HeaderLine::FirstPayer, "81137010");
    SetLine(HeaderLine::SecondPayer, c.secondPayer);
    st.Class.PayerKind = c.payerKind;
    st.Class.PayerCount = c.payerCount;
    st.Totals.TotalPoints = 123;
    st.PublicPointsOnly = c.pointsOnly;
    EXPECT_EQ(Draw(c.field), c.placed);
    EXPECT_EQ(s.Class.CopaymentSum, c.copayment);
  }
  // Public assistance beside the insurer: no burden, the points in its row.
  Prepare({});
  SetLine(HeaderLine::FirstPayer, "12135018");
  st.Class.PayerCount = 2;
  EXPECT_EQ(Draw(2), (std::vector<Placed>{{10, 200, 20, " 1234"}}));
  EXPECT_EQ(s.Class.CopaymentSum, 0);
}

TEST_F(PatientBurden, MissingRatioIsToldAndOneTenthTaken) {
  Prepare({kRatioRow});
  SetLine(HeaderLine::FirstPayer, "81137010");
  SetLine(HeaderLine::Benefit, "7_1");
  ScopedModals modals;
  modals.ExpectBox("k\\k1 負担割合が入っていないので１割で計算します。");
  EXPECT_EQ(Draw(1), (std::vector<Placed>{{10, 100, 20, " 1230"}}));
  // Programme 85 is never told: its patients pay what the benefit leaves.
  Prepare({WelfareBurdenRow{85, 10, 0, 0, 0, {0, 0, 0, 0}}});
  SetLine(HeaderLine::FirstPayer, "85130011");
  SetLine(HeaderLine::Benefit, "7");
  EXPECT_EQ(Draw(1), (std::vector<Placed>{{10, 100, 20, " 3700"}}));
}

// A row with limits and a benefit line without its class: told, and the
// highest class taken and written into the line in memory, when the line
// has room for it; a full line keeps its text and the build says why.
TEST_F(PatientBurden, MissingLimitClassTakesTheHighest) {
  const WelfareBurdenRow row{8113, 1, 0, 0, 0, {5000, 3000, 2000, 1000}};
  Prepare({row});
  SetLine(HeaderLine::FirstPayer, "81137010");
  SetLine(HeaderLine::Benefit, "7(3)");
  ScopedModals modals;
  modals.ExpectBox("k\\k1 限度額区分記載なし\n限度額最高区分として作成します");
  EXPECT_EQ(Draw(1), (std::vector<Placed>{{10, 100, 20, " 1000"}}));
  EXPECT_EQ(ChartHeader(s.Chart).Benefit(), "7(3)_4");

  Prepare({row});
  SetLine(HeaderLine::FirstPayer, "81137010");
  const std::string full = "7(3)" + std::string(45, ' ');
  SetLine(HeaderLine::Benefit, full.c_str());
  modals.ExpectBox("k\\k1 限度額区分記載なし\n限度額最高区分として作成します");
  EXPECT_EQ(Draw(1), (std::vector<Placed>{{10, 100, 20, " 1000"}}));
  EXPECT_EQ(ChartHeader(s.Chart).Benefit(), full);
  EXPECT_EQ(s.Problems, "k\\k1 給付割合の欄がいっぱいで限度額区分を書き込めません。\r\n") << sjis::ToUtf8(s.Problems);
}

TEST_F(PatientBurden, HomePackageWithoutItsRowIsTold) {
  Prepare({});
  engine.State().HomePackageActive = 1;
  ScopedModals modals;
  modals.ExpectBox("const.cstに包括用設定がありません");
  EXPECT_EQ(Draw(1), std::vector<Placed>{});
  EXPECT_EQ(s.Class.CopaymentSum, 777);
  // With the row: its ratio, in the package's row (Y := X3).
  Prepare({WelfareBurdenRow{99, 1, 0, 0, 0, {0, 0, 0, 0}}});
  engine.State().HomePackageActive = 1;
  EXPECT_EQ(Draw(1), (std::vector<Placed>{{10, 90, 20, " 1230"}}));
}

}  // namespace
