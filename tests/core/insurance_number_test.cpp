/*
 * Checks the code that reads and validates the insurance lines of a chart header, from single
 * numbers up to a whole registration. The table-driven tests call one function per row. The
 * fixture tests first install a category table and a welfare list, because registration turns
 * header lines into flags and looks their hex text up in that table. Refusals are seen through
 * scripted message boxes, and the burden questions through scripted one-line answers. Boxes and
 * answers must be queued before the call that uses them. The clock is pinned wherever the result
 * depends on today.
 */
#include "core/insurance_number.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/one_line_question.h"
#include "core/receipt_row.h"
#include "core/reference_tables.h"
#include "platform/clock.h"
#include "tests/common/chart_text.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A registered employee's header: class-1 insurer, card number, 7 tenths.
HeaderLines Employee() {
  // A valid header to start from, so a test can change one line and know which change caused the
  // result. With the fixture's table it gives flags 0xc600, the third category line.
  HeaderLines h;
  h.Set(HeaderLine::ChartName, "k\\k12").Set(HeaderLine::PatientName, "山田 太郎").Set(HeaderLine::Insured, "本人").Set(HeaderLine::BirthDate, "s50 4 1");
  h.Set(HeaderLine::InsurerNumber, "06130488").Set(HeaderLine::CardNumber, "1234").Set(HeaderLine::Benefit, "7");
  return h;
}

// The category lines of const.cst as the loader keeps them, after a fee code;
// the law-number and burden lines follow them.
char ConstRecords[][kItemRecordWidth] = {
    "JF       291",
    "# 0",            // a: no insurance
    "# 1",            // b: labour accident
    "# c400 c600",    // c: employee insurance
    "# a400 a600",    // d: national health insurance
    "# c5a8 c7a8",    // e: insurance with a welfare payer
    "*41 42 80 2",
    "$80 2 0 0 0 0 0 0 0",
    "\x1A",
};

// Gives each test the category table, welfare list and check-digit switch in a known state. SetUp
// runs after the members are constructed, so welfare_ is already filled when its address is
// stored. That address is good only as long as the fixture object lives.
class InsuranceTest : public ::testing::Test {
protected:
  void SetUp() override {
    // This is a reference: the assignments below change the program's own table of kind 'u', not a
    // copy.
    ItemTable& table = TableOfKind('u');
    table.records = ConstRecords;
    table.codes = nullptr;
    // Counts nine records, with the closing "\x1A" record among them.
    table.count = sizeof ConstRecords / sizeof ConstRecords[0];
    // The records are a static array in this file, so the table must not be told that it owns
    // them.
    table.ownsArrays = false;
    // 'b' is the second category line, "# 1". Registration reports the same category as index 1.
    LabourAccidentCategoryLetter = 'b';
    WelfareLawNumbers = welfare_;
    // Check digits are verified unless a test turns the switch on itself.
    CheckDigitsOff = 0;
  }

  // Ages are counted from this day. Someone born s40 1 1 (1965) is 59 here and under 65; on the
  // real clock the law-27 case below would change its result in 2030.
  clock_source::ScopedPin pin_{2024, 6, 15};
  ScopedSettings settings_;

private:
  ScopedReferenceTables tables_;
  ScopedProgramState state_;  // the check-digit switch
  // The list is handed over without a count, and its last entry is 0 after the law numbers 41, 42
  // and 80.
  int welfare_[4] = {41, 42, 80, 0};
};

}  // namespace

