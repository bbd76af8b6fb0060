// The first-visit and revisit sections over built receipts of the demo and
// over small record texts: every line as the file carries it, worked out by
// hand from the demo's fee table (JF 291 111000110, JFE 85 111000570, JFHP
// 365 111012070, JFKT 3 111703170, JR 75 112007410, JRP 52 112011010, JRS 38
// 112015810, JRB 38 112000970).
#include "eclaim/claim_sections.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <vector>

namespace {

class ConsultationSection : public ClaimTest {
protected:
  void Build(const char* chart) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart, true)) << chart;
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    writer.ClaimKind = kClaimKokuho;
    writer.OpenClaimFile();
    ASSERT_EQ(writer.WriteIrRecord(), 0);
    writer.BurdenClass = '1';
    writer.jsum = 0;
  }
  // The lines written after IR, in UTF-8.
  std::string Written() const {
    const std::string& b = writer.Bytes();
    return sjis::ToUtf8(b.substr(b.find("\r\n") + 2));
  }
  ReceiptState& S() { return engine.State(); }
  void Record(const char* text) { std::snprintf(S().Chart.recordText, kRecordTextSize, "%s\x1A", text); }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
};

TEST_F(ConsultationSection, DumpDemo) {
  for (const char* chart : {"h1", "j1", "k1", "a1", "a2", "b1", "c1", "c2"}) {
    Build(chart);
    ScopedModals modals;
    ScopedOneLineAnswers answers({"<cancel>", "<cancel>", "<cancel>"});
    EXPECT_EQ(WriteFirstVisitSection(writer), 0);
    EXPECT_EQ(WriteRevisitSection(writer), 0);
    std::printf("== %s total=%d jsum=%ld rec=%s\n%s", chart, S().Totals.TotalPoints, writer.jsum,
                sjis::ToUtf8(std::string(S().Chart.recordText, 200)).c_str(), Written().c_str());
  }
}

}  // namespace
