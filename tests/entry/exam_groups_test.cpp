#include "entry/exam_groups.h"

#include "core/chart_file.h"
#include "core/item_record.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "tests/common/modal_test.h"
#include "tests/entry/groups_window.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An examination record: the name (and its unit text after a blank), the
// type letter at column 30, the class letter at 31, the judgment letter at
// 32 and the points from 33.
std::string Exam(const std::string& name, char type, char cls, int points, char judgment = ' ',
                 const std::string& unit = "") {
  char text[kItemRecordWidth];
  std::string head = unit.empty() ? name : name + " " + unit;
  std::snprintf(text, sizeof text, "%-30s%c%c%c%-7d", head.c_str(), type, cls, judgment, points);
  std::string record(text, sizeof text - 1);
  record[name.size()] = '\0';
  return record;
}

ExamRow Item(const std::string& text, const std::string& quantity = "", int index = 0) {
  return ExamRow{text, quantity, index, 0};
}

class ExamGroups : public GroupsWindowTest {
protected:
  void SetUp() override {
    LoadDemo();
    // Record indexes: 1 A, 2 B, 3 C, 4 M, 5 F, 6 Z, 7 T, 8 K, 9 O, 10 採血料, 11 D, 12 H.
    Table('i', {Exam("A", ' ', ' ', 100), Exam("B", 'a', ' ', 50), Exam("C", ' ', ' ', 30, 'b'),
                Exam("M", ' ', 'm', 40), Exam("F", ' ', 'f', 20), Exam("Z", 'z', 'z', 15), Exam("T", ' ', 't', 123),
                Exam("K", 'g', 'k', 10), Exam("O", ' ', 'n', 70), Exam("採血料", ' ', ' ', 40, 'b'),
                Exam("D", ' ', 'd', 5), Exam("H", 'h', ' ', 1)});
    // Step classes m (three steps) and n (a step of 0), the rest none.
    Table('n', {"m", "110", "120", "130", "n", "0", "o", "p", "q", "r"});
    OpenWindow("検査");
  }
  // count groups of one item A (100 points) stored before the OK.
  void StoredGroups(int count) {
    for (int g = 0; g < count; ++g) Group(client->Chart, 'i', 2 * g, {"A "}, " 100");
  }
  ExamOk Ok(std::vector<ExamRow> rows, std::vector<std::string> boxes = {}) {
    return WriteExamGroups(*client, nullptr, ExamEntry{boxes, rows});
  }
};

TEST_F(ExamGroups, ASeparatorClosesAGroup) {
  ASSERT_EQ(Ok({Item("A", "", 1), Item("B", "", 2), Item("/"), Item("C", "", 3)}), ExamOk::kWritten);
  EXPECT_STREQ(Line(0), "A B ");
  EXPECT_STREQ(Line(1), " 150");
  EXPECT_STREQ(Line(2), "C ");
  EXPECT_STREQ(Line(3), " 30");
  EXPECT_STREQ(client->Chart.pointers[0], "i0");
  EXPECT_STREQ(client->Chart.pointers[1], "i2");
  EXPECT_EQ(Appended(), "#i1:150_2#i2:30_1");
  EXPECT_EQ(client->DialogGroupCount, 3);
  EXPECT_STREQ(client->ReusedGroup, "i3");
}

