// The injection sections over built receipts of the demo and over small
// groups of record lines: every line as the file carries it, worked out by
// hand from the demo's fee table (JIM 25 130000510, JIV 37 130003510, JMI 5
// 130000310, JMB 15 130000110, JVJ 52 130003670) and its injection table,
// to which the test adds special injections and materials of its own.
#include "core/chart_file.h"
#include "core/claim_mode.h"
#include "eclaim/claim_sections.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records of inject.yak: name, type letter (column 30), class letter
// (column 31), points or price from column 33, claim code.
std::string TableLine(const char* name, char type, char cls, const char* value, const char* code) {
  char line[96];
  std::snprintf(line, sizeof line, "%-30s%c%c %7s %s\r\n", name, type, cls, value, code);
  return line;
}

// No record lines and no pointers: the groups of a test stand alone.
void ClearGroups(ChartBuffers& c) {
  for (auto& p : c.pointers) {
    std::memset(p, ' ', kPointerWidth - 1);
    p[kPointerWidth - 1] = '\0';
  }
  for (auto& l : c.recordLines) {
    std::memset(l, ' ', kRecordLineWidth - 1);
    l[kRecordLineWidth - 1] = '\0';
  }
}

class InjectionSection : public SectionTest {
protected:
  void SetUp() override {
    ClaimTest::SetUp();
    std::string table = Read("inject.yak");
    table.insert(table.find('\x1A'), TableLine("点滴注射", 'j', ' ', "98", "130005810") +
                                         TableLine("乳幼児点滴加算", ' ', ' ', "45", "130008010") +
                                         TableLine("留置針", 'a', 's', "1234.00", "710010000") +
                                         TableLine("ｶﾃｰﾃﾙ", 'a', '2', "355.50", "730010000"));
    Write("inject.yak", table);
    Write("comment.yak", Read("comment.yak") + "自由記載,810000001\r\n");
    // As the claim run loads them: the kinds that share the table of "m"
    // share its claim codes.
    ScopedElectronicClaimMode claimMode;
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }
  // A built adult's chart with one group of the kind as its only item, on
  // the given days: its lines from record line 100, its pointer, the day
  // row and the section entry the month tally would have left.
  void OneGroup(char kind, const std::vector<std::string>& lines, std::vector<int> days = {3}) {
    Build("h1");
    ChartBuffers& c = S().Chart;
    ClearGroups(c);
    std::snprintf(c.pointers[0], kPointerWidth, "%c100", kind);
    for (size_t i = 0; i < lines.size(); ++i) std::snprintf(c.recordLines[100 + i], kRecordLineWidth, "%s", lines[i].c_str());
    std::string text = "?0000000026 12";
    for (int d : days) text += "!" + std::to_string(d) + " 10 0 #" + kind + "1;0:0?00000000\x04";
    std::snprintf(c.recordText, kRecordTextSize, "%s\x1A", text.c_str());
    S().Days.Reset();
    for (int d : days) S().Days.GroupDays(kind, 1)[d] += 1;
    S().Sections.Reset();
    SectionKind section;
    ASSERT_TRUE(SectionOfLetter(kind, section));
    S().Sections[section][1].Times = static_cast<int>(days.size());
  }

};

// A drug line of a group as the entry writes it: the quantity ends at
// column 29, the table's type letter at column 30.
std::string Drug(const char* name, const char* quantity, char type = 'a') {
  char line[kRecordLineWidth];
  std::snprintf(line, sizeof line, "%-30s", name);
  std::memcpy(line + 30 - std::strlen(quantity), quantity, std::strlen(quantity));
  line[30] = type;
  line[31] = '\0';
  return line;
}
// A summary line with its marks at column 30.
std::string Summary(const char* points, const char* marks = "") {
  char line[kRecordLineWidth];
  std::snprintf(line, sizeof line, " %-29s%s", points, marks);
  return marks[0] ? line : std::string(" ") + points;
}
// The line of a special injection: columns 0 to 32 of its record.
std::string Special(const char* name, char type) {
  char line[kRecordLineWidth];
  std::snprintf(line, sizeof line, "%-30s%c  ", name, type);
  return line;
}

