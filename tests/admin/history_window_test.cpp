// The history window on a year of k1 of the demo: closed months packed below
// the system folder as the month change leaves them (charts followed by
// 0x03 in YYMM\k\k1), this month in the own work folder, and the laboratory
// result blocks the import leaves at the end of the record lines.
#include "admin/history_window.h"
#include "admin/history_year.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string WithRecord(const std::string& chart, const std::string& recordText) {
  size_t at = chart.find("\r\n!");
  return chart.substr(0, at + 3) + recordText + "\x1A";
}
std::string WithTrailing(const std::string& chart, const std::string& lines) {
  size_t amp = chart.find("\r\n&");
  return chart.substr(0, amp + 2) + lines + chart.substr(amp + 2);
}

class HistoryWindow : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, own.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetSystemFolder(own.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    const std::string k1 = FileText(std::string(MOK_DEMO) + "/k/k1");
    Pack("2603", WithTrailing(WithRecord(k1, "?0000000026 3!5 10 0 #p1*28;84:11#i1:63_9#r01:75:52?00100001\x04"),
                              "140 48 150 22 \r\n*i1 26 3 5\r\n"));
    Pack("2606", WithTrailing(WithRecord(k1, "?0000000026 6!10 10 0 #i1:63_9?00100001!24 9 0 #p1*28;84:11?00100001\x04"),
                              "152 - 190 30 \r\n*i1 26 6 10\r\n"));
    // A block that reports two of the four items only.
    Pack("2609", WithTrailing(WithRecord(k1, "?0000000026 9!2 10 0 #i1:63_9?00100001\x04"),
                              "145 52 \r\n*i1 26 9 2\r\n"));
    Pack("2610", WithRecord(k1, "?0000000026 10"));
    ASSERT_TRUE(files::ReplaceFile(own.folder() + "k\\k1", WithTrailing(k1, "142 51 160 24 \r\n*i1 26 12 2\r\n")));
    // Men's range first, women's after it.
    ASSERT_TRUE(files::ReplaceFile(own.folder() + "nval", "tg                            30 149\r\n"
                                                          "tg                            30 120\r\n"
                                                          "alt                           4 40\r\n"));
  }
  void Pack(const std::string& yymm, const std::string& chart) {
    ASSERT_TRUE(WriteExactFile(own.path() + "/" + yymm + "/k/k1", chart + "\x03"));
  }

  TempFolder own;
  ScopedSettings settings;
  ScopedProgramState programState;
  clock_source::ScopedPin clock{2026, 12, 15, 10, 0};
};

// The year from the packs and the work folder: diseases once, a row per
// month, and the examination table byte for byte.
TEST_F(HistoryWindow, AYearOfTheArchiveAndTheWorkFolder) {
  HistoryYear year;
  ASSERT_TRUE(year.Read(nullptr, "k1"));
  EXPECT_EQ(year.Diseases(), (std::vector<std::string>{"高血圧症                                c19 4  10",
                                                       "脂質異常症                              c21 6  3"}));
  EXPECT_EQ(year.MonthRows(), (std::vector<std::string>{
                                  " 1 月   ", " 2 月   ", " 3 月    1日  p1 i1 ", " 4 月   ", " 5 月   ",
                                  " 6 月    2日  i1 p1 ", " 7 月   ", " 8 月   ", " 9 月    1日  i1 ",
                                  "10 月    0日  ", "11 月   ", "12 月    2日  p1 i1 "}));
  EXPECT_EQ(year.KindsInChart(), "pia");
  EXPECT_EQ(year.KindList('p'), (std::vector<std::string>{"p1:", "\tｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t",
                                                          "\tｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1t", "\t 3点"}));
  ASSERT_TRUE(year.WriteExamCsv());
  EXPECT_EQ(FileText(own.folder() + "xdata.csv"),
            "佐藤　和夫 様  検査データ,,,,\r\n\r\n\r\n"
            ",ldl-ｺﾚｽﾃﾛｰﾙ,hdl-ｺﾚｽﾃﾛｰﾙ,tg,alt\r\n\r\n"
            "2026/3/5,140.0,48.0,150.0,22.0\r\n"
            "2026/6/10,152.0,,190.0,30.0\r\n"
            "2026/9/2,145.0,52.0;;\r\n"
            "2026/12/2,142.0,51.0,160.0,24.0\r\n");
}

