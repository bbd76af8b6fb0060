/*
 * Checks how a group of imaging lines is priced and stored in a visit. Each test fills an
 * EntryResultLines, hands it to StoreImagingItem and then looks at the record lines, the pointer
 * entries and the item added to the record text. The fixture owns the chart, the text length and
 * the visit state, and the VisitEntries under test works on these same objects, so one call sees
 * what the last one left. A refused group returns -1 after a message box and must leave nothing
 * behind.
 */
#include "record/visit_entries.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "record/record_lines.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the entry window and keeps the listed lines for checking. ComputeItemPoints gives
// 0, so the points the tests expect have to come from the pricing itself.
class ListingWindow : public EntryWindow {
public:
  void ListEntryLine(const std::string& text) override { listed.push_back(text); }
  TWindow* MessageOwner() override { return nullptr; }
  int ComputeItemPoints(char, int, int) override { return 0; }
  std::vector<std::string> listed;
};

// The year, month and day in this text agree with the VisitDate that NewVisit sets. Appended cuts
// the text off by its length, so a change here needs no change there.
constexpr char kVisitText[] = "?0000000026 6!12 10 0 ";

// Fee codes of the demo clinic: JXDH 85, JXDO 43, JXP 60, JXPD 68, JXPI 50,
// JXPY 30, JXE 110, JXDE 57, JXDP 57, JXT1 85, JXT6 42, JXZD 48, JXZS 96.
// Films: 1 半切 120 yen, 2 大角 115, 3 大四ﾂ切 76, 4 四ﾂ切 62.
class ImagingItem : public ItemTablesTest {
protected:
  void SetUp() override {
    // The demo data comes first, then the tables these tests set themselves. NewVisit must come
    // last because it takes the 'x' table's records and count into the state.
    LoadDemo();
    Table('x', {Record("ct撮影", '0', "900"), Record("胸部単純撮影", 'r', "10"), Record("断層撮影", 's', "270")});
    Table('w', {Record("半切", ' ', "120.00"), Record("大角", ' ', "115.00"), Record("大四ﾂ切", ' ', "76.00"),
                Record("四ﾂ切", ' ', "62.00")});
    NewVisit();
  }
  // A blank chart and a visit of 12 June 2026 with nothing entered yet.
  void NewVisit() {
    ClearChartBuffers(*chart);
    state = VisitEntryState();
    state.CurrentTable = TableOfKind('x').records;
    state.TableCount = TableOfKind('x').count;
    state.VisitDate[0] = 2026;
    state.VisitDate[1] = 6;
    state.VisitDate[2] = 12;
    PutRecordText(*chart, kVisitText);
    length = static_cast<int>(std::strlen(kVisitText));
    result.Blank();
  }
  // Blanks the result first, so a shorter group leaves no lines of an earlier one behind. An empty
  // list gives a blank result.
  void Lines(std::initializer_list<std::string> lines) {
    result.Blank();
    int i = 0;
    for (const std::string& line : lines) {
      std::memcpy(result.lines[i], line.data(), line.size());
      result.lines[i++][line.size()] = '\0';
    }
  }
  void Born(const char* birth) { ASSERT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::BirthDate, birth)); }
  // Relies on length having been moved on by the store; on a fresh or refused visit it gives an
  // empty string.
  std::string Appended() const {
    return std::string(chart->recordText, static_cast<size_t>(length)).substr(std::strlen(kVisitText));
  }

  std::unique_ptr<ChartBuffers> chart = BlankChart("k\\k1", "山田 太郎");
  int length = 0;
  VisitEntryState state;
  EntryResultLines result;
  ListingWindow window;
  // Must stay declared after chart, length, state and window: members are built in the order of
  // declaration, and this one is built from those four.
  VisitEntries entries{*chart, length, state, window};
};

