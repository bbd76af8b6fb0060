// The remark lines of a receipt: the one bounded writer every remark goes
// through, the lines of the demo receipts as written by hand from their
// visits, the section writers on small fixtures of record lines (the demo
// tables have no items priced at half from a later time, no repeated
// examination and no home care), and which rows take which lines, on the
// receipt and on its continuation sheets.
#include "core/item_record.h"
#include "tests/receipts/receipt_test_support.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "receipts/engine/remark_writer.h"
#include "tests/common/one_line_answers.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const Remarks& r) {
  std::vector<std::string> lines;
  for (int i = 1; i < r.Count && i < kRemarkLineCount; ++i) lines.emplace_back(r.Lines[i]);
  return lines;
}

std::string Utf8(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "[" + sjis::ToUtf8(l) + "]\n";
  return all;
}

// ---- the writer

class RemarkWriterTest : public ::testing::Test {
protected:
  void SetUp() override { remarks.Reset(); }
  Remarks remarks;
  std::string problems;
  RemarkWriter w{remarks, problems};
};

TEST_F(RemarkWriterTest, NothingIsWrittenPastALinesLastColumn) {
  struct Case {
    int column;
    std::string text;
    std::string line;  // what the line holds afterwards
    const char* why;
  };
  const Case cases[] = {
      {3, std::string(80, 'x'), "   " + std::string(68, 'x'), "a long text stops at column 70"},
      {70, "あ", std::string(70, ' '), "a double-byte character that would end on the NUL is left out"},
      {69, "あい", std::string(69, ' ') + "あ", "the last whole character fits"},
      {90, "x", std::string(71, ' '), "a column past the line is its end"},
      {0, "21 abc", "21 abc", "a code and its text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    remarks.Reset();
    w.Put(5, c.column, c.text);
    EXPECT_EQ(std::string(remarks.Lines[5]), c.line);
    EXPECT_EQ(remarks.Lines[5][kRemarkLineWidth - 1], '\0');
    // The neighbours are as the reset left them.
    EXPECT_EQ(remarks.Lines[6][0], '\0');
    EXPECT_EQ(std::string(remarks.Lines[6] + 1, kRemarkLineWidth - 2), std::string(kRemarkLineWidth - 2, ' '));
    EXPECT_EQ(remarks.Lines[4][0], '\0');
  }
}

TEST_F(RemarkWriterTest, AppendWrapsAtABlankOntoColumnThreeOfTheNextLine) {
  w.Append("aaaa bbbb cccc dddd eeee", 20);
  EXPECT_STREQ(remarks.Lines[1], "   aaaa bbbb cccc");
  EXPECT_STREQ(remarks.Lines[2], "   dddd eeee");
  EXPECT_EQ(remarks.Count, 2);
  // A word longer than the line is cut at the line's end.
  w.Append(" " + std::string(40, 'z'), 20);
  EXPECT_EQ(remarks.Count, 4);
  EXPECT_STREQ(remarks.Lines[3], ("   " + std::string(17, 'z')).c_str());
}

TEST_F(RemarkWriterTest, AFullTableDropsTheRestAndTellsItOnce) {
  for (int i = 0; i < 300; ++i) {
    w.Append("line " + std::to_string(i), 67);
    (void)w.Next();
  }
  EXPECT_EQ(remarks.Count, kRemarkLineCount);
  EXPECT_STREQ(remarks.Lines[kRemarkLineCount - 1], "   line 98");
  EXPECT_EQ(problems, "摘要欄が100行を超えました。超えた摘要は書いていません。\r\n");
}

// ---- the demo receipts

class DemoRemarks : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    // The demo clinic's units, as its mok.ini gives them.
    std::snprintf(Settings.extra, sizeof Settings.extra, "%s",
                  "\r\nunit=t,c,h,a,v,p,k,n,u,j;錠,カプセル,包,管,瓶,枚,個,本,袋,筒\r\n");
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }
};

struct DemoLines {
  const char* chart;
  std::vector<std::string> lines;  // from line 1 to the last used
  int rowsPrinted;
};
void PrintTo(const DemoLines& c, std::ostream* os) { *os << c.chart; }

