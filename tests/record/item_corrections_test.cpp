// Taking a group back out of the visit in progress, and writing a group's
// comment lines back, on small charts built here.
#include "core/chart_file.h"
#include "record/item_comments.h"
#include "record/item_deletion.h"
#include "record/visit_deletion.h"
#include "record/record_display.h"
#include "record/record_lines.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Groups p1 (lines 0-1), t3 (2-4, one comment), t5 (5-6), i3 (7-10, two
// comments), p12 (11-12): the pointer entries in the order they were made.
std::unique_ptr<ChartBuffers> GroupsChart() {
  auto chart = BlankChart("k\\k9");
  const char* lines[] = {"ﾛｷｿﾆﾝ錠  3t", " 30",  "消炎鎮痛処置 1", "*０５２２", " 35",        "創傷処置 1",
                         " 45",            "末梢血液一般 1", "*一",   "*二",      " 21", "ﾑｺｽﾀ錠  3t", " 20w"};
  for (int i = 0; i < 13; ++i) PutText(chart->recordLines[i], lines[i]);
  const char* pointers[] = {"p0", "t2", "t5", "i7"};
  for (int i = 0; i < 4; ++i) PutText(chart->pointers[i], pointers[i]);
  // Eleven entries of one group stand for p2 to p12.
  for (int i = 4; i < 15; ++i) PutText(chart->pointers[i], "p11");
  return chart;
}

std::string Text(const ChartBuffers& chart, int length) { return std::string(chart.recordText, static_cast<size_t>(length)); }

struct Removal {
  const char* before;
  char kind;
  int n;
  const char* after;
  bool inner;
  int further;
};

TEST(RemoveGroupFromVisit, CutsTheGroupOrItsItemFromTheVisitInProgress) {
  const Removal cases[] = {
      // p1 is not the start of p12; the last reference of the visit goes.
      {"?0000000026 12!2 1 0 #p12*7;20?00000000!3 1 0 #p12*7;20#p1*7;30", 'p', 1,
       "?0000000026 12!2 1 0 #p12*7;20?00000000!3 1 0 #p12*7;20", false, 0},
      // A group that heads its item takes the item's further groups with it.
      {"?0000000026 12!3 1 0 #t5:120t3;80#p1*7;30", 't', 5, "?0000000026 12!3 1 0 #p1*7;30", false, 1},
      // A further group goes alone, with what follows it in the item.
      {"?0000000026 12!3 1 0 #t5:120t3;80#p1*7;30", 't', 3, "?0000000026 12!3 1 0 #t5:120#p1*7;30", true, 0},
      // The doubled form: the head group heads its item and takes it, its
      // further group included (the list loses both).
      {"?0000000026 12!3 1 0 #ii3;120i7;80", 'i', 3, "?0000000026 12!3 1 0 ", false, 1},
      // The dispensing fee of the first drug item passes to the next one.
      {"?0000000026 12!3 1 0 #p1*7;30:42#c2;10:0#s12*3;20:0", 'p', 1, "?0000000026 12!3 1 0 #c2;10:0#s12*3;20:42",
       false, 0},
      {"?0000000026 12!3 1 0 #p1*7;30:0#p12*3;20:0", 'p', 1, "?0000000026 12!3 1 0 #p12*3;20:0", false, 0},
  };
  for (const Removal& c : cases) {
    auto chart = GroupsChart();
    std::string text = c.before;
    PutRecordText(*chart, text);
    int length = static_cast<int>(text.size());
    VisitEntryState state;
    GroupRemoval removal = RemoveGroupFromVisit(*chart, length, state, c.kind, c.n);
    EXPECT_TRUE(removal.found) << c.before;
    EXPECT_EQ(Text(*chart, length), c.after) << c.before;
    EXPECT_EQ(chart->recordText[length], kEofByte);
    EXPECT_EQ(removal.inner, c.inner) << c.before;
    EXPECT_EQ(removal.further, c.further) << c.before;
  }
}

