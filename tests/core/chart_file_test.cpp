#include "core/chart_file.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string FixtureChart() {
  std::string bytes;
  EXPECT_TRUE(files::ReadFile(std::string(MOK_FIXTURES) + "/charts/k123", bytes));
  return bytes;
}

// A chart between guard bytes, so that a write past any array shows even
// without the address sanitizer.
struct GuardedChart {
  unsigned char before[64];
  ChartBuffers chart;
  unsigned char after[64];

  GuardedChart() {
    std::memset(before, 0xA5, sizeof before);
    std::memset(after, 0xA5, sizeof after);
  }
  bool GuardsIntact() const {
    for (unsigned char c : before)
      if (c != 0xA5) return false;
    for (unsigned char c : after)
      if (c != 0xA5) return false;
    return true;
  }
};

// A small valid chart, built from its parts.
std::string Chart(const std::string& diseases, const std::string& lines, const std::string& pointers,
                  const std::string& text) {
  return ChartFileText("k\\k5", text, diseases, lines, pointers);
}

TEST(ChartFile, FixtureReadsAndFormatsBackToTheSameBytes) {
  std::string bytes = FixtureChart();
  auto chart = std::make_unique<ChartBuffers>();
  ASSERT_EQ(ParseChartFile(bytes, *chart), ChartSection::None);

  ChartHeader header(*chart);
  EXPECT_EQ(header.ChartName(), "k\\k123(24 6 3)");
  EXPECT_EQ(header.Telephone(), "山田　太郎");
  // lines kept in memory only stay blank
  EXPECT_EQ(header.ThirdPayer().substr(0, 1), " ");
  DiseaseRecord first(chart->diseases[0]);
  EXPECT_EQ(first.Name(), "高血圧症");
  EXPECT_EQ(first.Kind(), 'c');
  EXPECT_EQ(first.StartYear(), 20);
  EXPECT_EQ(first.StartMonth(), 4);
  EXPECT_FALSE(first.HasOutcome());
  DiseaseRecord second(chart->diseases[1]);
  EXPECT_TRUE(second.HasOutcome());
  EXPECT_EQ(second.EndDay(), 10);
  EXPECT_EQ(second.Outcome(), 'h');
  EXPECT_TRUE(DiseaseRecord(chart->diseases[2]).IsEnd());

  // The end block moves to the end of the array, its old places blank.
  EXPECT_STREQ(chart->recordLines[5], " 21");
  EXPECT_EQ(chart->recordLines[6][0], ' ');
  EXPECT_STREQ(chart->recordLines[498], "*i1 24 6 3");
  EXPECT_STREQ(chart->recordLines[499], "*WBC 5600");
  EXPECT_STREQ(chart->pointers[1], "i4");
  EXPECT_EQ(std::memcmp(chart->recordText, "?0000000024 6!3 10 15 #p1", 25), 0);

  EXPECT_EQ(FormatChartFile(*chart), bytes);
}

TEST(ChartFile, EmptySectionsAndFullArraysRoundTrip) {
  std::string empty = Chart("", "", "", "?00000000");
  auto chart = std::make_unique<ChartBuffers>();
  ASSERT_EQ(ParseChartFile(empty, *chart), ChartSection::None);
  EXPECT_EQ(chart->diseases[0][0], ' ');
  EXPECT_EQ(FormatChartFile(*chart), empty);

  // Every slot used, each line as long as its slot allows, and a record
  // text that fills its buffer to the last byte with its 0x1A.
  std::string text(kRecordTextSize - 1, 'x');
  text[0] = '?';
  std::string full = Chart(TextLines(kDiseaseCount, "d" + std::string(kDiseaseWidth - 2, 'n')),
                           TextLines(kRecordLineCount, "r" + std::string(kRecordLineWidth - 2, 'r')),
                           TextLines(kPointerCount, "p" + std::string(kPointerWidth - 2, '1')), text);
  auto guarded = std::make_unique<GuardedChart>();
  ASSERT_EQ(ParseChartFile(full, guarded->chart), ChartSection::None);
  EXPECT_TRUE(guarded->GuardsIntact());
  EXPECT_EQ(guarded->chart.recordText[kRecordTextSize - 1], kEofByte);
  EXPECT_EQ(FormatChartFile(guarded->chart), full);
}

