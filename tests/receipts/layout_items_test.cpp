// The fields of a receipt form one code letter at a time, each on a small
// form of its own written over the demo clinic's recept.tmp: when a field
// applies and what it places where.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "platform/files.h"

#include <cstring>

namespace {

class LayoutItems : public DemoReceipts {
protected:
  void Read(const char* name) { ASSERT_TRUE(engine.ReadChart(name, true)); }
  int BuildRead() {
    out.clear();
    return engine.BuildReceipt(out, 0, 0);
  }
  void SetRecordText(const std::string& text) {
    char* buffer = engine.State().Chart.recordText;
    std::memset(buffer, 0, kRecordTextSize);
    std::memcpy(buffer, text.data(), text.size());
  }
  void SetLine(HeaderLine line, const char* text) {
    ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(line, text));
  }
};

// Two imaging entries: one line each through the fields numbered 0 and 1
// (each of one record line, so its text stands in the remarks and the
// field says "別記"); with option 1 on the field numbered 0 one summary
// line, and the field numbered 1 stays out, so the second entry is not
// counted twice.
TEST_F(LayoutItems, CodedSectionInLinesOrInOneSummaryLine) {
  const std::string month = "?0000000026 12!17 10 0 #x1:218;12#x2:210;0#r0:75?00000000\x1A";
  Form("x0 0 100 10 50 70 0\r\nx1 0 200 10 50 70 0\r\nY0 0 300 10 0 0 0\r\n");
  Read("b2");
  SetRecordText(month);
  ASSERT_EQ(BuildRead(), 0) << Utf8Out();
  // 胸: the films 12 and the photograph 218; 腹: 210.
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "別記"}, {50, 100, 20, " 1"}, {70, 100, 20, "  230"},
                                          {10, 200, 20, "別記"}, {50, 200, 20, " 1"}, {70, 200, 20, "  210"},
                                          {10, 300, 22, "  440"}}));

  Form("x0 0 100 10 50 70 1\r\nx1 0 200 10 50 70 0\r\nY0 0 300 10 0 0 0\r\n");
  Read("b2");
  SetRecordText(month);
  ASSERT_EQ(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "別記"}, {50, 100, 20, " 2"}, {70, 100, 20, "  440"},
                                          {10, 300, 22, "  440"}}));
  EXPECT_EQ(s.Totals.TotalPoints, 440);
}

// A section whose total comes out below 0 is drawn and counted as it is,
// never as 65,536 more, and the build's problems say so.
TEST_F(LayoutItems, NegativeSectionTotalIsDrawnAsItIsAndTold) {
  Form("p0 0 100 10 0 70 0\r\nm0 0 200 10 0 70 0\r\n");
  Read("b2");
  std::string text;
  ASSERT_EQ(engine.PrepareReceipt(text), 0);
  engine.TallyMonth();
  ASSERT_EQ(engine.PrepareLayoutItems(text, 0), 0);
  engine.State().Sections[SectionKind::Oral][kSectionTotals].UnitPoints = -10;
  engine.State().Sections[SectionKind::Intramuscular][kSectionTotals].Points = -40;
  engine.DrawReceiptItems(0);
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "  7"}, {70, 100, 20, "  -10"},
                                          {10, 200, 20, " 1"}, {70, 200, 20, "  -34"}}));
  EXPECT_EQ(s.Totals.TotalPoints, -10 - 34);
  EXPECT_EQ(s.Problems,
            "b\\b2 の p の合計が -10 点です。記録を確かめてください。\r\n"
            "b\\b2 の m の合計が -34 点です。記録を確かめてください。\r\n")
      << sjis::ToUtf8(s.Problems);
}

// The calendar of a form: a circle over each day with a consultation, at
// the day's fixed text, then the month and the real days on the field's
// line. A form without a calendar marks no day.
TEST_F(LayoutItems, CalendarMarksTheDaysOfTheMonth) {
  std::string days;
  for (int d = 1; d <= 31; ++d) days += std::to_string(100 + d * 20) + " 500 0 16 " + std::to_string(d) + "\r\n";
  Form("z1 0 600 10 40 80 0\r\n", days);
  ASSERT_EQ(Build("b2"), 0) << Utf8Out();
  EXPECT_EQ(Items(), (std::vector<Placed>{{260, 540, 18, "○"}, {300, 540, 18, "○"}, {440, 540, 18, "○"},
                                          {40, 600, 20, "12"}, {80, 600, 20, "3"}}));

  Form("z1 0 600 10 40 80 0\r\n", "100 500 0 16 月\r\n");
  ASSERT_EQ(Build("b2"), 0) << Utf8Out();
  EXPECT_EQ(Items(), (std::vector<Placed>{{40, 600, 20, "12"}, {80, 600, 20, "3"}}));
}

// Texts of the form and of the chart: "*" at the size of its X2, "#" only
// when header line 23 switches its digit on ("$2" stands for header line
// 2), today's date in Reiwa years at X, X2 and X3, the insurer's name of
// another national-insurance insurer.
TEST_F(LayoutItems, FormTextsSwitchesAndDates) {
  Form("*1 0 100 10 16 0 0 ひまわり\r\n#3 0 200 10 0 0 0 $2\r\n#4 0 250 10 0 0 0 出ない\r\n"
       "y1 0 300 10 50 90 0\r\nk0 0 400 10 0 0 0\r\n");
  Read("k1");
  SetLine(HeaderLine::SpareFlags, "#37");
  ASSERT_EQ(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 16, "ひまわり"},
                                          {10, 200, 20, "佐藤　和夫"},
                                          {10, 300, 20, " 9"}, {50, 300, 20, " 1"}, {90, 300, 20, " 6"},
                                          {10, 400, 13, "杉並区"}}));
  // The clinic's own insurer (prefecture 13, insurer 5) has no name printed.
  Settings.kokuho = 5;
  Read("k1");
  SetLine(HeaderLine::InsurerNumber, "130005");
  ASSERT_EQ(BuildRead(), 0) << Utf8Out();
  for (const Placed& p : Items()) EXPECT_NE(p.y, 400) << p;
}

