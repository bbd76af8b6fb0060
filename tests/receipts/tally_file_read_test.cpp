// The tally file and bunrui.f as the tally window reads them, on bytes in
// memory. Tally lines are made here with the two formats of the tally
// line's writer, so the columns are the writer's and not the reader's own.
#include "receipts/tallies/tally_file_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The defaults give a line the reader accepts, with no public payer, so a test sets just the
// members its case is about. Text members are printed as they stand, which lets a case put in
// bytes or digits that a filled TallyRow could not hold.
struct Line {
  const char* chart = "k1";
  const char* name = "中村翔太";
  int category = 3;
  const char* insurerName = "協会けんぽ";
  const char* insurerNumber = "01130012";
  int benefit = 7;
  long yymm = 2612;
  int days = 2;
  long points = 345;
  const char* payer1 = "";
  const char* recipient1 = "";
  long publicPoints = 0;
  const char* payer2 = "";
  const char* recipient2 = "";

  // The widths count bytes and add up to 64 for the head and 35 for the tail, 99 in all. They are
  // minimum widths: a shorter value is padded with blanks on its left, but a longer one is not cut
  // and pushes every later column to the right. No line end is added, so file tests append their
  // own.
  std::string Text() const {
    // The two buffers leave room beyond 64 and 35 bytes, so a case that widens a column by a byte
    // still comes out whole.
    char head[128], tail[64];
    std::snprintf(head, sizeof head, "%7s%18s%d%18s%8s%d%04ld%2d%5ld", chart, name, category, insurerName,
                  insurerNumber, benefit, yymm, days, points);
    std::snprintf(tail, sizeof tail, "%8s%7s%5ld%8s%7s", payer1, recipient1, publicPoints, payer2, recipient2);
    return std::string(head) + tail;
  }
};

// Rows come back even when the reading ended in a fault, so a caller that cares has to pass result
// and look at its fault flag. Without a lookup the reader gets an empty function, and missing
// recipients stay missing.
std::vector<TallyRow> Read(const std::string& text, TallyReadResult* result = nullptr,
                           const TallyFolding& folding = {}, const RecipientLookup& lookup = nullptr) {
  std::vector<TallyRow> rows;
  TallyReadResult r = ReadTallyText(text, folding, lookup, rows);
  if (result) *result = r;
  return rows;
}

TEST(TallyLine, EveryColumnReadsIntoItsField) {
  Line l;
  l.chart = "a0123*";
  l.payer1 = "51136018";
  l.recipient1 = "1234566";
  l.publicPoints = 780;
  l.payer2 = "80136015";
  l.recipient2 = "7654321";
  // Three digits on purpose: the column is printed as "0612" and has to read as decimal 612, the
  // leading zero dropped.
  l.yymm = 612;
  TallyRow row;
  ASSERT_EQ(l.Text().size(), 99u);
  ASSERT_TRUE(ParseTallyLine(l.Text(), row));
  EXPECT_STREQ(row.chartNumber, "a0123*");
  EXPECT_STREQ(row.patientName, "中村翔太");
  EXPECT_EQ(row.categoryDigit, 3);
  EXPECT_STREQ(row.insurerName, "協会けんぽ");
  EXPECT_EQ(row.insurerNumber, 1130012);
  EXPECT_EQ(row.benefitDigit, 7);
  EXPECT_EQ(row.treatmentYearMonth, 612);
  EXPECT_EQ(row.realDays, 2);
  EXPECT_EQ(row.points, 345);
  EXPECT_STREQ(row.firstPayer, "51136018");
  EXPECT_STREQ(row.firstRecipient, "1234566");
  EXPECT_EQ(row.publicPoints, 780);
  EXPECT_STREQ(row.secondPayer, "80136015");
  EXPECT_STREQ(row.secondRecipient, "7654321");
  // A row written again gives the same columns (the insurer number then
  // without the leading zero the reader does not keep).
  Line again = l;
  // Seven digits in a column of eight: the writer puts a blank where the zero stood, so the line
  // keeps its 99 characters.
  again.insurerNumber = "1130012";
  EXPECT_EQ(FormatTallyLine(row), again.Text());
}

