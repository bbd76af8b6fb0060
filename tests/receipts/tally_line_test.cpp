// The tally line keeps its 99 columns whatever the receipt holds: the tally
// window reads it column by column and drops everything after a line of
// another width.
#include "receipts/engine/tally_line.h"

#include "platform/files.h"
#include "receipts/engine/receipt_state.h"
#include "tests/receipts/print_run_support.h"

#include <memory>

namespace {

// A receipt whose values all fit, with payers, recipients and public points left at their
// defaults. Each case starts from a fresh copy, so one change cannot leak into the next.
TallyValues Plain() {
  TallyValues v;
  v.chartNumber = "a0123";
  v.patientName = "中村　翔太";
  v.category = 3;
  // Nine double-byte characters make 18 bytes, two more than the line keeps, so the plain line
  // also covers a cut insurer name.
  v.insurerName = "株式会社さくら物産";
  v.insurerNumber = "01130012";
  v.benefit = 7;
  v.yearMonth = 202612;
  v.realDays = 2;
  v.points = 213;
  return v;
}

struct FieldCase {
  const char* why;
  void (*change)(TallyValues&);
  // A byte offset, not a character count: a Japanese character takes two.
  size_t column;  // from 0
  // Includes the leading padding, because its byte length decides how much of the line is
  // compared.
  const char* field;
  bool told;      // the run's problems name the chart
};

// Values that would lose their meaning if cut, such as a payer or recipient number, become a
// padded 0 and are told. A cut name is not told.
const FieldCase kCases[] = {
    {"the points of a large receipt stop at 99999", [](TallyValues& v) { v.points = 123456; }, 59, "99999", true},
    {"a public-expense amount in yen stops at 99999", [](TallyValues& v) { v.publicPoints = 120000; }, 79, "99999",
     true},
    {"a burden class that could not be decided is tallied as 0", [](TallyValues& v) { v.category = -1; }, 25, "0",
     true},
    {"a first recipient of 8 characters is written as 0",
     [](TallyValues& v) { v.firstRecipient = "12345678"; }, 72, "      0", true},
    {"a second recipient of 8 characters is written as 0",
     [](TallyValues& v) { v.secondRecipient = "12345678"; }, 92, "      0", true},
    {"an insurer number of 9 characters is written as 0", [](TallyValues& v) { v.insurerNumber = "011300123"; }, 44,
     "       0", true},
    {"a second payer of 9 characters is written as 0", [](TallyValues& v) { v.secondPayer = "511360181"; }, 84,
     "       0", true},
    {"a home-care receipt's chart number carries its star",
     [](TallyValues& v) { v.chartNumber = "a0123*"; }, 0, " a0123*", false},
    {"a name of 18 bytes keeps 16, never half a character",
     [](TallyValues& v) { v.patientName = "一二三四五六七八九"; }, 7, "  一二三四五六七八", false},
    {"the treatment month is written yymm with its zero", [](TallyValues& v) { v.yearMonth = 202701; }, 53, "2701",
     false},
    {"a benefit line of 10 tenths is digit 0", [](TallyValues& v) { v.benefit = 10; }, 52, "0", false},
};

TEST(TallyLine, EveryFieldStaysInItsColumns) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(c.why);
    TallyValues v = Plain();
    c.change(v);
    std::string problems;
    const std::string line = FormatTallyLine(v, problems);
    // Stops the test on a wrong width, since the column offsets below mean nothing on such a line
    // and substr throws past its end.
    ASSERT_EQ(line.size(), 99u);
    EXPECT_EQ(sjis::ToUtf8(line.substr(c.column, std::strlen(c.field))), sjis::ToUtf8(c.field));
    EXPECT_EQ(!problems.empty(), c.told) << sjis::ToUtf8(problems);
    if (c.told) {
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the chart number and a colon.
      EXPECT_EQ(problems.rfind(v.chartNumber + ":", 0), 0u) << sjis::ToUtf8(problems);
    }
  }
}