TEST(RemoveGroupFromVisit, SetsBackWhatTheGroupCounted) {
  auto chart = GroupsChart();
  std::string text = "?0000000026 12!3 1 0 #p1*7;30:42#i3:21_256#t2;35#p12*7;20:0";
  PutRecordText(*chart, text);
  int length = static_cast<int>(text.size());
  VisitEntryState state;
  state.ExamFlags[3] = 5;
  state.ManagementExcluded = 2;
  ASSERT_TRUE(RemoveGroupFromVisit(*chart, length, state, 'i', 3).found);
  EXPECT_EQ(state.ExamFlags[3], 0);
  EXPECT_EQ(state.ManagementExcluded, 1);  // the item of type "h"
  ASSERT_TRUE(RemoveGroupFromVisit(*chart, length, state, 't', 2).found);
  EXPECT_EQ(state.ManagementExcluded, 0);  // "消炎鎮痛処置" has no "g" at column 30
  ASSERT_TRUE(RemoveGroupFromVisit(*chart, length, state, 'p', 1).found);
  // p12 now carries the fee; its summary line has the narcotic mark.
  EXPECT_EQ(Text(*chart, length), "?0000000026 12!3 1 0 #p12*7;20:42");
  EXPECT_EQ(state.OralDispensing, 2);
}

// An examination item of the doubled form taken out whole leaves no
// judgment bits behind to be charged for at the computation.
TEST(RemoveGroupFromVisit, TheDoubledFormsHeadTakesItsJudgmentBits) {
  auto chart = GroupsChart();
  std::string text = "?0000000026 12!3 1 0 #p1*7;30:42#ii3;120i7;80";
  PutRecordText(*chart, text);
  int length = static_cast<int>(text.size());
  VisitEntryState state;
  state.ExamFlags[3] = 5;
  ASSERT_TRUE(RemoveGroupFromVisit(*chart, length, state, 'i', 3).found);
  EXPECT_EQ(Text(*chart, length), "?0000000026 12!3 1 0 #p1*7;30:42");
  EXPECT_EQ(state.ExamFlags[3], 0);
}

TEST(RemoveGroupFromVisit, AGroupNotNamedInTheVisitChangesNothing) {
  auto chart = GroupsChart();
  // p1 is named only by the stored visit.
  std::string text = "?0000000026 12!2 1 0 #p1*7;30?00000000!3 1 0 #p12*7;20";
  PutRecordText(*chart, text);
  int length = static_cast<int>(text.size());
  VisitEntryState state;
  EXPECT_FALSE(RemoveGroupFromVisit(*chart, length, state, 'p', 1).found);
  EXPECT_FALSE(RemoveGroupFromVisit(*chart, length, state, 'x', 1).found);
  EXPECT_EQ(Text(*chart, length), text);
}

// ---- comment lines

TEST(GroupComments, ReadsTheRunOfCommentLinesBeforeTheSummaryLine) {
  auto chart = GroupsChart();
  GroupComments p1 = ReadGroupComments(*chart, 'p', 1);
  EXPECT_EQ(p1.firstLine, 1);  // none: the summary line
  EXPECT_EQ(p1.count, 0);
  GroupComments i3 = ReadGroupComments(*chart, 'i', 1);
  EXPECT_EQ(i3.firstLine, 8);
  EXPECT_EQ(i3.lines, (std::vector<std::string>{"*一", "*二"}));
  EXPECT_EQ(ReadGroupComments(*chart, 'x', 1).firstLine, -1);
}

TEST(GroupComments, AnAddedCommentMovesTheLaterGroupsDown) {
  auto chart = GroupsChart();
  GroupComments t2 = ReadGroupComments(*chart, 't', 1);
  ASSERT_EQ(WriteGroupComments(*chart, t2, {"*０５２２", "*経過観察"}), CommentWrite::kWritten);
  EXPECT_STREQ(chart->recordLines[3], "*０５２２");
  EXPECT_STREQ(chart->recordLines[4], "*経過観察");
  EXPECT_STREQ(chart->recordLines[5], " 35");
  EXPECT_STREQ(chart->recordLines[13], " 20w");
  EXPECT_EQ(CountUsedLines(chart->recordLines), 14);
  // Entries before the group and its own stay; later ones move.
  EXPECT_STREQ(chart->pointers[0], "p0");
  EXPECT_STREQ(chart->pointers[1], "t2");
  EXPECT_STREQ(chart->pointers[2], "t6");
  EXPECT_STREQ(chart->pointers[3], "i8");
  EXPECT_STREQ(chart->pointers[14], "p12");
}