// Length alone does not decide the class: "138" is 1 but "100" is 0, and "130708" and "138014",
// both of six digits, give -1 and -3. The upper bound is part of its range, as 77999999 is still 1
// and 78000000 is 0. Empty text and "0" both count as no class.
TEST(InsuranceNumbers, InsurerClassByRange) {
  struct Case {
    const char* number;
    int expected;
  } cases[] = {
      {"138", 1},       {"130708", -1},   {"138014", -3}, {"06139999", 1}, {"39131019", 2},
      {"67130011", -2}, {"0", 0},         {"", 0},        {"100", 0},      {"31000001", 1},
      {"63999999", 1},  {"77999999", 1},  {"78000000", 0}, {"39999999", 0}, {"1000000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(InsurerNumberClass(c.number), c.expected) << c.number;
}

// The digits before the last are doubled alternately from the right and the digits of the products
// added; the check digit fills the sum up to the next ten. 0613048 gives 7+4+0+3+2+6+0 = 22, so
// the last digit must be 8. Text too short to carry a check digit passes, so 0 does not prove that
// a number is complete.
TEST(InsuranceNumbers, CheckDigits) {
  struct Case {
    const char* number;
    int expected;
    const char* why;
  } cases[] = {
      {"06130488", 0, "published insurer number"},
      {"3410712362", 0, "ten digits"},
      {"01130012", 0, "example of the fee schedule"},
      {"01130013", -1, "last digit off by one"},
      {"06130489", -1, "wrong check digit"},
      {"1234", 0, "too short to carry a check digit"},
      {"", 0, "empty"},
      {"0613048A", -1, "a letter in place of the check digit"},
      {"06A30488", -1, "a letter inside"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckDigitValid(c.number), c.expected) << c.why;
}

TEST_F(InsuranceTest, PublicExpenseClassAndFlags) {
  // Laws 12 and 54 give 2 without being in the fixture's list. Law 80 gives 3 because the list
  // holds it, which is why this test needs the fixture.
  EXPECT_EQ(PublicExpenseClass("12345678"), 2);
  EXPECT_EQ(PublicExpenseClass("54000000"), 2);
  EXPECT_EQ(PublicExpenseClass("80136012"), 3);
  EXPECT_EQ(PublicExpenseClass("81136012"), 0);  // 81 is not in this clinic's list
  EXPECT_EQ(PublicExpenseClass("99000000"), 0);
  EXPECT_EQ(PublicExpenseClass(""), 0);

  // The last two rows pass flags in. Law 27 answers 0x0010 alone, so the given 0x0200 is not
  // carried into the result, while 99999999 gives back the 0x0100 it received. The pair 12000000
  // and 12999999 shows that the digits after the law number do not matter there.
  struct Case {
    const char* payer;
    int flags;
    int expected;
  } cases[] = {
      {"10000001", 0, 0x0080}, {"12000000", 0, 0x00c0}, {"12999999", 0, 0x00c0}, {"51000001", 0, 0x0080},
      {"41000001", 0, 0x0020}, {"86999999", 0, 0x0020}, {"27000001", 0x0200, 0x0010}, {"99999999", 0x0100, 0x0100},
  };
  for (const Case& c : cases) EXPECT_EQ(PublicExpenseFlags(c.payer, c.flags), c.expected) << c.payer;
}

// Zero is ambiguous: an insurer without payers and an empty header both give it, so a caller that
// must tell them apart has to look at the insurer line. A first payer gives 2 beside an insurer
// but -3 without one.
TEST(InsuranceNumbers, InsuranceCategoryOfHeaders) {
  // The temporary header lives until the end of the full expression, so its lines stay valid
  // during the call.
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::InsurerNumber, "39131019").lines), 1);
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::InsurerNumber, "06130488").Set(HeaderLine::FirstPayer, "41136010").lines), 2);
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::InsurerNumber, "06130488").Set(HeaderLine::SecondPayer, "81136012").lines), -1);
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::SpareFlags, "a").lines), -2);
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::InsurerNumber, "06130488").lines), 0);
  EXPECT_EQ(InsuranceCategory(HeaderLines().lines), 0);
  EXPECT_EQ(InsuranceCategory(HeaderLines().Set(HeaderLine::FirstPayer, "12136017").lines), -3);
}

