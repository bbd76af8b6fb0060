// The files a stored or computed visit leaves: the money list of the month
// and the two statement files.
#include "record/money_list.h"
#include "record/statement_files.h"

#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<ChartBuffers> Patient() {
  auto chart = BlankChart("k\\k123(2412k\\k7)", "山田 太郎");
  PutText(chart->diseases[0], "高血圧症");
  PutText(chart->recordLines[0], "A 初診料");
  PutText(chart->recordLines[1], " 291");
  PutText(chart->pointers[0], "a0");
  return chart;
}

VisitTotals Totals(int points, int yen) {
  VisitTotals t;
  t[kTotalPoints] = points;
  t[kCopaymentYen] = yen;
  t[kCopaymentRounded] = yen / 10 * 10;
  return t;
}

// The first visit of the month starts the list with its heading and two
// empty lines; each visit adds its line, with the co-payment as stored; every
// other work folder then holds the same bytes.
TEST(MoneyList, EveryStoredVisitAddsItsLine) {
  ScopedSettings settings;
  TempFolder own, mirror;
  ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
  ASSERT_TRUE(settings.SetWorkFolder(1, mirror.folder()));
  ScopedModals modals;
  auto chart = Patient();
  EXPECT_EQ(MoneyListName(2026, 12), "mony2612.csv");
  ASSERT_TRUE(AppendMoneyCsv(nullptr, *chart, 2026, 12, 3, Totals(75, 225)));
  ASSERT_TRUE(AppendMoneyCsv(nullptr, *chart, 26, 12, 10, Totals(366, 1098)));
  std::string expected =
      "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n"
      ",3,山田 太郎,k123,75,225\r\n"
      ",10,山田 太郎,k123,366,1098\r\n";
  EXPECT_EQ(FileText(own.folder() + "mony2612.csv"), expected);
  EXPECT_EQ(FileText(mirror.folder() + "mony2612.csv"), expected);

  // A list an older program ended with 0x1A goes on after its text.
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "mony2612.csv", expected + "\x1A"));
  ASSERT_TRUE(AppendMoneyCsv(nullptr, *chart, 2026, 12, 11, Totals(75, 225)));
  EXPECT_EQ(FileText(own.folder() + "mony2612.csv"), expected + ",11,山田 太郎,k123,75,225\r\n");

  // A list that cannot be written is reported, and the caller is told.
  ASSERT_TRUE(settings.SetWorkFolder(0, own.folder() + "missing\\"));
  modals.ExpectBox("mony2612.csv ファイルに書き込めません。");
  EXPECT_FALSE(AppendMoneyCsv(nullptr, *chart, 2026, 12, 12, Totals(75, 225)));
}

TEST(StatementFiles, SummaryAndChartOfTheVisit) {
  TempFolder dir;
  ScopedCurrentFolder here(dir.path());
  ScopedModals modals;
  auto chart = Patient();
  StatementValues visit;
  visit.points[kConsultation] = 75;
  visit.points[kMedication] = 42;
  visit.points[kOther] = 3;
  visit.total = 120;
  visit.copayment = 360;
  StatementValues publicPart = visit;
  publicPart.copayment = 0;
  ASSERT_TRUE(WriteStatementSummary(nullptr, *chart, 2026, 12, 3, visit, &publicPart));
  EXPECT_EQ(FileText(dir.path() + "/meisai.txt"),
            "山田 太郎 様\r\n"
            "ファイルNO,日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,"
            "合計点,負担金\r\n"
            "k\\k123,2026年12月3日,75,0,0,42,0,0,0,0,0,0,3,120,360\r\n"
            "公費点数,日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,"
            "合計点,負担金\r\n"
            "k\\k123,2026年12月3日,75,0,0,42,0,0,0,0,0,0,3,120,0\r\n");

  std::string month = "?0000000026 12";
  std::string earlier = "!1 10 0 #a1:75?00000000";
  std::string current = "!3 10 0 #a1:75#l225?00000000\x04";
  PutRecordText(*chart, (month + earlier + current).c_str());
  ASSERT_TRUE(WriteStatementChart(nullptr, *chart, static_cast<int>((month + earlier).size())));
  std::string header = "k\\k123(2412k\\k7)\r\n";
  // A slot not in use is blank-filled, and written as it is.
  for (int i = 1; i < kHeaderFileLines; ++i) header += (i == 2 ? "山田 太郎" : std::string(kHeaderWidth - 1, ' ')) + "\r\n";
  EXPECT_EQ(FileText(dir.path() + "/meistemp"),
            header + "$高血圧症\r\n%A 初診料\r\n 291\r\n&a0\r\n!" + month + current + "\x1A");
}

}  // namespace
