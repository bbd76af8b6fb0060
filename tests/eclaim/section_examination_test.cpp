// The examination section over built receipts of the demo and over small
// groups put into a built chart: every line as the file carries it, worked
// out by hand from the demo's tables (inspect.yak, step.yak: bundle "m" 0
// for one to four items and 93 for five or more, bundle "n" 24 for three;
// const.cst: JB 40 160095710, JTU 34 160061710, JTB 125 160061810, JTC 144
// 160061910, JTI 144 160062110).
#include "eclaim/claim_sections.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class ExaminationSection : public SectionTest {
protected:

  // Replaces the chart's examination groups by one group (record lines,
  // ended by its summary line), the month's record text by stream, and the
  // group's days by days; the judgement days are emptied.
  void Group(const std::vector<std::string>& lines, const char* stream, std::initializer_list<int> days) {
    ChartBuffers& chart = S().Chart;
    for (auto& p : chart.pointers) std::memset(p, 0, sizeof p);
    const int first = 100;
    std::snprintf(chart.pointers[0], kPointerWidth, "i%d", first);
    int line = first;
    for (const std::string& text : lines) {
      std::memset(chart.recordLines[line], ' ', kRecordLineWidth - 1);
      std::memcpy(chart.recordLines[line], text.data(), text.size());
      chart.recordLines[line][text.size()] = '\0';
      ++line;
    }
    std::snprintf(chart.recordText, kRecordTextSize, "?0000000026 12%s\x1A", stream);
    S().Sections[SectionKind::Examination][1].Times = 1;
    int* row = S().Days.GroupDays('i', 1);
    for (int d = 0; d < kDaySlots; ++d) row[d] = 0;
    for (int d : days) row[d] += 1;
    std::memset(S().Days.JudgmentDays, 0, sizeof S().Days.JudgmentDays);
    for (int d : days) S().Days.JudgmentDays[3][d] += 1;
  }

};

// The 31 day fields of a line done once on each of the days.
std::string Days(std::initializer_list<int> days) {
  std::string out;
  for (int d = 1; d <= 31; ++d) {
    int count = 0;
    for (int day : days) count += day == d;
    out += "," + (count ? std::to_string(count) : std::string());
  }
  return out;
}

std::string Si(const char* head, std::initializer_list<int> days) {
  return std::string("SI,") + head + ",,,,,," + Days(days) + "\r\n";
}

// Demo charts as the receipt engine built them: the section's points equal
// the receipt's examination points. a1: a blood group and a CRP in two
// categories, a blood collection, two judgement fees. c3: three lipids of
// bundle "m" (no bundle price for three: the running sum stands). b2: the
// bundle "n" spans two categories (urine and bleeding time) and is priced
// for all three items, as the entry priced the group.
TEST_F(ExaminationSection, DemoChartsAsTheReceiptClaimsThem) {
  const struct {
    const char* chart;
    std::string lines;
    long jsum;
  } cases[] = {
      {"a1",
       Si("60,1,160008010,,21,1", {1}) + Si("60,1,160054710,,16,1", {1}) + Si("60,1,160095710,,40,1", {1}) +
           Si("60,1,160061810,,125,1", {1}) + Si("60,1,160062110,,144,1", {1}),
       346},
      {"c3",
       Si("60,1,160167250,,,1", {5}) + Si(",1,160020910,,,1", {5}) + Si(",1,160023410,,46,1", {5}) +
           Si("60,1,160095710,,40,1", {5}) + Si("60,1,160061910,,144,1", {5}),
       230},
      {"b2",
       Si("60,1,160000410,,,1", {10}) + Si(",1,160001710,,,1", {10}) + Si(",1,160011410,,24,1", {10}) +
           Si("60,1,160000310,,26,1", {10}) + Si("60,1,160061710,,34,1", {10}) + Si("60,1,160061810,,125,1", {10}),
       209},
  };
  for (const auto& c : cases) {
    Build(c.chart);
    const int receiptPoints = S().Sections[SectionKind::Examination][kSectionTotals].Points +
                              S().Sections[SectionKind::Examination][kSectionTotals].UnitPoints;
    ScopedModals modals;
    EXPECT_EQ(WriteExaminationSection(writer), 0) << c.chart;
    EXPECT_EQ(Written(), c.lines) << c.chart;
    EXPECT_EQ(writer.jsum, c.jsum) << c.chart;
    EXPECT_EQ(writer.jsum, receiptPoints) << c.chart;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.chart;
  }
}

