// "終了新", "終了同" and "中止" on the daily-record window over the demo
// clinic: what reaches the chart files, the money list, the statement files
// and the number book, and what a store that fails leaves.
#include "core/chart_hed.h"
#include "core/settings.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class VisitStore : public VisitWindowTest {
protected:
  // The demo's k1, a revisit of its 3-割 patient on Wednesday the 16th at
  // hour:minute, computed.
  void ComputedRevisit(int hour, int minute) {
    BeginVisitInWindow(*client, 16, hour, minute, kWednesday, 0);
    ComputeRevisit();
  }
  void ComputeRevisit() {
    Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
    ASSERT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  }
  std::string StoredText(const std::string& folder, const char* place) {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    EXPECT_TRUE(SplitChartText(folder + place, header, record)) << place;
    return record;
  }
  std::string File(const std::string& path) {
    std::string bytes;
    return files::ReadFile(path, bytes) ? bytes : std::string("<none>");
  }
  void UseMirror(const std::string& folder) {
    std::filesystem::copy(MOK_DEMO, folder, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(sjis::CopyBounded(Settings.wpath[1], sizeof Settings.wpath[1], folder + "/"));
  }

  static constexpr std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
  static constexpr std::pair<const char*, int> kNoInfectionControl{"外来感染対策向上加算(再診)をとりますか？", IDNO};
  static constexpr std::pair<const char*, int> kNoFeverRevisit{"発熱患者等対応加算（再診）をとりますか？", IDNO};
  const std::string stored_ =
      "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l2376?00100001"
      "!9 10 30 #r01:75:52#a1:225#l1056?00100002";
};

// The visit ends the month's text in the chart file; the money list gains
// the day's line; the statement files hold the visit.
TEST_F(VisitStore, EndNewStoresTheVisit) {
  OpenDemo("k\\k1");
  ComputedRevisit(10, 0);
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(StoredText(dir_.folder(), "k\\k1"), stored_ + "!16 10 0 #r0:75#l225?00100002\x04\x1A");
  EXPECT_EQ(File(dir_.folder() + "mony2612.csv"),
            "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n,16,佐藤　和夫,k1,75,225\r\n");
  EXPECT_EQ(File(dir_.folder() + "meisai.txt"),
            "佐藤　和夫 様\r\n"
            "ファイルNO,日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,合計点,負担金\r\n"
            "k\\k1,2026年12月16日,75,0,0,0,0,0,0,0,0,0,0,75,230\r\n");
  std::string meistemp = File(dir_.folder() + "meistemp");
  EXPECT_EQ(meistemp.substr(meistemp.find("\r\n&")), "\r\n&p0\r\ni3\r\na5\r\n!?0000000026 12!16 10 0 #r0:75#l225?00100002\x04\x1A");
  EXPECT_FALSE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  EXPECT_EQ(client->VisitStored, 1);
  // The next opener goes over the end marker.
  EXPECT_EQ(client->Chart.recordText[client->StreamLength], '\x04');
}

// "終了同" then "終了新": one chart with both visits, no second chart and no
// new number.
TEST_F(VisitStore, EndSameThenEndNewStoreOneChart) {
  const std::string hed = File(dir_.folder() + "chart.hed");
  OpenDemo("k\\k1");
  ComputedRevisit(10, 0);
  At("16 11 30");  // the next visit of the same patient begins at once
  DialogDriver(*frame).Press(CM_END_SAME);
  EXPECT_EQ(client->SameVisitCount, 1);
  EXPECT_FALSE(client->ButtonWithId(CM_END_SAME)->IsWindowEnabled());
  ComputeRevisit();
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(StoredText(dir_.folder(), "k\\k1"),
            stored_ + "!16 10 0 #r0:75#l225?00100002!16 11 30 #r0:75#l225?00100002\x04\x1A");
  std::vector<std::string> charts;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() + "/k")) charts.push_back(entry.path().filename());
  std::sort(charts.begin(), charts.end());
  EXPECT_EQ(charts, (std::vector<std::string>{"k1", "k2", "k3"}));
  EXPECT_EQ(File(dir_.folder() + "chart.hed"), hed);
  EXPECT_EQ(File(dir_.folder() + "mony2612.csv"),
            "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n,16,佐藤　和夫,k1,75,225\r\n"
            ",16,佐藤　和夫,k1,75,225\r\n");
}

