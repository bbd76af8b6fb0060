// Labour-accident and automobile-liability receipts of the demo clinic,
// built without a window: the two questions answered through the dialogs,
// the one-line questions answered in order, and every placed text checked
// against values worked out by hand from the stored visits.
//
// The fee codes of demo/const.cst used: JLFF 3850 (labour first visit, yen),
// JLRR 1420 (labour revisit, yen), JLI 920 (guidance, yen), JL5 2000
// ("5号等取扱料"), JLU 12 (yen a point), JJU 120 (the automobile
// percentage), JLB 91 (brushing), JRP 52 (outpatient management), JDP 11,
// JD 42.
//
// The forms (rosai.tmp, jibai.tmp): the sections in points from y 1330, 44
// apart (p 1550, P 1594, b 1770, t 2034), times at x 700 and points at 765;
// the yen fees right of them from x 1020.
#include "core/item_record.h"
#include "tests/receipts/receipt_test_support.h"

#include "core/fee_lookup.h"
#include "core/pick_list_dialogs.h"
#include "core/reference_tables.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "receipts/engine/labour_text.h"
#include "receipts/windows/labour_dialogs.h"
#include "resources/labour_dialog_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/temp_folder.h"
#include "tests/receipts/receipt_printout.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace labour_dialogs;

class LabourReceipts : public DemoReceipts {
protected:
  // Adds a line to the extra block of the settings (put back by the
  // fixture's settings guard).
  static void Extra(const char* line) {
    std::strncat(Settings.extra, line, sizeof Settings.extra - std::strlen(Settings.extra) - 1);
  }
  // The two questions answered: the button of each, and the course typed.
  static void AnswerDialogs(ScopedModals& modals, int startButton, int outcomeButton, const std::string& course) {
    modals.OnDialog(kStartDialogId, [startButton](TDialog& d) {
      DialogDriver dd(d);
      dd.SetCheck(startButton, true);
      dd.Press(IDOK);
      return IDOK;
    });
    modals.OnDialog(kOutcomeDialogId, [outcomeButton, course](TDialog& d) {
      DialogDriver dd(d);
      dd.SetCheck(outcomeButton, true);
      dd.SetText(kProgressEdit, course);
      dd.Press(IDOK);
      return IDOK;
    });
  }
  std::string StreamText() const {
    return std::string(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize));
  }
  std::string Line(int i) const { return std::string(s.Chart.recordLines[i], strnlen(s.Chart.recordLines[i], 76)); }

  // A labour-accident chart of e1's registration with other diseases and
  // record: disease (name, start), record lines ("\r\n" ended), pointers
  // and the month's visits.
  void WriteLabourChart(const char* name, const std::string& disease, const std::string& lines,
                        const std::string& pointers, const std::string& visits) {
    std::string chart;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "e/e1", chart));
    chart = chart.substr(0, chart.find("\r\n$") + 2);
    std::string record = "$" + disease;
    record.resize(42, ' ');
    record += "26 12 1  \r\n%" + lines + "&" + pointers + "!?0000000026 12" + visits + "\x04\x1A";
    Write(std::string("e/") + name, chart + record);
  }
};