// Age is judged by the month asked for, not by today, so no clock is pinned. A child keeps class 5
// until the April in which school starts: born 2017 5 1, it is six by March 2024 and still in
// class 5. The class from seventy counts from the first of the month: born s29 6 2, a person turns
// seventy on 2 June 2024 and is still class 3 for 202406.
TEST(InsuranceNumbers, BurdenClassByAgeAndBenefit) {
  struct Case {
    const char* why;
    const char* birth;
    const char* relation;
    const char* insurer;
    const char* benefit;
    // Year times 100 plus month: 202406 is June 2024.
    int yearMonth;
    int lateElderly;
    int expected;
  } cases[] = {
      {"no insurer", "s50 4 1", "本人", "", "7", 202406, 0, 0},
      {"six, still five on the first of April", "2018 4 2", "子", "06130488", "8", 202405, 0, 5},
      {"six on the first of April", "2018 4 1", "子", "06130488", "8", 202405, 0, 4},
      {"school year began the April before", "2017 5 1", "子", "06130488", "8", 202403, 0, 5},
      {"under six", "r3 1 1", "子", "06130488", "8", 202406, 0, 5},
      {"born in the month, after the 1st", "r6 6 15", "子", "06130488", "8", 202406, 0, 5},
      {"born on the month's last day", "r6 6 30", "子", "130708", "7", 202406, 0, 5},
      {"born after the month", "r6 7 1", "子", "06130488", "8", 202406, 0, -1},
      {"working age, insured person", "s50 4 1", "本人", "06130488", "7", 202406, 0, 3},
      {"working age, family", "s50 4 1", "妻", "06130488", "7", 202406, 0, 4},
      {"working age, family, national insurance", "s50 4 1", "妻", "130708", "7", 202406, 0, 3},
      {"seventy, two tenths", "s29 5 1", "本人", "06130488", "8", 202406, 0, 1},
      {"seventy, burden written", "s29 5 1", "本人", "06130488", "7(3)", 202406, 0, 2},
      {"seventy, no class for four tenths", "s29 5 1", "本人", "06130488", "6", 202406, 0, -1},
      {"sixty-nine the day before", "s29 6 2", "本人", "06130488", "8", 202406, 0, 3},
      {"late elderly, three tenths", "s10 1 1", "本人", "39131019", "7", 202406, 1, 7},
      {"late elderly, one tenth", "s10 1 1", "本人", "39131019", "9(1)", 202406, 1, 6},
      {"birth date that is not a date", "x", "本人", "06130488", "7", 202406, 0, -1},
      // 10 minus this number overflowed an int.
      {"seventy, benefit of the smallest int", "s29 5 1", "本人", "06130488", "-2147483648", 202406, 0, -1},
      {"seventy, benefit of twenty digits", "s29 5 1", "本人", "06130488", "99999999999999999999", 202406, 0, -1},
      {"seventy, burden of twenty digits", "s29 5 1", "本人", "06130488", "7(99999999999999999999)", 202406, 0, -1},
  };
  for (const Case& c : cases) {
    // A fresh header for each row, so no line set by an earlier row is left behind.
    HeaderLines h;
    h.Set(HeaderLine::BirthDate, c.birth).Set(HeaderLine::Insured, c.relation).Set(HeaderLine::InsurerNumber, c.insurer).Set(HeaderLine::Benefit, c.benefit);
    EXPECT_EQ(AgeBurdenClass(h.lines, c.yearMonth, c.lateElderly), c.expected) << c.why;
  }
}

// Reading stops at the first character after the number, so "7(3)_2" gives 7 and the appended
// answers do no harm. The two failures are kept apart because registration words them differently:
// nothing to read means the ratio is missing, while a number outside 0 to 10 or one with a sign is
// wrong. "+7" is refused although its value would fit.
TEST(InsuranceNumbers, BenefitRatioIsZeroToTenAtTheStartOfLine14) {
  struct Case {
    const char* line;
    int expected;
  } cases[] = {
      {"7(3)_2", 7}, {"10", 10}, {"0", 0}, {" 8", 8}, {"9L", 9},
      {"", kNoBenefitRatio}, {"(10)", kNoBenefitRatio}, {"L", kNoBenefitRatio},
      {"12", kBadBenefitRatio}, {"-5", kBadBenefitRatio}, {"+7", kBadBenefitRatio},
      {"99999999999999999999", kBadBenefitRatio},
  };
  for (const Case& c : cases) EXPECT_EQ(BenefitRatio(HeaderLines().Set(HeaderLine::Benefit, c.line).lines), c.expected) << c.line;
}