TEST(GroupComments, ARemovedCommentMovesTheLaterGroupsUpAndFreesTheLastLine) {
  auto chart = GroupsChart();
  GroupComments i = ReadGroupComments(*chart, 'i', 1);
  ASSERT_EQ(WriteGroupComments(*chart, i, {"*一"}), CommentWrite::kWritten);
  EXPECT_STREQ(chart->recordLines[8], "*一");
  EXPECT_STREQ(chart->recordLines[9], " 21");
  EXPECT_STREQ(chart->recordLines[11], " 20w");
  EXPECT_EQ(std::string(chart->recordLines[12], kRecordLineWidth), std::string(kRecordLineWidth, ' '));
  EXPECT_STREQ(chart->pointers[3], "i7");
  EXPECT_STREQ(chart->pointers[14], "p10");
}

TEST(GroupComments, OnlyEditsThatAreCommentsAreWritten) {
  // An edit without "*" would become an item line, one with a blank the
  // group's summary line; an empty edit between comments closes up.
  EXPECT_EQ(CommentsOfEdits({"*一", "", "ﾛｷｿﾆﾝ錠", " 30", "*二", ""}), (std::vector<std::string>{"*一", "*二"}));
}

TEST(GroupComments, LinesThatWouldPassTheRecordLinesAreRefused) {
  auto chart = GroupsChart();
  for (int line = 13; line < kRecordLineCount; ++line) PutText(chart->recordLines[line], "*x");
  GroupComments p1 = ReadGroupComments(*chart, 'p', 1);
  ScopedModals modals;
  modals.ExpectBox("rcp のメモリー容量をオーバーしました。ファイルを整理して月始めからやり直してください。");
  EXPECT_EQ(WriteGroupComments(*chart, p1, {"*一"}), CommentWrite::kFull);
  EXPECT_STREQ(chart->recordLines[1], " 30");
  EXPECT_STREQ(chart->pointers[1], "t2");
}

// The results block kept at the end of the lines is not a place the later
// groups may move into.
TEST(GroupComments, LinesThatWouldReachTheKeptEndBlockAreRefused) {
  auto chart = GroupsChart();
  for (int line = 13; line < kRecordLineCount - 3; ++line) PutText(chart->recordLines[line], "*x");
  PutText(chart->recordLines[kRecordLineCount - 3], " 5");
  PutText(chart->recordLines[kRecordLineCount - 1], "*結果");
  ASSERT_EQ(KeptEndBlockStart(chart->recordLines), kRecordLineCount - 1);
  GroupComments p1 = ReadGroupComments(*chart, 'p', 1);
  ScopedModals modals;
  modals.ExpectBox("rcp のメモリー容量をオーバーしました。ファイルを整理して月始めからやり直してください。");
  EXPECT_EQ(WriteGroupComments(*chart, p1, {"*一", "*二"}), CommentWrite::kFull);
  EXPECT_STREQ(chart->recordLines[kRecordLineCount - 1], "*結果");
  EXPECT_STREQ(chart->recordLines[1], " 30");
  // One line still fits before it.
  ASSERT_EQ(WriteGroupComments(*chart, p1, {"*一"}), CommentWrite::kWritten);
  EXPECT_STREQ(chart->recordLines[kRecordLineCount - 2], " 5");
  EXPECT_STREQ(chart->recordLines[kRecordLineCount - 1], "*結果");
}

// ---- whole visits

TEST(EraseVisitInProgress, PutsTheEndMarkerInPlaceOfTheVisitsOpener) {
  std::string text = "?0000000026 12!2 1 0 #p1*7;30?00000000!3 1 0 #p12*7;20";
  text.resize(kRecordTextSize, '\0');
  EXPECT_EQ(EraseVisitInProgress(&text[0], 54), 38);
  EXPECT_EQ(text.substr(0, 40), std::string("?0000000026 12!2 1 0 #p1*7;30?00000000\x04\x1A", 40));
  // The month's first visit: the month header stays, then the end marker.
  EXPECT_EQ(EraseVisitInProgress(&text[0], 20), 14);
  EXPECT_EQ(text.substr(0, 16), std::string("?0000000026 12\x04\x1A", 16));
  std::string header = "?0000000026 12";
  EXPECT_EQ(EraseVisitInProgress(&header[0], 12), -1);
}