// The labour-accident chart e1, a wound of the right hand at work: a first visit with
// a wound treatment (52) on day 3, a revisit with a compress (35) on day 7
// and a revisit with outpatient management on day 14. The new automobile
// form setting keeps the page placing its texts (and the labour rules off),
// so that every field shows what it worked out.
TEST_F(LabourReceipts, LabourAccidentReceiptOfTheDemoClinicFieldByField) {
  Extra("jibainew=1\r\n");
  ScopedModals modals;
  AnswerDialogs(modals, kFirstVisitButton, kOngoingButton, "創部の経過良好、腫脹軽減。");
  ScopedOneLineAnswers answers({"1", "包帯交換 2回"});
  ASSERT_GE(Build("e\\e1"), 0) << Utf8Out();
  EXPECT_EQ(answers.Captions(), (std::vector<std::string>{"労災の請求月数", "指導内容記入"}));
  EXPECT_EQ(s.Labour.RosaiStartCode, 1);
  EXPECT_EQ(s.Labour.RosaiOutcomeCode, 3);
  const std::vector<Placed> expected = {
      {330, 370, 20, "1"},      // n: the claim months typed
      {800, 370, 24, "13"},     // N: 初診 (1), 継続 (3)
      {1450, 370, 22, "13"},    // M: the code text N wrote
      {420, 430, 24, "13101234567001"},
      {1550, 430, 24, "3812 3"},  // the accident date, r8 12 3
      {260, 530, 20, "小林　健二"}, {1100, 530, 20, "41"},
      {1550, 530, 24, "s60 5 15"}, {260, 600, 14, "e1"},
      {1450, 600, 20, "東京都杉並区天沼３－１－５"}, {1980, 600, 20, "ひまわり建設株式会社"},
      // L 0: from the disease's start 2026-12-3 to the month's last day (31,
      // row 13 of the month table), as era codes: 7, 2026 - 1988.
      {330, 690, 24, "73812 3 7381231"},
      {1800, 690, 24, " 3"},  // z: days 3, 7 and 14
      {130, 870, 20, "挫創(右,手)"},
      {300, 1120, 18, "創部の経過良好、腫脹軽減。"},  // K 0 at the rosaifont size 18
      // t: 52 + 35 as one summary line.
      {270, 2034, 20, "別記"}, {700, 2034, 20, " 2"}, {765, 2034, 20, "   87"},
      // r 1: the outpatient management of day 14 (JRP 52), in points.
      {560, 2694, 20, " 52"}, {700, 2694, 20, " 1"}, {765, 2694, 20, "  52"},
      {1400, 1340, 20, "3850"},                        // F: JLFF
      {1400, 1400, 20, " 2"}, {1700, 1400, 20, "2840"},  // G: two plain revisits, 1420 x 2
      {1200, 1460, 20, " 2"}, {1400, 1460, 20, "1840"},  // J: 920 x 2
      {1600, 1460, 18, "包帯交換 2回"},
      {1020, 1540, 20, "別記"}, {1200, 1540, 20, " 2000"}, {1400, 1540, 18, "5号等取扱料"},  // Q 0: JL5
      {1400, 1840, 20, "10530"},  // Z: 3850 + 2840 + 1840 + 2000
      {300, 2980, 20, "  139"}, {560, 2980, 20, "  1668"},  // W: 87 + 52 points at 12 yen
      {1300, 3100, 24, "  12198"},                          // g: 1668 + 10530
  };
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(s.Totals.LabourAmount, 12198);
  EXPECT_EQ(s.Totals.LabourExtraAmount, 0);
  EXPECT_EQ(s.Totals.TotalPoints, 0);
}

// Without the new automobile form the labour-accident page places nothing
// (the claim goes on the labour forms), but the rules rewrite the month and
// every amount is worked out: a brushing (JLB 91) joins the first visit of a
// wound without debridement, and the compress of day 7 (35, below JRP 52,
// the only treatment of a day without a first visit) is counted for the
// outpatient-management special fee. The stored chart is not touched.
TEST_F(LabourReceipts, LabourAccidentReceiptPlacesNothingButWorksOutItsYen) {
  std::string stored;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "e/e1", stored));
  ScopedModals modals;
  AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
  ScopedOneLineAnswers answers({"2", "<cancel>"});
  ASSERT_GE(Build("e\\e1"), 0) << Utf8Out();
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(engine.Page().PlacingStopped, 0);
  EXPECT_EQ(StreamText(), "?0000000026 12!3 10 0 #f0g:297#t1:52#t3:91?00000000!7 10 0 #r0:75#t2:35?00000000"
                          "!14 10 0 #r01:75:52?00000000\x04\x1A");
  EXPECT_EQ(Line(4), "ﾌﾞﾗｼﾝｸﾞ");
  EXPECT_EQ(Line(5), " 91");
  EXPECT_EQ(s.Labour.RosaiSpecialCount, 1);
  // (52 + 35 + 91 + 52 outpatient management of day 14 + 52 its special
  // case on day 7) x 12 + 3850 + 2840 + 1840 + 2000.
  EXPECT_EQ(s.Totals.LabourAmount, 3384 + 10530);
  // Cured: the period ends on the last visit, day 14.
  EXPECT_EQ(std::vector<int>(s.Labour.RosaiPeriodStart, s.Labour.RosaiPeriodStart + 3), (std::vector<int>{2026, 12, 3}));
  EXPECT_EQ(std::vector<int>(s.Labour.RosaiPeriodEnd, s.Labour.RosaiPeriodEnd + 3), (std::vector<int>{2026, 12, 14}));
  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "e/e1", after));
  EXPECT_EQ(after, stored);
}

