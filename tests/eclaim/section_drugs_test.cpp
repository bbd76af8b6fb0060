// The drug, prescription-fee and slip-fee sections over receipts the engine
// built in claim mode, from demo charts and from small charts written here,
// every line worked out by hand from the demo's tables: peros.yak
// (ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣ 621752101, ｱﾝﾌﾞﾛｷｿｰﾙ塩酸塩錠15mg｢ｻﾜｲ｣ 620004924,
// ﾃﾞｷｽﾄﾛﾒﾄﾙﾌｧﾝ臭化水素酸塩錠15 620374001, ｶﾛﾅｰﾙ錠200200mg 620002023,
// pl配合顆粒 620160501, ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣ 620007853, ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣
// 622098501, ﾌﾟﾚﾄﾞﾆｿﾞﾛﾝ錠5mg｢np｣ 620000696, ｸﾗﾘｽﾛﾏｲｼﾝ錠200mg｢emec｣ 620003928),
// ointment.yak (ｹﾄﾌﾟﾛﾌｪﾝﾃｰﾌﾟ20mg｢日医工｣7cm 620004799) and const.cst (JDP 11
// 120000710, JDC 8 120001010, JD 42 120001210, JDI 3 120002170, JDPP 29
// 120002610, JDTYK 56 120005610, JDG1 8 120004370, JMD 1 120001310, JMY 1
// 120000110, JDR 60 120002910, JDRP 32 120002710, JDRI 3 120002470, JDTYS 56
// 120005710).
#include "core/claim_mode.h"
#include "eclaim/claim_sections.h"
#include "eclaim/section_drugs_comments.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

class DrugSection : public SectionTest {
protected:
  void SetUp() override {
    ClaimTest::SetUp();
    // The claim run's tables: the drug slots that share a file carry their
    // claim codes only when read in claim mode.
    ScopedElectronicClaimMode mode;
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }

  // Builds the receipt of a chart as the claim run does (the engine marks
  // the groups of the remark lines only in claim mode) and opens a file.
  // The burden class is the receipt's own, from its payers; a test may
  // give the classes inside and outside the public-expense part instead.
  void Build(const char* chart, char partClass = 0, char outsideClass = 0) {
    ScopedElectronicClaimMode mode;
    SectionTest::Build(chart);
    S().DispensingPoints = 11;  // JDP, as the run finds it at its start
    writer.ChooseBurdenClasses();
    if (partClass) writer.BurdenClass = writer.PartClass = partClass;
    if (outsideClass) writer.OutsideClass = outsideClass;
    writer.DispensingLineWritten = 0;
  }

  // A chart "k\name" of the own work folder: k1's header and diseases with
  // the record lines, pointers and visits of December 2026 given.
  void WriteChart(const std::string& name, const std::string& lines, const std::string& pointers,
                  const std::string& visits) {
    std::string k1;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "k/k1", k1));
    const size_t records = k1.find("\r\n%");
    ASSERT_NE(records, std::string::npos);
    std::string text = "k\\" + name + k1.substr(k1.find("\r\n"), records + 2 - k1.find("\r\n"));
    text += "%" + lines + "&" + pointers + "!?0000000026 12" + visits + "\x04\x1A";
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/" + name, text));
  }

  void ExpectCheckedFile() const {
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n", ClaimFileKind::kErrorCopy), "");
  }

};

// The 31 day fields: count on each day given.
std::string Days(std::initializer_list<std::pair<int, int>> counts) {
  std::string out;
  for (int d = 1; d <= 31; ++d) {
    std::string field;
    for (const auto& c : counts)
      if (c.first == d) field = std::to_string(c.second);
    out += "," + field;
  }
  return out + "\r\n";
}