const DemoLines kDemoLines[] = {
    // A first visit with the infection-control addition (#f0g), oral drugs
    // on two days, blood count and CRP, the collection fee and the
    // judgement fees of blood (JTB 125) and immunology (JTI 144).
    {"a2",
     {"",
      "11 外来感染対策向上加算初診 1 回",
      "21 ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣  3錠  3 x 5",
      "",
      "   ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣  3錠  3 x 5",
      "",
      "60 crp 末梢血液一般検査  37 x 1",
      "",
      "   採血料     40 x 1",
      "",
      "   (判) 血 免   269 点",
      ""},
     13},
    // The record's own remark (#g, with its code), an oral group, an
    // intramuscular injection (drug 6 + JIM 25), a treatment of one line
    // (its name here, "別記" in its field), the ointment priced from the
    // table as a negative entry, examinations with the judgement fees of
    // urine (JTU 34) and blood (JTB 125), and four imaging entries in the
    // summary form (218 + 12, 210, 0 + 5, 85) with the contrast medium
    // priced from the table.
    {"b2",
     {"12  10日2回受診",
      "",
      "21 pl配合顆粒  1g  1 x 7",
      "",
      "31 ｷｼﾛｶｲﾝ注ﾎﾟﾘｱﾝﾌﾟ1%5ml  1管  31 x 1",
      "",
      "40 創傷処置(100cm2未) 52 x 1",
      "",
      "   ﾕﾍﾞﾗ軟膏  6.4g  2 x 1",
      "",
      "60 尿一般 尿蛋白 尿ｸﾞﾙｺｰｽ 出血時間  50 x 1",
      "",
      "   (判) 尿 血   159 点",
      "",
      "70 胸 2方向 4切 2枚 230 x 1",
      "   腹 1方向 電子画像管理加算単純 210 x 1",
      "   頭部単純撮影 6切 1枚 5 x 1",
      "   他医写真診断単純撮影イ胸 1回 85 x 1",
      "",
      "   ﾊﾞﾘﾄｯﾌﾟhd99%  100g  15 x 1",
      ""},
     22},
    // Guidance of one line done twice, an oral group of two drugs (each its
    // own line), the prescription block of JDTYK 56, lipid examinations
    // with the collection fee and the biochemistry judgement (JTC 144).
    {"k1",
     {"",
      "13 (特) 225 x 2",
      "",
      "21 ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1錠",
      "   ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1錠  3 x 28",
      "",
      "25 特定疾患処方管理加算2(処方料) 56 点",
      "",
      "60 ldl-ｺﾚｽﾃﾛｰﾙ hdl-ｺﾚｽﾃﾛｰﾙ tg alt  63 x 1",
      "",
      "   採血料     40 x 1",
      "",
      "   (判) 生1   144 点",
      ""},
     15},
    // Poultices: an external drug of 28 pieces.
    {"c2", {"", "23 ｹﾄﾌﾟﾛﾌｪﾝﾃｰﾌﾟ20mg｢日医工｣7cm  28枚  34 x 1", ""}, 4},
};

class DemoRemarkLines : public DemoRemarks, public ::testing::WithParamInterface<DemoLines> {};

TEST_P(DemoRemarkLines, AsWrittenByHand) {
  const DemoLines& c = GetParam();
  ASSERT_EQ(Build(c.chart), 0) << Utf8Out();
  const std::vector<std::string> lines = LinesOf(s.RemarkText);
  EXPECT_EQ(lines, c.lines) << Utf8(lines);
  // Every line fits the rows of the receipt: no continuation sheet.
  EXPECT_EQ(s.RemarkText.RowsPrinted, c.rowsPrinted);
  EXPECT_EQ(s.RemarkText.PendingSheets, 0);
}

INSTANTIATE_TEST_SUITE_P(, DemoRemarkLines, ::testing::ValuesIn(kDemoLines),
                         [](const ::testing::TestParamInfo<DemoLines>& info) { return std::string(info.param.chart); });