// The day fields of a line: 1 on each day given.
std::string Days(std::vector<int> days = {3}) {
  std::string out;
  for (int d = 1; d <= 31; ++d) {
    int n = 0;
    for (int x : days) n += x == d;
    out += "," + (n ? std::to_string(n) : std::string());
  }
  return out;
}
// An SI or IY line: fields 1 to 7, no comments, the days.
std::string Line(const std::string& head, std::vector<int> days = {3}) { return head + ",,,,,," + Days(days) + "\r\n"; }

// The three demo charts with an intramuscular injection: one drug, whose
// line carries the group's points, after the technique line that opens the
// section. The claim's points are the receipt's.
TEST_F(InjectionSection, DemoChartsAsTheReceiptClaimsThem) {
  const struct {
    const char* chart;
    std::string lines;
    long jsum;
  } cases[] = {
      {"b2", Line("SI,31,1,130000510,,25,1", {8}) + Line("IY,,1,620007262,1,6,1", {8}), 31},
      {"c1", Line("SI,31,1,130000510,,25,1", {10}) + Line("IY,,1,620004717,1,16,1", {10}), 41},
      {"d2", Line("SI,31,1,130000510,,25,1", {14}) + Line("IY,,1,620004717,1,16,1", {14}), 41},
  };
  for (const auto& c : cases) {
    Build(c.chart);
    long receipt = 0;
    for (SectionKind kind : {SectionKind::Intramuscular, SectionKind::Intravenous, SectionKind::OtherInjection})
      for (int i = 1; i <= kLastGroupEntry; ++i) {
        const SectionEntry& e = S().Sections[kind][i];
        receipt += static_cast<long>(e.UnitPoints + e.Points) * e.Times;
      }
    ScopedModals modals;
    for (char kind : {'m', 'v', 'q'}) EXPECT_EQ(WriteInjectionSection(writer, kind), 0);
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.chart;
    EXPECT_EQ(writer.jsum, c.jsum) << c.chart;
    EXPECT_EQ(receipt, c.jsum) << c.chart;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.chart;
  }
}

// Narcotic and biological marks: each addition carries the points of the
// lines before it and keeps the group's count, so no line claims the group
// twice. Two drugs: the later line carries the group's points.
TEST_F(InjectionSection, AdditionsCarryThePointsAndKeepTheCount) {
  OneGroup('v', {Drug("ﾈｵﾌｧｰｹﾞﾝ静注20ml", "1"), Drug("ﾋﾞﾀﾒｼﾞﾝ静注用", "2"), Summary("42", "wb")}, {3, 10});
  ScopedModals modals;
  EXPECT_EQ(WriteInjectionSection(writer, 'v'), 0);
  EXPECT_EQ(Written(), Line("SI,32,1,130003510,,,2", {3, 10}) + Line("SI,,1,130000310,,,2", {3, 10}) +
                           Line("SI,,1,130000110,,57,2", {3, 10}) + Line("IY,,1,620007412,1,,2", {3, 10}) +
                           Line("IY,,1,643180017,2,42,2", {3, 10}));
  EXPECT_EQ(writer.jsum, 2 * (37 + 5 + 15) + 2 * 42);
  EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
}

// An infant's intravenous injection claims the infant's addition, as the
// receipt prices it.
TEST_F(InjectionSection, InfantsIntravenousInjection) {
  OneGroup('v', {Drug("ﾈｵﾌｧｰｹﾞﾝ静注20ml", "1"), Summary("6")});
  std::snprintf(S().Chart.header[9], kHeaderWidth, "%s", "r7 1 1");
  ScopedModals modals;
  EXPECT_EQ(WriteInjectionSection(writer, 'v'), 0);
  EXPECT_EQ(Written(), Line("SI,32,1,130003510,,,1") + Line("SI,,1,130003670,,89,1") + Line("IY,,1,620007412,1,6,1"));
  EXPECT_EQ(writer.jsum, 37 + 52 + 6);
}