// Demo charts: the drug groups of the receipt's remarks become IY lines (a
// group's points on its last line only, its days as the count on each),
// the dispensing fee one SI line over the days it was given.
TEST_F(DrugSection, DemoChartsDrugLinesAndDispensing) {
  const struct {
    const char* chart;
    char burdenClass;
    std::string lines;
    long jsum;
  } cases[] = {
      // Three drugs in one group given on days 1 and 8 (5 days each), 7
      // points a day; an as-needed drug without dispensing; the oral
      // dispensing fee on both days.
      {"a1", '1',
       "IY,21,1,621752101,3,,10,,,,,," + Days({{1, 5}, {8, 5}}) + "IY,,1,620004924,3,,10,,,,,," +
           Days({{1, 5}, {8, 5}}) + "IY,,1,620374001,3,7,10,,,,,," + Days({{1, 5}, {8, 5}}) +
           "SI,,1,120000710,,11,2,,,,,," + Days({{1, 1}, {8, 1}}) + "IY,22,1,620002023,2,1,5,,,,,," +
           Days({{1, 5}}),
       70 + 22 + 5},
      // An external drug and its dispensing fee.
      {"c2", '1', "IY,23,1,620004799,28,34,1,,,,,," + Days({{9, 1}}) + "SI,,1,120001010,,8,1,,,,,," + Days({{9, 1}}),
       42},
      // Two public-expense groups and one after the public part of its
      // visit ("#G"): that group takes the class before the patient's; the
      // dispensing fee, given with the public groups on days 3 and 11 and
      // counted by the receipt's public part, the payer's.
      {"j1", '2',
       "IY,21,2,620000696,2,2,14,,,,,," + Days({{3, 14}}) + "IY,21,2,620000696,2,2,14,,,,,," + Days({{11, 14}}) +
           "IY,21,1,620003928,2,4,5,,,,,," + Days({{11, 5}}) + "SI,,2,120000710,,11,2,,,,,," +
           Days({{3, 1}, {11, 1}}),
       28 + 28 + 20 + 22},
  };
  for (const auto& c : cases) {
    Build(c.chart, c.burdenClass);
    ScopedModals modals;
    for (char kind : {'p', 's', 'c'}) EXPECT_EQ(WriteDrugSection(writer, kind), 0) << c.chart << " " << kind;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.chart;
    EXPECT_EQ(writer.jsum, c.jsum) << c.chart;
    EXPECT_EQ(writer.BurdenClass, c.burdenClass);
    ExpectCheckedFile();
  }
}

// A month with a separate public-expense part whose dispensings fall on
// both sides of it: the receipt's public part counts those of days 3 and 11,
// so they are claimed under the payer's class; day 18's, outside the part,
// under the class before it. Together they are the month's fee.
TEST_F(DrugSection, DispensingFeeDividedAsTheReceiptsPublicPartCountsIt) {
  std::string j1;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "j/j1", j1));
  j1.replace(0, 4, "j\\j9");
  const size_t end = j1.rfind("\x04\x1A");
  ASSERT_NE(end, std::string::npos);
  j1.insert(end, "!18 10 0 #p3*5;20:11#l60?00000000");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "j/j9", j1));
  Build("j9", '2');
  ASSERT_EQ(S().PublicPartSeparate, 1);
  ScopedModals modals;
  EXPECT_EQ(WriteDrugSection(writer, 'p'), 0);
  const std::string written = Written();
  const std::string publicLine = "SI,,2,120000710,,11,2,,,,,," + Days({{3, 1}, {11, 1}});
  const std::string afterLine = "SI,,1,120000710,,11,1,,,,,," + Days({{18, 1}});
  EXPECT_NE(written.find(publicLine + afterLine), std::string::npos) << written;
  EXPECT_EQ(writer.jsum, 28 + 28 + 20 + 20 + 33) << "the drugs and three dispensings";
  ExpectCheckedFile();
}

// A month of many oral drugs: the groups before the reduction are claimed
// as they stand, the reduced group after it, then the reduction line and
// the dispensing fee. The comments go by comment.yak: a comment named by a
// line of its own ("自費", not the first line that holds it, "自費から"), a
// comment with a text after its first word, and one the file does not
// know, as free text: a long one, that the receipt wrapped onto a second
// line, whole.
TEST_F(DrugSection, ReductionOfManyDrugsAndComments) {
  WriteChart("k8",
             "ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t\r\nｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1t\r\n*自費\r\n 3\r\n"
             "ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣  3t\r\n*別途コメントあり 12日\r\n 10\r\n"
             "ｶﾛﾅｰﾙ錠200200mg  2t\r\n*服用は発熱時のみ 一日二回まで 頭痛が三日以上続くときは必ず受診すること\r\n 1\r\n",
             "p0\r\np4\r\ns7\r\n",
             "!3 10 0 #p1*5;15:11#r0:75?00000000!10 10 0 #p-2*7;70:11#s1*2;2:0#r0:75?00000000");
  Build("k8");
  const ReceiptState& s = S();
  ASSERT_EQ(s.Sections[SectionKind::Oral][kSectionTotals].UnitPoints, 15 + 70 - 7) << "the receipt's reduction";
  ScopedModals modals;
  for (char kind : {'p', 's', 'c'}) EXPECT_EQ(WriteDrugSection(writer, kind), 0) << kind;
  const std::string want = "IY,21,1,620007853,1,,5,,,,,," + Days({{3, 5}}) + "IY,,1,622098501,1,3,5,,,,,," +
                           Days({{3, 5}}) + "CO,,1,820000018,\r\n" + "IY,21,1,621752101,3,10,7,,,,,," +
                           Days({{10, 7}}) + "SI,21,1,630010002,,7,1,,,,,," + Days({{3, 1}, {10, 1}}) +
                           "SI,,1,120000710,,11,2,,,,,," + Days({{3, 1}, {10, 1}}) +
                           "CO,,1,820000001,１２日\r\n" + "IY,22,1,620002023,2,1,2,,,,,," + Days({{10, 2}}) +
                           "CO,,1,810000001,服用は発熱時のみ　一日二回まで　頭痛が三日以上続くときは必ず受診すること\r\n";
  EXPECT_EQ(Written(), sjis::ToUtf8(want));
  EXPECT_EQ(writer.jsum, 15 + 70 - 7 + 22 + 2);
  ExpectCheckedFile();
}