// The rows of the form (R1 to R35, 48 apart from y 1350) spread the groups:
// b2 has 21 lines in 6 groups for 36 rows, so 2 blank rows go before each
// group; the code at X (1005), the text at X3 (1065).
TEST_F(DemoRemarks, RowsSpreadTheGroupsOverTheForm) {
  ASSERT_EQ(Build("b2"), 0) << Utf8Out();
  std::vector<Placed> rows;
  for (const Placed& p : Items())
    if (p.x == 1005 || p.x == 1065) rows.push_back(p);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Placed{1005, 1446, 20, "12"}));  // R3, after two blank rows
  EXPECT_EQ(rows[1], (Placed{1065, 1446, 20, " 10日2回受診"}));
  EXPECT_EQ(rows[2], (Placed{1005, 1638, 20, "21"}));  // R7: the empty line R4, two blank rows
  EXPECT_EQ(rows.back(), (Placed{1065, 2838, 20, "ﾊﾞﾘﾄｯﾌﾟhd99%  100g  15 x 1"}));
}

// ---- the section writers on fixtures

class SectionRemarks : public DemoRemarks {
protected:
  void SetUp() override {
    DemoRemarks::SetUp();
    ASSERT_TRUE(engine.ReadChart("b2", true));
    engine.State().RemarkText.Reset();
  }
  // Record lines from line first on.
  void Record(int first, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      char* line = engine.State().Chart.recordLines[first + static_cast<int>(i)];
      std::memset(line, ' ', kRecordLineWidth - 1);
      std::memcpy(line, lines[i].data(), lines[i].size());
      line[lines[i].size()] = '\0';
    }
  }
  ReceiptState& st() { return engine.State(); }
};

// Seven oral groups reduced for many drugs: S = 2 x (30 + 20 + 10 + 5 + 5 +
// 3 + 2) = 150, 90 % of it 135, so the section loses 15.
TEST_F(SectionRemarks, ManyDrugsAreReducedByATenth) {
  SectionList& list = st().Sections[SectionKind::Oral];
  const int units[7] = {30, 20, 10, 5, 5, 3, 2};
  for (int k = 1; k <= 7; ++k) {
    Record(400 + 2 * k, {std::string(1, static_cast<char>('a' + k - 1)) + " 1錠", " " + std::to_string(units[k - 1])});
    list[k] = {400 + 2 * k, units[k - 1], 2, 0};
  }
  list[kSectionTotals].UnitPoints = 150;
  st().CurrentKind = 'p';
  engine.WriteSectionRemarks(list, 'p');
  EXPECT_EQ(LinesOf(st().RemarkText), (std::vector<std::string>{
                                          "21 （減）", "   a 1錠 30 x 2", "   b 1錠 20 x 2", "   c 1錠 10 x 2",
                                          "   d 1錠 5 x 2", "   e 1錠 5 x 2", "   f 1錠 3 x 2", "   g 1錠 2 x 2",
                                          "   減点          -15 点", ""}));
  EXPECT_EQ(list[kSectionTotals].UnitPoints, 135);
}

// For the claim writer each item line carries its group's number at
// character 2; the claim divides a group's uses between the payers by their
// days, so the number is the group's wherever it was used.
TEST_F(SectionRemarks, ClaimModeMarksEachItemLineWithItsGroup) {
  SectionList& list = st().Sections[SectionKind::Intramuscular];
  Record(400, {"inj-a 1a", " 6"});
  Record(402, {"inj-b 1a", " 6"});
  list[1] = {400, 6, 25, 1};
  list[3] = {402, 6, 25, 2};
  ScopedElectronicClaimMode claims;
  engine.WriteSectionRemarks(list, 'm');
  EXPECT_EQ(st().RemarkText.Lines[1][2], 1);
  EXPECT_EQ(static_cast<unsigned char>(st().RemarkText.Lines[3][2]), 3);
  EXPECT_STREQ(st().RemarkText.Lines[3] + 3, "inj-b 1管  31 x 2");
}