// The flags an erased visit had raised are taken out of the later visits of
// its month only: a month block begun after it keeps its own.
TEST(EraseEditedVisit, LowersTheFlagsOfItsOwnMonthOnly) {
  const std::string visit = "!2 10 15 #i1:63_9#r01:75:52#a1:225#l2376?00100001";
  const std::string nextMonth = "\x04?0000000027 1!5 10 0 #r0:75#a1:225#l300?00000001";
  PastVisitEdit edit;
  edit.start = 14;
  std::memcpy(edit.oldFlags, "00100001", 8);
  edit.keptTail = "!9 10 30 #r01:75:52#a1:225#l1056?00100002" + nextMonth;
  std::string text = "?0000000026 12" + visit + edit.keptTail;
  text.resize(kRecordTextSize, ' ');
  const int length = EraseEditedVisit(&text[0], edit);
  ASSERT_GT(length, 0);
  EXPECT_EQ(text.substr(0, static_cast<size_t>(length) + 2),
            "?0000000026 12!9 10 30 #r01:75:52#a1:225#l1056?00000001" + nextMonth + "\x04\x1A");
}

TEST(RemoveLastStoredVisit, EndsTheTextAfterTheVisitBeforeIt) {
  std::string text = "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#l2376?00100001!9 10 30 #r01:75:52#l1056?00100002!12 9 0 #p1";
  const int length = static_cast<int>(text.size());
  text.resize(kRecordTextSize, '\0');
  LastVisitRemoval removal = RemoveLastStoredVisit(&text[0], length);
  ASSERT_TRUE(removal.removed);
  EXPECT_EQ(removal.flags, "00100001");
  EXPECT_EQ(text.substr(0, static_cast<size_t>(removal.length) + 1),
            "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#l2376?00100001\x04\x1A");
  EXPECT_EQ(removal.points, 84 + 11 + 63);  // the days after "*" are no points
  EXPECT_EQ(removal.copayment, 2376);
  EXPECT_EQ(HistoryLines(text.data(), removal.length - 1), (std::vector<std::string>{"2日10:15"}));
}

TEST(RemoveLastStoredVisit, TheMonthsFirstVisitLeavesTheMonthHeaderWithItsYearAndMonth) {
  std::string text = "?0010000126 9!2 10 15 #p1*28;84:11?00100001!12 9 0 ";
  const int length = static_cast<int>(text.size());
  text.resize(kRecordTextSize, '\0');
  LastVisitRemoval removal = RemoveLastStoredVisit(&text[0], length);
  ASSERT_TRUE(removal.removed);
  EXPECT_EQ(removal.flags, "00000000");
  EXPECT_EQ(text.substr(0, static_cast<size_t>(removal.length) + 1), "?0000000026 9\x04\x1A");

  std::string none = "?0000000026 12!3 1 0 ";
  none.resize(kRecordTextSize, '\0');
  EXPECT_FALSE(RemoveLastStoredVisit(&none[0], 21).removed);
}

// A chart with a month block begun after an earlier month's: the block's
// first visit is its month's first (the block header keeps its year and
// month), and a visit of the earlier month is not the last stored visit of
// the visit in progress.
TEST(RemoveLastStoredVisit, StaysWithinTheMonthBlockOfTheVisitInProgress) {
  const std::string november = "?0000000026 11!2 10 15 #p1*28;84:11?00100001\x04?0010000026 12";
  std::string text = november + "!5 9 0 #r0:75?00100001!16 10 0 ";
  int length = static_cast<int>(text.size());
  text.resize(kRecordTextSize, '\0');
  LastVisitRemoval removal = RemoveLastStoredVisit(&text[0], length);
  ASSERT_TRUE(removal.removed);
  EXPECT_EQ(removal.flags, "00000000");
  EXPECT_EQ(text.substr(0, static_cast<size_t>(removal.length) + 1),
            "?0000000026 11!2 10 15 #p1*28;84:11?00100001\x04?0000000026 12\x04\x1A");

  text = november + "!16 10 0 ";
  length = static_cast<int>(text.size());
  text.resize(kRecordTextSize, '\0');
  const std::string before = text.substr(0, static_cast<size_t>(length));
  EXPECT_FALSE(RemoveLastStoredVisit(&text[0], length).removed);
  EXPECT_EQ(text.substr(0, static_cast<size_t>(length)), before);
}

// ---- "前項消"