TEST(TallyLine, PlainReceiptReadsAsTheTallyWindowExpects) {
  std::string problems;
  TallyValues v = Plain();
  v.firstPayer = "51136018";
  v.firstRecipient = "1234566";
  v.publicPoints = 486;
  // The widths in order are 7, 18, 1, 18, 8, 1, 4, 2, 5, 8, 7, 5, 8 and 7, which add up to 99. The
  // absent second payer and recipient remain as 15 spaces.
  EXPECT_EQ(sjis::ToUtf8(FormatTallyLine(v, problems)),
            sjis::ToUtf8("  a0123        中村　翔太3  株式会社さくら物0113001272612 2  21351136018123456"
                         "6  486               "));
  // The insurer name lost its last character here, and that is not a problem to tell.
  EXPECT_EQ(problems, "");
}

TEST(TallyLine, ValuesComeFromTheChartAndTheBuiltReceipt) {
  auto s = std::make_unique<ReceiptState>();
  // Only the part between the backslash and the parenthesis is expected as the number; the star is
  // added to it.
  std::snprintf(s->Chart.header[0], kHeaderWidth, "%s", "a\\a0123(a12)");
  std::snprintf(s->Chart.header[16], kHeaderWidth, "%s", "51136018");
  std::snprintf(s->Chart.header[17], kHeaderWidth, "%s", "1234566");
  std::snprintf(s->Chart.header[19], kHeaderWidth, "%s", "81137010");
  s->Totals.PackageMark = '2';
  s->Totals.TotalPoints = 150000;
  // A substitute payer takes the first place; the chart's own goes second.
  std::snprintf(s->SubstitutePayer, sizeof s->SubstitutePayer, "%s", "12135018");
  const TallyValues v = TallyValuesOf(*s);
  EXPECT_EQ(v.chartNumber, "a0123*");
  EXPECT_EQ(v.firstPayer, "12135018");
  EXPECT_EQ(v.secondPayer, "51136018");
  // The recipient moves to second place together with its payer, which leaves no place for the
  // payer in header 19.
  EXPECT_EQ(v.secondRecipient, "1234566");
  // Still above 99999: the limit is applied when the line is formatted, not when the values are
  // gathered.
  EXPECT_EQ(v.points, 150000);
}

class TallyFiles : public DemoReceipts {
protected:
  std::string File(const char* name) {
    std::string bytes;
    // A missing file reads differently from an empty one, which the reset test relies on.
    return files::ReadFile(dir_.folder() + name, bytes) ? bytes : "<none>";
  }
  AnsweringHost answers;
};

TEST_F(TallyFiles, LinesAreAppendedBeforeAFinalEofAndTheTotalsStayWhole) {
  Write("zsyukei", "old line\r\n\x1A");
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  ReceiptState& state = engine.State();
  state.Totals.TotalPoints = 123456;
  std::string problems;
  ASSERT_TRUE(AppendTallyLine(answers, state, TallyFile::kOrdinary, problems));
  ASSERT_TRUE(AppendTallyLine(answers, state, TallyFile::kHomeCare, problems));
  // The claim writer runs after the print and reads the whole total.
  EXPECT_EQ(state.Totals.TotalPoints, 123456);
  const std::string ordinary = File("zsyukei");
  // 10 bytes of old line, its end-of-file byte gone, then 99 columns and a line end.
  ASSERT_EQ(ordinary.size(), 10u + 101u);
  EXPECT_EQ(ordinary.substr(0, 10), "old line\r\n");
  EXPECT_EQ(ordinary.substr(10 + 59, 5), "99999");
  EXPECT_EQ(ordinary.substr(ordinary.size() - 2), "\r\n");
  EXPECT_EQ(File("zsyukei.zai"), ordinary.substr(10));
}

TEST_F(TallyFiles, StartOfTheRunKeepsTheOldFileOrAppendsToIt) {
  Write("zsyukei", "last month\r\n\x1A");
  answers.yesNo = {IDNO};
  ResetTallyFiles(answers);
  // Even when the answer is no, the end-of-file byte is removed.
  EXPECT_EQ(File("zsyukei"), "last month\r\n");

  answers.yesNo = {IDYES};
  ResetTallyFiles(answers);
  EXPECT_EQ(File("zsyukei.bak"), "last month\r\n");
  EXPECT_EQ(File("zsyukei"), "");
  EXPECT_EQ(File("zsyukei.zai"), "");
  ASSERT_EQ(answers.boxes.size(), 2u);

  // An empty file asks nothing.
  ResetTallyFiles(answers);
  EXPECT_EQ(answers.boxes.size(), 2u);
}

}  // namespace
