#include "record/visit_entries.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "record/record_lines.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window side of the entry interface: what it listed, and how often a
// group was priced again.
class FakeEntryWindow : public EntryWindow {
public:
  void ListEntryLine(const std::string& text) override { listed.push_back(text); }
  TWindow* MessageOwner() override { return nullptr; }
  int ComputeItemPoints(char kind, int n, int) override {
    priced.push_back(std::string(1, kind) + std::to_string(n));
    return 0;
  }
  std::vector<std::string> listed;
  std::vector<std::string> priced;
};

// A result line as the dialogs write it: the text, blank-filled to the
// line's width, a NUL at column `nul` when given.
void PutResultLine(EntryResultLines& result, int i, const std::string& text, int nul = -1) {
  std::memset(result.lines[i], ' ', kEntryResultLineWidth);
  std::memcpy(result.lines[i], text.data(), text.size());
  if (nul >= 0) result.lines[i][nul] = '\0';
}

// A drug line: the name, the quantity right-aligned to end at column 29,
// the type letter at column 30 and a NUL at column 31.
std::string DrugLine(const std::string& name, const std::string& quantity, char type = 't') {
  std::string line = name;
  line.resize(30 - quantity.size(), ' ');
  return line + quantity + type;
}

class EntryInterface : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    Table('p', {Record("錠A", 't', "4.06"), Record("麻薬B", 't', "10.00", "", 'w'), Record("生物C", 't', "9.00", "", 'b')});
    Table('m', {Record("注A", 't', "100.00")});
    Table('t', {Record("処置A", 't', "0"), Record("処置G", 'g', "0")});
    Table('o', {Record("手術A", 't', "0", "", 'x'), Record("手術B", 't', "0")});
    result.Blank();
    StartText("?0000000026 6!12 10 0 ");
  }

  void StartText(const std::string& text) {
    PutRecordText(*chart, text);
    length = static_cast<int>(text.size());
  }
  std::string Text() const { return std::string(chart->recordText, static_cast<size_t>(length)); }
  std::string Appended() const { return Text().substr(std::strlen("?0000000026 6!12 10 0 ")); }

  std::unique_ptr<ChartBuffers> chart = BlankChart("k\\k1", "山田 太郎");
  int length = 0;
  VisitEntryState state;
  EntryResultLines result;
  FakeEntryWindow window;
  VisitEntries entries{*chart, length, state, window};
};

// Every quantity starts two columns after the longest name; comment and
// summary lines go in as they are; the group gets its pointer entry.
TEST_F(EntryInterface, StoredLinesAreAlignedAndPointedTo) {
  Group(*chart, 'p', 0, {"錠A  1"}, " 1");
  state.CurrentKind = 'i';
  PutResultLine(result, 0, DrugLine("abc", "1"), 31);
  PutResultLine(result, 1, "* 朝食後", 8);
  PutResultLine(result, 2, DrugLine("abcdefghij", "12"), 31);
  PutResultLine(result, 3, " 25w", 4);

  ASSERT_EQ(entries.StoreEntryLines(result), StoreLinesResult::kStored);
  EXPECT_STREQ(chart->recordLines[2], "abc         1t");
  EXPECT_STREQ(chart->recordLines[3], "* 朝食後");
  EXPECT_STREQ(chart->recordLines[4], "abcdefghij  12t");
  EXPECT_STREQ(chart->recordLines[5], " 25w");
  EXPECT_EQ(std::string(chart->recordLines[6], 2), "  ");
  EXPECT_STREQ(chart->pointers[1], "i2");
  EXPECT_EQ(FindPointer('i', 1, chart->pointers), 2);
}

TEST_F(EntryInterface, AnOxygenLineNamesItsQuantityAndPrice) {
  state.CurrentKind = 't';
  std::string oxygen = "液体酸素";
  oxygen.resize(20, ' ');
  PutResultLine(result, 0, oxygen + "0.19  600t", 30);
  PutResultLine(result, 1, " 12", 3);
  ASSERT_EQ(entries.StoreEntryLines(result), StoreLinesResult::kStored);
  EXPECT_STREQ(chart->recordLines[0], "酸素 (600t x 単価0.19円 x 補正率1.3)");
}