// The insurer comes as a number, so its leading zero is gone: 06139999 is written 6139999 here.
// Insurer 0 means none. Without an insurer the result is 0 when there is no payer either, and a
// different negative code for each payer combination in the rows.
TEST(InsuranceNumbers, ReceiptKindCodes) {
  struct Case {
    char category;
    long insurer;
    const char* payer1;
    const char* payer2;
    int expected;
  } cases[] = {
      {'2', 6139999, "", "", 22},          // the fee schedule's example
      {'1', 138, "", "", 3},
      {'1', 31000001, "", "", 9},
      {'1', 63000001, "", "", 12},
      {'1', 6139999, "27136010", "", 11},  // law 27, no second payer: +1
      {'6', 6139999, "27136010", "", 64},
      {'7', 6139999, "27136010", "80136012", 66},
      {'1', 6139999, "12136017", "", 2},   // another law: the base alone
      {'1', 0, "12136017", "", -2},
      {'1', 0, "54136015", "80136012", -4},
      {'1', 0, "54136015", "", -3},
      {'1', 0, "", "", 0},
      {'1', 130708, "54136015", "", -1},
      {'1', 39131019, "", "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReceiptKindCode(c.category, c.insurer, c.payer1, c.payer2), c.expected)
        << c.category << " " << c.insurer << " " << c.payer1;
  }
  // The overload that takes a row must agree with the four separate arguments: the same values
  // give 22 in the first case above.
  ReceiptRow row{'2', 6139999, "", ""};
  EXPECT_EQ(ReceiptKindCode(row), 22);
}

// Covers both effects of CheckHeaderNumbers: it removes blanks from the lines it is given, and it
// stops with -1 and a box when a check digit is wrong.
TEST_F(InsuranceTest, HeaderNumbersLoseTheirBlanksAndNameTheFailingLine) {
  char savedLabel[kChartHedWidth];
  std::memcpy(savedLabel, ChartHedLines[16], kChartHedWidth);
  // The box names the failing line by its label, so index 16, the first payer, gets a known text
  // that the expected message can begin with.
  std::strcpy(ChartHedLines[16], "公費負担者番号");

  HeaderLines h = Employee();
  // The blanks are of both kinds, ASCII in the numbers and full-width in the card symbol. The
  // recipient number 1234567 would fail a check, as 123456 calls for 6; the result is still 0
  // because of the law-12 payer.
  h.Set(HeaderLine::InsurerNumber, "0613 0488").Set(HeaderLine::CardSymbol, "記号　１").Set(HeaderLine::FirstPayer, "1213 6016").Set(HeaderLine::FirstRecipient, "1234567");
  EXPECT_EQ(CheckHeaderNumbers(h.lines), 0);  // line 17 of a law-12 payer carries no check digit
  EXPECT_EQ(h.Text(HeaderLine::InsurerNumber), "06130488");
  EXPECT_EQ(h.Text(HeaderLine::CardSymbol), "記号１");

  EXPECT_EQ(h.Text(HeaderLine::FirstPayer), "12136016");
  // One off: 1213601 adds up to 14, so 6 is the right last digit and 7 must be refused.
  h.Set(HeaderLine::FirstPayer, "12136017");
  {
    // The inner scope keeps the expected box and the count of boxes to this one call.
    ScopedModals modals;
    modals.ExpectBox("公費負担者番号 に誤りがあります。");
    EXPECT_EQ(CheckHeaderNumbers(h.lines), -1);
    // Stops the test here if no box came, since the next lines index the first one.
    ASSERT_EQ(modals.Boxes().size(), 1u);
    EXPECT_EQ(modals.Boxes()[0].caption, "エラー");
    EXPECT_NE(modals.Boxes()[0].text.find("k\\k12 山田 太郎"), std::string::npos);
    EXPECT_TRUE(modals.Failures().empty());
  }
  // The insurer below ends in 9 where 8 belongs and the first payer is still the wrong one from
  // above, yet the result is 0 with the switch on.
  CheckDigitsOff = 1;
  h.Set(HeaderLine::InsurerNumber, "0613 0489");
  EXPECT_EQ(CheckHeaderNumbers(h.lines), 0);
  EXPECT_EQ(h.Text(HeaderLine::InsurerNumber), "0613 0489");  // untouched when the check is off
  std::memcpy(ChartHedLines[16], savedLabel, kChartHedWidth);
}

TEST_F(InsuranceTest, RegistrationFindsItsCategory) {
  ScopedModals modals;
  HeaderLines h = Employee();
  // "本人" in the insured line accounts for the bit 0x0200: with a name there instead, the flags
  // drop to 0xc400. Both values stand in the line "# c400 c600".
  EXPECT_EQ(RegistrationFlags(h.lines), 0xc600);
  // The result is the index among the "#" lines counted from zero, so "c" is 2. The fee record
  // before them is not counted.
  EXPECT_EQ(ValidateRegistration(h.lines), 2);  // "c"
  h.Set(HeaderLine::Insured, "山田 花子");
  EXPECT_EQ(RegistrationFlags(h.lines), 0xc400);
  EXPECT_EQ(ValidateRegistration(h.lines), 2);
  // A six-digit insurer changes c400 into a400, which moves the same person to the next category
  // line.
  h.Set(HeaderLine::InsurerNumber, "130708");
  EXPECT_EQ(ValidateRegistration(h.lines), 3);  // "d": a400
  EXPECT_TRUE(modals.Boxes().empty());
}

// Each failing check has its own code and shows exactly one box, so a header with one fault must
// not set off a second message. Nearly all rows change one line of the valid header for that
// reason.
TEST_F(InsuranceTest, RegistrationFailures) {
  struct Case {
    const char* why;
    HeaderLines header;
    int expected;
    const char* message;
  };
  // Born in 1965, the patient is 59 on the pinned day, too young for a law-27 payer.
  HeaderLines law27 = Employee();
  law27.Set(HeaderLine::FirstPayer, "27136010").Set(HeaderLine::BirthDate, "s40 1 1");
  HeaderLines badBirth = Employee();
  badBirth.Set(HeaderLine::BirthDate, "x1 1 1");
  // In the first row the missing card number takes 0x0400 away from 0xc600. The remaining c200
  // stands in no category line, and the box shows it in hex.
  Case cases[] = {
      {"flags in no category line", Employee().Set(HeaderLine::CardNumber, ""), -2,
       "入力のどこかに間違いがあります。検討して入れ直して下さい。 c200"},
      // "2" is an entry of the law-number and burden lines only, which hold no categories.
      {"flag text found only after the category lines", HeaderLines().Set(HeaderLine::Benefit, "7").Set(HeaderLine::SecondRecipient, "1234566"), -2,
       "入力のどこかに間違いがあります。検討して入れ直して下さい。 2"},
      {"child registered as the insured person", Employee().Set(HeaderLine::BirthDate, "r1 6 1"), -3,
       "年齢に矛盾があります。確かめて下さい。"},
      {"law-27 payer under 65", law27, -3, "年齢に矛盾があります。確かめて下さい。"},
      {"birth date that is not a date", badBirth, -3, "x1 1 1 年月日に誤りがあります。"},
      {"insurer number of odd length", Employee().Set(HeaderLine::InsurerNumber, "6130488"), -4, "保険者番号に間違いがあります。"},
      {"first payer of seven digits", Employee().Set(HeaderLine::FirstPayer, "1213601"), -5, "負担者番号に間違いがあります。"},
      {"second payer of seven digits", Employee().Set(HeaderLine::SecondPayer, "8013601"), -5, "負担者番号に間違いがあります。"},
      {"no benefit ratio", Employee().Set(HeaderLine::Benefit, ""), -7, "給付割合が抜けています。"},
      {"benefit ratio above ten", Employee().Set(HeaderLine::Benefit, "12"), -7, "給付割合に誤りがあります。"},
      {"negative benefit ratio", Employee().Set(HeaderLine::Benefit, "-5"), -7, "給付割合に誤りがあります。"},
      {"benefit ratio of twenty digits", Employee().Set(HeaderLine::Benefit, "99999999999999999999"), -7, "給付割合に誤りがあります。"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.why);
    // New for each row, so the box count below starts from zero.
    ScopedModals modals;
    modals.ExpectBox(c.message);
    EXPECT_EQ(ValidateRegistration(c.header.lines), c.expected);
    ASSERT_EQ(modals.Boxes().size(), 1u);
    EXPECT_EQ(modals.Boxes()[0].caption, "エラー");
    // The streamed text is evaluated only when the check fails, so the index is not used on an
    // empty list.
    EXPECT_TRUE(modals.Failures().empty()) << modals.Failures()[0];
  }
}

TEST_F(InsuranceTest, RegistrationOfAnAccidentWithoutInsurance) {
  ScopedModals modals;
  // No flags: the category after "no insurance", the labour-accident one,
  // whose missing fields are named.
  modals.ExpectBox("事業所の所在地が傷病発生年月日が抜けています。");
  HeaderLines h;
  h.Set(HeaderLine::ChartName, "b\\b3").Set(HeaderLine::Insured, "本人").Set(HeaderLine::Benefit, "10").Set(HeaderLine::SpareFlags, "a");
  // Index 1 is "# 1", the line directly after "# 0". Missing fields bring up a box here but do not
  // turn the result into a failure.
  EXPECT_EQ(ValidateRegistration(h.lines), 1);
  EXPECT_EQ(h.Text(HeaderLine::Insured), "");  // no insurance: no insured person
  EXPECT_TRUE(modals.Failures().empty());

  // Labour insurance number only: complete fields give no message.
  ScopedModals quiet;
  HeaderLines labour;
  // This header has the employer's address and a date in the remarks, both of which the first one
  // lacked.
  labour.Set(HeaderLine::EmployerAddress, "東京都千代田区").Set(HeaderLine::Benefit, "10").Set(HeaderLine::LabourInsuranceNumber, "13101123456000").Set(HeaderLine::Remarks, "r6 6 1").Set(HeaderLine::SpareFlags, "署名");
  EXPECT_EQ(ValidateRegistration(labour.lines), 1);
  // The labour insurer's number on the second payer line, which marks the
  // chart's receipts as labour-accident ones, files it with them too; a
  // payer of the same range without a labour number stays a public payer.
  labour.Set(HeaderLine::SecondPayer, "81130015");
  // Compared for equality, not masked: the second payer's bit must be absent while the labour
  // number is there.
  EXPECT_EQ(RegistrationFlags(labour.lines), kFlagLabourNumber);
  EXPECT_EQ(ValidateRegistration(labour.lines), 1);
  EXPECT_TRUE(quiet.Boxes().empty());
  labour.Set(HeaderLine::LabourInsuranceNumber, "");
  // Masked this time, because only the second payer's bit matters here.
  EXPECT_EQ(RegistrationFlags(labour.lines) & kFlagSecondPayer, kFlagSecondPayer);
}

TEST_F(InsuranceTest, AccidentWithoutInsuranceNeedsACategoryAfterTheEmptyOne) {
  // "0" in the last category line: the category after it does not exist.
  static char records[][kItemRecordWidth] = {"# c400", "# 0", "\x1A"};
  // Replaces the fixture's table. The array is static because the table still points to it after
  // the test body returns, while the fixture is being torn down.
  TableOfKind('u').records = records;
  TableOfKind('u').count = 3;
  LabourAccidentCategoryLetter = -1;
  ScopedModals modals;
  modals.ExpectBox("入力のどこかに間違いがあります。");
  HeaderLines h;
  h.Set(HeaderLine::Benefit, "10").Set(HeaderLine::Remarks, "r6 6 1").Set(HeaderLine::SpareFlags, "a");
  // "# 0" has index 1 of two categories, so the next would be index 2, past the end. The lookup
  // must fail instead of returning an index without a line.
  EXPECT_EQ(ValidateRegistration(h.lines), -2);
  EXPECT_TRUE(modals.Failures().empty());
}

// Validation changes the header it is given: a benefit of 0 is written back as 10.
TEST_F(InsuranceTest, RegistrationRewritesAZeroBenefitAndHonoursNewfile) {
  ScopedModals modals;
  HeaderLines h = Employee();
  h.Set(HeaderLine::Benefit, "0");
  EXPECT_EQ(ValidateRegistration(h.lines), 2);
  EXPECT_EQ(h.Text(HeaderLine::Benefit), "10");
  // What was asked and appended to the line stays.
  h.Set(HeaderLine::Benefit, "0(1)_3");
  // Only the leading number is replaced, so "0(1)_3" becomes "10(1)_3" and the answers behind it
  // survive.
  EXPECT_EQ(ValidateRegistration(h.lines), 2);
  EXPECT_EQ(h.Text(HeaderLine::Benefit), "10(1)_3");

  // The header has just passed, so the refusal below can come only from this setting.
  PutText(Settings.extra, "newfile=no\r\n");
  modals.ExpectBox("新しいファイルを作ることを禁止されています。");
  EXPECT_EQ(ValidateRegistration(h.lines), kRegistrationNewFilesForbidden);
  EXPECT_TRUE(modals.Failures().empty());
}

namespace {

// A registered chart whose benefit line is as given, in the middle of a
// visit.
std::unique_ptr<ChartBuffers> ChartWithBenefit(const char* benefit) {
  auto chart = BlankChart("k\\k12", "山田 太郎");
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::Benefit, benefit));
  // Index 20 of this text is the '#', the position the tests pass as the place where the caller
  // stands.
  PutRecordText(*chart, "?0000000024 6!3 9 0 #r:75");
  return chart;
}

}  // namespace

