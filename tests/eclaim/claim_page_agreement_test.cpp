// Every receipt of a month, its printed page against its claim: the
// receipt is built as the paper run builds it and printed on a recording
// printer, and built again as the claim run builds it and claimed. The page
// and the claim must say the same, receipt by receipt (claim_page_check.h):
// the insurance row's points and days are HO's; each public payer's row
// holds its KO's points, days and burden, and a row without a payer is
// blank; a programme of a fixed amount a visit is claimed for the yen the
// daily record charged; the lines of the burden classes that name a payer add up to its
// record's points, whether a reader takes each line's class or the class of
// the line that opened its section; and GO counts the HO and KO records of
// the file. The demo month, and a varied clinic whose patients include
// receipts with two public payers, with and without an insurer.
#include "bench/varied_clinic.h"
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "receipts/runs/receipt_print.h"
#include "tests/eclaim/claim_page_check.h"
#include "tests/eclaim/claim_test_support.h"
#include "tests/eclaim/fixed_amount_patients.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace claim_page;

class ClaimPageAgreement : public ClaimTest {
protected:
  // Builds, prints and claims each chart; the number of receipts compared,
  // and how many of them had two public payers.
  struct Compared {
    int receipts = 0;
    int twoPayersWithInsurer = 0;
    int twoPayersAlone = 0;
    int withPart = 0;           // months with a separate public-expense part
    int partAndOutside = 0;     // whose claim holds lines inside it and outside it
    int fixedAmount = 0;        // of a programme charging a fixed amount a visit
  };
  Compared CompareAll(const std::vector<std::string>& charts) {
    Compared compared;
    RecordingReceiptPrinter printer;
    for (const std::string& chart : charts) {
      SCOPED_TRACE(chart);
      ScopedModals modals;
      // The paper run's receipt, printed.
      paper.SetClaimMonth(2026, 12);
      if (!paper.ReadChart(chart.c_str(), false)) continue;
      const int kind = ClaimKindOf(paper);
      if (kind == kClaimNone || kind == kClaimRosai) continue;
      std::string problems;
      if (paper.BuildReceipt(problems, 0, 0) < 0) continue;
      if (paper.State().Form.RosaiReceipt || paper.State().Form.JibaiReceipt) continue;
      printer.Clear();
      EXPECT_TRUE(printer.PrintPage(paper.Page(), chart.c_str(), false));
      if (printer.Jobs().empty()) continue;
      std::string problem;
      const std::vector<PageRow> rows = PrintedRows(printer.Jobs().front(), problem);
      EXPECT_EQ(problem, "");
      if (!problem.empty()) continue;

      // The claim run's receipt, claimed.
      ScopedElectronicClaimMode mode;
      claim.SetClaimMonth(2026, 12);
      EXPECT_TRUE(claim.ReadChart(chart.c_str(), false));
      problems.clear();
      EXPECT_GE(claim.BuildReceipt(problems, 0, 0), 0) << "the paper run built it: " << sjis::ToUtf8(problems);
      std::unique_ptr<ClaimWriter>& w = files_[kind];
      if (!w) {
        w = std::make_unique<ClaimWriter>(claim);
        w->ClaimKind = kind;
        w->OpenClaimFile();
        EXPECT_EQ(w->WriteIrRecord(), 0);
      }
      claim.State().DispensingPoints = ConstPoints("JDP", 0);
      const size_t before = w->Bytes().size();
      w->BurdenClass = '1';
      EXPECT_EQ(w->WritePatientClaim(), 0);
      EXPECT_EQ(w->jsum, claim.State().Totals.TotalPoints) << "the lines add up to the receipt";
      const std::string records = w->Bytes().substr(before);
      ++compared.receipts;
      const ReadClaim read = ReadReceiptClaim(records);
      if (read.ko.size() == 2) ++(read.ho.empty() ? compared.twoPayersAlone : compared.twoPayersWithInsurer);
      if (claim.State().PublicPartSeparate) {
        ++compared.withPart;
        if (read.byLine.size() > 1) ++compared.partAndOutside;
      }
      EXPECT_EQ(Disagreements(rows, records), "") << sjis::ToUtf8(records);
      // Each line claims the uses of its own days.
      EXPECT_EQ(DayRowProblems(records), "") << sjis::ToUtf8(records);
      // The yen of such a programme are what the daily record charged: the
      // "#l" items of every visit, both parts of a visit cut at "#G" (the
      // clinics' programmes of a fixed amount pay for the whole month, the
      // part after "#G" included). Only the payer that
      // carries the burden fills its KO's field.
      if (fixed_amount::FixedAmountRowOf(paper.State().Chart)) {
        ++compared.fixedAmount;
        long claimed = 0;
        for (const auto& ko : read.ko) claimed += Amount(ko[6]);
        EXPECT_EQ(claimed, fixed_amount::ChargedInMonth(
                               fixed_amount::MonthText(paper.State().Chart.recordText)))
            << sjis::ToUtf8(records);
      }
    }
    return compared;
  }

  // Each file's GO counts its HO and KO records; the file reads as a payer
  // reads it.
  void FinishFiles() {
    for (auto& [kind, w] : files_) {
      ScopedModals modals;
      modals.ExpectBox("jcsv ファイルは出来ました。");
      ASSERT_EQ(w->FinishClaimFile(99), 0);
      long payers = 0;
      std::string go;
      for (const std::string& record : Records(w->Bytes())) {
        payers += record.compare(0, 3, "HO,") == 0 || record.compare(0, 3, "KO,") == 0;
        if (record.compare(0, 3, "GO,") == 0) go = record;
      }
      EXPECT_EQ(go, "GO," + std::to_string(payers) + "," + std::to_string(w->ClaimGrandTotal) + ",99") << kind;
      EXPECT_EQ(CheckClaimFile(w->Bytes()), "") << kind;
    }
  }

