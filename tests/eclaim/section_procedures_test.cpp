// The procedure sections and the drugs and materials attached to their
// acts, over small groups of record lines: every line as the file carries
// it, worked out by hand from the demo's tables and a few records the
// scratch copy of the tables gains (below).
#include "core/claim_mode.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_sections.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// A table line as the table files hold it: the name in 30 columns, the
// type and class letters, the value ending at column 39, the claim code.
std::string Row(const char* name, char type, char cls, const char* value, const char* code) {
  char text[96];
  std::snprintf(text, sizeof text, "%-30s%c%c%8s %s\r\n", name, type, cls, value, code);
  return text;
}

class ProcedureSection : public SectionTest {
protected:
  void SetUp() override {
    ClaimTest::SetUp();
    if (HasFatalFailure()) return;
    Append("home.yak", Row("往診", ' ', ' ', "720", "114000110"));
    Append("inspect.yak", Row("ﾃｽﾄ器材", ' ', 's', "9  125.5", "700000010") +
                              Row("ﾃｽﾄ材料", ' ', '3', "25.50", "700000011") + Row("造影剤ﾃｽﾄ", ' ', ' ', "10.50", "620000010") +
                              Row("酸素ﾃｽﾄ", ' ', ' ', "0.19", "739200001"));
    Append("other.yak", Row("ﾃｽﾄ軟膏", ' ', ' ', "5.00", "620000020"));
    Append("treat.yak", Row("ｷｼﾛｶｲﾝ液4%", ' ', ' ', "10.50", "620000001") +
                            Row("ﾄﾞﾚｰﾝﾁｭｰﾌﾞ", ' ', 's', "1230", "700000001") +
                            Row("ｷﾞﾌﾟｽ包帯", ' ', '3', "25", "700000002") + Row("浣腸液", ' ', ' ', "12.00", "620000003"));
    {
      ScopedModals quiet;
      ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
    }
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart("h1", true));
    ReceiptState& s = S();
    std::memset(s.Chart.recordLines, ' ', sizeof s.Chart.recordLines);
    for (auto& line : s.Chart.recordLines) line[kRecordLineWidth - 1] = '\0';
    std::memset(s.Chart.pointers, ' ', sizeof s.Chart.pointers);
    for (auto& p : s.Chart.pointers) p[kPointerWidth - 1] = '\0';
    s.Days.Reset();
    s.Sections.Reset();
    s.Totals.TreatmentYearMonth = 202612;
    OpenFile();
  }

  void Append(const char* file, const std::string& rows) {
    std::string bytes = Read(file);
    ASSERT_FALSE(bytes.empty()) << file;
    if (bytes.back() == '\x1A') bytes.pop_back();
    Write(file, bytes + rows + "\x1A");
  }


  // Groups of one kind from record line 0 on, each a list of lines ending
  // with its summary line; the pointers name their first lines.
  void Groups(char kind, std::initializer_list<std::vector<const char*>> groups) {
    int line = 0;
    // The lines in use end at the first that begins with two blanks (a
    // summary line begins with one).
    while (S().Chart.recordLines[line][0] != ' ' || S().Chart.recordLines[line][1] != ' ') ++line;
    int p = 0;
    while (S().Chart.pointers[p][0] != ' ') ++p;
    for (const auto& g : groups) {
      std::snprintf(S().Chart.pointers[p++], kPointerWidth, "%c%d", kind, line % 1000);
      for (const char* text : g) std::snprintf(S().Chart.recordLines[line++], kRecordLineWidth, "%s", text);
    }
  }
  // The month's record text; each (kind, ordinal, day) counts once in the
  // day table and makes the group's entry of its list used.
  void Month(const char* text, std::initializer_list<std::pair<int, int>> ordinalDays, char kind,
             SectionKind list) {
    std::snprintf(S().Chart.recordText, kRecordTextSize, "?0000000026 12%s?00000000\x04\x1A", text);
    for (const auto& od : ordinalDays) {
      if (int* row = S().Days.GroupDays(kind, od.first)) row[od.second] += 1;
      S().Sections[list][od.first].Times += 1;
    }
  }
  // The rows the comment coder writes for a group's comments: the section
  // decides only where they stand.
  std::string CommentRows(CommentVariant variant, const std::vector<std::string>& comments) {
    ClaimWriter coder{engine};
    coder.BurdenClass = '1';
    WriteGroupComments(coder, variant, comments);
    std::string rows;
    for (const std::string& row : coder.ClaimLineTable) rows += row + "\r\n";
    return rows;
  }
  void ExpectWritten(const std::string& lines, long jsum, const char* what) {
    EXPECT_EQ(Written(), sjis::ToUtf8(lines)) << what;
    EXPECT_EQ(writer.jsum, jsum) << what;
    EXPECT_EQ(writer.BurdenClass, '1') << what;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << what;
  }

};

