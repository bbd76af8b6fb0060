// "計算" on the daily-record window: visits of the demo clinic priced whole,
// with the points and yen worked out by hand from its const.cst:
//   JR 75, JRP 52, JRHP 260, JRGK 6, JRHK 20, JF 291, JFN 480, JFGK 6,
//   JFHK 20, JB 40, JTU 34, JTB 125, JTC 144, JCI 225, JD 42, JDPP 29,
//   JDP 11, JDTYK 56, JIN 18000 (the late elderly's monthly cap, in yen).
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/right_list.h"
#include "record/visit_time.h"
#include "resources/daily_record_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/item_tables.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class VisitFees : public VisitWindowTest {
protected:
  // A patient of a public-expense law at one tenth, with the record lines
  // and pointers given (from "%" to the last pointer line), and a
  // public-expense visit of the 16th begun with the items given.
  void OpenPublicExpenseVisit(const std::string& linesAndPointers, const std::string& items) {
    std::string chart = ChartBytes({{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "01130012"}, {14, "7(1)"},
                                    {16, "21136012"}},
                                   {{"うつ病", ' ', 25, 1, 10}}, "?0000000026 12");
    chart.replace(chart.find("%&"), 2, linesAndPointers);
    OpenCrafted(chart);
    BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
    client->PublicExpenseMode = kPublicExpenseVisit;
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#K" + items));
  }
};

const std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
const std::pair<const char*, int> kNoInfectionControl{"外来感染対策向上加算(再診)をとりますか？", IDNO};
const std::pair<const char*, int> kNoFeverRevisit{"発熱患者等対応加算（再診）をとりますか？", IDNO};

// A 3-割 patient's revisit on a Wednesday morning with nothing entered:
// the revisit fee alone, 75 points, 225 yen stored and 230 shown.
TEST_F(VisitFees, PlainRevisitOfAThreeTenthsPatient) {
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #r0:75#l225?00100002\x04");
  EXPECT_EQ(client->Money.Totals[kTotalPoints], 75);
  EXPECT_EQ(client->Money.Totals[kCopaymentYen], 225);
  EXPECT_EQ(Box(client->HeaderBoxes[10]), " 75 点");
  EXPECT_EQ(Box(client->HeaderBoxes[11]), " 230 円");
  EXPECT_EQ(Box(client->CategoryBoxes[0]), "75");
  EXPECT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  // The computed tail is not yet part of the text.
  EXPECT_EQ(client->StreamLength, client->ComputeBegin);
}


