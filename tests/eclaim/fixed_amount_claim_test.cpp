// A programme that charges a fixed amount a visit is claimed for what the
// daily record charged the patient, visit by visit: the page's row of the
// programme and its KO carry the sum of the visits' "#l" items (their parts
// before "#G"), not the amount times the days. The patients and their
// figures, worked out by hand, are in fixed_amount_patients.h.
#include "tests/eclaim/claim_page_check.h"
#include "tests/eclaim/claim_test_support.h"
#include "tests/eclaim/fixed_amount_patients.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"

namespace {

using namespace claim_page;

class FixedAmountClaim : public ClaimTest {
protected:
  // The receipt's page as the paper run prints it, and its records as the
  // claim run writes them.
  void PrintAndClaim(const std::string& chart) {
    ScopedModals modals;
    ReceiptEngine paper(host_);
    paper.SetClaimMonth(2026, 12);
    ASSERT_TRUE(paper.ReadChart(chart.c_str(), false));
    std::string problems;
    ASSERT_GE(paper.BuildReceipt(problems, 0, 0), 0) << sjis::ToUtf8(problems);
    RecordingReceiptPrinter printer;
    ASSERT_TRUE(printer.PrintPage(paper.Page(), chart.c_str(), false));
    std::string problem;
    rows = PrintedRows(printer.Jobs().front(), problem);
    ASSERT_EQ(problem, "");

    ScopedElectronicClaimMode mode;
    ReceiptEngine engine(host_);
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart.c_str(), false));
    problems.clear();
    ASSERT_GE(engine.BuildReceipt(problems, 0, 0), 0) << sjis::ToUtf8(problems);
    ClaimWriter writer(engine);
    writer.ClaimKind = kClaimShaho;
    writer.OpenClaimFile();
    ASSERT_EQ(writer.WriteIrRecord(), 0);
    engine.State().DispensingPoints = ConstPoints("JDP", 0);
    const size_t before = writer.Bytes().size();
    writer.BurdenClass = '1';
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    records = writer.Bytes().substr(before);
  }

  std::vector<PageRow> rows;
  std::string records;
};

TEST_F(FixedAmountClaim, ThePageAndTheClaimCarryWhatTheVisitsWereCharged) {
  const fixed_amount::ScopedRows programmes;
  for (const fixed_amount::Patient& p : fixed_amount::Patients()) {
    SCOPED_TRACE(p.why);
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
    EXPECT_EQ(stored, p.charged) << "the daily record's charges";
    EXPECT_EQ(fixed_amount::ChargedBeforeNonPublicParts(stored), p.yen);

    ASSERT_NO_FATAL_FAILURE(PrintAndClaim(p.chart));
    EXPECT_EQ(rows[static_cast<size_t>(p.row)].burden, std::to_string(p.yen)) << "the page's row";
    const ReadClaim claim = ReadReceiptClaim(records);
    ASSERT_GE(claim.ko.size(), static_cast<size_t>(p.row));
    EXPECT_EQ(claim.ko[static_cast<size_t>(p.row) - 1][6], std::to_string(p.yen)) << sjis::ToUtf8(records);
    EXPECT_EQ(Disagreements(rows, records), "") << sjis::ToUtf8(records);
  }
}

}  // namespace