// A labour receipt's answers belong to it: a line a pick list left is not
// taken as one of them, and after the closing pass (which builds a receipt
// only for its mark) none stands for the next chart; a plain build keeps
// them for the claim writer that reads them after it.
TEST_F(LabourReceipts, AnswersDoNotOutliveTheirReceipt) {
  ScopedProgramState programState;
  for (int closing : {0, 1}) {
    std::snprintf(PickedLine, sizeof PickedLine, "%s", "\t\t挫創");
    ScopedModals modals;
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "経過良好");
    ScopedOneLineAnswers answers({"1", "<cancel>"});
    ASSERT_TRUE(engine.ReadChart("e\\e1", true));
    out.clear();
    ASSERT_GE(engine.BuildReceipt(out, closing, 0), 0) << Utf8Out();
    EXPECT_EQ(PickedLine[0], '\0');
    EXPECT_EQ(s.Totals.LabourAmount, 3384 + 10530) << "the amounts are worked out either way";
    EXPECT_EQ(s.Labour.RosaiStartCode, closing ? 0 : kRosaiFirstVisit) << closing;
    EXPECT_EQ(s.Labour.RosaiFeeEntries[0].Amount, closing ? 0 : 2000) << closing;
    EXPECT_EQ(std::string(s.Labour.RosaiProgressText[0]).empty(), closing != 0) << closing;
  }
}

// The rules work on the working copy of the chart as it was read: a second
// build of the same chart does not apply them over their own result (a
// second brushing, a second special count).
TEST_F(LabourReceipts, BuildingTheSameReceiptTwiceGivesTheSameReceipt) {
  struct Result {
    std::vector<Placed> items;
    std::string stream;
    int amount, special;
  };
  // A chart name that carries its month, which the build cuts off.
  std::string stored;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "e/e1", stored));
  Write("e/e1", "e\\e1(2612e1)" + stored.substr(4));
  ScopedModals modals;
  ScopedOneLineAnswers answers;
  ASSERT_TRUE(engine.ReadChart("e\\e1", true));
  auto build = [&]() {
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    answers.Answer({"2", "<cancel>"});
    out.clear();
    EXPECT_GE(engine.BuildReceipt(out, 0, 0), 0) << Utf8Out();
    return Result{Items(), StreamText(), s.Totals.LabourAmount, s.Labour.RosaiSpecialCount};
  };
  const Result first = build();
  const Result second = build();
  EXPECT_EQ(second.items, first.items);
  EXPECT_EQ(second.stream, first.stream);
  EXPECT_EQ(second.amount, first.amount);
  EXPECT_EQ(second.special, first.special);
  EXPECT_EQ(second.amount, 13914);

  // The automobile chart, whose page shows the rules' brushing.
  ASSERT_TRUE(engine.ReadChart("g\\g1", true));
  auto automobile = [&]() {
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    answers.Answer({"", "", "", ""});
    out.clear();
    EXPECT_GE(engine.BuildReceipt(out, 0, 0), 0) << Utf8Out();
    return Items();
  };
  const std::vector<Placed> once = automobile();
  EXPECT_EQ(automobile(), once);
}