// The 31 day fields of a line: count on day, and 1 on a second day.
std::string Days(int day, int count = 1, int secondDay = 0) {
  std::string out;
  for (int d = 1; d <= 31; ++d)
    out += "," + (d == day ? std::to_string(count) : d == secondDay ? std::string("1") : std::string());
  return out;
}

// The empty comment fields and the day fields of an SI or IY line.
std::string Tail(int day, int count = 1, int secondDay = 0) { return ",,,,,," + Days(day, count, secondDay); }

// Operations and treatments: the day of the act, the site, the additions.
TEST_F(ProcedureSection, DatedActsSitesAndAdditions) {
  struct Case {
    const char* name;
    char kind;
    std::vector<const char*> lines;
    const char* text;
    int day;
    std::string want;
    long jsum;
  };
  const Case cases[] = {
      {"an operation on the 12th: the day opens the section", 'o', {"皮膚切開術(10cm未)/12日施行", " 640"},
       "!12 10 0 #o1:640", 12, "CO,50,1,840000042,１２\r\nSI,,1,150001810,,640,1" + Tail(12) + "\r\n", 640},
      {"with a site: the coded site first, the day without a section", 'o',
       {"皮膚切開術(10cm未)<右>/12日施行", " 640"}, "!12 10 0 #o1:640", 12,
       "CO,50,1,890000001,２０５６\r\nCO,,1,840000042,１２\r\nSI,,1,150001810,,640,1" + Tail(12) + "\r\n", 640},
      {"a treatment first done on 12/15: month and day", 't', {"創傷処置(100cm2未)/12月15日初回", " 52"},
       "!15 10 0 #t1:52", 15, "CO,40,1,840000076,１２１５\r\nSI,,1,140000610,,52,1" + Tail(15) + "\r\n", 52},
      {"a treatment with a day alone: the day of the act", 't', {"消炎鎮痛等処置(湿布処置)/15日施行", " 35"},
       "!15 10 0 #t1:35", 15, "CO,40,1,840000042,１５\r\nSI,,1,140002210,,35,1" + Tail(15) + "\r\n", 35},
      {"a site no modifier codes: free text", 't', {"創傷処置(100cm2未)<ＸＹ>", " 52"}, "!9 10 0 #t1:52", 9,
       "CO,40,1,810000001,ＸＹ\r\nSI,,1,140000610,,52,1" + Tail(9) + "\r\n", 52},
      // The time letter after the points: the addition line carries the
      // group's points, and the sum counts what the file shows.
      {"an after-hours treatment", 't', {"創傷処置(100cm2未)", " 94e"}, "!9 10 0 #t1:94", 9,
       "SI,40,1,140000610,,,1" + Tail(9) + "\r\nSI,,1,150000490,,94,1" + Tail(9) + "\r\n", 94},
      {"the addition kept behind a comment line", 't', {"創傷処置(100cm2未)", "*処置範囲 広い", " 94e"},
       "!9 10 0 #t1:94", 9,
       "SI,40,1,140000610,,,1" + Tail(9) + "\r\nSI,,1,150000490,,94,1" + Tail(9) + "\r\n" +
           CommentRows(CommentVariant::A, {"処置範囲 広い"}),
       94},
      {"an infant's holiday operation: both additions, the last holds the points", 'o',
       {"皮膚切開術(10cm未)", " 1088hb"}, "!9 10 0 #o1:1088", 9,
       "SI,50,1,150001810,,,1" + Tail(9) + "\r\nSI,,1,150000290,,,1" + Tail(9) + "\r\nSI,,1,150000590,,1088,1" +
           Tail(9) + "\r\n",
       1088},
  };
  for (const Case& c : cases) {
    SetUp();
    SectionKind list;
    ASSERT_TRUE(SectionOfLetter(c.kind, list));
    Groups(c.kind, {c.lines});
    Month(c.text, {{1, c.day}}, c.kind, list);
    ScopedModals modals;
    EXPECT_EQ(WriteTreatmentSection(writer, c.kind), 0) << c.name;
    ExpectWritten(c.want, c.jsum, c.name);
  }
}