TEST(TallyLine, LinesTheTalliesCannotTakeAreFaults) {
  const std::string good = Line().Text();
  struct Case {
    std::string line;
    const char* why;
  };
  std::vector<Case> cases;
  // Digits 1 to 6 are refused one by one; the loop at the end of this test shows that 0, 7, 8 and
  // 9 are taken.
  for (int benefit = 1; benefit <= 6; ++benefit) {
    Line l;
    l.benefit = benefit;
    cases.push_back({l.Text(), "a benefit digit of 1 to 6"});
  }
  // The character cut off here is just a blank of the empty last column, and the one added below
  // is a blank too. No value is harmed, so it is the length alone that makes these lines faults.
  cases.push_back({good.substr(0, 98), "98 characters"});
  cases.push_back({good + " ", "100 characters"});
  std::string s = good;
  // Offsets count from 0: chart 0 to 6, name 7 to 24, category 25, insurer name 26 to 43, insurer
  // number 44 to 51, benefit 52, month 53 to 56, days 57 and 58, points 59 to 63. A change to a
  // column width in Text moves the indexes used below.
  s[25] = 'x';
  cases.push_back({s, "a category that is no digit"});
  s = good;
  s[50] = 'O';
  cases.push_back({s, "a letter in the insurer number"});
  s = good;
  s[60] = '\t';
  cases.push_back({s, "a control byte"});
  s = good;
  // The points column of the good line holds "  345"; these three writes make it "  3 5", which
  // must not be read as 3 or as 35.
  s[62] = ' ';
  s[61] = '3';
  s[63] = '5';
  cases.push_back({s, "a blank between the digits of the points"});
  {
    Line l;
    l.name = "中村翔太\x92";  // a lead byte alone at the end of the column
    cases.push_back({l.Text(), "half a double-byte character"});
  }
  // In Shift-JIS 0x80, 0xA0, 0xFD, 0xFE and 0xFF neither stand alone as characters nor begin a
  // pair. In the last name 0x81 does begin one, but the blank after it cannot be its second byte.
  for (const char* name : {"中村\xFF翔太", "ﾅｶﾑﾗ\x80", "中村\xA0", "\xFD\xFE中村", "中\x81 村"}) {
    Line l;
    l.name = name;
    cases.push_back({l.Text(), "a name with bytes that are no Shift-JIS"});
  }
  {
    Line l;
    l.insurerName = "協会\xFFけんぽ";
    cases.push_back({l.Text(), "an insurer name with a byte that is no Shift-JIS"});
  }
  {
    Line l;
    // "%d" prints two characters here, so the line has 100 and every column after the category
    // sits one place to the right.
    l.category = -1;
    cases.push_back({l.Text(), "a category of -1 widens the line"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TallyRow row;
    EXPECT_FALSE(ParseTallyLine(c.line, row));
  }
  // Half-width kana are single bytes from 0xA1 to 0xDF, and 0xF0 0x40 is the first code of the
  // user-defined range. A stricter check of names would turn away patients the clinic really has.
  for (const char* name : {"ﾅｶﾑﾗ ｼｮｳﾀ", "髙橋\xF0\x40"}) {  // half-width kana, a character of the clinic's own
    Line l;
    l.name = name;
    TallyRow row;
    EXPECT_TRUE(ParseTallyLine(l.Text(), row)) << name;
  }
  for (int benefit : {0, 7, 8, 9}) {
    Line l;
    l.benefit = benefit;
    TallyRow row;
    EXPECT_TRUE(ParseTallyLine(l.Text(), row)) << benefit;
  }
}

// A later line of the same chart and month replaces the earlier one and
// stands after the rows read in between; "#" does not make another chart,
// another month does.
TEST(TallyFile, LaterLineOfTheSameChartAndMonthReplacesTheEarlier) {
  Line k1, b2, k1again, k1may, newK1;
  b2.chart = "b2";
  k1again.points = 999;
  k1may.yymm = 2611;
  newK1.chart = "#k1";
  newK1.points = 111;
  // The first k1 line goes when k1again is read, which leaves b2, k1 of 2611 and k1 of 2612 with
  // 999 points, in that order.
  const std::string text = k1.Text() + "\r\n" + b2.Text() + "\r\n" + k1may.Text() + "\r\n" + k1again.Text() + "\r\n";
  TallyReadResult result;
  std::vector<TallyRow> rows = Read(text, &result);
  EXPECT_FALSE(result.fault);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[0].chartNumber, "b2");
  EXPECT_EQ(rows[1].treatmentYearMonth, 2611);
  EXPECT_EQ(rows[2].points, 999);
  // If "#k1" counted as a chart of its own there would be four rows; instead it takes the place of
  // the row with 999 points.
  rows = Read(text + newK1.Text() + "\r\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[2].chartNumber, "#k1");
  EXPECT_EQ(rows[2].points, 111);
}

TEST(TallyFile, LineEndsEndMarkAndEmptyLines) {
  const std::string a = Line().Text();
  Line other;
  other.chart = "b2";
  const std::string b = other.Text();
  // What follows the last line end may be nothing, the end mark or blanks. Anything else there is
  // a line that was not written to its end and is a fault, and the rows before it are kept.
  const struct {
    std::string text;
    size_t rows;
    bool fault;
    const char* why;
  } cases[] = {
      {"", 0, false, "an empty file"},
      {"\x1A", 0, false, "only the end mark"},
      {a + "\r\n" + b + "\r\n\x1A", 2, false, "a final 0x1A"},
      {a + "\n" + b + "\n", 2, false, "LF alone"},
      {a + "\r\n\r\n" + b + "\r\n\r\n", 2, false, "empty lines"},
      {a + "\r\n" + b + "\r\n  ", 2, false, "blanks after the last line end"},
      {a + "\r\n" + b, 1, true, "a last line without its line end"},
      {a + "\r\n" + b.substr(0, 50) + "\r\n" + a + "\r\n", 1, true, "a line cut short stops the reading"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TallyReadResult result;
    EXPECT_EQ(Read(c.text, &result).size(), c.rows);
    EXPECT_EQ(result.fault, c.fault);
  }
}

TEST(TallyFile, FaultNamesTheChartAndItsLine) {
  Line bad;
  bad.chart = "b3";
  bad.benefit = 5;
  TallyReadResult result;
  std::vector<TallyRow> rows = Read(Line().Text() + "\r\n" + bad.Text() + "\r\n" + Line().Text() + "\r\n", &result);
  EXPECT_TRUE(result.fault);
  EXPECT_EQ(result.faultChart, "b3");
  // Lines are counted from 1, and the row read before the fault stays in the list.
  EXPECT_EQ(result.faultLine, 2);
  EXPECT_EQ(rows.size(), 1u);
}

// The recipient number is looked up only for a row with a first payer and
// no recipient.
TEST(TallyFile, MissingRecipientIsTakenFromTheChart) {
  Line with, without, zero, noPayer;
  // Three rows have a payer, and of these "without" has a blank recipient and "zero" has "0",
  // which counts as none. The lookup would answer for b1 as well, so the empty recipient of the
  // last row shows it was not asked.
  with.payer1 = without.payer1 = zero.payer1 = "51136018";
  with.recipient1 = "7777777";
  zero.recipient1 = "0";
  with.chart = "a1";
  without.chart = "j1";
  zero.chart = "h1";
  noPayer.chart = "b1";
  std::vector<std::string> asked;
  RecipientLookup lookup = [&asked](const char* chart, char* recipient, size_t capacity) {
    asked.push_back(chart);
    std::snprintf(recipient, capacity, "%s", "1234566");
    return true;
  };
  std::vector<TallyRow> rows = Read(with.Text() + "\r\n" + without.Text() + "\r\n" + zero.Text() + "\r\n" +
                                        noPayer.Text() + "\r\n",
                                    nullptr, {}, lookup);
  EXPECT_EQ(asked, (std::vector<std::string>{"j1", "h1"}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_STREQ(rows[0].firstRecipient, "7777777");
  EXPECT_STREQ(rows[1].firstRecipient, "1234566");
  EXPECT_STREQ(rows[2].firstRecipient, "1234566");
  EXPECT_STREQ(rows[3].firstRecipient, "");
}

// With 271002 the group is 271000 to 271999: prefecture 27 and the same third digit. A retiree
// number keeps its leading 67 and changes in the last six digits. In the last two cases 270500 has
// 0 as its third digit, so comparing it with the thousands digit of 0 or 99 would find them equal.
TEST(TallyFile, InsurersOfThePrefectureFoldOntoTheFoldedInsurer) {
  const struct {
    long folded;
    int ken, kokuho;
    int insurer, expected;
    const char* why;
  } cases[] = {
      {271002, 27, 4000, 271000, 271002, "the first of the group"},
      {271002, 27, 4000, 271999, 271002, "the last of the group"},
      {271002, 27, 4000, 67271500, 67271002, "a retiree number"},
      {271002, 27, 4000, 272000, 272000, "another third digit"},
      {271002, 27, 4000, 1130012, 1130012, "an employee insurer"},
      {271002, 27, 3999, 271500, 271500, "kokuho below 4000"},
      {271002, 13, 4000, 131500, 131500, "ken 13"},
      {0, 27, 4000, 270500, 270500, "no folded insurer: nothing folds onto 0"},
      {99, 27, 4000, 270500, 270500, "a folded insurer that is no national-insurance number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TallyRow row;
    row.insurerNumber = c.insurer;
    FoldInsurer(row, {c.folded, c.ken, c.kokuho});
    EXPECT_EQ(row.insurerNumber, c.expected);
  }
}

TEST(ClassificationFile, TitlesOrderNumbersAndTheFoldedInsurer) {
  std::string text = "国保連合\r\n271002\r\n1 一般 本人\r\nabc def\r\n2\r\n\r\n小計\r\n";
  for (int i = 7; i < 90; ++i) text += "t" + std::to_string(i) + "\r\n";
  text += "*\r\n630\r\n-20\r\n20 x\r\n0\r\n\x1A";
  ClassificationFile f;
  ReadClassificationText(text, f);
  EXPECT_STREQ(f.titles[0], "国保連合");
  EXPECT_EQ(f.foldedInsurerNumber, 271002);
  // The number without its last digit: 271002 / 10 = 27100.
  EXPECT_EQ(f.foldedInsurer, 27100);
  // The first blank decides. Here it is at index 1, so the rest stays, the second blank included;
  // in "abc def" it is at index 3 and the title is cut there.
  EXPECT_STREQ(f.titles[2], "1 一般 本人") << "a blank right after the first character stays";
  EXPECT_STREQ(f.titles[3], "abc") << "a later first blank ends the title";
  EXPECT_STREQ(f.titles[4], "2 ") << "a lone character gains a blank";
  EXPECT_STREQ(f.titles[5], "");
  EXPECT_STREQ(f.titles[6], "小計");
  EXPECT_STREQ(f.titles[89], "t89");
  // Order numbers lose their last digit too: 630 gives 63 and -20 gives -2. In "20 x" the number
  // in front counts and the rest is ignored.
  EXPECT_EQ(f.orderNumbers[0], 63);
  EXPECT_EQ(f.orderNumbers[1], -2);
  EXPECT_EQ(f.orderNumbers[2], 2);
  EXPECT_EQ(f.orderNumbers[3], 0);
}

// A short file, or one whose "*" line comes early, leaves the other titles
// empty; a long one is never read past its lines.
TEST(ClassificationFile, ShortAndLongFiles) {
  ClassificationFile f;
  ReadClassificationText("name\r\n*\r\n100\r\nlater\r\n", f);
  EXPECT_STREQ(f.titles[0], "name");
  EXPECT_STREQ(f.titles[1], "");
  EXPECT_STREQ(f.titles[3], "");
  // "*" stands where the insurer number would be, so there is none, and the lines after it are
  // order numbers already.
  EXPECT_EQ(f.foldedInsurerNumber, 0);
  EXPECT_EQ(f.orderNumbers[0], 10);
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::string(80, 'x') + "\r\n";
  text += "*\r\n";
  for (int i = 0; i < 30; ++i) text += "990\r\n";
  ReadClassificationText(text, f);
  EXPECT_EQ(std::string(f.titles[89]), std::string(54, 'x'));
  EXPECT_EQ(f.orderNumbers[9], 99);
}

}  // namespace
