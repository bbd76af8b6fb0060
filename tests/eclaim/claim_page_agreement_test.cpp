// Every receipt of the demo month, its printed page against its claim: the
// receipt is built as the paper run builds it and printed on a recording
// printer, and built again as the claim run builds it and claimed; the
// page's rows of 療養の給付 are read from what the printer drew, found by
// their printed labels ("保険", "公費①", "公費②") and columns ("請求",
// "一部負担金額"). The page and the claim must say the same: the insurance
// row's points are HO's; each public payer's row holds its KO's points and
// burden, and a row without a payer is blank; the lines of the burden
// classes a public payer pays add up to its KO's points; and GO counts the
// HO and KO records of the file.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "receipts/runs/receipt_print.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A number field as a number: blank, empty and 0 alike.
long Amount(const std::string& text) { return std::atol(text.c_str()); }

// One row of 療養の給付 as the printer drew it.
struct PageRow {
  std::string points, burden;  // the texts, trimmed; empty when none
};

// The rows 保険, 公費① and 公費② of a printed page.
std::vector<PageRow> PrintedRows(const RecordingReceiptPrinter::Job& job, std::string& problem) {
  const char* labels[] = {"保険", "公費①", "公費②"};
  int claimX = 0, burdenX = 0;
  bool columns[2] = {};
  std::vector<DrawnItem> texts;
  for (const DrawnItem& t : job.texts) texts.push_back(t);
  for (const DrawnItem& t : texts) {
    if (t.text == "請求") claimX = t.x, columns[0] = true;
    if (t.text == "一部負担金額") burdenX = t.x, columns[1] = true;
  }
  if (!columns[0] || !columns[1]) {
    problem = "the page has no column heads";
    return {};
  }
  std::vector<PageRow> rows;
  for (const char* label : labels) {
    // The row's label: the one drawn left of the columns (the days' row
    // labels share the words).
    const DrawnItem* at = nullptr;
    for (const DrawnItem& t : texts)
      if (t.text == label && t.x < claimX && (!at || t.y != at->y)) at = &t;
    if (!at) {
      problem = std::string("no row ") + label;
      return {};
    }
    PageRow row;
    for (const DrawnItem& t : texts) {
      if (t.y != at->y || &t == at) continue;
      std::string text = t.text;
      text.erase(0, text.find_first_not_of(' '));
      if (text.empty()) continue;
      if (t.x >= claimX && t.x < burdenX) row.points += text;
      else if (t.x >= burdenX) row.burden += text;
    }
    rows.push_back(row);
  }
  return rows;
}

class ClaimPageAgreement : public ClaimTest {
protected:
  ReceiptEngine paper{host_};
  ReceiptEngine claim{host_};
};

TEST_F(ClaimPageAgreement, EveryDemoReceiptsPageAgreesWithItsClaim) {
  RecordingReceiptPrinter printer;
  std::map<int, std::unique_ptr<ClaimWriter>> files;
  int compared = 0;
  for (const std::string& chart : DemoClaimCharts()) {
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
    ASSERT_TRUE(printer.PrintPage(paper.Page(), chart.c_str(), false));
    std::string problem;
    const std::vector<PageRow> rows = PrintedRows(printer.Jobs().front(), problem);
    ASSERT_EQ(problem, "");

    // The claim run's receipt, claimed.
    ScopedElectronicClaimMode mode;
    claim.SetClaimMonth(2026, 12);
    ASSERT_TRUE(claim.ReadChart(chart.c_str(), false));
    problems.clear();
    ASSERT_GE(claim.BuildReceipt(problems, 0, 0), 0) << "the paper run built it: " << sjis::ToUtf8(problems);
    std::unique_ptr<ClaimWriter>& w = files[kind];
    if (!w) {
      w = std::make_unique<ClaimWriter>(claim);
      w->ClaimKind = kind;
      w->OpenClaimFile();
      ASSERT_EQ(w->WriteIrRecord(), 0);
    }
    claim.State().DispensingPoints = ConstPoints("JDP", 0);
    const size_t before = w->Bytes().size();
    w->BurdenClass = '1';
    ASSERT_EQ(w->WritePatientClaim(), 0);
    ++compared;

    std::vector<std::vector<std::string>> ho, ko;
    std::map<char, long> classPoints;
    for (const std::string& record : Records(w->Bytes().substr(before))) {
      const std::vector<std::string> f = SplitClaimFields(record);
      if (f[0] == "HO") ho.push_back(f);
      if (f[0] == "KO") ko.push_back(f);
      if ((f[0] == "SI" || f[0] == "IY" || f[0] == "TO") && !f[5].empty()) {
        long points = Amount(f[5]) * Amount(f[6]);
        if (f[3] == "630010002") points = -points;  // the multi-drug reduction
        classPoints[f[2][0]] += points;
      }
    }
    // The insurance row.
    if (ho.empty()) {
      EXPECT_EQ(rows[0].points, "") << "no insurer, no insurance row";
    } else {
      EXPECT_EQ(Amount(rows[0].points), Amount(ho[0][5])) << "保険 = HO";
      EXPECT_FALSE(rows[0].points.empty());
    }
    // Each public payer's row, and the rows of payers the receipt has not.
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
      const PageRow& row = rows[k + 1];
      if (k < ko.size()) {
        EXPECT_EQ(Amount(row.points), Amount(ko[k][5])) << "公費 row " << k + 1 << " = KO points";
        EXPECT_FALSE(row.points.empty()) << "公費 row " << k + 1;
        EXPECT_EQ(Amount(row.burden), Amount(ko[k][6])) << "公費 row " << k + 1 << " = KO burden";
      } else {
        EXPECT_EQ(row.points + row.burden, "") << "公費 row " << k + 1 << " without a payer";
      }
    }
    // The lines each public payer pays a part of.
    const std::map<char, std::set<size_t>> paidBy = {{'2', {0}}, {'3', {1}}, {'4', {0, 1}}, {'5', {0}}};
    for (size_t k = 0; k < ko.size(); ++k) {
      long sum = 0;
      for (const auto& [cls, points] : classPoints) {
        const auto payers = paidBy.find(cls);
        if (payers != paidBy.end() && payers->second.count(k)) sum += points;
      }
      EXPECT_EQ(sum, Amount(ko[k][5])) << "the lines of KO " << k + 1 << "'s classes";
    }
    if (ko.empty()) {
      for (const auto& [cls, points] : classPoints) EXPECT_EQ(cls, '1') << "a public class without a payer";
    }
  }
  EXPECT_GE(compared, 18) << "the demo month's receipts were not built";
  // Each file's GO counts its HO and KO records.
  for (auto& [kind, w] : files) {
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
  }
}

}  // namespace