// A group of burden class "M" (insurance, the 1st and the 3rd payer) keeps
// it without a question: the class names its payers.
TEST_F(ProcedureSection, BurdenClassMIsWrittenAsItStands) {
  Groups('t', {{"創傷処置(100cm2未)", " 52"}});
  Month("!9 10 0 #t1:52", {{1, 9}}, 't', SectionKind::Treatment);
  writer.BurdenClass = 'M';
  LastClaimCode = 0;
  ScopedModals modals;
  EXPECT_EQ(WriteTreatmentSection(writer, 't'), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8("SI,40,M,140000610,,52,1" + Tail(9) + "\r\n"));
  EXPECT_EQ(writer.BurdenClass, 'M');
}

// Guidance: the drug-information fee, a consent issued on a day (its date
// in the era of the month), the drug measured in the blood asked once.
TEST_F(ProcedureSection, GuidanceDatesAndTheMeasuredDrug) {
  Groups('a', {{"療養費同意書交付料/5日交付", " 100"},
               {"特定薬剤治療管理料1", " 470"},
               {"特定薬剤治療管理料1", "*血中濃度測定薬剤名 ﾃｵﾌｨﾘﾝ", " 470"},
               {"薬剤情報提供料", " 4"}});
  Month("!5 10 0 #a1:100#a2:470!12 10 0 #a3:470#a4:4", {{1, 5}, {2, 5}, {3, 12}, {4, 12}}, 'a',
        SectionKind::Guidance);
  ScopedModals modals;
  ScopedOneLineAnswers answers({"ﾃｵﾌｨﾘﾝ"});
  EXPECT_EQ(WriteTreatmentSection(writer, 'a'), 0);
  ASSERT_EQ(answers.Captions().size(), 1u);
  EXPECT_EQ(answers.Captions()[0], "血中濃度測定薬剤名");
  ExpectWritten("SI,13,1,113004310,,100,1" + Tail(5) + "\r\nCO,,1,840000078,０８１２０５\r\n" +
                    "SI,13,1,113000410,,470,1" + Tail(5) + "\r\nCO,,1,830000014,テオフィリン\r\n" +
                    "SI,13,1,113000410,,470,1" + Tail(12) + "\r\nCO,,1,830000014,テオフィリン\r\n" +
                    "SI,13,1,120002370,,4,1" + Tail(12) + "\r\n",
                100 + 470 + 470 + 4, "guidance");
}