// A group is stored whole or not at all: without room for every line (the
// end block kept at the bottom of the lines counts as taken) or for its
// pointer entry, nothing changes.
TEST_F(EntryInterface, AGroupThatDoesNotFitIsNotBegun) {
  state.CurrentKind = 'p';
  PutResultLine(result, 0, DrugLine("abc", "1"), 31);
  PutResultLine(result, 1, " 1", 2);

  struct Case {
    const char* why;
    int usedLines;
    bool endBlock;
    bool pointersFull;
  } cases[] = {
      {"one line short", 499, false, false},
      {"the end block", 496, true, false},  // lines 497 to 499 are the block's
      {"no pointer entry", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto full = BlankChart("k\\k1");
    for (int i = 0; i < c.usedLines; ++i) PutText(full->recordLines[i], "x 1");
    if (c.endBlock)
      for (int line = 497; line < 500; ++line) PutText(full->recordLines[line], "*1 検査");
    if (c.pointersFull)
      for (auto& p : full->pointers) PutText(p, "t1");
    auto before = std::make_unique<ChartBuffers>(*full);
    VisitEntries cramped(*full, length, state, window);
    ScopedModals modals;
    modals.ExpectBox("rcp のメモリー容量をオーバーしました。");
    EXPECT_EQ(cramped.StoreEntryLines(result), StoreLinesResult::kFull);
    EXPECT_EQ(std::memcmp(full.get(), before.get(), sizeof(ChartBuffers)), 0);
  }
  EntryResultLines none;
  none.Blank();
  EXPECT_EQ(entries.StoreEntryLines(none), StoreLinesResult::kNoLines);
}

// Drug items: the days, the points times the days (0 days counting as one)
// and the dispensing fee only for the visit's first oral and first external
// group.
TEST_F(EntryInterface, DrugItemsCarryDaysPointsAndTheDispensingFee) {
  Group(*chart, 'p', 0, {"錠A  1"}, " 12");
  Group(*chart, 'p', 2, {"錠A  2"}, " 5");
  Group(*chart, 'c', 4, {"軟膏  1"}, " 7");
  Group(*chart, 's', 6, {"錠A  1"}, " 3");

  struct Step {
    char kind;
    const char* group;
    int days;
    const char* item;
  } steps[] = {
      {'p', "p1", 7, "#p1*7;84:11"},   // JDP
      {'p', "p2", 14, "#p2*14;70:0"},  // the second oral group: no fee
      {'c', "c1", 5, "#c1*1;7:8"},     // the first external group: JDC, always one day
      {'s', "s1", 0, "#s1*0;3:0"},     // as-needed shares the oral fee; 0 times counts as once
  };
  std::string expected;
  for (const Step& s : steps) {
    state.CurrentKind = s.kind;
    state.CurrentDays = s.days;
    std::strcpy(state.ReusedGroup, s.group);
    ASSERT_EQ(entries.AppendDrugItem(), 0) << s.item;
    expected += s.item;
  }
  EXPECT_EQ(Appended(), expected);
  EXPECT_EQ(chart->recordText[length], '\x1A');
  EXPECT_EQ(state.OralDispensing, 1);
  EXPECT_EQ(state.ExternalDispensing, 1);

  std::strcpy(state.ReusedGroup, "p9");  // no such group
  EXPECT_EQ(entries.AppendDrugItem(), -1);
  EXPECT_EQ(Appended(), expected);
}

// Injections carry their technique fee: intramuscular, intravenous with the
// infant addition, a special injection the points of the group after its
// drugs; a narcotic or a biologic adds its own fee.
TEST_F(EntryInterface, InjectionsCarryTheirTechniqueFee) {
  Group(*chart, 'm', 0, {"注A  1"}, " 20");
  Group(*chart, 'v', 2, {"注A  1"}, " 20");
  Group(*chart, 'q', 4, {"注A  1"}, " 20");
  Group(*chart, 'q', 6, {"点滴注射  1"}, " 98");  // the special injection's technique

  auto append = [&](char kind, const char* group) {
    state.CurrentKind = kind;
    std::strcpy(state.ReusedGroup, group);
    EXPECT_EQ(entries.AppendDrugItem(), 0);
  };
  append('m', "m1");
  state.AgeClass = 2;
  append('v', "v1");
  state.ChosenGroup = 1;
  append('q', "q1");
  state.ChosenGroup = 0;
  append('q', "q1");  // the last summary line of the record lines
  state.NarcoticCount = 1;
  state.BiologicCount = 1;
  append('m', "m1");
  EXPECT_EQ(Appended(), "#m1;20:25#v1;20:89#q1;20:98#q1;20:98#m1;20:45");
}

// A group is listed with its kind and ordinal in front of its first line;
// a narcotic or a biologic marks the summary line once, and the days of an
// oral group are listed with it.
TEST_F(EntryInterface, ShownGroupsAreListedAndMarked) {
  Group(*chart, 'p', 0, {"錠A          1t", "* 朝食後", "麻薬B        1t", "生物C        1t"}, " 12");
  state.CurrentKind = 'p';
  EXPECT_EQ(entries.ShowItemLines(1, 7), 84);
  EXPECT_EQ(window.listed, (std::vector<std::string>{"p1  錠A          1t", "     * 朝食後", "     麻薬B        1t",
                                                     "     生物C        1t", "       () 12 点 7 日分"}));
  EXPECT_STREQ(chart->recordLines[4], " 12wb");
  EXPECT_EQ(state.CurrentDays, 7);
  EXPECT_EQ(state.NarcoticCount, 1);
  EXPECT_EQ(state.BiologicCount, 1);

  // Shown again: the markers stay single; the days stay when none are given.
  window.listed.clear();
  state.PriceOnlyMode = 1;
  EXPECT_EQ(entries.ShowItemLines(1, 0), 84);
  EXPECT_STREQ(chart->recordLines[4], " 12wb");
  EXPECT_EQ(window.listed.front(), "     錠A          1t");

  // A damaged chart's points over many days stay within the visit's sums.
  PutText(chart->recordLines[4], " 999999999");
  EXPECT_EQ(entries.ShowItemLines(1, 9999), kMostGroupPoints);
}

TEST_F(EntryInterface, ShownInjectionsAndImagingListTheirPoints) {
  Group(*chart, 'm', 0, {"注A  1"}, " 20");
  Group(*chart, 'x', 2, {"胸部  1"}, " 60");
  PutText(chart->recordLines[4], " 210");  // the imaging points follow the film points
  Group(*chart, 's', 5, {"錠A  1"}, " 3");

  state.CurrentKind = 'm';
  EXPECT_EQ(entries.ShowItemLines(1, 0), 25);
  EXPECT_EQ(window.listed[1], "                20  点");
  EXPECT_EQ(window.listed[2], "      手技料        25  点");
  state.CurrentKind = 'x';
  EXPECT_EQ(entries.ShowItemLines(1, 0), 270);
  EXPECT_EQ(window.listed.back(), "               270  点");
  state.CurrentKind = 's';
  state.CurrentDays = 0;
  EXPECT_EQ(entries.ShowItemLines(1, 0), 3);
  EXPECT_EQ(window.listed.back(), "             3 点　0 回分");
}

// The procedure item takes the visit's flags from its lines' type letter
// (column 30) and marker letters (column 31 on).
TEST_F(EntryInterface, ProcedureItemsTakeTheVisitFlags) {
  std::string treated = "処置A";
  treated.resize(30, ' ');
  Group(*chart, 't', 0, {(treated + "gjk").c_str(), "* 左手"}, " 52");
  Group(*chart, 'h', 3, {"在宅時医学総合管理料  1"}, " 300");
  ASSERT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::SpareFlags, "abc"));

  state.CurrentKind = 't';
  std::strcpy(state.ReusedGroup, "t1");
  entries.AppendProcedureItem();
  EXPECT_EQ(state.ManagementExcluded, 0);  // a treatment of type "g"
  EXPECT_EQ(state.NoFeeLines, 1);
  EXPECT_EQ(state.NoConsultationItems, 1);
  state.CurrentKind = 'h';
  std::strcpy(state.ReusedGroup, "h1");
  entries.AppendProcedureItem();
  EXPECT_EQ(state.HomeComprehensive, '1');
  EXPECT_EQ(ChartHeader(*chart).SpareFlags(), "abc+1");
  EXPECT_EQ(Appended(), "#t1:52#h1:300");
  EXPECT_EQ(state.TableCount, TableOfKind('h').count - 1);
}