// The automobile chart g1, a cut of the left knee in a traffic accident,
// paid in full at the desk (its co-payment items stay in the record): a
// first visit on day 5 with drugs (15 points over 5 days), their
// dispensing (11), a prescription (42) and a wound treatment (52); a
// revisit with the treatment on day 12. Its rules add a brushing (91) to
// the first visit, and the treatment of day 12 takes the same group as
// day 5's (same name, same points). Fees asked: a certificate "1通 5000",
// no statement, another charge "文書料 2000", the last cancelled.
TEST_F(LabourReceipts, AutomobileReceiptOfTheDemoClinicFieldByField) {
  ScopedModals modals;
  AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
  ScopedOneLineAnswers answers({"1通 5000", "", "文書料 2000", "<cancel>"});
  ASSERT_GE(Build("g\\g1"), 0) << Utf8Out();
  EXPECT_EQ(StreamText(), "?0000000026 12!5 11 0 #p1*5;15:11#f0g:297#b0:42#l4170#t1:52#t3:91?00000000"
                          "!12 10 0 #r0:75#l1270#t1:52?00000000\x04\x1A");
  const std::vector<Placed> expected = {
      {1550, 430, 20, "令和 8年12月 4日"}, {260, 530, 20, "松本　由紀"},
      {1550, 530, 20, "平成    2 年生"}, {260, 600, 14, "g1"}, {1550, 600, 20, "女     36才"},
      // L 0 and L 1: the disease's start and the last visit (cured), in the
      // era of the date.
      {330, 690, 20, "自　令和 8年12月 5日"}, {330, 740, 20, "至　令和 8年12月12日"},
      {1800, 690, 22, " 2"},
      {130, 870, 20, "挫創(左,膝)"}, {1300, 870, 20, "令和 8年12月 5日"},
      {1700, 870, 20, "○"},  // D: cured (1) marks the first word: 1700 + 80 x (1 / 2)
      {680, 1550, 20, "  5"}, {765, 1550, 20, "   15"},                        // p: 15 drug points
      {560, 1594, 20, "11"}, {700, 1594, 20, " 1"}, {765, 1594, 20, "  11"},  // P
      {560, 1770, 20, "42"}, {700, 1770, 20, " 1"}, {765, 1770, 20, "  42"},  // b
      // t: 52 + 91 + 52 (the automobile summary shows the points alone).
      {270, 2034, 20, "別記"}, {700, 2034, 20, " 3"}, {765, 2034, 20, "  195"},
      {1400, 1340, 20, "3850"},                          // F: JLFF on the old form
      {1400, 1400, 20, " 1"}, {1700, 1400, 20, "1420"},  // G: one plain revisit
      {1200, 1480, 20, "1通"}, {1700, 1480, 20, " 5000"},   // U 0
      {1200, 1600, 20, "文書料"}, {1700, 1600, 20, " 2000"},  // U 2
      {1200, 1720, 20, " 7000"},                              // U 4: the fees together
      // W: 263 points, 15 of them drugs; fees 11 + 42 beside the drugs.
      {300, 2980, 20, "  248"}, {560, 2980, 20, "    15"},
      {1080, 2980, 20, "   53"}, {1340, 2980, 20, "    15"},
      // g: 12 x 248 x 120 / 100 = 3571 (3571.2); 15 x 12; 120 x 5270 / 100;
      // the fees; the sum 3571 + 180 + 6324 + 7000 twice; 120 mod 100 twice.
      {300, 3250, 20, "  3571"}, {560, 3250, 20, "   180"}, {820, 3250, 20, "  6324"},
      {1080, 3250, 20, "  7000"}, {1400, 3250, 20, " 17075"}, {2100, 3100, 20, " 17075"},
      {1700, 3100, 16, "20"}, {1800, 3100, 16, "20"},
  };
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(s.Labour.JibaiCertificateYen, 5000);
  EXPECT_EQ(std::string(s.Labour.JibaiCertificateText), "1通");
  EXPECT_EQ(s.Labour.JibaiStatementYen, 0);
  EXPECT_EQ(s.Labour.JibaiOtherYen[1], 0);
}