// The points add up diagnosis and photography. Two directions of the chest give 128 + 60 x 1.5 =
// 218; five of the arm give 43 x 3 + 60 x 3 = 309; one digital direction gives 85 + 68 + 57 = 210.
TEST_F(ImagingItem, GroupsArePricedFromTheirLines) {
  struct Case {
    const char* what;
    // Film points are rounded for each line before they are added: 2 and 1 films of 62 yen give 12
    // + 6 = 18, where 186 yen rounded once would give 19.
    std::vector<std::string> lines;
    // Raises the photography part only: class 3 makes 60 into 90 (85 + 90 = 175), class 2 makes it
    // 78 (85 + 78 = 163).
    unsigned char ageClass;
    const char* born;
    // The group number follows the kind, then come the points and, after the semicolon, the film
    // points, which are 0 without films.
    const char* item;
  } cases[] = {
      // 2 directions count 1.5 times: 85 x 1.5 = 127.5 rounds up; 2 x 62 yen = 12.4 points.
      {"chest, two directions", {"胸 2方向 4切 2枚"}, 0, "s45 3 12", "#x1:218;12"},
      {"five directions count six halves", {"腕 5方向 4切 1枚"}, 0, "s45 3 12", "#x1:309;6"},
      {"seven directions count no more", {"腕 7方向 4切 1枚"}, 0, "s45 3 12", "#x1:309;6"},
      {"digital: no films", {"胸 1方向 ﾃﾞｼﾞﾀﾙ映像化処理加算"}, 0, "s45 3 12", "#x1:210;0"},
      {"image management of simple photography", {"胸 1方向 電子画像管理加算単純"}, 0, "s45 3 12", "#x1:210;0"},
      // Infant: photography x 150 %; large films of the chest 10 % dearer: 152 + 15 yen.
      {"two-year-old, large films of the chest", {"胸 1方向 大切 2枚"}, 3, "r6 1 1", "#x1:175;17"},
      {"four-year-old", {"胸 1方向 半切 1枚"}, 2, "r4 1 1", "#x1:163;13"},
      {"another doctor's films", {"他医写真診断単純撮影イ胸 2回"}, 0, "s45 3 12", "#x1:170;0"},
      {"another doctor's indirect films", {"他医写真診断間接単純撮影イ胸 1回"}, 0, "s45 3 12", "#x1:42;0"},
      // The count after the film size: 3 films count 4 times the item's points.
      {"an item with its film row", {"胸部単純撮影 4切 3枚"}, 0, "s45 3 12", "#x1:40;19"},
      {"a special item", {"断層撮影 半切 1枚"}, 0, "s45 3 12", "#x1:270;12"},
      {"a plain item", {"ct撮影", "* 造影なし"}, 0, "s45 3 12", "#x1:900;0"},
      {"done together with the film block",
       {"胸 2方向 4切 2枚", "胸部単純撮影(同時併施) 4切 1枚"}, 0, "s45 3 12", "#x1:190;18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the whole state, so the age class has to be set after it. The cleared chart also
    // makes each case's group number 1 again.
    NewVisit();
    Born(c.born);
    state.AgeClass = c.ageClass;
    result.Blank();
    int i = 0;
    for (const std::string& line : c.lines) {
      std::memcpy(result.lines[i], line.data(), line.size());
      result.lines[i++][line.size()] = '\0';
    }
    ASSERT_EQ(entries.StoreImagingItem(result, 0, false), 0);
    EXPECT_EQ(Appended(), c.item);
  }
}

TEST_F(ImagingItem, TheGroupKeepsItsLinesAndBothNumbers) {
  PutText(chart->recordLines[0], "錠A  1");
  PutText(chart->recordLines[1], " 1");
  PutText(chart->pointers[0], "p0");
  Lines({"胸 2方向 4切 2枚", "* 右"});
  ASSERT_GE(entries.StoreImagingItem(result, 0, true), 0);
  EXPECT_STREQ(chart->recordLines[2], "胸 2方向 4切 2枚");
  EXPECT_STREQ(chart->recordLines[3], "* 右");
  EXPECT_STREQ(chart->recordLines[4], " 12");
  EXPECT_STREQ(chart->recordLines[5], " 218");
  EXPECT_STREQ(chart->pointers[1], "x2");
  ASSERT_FALSE(window.listed.empty());
  EXPECT_EQ(window.listed[0], "x1  胸 2方向 4切 2枚");

  // Priced again with three films: the group's two numbers change, its lines stay.
  Lines({"胸 2方向 4切 3枚", "* 右"});
  // The 1 names the stored group to price again, where 0 asked for a new one. Three films are 186
  // yen, so 18.6 points round to 19. The record text gains a second item for group 1; the first is
  // not replaced.
  ASSERT_GE(entries.StoreImagingItem(result, 1, false), 0);
  EXPECT_STREQ(chart->recordLines[4], " 19");
  EXPECT_STREQ(chart->recordLines[5], " 218");
  EXPECT_EQ(CountPointers('x', chart->pointers), 1);
  EXPECT_EQ(Appended(), "#x1:218;12#x1:218;19");
}

TEST_F(ImagingItem, OnlyTheFirstAfterHoursGroupTakesTheAddition) {
  // The addition is 110 points on top of the group's own: 218 + 110 = 328. The flag in the state
  // carries over to the second call, which therefore stays at 218 and gets no mark.
  state.DayType = 8;
  Lines({"胸 2方向 4切 2枚"});
  ASSERT_EQ(entries.StoreImagingItem(result, 0, false), 0);
  EXPECT_STREQ(chart->recordLines[0], "胸 2方向 4切 2枚(時間外)");
  EXPECT_STREQ(chart->recordLines[1], " 12");
  EXPECT_STREQ(chart->recordLines[2], " 328");
  Lines({"胸 2方向 4切 2枚"});
  ASSERT_EQ(entries.StoreImagingItem(result, 0, false), 0);
  EXPECT_STREQ(chart->recordLines[3], "胸 2方向 4切 2枚");
  EXPECT_EQ(Appended(), "#x1:328;12#x2:218;12");
  EXPECT_EQ(state.ImagingAfterHoursTaken, 1);
}

TEST_F(ImagingItem, ALongLastLineGetsTheAfterHoursMarkOnALineOfItsOwn) {
  state.DayType = 7;
  Lines({"胸 2方向 4切 2枚", "胸部単純撮影(同時併施) 4切 1枚"});
  ASSERT_EQ(entries.StoreImagingItem(result, 0, false), 0);
  EXPECT_STREQ(chart->recordLines[1], "胸部単純撮影(同時併施) 4切 1枚");
  EXPECT_STREQ(chart->recordLines[2], "(時間外)");
  EXPECT_STREQ(chart->recordLines[3], " 18");
  EXPECT_STREQ(chart->recordLines[4], " 300");
}

// A refused group leaves the chart, the record text and the visit as they were.
TEST_F(ImagingItem, LinesThatCannotBePricedAreRefused) {
  struct Case {
    const char* what;
    std::string line;
    const char* message;
  } cases[] = {
      {"unknown item", "骨密度", "ERR テーブルに間違いがあります。"},
      {"film size past the film table", "胸 2方向 5切 1枚", "フィルムの種類 枚数を入れなおして下さい"},
      {"film size zero", "胸 2方向 0切 1枚", "フィルムの種類 枚数を入れなおして下さい"},
      {"film size no size at all", "胸 2方向 x切 1枚", "フィルムの種類 枚数を入れなおして下さい"},
      {"item without its film row", "断層撮影", "フィルムの種類 枚数を入れなおして下さい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.DayType = 8;
    // The first line can be priced, so the refusal comes from the second and must undo or hold
    // back the first as well. With no NewVisit in the loop, each case also depends on the one
    // before having left nothing.
    Lines({"胸 1方向 4切 1枚", c.line});
    {
      ScopedModals modals;
      modals.ExpectBox(c.message);
      EXPECT_EQ(entries.StoreImagingItem(result, 0, false), -1);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(CountUsedLines(chart->recordLines), 0);
    EXPECT_EQ(state.ImagingAfterHoursTaken, 0);
    // The after-hours mark must not stay on the caller's lines either, or a corrected group would
    // be sent again with it.
    EXPECT_STREQ(result.lines[0], "胸 1方向 4切 1枚");
  }
}

TEST_F(ImagingItem, AGroupWithoutRoomIsRefusedWhole) {
  // No line left below the group for its two numbers.
  Lines({});
  // One line stays free, but the film points and the points need two. The + 1 copies the
  // terminating zero too.
  for (int i = 0; i < kEntryResultLineCount - 1; ++i) std::memcpy(result.lines[i], "ct撮影", std::strlen("ct撮影") + 1);
  {
    ScopedModals modals;
    modals.ExpectBox("rcp のメモリー容量をオーバーしました。");
    EXPECT_EQ(entries.StoreImagingItem(result, 0, false), -1);
  }
  // A record text too full for the item: the lines are not stored either.
  Lines({"ct撮影"});
  // Leaves 8 bytes, while "#x1:900;0" takes 9. Only the length is moved; the text itself need not
  // be filled.
  length = kRecordTextSize - 8;
  {
    ScopedModals modals;
    modals.ExpectBox("rcp のメモリー容量をオーバーしました。");
    EXPECT_EQ(entries.StoreImagingItem(result, 0, false), -1);
  }
  // Checked once for both refusals, since neither may have stored a line or a pointer.
  EXPECT_EQ(CountUsedLines(chart->recordLines), 0);
  EXPECT_EQ(CountPointers('x', chart->pointers), 0);
}

}  // namespace