// A section ends where the next one begins: a form that puts the
// as-needed drugs before the oral ones does not lend the oral reduction to
// them.
TEST_F(DrugSection, ReductionBelongsToItsOwnSection) {
  Build("a1");
  Remarks& r = S().RemarkText;
  r.Reset();
  for (const char* line : {"22\x01" "ｶﾛﾅｰﾙ錠200200mg  2t  1 x 5", "", "21 （減）",
                           "  \x01" "ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣  3t 7 x 10", "   減点          -7 点", ""})
    ASSERT_TRUE(r.Add(line));
  writer.DispensingLineWritten = 1;  // by the oral drugs
  EXPECT_EQ(WriteDrugSection(writer, 's'), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8("IY,22,1,620002023,2,1,5,,,,,," + Days({{1, 5}})));
  EXPECT_EQ(writer.jsum, 5);
}

// A visit whose prescription went to an outside pharmacy: its drugs and
// their dispensing marks are not claimed (the receipt leaves them out), so
// the external dispensing fee counts one mark, and the as-needed drugs,
// now the only ones dispensed, write the dispensing line of section 21.
// The same visit's slip fee is claimed in section 80.
TEST_F(DrugSection, OutsidePrescriptionAndSlipFee) {
  WriteChart("k9",
             "ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣  3t\r\n 3\r\nｹﾄﾌﾟﾛﾌｪﾝﾃｰﾌﾟ20mg｢日医工｣7cm  28p\r\n 34\r\n"
             "ｹﾄﾌﾟﾛﾌｪﾝﾃｰﾌﾟ20mg｢日医工｣7cm  28p\r\n 34\r\nｶﾛﾅｰﾙ錠200200mg  2t\r\n 1\r\npl配合顆粒  1g\r\n 1\r\n",
             "p0\r\nc2\r\nc4\r\ns6\r\np8\r\n",
             "!5 10 0 #p1*7;21:11#c1*1;34:8#B0:60#r0:75?00000000"
             "!12 10 0 #s1*3;3:11#c2*1;34:8#r0:75#b0:42?00000000"
             "!19 10 0 #p2*5;5:0#r0:75#b0:42?00000000");
  Build("k9");
  ScopedModals modals;
  for (char kind : {'p', 's', 'c'}) EXPECT_EQ(WriteDrugSection(writer, kind), 0) << kind;
  EXPECT_EQ(WritePrescriptionFeeSection(writer), 0);
  EXPECT_EQ(WriteSlipFeeSection(writer), 0);
  const std::string want = "IY,21,1,620160501,1,1,5,,,,,," + Days({{19, 5}}) + "SI,21,1,120000710,,11,1,,,,,," +
                           Days({{12, 1}}) + "IY,22,1,620002023,2,1,3,,,,,," + Days({{12, 3}}) +
                           "IY,23,1,620004799,28,34,1,,,,,," + Days({{12, 1}}) + "SI,,1,120001010,,8,1,,,,,," +
                           Days({{12, 1}}) + "SI,25,1,120001210,,42,2,,,,,," + Days({{12, 1}, {19, 1}}) +
                           "SI,80,1,120002910,,60,1,,,,,," + Days({{5, 1}});
  EXPECT_EQ(Written(), sjis::ToUtf8(want));
  EXPECT_EQ(writer.jsum, 5 + 11 + 3 + 34 + 8 + 84 + 60);
  ExpectCheckedFile();
}