// The visits the clinic sees every day, each with its fee and share worked
// out by hand.
TEST_F(VisitFees, VisitsPricedByHand) {
  using Answers = std::vector<std::pair<const char*, int>>;
  const Answers revisitAdult{kNoManagement, kNoInfectionControl, kNoFeverRevisit};
  struct Case {
    const char* what;
    std::string chart;
    int day, hour, minute, dayType, timeClass;
    Answers answers;
    std::string visit;
    const char* shown;  // the co-payment box
  } cases[] = {
      // 291 + 480 (late night) + 6 = 777 points; 3 tenths: 2331 yen.
      {"a first visit at night",
       ChartBytes({{0, "k\\k7"}, {2, "山田　一郎"}, {9, "s50 6 1"}, {11, "01130012"}, {14, "7(3)"}},
                  {{"急性胃腸炎", ' ', 26, 12, 18}}, "?0000000026 12"),
       18, 23, 0, kDayTypeLateNight, kTimeClassLateNight,
       {{"発熱患者等対応加算（初診）をとりますか？", IDNO}},
       "!18 23 0 #f03g:777#l2331?00000000\x04", " 2330 円"},
      // A four-year-old on a Sunday: 75 + 260 (holiday, child) = 335 points;
      // 2 tenths: 670 yen.
      {"a child's revisit on a Sunday",
       ChartBytes({{0, "k\\k8"}, {2, "山田　花子"}, {9, "r4 5 10"}, {11, "01130012"}, {14, "8"}},
                  {{"急性上気道炎", ' ', 26, 12, 1}}, "?0000000026 12"),
       20, 10, 0, kDayTypeHoliday, kTimeClassHoliday,
       {kNoInfectionControl, kNoFeverRevisit},
       "!20 10 0 #r63:75:260#l670?00000000\x04", " 670 円"},
      // 75 yen at one tenth, but the month has charged 17,960 of the 18,000
      // yen cap: 40 yen.
      {"a late-elderly patient at the monthly cap",
       ChartBytes({{0, "c\\c7"}, {2, "鈴木　一"}, {9, "s14 2 11"}, {11, "39131156"}, {14, "9(1)"}},
                  {{"骨粗鬆症", ' ', 20, 3, 9}}, "?0000000026 12!3 9 30 #r01:75:52#l17960?00000000"),
       10, 10, 0, kThursday, 0, revisitAdult,
       "!10 10 0 #r0:75#l40?00000000\x04", " 40 円"},
      // A two-year-old's first visit: 291 + 75 (infant) = 366, and the
      // nutrition guidance 230; 596 points at 2 tenths: 1192 yen.
      {"an infant's first visit with nutrition guidance",
       ChartBytes({{0, "k\\k8"}, {2, "山田　花子"}, {9, "r6 5 10"}, {11, "01130012"}, {14, "8"}},
                  {{"急性上気道炎", ' ', 26, 12, 16}}, "?0000000026 12"),
       16, 10, 0, kWednesday, 0,
       {{"発熱患者等対応加算（初診）をとりますか？", IDNO}, {"乳幼児育児栄養指導料をとりますか？", IDYES}},
       "!16 10 0 #f4:366#a1:230#l1192?00000000\x04", " 1190 円"},
      // Programme 8913 charges at most 200 yen a visit: 225 becomes 200.
      {"a welfare programme's fixed amount",
       ChartBytes({{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "01130012"}, {14, "7(3)"}, {16, "89130017"}},
                  {{"高血圧症", ' ', 25, 1, 10}}, "?0000000026 12"),
       16, 10, 0, kWednesday, 0, revisitAdult,
       "!16 10 0 #r0:75#l200?00000000\x04", " 200 円"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenCrafted(c.chart);
    BeginVisitInWindow(*client, c.day, c.hour, c.minute, c.dayType, c.timeClass);
    for (const auto& [text, answer] : c.answers) modals.ExpectBox(text, answer);
    DialogDriver(*frame).Press(CM_COMPUTE);
    EXPECT_EQ(ComputedVisit(), c.visit);
    EXPECT_EQ(Box(client->HeaderBoxes[11]), c.shown);
  }
  EXPECT_EQ(AutoRows(), std::vector<std::string>{"再診料 75"});  // the last case's
}

// The monthly judgment fees, the blood collection and a same-month repeat
// of an examination group: the urine fee is taken (flag 1 goes to "1"), the
// biochemistry fee of this month was taken already. The group's alt (17
// points) is paid at 90 % from its second use here: the repeat lowers it
// alone, 17 x 0.9 = 15.3 gives 15, so 2 less.
TEST_F(VisitFees, JudgmentFeesOfTheMonth) {
  ItemTable& table = ItemTables['i' - 'a'];
  for (int r = 1; r < table.count; ++r)
    if (std::strcmp(table.records[r], "alt") == 0) table.records[r][31] = 't';
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:63_1035"));
  client->ExamFlags[1] = 1024 | 8 | 2 | 1;
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  // 63 + 75 + 40 + 34 = 212 points, 636 yen.
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #i1:63_1035#r0:75#i41:40#i42:34#i49:0#l636?10100002\x04");
  EXPECT_EQ(AutoRows(), (std::vector<std::string>{"再診料 75", "採血料 40", "尿判断料 34", "同一月内減額 -2"}));
  EXPECT_STREQ(client->Chart.recordLines[4], " 63t");  // the repeated group is marked once
  EXPECT_EQ(Box(client->FlagEdits[0]), "1");
  EXPECT_EQ(Box(client->CategoryBoxes[7]), "137");  // examination: 63 + 40 + 34
}

// A patient with a specific disease begun long ago: the guidance fee with
// flag 8 raised; the in-house prescription fee with the long-term addition
// for 28 days of drugs. Public assistance: nothing to pay.
TEST_F(VisitFees, GuidanceAndPrescriptionFees) {
  OpenDemo("d\\d1");
  BeginVisitInWindow(*client, 11, 10, 0, kFriday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#p1*28;308:11"));
  client->OralDispensing = 1;
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit, {"特定疾患指導料をとりますか？", IDYES},
           {"通常処方料はYESを\n減額処方料はNOを押して下さい", IDYES},
           {"長期投与処方管理加算をとるなら「はい」\n加算なしの処方なら「いいえ」", IDYES}});
  EXPECT_EQ(ComputedVisit(), "!11 10 0 #p1*28;308:11#r0:75#a1:225#b06:98?11000002\x04");
  EXPECT_EQ(AutoRows(), (std::vector<std::string>{"再診料 75", "特定疾患指導料 225", "処方料 42", "内服調剤料 11",
                                                  "長期投与処方管理加算 56"}));
  EXPECT_EQ(Box(client->HeaderBoxes[10]), " 717 点");
  EXPECT_EQ(Box(client->HeaderBoxes[11]), " 0 円");
  EXPECT_EQ(Box(client->CategoryBoxes[1]), "225");  // management
  EXPECT_EQ(Box(client->CategoryBoxes[3]), "417");  // medication: 308 + 11 + 98
}