// A remark row: a line of a section puts its code at X and its text at X3;
// any other line stands whole at X. (A form without disease slots sends
// every disease into the remarks, before the tally's lines; their rows
// come first.)
TEST_F(LayoutItems, RemarkRowsPlaceCodeAndText) {
  Form("R0 0 100 10 60 40 0\r\nR1 0 200 10 0 40 0\r\nR2 0 300 10 0 40 0\r\nR3 0 400 10 0 40 0\r\n");
  ASSERT_EQ(Build("b2"), 0);
  const Remarks& remarks = s.RemarkText;
  ASSERT_STREQ(remarks.Lines[1], "病名1)湿疹  令和 8年12月 7日開始");
  ASSERT_STREQ(remarks.Lines[3], "12  10日2回受診");
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 200, 20, "病名1)湿疹  令和 8年12月 7日開始"},
                                          {10, 300, 20, std::string(59, '\xA5')},
                                          {10, 400, 20, "12"}, {40, 400, 20, " 10日2回受診"}}));
}

// The header alone: only the header items, the month, the year, the
// insurer's name and the diseases are drawn.
TEST_F(LayoutItems, HeaderOnlyDrawsTheHeader) {
  engine.State().OptionH = 1;
  ASSERT_EQ(Build("b2"), 0);
  EXPECT_EQ(s.Totals.TotalPoints, 0);
  EXPECT_EQ(ItemsBetween(1300, 3300), std::vector<Placed>{});
  EXPECT_FALSE(ItemsBetween(200, 1000).empty());
  engine.State().OptionH = 0;
}

// The diseases: one cured before the month is left out, the main disease
// ("c") comes first, an outcome is printed with its day, and those past the
// form's slots go into the remarks, numbered on, with the rule after them.
TEST_F(LayoutItems, DiseasesInOrderOutcomesAndOverflow) {
  Form("d0 0 100 10 0 300 0\r\nd1 0 150 10 0 300 0\r\nD1 0 150 500 0 0 0\r\nR0 0 0 0 40 0 0\r\n");
  Read("b2");
  char(*d)[kDiseaseWidth] = engine.State().Chart.diseases;
  ASSERT_TRUE(DiseaseRecord::WriteHead(d[0], "湿疹", ' ', 26, 12, 7));
  ASSERT_TRUE(DiseaseRecord::WriteOutcome(d[0], 26, 12, 20, 'h'));
  ASSERT_TRUE(DiseaseRecord::WriteHead(d[1], "足白癬", ' ', 26, 10, 1));
  ASSERT_TRUE(DiseaseRecord::WriteOutcome(d[1], 26, 11, 30, 'h'));  // cured before the month
  ASSERT_TRUE(DiseaseRecord::WriteHead(d[2], "高血圧症", 'c', 24, 3, 5));
  ASSERT_TRUE(DiseaseRecord::WriteHead(d[3], "気管支喘息", ' ', 25, 1, 10));
  ASSERT_TRUE(DiseaseRecord::WriteHead(d[4], "胃潰瘍@急性", ' ', 26, 12, 1));
  ASSERT_EQ(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "1) 高血圧症"}, {300, 100, 20, "1) 令和 6年 3月 5日"},
                                          {10, 150, 20, "2) 湿疹"}, {300, 150, 20, "2) 令和 8年12月 7日"},
                                          {500, 150, 20, "12/20 治癒"}}));
  const Remarks& r = s.RemarkText;
  EXPECT_EQ(r.Width, 40);
  EXPECT_STREQ(r.Lines[1], "病名3)気管支喘息  令和 7年 1月10日開始");
  EXPECT_STREQ(r.Lines[2], "病名4)胃潰瘍(急性)  ");
  // Right-aligned, the line ending two columns before the row's end.
  EXPECT_EQ(std::string(r.Lines[3]), "　　　" + std::string(12, ' ') + "令和 8年12月 1日開始");
  EXPECT_EQ(std::string(r.Lines[4]), std::string(39, '\xA5'));
}

// When the burden fields apply: a copayment in the month, or a payer of
// the programmes that print it without one ("85", "19" in its number). The
// public points apply whenever a public payer is claimed for them, and
// then leave the month's copayment alone.
TEST_F(LayoutItems, BurdenFieldsApplyWithACopaymentOrTheirProgrammes) {
  Form("l1 0 100 10 0 0 0\r\nl2 0 200 10 0 0 0\r\n");
  ASSERT_EQ(Build("b4"), 0);  // the infant programme: no copayment
  EXPECT_EQ(engine.Page().FieldTable[0].FieldUses, 0);
  EXPECT_EQ(engine.Page().FieldTable[1].FieldUses, 1);
  EXPECT_EQ(s.PublicPointsOnly, 1);
  EXPECT_EQ(s.Class.CopaymentSum, 0);
  // The points the form's sections drew: this form has none.
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 200, 20, "    0"}}));
  Read("b4");
  SetLine(HeaderLine::FirstPayer, "85130011");
  SetLine(HeaderLine::FirstRecipient, "");
  ASSERT_GE(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(engine.Page().FieldTable[0].FieldUses, 1);
  EXPECT_EQ(engine.Page().FieldTable[1].FieldUses, 1);
}

}  // namespace
