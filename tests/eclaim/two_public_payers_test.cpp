// Receipts with two public payers, claimed as they print. A line's burden
// class names the payers that pay for it, each payer's record carries the
// points of the lines whose class names it, and the printed rows 保険,
// 公費① and 公費② carry the points and days of HO and each KO. A line
// whose class differs from the line before it carries its section number,
// so a reader that takes the class of a section's lines from its first line
// reads the same sums.
#include "tests/eclaim/claim_page_check.h"
#include "tests/eclaim/claim_test_support.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "eclaim/detail_line.h"

namespace {

using namespace claim_page;

TEST(BurdenClasses, NameThePayersOfTheLine) {
  const struct {
    int payerKind, payerCount, typeCode;
    char inPart, afterPart;
    const char* why;
  } cases[] = {
      {1, 1, 1112, '1', '1', "insurance alone, whatever marks the month holds"},
      {1, 2, 1122, '2', '1', "insurance and a payer of a part of the month"},
      {1, 3, 1132, '4', '3', "the 2nd payer beside insurance pays after the 1st payer's part too"},
      {2, 1, 1212, '5', '5', "a public payer alone: no class names an insurer"},
      {2, 2, 1222, '7', '6', "two public payers without an insurer"},
      {1, 4, 1142, 'M', 'E', "three payers beside insurance are asked section by section"},
  };
  for (const auto& c : cases) {
    const char entry = EntryBurdenClass(c.payerKind, c.payerCount, c.typeCode);
    EXPECT_EQ(entry, c.inPart) << c.why;
    EXPECT_EQ(ClassOutsidePublicPart(entry), c.afterPart) << c.why;
  }
  EXPECT_EQ(ClassOutsidePublicPart('O'), 'E') << "answered No";
}

TEST(BurdenClasses, ALineOfAnotherClassCarriesItsSectionNumber) {
  const struct {
    const char* records;
    const char* numbered;
    const char* why;
  } cases[] = {
      {"IY,21,1,620003928,2,4,5\r\nSI,,2,120000710,,11,2\r\n", "IY,21,1,620003928,2,4,5\r\nSI,21,2,120000710,,11,2\r\n",
       "a dispensing fee of the public part after a drug outside it"},
      {"IY,21,2,1,,,1\r\nIY,,2,2,,10,1\r\nSI,,2,3,,5,1\r\n", "IY,21,2,1,,,1\r\nIY,,2,2,,10,1\r\nSI,,2,3,,5,1\r\n",
       "a group of one class stays as it is"},
      {"SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,,4,2,,5,1\r\n", "SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,40,4,2,,5,1\r\n",
       "the line before it is a comment of another class"},
      {"SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,,3,2,,5,1\r\n", "SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,40,3,2,,5,1\r\n",
       "a comment's class is not the section's: the reader takes the first line's"},
      {"SI,12,4,1,,5,1\r\nSI,,3,2,,5,1\r\nTO,,4,3,,5,1\r\n", "SI,12,4,1,,5,1\r\nSI,12,3,2,,5,1\r\nTO,12,4,3,,5,1\r\n",
       "back to the class before"},
      {"SY,1,2,3\r\nSI,,3,2,,5,1\r\n", "SY,1,2,3\r\nSI,,3,2,,5,1\r\n", "no section opened: nothing to give"},
  };
  for (const auto& c : cases) {
    std::string records = "RE,1\r\n";
    records += c.records;
    NumberClassChanges(records, 6);
    EXPECT_EQ(records, std::string("RE,1\r\n") + c.numbered) << c.why;
  }
}

// The golden claim files, worked out by hand: in every receipt HO is the
// sum of the lines whose class names insurance and each KO the sum of the
// lines whose class names its payer, read line by line and section by
// section.
TEST(GoldenClaimFiles, EveryPayersRecordIsTheSumOfItsLines) {
  const std::string fixtures = MOK_FIXTURES;
  const std::string e2e = fixtures + "/../e2e/expected/";
  int receipts = 0;
  for (const std::string& path :
       {fixtures + "/eclaim/d1_two_public_payers.uke", fixtures + "/eclaim/j1_insurance_and_two_public_payers.uke",
        fixtures + "/eclaim/kokuho_demo.uke", e2e + "jcsvk_demo_month.uke", e2e + "jcsvkk_demo_month.uke",
        e2e + "jcsvs_demo_month.uke", e2e + "jcsvkou_demo_month.uke"}) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(path, bytes)) << path;
    // One receipt from its RE record to the next.
    size_t at = bytes.compare(0, 3, "RE,") == 0 ? 0 : bytes.find("\r\nRE,");
    while (at != std::string::npos) {
      if (bytes.compare(at, 2, "\r\n") == 0) at += 2;
      size_t next = bytes.find("\r\nRE,", at);
      const std::string receipt = bytes.substr(at, next == std::string::npos ? std::string::npos : next - at + 2);
      ++receipts;
      EXPECT_EQ(SumProblems(ReadReceiptClaim(receipt)), "") << path << "\n" << sjis::ToUtf8(receipt);
      at = next;
    }
  }
  EXPECT_GE(receipts, 2 + 5 + 5 + 10 + 8 + 4);
}