// The new automobile form prices the consultations at 10 yen a point:
// JF 291 x 10, JR 75 x 10. Its yen rows turn the points into yen at 10 yen
// and JJU percent: with JJU 100 and 1000 points of which 200 are drugs,
// 'g' 0 gives 8000, 'g' 1 2000 and, with no other amounts, 'g' 4 10000.
TEST_F(LabourReceipts, NewAutomobileFormTurnsPointsIntoYenAtTenYen) {
  Extra("jibainew=1\r\n");
  {
    ScopedModals modals;
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    ScopedOneLineAnswers answers({"", "", "", ""});
    ASSERT_GE(Build("g\\g1"), 0) << Utf8Out();
    EXPECT_EQ(ItemsBetween(1340, 1400),
              (std::vector<Placed>{{1400, 1340, 20, "2910"}, {1400, 1400, 20, " 1"}, {1700, 1400, 20, " 750"}}));
  }
  std::string constants;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "const.cst", constants));
  const size_t at = constants.find("JJU ");
  ASSERT_NE(at, std::string::npos);
  const size_t value = constants.find("120", at);
  ASSERT_LT(value, constants.find("\r\n", at));
  constants.replace(value, 3, "100");
  Write("const.cst", constants);
  {
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }
  Form("g0 0 100 10 0 0 0\r\ng1 0 100 20 0 0 0\r\ng2 0 100 30 0 0 0\r\ng3 0 100 40 0 0 0\r\n"
       "g4 0 100 50 200 60 0\r\n");
  ReceiptState& st = engine.State();
  st.Form.JibaiReceipt = 1;
  st.Totals = ReceiptTotals{};
  st.Totals.TotalPoints = 1000;
  st.Totals.DrugPoints = 200;
  for (int i = 0; i < 5; ++i) engine.Page().FieldTable[i].FieldUses = 1;
  engine.DrawReceiptItems(0);
  EXPECT_EQ(Items(), (std::vector<Placed>{{10, 100, 20, "  8000"}, {20, 100, 20, "  2000"}, {30, 100, 20, "     0"},
                                          {40, 100, 20, "     0"}, {50, 100, 20, " 10000"}, {60, 200, 20, " 10000"}}));
  EXPECT_EQ(st.Totals.TotalPoints, 10000);
}

// The small operations of the forms.
TEST(LabourText, CopiesEraCodesAndAnswers) {
  struct Copy {
    const char* source;
    size_t n;
    const char* copied;
  };
  for (const Copy& c : {Copy{"山田花子", 5, "山田"}, Copy{"山田花子", 6, "山田花"}, Copy{"山田花a", 6, "山田花"},
                        Copy{"ab山田", 3, "ab"}, Copy{"abc", 0, ""}, Copy{"\x82", 4, ""}}) {
    char out[16];
    std::memset(out, '#', sizeof out);
    CopyWithoutSplittingDbcs(out, c.source, c.n);
    EXPECT_EQ(std::string(out), c.copied) << sjis::ToUtf8(c.source) << " " << c.n;
    EXPECT_EQ(out[c.n + 1], '#') << "wrote past n + 1 bytes";
  }
  struct Era {
    DateYmd date;
    const char* coded;
  };
  for (const Era& e : {Era{{2024, 6, 5}, "736 6 5"}, Era{{2019, 5, 1}, "731 5 1"}, Era{{1989, 1, 8}, "7 1 1 8"},
                       Era{{1988, 12, 31}, "5631231"}, Era{{1925, 3, 1}, "314 3 1"}, Era{{1900, 1, 1}, "133 1 1"}}) {
    EXPECT_EQ(EraCodedDate(e.date), e.coded) << e.date.year;
  }
  struct Answer {
    const char* typed;
    int number;
    const char* word;  // the word left in a buffer that held "old"
  };
  for (const Answer& a : {Answer{"2 5000", 5000, "2"}, Answer{"5000", 0, "old"}, Answer{"1通　５０００", 5000, "1通"},
                          Answer{"診断書 abc", 0, "old"}, Answer{"  3   120  ", 120, "3"},
                          Answer{"あいうえおかきくけこさしすせそたちつてと 10", 10, "あいうえおかきくけ"}}) {
    char word[19] = "old";
    EXPECT_EQ(ReadWordAndNumber(a.typed, word, sizeof word), a.number) << sjis::ToUtf8(a.typed);
    EXPECT_EQ(std::string(word), a.word) << sjis::ToUtf8(a.typed);
  }
}