// "中止" drops the visit: the chart file is as it was, and the chart in the
// window is as stored, its end marker where the opener stood.
TEST_F(VisitStore, CancelLeavesTheChartAsItWas) {
  const std::string before = File(dir_.folder() + "k\\k1");
  OpenChosen("k1", "16 10 0");
  ComputeRevisit();
  NoMorePatients();
  DialogDriver(*frame).Press(CM_CANCEL_VISIT);
  EXPECT_EQ(File(dir_.folder() + "k\\k1"), before);
  EXPECT_EQ(RecordTextOf(client->Chart), stored_ + "\x04");
  EXPECT_EQ(client->Chart.recordText[client->StreamLength], '\x04');
  EXPECT_FALSE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  EXPECT_FALSE(files::FileExists(dir_.folder() + "mony2612.csv"));
}

// A mirror whose chart cannot be written is reported; the own folder holds
// the visit, and the money list reaches the mirror all the same.
TEST_F(VisitStore, AMirrorThatCannotBeWrittenIsReported) {
  TempFolder mirror;
  UseMirror(mirror.path() + "/pc2");
  const std::string mirrorFolder = mirror.path() + "/pc2/";
  std::filesystem::remove_all(mirrorFolder + "k");
  ASSERT_TRUE(files::ReplaceFile(mirrorFolder + "k", "not a folder"));
  OpenDemo("k\\k1");
  ComputedRevisit(10, 0);
  modals.ExpectBox(mirrorFolder + "k/k1 ファイルはありません。");
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(StoredText(dir_.folder(), "k\\k1"), stored_ + "!16 10 0 #r0:75#l225?00100002\x04\x1A");
  EXPECT_EQ(File(mirrorFolder + "mony2612.csv"), File(dir_.folder() + "mony2612.csv"));
}

// When the own folder cannot take the chart nothing is stored anywhere: the
// visit stays open and computed, the money list gets no line, and a second
// try after the folder is back stores it once.
TEST_F(VisitStore, AFailedStoreKeepsTheVisitOpen) {
  OpenDemo("k\\k1");
  ComputedRevisit(10, 0);
  const std::string chart = File(dir_.folder() + "k\\k1");
  std::filesystem::rename(dir_.path() + "/k", dir_.path() + "/k.away");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k", "not a folder"));
  const int length = client->StreamLength;
  modals.ExpectBox(dir_.folder() + "k/k1 ファイルはありません。");
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(client->StreamLength, length);
  EXPECT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  EXPECT_FALSE(files::FileExists(dir_.folder() + "mony2612.csv"));

  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "k"));
  std::filesystem::rename(dir_.path() + "/k.away", dir_.path() + "/k");
  EXPECT_EQ(File(dir_.folder() + "k\\k1"), chart);
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(StoredText(dir_.folder(), "k\\k1"), stored_ + "!16 10 0 #r0:75#l225?00100002\x04\x1A");
  EXPECT_EQ(File(dir_.folder() + "mony2612.csv"),
            "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n,16,佐藤　和夫,k1,75,225\r\n");
  // Nothing is left pending for the next start.
  EXPECT_FALSE(files::FileExists(dir_.folder() + ".pending-lines"));
}

