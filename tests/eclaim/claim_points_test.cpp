// Every receipt of the demo month against its claim: for each section, the
// points the printed receipt draws in its fields equal the points the claim
// file's lines carry (points x count of each line that carries points; the
// multi-drug reduction counts against its section).
//
// The receipt's side is read from its own drawing: the receipt is built,
// then drawn again with only the fields of one section in use, and the
// points that drawing adds up are the section's. So the test does not work
// the receipt's arithmetic out again.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "eclaim/claim_sections.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr long kReductionCode = 630010002;

// One section of the claim and the receipt fields that draw it.
struct SectionRow {
  const char* name;
  const char* fields;                 // receipt field codes
  std::vector<int> sections;          // claim section numbers
  std::vector<const char*> feeCodes;  // when set: only lines of these fees (a section shared by two writers)
  bool exceptFees = false;            // the lines of every other code instead
};

const SectionRow kRows[] = {
    {"first visit", "f", {11}, {}, false},
    {"revisit", "r", {12}, {}, false},
    {"management", "a", {13}, {}, false},
    {"home care", "h", {14}, {}, false},
    {"drugs and dispensing", "pscPC", {21, 22, 23}, {}, false},
    {"prescription fee", "bw", {25, 26, 27}, {}, false},
    {"injections", "mvq", {31, 32, 33}, {}, false},
    {"treatments", "tT", {40}, {}, false},
    {"operations", "oO", {50}, {}, false},
    {"examinations", "iI", {60}, {}, false},
    {"imaging", "xX", {70}, {}, false},
    {"prescription slips", "B", {80}, {"JDR", "JDRP", "JDRI", "JDRG1", "JDRG2", "JDTYS"}, false},
    {"other items", "eE", {80}, {"JDR", "JDRP", "JDRI", "JDRG1", "JDRG2", "JDTYS"}, true},
};

std::vector<std::string> Split(const std::string& row) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = row.find(',', start);
    fields.push_back(row.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

struct ClaimLine {
  int section;
  long code;
  long points;  // points x count, negative for the reduction
};

// The detail lines of one patient's records: a line without a section
// field continues the section of the line before it.
std::vector<ClaimLine> DetailLines(const std::string& records) {
  std::vector<ClaimLine> lines;
  int section = 0;
  size_t at = 0;
  while (at < records.size()) {
    size_t end = records.find("\r\n", at);
    if (end == std::string::npos) end = records.size();
    const std::vector<std::string> f = Split(records.substr(at, end - at));
    at = end + 2;
    if (f.size() < 7 || (f[0] != "SI" && f[0] != "IY" && f[0] != "TO")) continue;
    const long code = std::atol(f[3].c_str());
    if (!f[1].empty()) {
      section = std::atoi(f[1].c_str());
    } else if (f[0] == "SI" && (section == 60 || section == 70) && (code / 10000000 == 16 || code / 10000000 == 17)) {
      // An examination or imaging act may leave its section to its code.
      section = code / 10000000 == 16 ? 60 : 70;
    }
    if (f[5].empty()) continue;
    long points = std::atol(f[5].c_str()) * std::atol(f[6].c_str());
    if (code == kReductionCode) points = -points;
    lines.push_back({section, code, points});
  }
  return lines;
}

class ClaimPoints : public ClaimTest {
protected:
  void SetUp() override {
    ClaimTest::SetUp();
    ScopedElectronicClaimMode mode;
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
    engine.SetClaimMonth(2026, 12);
    engine.State().DispensingPoints = ConstPoints("JDP", 0);
    writer.ClaimKind = kClaimKokuho;
    writer.OpenClaimFile();
    ASSERT_EQ(writer.WriteIrRecord(), 0);
    for (const SectionRow& row : kRows)
      for (const char* fee : row.feeCodes) {
        (void)ConstPoints(fee, 0);
        rowCodes_[&row].insert(LastClaimCode);
      }
  }

  // The points the receipt's fields of `codes` draw.
  int ReceiptPoints(const char* codes) {
    PageSheet& page = engine.Page();
    ReceiptState& s = engine.State();
    std::vector<int> uses(static_cast<size_t>(page.FieldCount));
    for (int i = 0; i < page.FieldCount; ++i) {
      uses[static_cast<size_t>(i)] = page.FieldTable[i].FieldUses;
      const int code = page.FieldTable[i].FieldCode;
      if (code == 0 || !std::strchr(codes, code)) page.FieldTable[i].FieldUses = 0;
    }
    const ReceiptTotals totals = s.Totals;
    s.Totals.TotalPoints = 0;
    engine.DrawReceiptItems(0);
    const int points = s.Totals.TotalPoints;
    s.Totals = totals;
    for (int i = 0; i < page.FieldCount; ++i) page.FieldTable[i].FieldUses = uses[static_cast<size_t>(i)];
    return points;
  }

  long ClaimPointsOf(const SectionRow& row, const std::vector<ClaimLine>& lines) {
    long sum = 0;
    const std::set<long>& codes = rowCodes_[&row];
    for (const ClaimLine& l : lines) {
      bool mine = false;
      for (int section : row.sections) mine = mine || l.section == section;
      if (mine && !codes.empty()) mine = codes.count(l.code) != 0 ? !row.exceptFees : row.exceptFees;
      if (mine) sum += l.points;
    }
    return sum;
  }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};

private:
  std::map<const SectionRow*, std::set<long>> rowCodes_;
};