// Chronic pain management needs a disease of kind "p": without one the item
// stays without its points.
TEST_F(EntryInterface, ChronicPainNeedsItsDisease) {
  Group(*chart, 'a', 0, {"慢性疼痛疾患管理料  1"}, " 130");
  state.CurrentKind = 'a';
  std::strcpy(state.ReusedGroup, "a1");
  {
    ScopedModals modals;
    modals.ExpectBox("適合する病名がありません。");
    entries.AppendProcedureItem();
  }
  EXPECT_EQ(Appended(), "#a1:");

  std::string disease = "腰痛症";
  disease.resize(40, ' ');
  PutText(chart->diseases[0], disease + "p r6 5  1");
  entries.AppendProcedureItem();
  EXPECT_EQ(Appended(), "#a1:#a1:130");
  EXPECT_EQ(state.ComprehensiveFlag, '8');
  EXPECT_EQ(ChartHeader(*chart).Trimmed(HeaderLine::SpareFlags), "*8");
}

// An operation whose table record has a class letter asks for the body
// part, which its first line then names.
TEST_F(EntryInterface, AnOperationAsksForItsBodyPart) {
  Group(*chart, 'o', 0, {"手術A  1"}, " 500");
  Group(*chart, 'o', 2, {"手術B  1"}, " 400");
  state.CurrentKind = 'o';
  ScopedOneLineAnswers answers({"右手"});
  std::strcpy(state.ReusedGroup, "o1");
  entries.AppendProcedureItem();
  std::strcpy(state.ReusedGroup, "o2");  // no class letter: nothing asked
  entries.AppendProcedureItem();
  EXPECT_EQ(answers.Captions(), std::vector<std::string>{"部位を入れて下さい。"});
  EXPECT_STREQ(chart->recordLines[0], "手術A<右手>");
  EXPECT_STREQ(chart->recordLines[2], "手術B  1");
  EXPECT_EQ(Appended(), "#o1:500#o2:400");
  EXPECT_EQ(state.ManagementExcluded, 1);
}