// Home care: a house call with its urgent addition and the days of the
// call, a home visit with its days, oxygen saturation and glucose counts
// from comments or asked, and the time addition that merges into the line
// before it.
TEST_F(ProcedureSection, HomeCareCallsVisitsAndMeasuredValues) {
  // Column 30 of a first line is the home-care class the entry copied.
  char call[80], urgent[80], visit[80];
  std::snprintf(call, sizeof call, "%-30s1", "往診料");
  std::snprintf(urgent, sizeof urgent, "%-30s2", "緊急往診加算(在支診等以外)");
  std::snprintf(visit, sizeof visit, "%-30s4j", "在宅患者訪問診療料(1)1");
  Groups('h', {{call, urgent, " 1045"},
               {visit, " 888"},
               {"在宅酸素療法指導管理料(その", "*動脈血酸素飽和度 95%", " 2400"},
               {"在宅酸素療法指導管理料(その", " 2400"},
               {"血糖自己測定器加算(20回~)(1", " 350"},
               {"訪問看護指示料", " 300"},
               {"患家診療時間加算(往診料) 90分", " 150"}});
  Month("!3 10 0 #h1:1045!10 10 0 #h2:888#h3:2400#h4:2400!17 10 0 #h5:350#h6:300#h7:150",
        {{1, 3}, {2, 10}, {3, 10}, {4, 17}, {5, 17}, {6, 17}, {7, 17}}, 'h', SectionKind::HomeCare);
  DayTables& d = S().Days;
  ASSERT_TRUE(d.HomeCareTypeDays[1].Add(3));
  ASSERT_TRUE(d.HomeVisitDays.Add(10));
  ASSERT_TRUE(d.HomeVisitDays.Add(24));
  ScopedModals modals;
  // The saturation of the first oxygen group came from its comment: the
  // second asks nothing and carries no value. The glucose count is asked.
  ScopedOneLineAnswers answers({"60回"});
  EXPECT_EQ(WriteTreatmentSection(writer, 'h'), 0);
  ASSERT_EQ(answers.Captions().size(), 1u);
  EXPECT_EQ(answers.Captions()[0], "自己測定回数");
  ExpectWritten("SI,14,1,114000110,,,1" + Tail(3) + "\r\nSI,,1,114000370,,1045,1" + Tail(3) +
                    "\r\nCO,14,1,840000039,０３\r\n" + "SI,14,1,114001110,,888,1" + Tail(10) +
                    "\r\nCO,14,1,840000066,１０\r\nCO,14,1,840000066,２４\r\n" + "SI,14,1,114003710,,2400,1,842100044,０９５,,,," +
                    Days(10) + "\r\n" + "SI,14,1,114003710,,2400,1,842100044,,,,," + Days(17) + "\r\n" +
                    "SI,14,1,114005910,,350,1,842100048,０６０,,,," + Days(17) + "\r\n" +
                    "SI,14,1,114008010,,,1" + Tail(17) + "\r\n" + "SI,,1,114000970,90,450,2" + Tail(17) + "\r\n",
                1045 + 888 + 2400 + 2400 + 350 + 300 + 150, "home care");
}

// A saturation of three digits stands as it is; the oxygen supply after the
// guidance continues its line set.
TEST_F(ProcedureSection, FullSaturationAndTheSupplyAfterIt) {
  Groups('h', {{"在宅酸素療法指導管理料(その", "*動脈血酸素飽和度100%", " 2400"}, {"酸素濃縮装置加算", " 4000"}});
  Month("!3 10 0 #h1:2400#h2:4000", {{1, 3}, {2, 3}}, 'h', SectionKind::HomeCare);
  ScopedModals modals;
  EXPECT_EQ(WriteTreatmentSection(writer, 'h'), 0);
  ExpectWritten("SI,14,1,114003710,,2400,1,842100044,１００,,,," + Days(3) + "\r\nSI,,1,114006210,,4000,1" + Tail(3) +
                    "\r\n",
                6400, "saturation");
}