TEST(AskBurden, OnlyTheDigitsZeroToThreeAreTaken) {
  // The first four answers are refused and asked again, so five captions are expected. "12" begins
  // with a valid digit but is too long.
  ScopedOneLineAnswers answers({"5", "!", " ", "12", "2"});
  auto chart = ChartWithBenefit("7");
  EXPECT_EQ(AskBurdenRatio(nullptr, *chart, 20, StoreChart::kNo), BenefitAsked::kAdded);
  EXPECT_EQ(ChartHeader(*chart).Benefit(), "7(2)");
  ASSERT_EQ(answers.Captions().size(), 5u);
  EXPECT_EQ(answers.Captions()[0], "負担割合抜け  k\\k12 山田 太郎");
  EXPECT_EQ(chart->recordText[20], '\x1A');  // the text ends where the caller stands
}

TEST(AskBurden, EmptyAnswerOrCancelLeavesTheLine) {
  // Here an empty answer means no answer; for the limit category below it means 4.
  ScopedOneLineAnswers answers({""});
  auto chart = ChartWithBenefit("7");
  EXPECT_EQ(AskBurdenRatio(nullptr, *chart, 20, StoreChart::kNo), BenefitAsked::kUnchanged);
  answers.Answer({"<cancel>"});
  EXPECT_EQ(AskBurdenRatio(nullptr, *chart, 20, StoreChart::kNo), BenefitAsked::kUnchanged);
  EXPECT_EQ(ChartHeader(*chart).Benefit(), "7");
}

