// The charts of the demo clinic and the test fixtures: their record texts
// must read and write back byte for byte, and the reader's points must agree
// with the visit sums. The demo charts must also be what the program itself
// would have stored: registrations it accepts under their own category,
// counters in chart.hed beyond every chart number, and charts of the work
// folder's month that read back without a message.
#include "core/chart_header.h"
#include "record/visit_record_stream.h"

#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/input_file.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "record/record_lines.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace visit_stream;
namespace fs = std::filesystem;

namespace {

struct ChartText {
  std::string path;
  std::string name;  // the file name, "k1"
  std::string bytes;  // the whole file
  char header[kHeaderLines][kHeaderWidth] = {};
  std::string record;  // after the line "!" up to and including its 0x1A
};

bool LooksLikeChartName(const fs::path& file) {
  std::string name = file.filename().string();
  if (name.size() < 2 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool ReadChart(const fs::path& file, ChartText& chart) {
  chart.path = file.string();
  chart.name = file.filename().string();
  return files::ReadFile(chart.path, chart.bytes) && SplitChartBytes(chart.bytes, chart.header, chart.record);
}

// Charts in folders named by one category letter below root.
std::vector<ChartText> ChartsBelow(const fs::path& root) {
  std::vector<ChartText> charts;
  std::error_code ec;
  for (const auto& folder : fs::directory_iterator(root, ec)) {
    std::string letter = folder.path().filename().string();
    if (!folder.is_directory() || letter.size() != 1) continue;
    for (const auto& file : fs::directory_iterator(folder.path()))
      if (file.is_regular_file() && LooksLikeChartName(file.path())) {
        ChartText chart;
        EXPECT_TRUE(ReadChart(file.path(), chart)) << file.path();
        charts.push_back(chart);
      }
  }
  return charts;
}

std::vector<ChartText> AllCharts() {
  std::vector<ChartText> charts = ChartsBelow(MOK_DEMO);
  for (const auto& file : fs::directory_iterator(fs::path(MOK_FIXTURES) / "record" / "charts")) {
    ChartText chart;
    if (ReadChart(file.path(), chart)) charts.push_back(chart);
  }
  return charts;
}


// The demo clinic as the program's own work folder, its tables loaded, on a
// day of the month its charts hold.
class DemoClinic : public ::testing::Test {
protected:
  DemoClinic() : today_(2026, 12, 12) {}
  ~DemoClinic() override { FreeReferenceTables(); }
  void SetUp() override {
    ASSERT_TRUE(settings_.SetWorkFolder(0, std::string(MOK_DEMO) + "/"));
    ScopedModals quiet;
    ASSERT_EQ(kTablesLoaded, LoadReferenceTables(nullptr, TableList::Read)) << quiet.BoxTexts();
    charts_ = ChartsBelow(MOK_DEMO);
    ASSERT_FALSE(charts_.empty());
  }

  std::vector<ChartText> charts_;

private:
  ScopedSettings settings_;
  ScopedReferenceTables tables_;
  clock_source::ScopedPin today_;
};

}  // namespace

TEST(DemoCharts, ThereAreDemoCharts) {
  EXPECT_GE(ChartsBelow(MOK_DEMO).size(), 3u);
}

// Every registration passes the check digits and files into the category of
// the folder it lies in; the category's counter is past its number.
TEST_F(DemoClinic, RegistrationsBelongToTheirCategoryAndCounter) {
  ScopedModals modals;
  ASSERT_TRUE(ReadChartHed());
  for (const ChartText& chart : charts_) {
    SCOPED_TRACE(chart.path);
    char header[kHeaderLines][kHeaderWidth];
    std::memcpy(header, chart.header, sizeof header);
    EXPECT_EQ(CheckHeaderNumbers(header), 0);
    // A labour-accident chart carries its labour payer in line 19, which no
    // category code holds: it files by its labour-insurance number alone,
    // into the category whose code is "1".
    if (InsuranceCategory(header) == kCategoryLabourAccident) std::memset(header[19], 0, kHeaderWidth);
    int category = ValidateRegistration(header);
    ASSERT_GE(category, 0);
    EXPECT_EQ('a' + category, chart.name[0]);
    EXPECT_EQ(ChartHeader(chart.header).ChartName(), chart.name.substr(0, 1) + "\\" + chart.name);

    const char* counter = ChartHedLines[kChartHedFirstCounterLine + category];
    ASSERT_EQ(counter[0], chart.name[0]);
    EXPECT_GT(std::atoi(counter + 3), std::atoi(chart.name.c_str() + 1));
  }
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
}

// Opened by name as the daily record opens a chart, each is this month's
// chart of the own work folder: it reads without a message, keeps its visits
// and writes back to the same bytes.
TEST_F(DemoClinic, ChartsOpenAsThisMonthsChartsWithoutAMessage) {
  ScopedModals modals;
  for (const ChartText& chart : charts_) {
    SCOPED_TRACE(chart.path);
    char name[kFolderPathSize + 16] = {};
    std::memcpy(name, chart.name.c_str(), chart.name.size());
    ChartBuffers buffers;
    InputFile read(nullptr, name, buffers, true, false);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.otherYear, 0);
    EXPECT_EQ(FormatChartFile(buffers), chart.bytes);
  }
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
}

// The visit totals, worked out by hand from the demo tables: drug points
// from the prices (1 point up to 15 yen, 1 more for each 10 yen begun), the
// dispensing, prescription, consultation, judgement, collection and
// guidance fees of const.cst.
TEST_F(DemoClinic, VisitTotalsAreThoseWorkedOutByHand) {
  const std::map<std::string, std::vector<int>> expected = {
      // 84 + 11 + 63 + 75 + 52 + 40 + 144 + 225 + 98; then 75 + 52 + 225
      {"k1", {792, 352}},
      // 35 + 11 + 5 + 37 + 297 + 40 + 125 + 144 + 42; then 35 + 11 + 75 + 52 + 42
      {"a1", {736, 215}},
      // 364 + 11 + 56 + 60 + 75 + 52 + 40 + 125 + 144 + 225 + 98; then 16 + 25 + 75 + 52 + 225
      {"c1", {1250, 393}},
      // 308 + 11 + 75 + 75 + 52 + 40 + 34 + 125 + 225 + 98
      {"d1", {1043}},
      // 12 + 11 + 297 + 42
      {"f1", {362}},
  };
  size_t seen = 0;
  for (const ChartText& chart : charts_) {
    SCOPED_TRACE(chart.path);
    auto wanted = expected.find(chart.name);
    if (wanted == expected.end()) continue;
    ++seen;
    VisitRecord record;
    ASSERT_TRUE(ReadVisitRecord(chart.record.data(), chart.record.size(), record).ok());
    ASSERT_EQ(record.blocks.size(), 1u);
    char text[kRecordTextSize] = {};
    chart.record.copy(text, std::min(chart.record.size(), sizeof text));
    std::vector<int> totals;
    for (const StreamVisit& visit : record.blocks[0].visits) {
      VisitTotals sums;
      SumRecordPoints(sums, chart.header, text, static_cast<int>(visit.offset + visit.length));
      totals.push_back(sums[kTotalPoints]);
    }
    EXPECT_EQ(totals, wanted->second);
  }
  EXPECT_EQ(seen, expected.size());
}

TEST(DemoCharts, RecordTextsReadAndWriteBackTheSameBytes) {
  for (const ChartText& chart : AllCharts()) {
    SCOPED_TRACE(chart.path);
    VisitRecord record;
    StreamResult r = ReadVisitRecord(chart.record.data(), chart.record.size(), record);
    ASSERT_TRUE(r.ok()) << DescribeStreamResult(r);
    std::string out;
    ASSERT_TRUE(WriteVisitRecord(record, out));
    EXPECT_EQ(out + "\x1A", chart.record);

    char buffer[kRecordTextSize];
    size_t length = 0;
    ASSERT_TRUE(WriteVisitRecord(record, buffer, sizeof buffer, &length).ok());
    EXPECT_EQ(std::string(buffer, length + 1), chart.record);
  }
}

// Where no slip fee and no payer rule changes what counts, the total of a
// visit is the sum of its items' points.
TEST(DemoCharts, ItemPointsAgreeWithTheVisitSums) {
  for (const ChartText& chart : AllCharts()) {
    SCOPED_TRACE(chart.path);
    if (InsuranceCategory(chart.header) == -1) continue;
    VisitRecord record;
    ASSERT_TRUE(ReadVisitRecord(chart.record.data(), chart.record.size(), record).ok());
    char text[kRecordTextSize] = {};
    chart.record.copy(text, std::min(chart.record.size(), sizeof text));
    for (const MonthBlock& block : record.blocks)
      for (const StreamVisit& visit : block.visits) {
        long points = 0;
        bool slip = false;
        for (const VisitPart& part : visit.parts)
          for (const StreamItem& item : part.items) {
            points += item.Points();
            slip = slip || item.kind == 'B';
          }
        if (slip) continue;
        VisitTotals totals;
        SumRecordPoints(totals, chart.header, text, static_cast<int>(visit.offset + visit.length));
        EXPECT_EQ(totals[kTotalPoints], points) << "visit of day " << visit.day.value;
      }
  }
}