TEST_F(LabourReceipts, NumberWithPrefixTellsCancelAndEmptyApart) {
  ScopedOneLineAnswers answers({"2 5000", "5000", "", "<cancel>"});
  char word[16] = "";
  EXPECT_EQ(engine.AskNumberWithPrefix("p", word, sizeof word), 5000);
  EXPECT_EQ(std::string(word), "2");
  EXPECT_EQ(engine.AskNumberWithPrefix("p", word, sizeof word), 0);
  EXPECT_EQ(engine.AskNumberWithPrefix("p", word, sizeof word), kAnswerEmpty);
  EXPECT_EQ(engine.AskNumberWithPrefix("p", word, sizeof word), kAnswerCancelled);
  EXPECT_EQ(answers.Captions(), (std::vector<std::string>(4, "労災")));
}

// The doubling rules by the disease: a treatment of 45 points whose row is
// marked "f" in column 31 of the treatment table.
TEST_F(LabourReceipts, FingerAndLimbTreatmentsAreRaised) {
  ItemTable& treatments = TableOfKind('t');
  const int row = FindTableItem("眼処置", treatments, 0, 0);
  ASSERT_GT(row, 0);
  treatments.records[row][31] = 'f';
  struct Case {
    const char* disease;
    const char* name;
    int points;
  };
  for (const Case& c : {Case{"右手指挫傷", "眼処置(特例2倍)", 90}, Case{"左膝打撲", "眼処置(特例1.5倍)", 68},
                        Case{"頭部打撲", "眼処置", 45}}) {
    SCOPED_TRACE(sjis::ToUtf8(c.disease));
    WriteLabourChart("e9", c.disease, "眼処置\r\n 45\r\n", "t0\r\n", "!3 10 0 #f0:291#t1:45?00000000");
    ScopedModals modals;
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    ScopedOneLineAnswers answers({"1"});
    ASSERT_GE(Build("e\\e9"), 0) << Utf8Out();
    const bool raised = c.points != 45;
    EXPECT_EQ(StreamText(), std::string("?0000000026 12!3 10 0 #f0:291#t") + (raised ? "2:" : "1:") +
                                std::to_string(c.points) + "?00000000\x04\x1A");
    EXPECT_EQ(Line(raised ? 2 : 0), c.name);
  }
}

// A disease named with "･" may be of more than one site: the site is asked
// ("2" the fingers, an operation raised by half). An operation raised on a
// finger offers the function-recovery guidance (JLF 40), added once.
TEST_F(LabourReceipts, SiteAndGuidanceAreAskedForAFingerOperation) {
  ItemTable& operations = TableOfKind('o');
  const int row = FindTableItem("ひょう疽手術(軟部組織)", operations, 0, 0);
  ASSERT_GT(row, 0);
  operations.records[row][ItemRecord::kClassColumn] = 'f';
  WriteLabourChart("e9", "右手指挫傷･打撲", "ひょう疽手術(軟部組織)\r\n 1190\r\n", "o0\r\n",
                   "!3 10 0 #f0:291#o1:1190?00000000");
  ScopedModals modals;
  AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
  modals.ExpectBox("ひょう疽手術(軟部組織)\n          機能回復指導をとりますか。", IDYES);
  ScopedOneLineAnswers answers({"1", "2"});
  ASSERT_GE(Build("e\\e9"), 0) << Utf8Out();
  EXPECT_EQ(answers.Captions()[1], "数字を入れてください。");
  EXPECT_EQ(StreamText(), "?0000000026 12!3 10 0 #f0:291#o2:1785#o3:40?00000000\x04\x1A");
  EXPECT_EQ(Line(2), "ひょう疽手術(軟部組織)(特例1.5倍)");
  EXPECT_EQ(Line(4), "機能回復指導");
  EXPECT_EQ(Line(5), " 40");
}