// A chart carried over from last year takes this year's next number at its
// first store, and only then: "終了同" then "終了新" give one new chart and
// one line in the number book.
TEST_F(VisitStore, ACarriedChartIsRenumberedOnce) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "bangobo26.txt", "bangobo\r\n"));
  OpenDemo("k\\k1");
  client->CarriedMonth = 202511;
  client->Today.year = 2026;
  ComputedRevisit(10, 0);
  At("16 11 30");
  DialogDriver(*frame).Press(CM_END_SAME);
  ComputeRevisit();
  DialogDriver(*frame).Press(CM_END_NEW);

  char header[kHeaderLines][kHeaderWidth] = {};
  std::string record;
  ASSERT_TRUE(SplitChartText(dir_.folder() + "k\\k4", header, record));
  EXPECT_STREQ(header[0], "k\\k4(2511k\\k1)");
  EXPECT_EQ(record, stored_ + "!16 10 0 #r0:75#l225?00100002!16 11 30 #r0:75#l225?00100002\x04\x1A");
  EXPECT_FALSE(files::FileExists(dir_.folder() + "k\\k5"));
  EXPECT_EQ(File(dir_.folder() + "bangobo26.txt"), "bangobo\r\nｻﾄｳ ｶｽﾞｵ       k4    25k1    佐藤　和夫    s33 4 21 \r\n");
  EXPECT_EQ(client->CarriedMonth, 0);
}

// A stored visit edited again: the visits after it come back after it, and
// the specific-disease guidance it no longer takes lowers flag 8 of every
// later closing block. "No" to carrying the changes stores nothing.
TEST_F(VisitStore, AnEditedPastVisitCarriesItsFlagChanges) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "carried" : "not carried");
    OpenDemo("k\\k1");
    const std::string before = File(dir_.folder() + "k\\k1");
    client->StreamLength = 14;  // the edited visit of the 2nd opens again after the month header
    BeginVisitInWindow(*client, 2, 10, 15, kWednesday, 0);
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#p1*28;84:11#i1:63_9"));
    client->OralDispensing = 1;
    client->ExamFlags[1] = 9;
    client->PastEditMode = true;
    std::memcpy(client->PastEdit.oldFlags, "00100001", kMonthlyFlagCount);
    client->PastEdit.keptTail = "!9 10 30 #r01:75:52#a1:225#l1056?00100002";
    Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit, {"特定疾患指導料をとりますか？", IDNO},
             {"通常処方料はYESを", IDYES}, {"長期投与処方管理加算をとるなら", IDNO}});
    modals.ExpectBox("判断料、指導料の変更を編集日以降に反映させます", answer);
    DialogDriver(*frame).Press(CM_END_NEW);
    if (answer == IDNO) {
      EXPECT_EQ(File(dir_.folder() + "k\\k1"), before);
      EXPECT_EQ(client->StreamLength, client->ComputeBegin);
      EXPECT_FALSE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
      EXPECT_TRUE(client->PastEditMode);
      continue;
    }
    // 84 + 11 + 63 + 75 + 40 + 144 + 42 = 459 points, 1377 yen.
    EXPECT_EQ(StoredText(dir_.folder(), "k\\k1"),
              "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r0:75#i41:40#i44:144#b0:42#l1377?00100000"
              "!9 10 30 #r01:75:52#a1:225#l1056?00100001\x04\x1A");
    EXPECT_FALSE(client->PastEditMode);
  }
}

// The statement programs are not part of this system: one that is missing
// is reported with the system's error number.
TEST_F(VisitStore, AMissingStatementProgramIsReported) {
  OpenWindow(false);
  DialogDriver window(*frame);
  modals.ExpectBox("プログラムは実行できません。 ErrNo=2").ExpectBox("プログラムは実行できません。 ErrNo=2");
  window.Press(CM_SIMPLE_STATEMENT);
  window.Press(CM_DETAILED_STATEMENT);
}

