#include "record/copayment.h"

#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A chart of December 2026 whose earlier visits are given (each closed) and
// whose open visit holds one item of the given points.
struct Patient {
  std::unique_ptr<ChartBuffers> chart = BlankChart("k\\k1", "山田 太郎");
  std::string earlier;

  Patient(const char* born, const char* burden) {
    WritableChartHeader header(*chart);
    EXPECT_TRUE(header.Set(HeaderLine::BirthDate, born));
    EXPECT_TRUE(header.Set(HeaderLine::Benefit, burden));
  }
  Patient& Payer(const char* first) {
    EXPECT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::FirstPayer, first));
    return *this;
  }
  // An earlier visit of the month with its points and the co-payment stored.
  Patient& Earlier(int day, int points, int yen) {
    earlier += "!" + std::to_string(day) + " 10 0 #e1:" + std::to_string(points) + "#l" + std::to_string(yen) +
               "?00000000";
    return *this;
  }
  VisitTotals Pay(int points, TWindow* owner = nullptr) {
    std::string text = "?0000000026 12" + earlier;
    int visitStart = static_cast<int>(text.size());
    text += "!20 10 0 #e2:" + std::to_string(points);
    int length = static_cast<int>(text.size());
    PutRecordText(*chart, (text + "\x1A").c_str());
    CopaymentVisit visit{*chart, visitStart, length, DateYmd{2026, 12, 20}};
    VisitTotals totals;
    ComputeCopayment(owner, visit, totals);
    ApplyMonthlyCaps(visit, totals);
    return totals;
  }
};

class CopaymentTest : public TablesTest {
protected:
  void SetUp() override {
    UseDemo();
    ASSERT_EQ(Load(), kTablesLoaded);
    saved_ = WelfareBurdenRows;
  }
  void TearDown() override { WelfareBurdenRows = saved_; }
  void OnlyRow(const WelfareBurdenRow& row) {
    WelfareBurdenRows.rows[0] = row;
    WelfareBurdenRows.count = 1;
  }

  ScopedModals modals;

private:
  WelfareBurdenTable saved_;
};

TEST(Copayment, RoundsToTenYenHalfUp) {
  EXPECT_EQ(RoundTo10Yen(369), 370);
  EXPECT_EQ(RoundTo10Yen(123), 120);
  EXPECT_EQ(RoundTo10Yen(125), 130);
  EXPECT_EQ(RoundTo10Yen(0), 0);
}

// The share by the insurance's ratio and by the public-expense law, without a
// welfare programme.
TEST_F(CopaymentTest, ShareByRatio) {
  WelfareBurdenRows.count = 0;
  struct Case {
    const char* why;
    const char* burden;
    const char* payer;
    int points, stored, shown;
  } cases[] = {
      {"3 tenths", "7", "", 123, 369, 370},
      {"1 tenth", "9", "", 123, 123, 120},
      {"1 tenth, rounded up", "9", "", 125, 125, 130},
      {"own burden after the ratio", "7(2)", "", 100, 200, 200},
      {"no benefit at all", "0", "", 75, 750, 750},
      {"a ratio above ten pays nothing, never less", "12", "", 100, 0, 0},
      {"law 27: one tenth", "7", "27123456", 100, 100, 100},
      {"law 80 ignores the own burden", "7(3)", "80123456", 100, 100, 100},
      {"another law with an own burden", "7(2)", "12123456", 100, 200, 200},
      {"another law without: nothing", "7", "12123456", 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Patient p("s45 3 12", c.burden);
    p.Payer(c.payer);
    VisitTotals t = p.Pay(c.points);
    EXPECT_EQ(t[kTotalPoints], c.points);
    EXPECT_EQ(t[kCopaymentYen], c.stored);
    EXPECT_EQ(t[kCopaymentRounded], c.shown);
  }
}

// Welfare programmes: a fixed amount per visit, a visit limit, an infant
// programme free up to the first birthday's month.
TEST_F(CopaymentTest, WelfareProgrammes) {
  WelfareBurdenRow fixed{8813, 500, 0, 2, 0, {0, 0, 0, 0}};
  OnlyRow(fixed);
  Patient cheap("s45 3 12", "7");
  cheap.Payer("88130001");
  EXPECT_EQ(cheap.Pay(100)[kCopaymentYen], 300);  // below the amount: the share stands
  EXPECT_EQ(cheap.Pay(1000)[kCopaymentYen], 500);
  cheap.Earlier(3, 100, 300).Earlier(10, 100, 300);
  EXPECT_EQ(cheap.Pay(1000)[kCopaymentYen], 500);  // two earlier: still pays
  cheap.Earlier(13, 100, 300);
  EXPECT_EQ(cheap.Pay(1000)[kCopaymentYen], 0);    // three: the limit is passed

  WelfareBurdenRow infant{81284, 1, 0, 0, 0, {0, 0, 0, 0}};
  OnlyRow(infant);
  Patient baby("r7 12 5", "7");  // first birthday this month
  baby.Payer("81284001");
  EXPECT_EQ(baby.Pay(100)[kCopaymentYen], 0);
  Patient older("r7 11 5", "7");
  older.Payer("81284001");
  EXPECT_EQ(older.Pay(100)[kCopaymentYen], 100);
}

// A monthly limit counts what the month's earlier visits were charged, in yen.
TEST_F(CopaymentTest, MonthlyLimitInYen) {
  WelfareBurdenRow limited{8013, 2, 0, 0, 0, {3000, 1000, 500, 0}};
  OnlyRow(limited);
  Patient p("s45 3 12", "7_1");
  p.Payer("80130001");
  p.Earlier(2, 1000, 2000);
  VisitTotals t = p.Pay(1000);  // 2,000 yen, but only 1,000 are left
  EXPECT_EQ(t[kCopaymentYen], 1000);
  EXPECT_EQ(t[kCopaymentRounded], 1000);
  p.Earlier(9, 500, 1000);
  EXPECT_EQ(p.Pay(1000)[kCopaymentYen], 0);
}

// The outpatient cap of the late elderly, against the month's stored amounts.
TEST_F(CopaymentTest, LateElderlyCap) {
  WelfareBurdenRows.count = 0;
  Patient p("s20 1 1", "9");  // 81 years old, 1 tenth
  p.Earlier(1, 17900, 17900);
  VisitTotals t = p.Pay(500);
  EXPECT_EQ(t[kTotalPoints], 500);
  EXPECT_EQ(t[kCopaymentYen], 100);
  EXPECT_EQ(t[kCopaymentRounded], 100);
  Patient q("s20 1 1", "7(3)");  // 3 tenths: 500 points are 1,500 yen
  q.Earlier(1, 5000, 15000);
  EXPECT_EQ(q.Pay(500)[kCopaymentYen], 1500);  // the JIH cap of 57,600 is far
  Patient r("s20 1 1", "9");
  r.Earlier(1, 18500, 18500);
  EXPECT_EQ(r.Pay(500)[kCopaymentYen], 0);
  // A new month block in the same chart: last month's amounts are not this
  // month's.
  Patient s("s20 1 1", "9");
  s.Earlier(1, 18500, 18500);
  s.earlier += "\x04?0000000027 1";
  EXPECT_EQ(s.Pay(500)[kCopaymentYen], 500);
  s.Earlier(3, 17900, 17900);
  EXPECT_EQ(s.Pay(500)[kCopaymentYen], 100);
}

}  // namespace