// A further group inside an item: a repeated priced group ("y" DoCode) is
// priced again; otherwise the newest group of the kind is meant.
TEST_F(EntryInterface, TableItemsReferToTheirGroup) {
  Group(*chart, 't', 0, {"処置A  1"}, " 52");
  Group(*chart, 't', 2, {"ｶﾞｰｾﾞ  2"}, " 8");
  state.CurrentKind = 't';
  StartText("?0000000026 6!12 10 0 #t1:52");
  EXPECT_EQ(entries.AppendTableItem(), 8);
  std::strcpy(state.ReusedGroup, "yt1");
  EXPECT_EQ(entries.AppendTableItem(), 52);
  EXPECT_EQ(Text(), "?0000000026 6!12 10 0 #t1:52t2;8t1;52");
  EXPECT_EQ(window.priced, std::vector<std::string>{"t1"});
}

TEST_F(EntryInterface, GroupReferencesAreCountedUpToTheLength) {
  StartText("#i3:40_2#i13:20_0#i3:40_2");
  struct Case {
    int n;
    int count;
  } cases[] = {{3, 2}, {13, 1}, {4, 0}, {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(entries.CountGroupReferences('i', c.n, chart->recordText), c.count) << c.n;
  length = 9;  // the third item is past the length
  EXPECT_EQ(entries.CountGroupReferences('i', 3, chart->recordText), 1);
}

TEST(DoCode, ReadAndWritten) {
  struct Case {
    const char* text;
    bool ok;
    char kind;
    int ordinal;
    bool priced;
  } cases[] = {
      {"p2", true, 'p', 2, false}, {"yt3", true, 't', 3, true}, {"i150", true, 'i', 150, false},
      {"", false, 0, 0, false},  {"p", false, 0, 0, false},      {"p0", false, 0, 0, false},
      {"3", false, 0, 0, false}, {"p12345", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    DoCodeParts parts;
    EXPECT_EQ(ParseDoCode(c.text, parts), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(parts.kind, c.kind);
    EXPECT_EQ(parts.ordinal, c.ordinal);
    EXPECT_EQ(parts.priced, c.priced);
    char back[kReusedGroupSize];
    ASSERT_TRUE(FormatDoCode(parts, back, sizeof back));
    EXPECT_STREQ(back, c.text);
  }
}

}  // namespace