// An examination group done 3 times whose 12-lead ECG the table pays at 90 %
// from its second use (made 135 points here): the first use in full, the
// others with the ECG alone lowered, 135 x 0.9 = 121.5 giving 122, 13 less
// a use. The ECG alone: 135 x 1, then 122 x 2; the section loses 2 x 13.
// With HbA1c (49), either first, or on the group's second line: 184 x 1 with
// both named, then the ECG's own 122 x 2 and HbA1c's 49 x 2 (171 a use);
// the section loses 26 all the same. HbA1c marked too (49 x 0.9 = 44.1
// giving 44): each named with its own points, 122 x 2 and 44 x 2; the
// section loses 2 x (13 + 5). A group stored as priced so whose table no
// longer marks any item: every use in full, and the receipt's check names
// the group and the table.
TEST_F(SectionRemarks, RepeatedExaminationIsPricedLowerFromTheSecondTime) {
  const struct {
    std::vector<std::string> group;
    char mark;
    std::vector<std::string> remarks;
    int total;
  } cases[] = {
      {{"ecg12", " 135t"}, 't', {"60 ecg12  135 x 1", "", "   ecg12２回目以降  122 x 2", ""}, 379},
      {{"ecg12 hba1c", " 184t"}, 't', {"60 ecg12 hba1c  184 x 1", "", "   ecg12２回目以降  122 x 2", "   hba1c  49 x 2", ""}, 526},
      {{"hba1c ecg12", " 184t"}, 't', {"60 hba1c ecg12  184 x 1", "", "   ecg12２回目以降  122 x 2", "   hba1c  49 x 2", ""}, 526},
      {{"hba1c", "ecg12", " 184t"}, 't', {"60 hba1c ecg12  184 x 1", "", "   ecg12２回目以降  122 x 2", "   hba1c  49 x 2", ""}, 526},
      {{"ecg12 hba1c", " 184t"}, 'T', {"60 ecg12 hba1c  184 x 1", "", "   ecg12２回目以降  122 x 2", "   hba1c２回目以降  44 x 2", ""}, 516},
      {{"ecg12 hba1c", " 184t"}, ' ', {"60 ecg12 hba1c  184 x 3", ""}, 552},
  };
  ItemTable& table = ItemTables['i' - 'a'];
  int ecg = 0;
  for (int r = 1; r < table.count; ++r)
    if (std::strcmp(table.records[r], "ecg12") == 0) ecg = r;
  ASSERT_GT(ecg, 0);
  int hba1c = 0;
  for (int r = 1; r < table.count; ++r)
    if (std::strcmp(table.records[r], "hba1c") == 0) hba1c = r;
  ASSERT_GT(hba1c, 0);
  char saved[kItemRecordWidth], savedHba1c[kItemRecordWidth];
  std::memcpy(saved, table.records[ecg], sizeof saved);
  std::memcpy(savedHba1c, table.records[hba1c], sizeof savedHba1c);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group[0] + " " + c.mark);
    SetUp();
    // 'T': both items marked.
    table.records[ecg][ItemRecord::kClassColumn] = c.mark == 'T' ? 't' : c.mark;
    std::memcpy(table.records[hba1c], savedHba1c, sizeof savedHba1c);
    if (c.mark == 'T') table.records[hba1c][ItemRecord::kClassColumn] = 't';
    std::memcpy(table.records[ecg] + 37, "135", 3);
    SectionList& list = st().Sections[SectionKind::Examination];
    Record(400, c.group);
    list[1] = {400, 0, std::atoi(c.group.back().c_str()), 3};
    list[kSectionTotals].Points = 3 * list[1].Points;
    engine.WriteSectionRemarks(list, 'i');
    EXPECT_EQ(LinesOf(st().RemarkText), c.remarks);
    EXPECT_EQ(list[kSectionTotals].Points, c.total);
    const bool told = st().Problems.find("検査「" + c.group[0] + "」は２回目以降を９０％で記録していますが、") !=
                      std::string::npos;
    EXPECT_EQ(told, c.mark == ' ') << st().Problems;
  }
  std::memcpy(table.records[ecg], saved, sizeof saved);
  std::memcpy(table.records[hba1c], savedHba1c, sizeof savedHba1c);
}