  ReceiptEngine paper{host_};
  ReceiptEngine claim{host_};
  std::map<int, std::unique_ptr<ClaimWriter>> files_;
};

TEST_F(ClaimPageAgreement, EveryDemoReceiptsPageAgreesWithItsClaim) {
  const Compared compared = CompareAll(DemoClaimCharts());
  EXPECT_GE(compared.receipts, 18) << "the demo month's receipts were not built";
  FinishFiles();
}

// The month's end of a clinic with receipts of two public payers of both
// kinds: 生活保護 with a specific disease's programme beside it (no insurer),
// and a 国保 patient with the city's programme beside a first payer, whose
// programme is the whole month or, with law 51, a part of it.
TEST_F(ClaimPageAgreement, AVariedClinicsReceiptsWithTwoPublicPayersAgreeWithTheirClaims) {
  VariedClinic clinic;
  std::string error;
  {
    ScopedModals quiet;
    ASSERT_TRUE(MakeVariedClinic(dir_.folder(), 400, 62, clinic, error, VariedClinicOptions{60})) << error;
  }
  const Compared compared = CompareAll(clinic.paths);
  EXPECT_GE(compared.receipts, clinic.receipts * 9 / 10);
  EXPECT_GE(compared.twoPayersAlone, 5);
  EXPECT_GE(compared.twoPayersWithInsurer, 10);
  FinishFiles();
}

// The month's end of a clinic whose patients of a specific disease's
// programme (51) have a public part in their month: every visit opened with
// "#K", some without it, some cut at 公費外 with a drug group used on both
// sides; 51 alone beside the insurer, beside the city's 88, and 生活保護
// with 51 in either order. The page and the claim agree receipt by receipt,
// and each payer's record is the sum of the lines whose class names it.
TEST_F(ClaimPageAgreement, AVariedClinicsMonthsWithAPublicPartAgreeWithTheirClaims) {
  VariedClinic clinic;
  std::string error;
  VariedClinicOptions options;
  options.secondPayerPercent = 50;
  options.publicPartPercent = 80;
  options.folders = "dhjk";
  options.feesBeforePartPercent = 40;
  options.repeatedExaminationPercent = 30;
  {
    ScopedModals quiet;
    ASSERT_TRUE(MakeVariedClinic(dir_.folder(), 300, 71, clinic, error, options)) << error;
  }
  const Compared compared = CompareAll(clinic.paths);
  EXPECT_GE(compared.receipts, clinic.receipts * 9 / 10);
  EXPECT_GE(compared.withPart, 20);
  EXPECT_GE(compared.partAndOutside, 15);
  EXPECT_GE(compared.twoPayersAlone, 5);
  FinishFiles();
}

// The month's end of a clinic whose table pays the 12-lead ECG at 90 % from
// its second use in the month (its table file marked so) and whose patients
// repeat examination groups of several items with it, some inside or
// across a public part: the page and the claim carry the same points on
// every receipt, and every claim file is made.
TEST_F(ClaimPageAgreement, AVariedClinicsRepeatedExaminationGroupsAgreeWithTheirClaims) {
  VariedClinic clinic;
  std::string error;
  VariedClinicOptions options;
  options.secondPayerPercent = 50;
  options.publicPartPercent = 80;
  options.repeatedGroupPercent = 60;
  {
    ScopedModals quiet;
    ASSERT_TRUE(MakeVariedClinic(dir_.folder(), 300, 83, clinic, error, options)) << error;
  }
  std::string table;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "inspect.yak", table));
  EXPECT_EQ(table.substr(table.find("\r\necg12 ") + 2, 32), "ecg12                          t") << "the file is marked";
  // Charts whose month repeats such a group, some inside a public part.
  int repeated = 0;
  for (const std::string& path : clinic.paths) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(path, bytes));
    for (const char* group : {"\r\necg12 hba1c \r\n 179t", "\r\nhba1c ecg12 \r\n 179t",
                              "\r\necg12 crp hba1c \r\n 195t"})
      if (bytes.find(group) != std::string::npos) ++repeated;
  }
  EXPECT_GE(repeated, 30);
  const Compared compared = CompareAll(clinic.paths);
  EXPECT_GE(compared.receipts, clinic.receipts * 9 / 10);
  EXPECT_GE(compared.withPart, 5);
  FinishFiles();
}

// The month's end of the demo clinic with patients of programmes that
// charge a fixed amount a visit (fixed_amount_patients.h): a visit limit
// reached, one not reached, shares below the amount, and the programme
// beside a specific disease's with a public part. Each is claimed and
// printed for the yen the daily record charged its visits.
TEST_F(ClaimPageAgreement, AClinicsPatientsOfAFixedAmountAVisitAreClaimedWhatTheyWereCharged) {
  const fixed_amount::ScopedRows programmes;
  for (const fixed_amount::Patient& p : fixed_amount::Patients()) {
    std::string stored;
    ASSERT_NO_FATAL_FAILURE(fixed_amount::Write(dir_.folder(), p, stored));
  }
  const Compared compared = CompareAll(DemoClaimCharts());
  EXPECT_GE(compared.receipts, 18 + 5);
  EXPECT_EQ(compared.fixedAmount, 5);
  EXPECT_GE(compared.withPart, 2);
  FinishFiles();
}

}  // namespace