// Another year is read whole from the packs; a month row too long for one
// line goes on below eight blanks.
TEST_F(HistoryWindow, AnotherYearAndALongMonthRow) {
  std::string items;
  for (int i = 1; i <= 30; ++i) items += "#t" + std::to_string(i) + ":5";
  const std::string k1 = FileText(std::string(MOK_DEMO) + "/k/k1");
  ASSERT_TRUE(WriteExactFile(own.path() + "/2511/k/k1", WithRecord(k1, "?0000000025 11!4 9 0 " + items + "?0\x04") + "\x03"));
  HistoryYear year;
  ASSERT_TRUE(year.Read(nullptr, "25k1"));
  const auto& rows = year.MonthRows();
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[10], "11 月    1日  t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11 t12 t13 t14 t15 ");
  EXPECT_EQ(rows[11], "        t16 t17 t18 t19 t20 t21 t22 t23 t24 t25 t26 t27 t28 t29 ");
  EXPECT_EQ(rows[12], "        t30 ");
  EXPECT_EQ(rows[13], "12 月   ");
  for (const std::string& row : rows) EXPECT_LE(row.size(), HistoryYear::kRowWidth);
  EXPECT_TRUE(year.ResultLines().empty());
}

// The window: its table, a column chosen, the item's bar graph against the
// men's range (saved as a picture to look at), back to the table and the
// list; "終了" in the list closes it.
TEST_F(HistoryWindow, TheTableAndTheGraphOfAnItem) {
  ScopedModals modals;
  auto* client = new HistWindowCl("k1");
  auto frame = std::make_unique<HistWindow>(nullptr, client);
  ASSERT_TRUE(frame->Create());
  frame->Show();
  EXPECT_EQ(FileText(own.folder() + "xdata.csv").substr(0, 10), "佐藤　和夫");
  frame->SendMessage(WM_COMMAND, 292);
  ASSERT_EQ(client->CurrentView(), HistWindowCl::View::kTable);
  const auto& table = client->Table();
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(table.rows[3], (std::vector<std::string>{"2026/9/2", "145.0", "52.0", "", ""}));

  const auto& edges = client->ColumnEdges();
  ASSERT_EQ(edges.size(), 6u);
  client->EvLButtonDown(0, TPoint{edges[3] + 2, 40});
  EXPECT_EQ(client->CurrentView(), HistWindowCl::View::kColumnChosen);
  EXPECT_EQ(client->ChosenColumn(), 3);
  client->EvLButtonDown(0, TPoint{5, 5});
  ASSERT_EQ(client->CurrentView(), HistWindowCl::View::kGraph);
  const TBitmap* graph = client->Picture();
  ASSERT_NE(graph, nullptr);
  const char* keep = std::getenv("MOK_KEEP_PICTURES");
  if (keep) {
    EXPECT_TRUE(graph->SaveAs(std::string(keep) + "/history-graph-tg.png"));
  }
  // Scale 298 (twice the men's 149): the upper limit at 240, the lower at
  // 368; a bar of 190 from 196 down to the base line at 400.
  EXPECT_EQ(graph->GetPixel(1000, 400), RGB(0, 0, 0));
  EXPECT_EQ(graph->GetPixel(1000, 240), RGB(0, 0, 255));
  EXPECT_EQ(graph->GetPixel(1000, 368), RGB(0, 0, 255));
  EXPECT_EQ(graph->GetPixel(147, 300), RGB(255, 0, 255));  // the bar of 6/10 (x 140)
  EXPECT_EQ(graph->GetPixel(147, 150), RGB(255, 255, 255));
  // 9/2 has no tg: 12/2 stands in the third place.
  EXPECT_EQ(graph->GetPixel(217, 300), RGB(255, 0, 255));
  EXPECT_EQ(graph->GetPixel(287, 300), RGB(255, 255, 255));

  client->EvLButtonDown(0, TPoint{5, 5});
  EXPECT_EQ(client->CurrentView(), HistWindowCl::View::kTable);
  frame->SendMessage(WM_COMMAND, 222);
  EXPECT_EQ(client->CurrentView(), HistWindowCl::View::kList);
}

// A woman takes the second line of her item; an item with one line serves
// both; an item without a line has no range.
TEST(HistoryReference, MenAndWomenLines) {
  const std::string nval = "tg                            30 149\r\ntg                            30 120\r\n"
                           "alt                           4 40\r\n";
  struct Case {
    const char* item;
    bool female;
    double lower, upper;
  } cases[] = {{"tg", false, 30, 149}, {"tg", true, 30, 120}, {"alt", true, 4, 40}, {"ast", false, 0, 0}};
  for (const Case& c : cases) {
    ReferenceRange r = ReadReferenceRange(nval, c.item, c.female);
    EXPECT_EQ(r.lower, c.lower) << c.item;
    EXPECT_EQ(r.upper, c.upper) << c.item;
  }
}

}  // namespace