// Groups of the record text, one behaviour each.
TEST_F(ExaminationSection, GroupsBundlesAndRepeats) {
  struct Case {
    const char* name;
    std::vector<std::string> group;
    const char* stream;
    std::initializer_list<int> days;
    std::string lines;
    long jsum;
  };
  const Case cases[] = {
      {"six items of bundle m, done twice: the sixth line carries the bundle of 93",
       {"alp alt ast bun ld tg ", " 93"},
       "!3 10 0 #i1:93_8?0000000!10 10 0 #i1:93_8?0000000",
       {3, 10},
       Si("60,1,160020010,,,2", {3, 10}) + Si(",1,160022610,,,2", {3, 10}) + Si(",1,160022510,,,2", {3, 10}) +
           Si(",1,160019010,,,2", {3, 10}) + Si(",1,160019510,,,2", {3, 10}) + Si(",1,160020910,,93,2", {3, 10}),
       186},
      {"four items of bundle m: no bundle price, the running sum stands",
       {"alp alt ast bun ", " 56"},
       "!3 10 0 #i1:56_8?0000000",
       {3},
       Si("60,1,160020010,,,1", {3}) + Si(",1,160022610,,,1", {3}) + Si(",1,160022510,,,1", {3}) +
           Si(",1,160019010,,56,1", {3}),
       56},
      {"a repeated examination: once in full on its first day, then at 90 percent rounded half up (135 gives 122)",
       {"ecg12 ", " 135t"},
       "!3 10 0 #i1:135_1024?0000000!10 10 0 #i1:122_1024?0000000!20 10 0 #i1:122_1024?0000000",
       {3, 10, 20},
       Si("60,1,160068410,,135,1", {3}) + Si("60,1,160068410,,,2", {10, 20}) + Si(",1,160000190,,122,2", {10, 20}),
       379},
      {"an item taken twice claims both times, its number in the quantity",
       {"肺気量分画測定 (2回) ", " 180"},
       "!3 10 0 #i1:180_0?0000000",
       {3},
       Si("60,1,160062610,2,180,1", {3}),
       180},
      {"only the blood judgement taken: one JTB line with its days",
       {"末梢血液一般検査 ", " 21"},
       "!7 10 0 #i1:21_2#i43:125?0100000",
       {7},
       Si("60,1,160008010,,21,1", {7}) + Si("60,1,160061810,,125,1", {7}),
       146},
  };
  for (const Case& c : cases) {
    Build("c3");
    // ecg12 made an examination repeated at 90 percent, at 135 points.
    ItemTable& table = ItemTables['i' - 'a'];
    for (int r = 1; r < table.count; ++r)
      if (std::strcmp(table.records[r], "ecg12") == 0) {
        table.records[r][31] = 't';
        std::memcpy(table.records[r] + 37, "135", 3);
      }
    // 肺気量分画測定 made an item taken several times.
    for (int r = 1; r < table.count; ++r)
      if (std::strcmp(table.records[r], "肺気量分画測定") == 0) table.records[r][31] = 'z';
    Group(c.group, c.stream, c.days);
    ScopedModals modals;
    EXPECT_EQ(WriteExaminationSection(writer), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.name;
  }
}

// Two blood collections of a child of five on the 28th of the month: the
// collection fee, then the infant addition's line carrying both fees. The
// demo's fee table has no claim code for the addition: with one given it is
// claimed; without, it is noted as missing rather than claimed under code 0.
TEST_F(ExaminationSection, BloodCollectionsOfAnInfant) {
  for (const char* code : {"160999910", "         "}) {
    Build("c3");
    std::snprintf(S().Chart.header[9], kHeaderWidth, "%s", "r3 6 1");
    std::snprintf(S().Chart.recordText, kRecordTextSize, "%s",
                  "?0000000026 12!3 10 0 #i41:75?0000000!10 10 0 #i41:75?0000000\x1A");
    std::memset(S().Days.JudgmentDays, 0, sizeof S().Days.JudgmentDays);
    S().Days.JudgmentDays[0][3] = S().Days.JudgmentDays[0][10] = 1;
    ItemTable& fees = ItemTables['u' - 'a'];
    for (int r = 1; r < fees.count; ++r)
      if (std::strncmp(fees.records[r], "JBB", 3) == 0 && (fees.records[r][3] == ' ' || fees.records[r][3] == '\0'))
        std::memcpy(fees.codes[r], code, 9);
    const bool coded = code[0] != ' ';
    const size_t before = writer.Bytes().size();
    ScopedModals modals;
    EXPECT_EQ(WriteExaminationSection(writer), 0);
    const std::string lines = coded ? Si("60,1,160095710,,,2", {3, 10}) + Si(",1,160999910,,75,2", {3, 10})
                                    : "JBB はありません。\r\n" + Si("60,1,160095710,,40,2", {3, 10});
    EXPECT_EQ(sjis::ToUtf8(writer.Bytes().substr(before)), sjis::ToUtf8(lines)) << code;
    EXPECT_EQ(writer.jsum, coded ? 150 : 80) << code;
    EXPECT_EQ(writer.ClaimErrorCount, coded ? 0 : 1) << code;
  }
}

// A word the table does not know: told, noted in the file (so the run keeps
// only its ".err" copy), and no line of the section is written.
TEST_F(ExaminationSection, AnItemMissingFromTheTableEndsTheSection) {
  Build("c3");
  Group({"alp ｿﾉﾀｹﾝｻ ", " 11"}, "!3 10 0 #i1:11_8?0010000", {3});
  const int errorsBefore = writer.ClaimErrorCount;
  const size_t before = writer.Bytes().size();
  ScopedModals modals;
  modals.ExpectBox("ｿﾉﾀｹﾝｻ はありません。");
  EXPECT_EQ(WriteExaminationSection(writer), -1);
  EXPECT_EQ(sjis::ToUtf8(writer.Bytes().substr(before)), sjis::ToUtf8("ｿﾉﾀｹﾝｻ はありません。\r\n"));
  EXPECT_EQ(writer.ClaimErrorCount, errorsBefore + 1);
  EXPECT_EQ(writer.BurdenClass, '1');
}

}  // namespace