// Other injections: the special injection named after the summary line, an
// infant's addition only where the record holds it, "[" for none, a comment
// there for a group that claims nothing, and a name the table lacks noted
// in the file.
TEST_F(InjectionSection, SpecialInjections) {
  const std::string drug = Drug("ｿﾙﾃﾞﾑ3a輸液200ml", "1", 'u');
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string written;
    long jsum;
    int errors;
  } cases[] = {
      {"an infant: the addition's record follows",
       {drug, Summary("17"), Special("点滴注射", 'j'), Special("乳幼児点滴加算", ' '), Summary("143")},
       Line("SI,33,1,130005810,,,1") + Line("SI,,1,130008010,,143,1") + Line("IY,,1,620007343,1,17,1"), 160, 0},
      {"an adult: the same item, no addition",
       {drug, Summary("17"), Special("点滴注射", 'j'), Summary("98")},
       Line("SI,33,1,130005810,,98,1") + Line("IY,,1,620007343,1,17,1"), 115, 0},
      {"no technique: the drug opens the section",
       {drug, Summary("17"), "[在宅", Summary("0")}, Line("IY,33,1,620007343,1,17,1"), 17, 0},
      {"a comment after the summary", {drug, Summary("17"), "*在宅にて実施", Summary("0")}, "", 0, 0},
      {"a technique the table lacks",
       {drug, Summary("17"), Special("謎注射", ' '), Summary("50")},
       "謎注射 はありません。\r\n" + Line("IY,33,1,620007343,1,17,1"), 17, 1},
  };
  for (const auto& c : cases) {
    OneGroup('q', c.lines);
    ScopedModals modals;
    EXPECT_EQ(WriteInjectionSection(writer, 'q'), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.written)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    EXPECT_EQ(writer.ClaimErrorCount, c.errors) << c.name;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n",
                             c.errors ? ClaimFileKind::kErrorCopy : ClaimFileKind::kClaim),
              "")
        << c.name;
  }
}

// Groups stored in a chart and priced by the receipt engine: the claim's
// points of the sections are the receipt's, for an adult and for an infant
// (the infant's addition of the intravenous technique, and the infant's
// record of the special injection).
TEST_F(InjectionSection, StoredGroupsClaimWhatTheReceiptPrices) {
  for (const bool infant : {false, true}) {
    if (infant) {
      // Without the package fee of the under-threes, which would take in
      // their injections.
      std::string fees = Read("const.cst");
      const size_t at = fees.find("    604 113003510");
      ASSERT_NE(at, std::string::npos);
      Write("const.cst", fees.replace(at, 17, "      0 113003510"));
      ScopedElectronicClaimMode claimMode;
      ScopedModals quiet;
      ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
    }
    Build("h1");
    auto chart = std::make_unique<ChartBuffers>(S().Chart);
    ChartBuffers& c = *chart;
    ClearGroups(c);
    std::snprintf(c.header[0], kHeaderWidth, "%s", "h\\h9");
    if (infant) std::snprintf(c.header[9], kHeaderWidth, "%s", "r7 1 1");
    std::vector<std::string> lines = {Drug("ﾈｵﾌｧｰｹﾞﾝ静注20ml", "1"), Drug("ﾋﾞﾀﾒｼﾞﾝ静注用", "2"), Summary("42", "wb"),
                                      Drug("ｿﾙﾃﾞﾑ3a輸液200ml", "1", 'u'), Summary("17"), Special("点滴注射", 'j')};
    if (infant) lines.push_back(Special("乳幼児点滴加算", ' '));
    lines.push_back(Summary(infant ? "143" : "98"));
    for (size_t i = 0; i < lines.size(); ++i) std::snprintf(c.recordLines[i], kRecordLineWidth, "%s", lines[i].c_str());
    std::snprintf(c.pointers[0], kPointerWidth, "%s", "v0");
    std::snprintf(c.pointers[1], kPointerWidth, "%s", "q3");
    std::snprintf(c.recordText, kRecordTextSize, "%s",
                  "?0000000026 12!3 10 0 #v1;42:37#q1;17:98?00000000\x04!10 10 0 #v1;42:37?00000000\x04\x1A");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "h/h9", FormatChartFile(c)));

    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart("h9", true));
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    long receipt = 0;
    for (SectionKind kind : {SectionKind::Intravenous, SectionKind::OtherInjection})
      for (int i = 1; i <= kLastGroupEntry; ++i) {
        const SectionEntry& e = S().Sections[kind][i];
        receipt += static_cast<long>(e.UnitPoints + e.Points) * e.Times;
      }
    writer.jsum = 0;
    ScopedModals modals;
    for (char kind : {'m', 'v', 'q'}) EXPECT_EQ(WriteInjectionSection(writer, kind), 0);
    const long technique = infant ? 37 + 52 : 37;
    EXPECT_EQ(receipt, 2 * (technique + 5 + 15 + 42) + (infant ? 143 : 98) + 17) << "infant " << infant;
    EXPECT_EQ(writer.jsum, receipt) << "infant " << infant;
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
}