// The saturation asked: Cancel writes the line without a value and the next
// group asks again; an answer is the value of the rest of the call.
TEST_F(ProcedureSection, SaturationAskedUntilAnswered) {
  Groups('h', {{"在宅酸素療法指導管理料(その", " 2400"}, {"在宅酸素療法指導管理料(その", " 2400"},
               {"在宅酸素療法指導管理料(その", " 2400"}});
  Month("!3 10 0 #h1:2400!10 10 0 #h2:2400!17 10 0 #h3:2400", {{1, 3}, {2, 10}, {3, 17}}, 'h',
        SectionKind::HomeCare);
  ScopedModals modals;
  ScopedOneLineAnswers answers({"<cancel>", "96%"});
  EXPECT_EQ(WriteTreatmentSection(writer, 'h'), 0);
  EXPECT_EQ(answers.Captions(), std::vector<std::string>(2, "酸素飽和度入力"));
  ExpectWritten("SI,14,1,114003710,,2400,1,842100044,,,,," + Days(3) + "\r\nSI,14,1,114003710,,2400,1,842100044,０９６,,,," +
                    Days(10) + "\r\nSI,14,1,114003710,,2400,1,842100044,,,,," + Days(17) + "\r\n",
                7200, "asked");
}

// A home-care list writes only the groups its own entries use: the
// supplies the drawing moved out go with the second call.
TEST_F(ProcedureSection, EachHomeCareListWritesItsOwnGroups) {
  Groups('h', {{"訪問看護指示料", " 300"}, {"在宅自己導尿指導管理料", " 1400"}, {"訪問看護指示料", " 300"}});
  Month("!3 10 0 #h1:300#h2:1400!10 10 0 #h3:300", {{1, 3}, {2, 3}, {3, 10}}, 'h', SectionKind::HomeCare);
  S().Sections[SectionKind::HomeCareSupply][2] = S().Sections[SectionKind::HomeCare][2];
  S().Sections[SectionKind::HomeCare][2] = SectionEntry{};
  ScopedModals modals;
  EXPECT_EQ(WriteTreatmentSection(writer, 'h'), 0);
  EXPECT_EQ(WriteHomeCareSupplySection(writer), 0);
  ExpectWritten("SI,14,1,114008010,,300,1" + Tail(3) + "\r\nSI,14,1,114008010,,300,1" + Tail(10) +
                    "\r\nSI,14,1,114004410,,1400,1" + Tail(3) + "\r\n",
                2000, "two lists");
}

// The other items are written as an act of their own section, with the
// days the record text gives them (they have no day table).
TEST_F(ProcedureSection, OtherItemsStandInTheFile) {
  Groups('e', {{"心身医学療法(再診時)", " 80"},
               {"診療情報提供料(2)/5日交付", " 500"},
               {"呼吸器ﾘﾊﾋﾞﾘﾃｰｼｮﾝ料(2)(理学療", " 85"},
               {"ﾃｽﾄ軟膏  2", " 1"}});
  Month("!3 10 0 #e1:80!5 10 0 #e2:500!17 10 0 #e1:80#e3:85e4;1", {{1, 3}, {2, 5}, {3, 17}}, 'e',
        SectionKind::Other);
  ScopedModals modals;
  EXPECT_EQ(WriteOtherItemsSection(writer), 0);
  ExpectWritten("SI,80,1,180020010,,80,2" + Tail(3, 1, 17) + "\r\nSI,80,1,113009510,,500,1" + Tail(5) +
                    "\r\nSI,80,1,180760110,,85,1" + Tail(17) + "\r\nIY,,1,620000020,2,1,1" + Tail(17) + "\r\n",
                746, "other items");
}