class TwoPublicPayers : public ClaimTest {
protected:
  // Gives the demo's chart a second public payer.
  void GiveSecondPayer(const std::string& chart, const char* payer, const char* recipient) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + chart, bytes)) << chart;
    std::vector<std::string> lines;
    size_t at = 0;
    for (int n = 0; n < 24; ++n) {
      const size_t end = bytes.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    ASSERT_EQ(lines[19], "") << "the demo's chart had no second payer";
    lines[static_cast<int>(HeaderLine::SecondPayer)] = payer;
    lines[static_cast<int>(HeaderLine::SecondRecipient)] = recipient;
    std::string changed;
    for (const std::string& line : lines) changed += line + "\r\n";
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + chart, changed + bytes.substr(at)));
  }

  // The receipt's page as the paper run prints it, and its records as the
  // claim run writes them into a file of kind.
  void PrintAndClaim(const std::string& chart, int kind) {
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
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart.c_str(), false));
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

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
  std::vector<PageRow> rows;
  std::string records;
};

// 生活保護 (law 12) with a specific disease's programme (51) beside it, no
// insurer: RE 1222, a KO for each payer and no HO; every line is paid by
// both (class 7), so each KO is the month's 1,043 points, and the page's
// 公費② row shows its points and its day as 公費① does.
TEST_F(TwoPublicPayers, WithoutAnInsurerEveryLineIsBothPayers) {
  GiveSecondPayer("d\\d1", "51136018", "1234566");
  PrintAndClaim("d\\d1", kClaimShaho);
  EXPECT_EQ(FirstDifference(records, Fixture("d1_two_public_payers.uke")), "");
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[0].points + rows[0].days, "") << "no insurer, no insurance row";
  EXPECT_EQ(rows[2].points, "1043");
  EXPECT_EQ(rows[2].days, "1");
}

// 国保 with law 51 for part of the month and the city's programme (88) for
// all of it: the 51 part's lines are insurance and both payers (4), the
// drug after "#G" insurance and the 2nd payer (3). KO 51 = 416, the lines of
// classes 2 and 4; KO 88 = 436, the lines of classes 3 and 4, with the
// patient's burden (none under 88); the page's 公費② row shows 436 points on
// 2 days. The dispensing fee of the 51 part follows the class-3 drug and
// carries its section 21.
TEST_F(TwoPublicPayers, BesideAnInsurerTheSecondPayerPaysTheWholeMonth) {
  GiveSecondPayer("j\\j1", "88136015", "1234566");
  PrintAndClaim("j\\j1", kClaimKokuho);
  EXPECT_EQ(FirstDifference(records, Fixture("j1_insurance_and_two_public_payers.uke")), "");
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[1].points + "/" + rows[1].days, "416/2");
  EXPECT_EQ(rows[2].points + "/" + rows[2].days + "/" + rows[2].burden, "436/2/0");
}

}  // namespace
