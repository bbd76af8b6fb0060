// A fixture that builds one chart's receipt twice, as the paper run prints it
// and as the claim run claims it, for a test to hold the page against the
// claim (claim_page_check.h).
#pragma once

#include "tests/eclaim/claim_page_check.h"
#include "tests/eclaim/claim_test_support.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "receipts/runs/chart_listing.h"

#include <string>
#include <vector>

class PageAndClaimTest : public ClaimTest {
protected:
  // The receipt's page as the paper run prints it (rows), and its records as
  // the claim run writes them into a file of kind (records).
  void PrintAndClaim(const std::string& chart, int kind) {
    ScopedModals modals;
    ReceiptEngine paper(host_);
    paper.SetClaimMonth(2026, 12);
    ASSERT_TRUE(paper.ReadChart(chart.c_str(), false));
    SplitThirdPayer(paper.State().Chart);  // as the runs read a chart
    std::string problems;
    paperResult = paper.BuildReceipt(problems, 0, 0);
    ASSERT_GE(paperResult, 0) << sjis::ToUtf8(problems);
    paperItems.clear();
    for (int i = 0; i < paper.Page().ItemCount; ++i) {
      const PageItem& item = paper.Page().Items[i];
      if (item.text) paperItems.push_back({item.x, item.y, std::string(item.text.get())});
    }
    paperProblems = paper.State().Problems;
    RecordingReceiptPrinter printer;
    ASSERT_TRUE(printer.PrintPage(paper.Page(), chart.c_str(), false));
    std::string problem;
    rows = claim_page::PrintedRows(printer.Jobs().front(), problem);
    ASSERT_EQ(problem, "");

    ScopedElectronicClaimMode mode;
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart.c_str(), false));
    SplitThirdPayer(engine.State().Chart);
    problems.clear();
    ASSERT_GE(engine.BuildReceipt(problems, 0, 0), 0) << sjis::ToUtf8(problems);
    writer.ClaimKind = kind;
    writer.OpenClaimFile();
    ASSERT_EQ(writer.WriteIrRecord(), 0);
    engine.State().DispensingPoints = ConstPoints("JDP", 0);
    const size_t before = writer.Bytes().size();
    writer.BurdenClass = '1';
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    EXPECT_EQ(engine.State().Totals.TotalPoints, writer.jsum) << "the lines add up to the receipt";
    records = writer.Bytes().substr(before);
  }

  // The programme's yen on the page's row of its payer (1 the first, 2 the
  // second) and in that payer's KO, and the page agreeing with the claim;
  // kos, when given, is how many KO the receipt has.
  void ExpectClaimedYen(long yen, int row = 1, size_t kos = 0) {
    EXPECT_EQ(rows[static_cast<size_t>(row)].burden, std::to_string(yen)) << "the page's row";
    const claim_page::ReadClaim claim = claim_page::ReadReceiptClaim(records);
    if (kos != 0) {
      ASSERT_EQ(claim.ko.size(), kos);
    }
    ASSERT_GE(claim.ko.size(), static_cast<size_t>(row));
    EXPECT_EQ(claim.ko[static_cast<size_t>(row) - 1][6], std::to_string(yen)) << sjis::ToUtf8(records);
    EXPECT_EQ(claim_page::Disagreements(rows, records), "") << sjis::ToUtf8(records);
  }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
  std::vector<claim_page::PageRow> rows;
  std::string records;
  // The paper's texts as placed (the form's page units) and what its build
  // told.
  struct PaperItem {
    int x, y;
    std::string text;
  };
  std::vector<PaperItem> paperItems;
  std::string paperProblems;
  int paperResult = 0;  // the paper build's warning bits
};