// An examination done once in several months asks the previous date and
// writes it into its item line; a line with no room for it is not asked
// and never written past.
TEST_F(SectionRemarks, OnceInSeveralMonthsAsksThePreviousDateWithinTheLine) {
  SectionList& list = st().Sections[SectionKind::Examination];
  Record(400, {"psa", " 121d"});
  list[1] = {400, 0, 121, 1};
  {
    ScopedModals quiet;
    ScopedOneLineAnswers answers({"r8 11 2"});
    engine.WriteSectionRemarks(list, 'i');
    ASSERT_EQ(answers.Captions(), std::vector<std::string>{"複数月１回"});
  }
  EXPECT_EQ(LinesOf(st().RemarkText),
            (std::vector<std::string>{"60 psa/前回r8 11 2", "   ..                    121点", ""}));
  EXPECT_STREQ(st().Chart.recordLines[400], "psa/前回r8 11 2");

  // 72 characters of item: "/前回" and a date do not fit the 75 of a
  // record line, so nothing is asked and the line stays as it is.
  st().RemarkText.Reset();
  const std::string longItem(72, 'q');
  Record(400, {longItem, " 121d"});
  const std::string before(st().Chart.recordLines[401], kRecordLineWidth);
  {
    ScopedModals quiet;
    ScopedOneLineAnswers none;
    engine.WriteSectionRemarks(list, 'i');
    EXPECT_TRUE(none.Captions().empty());
  }
  EXPECT_EQ(std::string(st().Chart.recordLines[400]), longItem);
  EXPECT_EQ(std::string(st().Chart.recordLines[401], kRecordLineWidth), before);
  EXPECT_EQ(std::string(st().RemarkText.Lines[1]), ("60 " + longItem).substr(0, 71));
  EXPECT_NE(st().Problems.find("前回の日付が入りません"), std::string::npos) << sjis::ToUtf8(st().Problems);
}

// A treatment whose table type prices the times after the fourth at half:
// the remark, the section's points and the entry's own line agree.
class HalfPrice : public SectionRemarks, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(HalfPrice, AfterTheFourthTimeAtHalfRoundedUp) {
  const int unit = GetParam()[0], half = GetParam()[1], drawn = GetParam()[2];
  ItemTable& table = TableOfKind('t');
  const int at = FindTableItem("創傷処置(100cm2未)", table, 0, 0);
  ASSERT_GE(at, 0);
  // The item priced at unit points, of type "p", for this test only.
  const std::string saved(table.records[at], kItemRecordWidth);
  std::string record = saved;
  const size_t price = record.find(" 52");
  ASSERT_NE(price, std::string::npos);
  record.replace(price + 1, 2, std::to_string(unit));
  record[ItemRecord::kTypeColumn] = 'p';
  std::memcpy(table.records[at], record.data(), kItemRecordWidth);
  Form("t0 0 100 10 50 70 0\r\nt1 0 200 10 50 70 0\r\nY0 0 300 10 0 0 0\r\n");
  ASSERT_TRUE(engine.ReadChart("b2", true));
  std::string month = "?0000000026 12";
  for (int day = 1; day <= 6; ++day) month += "!" + std::to_string(day) + " 10 0 #t1:" + std::to_string(unit);
  month += "?00000000\x1A";
  std::memset(st().Chart.recordText, 0, kRecordTextSize);
  std::memcpy(st().Chart.recordText, month.data(), month.size());
  out.clear();
  const int built = engine.BuildReceipt(out, 0, 0);
  std::memcpy(table.records[at], saved.data(), kItemRecordWidth);
  ASSERT_EQ(built, 0) << Utf8Out();
  std::string treatment;
  for (const std::string& line : LinesOf(st().RemarkText))
    if (line.compare(0, 2, "40") == 0) treatment = line;
  EXPECT_EQ(treatment,
            "40 創傷処置(100cm2未) " + std::to_string(unit) + " x 4  " + std::to_string(half) + " x 2");
  char total[8];
  std::snprintf(total, sizeof total, "%5d", drawn);
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "別記"}, {50, 100, 20, " 6"}, {70, 100, 20, total},
                                          {10, 300, 22, total}}));
  EXPECT_EQ(st().Totals.TotalPoints, drawn) << Utf8(LinesOf(st().RemarkText));
}

// unit, its half rounded up, 6 x unit less 2 x (unit - half).
INSTANTIATE_TEST_SUITE_P(, HalfPrice,
                         ::testing::Values(std::vector<int>{35, 18, 176}, std::vector<int>{34, 17, 170},
                                           std::vector<int>{37, 19, 186}));

