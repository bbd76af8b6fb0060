// The header items of a receipt, item by item, through one field of a
// small form (Y 100, X 10, X2 50, X3 90) over k1's prepared receipt: what
// each item places, where and how large, by the chart and the receipt's
// class.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_header.h"

#include <functional>

namespace {

// Draws single header items into one form field and compares the texts placed, or the state left
// behind, with values worked out by hand. SetUp loads the form and builds the receipt; a case then
// changes the state or a chart line, selects the field with UseField and calls DrawHeaderItem. The
// changes have to follow the build they belong to, because a build starts again from the stored
// chart.
class HeaderItems : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    // H99 applies to nothing: the build draws nothing; each case draws one
    // item through it.
    Form("H99 0 100 10 50 90 0\r\n");
    // A fatal failure in SetUp keeps the test body from running, so no case draws over a receipt
    // that was not built.
    ASSERT_EQ(Build("k1"), 0) << Utf8Out();
  }
  // The ASSERT leaves only this helper: the calling case goes on, though the test is marked as
  // failed.
  void SetLine(HeaderLine line, const char* text) {
    ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(line, text));
  }
};

TEST_F(HeaderItems, EachItemAsTheChartAndTheReceiptHoldIt) {
  ReceiptState& st = engine.State();
  // Placed gives x before y, the reverse of the form line, so {10, 100, ...} is X 10, Y 100. The
  // items use X2 and X3 differently: item 6 puts its second part at X3 on the same line, item 31
  // puts its second at Y := X2 with X unchanged. For item 14 in class 8, "8(2)" gives 10 - 2 = 8,
  // while "9" has no burden and stays 9.
  const struct {
    int item;
    // Kept as a function so that the change runs in the loop, after the case's own build.
    std::function<void()> set;
    std::vector<Placed> placed;
    const char* why;
  } cases[] = {
      {0, [] {}, {{10, 100, 14, "k1"}}, "the chart's file name"},
      {0, [&] { engine.Page().ContinuousFlag = 1; }, {{10, 100, 14, "k1r9 7 31"}}, "with the card's date in the run"},
      {2, [] {}, {{10, 100, 20, "佐藤　和夫"}}, "the name"},
      {2, [&] { st.Form.RosaiReceipt = 1; }, {{10, 100, 20, "佐藤　和夫"}, {90, 50, 20, "68"}},
       "labour accident: the age at Y := X2, X := X3"},
      {4, [] {}, {{10, 100, 20, "1男"}}, "sex"},
      {4, [&] { st.Form.JibaiReceipt = 1; }, {{10, 100, 20, "男     68才"}}, "automobile: with the age"},
      {6, [&] { SetLine(HeaderLine::EmployerAddress, "東京都　杉並区"); },
       {{10, 100, 20, "東京都"}, {90, 100, 20, "杉並区"}}, "two parts at a full-width blank"},
      {7, [&] { st.Class.InsuredClass = 8; }, {{10, 100, 20, "8高外一"}}, "class 8"},
      {7, [&] { st.Class.InsuredClass = 0; }, {{10, 100, 20, "0高外７"}}, "class 0, benefit 7"},
      {7, [&] { st.Class.InsuredClass = 0; SetLine(HeaderLine::Benefit, "8(2)"); }, {}, "class 0, benefit 8: nothing"},
      {7, [&] { st.Totals.ReceiptTypeCode = 1212; st.Class.InsuredClass = 6; }, {{10, 100, 20, "2本外"}},
       "public expense alone"},
      {9, [] {}, {{10, 100, 18, "3昭   33年4月21日"}}, "the birth date with its era"},
      {9, [&] { st.Form.JibaiReceipt = 1; }, {{10, 100, 20, "昭和    33 年生"}}, "automobile: the year only"},
      {11, [] {}, {{10, 100, 22, "  131151"}}, "six digits right-aligned in eight"},
      {13, [&] { SetLine(HeaderLine::CardNumber, "123_45"); }, {{10, 100, 20, "123（枝番）45"}}, "a branch number"},
      {14, [] {}, {{10, 100, 20, "7 割"}}, "the benefit"},
      {14, [&] { st.Class.InsuredClass = 8; SetLine(HeaderLine::Benefit, "8(2)"); }, {{10, 100, 20, "8 割"}},
       "the elderly: 10 less the burden"},
      {14, [&] { st.Class.InsuredClass = 8; SetLine(HeaderLine::Benefit, "9"); }, {{10, 100, 20, "9 割"}},
       "the elderly without their burden: the benefit"},
      {16, [&] { SetLine(HeaderLine::FirstPayer, "51136018"); }, {{10, 100, 22, "51136018"}}, "a payer"},
      {21, [&] { SetLine(HeaderLine::LabourInsuranceNumber, "13101234567"); }, {{10, 100, 24, "13101234567"}},
       "the labour insurance number"},
      {22, [&] { SetLine(HeaderLine::Remarks, "r6 5 1"); st.Form.RosaiReceipt = 1; }, {{10, 100, 24, "36 5 1"}},
       "labour accident: years of the paper form"},
      {22, [&] { SetLine(HeaderLine::Remarks, "r6 5 1"); st.Form.JibaiReceipt = 1; },
       {{10, 100, 20, "令和 6年 5月 1日"}}, "automobile: in the era of the date"},
      {22, [&] { SetLine(HeaderLine::Remarks, "r6 5 1"); }, {}, "other receipts: nothing"},
      {23, [&] { SetLine(HeaderLine::SpareFlags, "*1\"特記"); }, {{10, 100, 22, "\"特記"}}, "from the quote"},
      {31, [] {}, {{10, 100, 22, "国"}, {10, 50, 22, "保"}}, "国 over 保"},
      {32, [] {}, {{10, 100, 22, "1国保"}}, "national insurance"},
      {32, [&] { st.Class.PayerKind = 4; }, {{10, 100, 22, "4退職"}}, "retirees"},
      {35, [&] { st.Class.PayerCount = 3; }, {{10, 100, 22, "3併"}}, "three payers"},
      {36, [&] { st.Class.PayerKind = 3; st.Class.ElderlyPackage = 1; }, {{10, 100, 22, "△△"}}, "once"},
      {36, [&] { st.Class.PayerKind = 2; st.Class.ElderlyPackage = 0; }, {{10, 100, 22, "○○○○"}}, "twice"},
      {37, [&] { st.Totals.HeaderLine22Value = 5; }, {{10, 100, 20, "05"}}, "the code of line 22"},
      {38, [&] { SetLine(HeaderLine::Remarks, "26"); st.Totals.HeaderLine22Value = 26; }, {{10, 100, 20, "26区ア"}},
       "a limit class"},
      {38, [&] { SetLine(HeaderLine::Remarks, "04"); st.Totals.HeaderLine22Value = 4; }, {{10, 100, 20, "04後保"}},
       "04"},
      {38, [&] { SetLine(HeaderLine::Remarks, "18"); }, {{10, 100, 20, "（一般）"}}, "18"},
      {38, [&] { SetLine(HeaderLine::Remarks, "09"); st.Totals.HeaderLine22Value = 5; }, {{10, 100, 20, "（施）"}},
       "09"},
      {3, [] {}, {{10, 100, 20, "ｻﾄｳ ｶｽﾞｵ"}}, "any other line as it is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Brings back the class, totals and chart lines the last case changed, which the loop does not
    // restore itself: the Benefit "8(2)" set for item 7 must be gone when item 14 expects "7 割".
    ASSERT_EQ(Build("k1"), 0) << Utf8Out();
    c.set();
    UseField(0);
    engine.DrawHeaderItem(c.item);
    EXPECT_EQ(Items(), c.placed);
    // The form flags and ContinuousFlag are put back by hand, so that a labour, automobile or
    // continuous case does not reach into the next one.
    st.Form = ReceiptForm{};
    engine.Page().ContinuousFlag = 0;
  }
}

// Drawing item 9 has a second result besides its text: the era code 3 and year 33 stay in the
// state, the same values that open "3昭   33年4月21日".
TEST_F(HeaderItems, BirthDateLeavesItsEraForTheOcrLine) {
  UseField(0);
  engine.DrawHeaderItem(9);
  EXPECT_EQ(s.BirthEraCode, 3);
  EXPECT_EQ(s.BirthEraYear, 33);
}

TEST_F(HeaderItems, LimitClassCodesSetTheLineValue) {
  ReceiptState& st = engine.State();
  const struct {
    const char* code;
    // Code 09 keeps the old value in the hundreds: 5 x 100 + 9 = 509, and 0 gives plain 9. Code 18
    // replaces the 3, and 26 stays as it is.
    int value, after;
  } cases[] = {{"09", 5, 509}, {"09", 0, 9}, {"18", 3, 18}, {"26", 26, 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetLine(HeaderLine::Remarks, c.code);
    // Set for each case, since there is no build between them and the draw before has overwritten
    // it.
    st.Totals.HeaderLine22Value = c.value;
    UseField(0);
    engine.DrawHeaderItem(38);
    EXPECT_EQ(s.Totals.HeaderLine22Value, c.after);
  }
}

// With the clinic in prefecture 13, an insurer number of another
// prefecture is worth a look; the field's X3 asks for the check.
TEST_F(HeaderItems, InsurerOfAnotherPrefectureSetsTheWarning) {
  // Y 100, X 10, X2 0, X3 1. Unlike the H99 field of SetUp, this one is also drawn by the build,
  // which the last part of the test needs.
  Form("H11 0 100 10 0 1 0\r\n");
  // A six-digit number has its prefecture in the first two digits (27 against 13), an eight-digit
  // one in the third and fourth: 67 27 0005 warns, 67 13 0002 does not.
  const struct {
    const char* insurer;
    bool warned;
  } cases[] = {{"270000", true}, {"130123", false}, {"67270005", true}, {"67130002", false}, {"01130012", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.insurer);
    ASSERT_EQ(Build("k1"), 0);
    SetLine(HeaderLine::InsurerNumber, c.insurer);
    // Cleared after the build, so that the bit can only come from the draw below.
    engine.State().WarningBits = 0;
    UseField(0);
    engine.DrawHeaderItem(11);
    // Only this bit is compared; others may be set without failing the case.
    EXPECT_EQ((s.WarningBits & 2) != 0, c.warned);
  }
  // The build tells it.
  ASSERT_TRUE(engine.ReadChart("k1", true));
  // The number is changed between reading and building, so that the build itself meets the other
  // prefecture.
  SetLine(HeaderLine::InsurerNumber, "270009");
  // Emptied because the comparison below is exact and must see this build's message alone.
  out.clear();
  EXPECT_EQ(engine.BuildReceipt(out, 0, 0), 2);
  EXPECT_EQ(out, " 保険者の府県番号をチェック");
}

}  // namespace