TEST(AskBurden, LimitCategoryOneToFourAndEmptyMeansFour) {
  // 0 and 5 lie just outside the range 1 to 4 and are asked again. The accepted 3 goes behind the
  // burden as "_3".
  ScopedOneLineAnswers answers({"0", "5", "3"});
  auto chart = ChartWithBenefit("7(3)");
  EXPECT_EQ(AskLimitCategory(nullptr, *chart, 20, StoreChart::kNo, "1=80100円、2=57600円、3=35400円、4=15000円"),
            BenefitAsked::kAdded);
  EXPECT_EQ(ChartHeader(*chart).Benefit(), "7(3)_3");
  EXPECT_EQ(answers.Captions().size(), 3u);

  answers.Answer({""});
  auto other = ChartWithBenefit("7(3)");
  EXPECT_EQ(AskLimitCategory(nullptr, *other, 20, StoreChart::kNo, ""), BenefitAsked::kAdded);
  EXPECT_EQ(ChartHeader(*other).Benefit(), "7(3)_4");
  EXPECT_EQ(ChartHeader(*chart).Benefit(), "7(3)_3") << "the first chart is another chart";
}

// The field has room for 50 bytes with the NUL: 46 characters plus "(2)" plus the NUL fill it
// exactly, and 47 need one more. A valid answer that does not fit is dropped whole, with a box,
// and the line stays as it was.
TEST(AskBurden, FullBenefitLineIsNotWrittenPast) {
  ScopedOneLineAnswers answers({"2"});
  ScopedModals modals;
  std::string full(47, '7');  // "(n)" needs 3 bytes and the NUL
  auto chart = ChartWithBenefit(full.c_str());
  modals.ExpectBox("給付割合の欄がいっぱいで書き込めません。");
  EXPECT_EQ(AskBurdenRatio(nullptr, *chart, 20, StoreChart::kNo), BenefitAsked::kUnchanged);
  EXPECT_EQ(std::string(ChartHeader(*chart).Benefit()), full);
  EXPECT_TRUE(modals.Failures().empty());

  // 46 bytes still take "(n)".
  auto fits = ChartWithBenefit(full.substr(0, 46).c_str());
  answers.Answer({"2"});
  EXPECT_EQ(AskBurdenRatio(nullptr, *fits, 20, StoreChart::kNo), BenefitAsked::kAdded);
  EXPECT_EQ(std::string(ChartHeader(*fits).Benefit()), full.substr(0, 46) + "(2)");
  EXPECT_EQ(std::string(ChartHeader(*chart).Benefit()), full) << "the full chart is another chart";
}