// Drugs and materials in one group: each kind's lines carry its running
// points, drugs first; 12 units at 1,234 yen are 1,481 points, and a
// material with a unit code names itself in full width. Lines that do not
// add up to the recorded points are told, and the recorded points claimed.
TEST_F(InjectionSection, DrugsAndMaterialsOfOneGroup) {
  const std::string written = Line("SI,31,1,130000510,,25,1") + Line("IY,,1,620007412,2,11,1") +
                              // unit code, price and two texts; three comments; the days
                              "TO,,1,710010000,12,,1" + ",,,," + ",,,,,," + Days() + "\r\n" +
                              "TO,,1,730010000,1,1517,1" + ",002,,,カテーテル" + ",,,,,," + Days() + "\r\n";
  const std::vector<std::string> items = {Drug("留置針", "12"), Drug("ﾈｵﾌｧｰｹﾞﾝ静注20ml", "2"), Drug("ｶﾃｰﾃﾙ", "1")};
  {
    std::vector<std::string> lines = items;
    lines.push_back(Summary("1528"));
    OneGroup('m', lines);
    ScopedModals modals;
    EXPECT_EQ(WriteInjectionSection(writer, 'm'), 0);
    EXPECT_EQ(Written(), sjis::ToUtf8(written));
    EXPECT_EQ(writer.jsum, 25 + 1528);
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
  }
  std::vector<std::string> lines = items;
  lines.push_back(Summary("1530"));
  OneGroup('m', lines);
  ScopedModals modals;
  modals.ExpectBox("特定器材、薬剤の合計点異常\njcsvをエディターで修正して下さい\nカルテ番号=h\\h1,記録時の合計点=1530,"
                   "磁気レセ器材点数=1517,薬剤点数=11");
  EXPECT_EQ(WriteInjectionSection(writer, 'm'), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8(written));
  EXPECT_EQ(writer.jsum, 25 + 1530);
}

// The "*" lines of a group become its comment records: a phrase of
// comment.yak by its code, a phrase coded 810000001 and anything else as
// free text.
TEST_F(InjectionSection, CommentsOfAGroup) {
  OneGroup('m', {"*別途コメントあり", Drug("ﾌﾞｽｺﾊﾟﾝ注20mg2%1ml", "1"), "*自由記載", "*部位 左肩", Summary("6")});
  ScopedModals modals;
  EXPECT_EQ(WriteInjectionSection(writer, 'm'), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8(Line("SI,31,1,130000510,,25,1") + Line("IY,,1,620008918,1,6,1") +
                                    "CO,,1,820000001,\r\nCO,,1,810000001,自由記載\r\n"
                                    "CO,,1,810000001,部位　左肩\r\n"));
  EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
}

// A drug the table lacks: the section writes none of its lines, the file
// names the drug, and the run is an error.
TEST_F(InjectionSection, DrugMissingFromTheTable) {
  OneGroup('m', {Drug("ﾌﾞｽｺﾊﾟﾝ注20mg2%1ml", "1"), Drug("無い注射液", "1"), Summary("12")});
  ScopedModals modals;
  EXPECT_EQ(WriteInjectionSection(writer, 'm'), -1);
  EXPECT_EQ(Written(), sjis::ToUtf8("無い注射液 はありません。\r\n"));
  EXPECT_EQ(writer.ClaimErrorCount, 1);
  EXPECT_TRUE(writer.ClaimLineTable.empty());
}

}  // namespace