// The attached groups: drugs only, a split of material and drug that does
// not add up, oxygen, and the group of an enema.
TEST_F(ProcedureSection, AttachedDrugsAndMaterials) {
  struct Case {
    const char* name;
    std::vector<std::vector<const char*>> groups;
    const char* text;
    const char* box;  // the split warning, or null
    std::string want;
    long jsum;
  };
  const Case cases[] = {
      {"two drugs only: the group's points once, on its last line",
       {{"創傷処置(100cm2未)", " 52"}, {"ﾕﾍﾞﾗ軟膏  6.4g", "ｷｼﾛｶｲﾝｾﾞﾘｰ2%  1g", " 40"}},
       "!9 10 0 #t1:52t2;40",
       nullptr,
       "SI,40,1,140000610,,52,1" + Tail(9) + "\r\nIY,,1,662640396,6.4,,1" + Tail(9) +
           "\r\nIY,,1,620003852,1,40,1" + Tail(9) + "\r\n",
       92},
      {"a material and a drug: split 123 + 2, recorded 60",
       {{"創傷処置(100cm2未)", " 52"}, {"ﾄﾞﾚｰﾝﾁｭｰﾌﾞ  1", "ｷｼﾛｶｲﾝ液4%  2ml", " 60"}},
       "!9 10 0 #t1:52t2;60",
       "特定器材、薬剤の合計点異常\njcsvをエディターで修正して下さい\nカルテ番号=h\\h1,記録時の合計点=60,磁気レセ器材点数=123,"
       "薬剤点数=2",
       "SI,40,1,140000610,,52,1" + Tail(9) + "\r\nTO,,1,700000001,1,123,1,,,,,,,,,," + Days(9) +
           "\r\nIY,,1,620000001,2,2,1" + Tail(9) + "\r\n",
       112},
      // Oxygen: 600 litres at 0.19 yen, the recorded 148 points on the
      // line of the factor, days 3 and 4.
      {"oxygen",
       {{"酸素吸入", " 65"}, {"液体酸素･定置式液化酸素貯槽( 600", " 148"}},
       "!3 10 0 #t1:65t2;148!4 10 0 #t1:65t2;148",
       nullptr,
       "SI,40,1,140005610,,65,2" + Tail(3, 1, 4) + "\r\nTO,,1,739200000,600,,2,,0.19,,,,,,,," + Days(3, 1, 4) +
           "\r\nTO,,1,770020070,,148,2,,,,,,,,,," + Days(3, 1, 4) + "\r\n",
       130 + 296},
      // A comment line before the drug: the act keeps its points.
      {"a comment before the drug",
       {{"創傷処置(100cm2未)", " 52"}, {"*ｹﾞﾝﾀ使用せず", "ﾕﾍﾞﾗ軟膏  6.4g", " 2"}},
       "!9 10 0 #t1:52t2;2",
       nullptr,
       "SI,40,1,140000610,,52,1" + Tail(9) + "\r\nIY,,1,662640396,6.4,2,1" + Tail(9) + "\r\n" +
           CommentRows(CommentVariant::B, {"ｹﾞﾝﾀ使用せず"}),
       54},
      // An enema writes no act: its drug opens a line set of its own.
      {"the drug of an enema",
       {{"浣腸", " 65"}, {"浣腸液  2", " 3"}},
       "!9 10 0 #t1:65t2;3",
       nullptr,
       "IY,40,1,620000003,2,3,1" + Tail(9) + "\r\n",
       3},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const auto& g : c.groups) Groups('t', {g});
    std::snprintf(S().Chart.recordText, kRecordTextSize, "?0000000026 12%s?00000000\x04\x1A", c.text);
    for (int day : {3, 4, 9})
      if (std::strstr(c.text, ("!" + std::to_string(day) + " ").c_str()))
        for (int ordinal : {1, 2}) S().Days.GroupDays('t', ordinal)[day] += 1;
    S().Sections[SectionKind::Treatment][1].Times = 1;
    ScopedModals modals;
    if (c.box) modals.ExpectBox(c.box);
    EXPECT_EQ(WriteTreatmentSection(writer, 't'), 0) << c.name;
    ExpectWritten(c.want, c.jsum, c.name);
  }
}