// The answer is stored with the chart when the caller asks for it; a store
// that fails is the caller's to know of, with the answer kept in memory.
TEST(AskBurden, TheAnswerIsStoredOrTheFailedStoreReported) {
  ScopedSettings settings;
  TempFolder scratch;
  ASSERT_TRUE(WriteExactFile(scratch.folder() + "chart.hed", ChartHedText(std::vector<long>(11, 1))));
  // The 11 must match the number of entries written to chart.hed in the line above.
  ChartHedLastLine = 26 + 11;
  ASSERT_TRUE(settings.SetWorkFolder(0, scratch.folder()));
  ScopedOneLineAnswers answers({"1"});
  auto chart = ChartWithBenefit("7");
  EXPECT_EQ(AskBurdenRatio(nullptr, *chart, 20, StoreChart::kYes), BenefitAsked::kAdded);
  // The line breaks are part of the search, so the benefit must stand on a line of its own in the
  // stored chart.
  EXPECT_NE(FileText(scratch.folder() + "k\\k12").find("\r\n7(1)\r\n"), std::string::npos);

  // The own work folder is a file: nothing can be stored below it.
  ASSERT_TRUE(WriteExactFile(scratch.folder() + "blocked", "x"));
  ASSERT_TRUE(settings.SetWorkFolder(0, scratch.folder() + "blocked/"));
  ScopedModals modals;
  modals.ExpectBox("chart.hed がひらけません。").ExpectBox("k/k12 ファイルはありません。");
  answers.Answer({"2"});
  auto other = ChartWithBenefit("7");
  // A result of its own, neither kAdded nor kUnchanged: the line in memory has changed but the
  // file has not, and the caller must learn of both.
  EXPECT_EQ(AskBurdenRatio(nullptr, *other, 20, StoreChart::kYes), BenefitAsked::kAddedNotStored);
  EXPECT_EQ(ChartHeader(*other).Benefit(), "7(2)");
}