// A drug the table does not know: the section writes none of its lines,
// says which drug, and notes it in the file so the run cannot end as if the
// file were whole.
TEST_F(DrugSection, DrugMissingFromTheTable) {
  WriteChart("k7", "ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t\r\nﾐﾂｶﾗﾅｲ錠  1t\r\n 3\r\n", "p0\r\n",
             "!3 10 0 #p1*5;15:11#r0:75?00000000");
  Build("k7", '2');
  {
    ScopedModals modals;
    modals.ExpectBox("ﾐﾂｶﾗﾅｲ錠 はありません。");
    EXPECT_EQ(WriteDrugSection(writer, 'p'), -1);
  }
  EXPECT_EQ(Written(), sjis::ToUtf8(std::string("ﾐﾂｶﾗﾅｲ錠 はありません。\r\n")));
  EXPECT_EQ(writer.ClaimErrorCount, 1);
  EXPECT_EQ(writer.BurdenClass, '2');
  EXPECT_TRUE(writer.ClaimLineTable.empty());
}

// A class of three payers ("M", insurance, the 1st and the 3rd) names its
// payers as every class does: no line asks which payers it has (the strict
// driver fails on any box). Without comment.yak the comments are told
// missing and left out, the lines written all the same.
TEST_F(DrugSection, ThreePayersClassAsksNothingAndMissingCommentFile) {
  Build("c2", 'M');
  {
    ScopedModals modals;
    EXPECT_EQ(WriteDrugSection(writer, 'c'), 0);
  }
  EXPECT_EQ(Written(), sjis::ToUtf8("IY,23,M,620004799,28,34,1,,,,,," + Days({{9, 1}}) + "SI,,M,120001010,,8,1,,,,,," +
                                    Days({{9, 1}})));
  EXPECT_EQ(writer.BurdenClass, 'M');

  Remove("comment.yak");
  WriteChart("k8", "pl配合顆粒  1g\r\n*自費\r\n 1\r\n", "p0\r\n", "!3 10 0 #p1*5;5:0#r0:75?00000000");
  Build("k8");
  ScopedModals modals;
  modals.ExpectBox("comment.yak が開けません");
  EXPECT_EQ(WriteDrugSection(writer, 'p'), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8("IY,21,1,620160501,1,1,5,,,,,," + Days({{3, 5}})));
}

// The coding of one comment by comment.yak, case by case.
TEST_F(DrugSection, CommentsCodedFromCommentFile) {
  Write("comment.yak",
        "自費から,820000002\r\n自費,820000018\r\n別途コメントあり,820000001\r\nフリー,810000001\r\n"
        "壊れた行,8200001\r\n");
  const struct {
    const char* comment;
    const char* row;
  } cases[] = {
      {"自費", "CO,,1,820000018,"},                         // the line named by it, before one holding it
      {"自", "CO,,1,820000002,"},                           // else the first line that holds it
      {"別途コメントあり 12日", "CO,,1,820000001,１２日"},  // the rest goes as the text, full width
      {"フリー", "CO,,1,810000001,フリー"},                 // the free-text code takes the comment itself
      {"フリー 発熱時", "CO,,1,810000001,発熱時"},
      {"壊れた行", "CO,,1,810000001,壊れた行"},             // a line without a nine-digit code codes nothing
      {" 12日", "CO,,1,810000001,１２日"},                  // no first word: free text
      {"ﾒﾓ 1,2", "CO,,1,810000001,メモ　１，２"},           // a comma cannot split the record
  };
  for (const auto& c : cases) {
    writer.ClaimLineTable.clear();
    WriteDrugComments(writer, {c.comment}, kMaxDrugComments);
    ASSERT_EQ(writer.ClaimLineTable.size(), 1u) << c.comment;
    EXPECT_EQ(sjis::ToUtf8(writer.ClaimLineTable[0]), sjis::ToUtf8(c.row)) << sjis::ToUtf8(c.comment);
  }
  writer.ClaimLineTable.clear();
  WriteDrugComments(writer, {"自費", "自費", "自費", "自費"}, kMaxDrugComments);
  EXPECT_EQ(writer.ClaimLineTable.size(), 3u) << "at most three comments a group";
}