struct LastItemCase {
  const char* visit;
  const char* after;
  char kind;
  int listedGroups;
};

class RemoveLastItemTest : public ItemTablesTest {
protected:
  void SetUp() override { LoadDemo(); }
};

TEST_F(RemoveLastItemTest, TakesTheLastItemAndWhatItCounted) {
  const LastItemCase cases[] = {
      // Both groups of the item go, and two groups of lines from the list.
      {"!3 1 0 #p1*7;30:42#t5:120t3;80", "!3 1 0 #p1*7;30:42", 't', 2},
      // A co-payment item behind the last item goes with it.
      {"!3 1 0 #p1*7;30:42#i3:21_9#l100", "!3 1 0 #p1*7;30:42", 'i', 1},
      // The slip fee: every drug item has its dispensing fee back.
      {"!3 1 0 #p1*7;30#c2;10#p12*3;20#B1:68", "!3 1 0 #p1*7;30:11#c2;10:8#p12*3;20:0", 'B', 1},
      // The public part opened again: its consultation item and what the
      // computation wrote after it go with the "#G".
      {"!3 1 0 #K#p1*7;30:42#r0:75#l100?00000000\x04#G", "!3 1 0 #K#p1*7;30:42", 'G', 1},
  };
  for (const LastItemCase& c : cases) {
    auto chart = GroupsChart();
    std::string text = std::string("?0000000026 12") + c.visit;
    PutRecordText(*chart, text);
    int length = static_cast<int>(text.size());
    VisitEntryState state;
    state.ExamFlags[3] = 9;
    state.SlipIssued = 1;
    LastItemRemoval removal = RemoveLastItem(*chart, length, state);
    ASSERT_TRUE(removal.removed) << c.visit;
    EXPECT_EQ(Text(*chart, length), std::string("?0000000026 12") + c.after) << c.visit;
    EXPECT_EQ(removal.kind, c.kind);
    EXPECT_EQ(removal.listedGroups, c.listedGroups) << c.visit;
    EXPECT_EQ(state.OralDispensing, c.kind == 'B' ? 2 : 1) << c.visit;  // p12 is narcotic
    EXPECT_EQ(state.ExamFlags[3], c.kind == 'i' ? 0 : 9);
    EXPECT_EQ(state.SlipIssued, c.kind == 'B' ? 0 : 1);
  }
}

// The slip fee of a visit at the end of a full text: its drug items' fees
// would not fit back, so it stays, with the visit as it was.
TEST_F(RemoveLastItemTest, ASlipFeeWhoseDrugFeesWouldNotFitStays) {
  auto chart = GroupsChart();
  const std::string visit = "!3 1 0 #p1*7;30#c2;10#p12*3;20#B1:68";
  std::string text = "?0000000026 12!2 1 0 ";
  while (text.size() + 8 + 9 + visit.size() <= static_cast<size_t>(kRecordTextSize - 2)) text += "#p1*7;30";
  text.append(kRecordTextSize - 2 - text.size() - 9 - visit.size(), '0');
  text += "?00000000" + visit;
  ASSERT_EQ(text.size(), static_cast<size_t>(kRecordTextSize - 2));
  PutRecordText(*chart, text);
  int length = static_cast<int>(text.size());
  VisitEntryState state;
  state.SlipIssued = 1;
  LastItemRemoval removal = RemoveLastItem(*chart, length, state);
  EXPECT_FALSE(removal.removed);
  EXPECT_TRUE(removal.noRoom);
  EXPECT_EQ(length, static_cast<int>(text.size()));
  EXPECT_EQ(Text(*chart, length), text);
  EXPECT_EQ(state.SlipIssued, 1);
}

TEST_F(RemoveLastItemTest, AVisitWithoutItemsIsLeftForTheVisitBefore) {
  auto chart = GroupsChart();
  // A public-expense visit that holds only its "#K".
  std::string text = "?0000000026 12!2 1 0 #p1*7;30?00000000!3 1 0 #K";
  PutRecordText(*chart, text);
  int length = static_cast<int>(text.size());
  VisitEntryState state;
  LastItemRemoval removal = RemoveLastItem(*chart, length, state);
  EXPECT_FALSE(removal.removed);
  EXPECT_EQ(removal.opener, 38);
  EXPECT_EQ(Text(*chart, length), text);
}

}  // namespace