// The examination walk: a material with its limit of points, then a drug
// (which must not take the material's points); a material alone, its
// fifth yen rounding up as the receipt's; oxygen, whose first line has no
// count.
TEST_F(ProcedureSection, AttachedToAnExamination) {
  Groups('i', {{"ﾃｽﾄ器材 2", "造影剤ﾃｽﾄ 3", " 12"}, {"ﾃｽﾄ材料 1", " 3"}, {"酸素ﾃｽﾄ 600", " 148"}});
  for (int ordinal : {1, 2, 3}) S().Days.GroupDays('i', ordinal)[5] = 1;
  ScopedModals modals;
  for (int ordinal : {1, 2, 3}) {
    AttachedGroupCall call;
    call.kind = 'i';
    call.ordinal = ordinal;
    call.count = 1;
    EXPECT_EQ(WriteAttachedExaminationGroup(writer, call), 0);
  }
  EXPECT_EQ(writer.FlushLines(), 0);
  ExpectWritten("TO,,1,700000010,2,9,1,,125.5,,テスト器材,,,,,," + Days(5) + "\r\nIY,,1,620000010,3,3,1" + Tail(5) +
                    "\r\nTO,,1,700000011,1,3,1,003,,,,,,,,," + Days(5) + "\r\nTO,,1,739200001,600,,,,0.19,,,,,,,," +
                    Days(5) + "\r\nTO,,1,770020070,,148,1,,,,,,,,,," + Days(5) + "\r\n",
                163, "examination");
}

// An item missing from its table: the look-up's message, the note in the
// file, none of the section's lines; the run then keeps its file only as
// the ".err" copy.
TEST_F(ProcedureSection, MissingItemEndsTheSectionAndTheFileIsNotMade) {
  Groups('t', {{"創傷処置(100cm2未)", " 52"}, {"ないはずの処置", " 10"}});
  Month("!9 10 0 #t1:52#t2:10", {{1, 9}, {2, 9}}, 't', SectionKind::Treatment);
  {
    ScopedModals modals;
    modals.ExpectBox("ないはずの処置 はありません。");
    EXPECT_EQ(WriteTreatmentSection(writer, 't'), -1);
  }
  EXPECT_EQ(Written(), sjis::ToUtf8("ないはずの処置 はありません。\r\n"));
  EXPECT_EQ(writer.ClaimErrorCount, 1);
  {
    ScopedModals modals;
    modals.ExpectBox("エラーがありました。jcsv ファイルは作りません。");
    EXPECT_EQ(writer.FinishClaimFile(99), 0);
  }
  EXPECT_FALSE(Exists("jcsvk.uke"));
  EXPECT_EQ(CheckClaimFile(Read("jcsvk.err"), ClaimFileKind::kErrorCopy), "");
}

}  // namespace

// Demo charts as the receipt engine built them: b2 a wound treatment with
// the ointment used for it; c1 and k1 the specific-disease guidance the fee
// computation added on two days (named only "(特)", and marked by the
// receipt's remarks).
class DemoProcedures : public SectionTest {
protected:
};

TEST_F(DemoProcedures, SectionsAsTheReceiptClaimsThem) {
  const struct {
    const char* chart;
    std::string lines;
    long jsum;
  } cases[] = {
      {"b2", "SI,40,1,140000610,,52,1" + Tail(10) + "\r\nIY,,1,662640396,6.4,2,1" + Tail(10) + "\r\n", 54},
      {"k1", "SI,13,1,113001810,,225,2" + Tail(2, 1, 9) + "\r\n", 450},
      {"c1", "SI,13,1,113001810,,225,2" + Tail(3, 1, 10) + "\r\n", 450},
  };
  for (const auto& c : cases) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(c.chart, true)) << c.chart;
    std::string out;
    {
      ScopedModals modals;
      ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    }
    OpenFile();
    ScopedModals modals;
    for (char kind : {'a', 'h', 't', 'o'}) EXPECT_EQ(WriteTreatmentSection(writer, kind), 0) << c.chart;
    EXPECT_EQ(WriteHomeCareSupplySection(writer), 0);
    EXPECT_EQ(WriteOtherItemsSection(writer), 0);
    const std::string& b = writer.Bytes();
    EXPECT_EQ(sjis::ToUtf8(b.substr(b.find("\r\n") + 2)), sjis::ToUtf8(c.lines)) << c.chart;
    EXPECT_EQ(writer.jsum, c.jsum) << c.chart;
  }
}
