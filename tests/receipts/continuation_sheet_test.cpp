// Continuation sheets take the remark lines the receipt had no room for,
// sheet by sheet, and end when none is left or the form has no row for them.
#include "receipts/runs/receipt_print.h"

#include <algorithm>

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "platform/files.h"
#include "tests/receipts/print_run_support.h"

namespace {

class ContinuationSheets : public DemoReceipts {
protected:
  void Lines(int count) {
    Remarks& r = engine.State().RemarkText;
    r.Reset();
    for (int i = 1; i <= count; ++i) ASSERT_TRUE(r.Add(("1" + std::to_string(i) + " 摘要" + std::to_string(i)).c_str()));
    r.RowsPrinted = 1;  // line 0 is never used
    r.PendingSheets = 1;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Placed& p : Items()) texts.push_back(p.text);
    return texts;
  }
};

TEST_F(ContinuationSheets, RemarkLinesFillTheSheetsRowsUntilNoneRemain) {
  Form("R0 0 100 10 0 40 0\r\nR1 0 200 10 0 40 0\r\nR2 0 300 10 0 40 1\r\n");
  Lines(3);
  EXPECT_EQ(DrawContinuationSheet(engine), 1);
  // The row with an option is not a remark row of the sheets.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"11", "摘要1", "12", "摘要2"}));
  EXPECT_EQ(Items()[1].x, 40);
  EXPECT_EQ(DrawContinuationSheet(engine), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"13", "摘要3"}));
}

TEST_F(ContinuationSheets, AFormWithoutRemarkRowsEndsTheSheetsInsteadOfPrintingBlankOnes) {
  Form("x0 0 100 10 50 70 0\r\n");
  Lines(4);
  Settings.printerdisable = 0;
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing(engine, printer);
  EXPECT_EQ(printing.PrintContinuationSheets(true), 1);
  EXPECT_EQ(engine.State().RemarkText.PendingSheets, 0);
  EXPECT_EQ(printing.SheetCount, 1);
  EXPECT_NE(s.Problems.find("続紙に摘要を書く欄がありません"), std::string::npos);
}

}  // namespace

namespace {

// With printerDLG=1 the first receipt of a window offers the print dialog
// and later ones do not; every continuation sheet offers it; with printing
// switched off nothing is printed, but the receipt is still tallied.
TEST_F(ContinuationSheets, ThePrintDialogComesWithTheFirstReceiptAndWithEverySheet) {
  std::snprintf(Settings.extra, sizeof Settings.extra, "%s", "\r\nprinterDLG=1\r\n");
  Settings.printerdisable = 0;
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing(engine, printer);
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  std::string problems;
  EXPECT_EQ(printing.PrintReceipt("a2", TallyFile::kOrdinary, problems), 1);
  EXPECT_EQ(printing.PrintReceipt("a2", TallyFile::kOrdinary, problems), 1);
  EXPECT_EQ(printer.DialogsAsked(), 1);
  Form("R0 0 100 10 0 40 0\r\n");
  Lines(2);
  EXPECT_EQ(printing.PrintContinuationSheets(false), 2);
  EXPECT_EQ(printer.DialogsAsked(), 3);

  Settings.printerdisable = 1;
  EXPECT_EQ(printing.PrintReceipt("a2", TallyFile::kOrdinary, problems), 0);
  EXPECT_EQ(printer.Jobs().size(), 4u);
  std::string tally;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "zsyukei", tally));
  EXPECT_EQ(tally.size(), 3u * 101u);
  EXPECT_EQ(problems, "");
}

}  // namespace

namespace {

// In prefecture 40 a welfare payer's receipt is printed in the prefecture's
// variant (switched by digits after "#" in the spare flags): a 国保 receipt
// only in the variant, a 社保 receipt also as it is; tallied once.
TEST_F(ContinuationSheets, WelfarePayersOfPrefecture40GetTheVariant) {
  Settings.ken = 40;
  Settings.printerdisable = 0;
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing(engine, printer);
  std::string problems;
  ASSERT_GE(Build("h1"), 0) << Utf8Out();
  ASSERT_EQ(PublicExpenseClass("81137010"), kPublicWelfare);
  EXPECT_EQ(printing.PrintReceipt("h1", TallyFile::kOrdinary, problems), 1);
  EXPECT_EQ(ChartHeader(s.Chart).SpareFlags(), "#45");
  ASSERT_GE(Build("b4"), 0) << Utf8Out();
  EXPECT_EQ(printing.PrintReceipt("b4", TallyFile::kOrdinary, problems), 2);
  EXPECT_EQ(ChartHeader(s.Chart).SpareFlags(), "#1234567");
  std::string tally;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "zsyukei", tally));
  EXPECT_EQ(tally.size(), 2u * 101u);
}

}  // namespace

