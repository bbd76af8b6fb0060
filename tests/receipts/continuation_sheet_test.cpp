// Continuation sheets take the remark lines the receipt had no room for,
// sheet by sheet, and end when none is left or the form has no row for them.
#include "receipts/receipt_print.h"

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