// A patient of a public-expense law at one tenth: the co-payment a clerk
// confirms (or types over the computed one) is the visit's one co-payment
// in the chart's "#l", on the screen, in both lines of meisai.txt and in
// the money list; a visit closed in two parts costs what both parts cost.
TEST_F(VisitStore, AConfirmedPublicShareIsTheCoPaymentInEveryFile) {
  const std::string heading =
      "佐々木　久 様\r\n"
      "ファイルNO,日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,合計点,負担金\r\n";
  const std::string moneyHeading = "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n";
  const std::string publicHeading =
      "公費点数,日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,合計点,負担金\r\n";
  struct Case {
    const char* why;
    bool twoParts;
    std::vector<std::string> answers;  // the co-payment confirmations, in the order asked
    const char* visit;                 // as stored
    const char* screen;                // the co-payment box
    const char* meisai;                // the visit's line, then the public part's
    const char* money;
  } cases[] = {
      {"the computed share confirmed", false, {""}, "!16 10 0 #K#r0:75#l75?00000000\x04", " 80 円",
       "k\\k9,2026年12月16日,75,0,0,0,0,0,0,0,0,0,0,75,80\r\n",
       ",16,佐々木　久,k9,75,75\r\n"},
      {"another amount typed", false, {"100"}, "!16 10 0 #K#r0:75#l100?00000000\x04", " 100 円",
       "k\\k9,2026年12月16日,75,0,0,0,0,0,0,0,0,0,0,75,100\r\n",
       ",16,佐々木　久,k9,75,100\r\n"},
      {"two parts, the public share typed", true, {"50", ""},
       "!16 10 0 #K#r0:75#l50?00000000\x04#G#i1:63_0#l63?00000000\x04", "110円(公費50円)",
       "k\\k9,2026年12月16日,75,0,0,0,0,0,0,63,0,0,0,138,110\r\n",
       ",16,佐々木　久,k9,138,113\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "mony2612.csv", moneyHeading));
    std::string chart = ChartBytes({{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "01130012"}, {14, "7(1)"},
                                    {16, "21136012"}},
                                   {{"うつ病", ' ', 25, 1, 10}}, "?0000000026 12");
    chart.replace(chart.find("%&"), 2, "%ﾃｽﾄ検査\r\n 63\r\n&i0\r\n");
    OpenCrafted(chart);
    BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
    client->PublicExpenseMode = kPublicExpenseVisit;
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#K"));
    std::optional<ScopedOneLineAnswers> confirmations;
    if (c.twoParts) {
      // "公費外" closes the public part (its share typed over), "計算" then
      // prices what follows at the patient's own tenth.
      confirmations.emplace(std::initializer_list<std::string>{c.answers[0], c.answers[1]});
      modals.ExpectBox("公費外入力に移ります", IDYES);
      for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit})
        modals.ExpectBox(text, answer);
      DialogDriver(*frame).Press(CM_NON_PUBLIC);
      ASSERT_EQ(client->PublicExpenseMode, kNonPublicPart);
      ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:63_0"));
      Compute({});
    } else {
      confirmations.emplace(std::initializer_list<std::string>{c.answers[0]});
      Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
    }
    EXPECT_EQ(Box(client->HeaderBoxes[11]), c.screen);
    // The public part of a visit that is public as a whole is the visit.
    const std::string publicLine = c.twoParts ? "k\\k9,2026年12月16日,75,0,0,0,0,0,0,0,0,0,0,75,50\r\n" : c.meisai;
    EXPECT_EQ(File(dir_.folder() + "meisai.txt"), heading + c.meisai + publicHeading + publicLine);
    DialogDriver(*frame).Press(CM_END_NEW);  // the window was set up without its choice: none comes
    EXPECT_EQ(StoredText(dir_.folder(), "k\\k9"), "?0000000026 12" + std::string(c.visit) + "\x1A");
    EXPECT_EQ(File(dir_.folder() + "mony2612.csv"),
              moneyHeading + c.money);
    frame.reset();
    client = nullptr;
    ASSERT_TRUE(files::DeleteFile(dir_.folder() + "k\\k9"));
  }
}

}  // namespace