// A day without a first visit: the cheapest treatment below JRP (52) is
// counted for the special fee, the others below it are raised to it.
TEST_F(LabourReceipts, TreatmentsOfADayWithoutFirstVisitTakeTheManagementPoints) {
  WriteLabourChart("e9", "頭部打撲", "耳処置\r\n 40\r\n鼻処置\r\n 30\r\n", "t0\r\nt2\r\n",
                   "!7 10 0 #r0:75#t1:40#t2:30?00000000");
  ScopedModals modals;
  AnswerDialogs(modals, kContinuingButton, kOngoingButton, "");
  ScopedOneLineAnswers answers({"1", "<cancel>"});
  ASSERT_GE(Build("e\\e9"), 0) << Utf8Out();
  EXPECT_EQ(StreamText(), "?0000000026 12!7 10 0 #r0:75#t2:30#t3:52?00000000\x04\x1A");
  EXPECT_EQ(Line(4), "耳処置(特例)");
  EXPECT_EQ(Line(5), " 52");
  EXPECT_EQ(s.Labour.RosaiSpecialCount, 1);
  // Continuing: the period runs from day 1 to the month's last day, 31 in
  // row 13 of the month table.
  EXPECT_EQ(s.Labour.RosaiPeriodStart[2], 1);
  EXPECT_EQ(s.Labour.RosaiPeriodEnd[2], 31);
}

// A month table without the month's row (or with no day in it) gives no
// last day: the continuing period ends on the last visit.
TEST_F(LabourReceipts, ContinuingPeriodWithoutTheMonthsRowEndsOnTheLastVisit) {
  std::string calendar;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "cal2026.yak", calendar));
  const size_t row = calendar.find("31 4\r\n");
  ASSERT_NE(row, std::string::npos);
  calendar.replace(row, 4, "--");
  Write("cal2026.yak", calendar);
  {
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
  }
  ScopedModals modals;
  AnswerDialogs(modals, kContinuingButton, kOngoingButton, "");
  ScopedOneLineAnswers answers({"1", "<cancel>"});
  ASSERT_GE(Build("e\\e1"), 0) << Utf8Out();
  EXPECT_EQ(s.Labour.RosaiPeriodEnd[2], 14);
}