TEST_F(SectionRemarks, HomeCareWithItsDaysAndTheHouseCalls) {
  SectionList& home = st().Sections[SectionKind::HomeCare];
  Record(400, {"訪問看護指示料", " 300"});
  home[1] = {400, 3, 300, 2};
  DayList& days = st().Days.HomeCareTypeDays[2];
  ASSERT_TRUE(days.Add(5));
  ASSERT_TRUE(days.Add(19));
  ASSERT_TRUE(st().Days.HomeVisitDays.Add(3));
  ASSERT_TRUE(st().Days.HomeVisitDays.Add(17));
  st().CurrentKind = 'h';
  engine.WriteHomeCareRemarks(3);
  engine.WriteHomeCareRemarks(4);
  EXPECT_EQ(LinesOf(st().RemarkText), (std::vector<std::string>{"14 訪問看護指示料 x 2 ( 5日 19日)", "",
                                                                 "14 在宅患者訪問診療料 (3日 17日)", ""}));

  // A month of days wraps within the line.
  st().RemarkText.Reset();
  for (int d = 1; d <= 28; ++d) (void)st().Days.HomeVisitDays.Add(d);
  engine.WriteHomeCareRemarks(4);
  int days31 = 0;
  for (int i = 1; i < st().RemarkText.Count; ++i) {
    const std::string line = st().RemarkText.Lines[i];
    EXPECT_LE(line.size(), 71u);
    for (size_t at = line.find("日"); at != std::string::npos; at = line.find("日", at + 1)) ++days31;
  }
  EXPECT_EQ(days31, 30);
}

TEST_F(SectionRemarks, PrescriptionAndSlipBlocks) {
  int* b = st().Counters.PrescriptionFeeDigits;
  b[6] = 1, b[8] = 1, b[9] = 1;
  engine.WritePrescriptionFeeRemarks();
  EXPECT_EQ(LinesOf(st().RemarkText),
            (std::vector<std::string>{"25 特定疾患処方管理加算2(処方料) 56 点", "   外来後発医薬品使用体制加算1  8 点",
                                      "   外来後発医薬品使用体制加算2  7 点", ""}));
  // Without the first line each opens its own group.
  st().RemarkText.Reset();
  b[6] = 0;
  engine.WritePrescriptionFeeRemarks();
  EXPECT_EQ(LinesOf(st().RemarkText),
            (std::vector<std::string>{"25 外来後発医薬品使用体制加算1  8 点", "", "25 外来後発医薬品使用体制加算2  7 点", ""}));

  st().RemarkText.Reset();
  int* slip = st().Counters.SlipFeeDigits;
  slip[0] = 2, slip[3] = 1, slip[1] = 1, slip[6] = 1, slip[8] = 1, slip[9] = 1;
  engine.WriteSlipRemarks();
  EXPECT_EQ(LinesOf(st().RemarkText), (std::vector<std::string>{
                                          "80 処方箋 60 x 2  処方箋料多剤 32 x 1  ", "   処方箋料乳幼児加算 3 x 1  ",
                                          "   特定疾患処方管理加算2(処方箋料) 56 x 1  ", "   一般名処方加算(2) 8 x 1  ",
                                          "   一般名処方加算(1) 10 x 1  ", ""}));
}

TEST_F(SectionRemarks, ConsultationAdditionsOpenOrContinueTheirGroup) {
  int* f = st().Counters.FirstVisitDigitCount;
  f[7] = f[8] = f[9] = 1;
  engine.WriteFirstVisitRemarks();
  // The third follows a continuation line, so it opens the group again.
  EXPECT_EQ(LinesOf(st().RemarkText),
            (std::vector<std::string>{"11 (特夜) 1 回", "   (特休) 1 回", "11 (特深) 1 回"}));
  st().RemarkText.Reset();
  int* r = st().Counters.RevisitDigitCount;
  int* k = st().Counters.RevisitLetterCount;
  r[8] = 2;
  k[kRevisitI] = k[kRevisitG] = k[kRevisitH] = 1;
  engine.WriteRevisitRemarks();
  // The last three look two lines back.
  EXPECT_EQ(LinesOf(st().RemarkText),
            (std::vector<std::string>{"12 電話再診 2 回", "12 感染症対策実施加算 1 回", "   外来感染対策向上加算再診 1 回",
                                      "   発熱患者等対応加算再診 1 回"}));
}

