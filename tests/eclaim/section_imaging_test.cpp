// The imaging section over the demo's imaging chart and over small groups
// put into a built chart: every line as the file carries it, worked out by
// hand from the demo's tables (film.yak: record 1 半切 120.00 700010000, 2 大角 115.00
// 700030000, 4 四ﾂ切 62.00 700080000, 6 六ﾂ切 48.00 700110000; const.cst:
// JXDH 85 170000410, JXDO 43 170000510, JXP 60, JXPD 68, JXDP 57 170000210,
// JXE 110 170016010, JXT1 85 170000410).
#include "eclaim/claim_sections.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class ImagingSection : public SectionTest {
protected:

  // Imaging groups in place of the chart's, with the month's record text
  // and the days of every group.
  void Groups(const std::vector<std::vector<std::string>>& groups, const char* stream, std::initializer_list<int> days) {
    ChartBuffers& chart = S().Chart;
    for (auto& p : chart.pointers) std::memset(p, 0, sizeof p);
    int line = 100, pointer = 0;
    for (const auto& group : groups) {
      std::snprintf(chart.pointers[pointer++], kPointerWidth, "x%d", line % kRecordLineCount);
      for (const std::string& text : group) {
        std::memset(chart.recordLines[line], ' ', kRecordLineWidth - 1);
        std::memcpy(chart.recordLines[line], text.data(), text.size());
        chart.recordLines[line][text.size()] = '\0';
        ++line;
      }
      int* row = S().Days.GroupDays('x', pointer);
      for (int d = 0; d < kDaySlots; ++d) row[d] = 0;
      for (int d : days) row[d] += 1;
    }
    std::snprintf(chart.recordText, kRecordTextSize, "?0000000026 12%s\x1A", stream);
    S().Sections[SectionKind::Imaging][1].Times = 1;
  }
  // One imaging group done once on day 9.
  void Group(const std::vector<std::string>& lines) { Groups({lines}, "!9 10 0 #x1:0;0?0000000", {9}); }

};

std::string Days(int day) {
  std::string out;
  for (int d = 1; d <= 31; ++d) out += "," + (d == day ? std::string("1") : std::string());
  return out;
}
// An SI or IY line (fields 1 to 7 given) and a TO line (fields 1 to 7
// given, fields 8 to 17 empty), each on one day.
std::string Si(const std::string& head, int day) { return head + ",,,,,," + Days(day) + "\r\n"; }
std::string To(const std::string& head, int day) { return head + ",,,,,,,,,," + Days(day) + "\r\n"; }

// b2 had, on the 17th: chest films (technique and film points from the
// summary), a digital abdomen with electronic image management, a skull
// item with its film and an attached contrast drug, and another doctor's
// films read.
TEST_F(ImagingSection, DemoChartAsTheReceiptClaimsIt) {
  Build("b2");
  const SectionList& list = S().Sections[SectionKind::Imaging];
  // The films and imaging of the groups, and the drugs priced from the
  // tables.
  const int receiptPoints =
      list[kSectionTotals].Points + list[kSectionTotals].UnitPoints + list[kTablePricedTotals].UnitPoints;
  const std::string lines = "CO,70,1,820181220,\r\n" + Si("SI,,1,170000410,2,,1", 17) +
                            Si("SI,,1,170001910,2,218,1", 17) + To("TO,,1,700080000,2,,1", 17) +
                            To("TO,,1,799990070,,12,1", 17) + "CO,70,1,820181300,\r\n" +
                            Si("SI,,1,170000410,1,,1", 17) + Si("SI,,1,170027910,1,,1", 17) +
                            Si("SI,,1,170000210,,210,1", 17) + Si("SI,70,1,170027910,1,,1", 17) +
                            Si("SI,,1,170002110,1,0,1", 17) + To("TO,,1,700110000,1,5,1", 17) +
                            Si("IY,,1,610406232,100,15,1", 17) + Si("SI,70,1,170000410,,85,1", 17);
  ScopedModals modals;
  EXPECT_EQ(WriteImagingSection(writer), 0);
  EXPECT_EQ(Written(), lines);
  EXPECT_EQ(writer.jsum, 545);
  EXPECT_EQ(writer.jsum, receiptPoints);
  EXPECT_EQ(writer.BurdenClass, '1');
  EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
}