// Seven kinds of oral drugs: Cancel leaves the visit as entered, Yes takes
// 90 % of the drug points and the reduced prescription fee, No keeps the
// points, asks a remark and takes the usual fees.
TEST_F(VisitFees, ManyOralDrugs) {
  std::vector<std::string> drugs;
  for (const char* name : {"ﾃｽﾄ錠A", "ﾃｽﾄ錠B", "ﾃｽﾄ錠C", "ﾃｽﾄ錠D", "ﾃｽﾄ錠E", "ﾃｽﾄ錠F", "ﾃｽﾄ錠G"})
    drugs.push_back(Record(name, 't', "20.00"));
  Table('p', {drugs[0], drugs[1], drugs[2], drugs[3], drugs[4], drugs[5], drugs[6]});
  const std::string lines = "ﾃｽﾄ錠A  1t\r\nﾃｽﾄ錠B  1t\r\nﾃｽﾄ錠C  1t\r\nﾃｽﾄ錠D  1t\r\nﾃｽﾄ錠E  1t\r\nﾃｽﾄ錠F  1t\r\n"
                            "ﾃｽﾄ錠G  1t\r\n 14\r\n";
  std::string chart = ChartBytes({{0, "k\\k7"}, {2, "山田　一郎"}, {9, "s50 6 1"}, {11, "01130012"}, {14, "7(3)"}},
                                 {{"急性胃腸炎", ' ', 26, 12, 1}}, "?0000000026 12");
  chart.replace(chart.find("%&"), 2, "%" + lines + "&p0\r\n");
  const char* caption = "内服薬の総計が 7 種類で 7 種類を越えています。";
  const char* question = "薬価を90%として計算するなら";
  const char* visit = "#p1*7;98:11";

  OpenCrafted(chart);
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, visit));
  client->OralDispensing = 1;
  const int length = client->StreamLength;
  modals.ExpectBox(question, IDCANCEL);
  DialogDriver(*frame).Press(CM_COMPUTE);
  EXPECT_EQ(modals.Box(0).caption, caption);
  EXPECT_EQ(client->StreamLength, length);
  EXPECT_EQ(RecordTextOf(client->Chart), "?0000000026 12!16 10 0 #p1*7;98:11");
  EXPECT_FALSE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());

  // 14 points x 7 days x 0.9 = 88.2: 88 on the last (here the only) oral item.
  Compute({{question, IDYES}, kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #p-1*7;88:11#r0:75#b:29#l609?00000000\x04");

  OpenCrafted(chart);
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, visit));
  client->OralDispensing = 1;
  ScopedOneLineAnswers remark({"臨時投薬"});
  Compute({{question, IDNO}, kNoManagement, kNoInfectionControl, kNoFeverRevisit,
           {"通常処方料はYESを\n減額処方料はNOを押して下さい", IDYES}});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #p1*7;98:11#g1#r0:75#b0:42#l678?00000000\x04");
}

// Pediatric comprehensive care: the revisit itself is free, the clinic's
// comprehensive fee is charged, and what it covers is charged at 0 while
// the record keeps its points.
TEST_F(VisitFees, PediatricComprehensiveCare) {
  std::string chart = ChartBytes({{0, "k\\k8"}, {2, "山田　花子"}, {9, "r6 5 10"}, {11, "01130012"}, {14, "8"}},
                                 {{"急性上気道炎", ' ', 26, 12, 1}}, "?0000000026 12");
  chart.replace(chart.find("%&"), 2, "%ﾃｽﾄ検査\r\n 63\r\n&i0\r\n");
  OpenCrafted(chart);
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  client->ComprehensiveFlag = '1';
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:63_0"));
  Compute({});
  // 410 points of JCKR at 2 tenths: 820 yen; the examination's 63 not charged.
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #i1:63_0#r:0#a1:410#l820?00000000\x04");
  EXPECT_EQ(client->Money.Totals[kTotalPoints], 410);
  EXPECT_EQ(AutoRows(), std::vector<std::string>{"小児包括"});
  EXPECT_STREQ(client->Chart.recordLines[2], "小児科外来診療料(処方箋を交");
  EXPECT_STREQ(client->Chart.recordLines[3], " 410");
}

// "薬1" takes the drug-information fee once a visit; each press writes the
// visit's drugs for the drug-information program.
TEST_F(VisitFees, DrugInformationFeeOncePerVisit) {
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  DialogDriver window(*frame);
  window.Press(CM_DRUG_INFO_1);
  window.Press(CM_DRUG_INFO_2);
  std::string text = RecordTextOf(client->Chart);
  EXPECT_EQ(text.substr(text.rfind('!')), "!16 10 0 #a2:4");
  EXPECT_EQ(window.Rows(IDC_ENTRY_LIST), (std::vector<std::string>{"a2  薬剤情報提供料", "                     4 点"}));
  EXPECT_STREQ(client->Chart.recordLines[7], "薬剤情報提供料                x  ");
  EXPECT_STREQ(client->Chart.recordLines[8], " 4");
  EXPECT_STREQ(client->Chart.pointers[3], "a7");
  EXPECT_TRUE(files::FileExists(dir_.folder() + "rp.csv"));
}

