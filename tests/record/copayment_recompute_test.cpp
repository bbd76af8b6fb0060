// A chart whose insurance changed within the month ("%" after its name) has
// every visit's co-payment worked out again when it is opened. A visit cut
// at "公費外" keeps its two parts' amounts as the visit's own computation
// stored them, and the month's later visits cap against those amounts.
#include "core/chart_file.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
const std::pair<const char*, int> kNoInfectionControl{"外来感染対策向上加算(再診)をとりますか？", IDNO};
const std::pair<const char*, int> kNoFeverRevisit{"発熱患者等対応加算（再診）をとりますか？", IDNO};

class CopaymentRecompute : public VisitWindowTest {
protected:
  void SetUp() override {
    VisitWindowTest::SetUp();
    // The programme of law 51 charges 2 tenths of its public part; the
    // patient's insurance charges 3 ("7(3)"). The demo's rows all have
    // larger numbers: the new row stays last in the table's order.
    ASSERT_LT(WelfareBurdenRows.count, kWelfareRowCapacity);
    WelfareBurdenRows.rows[WelfareBurdenRows.count++] = WelfareBurdenRow{51, 2, 0, 0, 0, {0, 0, 0, 0}};
  }
  std::string StoredRecordText(const char* place) {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    EXPECT_TRUE(SplitChartText(dir_.folder() + place, header, record)) << place;
    return record;
  }
  void CloseWindow() {
    NoMorePatients();
    DialogDriver(*frame).Press(CM_END_NEW);
    frame.reset();
    client = nullptr;
  }
};

// 国保 + law 51, the 44,400-yen cap marked in header line 22. Three Friday
// revisits (75 points each), each item's points in its text:
//   day 4, public as a whole: 75 points x 2 tenths = "#l150".
//   day 11, cut at 公費外: the public part 133 + 75 = 208 points x 2 tenths
//     = "#l416"; after "#G" 20 points at the insurance's 3 tenths = "#l60".
//     (The whole visit at the programme's rate would be 228 x 2 = 456.)
//   day 18, after the recompute: 22000 + 75 = 22075 points x 2 tenths =
//     44150 yen; the month's "#l" so far 150 + 416 + 60 = 626, and
//     44150 + 626 passes 44,400: the visit pays 44400 - 626 = "#l43774".
TEST_F(CopaymentRecompute, ACutVisitsPartsAreChargedAsTheVisitsOwnComputationCharged) {
  ASSERT_TRUE(files::MakeFolder(dir_.folder() + "k"));
  std::string chart = ChartBytes({{0, "k\\k9"}, {2, "佐々木　久"}, {9, "s40 1 1"}, {11, "130153"}, {14, "7(3)"},
                                  {16, "51136018"}, {17, "1234566"}, {22, "18"}},
                                 {{"うつ病", ' ', 25, 1, 10}}, "?0000000026 12");
  chart.replace(chart.find("%&"), 2,
                "%ﾃｽﾄ検査\r\n 133\r\nﾃｽﾄ検査2\r\n 20\r\nﾃｽﾄ検査3\r\n 22000\r\n&i0\r\ni2\r\ni4\r\n");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", chart));

  // The visits as the clerk computes and stores them.
  {
    ScopedOneLineAnswers confirmations({"", "", ""});
    OpenChosen("k9", "4 10 0");
    ASSERT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
    Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
    At("11 10 0");
    DialogDriver(*frame).Press(CM_END_SAME);
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i1:133_0"));
    modals.ExpectBox("公費外入力に移ります", IDYES);
    for (const auto& [text, answer] : {kNoManagement, kNoInfectionControl, kNoFeverRevisit})
      modals.ExpectBox(text, answer);
    DialogDriver(*frame).Press(CM_NON_PUBLIC);
    ASSERT_EQ(client->PublicExpenseMode, kNonPublicPart);
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i2:20_0"));
    Compute({});
    CloseWindow();
  }
  const std::string live = StoredRecordText("k\\k9");
  ASSERT_EQ(live,
            "?0000000026 12!4 10 0 #K#r0:75#l150?00000000"
            "!11 10 0 #K#i1:133_0#r0:75#l416?00000000\x04#G#i2:20_0#l60?00000000\x04\x1A");

  // Stored before the insurance changed to "7(3)" (when it was "8(2)", the
  // part after "#G" was 20 x 2 = 40 yen); the change marks the chart.
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k9", before));
  before.replace(0, 4, "k\\k9%");
  before.replace(before.find("#l60?"), 5, "#l40?");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k\\k9", before));

  ScopedOneLineAnswers confirmations({""});
  OpenChosen("k9", "18 10 0");
  EXPECT_EQ(std::string(client->Chart.recordText, static_cast<size_t>(client->StoredEnd)) + "\x04\x1A", live);

  ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#i3:22000_0"));
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!18 10 0 #K#i3:22000_0#r0:75#l43774?00000000\x04");
}

}  // namespace