// ---- rows and continuation sheets

class RemarkRows : public DemoReceipts {
protected:
  // A form of rows R0 to R(rows - 1), one per 10 units, with option.
  void Rows(int rows, int option = 0) {
    std::string fields;
    for (int i = 0; i < rows; ++i)
      fields += "R" + std::to_string(i) + " 0 " + std::to_string(100 + 10 * i) + " 10 " + (i == 0 ? "67" : "0") +
                " 40 " + std::to_string(option) + "\r\n";
    Form(fields);
    PageSheet& page = engine.Page();
    for (int i = 0; i < page.FieldCount; ++i) page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
  }
  // Remark lines from line 1: "" empty, else the text as it stands.
  void Lines(const std::vector<std::string>& lines) {
    Remarks& r = engine.State().RemarkText;
    r.Reset();
    RemarkWriter w(r, engine.State().Problems);
    for (const std::string& l : lines) {
      if (!l.empty()) w.Put(0, l);
      (void)w.Next();
    }
    r.RowsPrinted = 1;
  }
  std::vector<int> PrintingRows() const {
    std::vector<int> rows;
    const PageSheet& page = engine.Page();
    for (int i = 0; i < page.FieldCount; ++i)
      if (page.FieldTable[i].FieldCode == 'R' && page.FieldTable[i].FieldUses) rows.push_back(page.FieldTable[i].FieldNumber);
    return rows;
  }
};

// 20 rows and 8 lines in 2 groups: e = (20 - 8) / 3 = 4 blank rows before
// each group, the first 4 + (12 mod 3) / 2 = 4.
TEST_F(RemarkRows, BlankRowsSpreadBetweenTheGroups) {
  Rows(20);
  Lines({"21 a", "   b", "", "60 c", "   d", "   e", ""});
  (void)engine.LayoutRemarkRows();
  EXPECT_EQ(PrintingRows(), (std::vector<int>{5, 6, 7, 12, 13, 14, 15}));
  EXPECT_EQ(s.RemarkText.RowsPrinted, 8);
  EXPECT_EQ(s.RemarkText.PendingSheets, 0);
}

// Six rows for three groups of three: the second group does not fit the
// rows left and goes whole to the continuation sheets, six lines a sheet.
TEST_F(RemarkRows, MoreRemarksThanTheReceiptHoldsGoOnContinuationSheets) {
  Rows(6);
  Lines({"21 a1", "   a2", "   a3", "", "31 b1", "   b2", "   b3", "", "60 c1", "   c2", "   c3", ""});
  (void)engine.LayoutRemarkRows();
  EXPECT_EQ(PrintingRows(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(s.RemarkText.PendingSheets, 1);
  ReceiptEngine::ContinuationLines sheet = engine.TakeContinuationLines();
  EXPECT_EQ(sheet.lines, (std::vector<int>{5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(sheet.morePending);
  sheet = engine.TakeContinuationLines();
  EXPECT_EQ(sheet.lines, (std::vector<int>{11, 12}));
  EXPECT_FALSE(sheet.morePending);
  EXPECT_EQ(s.RemarkText.PendingSheets, 0);
}

// A form whose remark rows all belong to a later sheet places no line: the
// continuation does not loop for ever, it ends and says why.
TEST_F(RemarkRows, AFormWithoutRowsForTheSheetEndsTheContinuation) {
  Rows(6, 1);
  Lines({"21 a1", "   a2", "", "31 b1", ""});
  (void)engine.LayoutRemarkRows();
  EXPECT_EQ(PrintingRows(), std::vector<int>{});
  ASSERT_EQ(s.RemarkText.PendingSheets, 1);
  int sheets = 0;
  while (s.RemarkText.PendingSheets && sheets < 10) {
    EXPECT_TRUE(engine.TakeContinuationLines().lines.empty());
    ++sheets;
  }
  EXPECT_EQ(sheets, 1);
  EXPECT_NE(s.Problems.find("続紙に入りません"), std::string::npos) << sjis::ToUtf8(s.Problems);
}

}  // namespace