// The closing command appends "*" after the 0x1A, also to a chart whose
// record text fills its buffer; the chart must still read.
TEST(ChartFile, ClosingMarkAfterAFullRecordTextIsAccepted) {
  std::string text(kRecordTextSize - 1, 'x');
  text[0] = '?';
  const std::string full = Chart("", "", "", text);
  struct Case {
    const char* why;
    std::string bytes;
    ChartSection expected;
  } cases[] = {
      {"full text and its mark", full + "*", ChartSection::None},
      {"the same in a pack", full + "*\x03" + Chart("", "", "", "?"), ChartSection::None},
      {"a mark twice", full + "**", ChartSection::RecordText},
      {"another byte after the 0x1A", full + "x", ChartSection::RecordText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto guarded = std::make_unique<GuardedChart>();
    ASSERT_EQ(ParseChartFile(c.bytes, guarded->chart), c.expected);
    EXPECT_TRUE(guarded->GuardsIntact());
    if (c.expected != ChartSection::None) continue;
    EXPECT_EQ(std::string(guarded->chart.recordText, kRecordTextSize - 1), text);
    EXPECT_EQ(guarded->chart.recordText[kRecordTextSize - 1], kEofByte);
    EXPECT_EQ(FormatChartFile(guarded->chart), full);
  }
}

TEST(ChartFile, DamagedChartsNameTheirSectionAndWriteNothingOutside) {
  const std::string longLine(200, 'x');
  struct Case {
    const char* why;
    std::string bytes;
    ChartSection expected;
  } cases[] = {
      {"a 15th disease line", Chart(TextLines(15, "病名"), "", "", "?00000000"), ChartSection::Diseases},
      {"a 200-byte header line", "k\\k5\r\n" + longLine + "\r\n$%&!?00000000\x1A", ChartSection::Header},
      {"a 200-byte record line", Chart("", longLine + "\r\n", "", "?00000000"), ChartSection::RecordLines},
      {"a 200-byte pointer", Chart("", "", longLine + "\r\n", "?00000000"), ChartSection::Pointers},
      {"a last record line too long", Chart("", TextLines(kRecordLineCount - 1, "r") + longLine + "\r\n", "", "?"),
       ChartSection::RecordLines},
      {"501 record lines", Chart("", TextLines(kRecordLineCount + 1, "r"), "", "?"), ChartSection::RecordLines},
      {"a record text over its buffer", Chart("", "", "", std::string(kRecordTextSize, 'x')),
       ChartSection::RecordText},
      {"a record text filling the buffer without its end mark",
       Chart("", "", "", "").substr(0, Chart("", "", "", "").size() - 1) + std::string(kRecordTextSize, 'x'),
       ChartSection::RecordText},
      {"no \"$\"", TextLines(kHeaderFileLines, "line") + "%&!?\x1A", ChartSection::Header},
      {"no \"%\"", TextLines(kHeaderFileLines, "line") + "$病名\r\n&!?\x1A", ChartSection::Diseases},
      {"a marker inside a line", Chart("高血圧%症\r\n", "", "", "?"), ChartSection::Diseases},
      {"an \"@\" in the record text", Chart("", "", "", "?0000@"), ChartSection::RecordText},
      {"a line end in the record text", Chart("", "", "", "?0000\r\n"), ChartSection::RecordText},
      {"a file that ends in the header", "k\\k5\r\nline", ChartSection::Header},
      {"an empty file", "", ChartSection::Header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto guarded = std::make_unique<GuardedChart>();
    EXPECT_EQ(ParseChartFile(c.bytes, guarded->chart), c.expected);
    EXPECT_TRUE(guarded->GuardsIntact());
  }
}

// Every writer stops the record text at its first 0x1A (or NUL): a stray one
// with visits after it must not read as the text's end, or the next store
// would drop those visits. Closing marks after the end are no such bytes, and
// a text that merely stops (a chart cut short) loses nothing when stored.
TEST(ChartFile, StrayEndBytesInTheRecordTextAreDamageWhereTheyStand) {
  const std::string head = Chart("", "", "", "");
  const size_t text = head.size() - 1;  // where the record text begins
  const std::string month = "?0000000026 12!2 10 15 #p1*28;84:11?00000000";
  const std::string visit = "!9 10 30 #r01:75:52?00000000\x04";
  struct Case {
    const char* why;
    std::string recordText;  // the file's bytes after "!"
    ChartSection expected;
    size_t damage;           // from the text's start
  } cases[] = {
      {"a stray 0x1A before a visit", month + "\x1A" + visit + "\x1A", ChartSection::RecordText, month.size()},
      {"a stray 0x1A inside an item", "?0000000026 12!2 10 15 #p1*28\x1A;84:11?00000000\x04\x1A",
       ChartSection::RecordText, 29},
      {"a NUL inside the text", month + std::string("\x04\0\x1A", 3), ChartSection::RecordText, month.size() + 1},
      {"something after the closing mark", month + "\x04\x1A*!9", ChartSection::RecordText, month.size() + 1},
      {"the closing mark", month + "\x04\x1A*", ChartSection::None, 0},
      {"two closing marks and a second 0x1A", month + "\x04\x1A**\x1A", ChartSection::None, 0},
      {"a text cut in a visit, without its 0x1A", month + "!9 10 30 #r01:7", ChartSection::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto guarded = std::make_unique<GuardedChart>();
    const std::string bytes = head.substr(0, text) + c.recordText;
    ChartFileOffsets offsets;
    ASSERT_EQ(ParseChartFile(bytes, guarded->chart, &offsets), c.expected);
    EXPECT_TRUE(guarded->GuardsIntact());
    if (c.expected == ChartSection::None) {
      EXPECT_EQ(offsets.recordText, text);
      EXPECT_EQ(offsets.recordTextEnd, bytes.size());
      // What a store writes keeps every byte of the text before its end.
      const std::string kept = c.recordText.substr(0, c.recordText.find('\x1A'));
      EXPECT_EQ(FormatChartFile(guarded->chart).substr(text), kept + "\x1A");
    } else {
      EXPECT_EQ(offsets.damage, text + c.damage);
      EXPECT_EQ(bytes[offsets.damage] == '\x1A' || bytes[offsets.damage] == '\0', true);
    }
  }

  // In a pack the next chart after the 0x03 is no part of this one.
  ChartFileOffsets offsets;
  auto chart = std::make_unique<ChartBuffers>();
  const std::string entry = head.substr(0, text) + month + "\x04\x1A*";
  ASSERT_EQ(ParseChartFile(entry + "\x03" + Chart("", "", "", "?"), *chart, &offsets), ChartSection::None);
  EXPECT_EQ(offsets.recordTextEnd, entry.size());
}

TEST(ChartFile, BinaryGarbageIsRefused) {
  const std::string garbage = GarbageBytes(20000, 12345);
  auto guarded = std::make_unique<GuardedChart>();
  EXPECT_NE(ParseChartFile(garbage, guarded->chart), ChartSection::None);
  EXPECT_TRUE(guarded->GuardsIntact());
}

TEST(ChartFile, LineEndsAndPackEndsAreTakenAsTheReaderExpects) {
  auto chart = std::make_unique<ChartBuffers>();
  // A bare LF ends a line without eating its last character.
  std::string lf;
  for (int i = 0; i < kHeaderFileLines; ++i) lf += "abc\n";
  ASSERT_EQ(ParseChartFile(lf + "$%&!?00000000\x1A", *chart), ChartSection::None);
  EXPECT_EQ(ChartHeader(*chart).Kana(), "abc");

  // A 0x03 ends the record text of a pack entry; the next chart is not read.
  std::string entry = Chart("", "", "", "?0000000024 6");
  ASSERT_EQ(ParseChartFile(entry + "\x03" + "k\\k6\r\n", *chart), ChartSection::None);
  EXPECT_EQ(std::string(chart->recordText, 15), "?0000000024 6\x1A\x1A");

  // The closing mark after the 0x1A is part of the record text as read.
  ASSERT_EQ(ParseChartFile(entry + "*", *chart), ChartSection::None);
  EXPECT_EQ(std::string(chart->recordText, 16), "?0000000024 6\x1A*\x1A");

  // A "@" that is the second byte of a double-byte character is text.
  ASSERT_EQ(ParseChartFile(Chart("", "", "", "?\x81\x40"), *chart), ChartSection::None);
}

TEST(ChartFile, WideNameFieldIsRealignedOnRead) {
  // An older writer left the kind and dates two columns further right.
  std::string record = std::string("肺炎") + std::string(38, ' ') + "c24 6  1  ";
  auto chart = std::make_unique<ChartBuffers>();
  ASSERT_EQ(ParseChartFile(Chart(record + "\r\n", "", "", "?"), *chart), ChartSection::None);
  DiseaseRecord d(chart->diseases[0]);
  EXPECT_EQ(d.Kind(), 'c');
  EXPECT_EQ(d.StartYear(), 24);
  EXPECT_EQ(d.StartMonth(), 6);
  EXPECT_EQ(d.StartDay(), 1);
}

TEST(ChartFile, FormatBoundsRecordsThatLackTheirEnd) {
  auto chart = std::make_unique<ChartBuffers>();
  ClearChartBuffers(*chart);
  std::memset(WritableChartHeader(*chart).Slot(HeaderLine::Kana), 'h', kHeaderWidth);          // no NUL in its slot
  std::memset(chart->recordText, 'x', kRecordTextSize);      // no 0x1A anywhere
  std::string bytes = FormatChartFile(*chart);
  auto back = std::make_unique<ChartBuffers>();
  ASSERT_EQ(ParseChartFile(bytes, *back), ChartSection::None);
  EXPECT_EQ(ChartHeader(*back).Kana().size(), static_cast<size_t>(kHeaderWidth - 1));
}

TEST(DiseaseRecordTest, WritersFillTheirColumnsAndReadBack) {
  char record[kDiseaseWidth];
  std::memset(record, ' ', sizeof record);
  ASSERT_TRUE(DiseaseRecord::WriteHead(record, "急性気管支炎", 'e', 5, 12, 31));
  EXPECT_EQ(std::string(record + 38, 12), "  e05 12 31 ");
  EXPECT_EQ(record[50], '\0');
  DiseaseRecord d(record);
  EXPECT_FALSE(d.HasOutcome());
  ASSERT_TRUE(DiseaseRecord::WriteOutcome(record, 6, 1, 9, 'd'));
  EXPECT_EQ(std::string(record + 50, 9), "06 1  9 d");
  EXPECT_EQ(record[59], '\0');
  EXPECT_EQ(d.EndYear(), 6);
  EXPECT_EQ(d.Outcome(), 'd');

  // 38 bytes of name, or 39 when a double-byte character starts at byte 37.
  EXPECT_EQ(DiseaseRecord::NameFit(std::string(50, 'a')), 38u);
  EXPECT_EQ(DiseaseRecord::NameFit(std::string(37, 'a') + "炎症"), 39u);
  EXPECT_FALSE(DiseaseRecord::WriteHead(record, std::string(39, 'a'), 'c', 24, 1, 1));
  EXPECT_FALSE(DiseaseRecord::WriteHead(record, "a", 'c', 124, 1, 1));
}

}  // namespace