// What stops the receipt: a treatment its table does not know, a record
// whose additions do not fit, a dialog cancelled; a dialog without a
// checked button stays open.
TEST_F(LabourReceipts, WhatStopsTheReceipt) {
  {
    WriteLabourChart("e9", "頭部打撲", "知らない処置\r\n 40\r\n", "t0\r\n", "!7 10 0 #r0:75#t1:40?00000000");
    ScopedModals modals;
    AnswerDialogs(modals, kContinuingButton, kOngoingButton, "");
    modals.ExpectBox("知らない処置 テーブルか記録かに間違いがあります。");
    ScopedOneLineAnswers answers({"1"});
    EXPECT_EQ(Build("e\\e9"), -1);
  }
  {
    // Every pointer entry in use: the brushing has no room.
    std::string pointers = "t0\r\n";
    for (int i = 1; i < kPointerCount; ++i) pointers += "x0\r\n";
    WriteLabourChart("e9", "右前腕挫創", "眼処置\r\n 25\r\n", pointers, "!3 10 0 #f0:291#t1:25?00000000");
    ScopedModals modals;
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    modals.ExpectBox("労災の特例で記録がいっぱいになりました。このレセプトは作れません。");
    ScopedOneLineAnswers answers({"1"});
    EXPECT_EQ(Build("e\\e9"), -1);
    EXPECT_EQ(engine.Page().PlacingStopped, 0);
  }
  {
    ScopedModals modals;
    modals.OnDialog(kStartDialogId, [](TDialog& d) {
      DialogDriver dd(d);
      dd.Press(IDOK);  // nothing checked: told, the dialog stays
      dd.SetCheck(kRelapseButton, true);
      dd.Press(IDOK);
      return IDOK;
    });
    modals.ExpectBox("チェックを入れてください。");
    modals.OnDialog(kOutcomeDialogId, [](TDialog&) { return IDCANCEL; });
    ScopedOneLineAnswers answers({"1"});
    EXPECT_EQ(Build("e\\e1"), -1);
    EXPECT_EQ(s.Labour.RosaiStartCode, 7);
  }
  {
    ScopedModals modals;
    ScopedOneLineAnswers answers({"<cancel>"});
    EXPECT_EQ(Build("e\\e1"), -1);
  }
}

// Both receipts printed to PDF: every placed text leaves ink in its box.
// With MOK_KEEP_PRINTS set, the PDF and a picture of each page are kept
// there for a person to look at.
TEST_F(LabourReceipts, ReceiptsPrintToPdfWithEveryTextInItsBox) {
  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
  Extra("jibainew=1\r\n");  // the labour-accident page places its texts
  struct Print {
    const char* chart;
    std::vector<std::string> answers;
  };
  for (const Print& print : {Print{"e\\e1", {"1", "包帯交換 2回"}}, Print{"g\\g1", {"1通 5000", "", "文書料 2000", ""}}}) {
    SCOPED_TRACE(print.chart);
    ScopedModals modals;
    AnswerDialogs(modals, kFirstVisitButton, kOngoingButton, "創部の経過良好。");
    ScopedOneLineAnswers answers;
    if (print.answers.size() == 2) answers.Answer({print.answers[0], print.answers[1]});
    else answers.Answer({print.answers[0], print.answers[1], print.answers[2], print.answers[3]});
    ASSERT_GE(Build(print.chart), 0) << Utf8Out();
    TPrinter printer;
    ReceiptPrintout printout(print.chart, engine.Page());
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    const std::string name = std::string(print.chart).substr(2);
    const std::string pdf = prints.path() + "/receipt-" + name + ".pdf";
    std::filesystem::rename(printer.LastPdfFile(), pdf);
    const std::string base = pdf.substr(0, pdf.size() - 4);
    int exitCode = -1;
    ASSERT_EQ(process::Start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, base}, "", process::Wait::Yes,
                             &exitCode), 0);
    ASSERT_EQ(exitCode, 0);
    if (const char* keep = std::getenv("MOK_KEEP_PRINTS"); keep && *keep) {
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      for (const std::string& file : {pdf, base + ".png"})
        std::filesystem::copy_file(file, std::filesystem::path(keep) / std::filesystem::path(file).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    auto picture = TBitmap::FromFile(base + ".png");
    ASSERT_TRUE(picture && picture->IsValid());
    for (const Placed& p : Items()) {
      // At 100 dots an inch a page unit is a third of a dot; the text stands
      // on its y, as tall as its size in half points.
      const int x = p.x / 3, bottom = p.y / 3, height = p.size * 100 / 144;
      int ink = 0;
      for (int y = std::max(bottom - height, 0); y < bottom + 2 && y < picture->Height(); ++y)
        for (int dx = x; dx < x + 12 * height && dx < picture->Width(); ++dx) {
          const COLORREF c = picture->GetPixel(dx, y);
          if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++ink;
        }
      EXPECT_GT(ink, 3) << sjis::ToUtf8(p.text);
    }
  }
}

}  // namespace