// The prescription fee from the month counters: the infant addition joins
// the fee it came with when it came with each of them (the fee line then
// loses its points to the addition's line), and stands alone otherwise; the
// narcotics' additions go in section 26.
TEST_F(DrugSection, PrescriptionFeeLines) {
  struct Case {
    const char* name;
    void (*set)(ReceiptState&);
    std::string lines;
    long jsum;
  };
  const Case cases[] = {
      {"every prescription with the infant addition",
       [](ReceiptState& s) {
         s.Counters.PrescriptionFeeDigits[0] = 2;
         s.Counters.PrescriptionFeeDigits[1] = 2;
         s.Days.PrescriptionDays[kPrescriptionPlainRow][4] = s.Days.PrescriptionDays[kPrescriptionPlainRow][11] = 1;
       },
       "SI,25,1,120001210,,,2,,,,,," + Days({{4, 1}, {11, 1}}) + "SI,,1,120002170,,45,2,,,,,," +
           Days({{4, 1}, {11, 1}}),
       90},
      {"the addition with one prescription of three",
       [](ReceiptState& s) {
         s.Counters.PrescriptionFeeDigits[0] = 3;
         s.Counters.PrescriptionFeeDigits[1] = 1;
         s.Days.PrescriptionDays[kPrescriptionPlainRow][4] = 3;
       },
       "SI,25,1,120001210,,42,3,,,,,," + Days({{4, 3}}) + "SI,25,1,120002170,,3,1,,,,,," + Days({{4, 3}}), 129},
      {"seven drugs or more, with the addition",
       [](ReceiptState& s) {
         s.Counters.PrescriptionFeeDigits[3] = 1;
         s.Counters.PrescriptionFeeDigits[1] = 1;
         s.Days.PrescriptionDays[3][6] = 1;
       },
       "SI,25,1,120002610,,,1,,,,,," + Days({{6, 1}}) + "SI,,1,120002170,,32,1,,,,,," + Days({}), 32},
      {"the management and generic-name additions, two narcotics",
       [](ReceiptState& s) {
         s.Counters.PrescriptionFeeDigits[0] = 1;
         s.Counters.PrescriptionFeeDigits[6] = 1;
         s.Counters.PrescriptionFeeDigits[8] = 1;
         s.Counters.NarcoticCount = 2;
         s.Days.PrescriptionDays[kPrescriptionPlainRow][4] = 1;
         s.Days.PrescriptionDays[6][4] = 1;
         s.Days.PrescriptionDays[kPrescriptionRow89][4] = 1;
         s.Days.NarcoticDays[4] = 2;
       },
       "SI,25,1,120001210,,42,1,,,,,," + Days({{4, 1}}) + "SI,25,1,120005610,,56,1,,,,,," + Days({{4, 1}}) +
           "SI,25,1,120004370,,8,1,,,,,," + Days({{4, 1}}) + "SI,26,1,120001310,,1,2,,,,,," + Days({{4, 2}}) +
           "SI,,1,120000110,,1,2,,,,,," + Days({{4, 2}}),
       42 + 56 + 8 + 4},
  };
  for (const Case& c : cases) {
    Build("h1", '1', '1');
    Record("?0000000026 12!4 10 0 #r0:75#b0:42?00000000\x04");
    S().Days.Reset();
    S().Counters.Reset();
    c.set(S());
    ScopedModals modals;
    EXPECT_EQ(WritePrescriptionFeeSection(writer), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    ExpectCheckedFile();
  }
  // No prescription in the month: nothing, whatever the counters say.
  Build("h1");
  Record("?0000000026 12!4 10 0 #r0:75?00000000\x04");
  S().Counters.PrescriptionFeeDigits[0] = 1;
  EXPECT_EQ(WritePrescriptionFeeSection(writer), 0);
  EXPECT_EQ(Written(), "");
}

// The slip fees of the month, one line a fee; a slip written outside the
// public-expense part (after "#G", or in a visit without "#K") takes the
// class outside it: none of the days falls inside the part.
TEST_F(DrugSection, SlipFeeLines) {
  Build("h1", '4', '3');
  Record("?0000000026 12!4 10 0 #K#r0:75#G#B013:95?00000000!9 10 0 #B06:116?00000000\x04");
  S().Days.Reset();
  S().Counters.Reset();
  S().PublicPartSeparate = 1;
  S().PublicDays.Reset();
  int* digits = S().Counters.SlipFeeDigits;
  digits[0] = 2, digits[1] = 1, digits[3] = 1, digits[6] = 1;
  auto& rows = S().Days.SlipDays;
  rows[0][4] = rows[0][9] = rows[1][4] = rows[3][4] = rows[6][9] = 1;
  ScopedModals modals;
  EXPECT_EQ(WriteSlipFeeSection(writer), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8("SI,80,3,120002910,,60,2,,,,,," + Days({{4, 1}, {9, 1}}) +
                                    "SI,80,3,120002710,,32,1,,,,,," + Days({{4, 1}}) +
                                    "SI,80,3,120002470,,3,1,,,,,," + Days({{4, 1}}) +
                                    "SI,80,3,120005710,,56,1,,,,,," + Days({{9, 1}})));
  EXPECT_EQ(writer.jsum, 120 + 32 + 3 + 56);
  EXPECT_EQ(writer.BurdenClass, '4');
  ExpectCheckedFile();
}

}  // namespace