TEST_F(ExamGroups, StepClassesArePricedByTheirCount) {
  // Five items of class m, three steps: the third; class n's step 0: own points.
  ASSERT_EQ(Ok({Item("M"), Item("M"), Item("M"), Item("M"), Item("M"), Item("/"), Item("O"), Item("O")}),
            ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i1:130_0#i2:140_0");
  EXPECT_EQ(StepPoints(TableOfKind('n'), 0, 1, 40), 110);
  EXPECT_EQ(StepPoints(TableOfKind('n'), 2, 1, 40), 40);
}

TEST_F(ExamGroups, MultipliersRepeatTheItemOrTheZItemsPoints) {
  ASSERT_EQ(Ok({Item("F", "3", 5), Item("A", "", 1)}), ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i1:120_0#i1:120_0#i1:120_0");

  // A group of a 90-percent item taken three times: the first use is the
  // month's first, the two others lower T alone (F 20 + T 123 = 143; T's
  // 123 x 0.9 = 110.7 gives 111, 12 less: 131).
  SetUp();
  ASSERT_EQ(Ok({Item("F", "3", 5), Item("T", "", 7)}), ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i1:143_1024#i1:131_1024#i1:131_1024");

  SetUp();
  ASSERT_EQ(Ok({Item("Z", "2", 6)}), ExamOk::kWritten);
  EXPECT_STREQ(Line(0), "Z (2回) ");
  EXPECT_EQ(Appended(), "#i1:30_0");
}

TEST_F(ExamGroups, ARepeatedGroupIsPricedAgainFromItsWords) {
  Group(client->Chart, 'i', 0, {"T 採血料 A A ", "* 空腹時"}, " 263t");
  PutRecordText(client->Chart, std::string(kVisitText) + "#i1:263_1025");
  client->StreamLength = static_cast<int>(std::strlen(kVisitText)) + 12;

  ASSERT_EQ(Ok({}, {"i1"}), ExamOk::kWritten);
  // 採血料 is billed once: only its word goes; A counts once: 223. Only T,
  // the 90-percent item, is lowered: 123 x 0.9 = 110.7 gives 111, so the
  // use is 223 - 12 = 211 (A keeps its 100).
  EXPECT_STREQ(Line(0), "T A A ");
  EXPECT_STREQ(Line(2), " 223t");
  EXPECT_EQ(Appended(), "#i1:263_1025#i1:211_1024");
  EXPECT_EQ(NinetyPercent(123), 111);
  EXPECT_EQ(NinetyPercent(125), 113);
}

// The 90-percent item second in its group, and a group of no such item:
// the month's second use lowers the item alone, wherever it stands; a group
// without one keeps its points (A 100 + T 123 = 223, then 211; A + C 130).
TEST_F(ExamGroups, ARepeatLowersOnlyTheNinetyPercentItem) {
  Group(client->Chart, 'i', 0, {"A T "}, " 223t");
  Group(client->Chart, 'i', 2, {"A C "}, " 130");
  PutRecordText(client->Chart, std::string(kVisitText) + "#i1:223_1024#i2:130_1");
  client->StreamLength = static_cast<int>(std::strlen(kVisitText)) + 21;

  ASSERT_EQ(Ok({}, {"i1", "i2"}), ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i1:223_1024#i2:130_1#i1:211_1024#i2:130_1");
}

TEST_F(ExamGroups, JudgmentBitsAndVisitCounters) {
  ASSERT_EQ(Ok({Item("K")}), ExamOk::kWritten);
  EXPECT_EQ(client->NoConsultationItems, 1);
  EXPECT_EQ(client->ExamFlags[1], 512 | 128);

  SetUp();
  client->NoConsultationItems = 0;
  ASSERT_EQ(Ok({Item("K"), Item("D"), Item("H")}), ExamOk::kWritten);
  EXPECT_EQ(client->NoConsultationItems, 0);
  EXPECT_EQ(client->ManagementExcluded, 1);
  EXPECT_EQ(client->ExamFlags[1], 512 | 2048 | 256);
  EXPECT_STREQ(Line(1), " 16d");
}

// The last ordinal with judgment bits of its own is taken; a separator
// after it asks for no further group.
TEST_F(ExamGroups, TheLastOrdinalIsTaken) {
  StoredGroups(kLastExamOrdinal - 1);
  ASSERT_EQ(Ok({Item("B", "", 2), Item("/")}), ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i39:50_2");
  EXPECT_EQ(client->ExamFlags[kLastExamOrdinal], 2);
}

// Every refusal leaves the chart and the record text as they were.
TEST_F(ExamGroups, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::vector<ExamRow> rows;
    std::vector<std::string> boxes;
    const char* message;
    int groupsBefore;
  } cases[] = {
      {"a drug without quantity", {ExamRow{"錠A", "", 0, 1}}, {}, "薬剤の数量記入なし 再入力して下さい", 0},
      {"a do-number box beginning with a blank", {Item("A")}, {" 1"}, "do番号エラー", 0},
      {"a do-number past the groups", {Item("A")}, {"i5"}, "i5 はありません。", 0},
      // Codes of no examination group would be passed over without a word.
      {"a do-number of another kind", {Item("A")}, {"x1"}, "x1 はありません。", 1},
      {"a do-number of digits alone", {Item("A")}, {"1"}, "1 はありません。", 1},
      // The whole code counts: cut to four bytes this would name group 12.
      {"a priced do-number past the groups", {Item("A")}, {"yi123"}, "yi123 はありません。", 12},
      {"a group past the last ordinal", {Item("A")}, {}, "rcp のメモリー容量をオーバーしました。", kLastExamOrdinal},
      {"a multiplier that would flood the record text", {Item("F", "999", 5), Item("A")}, {},
       "rcp のメモリー容量をオーバーしました。", 0},
      // A multiplier counts whole times: anything else was mistyped, and
      // read as its leading digits it would bill another count.
      {"a negative multiplier", {Item("F", "-3", 5)}, {}, "記入が不正です", 0},
      {"a multiplier of letters", {Item("F", "x-1", 5)}, {}, "記入が不正です", 0},
      {"a multiplier with an exponent", {Item("Z", "1e3", 6), Item("A")}, {}, "記入が不正です", 0},
      {"a multiplier with decimals", {Item("F", "2.5", 5)}, {}, "記入が不正です", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    StoredGroups(c.groupsBefore);
    auto before = std::make_unique<ChartBuffers>(client->Chart);
    {
      ScopedModals modals;
      modals.ExpectBox(c.message);
      EXPECT_EQ(Ok(c.rows, c.boxes), ExamOk::kRefused);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(std::memcmp(before->recordLines, client->Chart.recordLines, sizeof before->recordLines), 0);
    EXPECT_EQ(std::memcmp(before->pointers, client->Chart.pointers, sizeof before->pointers), 0);
    EXPECT_EQ(client->ExamFlags[1], 0);
  }
}

// A damaged chart whose group lost its summary line cannot be priced
// again: the box says which group, and nothing is written.
TEST_F(ExamGroups, ARepeatedGroupWithoutItsSummaryLineIsRefused) {
  for (const char* after : {"", "B "}) {
    SCOPED_TRACE(after);
    SetUp();
    PutText(client->Chart.recordLines[0], "A 採血料 ");
    if (after[0] == '\0') {
      client->Chart.recordLines[1][0] = '\0';
    } else {
      // Item lines to the very last line: no summary line at all.
      for (int line = 1; line < kRecordLineCount; ++line) PutText(client->Chart.recordLines[line], after);
    }
    PutText(client->Chart.pointers[0], "i0");
    auto before = std::make_unique<ChartBuffers>(client->Chart);
    {
      ScopedModals modals;
      modals.ExpectBox("i1 はありません。");
      EXPECT_EQ(Ok({Item("B")}, {"i1"}), ExamOk::kRefused);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(std::memcmp(before->recordLines, client->Chart.recordLines, sizeof before->recordLines), 0);
    EXPECT_EQ(std::memcmp(before->pointers, client->Chart.pointers, sizeof before->pointers), 0);
  }
}

// ---- priced rows of drugs and materials

// A drug or material: its price from column 33, or for a capped material
// (class "s") the cap in tens of yen at column 32 and the price from 34.
std::string Priced(const std::string& name, char type, char cls, const std::string& price, char cap = ' ') {
  char text[kItemRecordWidth];
  if (cap == ' ') std::snprintf(text, sizeof text, "%-30s%c%c %-7s", name.c_str(), type, cls, price.c_str());
  else std::snprintf(text, sizeof text, "%-30s%c%c%c %-6s", name.c_str(), type, cls, cap, price.c_str());
  std::string record(text, sizeof text - 1);
  record[name.size()] = '\0';
  return record;
}

class PricedRows : public ExamGroups {
protected:
  void SetUp() override {
    ExamGroups::SetUp();
    // 1 A, 2 B, then the drugs and materials: 3 錠X, 4 液Y, 5 材Z (capped at
    // 30 yen), 6 材W (a digit class: counted per started 10 yen apart).
    Table('i', {Exam("A", ' ', ' ', 100), Exam("B", 'a', ' ', 50), Priced("錠X", 'a', ' ', "4.06"),
                Priced("液Y", 'a', ' ', "10.95"), Priced("材Z", 'b', 's', "12.50", '3'),
                Priced("材W", 'b', '1', "7.00")});
  }
  ExamRow Drug(const std::string& name, const std::string& quantity) { return ExamRow{name, quantity, 0, 1}; }
};

// A priced group joins the item written before it; the next plain row
// begins a fresh group with the next number.
TEST_F(PricedRows, APricedGroupBetweenPlainGroups) {
  ASSERT_EQ(Ok({Item("A"), Drug("錠X", "1"), Drug("液Y", "1"), Item("B")}), ExamOk::kWritten);
  EXPECT_STREQ(Line(0), "A ");
  EXPECT_STREQ(Line(1), " 100");
  // 4.06 + 10.95 yen are 15.01 yen: 2 points, never 1.
  EXPECT_STREQ(Line(2), "錠X  1a");
  EXPECT_STREQ(Line(3), "液Y  1a");
  EXPECT_STREQ(Line(4), " 2");
  EXPECT_STREQ(Line(5), "B ");
  EXPECT_STREQ(Line(6), " 50");
  EXPECT_STREQ(client->Chart.pointers[1], "i2");
  EXPECT_EQ(Appended(), "#i1:100_0i2;2#i3:50_2");
  EXPECT_EQ(client->DialogGroupCount, 4);
  EXPECT_STREQ(client->ReusedGroup, "");  // a priced group leaves none to reuse
}

TEST_F(PricedRows, APricedGroupOnTheFirstRowBeginsAnItem) {
  struct Case {
    const char* what;
    std::vector<ExamRow> rows;
    const char* summary;
  } cases[] = {
      // 3 x 12.50 = 37.50 yen, capped at 30 yen: 3 points, not 4.
      {"a capped material over its cap", {Drug("材Z", "3")}, " 3"},
      // 2 x 12.50 = 25.00 yen, within the cap: it counts whole (2 points, not 1).
      {"a capped material within its cap", {Drug("材Z", "2")}, " 2"},
      // 0.5 x 12.50 = 6.25 yen is worth its 1 point all the same.
      {"a capped material far within its cap", {Drug("材Z", "0.5")}, " 1"},
      // 3 x 7.00 = 21 yen of a digit class: its first 10 yen fall into the
      // 1 point, the rest counts rounded half up.
      {"a digit class", {Drug("材W", "3")}, " 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_EQ(Ok(c.rows), ExamOk::kWritten);
    EXPECT_STREQ(Line(1), c.summary);
    EXPECT_EQ(Appended(), std::string("#ii1;") + (c.summary + 1));
  }
}

TEST_F(PricedRows, OneYenGroupPickedAsDrugIsDropped) {
  client->DrugPickMode = 1;
  {
    ScopedModals modals;
    modals.ExpectBox("１５円以下で薬剤料はとれません。");
    ASSERT_EQ(Ok({Drug("錠X", "1"), Item("A")}), ExamOk::kWritten);
  }
  EXPECT_STREQ(Line(0), "A ");
  EXPECT_EQ(Appended(), "#i1:100_0");
}

// A repeated priced group by its code: one with no item before it in this
// OK begins an item of its own; a code naming no group is refused.
TEST_F(PricedRows, PricedDoNumbers) {
  Group(client->Chart, 'i', 0, {"錠X  2a"}, " 1");
  ASSERT_EQ(Ok({Item("A")}, {"yi1"}), ExamOk::kWritten);
  EXPECT_EQ(Appended().substr(0, 7), "#ii1;1#");
  EXPECT_EQ(Appended().substr(6), "#i2:100_0");

  for (const char* code : {"yi2", "yi0", "yt1"}) {
    SCOPED_TRACE(code);
    SetUp();
    Group(client->Chart, 'i', 0, {"錠X  2a"}, " 1");
    ScopedModals modals;
    modals.ExpectBox(std::string(code) + " はありません。");
    EXPECT_EQ(Ok({Item("A")}, {code}), ExamOk::kRefused);
    EXPECT_EQ(Appended(), "");
  }
}

TEST_F(PricedRows, RefusedRowsWriteNothing) {
  struct Case {
    const char* what;
    std::vector<ExamRow> rows;
    const char* message;
  } cases[] = {
      {"a quantity that is no number", {Item("A"), Drug("錠X", "x2")}, "薬剤の数量記入なし 再入力して下さい"},
      {"a priced row naming nothing", {Item("A"), Drug("錠Q", "1")}, "錠Q はありません。"},
      {"a quantity without an item", {Item("A"), ExamRow{"", "2", 0, 0}}, "記入が不正です"},
      // Read up to their first odd character these would be priced as 1.
      {"a quantity with an exponent", {Drug("錠X", "1e308")}, "薬剤の数量記入なし 再入力して下さい"},
      {"a decimal comma", {Drug("錠X", "1,5")}, "薬剤の数量記入なし 再入力して下さい"},
      {"two decimal points", {Drug("錠X", "1.5.2")}, "薬剤の数量記入なし 再入力して下さい"},
      {"nine digits", {Drug("錠X", "123456789")}, "薬剤の数量記入なし 再入力して下さい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    {
      ScopedModals modals;
      modals.ExpectBox(c.message);
      EXPECT_EQ(Ok(c.rows), ExamOk::kRefused);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(CountUsedLines(client->Chart.recordLines), 0);
    EXPECT_EQ(client->Chart.pointers[0][0], ' ');
  }
}

}  // namespace

namespace {

// The demo clinic's 12-lead ECG (130 points) paid at 90 percent from its
// second use in the month, entered with HbA1c (49) as one group: the
// month's first use is 179, a use after it 130 x 0.9 = 117 and 49 in
// full, 166 (not 179 x 0.9 = 161): 179 + 166 = 345 for the two uses, as
// the receipt and the claim price them.
class DemoRepeatedGroup : public GroupsWindowTest {
protected:
  void SetUp() override {
    LoadDemo();
    ItemTable& table = ItemTables['i' - 'a'];
    for (int r = 1; r < table.count; ++r)
      if (std::strcmp(table.records[r], "ecg12") == 0) table.records[r][ItemRecord::kClassColumn] = 't';
    OpenWindow("検査");
  }
};

TEST_F(DemoRepeatedGroup, TheRepeatLowersTheEcgAlone) {
  for (const char* second : {"hba1c", "肺気量分画測定"}) {
    SCOPED_TRACE(second);
    SetUp();
    ASSERT_EQ(WriteExamGroups(*client, nullptr, ExamEntry{{}, {Item("ecg12"), Item(second)}}), ExamOk::kWritten);
    ASSERT_EQ(WriteExamGroups(*client, nullptr, ExamEntry{{"i1"}, {}}), ExamOk::kWritten);
    // ecg12 with 肺気量分画測定 (90): 220, then 117 + 90 = 207.
    const bool hba1c = std::strcmp(second, "hba1c") == 0;
    EXPECT_EQ(Appended(), hba1c ? "#i1:179_1029#i1:166_1029" : "#i1:220_1024#i1:207_1024");
    EXPECT_STREQ(Line(1), hba1c ? " 179t" : " 220t");
  }
}

// The ECG entered again in a group of its own (afresh, not by the do-list):
// its use is the month's second whichever group holds the first, 117; a
// third group [ecg12 hba1c] then costs 117 + 49 = 166.
TEST_F(DemoRepeatedGroup, TheEcgInAnotherGroupIsLoweredFromTheMonthsSecondUse) {
  ASSERT_EQ(WriteExamGroups(*client, nullptr, ExamEntry{{}, {Item("ecg12")}}), ExamOk::kWritten);
  ASSERT_EQ(WriteExamGroups(*client, nullptr, ExamEntry{{}, {Item("ecg12"), Item("hba1c")}}), ExamOk::kWritten);
  EXPECT_EQ(Appended(), "#i1:130_1024#i2:166_1029");
}

class DemoStepPrices : public ItemTablesTest {};

// Biochemistry I of the demo clinic: own points up to 4 items, 93 from 5,
// 103 from 10 on. The clinic's urine and bleeding-time class: own points up
// to 2 items, 24 from 3; class o has no steps.
TEST_F(DemoStepPrices, CountFromFiveItems) {
  LoadDemo();
  const ItemTable& steps = TableOfKind('n');
  EXPECT_EQ(StepPoints(steps, 0, 4, 44), 44);
  EXPECT_EQ(StepPoints(steps, 0, 5, 55), 93);
  EXPECT_EQ(StepPoints(steps, 0, 8, 88), 99);
  EXPECT_EQ(StepPoints(steps, 0, 14, 140), 103);
  EXPECT_EQ(StepPoints(steps, 1, 2, 16), 16);
  EXPECT_EQ(StepPoints(steps, 1, 3, 31), 24);
  EXPECT_EQ(StepPoints(steps, 1, 4, 40), 24);
  EXPECT_EQ(StepPoints(steps, 2, 3, 30), 30);
}

}  // namespace