namespace {

std::vector<std::string> PageTexts(const RecordingReceiptPrinter::Job& job) {
  std::vector<std::string> texts{job.title};
  for (const DrawnItem& item : job.texts)
    texts.push_back(std::to_string(item.x) + "," + std::to_string(item.y) + " " + sjis::ToUtf8(item.text));
  return texts;
}

// A receipt kept for a later print prints as it would have printed at once:
// its page with the run's place put in where the build had the marker, its
// tally line, and its continuation sheets. Shown meanwhile, the page holds
// the receipt itself, with the chart's own line, not its last sheet.
TEST_F(ContinuationSheets, AKeptReceiptPrintsAsItWouldHavePrintedAtOnce) {
  Settings.printerdisable = 0;
  const std::string marker = "\x01\x01", label = "  1/3  7/40";
  auto build = [this](const std::string& line10) {
    Form("H0 0 50 10 0 40 0\r\nR0 0 100 10 0 40 0\r\nR1 0 200 10 0 40 0\r\n");
    engine.Page().ContinuousFlag = 1;
    ASSERT_TRUE(engine.ReadChart("a2", true));
    ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(HeaderLine::CardValidity, line10));
    ASSERT_EQ(engine.BuildReceipt(out, 0, 0), 0) << Utf8Out();
    Lines(5);
  };
  RecordingReceiptPrinter atOnce, later;
  std::string problems;
  build(label);
  const std::string title(ChartHeader(engine.State().Chart).ChartName());
  {
    ReceiptPrinting printing(engine, atOnce);
    EXPECT_EQ(printing.PrintReceipt(title.c_str(), TallyFile::kOrdinary, problems), 1);
    EXPECT_EQ(printing.PrintContinuationSheets(false), 3);
  }
  ASSERT_EQ(atOnce.Jobs().size(), 4u);

  build(marker);
  ReceiptPrinting printing(engine, later);
  KeptReceipt kept;
  ASSERT_TRUE(printing.KeepForLater(kept, marker));
  EXPECT_EQ(kept.sheets.size(), 4u);
  EXPECT_TRUE(Texts().empty());
  printing.ShowKept(kept, "own");
  std::vector<std::string> receipt;
  const KeptReceipt::Sheet& sheet = kept.sheets.front();
  const char* next = sheet.texts.c_str();
  for (size_t k = 0; k + 2 < sheet.places.size(); ++k) {
    if (!sheet.hasText[k]) continue;
    std::string text = next;
    next += text.size() + 1;
    if (text.find_first_not_of(' ') == std::string::npos) continue;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, marker) == 0) text.replace(text.size() - 2, 2, "own");
    receipt.push_back(text);
  }
  EXPECT_EQ(Texts(), receipt);
  EXPECT_EQ(std::count_if(receipt.begin(), receipt.end(),
                          [](const std::string& t) { return t.size() >= 3 && t.compare(t.size() - 3, 3, "own") == 0; }),
            1);

  EXPECT_TRUE(printing.CanPrintKept(kept));
  EXPECT_EQ(printing.PrintKept(kept, title.c_str(), label, TallyFile::kOrdinary, problems), 4);
  EXPECT_FALSE(printing.CanPrintKept(kept));
  ASSERT_EQ(later.Jobs().size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(PageTexts(later.Jobs()[i]), PageTexts(atOnce.Jobs()[i])) << "sheet " << i;
  std::string tally;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "zsyukei", tally));
  ASSERT_EQ(tally.size(), 2u * 101u);
  EXPECT_EQ(tally.substr(0, 101), tally.substr(101));
  EXPECT_EQ(problems, "");
}

}  // namespace