TEST(DiseaseDates, BirthAndStartDatesMustNotLieAhead) {
  clock_source::ScopedPin pin(2024, 6, 15);
  char diseases[kDiseaseCount][kDiseaseWidth];
  // Blanks fill the rows that get no disease; the check is handed the whole array.
  std::memset(diseases, ' ', sizeof diseases);
  auto setDisease = [&](int i, const char* name, const char* start) {
    // The name is padded to 40 bytes and one blank follows, so the start date begins at column 41.
    std::snprintf(diseases[i], kDiseaseWidth, "%-40s%c%s", name, ' ', start);
  };
  setDisease(0, "高血圧症", "06 6  12 ");
  setDisease(1, "糖尿病", "24 6  1  ");
  HeaderLines h = Employee();
  EXPECT_EQ(CheckDiseaseDates(h.lines, diseases), 0);

  ScopedModals modals;
  // 1 July lies after the pinned 15 June 2024; the same entry dated 1 June passed above.
  setDisease(1, "糖尿病", "24 7  1  ");
  modals.ExpectBox("24 7  1   年月日に誤りがあります。調べてください。k\\k12 山田 太郎");
  EXPECT_EQ(CheckDiseaseDates(h.lines, diseases), -1);
  // Reiwa 7 is 2025. The disease dated ahead is still in the list, but only the birth date's box
  // is expected, so the birth date is checked first.
  h.Set(HeaderLine::BirthDate, "r7 1 1");
  modals.ExpectBox("r7 1 1 年月日に誤りがあります。");
  EXPECT_EQ(CheckDiseaseDates(h.lines, diseases), -1);
  EXPECT_TRUE(modals.Failures().empty());
  EXPECT_EQ(modals.Box(0).caption, "");
}