// Plain film groups whose summary carries no technique points: the
// technique worked out as the entry priced it, an adult's percentage
// adding nothing.
TEST_F(ImagingSection, PlainFilmGroups) {
  const struct {
    const char* name;
    std::vector<std::string> group;
    const char* answer;  // to the off-hours time question
    std::string lines;
    long jsum;
  } cases[] = {
      {"chest, two exposures on one film: diagnosis 85 x 1.5 rounded up, photography 60 x 1.5; the film of two "
       "parts; its points on a line of their own",
       {"胸 2方向 4切 1枚", " 6", " 0"},
       nullptr,
       "CO,70,1,820181220,\r\n" + Si("SI,,1,170000410,2,,1", 9) + Si("SI,,1,170001910,2,218,1", 9) +
           To("TO,,1,700090000,1,,1", 9) + To("TO,,1,799990070,,6,1", 9),
       224},
      {"a site outside the table: its own record and the other diagnosis fee",
       {"指 1方向 4切 1枚", " 6", " 0"},
       nullptr,
       "CO,70,1,830189000,\r\n" + Si("SI,,1,170000510,1,,1", 9) + Si("SI,,1,170001910,1,103,1", 9) +
           To("TO,,1,700080000,1,6,1", 9),
       109},
      {"角切 is the large square film",
       {"胸 1方向 角切 1枚", " 12", " 0"},
       nullptr,
       "CO,70,1,820181220,\r\n" + Si("SI,,1,170000410,1,,1", 9) + Si("SI,,1,170001910,1,145,1", 9) +
           To("TO,,1,700030000,1,,1", 9) + To("TO,,1,799990070,,12,1", 9),
       157},
      {"off hours: the addition carries the technique, the time typed is noted in full width",
       {"胸 1方向 4切 1枚(時間外)", " 6", " 0"},
       "1830",
       "CO,70,1,820181220,\r\n" + Si("SI,,1,170000410,1,,1", 9) + Si("SI,,1,170001910,1,,1", 9) +
           Si("SI,,1,170016010,,255,1", 9) + "CO,,1,851100005,１８３０\r\n" + To("TO,,1,700080000,1,,1", 9) +
           To("TO,,1,799990070,,6,1", 9),
       261},
  };
  for (const auto& c : cases) {
    Build("c3");
    Group(c.group);
    ScopedModals modals;
    std::unique_ptr<ScopedOneLineAnswers> answers;
    if (c.answer) answers = std::make_unique<ScopedOneLineAnswers>(std::initializer_list<std::string>{c.answer});
    EXPECT_EQ(WriteImagingSection(writer), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.name;
  }
}

// Special imaging priced from the imaging table, with the film of the item
// priced as the entry priced it (a film of 120 yen is 12 points).
TEST_F(ImagingSection, SpecialImagingGroups) {
  const struct {
    const char* name;
    std::vector<std::string> group;
    std::string lines;
    long jsum;
  } cases[] = {
      {"a photography item with its half-size film",
       {"頭部単純撮影 半切 1枚", " 12", " 0"},
       Si("SI,70,1,170027910,1,,1", 9) + Si("SI,,1,170002110,1,0,1", 9) + To("TO,,1,700010000,1,12,1", 9),
       12},
      {"an item of its own points, then another doctor's films read: the first diagnosis opens its line",
       {"ｺﾝﾋﾟｭｰﾀｰ断層診断", "他医写真診断特殊撮影頭 1回", " 0", " 546"},
       Si("SI,70,1,170015410,,450,1", 9) + Si("SI,70,1,170000610,,96,1", 9),
       546},
      {"plain films done with a special item: the plain group's technique worked out, its films held back until "
       "after the special item's lines, which end the plain group's line set",
       {"胸 2方向 4切 1枚", "胸部単純撮影(同時併施) 4切 1枚", " 12", " 170"},
       "CO,70,1,820181220,\r\n" + Si("SI,,1,170000410,2,,1", 9) + Si("SI,,1,170001910,2,,1", 9) +
           Si("SI,,1,170027910,1,,1", 9) + Si("SI,,1,170029030,1,584,1", 9) + To("TO,,1,700090000,1,,1", 9) +
           To("TO,,1,799990070,,6,1", 9) + To("TO,,1,700080000,1,6,1", 9),
       596},
  };
  for (const auto& c : cases) {
    Build("c3");
    Group(c.group);
    ScopedModals modals;
    EXPECT_EQ(WriteImagingSection(writer), 0) << c.name;
    EXPECT_EQ(Written(), sjis::ToUtf8(c.lines)) << c.name;
    EXPECT_EQ(writer.jsum, c.jsum) << c.name;
    EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "") << c.name;
  }
}