// A public-expense visit closed in two parts: "公費外" closes the public
// part with its own share and "#G"; "計算" then prices what follows as the
// patient's own, at the chart's burden, and shows both.
TEST_F(VisitFees, PublicExpenseVisitInTwoParts) {
  OpenPublicExpenseVisit("%ﾃｽﾄ検査\r\n 63\r\n&i0\r\n", "");

  ScopedOneLineAnswers confirmations({"", ""});
  modals.ExpectBox("公費外入力に移ります", IDYES);
  for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit}) modals.ExpectBox(text, answer);
  DialogDriver(*frame).Press(CM_NON_PUBLIC);
  EXPECT_EQ(client->PublicExpenseMode, kNonPublicPart);
  EXPECT_EQ(RecordTextOf(client->Chart), "?0000000026 12!16 10 0 #K#r0:75#l75?00000000\x04#G");

  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:63_0"));
  Compute({});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #K#r0:75#l75?00000000\x04#G#i1:63_0#l63?00000000\x04");
  EXPECT_EQ(Box(client->HeaderBoxes[10]), "138点(公費75点)");
  EXPECT_EQ(Box(client->HeaderBoxes[11]), "140円(公費80円)");
  EXPECT_EQ(Box(client->CategoryBoxes[0]), "75(75)");
  EXPECT_EQ(Box(client->CategoryBoxes[7]), "63(0)");
  EXPECT_EQ(confirmations.Captions(), (std::vector<std::string>{"一部負担確認", "一部負担確認"}));
}

// The judgment fees of a visit closed in two parts: the non-public part
// takes only what its public part has not, goes on from the flags the public
// part closed with, and takes the same when computed again.
TEST_F(VisitFees, JudgmentFeesInBothPartsOfAPublicExpenseVisit) {
  OpenPublicExpenseVisit("%ﾃｽﾄ検査\r\n 10\r\nﾃｽﾄ検査2\r\n 20\r\n&i0\r\ni2\r\n", "#i1:10_2");
  client->ExamFlags[1] = 2;  // urine

  ScopedOneLineAnswers confirmations({"", "", ""});
  modals.ExpectBox("公費外入力に移ります", IDYES);
  for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit}) modals.ExpectBox(text, answer);
  DialogDriver(*frame).Press(CM_NON_PUBLIC);
  // 10 + 75 + 34 = 119 points at one tenth.
  EXPECT_EQ(RecordTextOf(client->Chart), "?0000000026 12!16 10 0 #K#i1:10_2#r0:75#i42:34#l119?10000000\x04#G");

  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i2:20_6"));
  client->ExamFlags[2] = 6;  // urine again, and blood
  for (int time = 0; time < 2; ++time) {
    Compute({});
    // 20 + 125 = 145 points at one tenth.
    EXPECT_EQ(ComputedVisit(), "!16 10 0 #K#i1:10_2#r0:75#i42:34#l119?10000000\x04#G#i2:20_6#i43:125#l145?11000000\x04");
  }
}

// A prescription slip's fee: the slip's questions and its addition codes;
// the visit's computation then lists what the slip carries, and the drugs
// prescribed on the slip are not charged here.
TEST_F(VisitFees, PrescriptionSlipFee) {
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#p1*28;84:0"));
  client->SlipIssued = 1;
  modals.ExpectBox("通常処方料はYESを", IDYES)
      .ExpectBox("一般名処方加算1:3点はYESを", IDYES)
      .ExpectBox("長期投与処方管理加算をとるなら", IDNO);
  client->AddPrescriptionFee('B');
  EXPECT_EQ(DialogDriver(*frame).Rows(IDC_ENTRY_LIST), std::vector<std::string>{"処方箋料 60"});
  // 60 + 10 (JDRG2) and the revisit's 75: 145 points, 435 yen.
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #p1*28;84:0#B09:70#r0:75#l435?00100002\x04");
  EXPECT_EQ(AutoRows(), (std::vector<std::string>{"一般名処方加算(1) 10", "再診料 75"}));
}

// A visit of a remark alone need not take a consultation fee: "No" closes
// it with its remark and the closing block only.
TEST_F(VisitFees, ARemarkAloneTakesNoFeeWhenTheClerkSaysSo) {
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#g1"));
  client->NoConsultationItems = 1;
  Compute({{"今日の診察料はとりますか。", IDNO}});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #g1?00100002\x04");
  EXPECT_EQ(Box(client->HeaderBoxes[11]), " 0 円");
}

}  // namespace