TEST_F(ClaimPoints, EverySectionOfEveryDemoReceipt) {
  int receipts = 0;
  for (const std::string& chart : DemoClaimCharts()) {
    ScopedElectronicClaimMode mode;
    ScopedModals modals;
    if (!engine.ReadChart(chart.c_str(), false)) continue;
    // Only the charts a claim run takes: those of a payer kind.
    if (ClaimKindOf(engine) == kClaimNone) continue;
    std::string problems;
    if (engine.BuildReceipt(problems, 0, 0) < 0) continue;
    const ReceiptState& s = engine.State();
    if (s.Form.RosaiReceipt || s.Form.JibaiReceipt) continue;
    const size_t before = writer.Bytes().size();
    writer.BurdenClass = '1';
    ASSERT_EQ(writer.WritePatientClaim(), 0) << chart;
    const std::vector<ClaimLine> lines = DetailLines(writer.Bytes().substr(before));
    ++receipts;
    // The rows together draw the whole receipt: no field is left out.
    int drawn = 0;
    for (const SectionRow& row : kRows) drawn += ReceiptPoints(row.fields);
    EXPECT_EQ(drawn, s.Totals.TotalPoints) << chart;
    for (const SectionRow& row : kRows) {
      EXPECT_EQ(ClaimPointsOf(row, lines), ReceiptPoints(row.fields)) << chart << ": " << row.name;
    }
  }
  EXPECT_GE(receipts, 10) << "the demo month's receipts were not built";
}

// A treatment in the public part of a visit: the public part's page puts
// it into its remarks and marks its record line as written there; the
// claim, written from the whole month, still finds the item by its name.
TEST_F(ClaimPoints, APublicPartsTreatmentIsClaimed) {
  ScopedElectronicClaimMode mode;
  ScopedModals modals;
  ASSERT_TRUE(engine.ReadChart("j\\j1", false));
  ReceiptState& s = engine.State();
  std::snprintf(s.Chart.recordLines[6], kRecordLineWidth, "%s", "創傷処置(100cm2未)               ");
  std::snprintf(s.Chart.recordLines[7], kRecordLineWidth, "%s", " 52");
  std::snprintf(s.Chart.pointers[3], sizeof s.Chart.pointers[3], "%s", "t6");
  std::string text(s.Chart.recordText, kRecordTextSize);
  const size_t k = text.find("#K");
  ASSERT_NE(k, std::string::npos);
  text.insert(k + 2, "#t1:52");
  std::memcpy(s.Chart.recordText, text.data(), kRecordTextSize);
  std::string problems;
  ASSERT_GE(engine.BuildReceipt(problems, 0, 0), 0) << sjis::ToUtf8(problems);
  ASSERT_NE(s.Totals.PublicPartPoints, s.Totals.TotalPoints) << "the month has a part of its own";
  const size_t before = writer.Bytes().size();
  writer.BurdenClass = '1';
  writer.ClaimErrorCount = 0;
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  const std::string written = sjis::ToUtf8(writer.Bytes().substr(before));
  EXPECT_EQ(writer.ClaimErrorCount, 0) << written;
  EXPECT_EQ(writer.jsum, s.Totals.TotalPoints) << written;
  EXPECT_NE(written.find("SI,40,"), std::string::npos) << written;
}

}  // namespace