// The drugs used with an imaging group, on two days: a drug counted in
// points claims its own, the drugs the rest of the group's recorded 100
// points on the last one.
TEST_F(ImagingSection, AttachedImagingDrugs) {
  Build("c3");
  // 造影剤使用撮影(ﾃﾞｼﾞﾀﾙ撮影) made an item counted in points (20).
  ItemTable& table = ItemTables['x' - 'a'];
  for (int r = 1; r < table.count; ++r)
    if (std::strcmp(table.records[r], "造影剤使用撮影(ﾃﾞｼﾞﾀﾙ撮影)") == 0) {
      table.records[r][30] = 'z';
      std::memcpy(table.records[r] + 37, " 20", 3);
    }
  Groups({{"ｺﾝﾋﾟｭｰﾀｰ断層診断", " 0", " 450"},
          {"造影剤使用撮影(ﾃﾞｼﾞﾀﾙ撮影)", "ﾊﾞﾘﾄｯﾌﾟhd99%  100g", "骨塩定量検査(dexa法による腰 2", " 100"}},
         "!9 10 0 #x1:450;0x2;100?0000000!16 10 0 #x1:450;0x2;100?0000000", {9, 16});
  auto days = [](const std::string& head) {
    std::string out = head + ",,,,,,";
    for (int d = 1; d <= 31; ++d) out += d == 9 || d == 16 ? ",1" : ",";
    return out + "\r\n";
  };
  ScopedModals modals;
  EXPECT_EQ(WriteImagingSection(writer), 0);
  EXPECT_EQ(Written(), sjis::ToUtf8(days("SI,70,1,170015410,,450,2") + days("SI,,1,170028110,,20,2") +
                                    days("IY,,1,610406232,100,,2") + days("IY,,1,160091310,2,80,2")));
  EXPECT_EQ(writer.jsum, 2 * 450 + 2 * 100);
  EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
}

// A film size neither the film table nor the entry knows: told, noted in
// the file, and no line of the section is written.
TEST_F(ImagingSection, AFilmMissingFromTheTableEndsTheSection) {
  Build("c3");
  Group({"胸 1方向 ﾅｲ切 1枚", " 6", " 0"});
  const size_t before = writer.Bytes().size();
  const int errorsBefore = writer.ClaimErrorCount;
  ScopedModals modals;
  modals.ExpectBox("ﾅｲ切 はありません。");
  EXPECT_EQ(WriteImagingSection(writer), -1);
  EXPECT_EQ(sjis::ToUtf8(writer.Bytes().substr(before)), sjis::ToUtf8("ﾅｲ切 はありません。\r\n"));
  EXPECT_EQ(writer.ClaimErrorCount, errorsBefore + 1);
  EXPECT_EQ(writer.BurdenClass, '1');
}

}  // namespace
