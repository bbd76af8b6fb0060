// Stored visits opened again in the daily-record window: past-edit mode from
// the visit list, its store and its "全消去"; the visit before an emptied
// one reopened by "前項消"; and "同前".
#include "core/settings.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "record/past_visits.h"
#include "record/record_lines.h"
#include "record/visit_entries.h"
#include "record/visit_fees.h"
#include "record/visit_repeat.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

const char kDay2[] = "!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l2376?00100001";
const char kDay9[] = "!9 10 30 #r01:75:52#a1:225#l1056?00100002";
constexpr std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
constexpr std::pair<const char*, int> kNoInfection{"外来感染対策向上加算(再診)をとりますか？", IDNO};
constexpr std::pair<const char*, int> kNoFever{"発熱患者等対応加算（再診）をとりますか？", IDNO};

TEST(VisitCut, EndsAtTheConsultationItemOrAfterTheLastItemThatIsNoFee) {
  struct Case {
    const char* visit;
    const char* kept;
  } cases[] = {
      {kDay2, "!2 10 15 #p1*28;84:11#i1:63_9"},
      {"!3 9 0 #p1*5;35:11#i41:40#l300?00000000", "!3 9 0 #p1*5;35:11"},
      {"!3 9 0 #K#i2:40_1#l300?00000000", "!3 9 0 #K#i2:40_1"},
      {"!3 9 0 #l300?00000000", "!3 9 0 "},
      // Stored without a computation: the cut stays inside the visit.
      {"!3 9 0 #p1*5;35:11?00000000", "!3 9 0 #p1*5;35:11"},
  };
  for (const Case& c : cases) {
    const int closing = static_cast<int>(std::strchr(c.visit, '?') - c.visit);
    EXPECT_EQ(std::string(c.visit, static_cast<size_t>(VisitCut(c.visit, 0, closing))), c.kept) << c.visit;
  }
}

TEST(ReadConsultationCodes, TellTheTimeOfTheVisitAndTheAdditionsTaken) {
  struct Case {
    const char* item;
    int dayType, timeClass, management, telephone;
  } cases[] = {
      {"#r01:75:52", 1, 1, 0, 0},  {"#r0:75", 1, 1, 1, 0},   {"#r02:75:65", 8, 1, 1, 0},
      {"#r546:75:99", 9, 9, 1, 0}, {"#r09:75:50", 1, 8, 1, 0}, {"#r018:75", 1, 1, 0, 1},
      {"#f0g:297", 1, 1, 0, 0},    {"#f01:297", 8, 1, 0, 0},   {"#f07:297", 1, 8, 0, 0},
  };
  for (const Case& c : cases) {
    VisitEntryState state;
    state.DayType = 3;
    ReadConsultationCodes(c.item, 0, state);
    EXPECT_EQ(state.DayType, c.dayType) << c.item;
    EXPECT_EQ(state.TimeClass, c.timeClass) << c.item;
    EXPECT_EQ(state.ManagementExcluded, c.management) << c.item;
    EXPECT_EQ(state.TelephoneRevisits, c.telephone) << c.item;
  }
}

// A consultation item in the last bytes of the record text, with nothing
// after it to end its codes: they end with the text.
TEST(ReadConsultationCodes, EndWithTheRecordText) {
  std::vector<char> text(kRecordTextSize, ' ');
  const std::string item = "#r0121";
  std::memcpy(text.data() + kRecordTextSize - item.size(), item.data(), item.size());
  VisitEntryState state;
  ReadConsultationCodes(text.data(), kRecordTextSize - static_cast<int>(item.size()), state);
  EXPECT_EQ(state.DayType, 8);
  EXPECT_EQ(state.ManagementExcluded, 0);
}

// The flags of the closing block before a visit are read no further than
// the visit's "!": a block cut short gives "0" for the flags it lost.
TEST(FlagsBefore, AreReadNoFurtherThanTheVisitsOpener) {
  struct Case {
    const char* text;
    const char* flags;
  } cases[] = {
      {"?0010000126 12!", "00100001"},
      {"?0000000026 12!2 9 0 #r0:75?00100002!", "00100002"},
      {"?0000000026 12!2 9 0 #r0:75?0011!", "00110000"},
      {"?0000000026 12!2 9 0 #r0:75?!", "00000000"},
  };
  for (const Case& c : cases) {
    // Exactly as long as the text, so that a read past the opener is seen.
    std::vector<char> text(c.text, c.text + std::strlen(c.text));
    char flags[kMonthlyFlagCount];
    std::memset(flags, 'x', sizeof flags);
    FlagsBefore(text.data(), static_cast<int>(text.size()) - 1, flags);
    EXPECT_EQ(std::string(flags, sizeof flags), c.flags) << c.text;
  }
}

class PastVisits : public VisitWindowTest {
protected:
  // The demo's k1 chosen as the clerk chooses it, a visit begun on the 16th.
  void OpenK1() { OpenChosen("k1", "16 10 0"); }
  void DoubleClickVisit(int line) { DialogDriver(*frame).DoubleClick(IDC_HISTORY_LIST, line); }
  std::vector<std::string> Rows() const { return DialogDriver(*frame).Rows(IDC_ENTRY_LIST); }
  std::string Working() const { return std::string(client->Chart.recordText, static_cast<size_t>(client->StreamLength)); }
  std::string File(const char* place) {
    std::string bytes;
    return files::ReadFile(dir_.folder() + place, bytes) ? bytes : std::string("<none>");
  }
  // The chart's record text replaced by text, its end marker added.
  void WithRecord(const char* place, const std::string& text) {
    std::string bytes = File(place);
    const size_t at = bytes.find("?0000000026 12");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + place, bytes.substr(0, at) + text + "\x04\x1A"));
  }
  std::string Stored(const char* place) {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    EXPECT_TRUE(SplitChartText(dir_.folder() + place, header, record)) << place;
    return record;
  }
};

TEST_F(PastVisits, ADoubleClickOpensAStoredVisitWithTheLaterOnesSetAside) {
  OpenK1();
  DoubleClickVisit(2);  // the visit in progress
  EXPECT_FALSE(client->PastEditMode);

  // The visit in progress was a public-expense one: the edited visit, which
  // has no "#K", is not.
  client->PublicExpenseMode = kPublicExpenseVisit;
  DoubleClickVisit(0);
  ASSERT_TRUE(client->PastEditMode);
  EXPECT_EQ(client->PublicExpenseMode, kNoPublicExpense);
  EXPECT_EQ(Working(), std::string("?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9"));
  EXPECT_EQ(client->PastEdit.keptTail, kDay9);
  EXPECT_EQ(std::string(client->PastEdit.oldFlags, 8), "00100001");
  EXPECT_EQ(std::string(client->MonthlyFlags, 8), "00000000");
  EXPECT_EQ(client->VisitDate[2], 2);
  EXPECT_EQ(client->VisitHour, 10);
  EXPECT_EQ(client->OralDispensing, 1);
  EXPECT_EQ(client->ExamFlags[1], 9);
  EXPECT_EQ(Box(client->ModeBox), "既存ﾃﾞｰﾀ編集ﾓｰﾄﾞ");
  EXPECT_EQ(Box(client->VisitDateBox()), "2026年12月2日10:15");
  EXPECT_EQ(Rows().size(), 5u);

  // Unchanged, it may give way to another stored visit, also after an item
  // added and taken back again wrote past the cut.
  std::memset(client->Chart.recordText + client->StreamLength, 'x', 80);
  DoubleClickVisit(1);
  EXPECT_EQ(Working(), std::string("?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98"
                                   "#l2376?00100001!9 10 30 "));
  EXPECT_TRUE(client->PastEdit.keptTail.empty());
  EXPECT_EQ(std::string(client->MonthlyFlags, 8), "00100001");
  EXPECT_TRUE(Rows().empty());
  DoubleClickVisit(0);
  EXPECT_EQ(client->PastEdit.keptTail, kDay9);

  modals.ExpectBox("終了か中止で過去編集モードを抜けてください");
  DoubleClickVisit(2);
  // "前回消" would take the edited visit and the one before it.
  const std::string stored = File("k\\k1");
  modals.ExpectBox("終了か中止で過去編集モードを抜けてください");
  DialogDriver(*frame).Press(CM_DELETE_PREV_VISIT);
  EXPECT_EQ(File("k\\k1"), stored);
  EXPECT_TRUE(client->PastEditMode);
}

TEST_F(PastVisits, AChangedVisitOrAComputedOneKeepsTheModeAsItIs) {
  OpenK1();
  Compute({kNoManagement, kNoInfection, kNoFever});
  modals.ExpectBox("入力途中ではﾓｰﾄﾞ変更できません");
  DoubleClickVisit(0);
  EXPECT_FALSE(client->PastEditMode);
  EXPECT_EQ(client->FeesComputed, 1);

  client->FeesComputed = 0;
  DoubleClickVisit(0);
  ASSERT_TRUE(client->PastEditMode);
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);  // i1 goes
  modals.ExpectBox("点数計算、終了してからでないと別の診療日に移れません");
  DoubleClickVisit(1);
  EXPECT_EQ(client->VisitDate[2], 2);
  // With nothing left in the edited visit there is no visit before it to open.
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  modals.ExpectBox("消す所がありません。");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(client->VisitDate[2], 2);
}

// A visit whose items would not fit the edit's copy is refused, and the
// text and the mode stay as they were.
TEST_F(PastVisits, AVisitTooLongToEditIsRefused) {
  OpenK1();
  std::string text(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
  const size_t at = text.find("#r01:75:52");
  ASSERT_NE(at, std::string::npos);
  std::string items;
  while (items.size() < static_cast<size_t>(kEditCopyLimit)) items += "#i1:63_9";
  text.insert(at, items);
  std::memcpy(client->Chart.recordText, text.data(), text.size());
  client->Chart.recordText[text.size()] = 0x1A;
  client->StreamLength = static_cast<int>(text.size());
  client->StoredEnd += static_cast<int>(items.size());

  modals.ExpectBox("この診療日は記録が長すぎて編集できません");
  DoubleClickVisit(0);
  EXPECT_FALSE(client->PastEditMode);
  EXPECT_EQ(Working(), text);
}

// Visits refused for editing, the text left as it was: one whose closing
// block lost flags (it would take the next visit's opener as its own, and
// the store lose that visit's "!"), and one of an earlier month's block
// before this month's (it would be dated and priced as this month's). The
// visit after each is opened.
TEST_F(PastVisits, ADamagedVisitOrOneOfAnEarlierMonthIsNotEdited) {
  struct Case {
    std::string month;
    int refused;
    const char* message;
    int day;  // of the visit after it
  } cases[] = {
      {"?0000000026 12!2 10 15 #p1*28;84:11#r0:75?0010!9 10 30 #r0:75#l300?00100002", 0,
       "この診療日は記録が壊れていて編集できません", 9},
      {"?0000000026 11" + std::string(kDay2) + kDay9 + "\x04?0000000026 12!5 10 0 #r0:75#l300?00000001", 1,
       "前の月の診療日は編集できません", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    WithRecord("k\\k1", c.month);
    OpenK1();
    const std::string working = Working();
    modals.ExpectBox(c.message);
    DoubleClickVisit(c.refused);
    EXPECT_FALSE(client->PastEditMode);
    EXPECT_EQ(Working(), working);
    DoubleClickVisit(c.refused + 1);
    ASSERT_TRUE(client->PastEditMode);
    EXPECT_EQ(client->VisitDate[1], 12);
    EXPECT_EQ(client->VisitDate[2], c.day);
    frame.reset();
    client = nullptr;
  }
}

// "全消去" of the edited visit: the later visits take its place, without the
// flags it had raised (its judgment fee and one guidance), whatever its
// computation would have taken.
TEST_F(PastVisits, EraseWholeVisitPutsTheLaterVisitsInTheEditedOnesPlace) {
  OpenK1();
  DoubleClickVisit(0);
  Compute({kNoManagement, kNoInfection, kNoFever, {"特定疾患指導料をとりますか？", IDNO},
           {"通常処方料はYESを", IDYES}, {"長期投与処方管理加算をとるなら", IDNO}});
  modals.ExpectBox("この回の診療自体を消去しますか？", IDYES)
      .ExpectBox("この回の診療を全て消去しました\nこの患者さんの入力を続けますか", IDNO);
  NoMorePatients();
  DialogDriver(*frame).Press(CM_DELETE_VISIT);
  EXPECT_EQ(Stored("k\\k1"), std::string("?0000000026 12!9 10 30 #r01:75:52#a1:225#l1056?00000001\x04\x1A"));
}

// An erased visit leaves nothing of itself behind: neither the monthly
// flags it raised nor, for a public-expense visit closed in two parts, its
// part outside the public expense, which would otherwise follow the visit
// before it as that visit's own.
TEST_F(PastVisits, AnErasedVisitLeavesNoFlagsAndNoPartOfItselfBehind) {
  const std::string kTwoParts = "!2 10 15 #K#p1*28;84:11#r0:75#l100?00100000\x04#G#p2*7;30:11#l200?00100001";
  struct Case {
    std::string month;
    int line;
    std::string left;
  } cases[] = {
      {std::string(kDay2) + kDay9, 0, "!9 10 30 #r01:75:52#a1:225#l1056?00000001"},
      {std::string(kDay2) + kDay9, 1, kDay2},
      {kTwoParts + "!9 10 30 #r0:75#l300?00100002", 0, "!9 10 30 #r0:75#l300?00000001"},
      {kDay2 + kTwoParts + "!9 10 30 #r0:75#l300?00100002", 1, kDay2 + std::string("!9 10 30 #r0:75#l300?00100002")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    WithRecord("k\\k1", "?0000000026 12" + c.month);
    OpenK1();
    DoubleClickVisit(c.line);
    ASSERT_TRUE(client->PastEditMode);
    modals.ExpectBox("この回の診療自体を消去しますか？", IDYES)
        .ExpectBox("この回の診療を全て消去しました\nこの患者さんの入力を続けますか", IDNO);
    NoMorePatients();
    DialogDriver(*frame).Press(CM_DELETE_VISIT);
    EXPECT_EQ(Stored("k\\k1"), "?0000000026 12" + c.left + "\x04\x1A");
    frame.reset();
    client = nullptr;
  }
}

TEST_F(PastVisits, AnEditedVisitIsStoredWithTheLaterVisitsAfterIt) {
  OpenK1();
  DoubleClickVisit(1);
  ASSERT_TRUE(client->PastEditMode);
  Compute({kNoManagement, kNoInfection, kNoFever, {"特定疾患指導料をとりますか？", IDYES}});
  modals.ExpectBox("判断料、指導料の変更を編集日以降に反映させます", IDYES);
  NoMorePatients();
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(Stored("k\\k1"), std::string("?0000000026 12") + kDay2 + "!9 10 30 #r0:75#a1:225#l900?00100002\x04\x1A");
}

// After "終了同" the visit just stored is one of the visits an edit of an
// earlier one sets aside.
TEST_F(PastVisits, AVisitStoredByEndSameIsKeptWhenAnEarlierOneIsEdited) {
  OpenK1();
  Compute({kNoManagement, kNoInfection, kNoFever});
  At("17 10 0");
  DialogDriver(*frame).Press(CM_END_SAME);
  DoubleClickVisit(1);
  ASSERT_TRUE(client->PastEditMode);
  EXPECT_EQ(client->PastEdit.keptTail, "!16 10 0 #r0:75#l225?00100002");
}

// "前項消" on a visit with nothing in it: the visit before it is the visit
// in progress again, its items listed and its fees to be computed anew.
TEST_F(PastVisits, DeletingPastTheVisitsStartReopensTheVisitBefore) {
  OpenChosen("a1", "15 10 30");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(Working(), std::string("?0000000026 12!1 10 40 #p1*5;35:11#s1*5;5:0#i1:37_37#f0g:297#i41:40#i43:125#i46:144"
                                   "#b0:42#l2208?01001000!8 11 20 #p1*5;35:11"));
  EXPECT_EQ(client->StoredEnd, static_cast<int>(Working().find("!8")));
  EXPECT_EQ(client->VisitDate[2], 8);
  EXPECT_EQ(std::string(client->MonthlyFlags, 8), "01001000");
  EXPECT_EQ(client->OralDispensing, 1);
  EXPECT_EQ(client->ManagementExcluded, 0);
  EXPECT_EQ(client->Money.CategoryPoints[kCategoryConsultation], 127);
  EXPECT_EQ(client->Money.CategoryPoints[kCategoryMedication], 46);
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(DialogDriver(*frame).Rows(IDC_HISTORY_LIST).size(), 2u);
  EXPECT_EQ(Box(client->VisitDateBox()), "2026年12月8日11:20");

  Compute({kNoManagement, kNoInfection, kNoFever, {"通常処方料はYESを", IDYES}});
  NoMorePatients();
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(Stored("a\\a1").substr(Stored("a\\a1").find("!8")), std::string("!8 11 20 #p1*5;35:11#r0:75#b0:42#l489?01001000\x04\x1A"));
}

// The additions box of a reopened visit says what its consultation item was
// priced for, as it said when the visit was begun.
TEST_F(PastVisits, AReopenedVisitShowsItsAdditions) {
  struct Case {
    const char* visit;
    int dayType;
    const char* shown;
  } cases[] = {
      {"!2 22 30 #r02:75:65", 8, "時間外診療"},
      {"!3 23 40 #r04:75:99", 9, "深夜診療"},
      {"!6 11 0 #r03:75", 7, "日曜日で休日診療"},  // 6 December 2026 is a Sunday
      {"!9 11 0 #r03:75", 7, "休日診療"},          // a holiday of the clinic's own
      {"!3 23 40 #f03:297", 9, "深夜診療"},
      {"!3 19 0 #f07:297", 1, "特例時間外"},
      {"!5 14 0 #f08:297", 1, "特例休日"},
      {"!2 10 15 #r01:75:52", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visit);
    OpenCrafted(ChartBytes({{0, "k\\k9"}}, {}, "?0000000026 12" + std::string(c.visit) + "#l300?00000000\x04"));
    BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
    client->HeaderBoxes[9]->SetText("前の患者");  // the additions box
    DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
    ASSERT_TRUE(client->StoredVisitReopened);
    EXPECT_EQ(client->DayType, c.dayType);
    EXPECT_EQ(Box(client->HeaderBoxes[9]), c.shown);
    frame.reset();
    client = nullptr;
  }
}

// A reopened visit cut at "#G" takes as its public part's co-payment the
// "#l" that part stored; the part after "#G" charged its own, which is no
// public share (a public part that charged nothing stored no "#l").
TEST_F(PastVisits, AReopenedPublicPartTakesItsOwnCopaymentOnly) {
  struct Case {
    const char* visit;
    int copayment;
  } cases[] = {
      {"!2 10 0 #K#r0:75#l120?00000000\x04#G#i41:40#l300?00000000", 120},
      {"!2 10 0 #K#r0:75?00000000\x04#G#i41:40#l300?00000000", 0},
      {"!2 10 0 #r0:75#l300?00000000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visit);
    OpenCrafted(ChartBytes({{0, "k\\k9"}}, {}, "?0000000026 12" + std::string(c.visit) + "\x04"));
    BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
    DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
    ASSERT_TRUE(client->StoredVisitReopened);
    // A visit cut at "#G" keeps its public part and "#G"; the part after it
    // is open for entry (its computed items go, to be computed again).
    const std::string visit(c.visit);
    const size_t g = visit.find("\x04#G");
    EXPECT_EQ(Working(), "?0000000026 12" + (g != std::string::npos ? visit.substr(0, g + 3) : std::string("!2 10 0 ")));
    EXPECT_EQ(client->Money.PublicPart.copayment, c.copayment);
    EXPECT_EQ(client->Money.PublicPart.share, c.copayment);
    EXPECT_EQ(client->Money.PublicPart.categories[kCategoryConsultation], c.visit[9] == 'K' ? 75 : 0);
    EXPECT_EQ(client->PublicExpenseMode, g != std::string::npos ? kNonPublicPart : kNoPublicExpense);
    frame.reset();
    client = nullptr;
  }
}

// A stored visit reopened by "前項消" is still in the stored chart: an edit
// of an earlier visit that set it aside would store the month without it.
TEST_F(PastVisits, AReopenedVisitIsNotDroppedByAnEditOfAnEarlierOne) {
  OpenChosen("a1", "15 10 30");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  ASSERT_EQ(client->VisitDate[2], 8);
  const std::string working = Working();
  modals.ExpectBox("入力途中ではﾓｰﾄﾞ変更できません");
  DoubleClickVisit(0);
  EXPECT_FALSE(client->PastEditMode);
  EXPECT_EQ(Working(), working);
}

// The first visit of a month block begun after an earlier month's: the
// visit before it belongs to that month and is not reopened.
TEST_F(PastVisits, TheFirstVisitOfALaterMonthBlockReopensNothing) {
  WithRecord("k\\k1", "?0000000026 11" + std::string(kDay2) + kDay9 + "\x04?0000000026 12");
  OpenK1();
  const std::string working = Working();
  ASSERT_EQ(working.substr(working.size() - 9), "!16 10 0 ");
  modals.ExpectBox("消す所がありません。");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(Working(), working);
  EXPECT_EQ(client->VisitDate[2], 16);
}

TEST_F(PastVisits, TheMonthsFirstVisitHasNoneBeforeItToReopen) {
  OpenCrafted(ChartBytes({{0, "k\\k9"}}, {}, "?0000000026 12\x04"));
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  modals.ExpectBox("消す所がありません。");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(Working(), "?0000000026 12!16 10 0 ");
}

// ---- "同前"

TEST_F(PastVisits, SameAsBeforeCopiesAndListsThePreviousVisitsItems) {
  OpenChosen("a1", "15 10 30");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Working().substr(Working().rfind('!')), "!15 10 30 #p1*5;35:11");
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(client->OralDispensing, 1);
}

class RepeatPrevious : public VisitWindowTest {
protected:
  // A chart with the groups p1 (narcotic), s1, t1 (a treatment whose
  // repeats are halved past the third), i3, i4, g1 and c1, and the visits
  // given; a visit begun after them.
  void Open(const std::string& visits) {
    Table('t', {Record("処置甲", 'p', "121")});
    std::string text = "?0000000026 12" + visits + "\x04";
    OpenCrafted(ChartBytes({{0, "k\\k9"}}, {}, text));
    ChartBuffers& chart = client->Chart;
    Group(chart, 'p', 0, {"薬甲  1t"}, " 20w");
    Group(chart, 's', 2, {"薬乙  1t"}, " 5");
    Group(chart, 't', 4, {"処置甲"}, " 121");
    Group(chart, 'i', 6, {"検査甲"}, " 30");
    Group(chart, 'i', 8, {"検査乙"}, " 40");
    Group(chart, 'i', 10, {"検査丙"}, " 50");
    Group(chart, 'i', 12, {"検査丁"}, " 60");
    Group(chart, 'g', 14, {"備考"}, " 0");
    BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  }
  std::string Copied() const {
    std::string text(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
    return text.substr(text.rfind("!16 10 0 ") + 9);
  }
  std::vector<std::string> Heads() const {
    std::vector<std::string> heads;
    for (const std::string& row : DialogDriver(*frame).Rows(IDC_ENTRY_LIST))
      if (!row.empty() && row[0] != ' ') heads.push_back(row.substr(0, 2));
    return heads;
  }
};

TEST_F(RepeatPrevious, StopsBeforeTheComputedItemsAndListsEachGroupOnce) {
  Open("!2 9 0 #p1*7;140:11#g1#ii3;30i4;40#r01:75:52#t1:121?00000000");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "#p1*7;140:11#g1#ii3;30i4;40");
  EXPECT_EQ(Heads(), (std::vector<std::string>{"p1", "i3", "i4"}));
  EXPECT_EQ(client->OralDispensing, 2);  // the narcotic group counts once more
}

// As-needed drugs take the oral drugs' dispensing fee: a drug entered after
// the repeat must not be charged a second one.
// The public-expense mark is the visit's own, written when it begins for a
// patient under public expense: a patient no longer under it does not get
// it from the visit before.
TEST_F(RepeatPrevious, ThePublicExpenseMarkIsNotCopied) {
  Open("!2 9 0 #K#p1*7;140:11#r0:75?00000000");
  ASSERT_EQ(client->PublicExpenseMode, kNoPublicExpense);
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "#p1*7;140:11");
}

TEST_F(RepeatPrevious, AnAsNeededDrugCountsAsAnOralDispensing) {
  Open("!2 9 0 #s1*5;5:11#r01:75:52?00000000");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "#s1*5;5:11");
  EXPECT_EQ(client->OralDispensing, 1);
  EXPECT_EQ(client->InjectionDispensing, 0);
}

TEST_F(RepeatPrevious, ATreatmentRepeatedPastItsLimitTakesHalfItsPoints) {
  struct Case {
    const char* visits;
    const char* copied;
  } cases[] = {
      {"!1 9 0 #t1:121?00000000!2 9 0 #t1:121#r0:75?00000000!3 9 0 #t1:121?00000000", "#t1:121"},
      {"!1 9 0 #t1:121?00000000!2 9 0 #t1:121?00000000!3 9 0 #t1:121?00000000!4 9 0 #t1:121#p1*7;140:11?00000000",
       "#t1:61#p1*7;140:11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visits);
    Open(c.visits);
    DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
    EXPECT_EQ(Copied(), c.copied);
    frame.reset();
    client = nullptr;
  }
}

TEST_F(RepeatPrevious, ATreatmentMissingFromTheTableStopsTheCopy) {
  Open("!2 9 0 #p1*7;140:11#t1:121#i3:30?00000000");
  Table('t', {Record("処置乙", 'p', "121")});
  modals.ExpectBox("処置甲 はありません。");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "#p1*7;140:11");
  // Only what was copied is listed.
  EXPECT_EQ(Heads(), (std::vector<std::string>{"p1"}));
}

// A copy that does not fit the record text is refused before anything of
// it is listed or counted: the list shows only what the text holds.
TEST_F(RepeatPrevious, ACopyThatDoesNotFitLeavesTheVisitAsItWas) {
  const std::string previous = "!2 9 0 #p1*7;140:11#i3:30?00000000";
  std::string filler = "!1 9 0 ";
  // The text then ends ten bytes short of its room, after the opener.
  const size_t room = kRecordTextSize - 10 - 14 - previous.size() - 9 - 9;
  while (filler.size() + 3 <= room) filler += "#g1";
  filler.append(room - filler.size(), ' ');
  Open(filler + "?00000000" + previous);
  ASSERT_EQ(client->StreamLength, kRecordTextSize - 10);
  modals.ExpectBox("rcp のメモリー容量をオーバーしました");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "");
  EXPECT_TRUE(Heads().empty());
  EXPECT_EQ(client->OralDispensing, 0);
  EXPECT_EQ(client->Chart.recordText[client->StreamLength], 0x1A);
}

TEST_F(RepeatPrevious, TheMonthsFirstVisitHasNothingToRepeat) {
  Open("");
  DialogDriver(*frame).Press(CM_SAME_AS_BEFORE);
  EXPECT_EQ(Copied(), "");
  EXPECT_TRUE(Heads().empty());
}


// The demo's j1: a patient whose public payer opens the month's part. Day 11
// was cut at "公費外" with a drug after "#G".
class CutVisits : public PastVisits {
protected:
  static constexpr const char* kMonth = "?0000000026 12!3 10 0 #K#p1*14;28:11#r01:75:52#b0:42#l624?00000000";
  static constexpr const char* kListHeading = "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n";
  void WithJ1Record(const std::string& text) {
    std::string bytes = File("j\\j1");
    const size_t at = bytes.find("!?0000000026 12");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "j\\j1", bytes.substr(0, at + 1) + text + "\x04\x1A"));
  }
  std::string List() { return File("mony2612.csv"); }
};

// "前項消" on the empty visit after a visit cut at "公費外" opens that visit
// in its part after "#G": the public part stays as stored, the part after
// "#G" is listed and computed again, and either end button stores the visit
// whole, every item of both parts once; the money list keeps its one line.
TEST_F(CutVisits, ReopenedAfterTheCutAndStoredWhole) {
  struct Case {
    const char* why;
    std::string visit;
    std::string working;  // the text open for entry after "前項消"
    std::vector<std::pair<const char*, int>> boxes;
      std::vector<std::string> answers;  // the co-payments confirmed (none when the part after "#G" charges nothing)
    const char* line;                  // the visit's money line
  } cases[] = {
      {"a drug after #G", "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G#p3*5;20:0#l60?00000000",
       "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G#p3*5;20:0", {}, {"", ""},
       ",11,加藤　直樹,j1,228,684\r\n"},
      {"nothing after #G", "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G?00000000",
       "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G", {}, {}, ",11,加藤　直樹,j1,208,624\r\n"},
      {"the consultation after #G", "!11 10 0 #K#p2*14;28:11#b0:42#l243?00000000\x04#G#r01:75:52#l381?00000000",
       "!11 10 0 #K#p2*14;28:11#b0:42#l243?00000000\x04#G",
       {{"外来管理加算をとりますか？", IDYES}, {"外来感染対策向上加算(再診)をとりますか？", IDNO},
        {"発熱患者等対応加算（再診）をとりますか？", IDNO}},
       {"", ""}, ",11,加藤　直樹,j1,208,624\r\n"},
  };
  for (const bool same : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + (same ? ", 終了同" : ", 終了新"));
      WithJ1Record(kMonth + c.visit);
      const std::string list = std::string(kListHeading) + ",3,加藤　直樹,j1,208,624\r\n" + c.line;
      ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "mony2612.csv", list));
      OpenChosen("j1", "14 10 0");
      DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
      ASSERT_TRUE(client->StoredVisitReopened);
      EXPECT_EQ(Working(), kMonth + c.working);
      EXPECT_EQ(client->PublicExpenseMode, kNonPublicPart);
      {
        std::optional<ScopedOneLineAnswers> confirmations;
        if (c.answers.empty()) confirmations.emplace();
        else if (c.answers.size() == 1) confirmations.emplace(std::initializer_list<std::string>{c.answers[0]});
        else confirmations.emplace(std::initializer_list<std::string>{c.answers[0], c.answers[1]});
        for (const auto& [text, answer] : c.boxes) modals.ExpectBox(text, answer);
        DialogDriver(*frame).Press(CM_COMPUTE);
      }
      ASSERT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
      if (same) {
        At("15 10 0");
        DialogDriver(*frame).Press(CM_END_SAME);
      } else {
        NoMorePatients();
        DialogDriver(*frame).Press(CM_END_NEW);
      }
      EXPECT_EQ(Stored("j\\j1"), kMonth + c.visit + "\x04\x1A");
      EXPECT_EQ(List(), list);
      frame.reset();
      client = nullptr;
    }
  }
}


// The past edit opens a visit closed apart as "前項消" does: in its part
// after "#G", the public part kept; stored again it is whole, the visits
// after it come back, and the money list keeps its one line.
TEST_F(CutVisits, APastEditOfAVisitClosedApartStoresItWhole) {
  const std::string day11 = "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G#p3*5;20:0#l60?00000000";
  const std::string day12 = "!12 10 0 #K#p1*14;28:11#r0:75#l339?00000000";
  WithJ1Record(kMonth + day11 + day12);
  const std::string list = std::string(kListHeading) + ",11,加藤　直樹,j1,228,684\r\n";
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "mony2612.csv", list));
  OpenChosen("j1", "14 10 0");
  DoubleClickVisit(1);
  ASSERT_TRUE(client->PastEditMode);
  EXPECT_EQ(client->PublicExpenseMode, kNonPublicPart);
  EXPECT_EQ(Working(), kMonth + day11.substr(0, day11.find("#l60")));
  EXPECT_EQ(client->PastEdit.keptTail, day12);
  {
    ScopedOneLineAnswers confirmations{"", ""};
    DialogDriver(*frame).Press(CM_COMPUTE);
  }
  modals.ExpectBox("判断料、指導料の変更を編集日以降に反映させます", IDYES);
  NoMorePatients();
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(Stored("j\\j1"), kMonth + day11 + day12 + "\x04\x1A");
  EXPECT_EQ(List(), list);
}

// "前項消" on a visit just closed at "公費外" takes the close back: the closed
// part's computed tail goes with "#G", and "計算" prices the visit as one
// public-expense visit, its consultation included wherever the visit had
// put it. The stored chart opens the next day.
TEST_F(CutVisits, TakingTheCloseBackLeavesOneVisitPricedAsOne) {
  const std::pair<const char*, int> kRevisitBoxes[] = {{"外来管理加算をとりますか？", IDNO},
                                                      {"外来感染対策向上加算(再診)をとりますか？", IDNO},
                                                      {"発熱患者等対応加算（再診）をとりますか？", IDNO}};
  for (const bool feeAfterCut : {false, true}) {
    SCOPED_TRACE(feeAfterCut ? "the consultation after the cut" : "the consultation in the public part");
    WithJ1Record(kMonth);
    OpenChosen("j1", "14 10 0");
    ASSERT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
    client->FeeInNonPublicPart = feeAfterCut ? 1 : 0;
    ASSERT_TRUE(AppendToRecordText(client->Chart, client->StreamLength, "#p1*14;28:11"));
    client->OralDispensing = 1;
    {
      ScopedOneLineAnswers confirmations{""};
      modals.ExpectBox("公費外入力に移ります", IDYES);
      if (!feeAfterCut)
        for (const auto& [text, answer] : kRevisitBoxes) modals.ExpectBox(text, answer);
      modals.ExpectBox("通常処方料はYESを", IDYES);
      DialogDriver(*frame).Press(CM_NON_PUBLIC);
    }
    ASSERT_EQ(client->PublicExpenseMode, kNonPublicPart);
    ASSERT_NE(Working().find("\x04#G"), std::string::npos);

    DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
    EXPECT_EQ(Working(), std::string(kMonth) + "!14 10 0 #K#p1*14;28:11");
    EXPECT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
    {
      ScopedOneLineAnswers confirmations{""};
      for (const auto& [text, answer] : kRevisitBoxes) modals.ExpectBox(text, answer);
      modals.ExpectBox("通常処方料はYESを", IDYES);
      DialogDriver(*frame).Press(CM_COMPUTE);
    }
    NoMorePatients();
    DialogDriver(*frame).Press(CM_END_NEW);
    // One prescription fee, one consultation: 28 + 11 + 75 + 42 = 156 points, 30 % of them.
    const std::string day14 = "!14 10 0 #K#p1*14;28:11#r0:75#b0:42#l468?00000000";
    EXPECT_EQ(Stored("j\\j1"), std::string(kMonth) + day14 + "\x04\x1A");
    frame.reset();
    client = nullptr;

    OpenChosen("j1", "15 10 0");
    EXPECT_EQ(Working(), std::string(kMonth) + day14 + "!15 10 0 #K");
    frame.reset();
    client = nullptr;
  }
}

// A stored visit closed apart with nothing after "#G", reopened and its
// close taken back: it becomes one visit again and is priced as one, as it
// would have been had it never been closed apart.
TEST_F(CutVisits, AReopenedVisitWhoseCloseIsTakenBackIsPricedAsOne) {
  WithJ1Record(kMonth + std::string("!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04#G?00000000"));
  const std::string list = std::string(kListHeading) + ",11,加藤　直樹,j1,208,624\r\n";
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "mony2612.csv", list));
  OpenChosen("j1", "14 10 0");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  ASSERT_EQ(client->PublicExpenseMode, kNonPublicPart);
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(Working(), std::string(kMonth) + "!11 10 0 #K#p2*14;28:11");
  EXPECT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
  {
    ScopedOneLineAnswers confirmations{""};
    modals.ExpectBox("外来管理加算をとりますか？", IDYES)
        .ExpectBox("外来感染対策向上加算(再診)をとりますか？", IDNO)
        .ExpectBox("発熱患者等対応加算（再診）をとりますか？", IDNO)
        .ExpectBox("通常処方料はYESを", IDYES);
    DialogDriver(*frame).Press(CM_COMPUTE);
  }
  NoMorePatients();
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(Stored("j\\j1"), std::string(kMonth) + "!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42#l624?00000000\x04\x1A");
  EXPECT_EQ(List(), list);
}

// A store whose text the record's reader refuses is not made: the clerk is
// told, every folder keeps its chart, the money list gains nothing, and the
// visit stays open.
TEST_F(PastVisits, AStoreTheReaderRefusesIsNotMade) {
  const std::filesystem::path own(dir_.path()), mirror = own / "m1";
  std::filesystem::create_directories(mirror);
  std::filesystem::copy(own / "k", mirror / "k", std::filesystem::copy_options::recursive);
  std::filesystem::copy(own / "chart.hed", mirror / "chart.hed");
  ASSERT_TRUE(sjis::CopyBounded(Settings.wpath[1], sizeof Settings.wpath[1], mirror.string() + "/"));
  const std::string ownChart = File("k\\k1"), theirs = File("m1\\k\\k1");
  OpenK1();
  Compute({kNoManagement, kNoInfection, kNoFever});
  // Damage a stored visit's closing block, as a faulty edit would.
  char* text = client->Chart.recordText;
  char* closing = std::strchr(text + 14, '?');
  ASSERT_NE(closing, nullptr);
  *closing = '\x04';
  modals.ExpectBox("診療記録が読み戻せない形になっています");
  DialogDriver(*frame).Press(CM_END_NEW);
  EXPECT_EQ(File("k\\k1"), ownChart);
  EXPECT_EQ(File("m1\\k\\k1"), theirs);
  EXPECT_EQ(File("mony2612.csv"), "<none>");
  EXPECT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  Settings.wpath[1][0] = '\0';
}

// A month whose text has a kind letter at index 999: a visit is stored
// without a box, and "強制書込み" of the text is taken.
std::string MonthWithKindLetterAt999() {
  for (int fillers = 0; fillers < 60; ++fillers)
    for (int p = 1; p <= 9; ++p)
      for (int a = 1; a <= 9; ++a)
        for (int y = 1; y <= 9; ++y) {
          std::string text = "?0000000026 12";
          for (int d = 0; d < fillers; ++d)
            text += "!" + std::to_string(d % 14 + 1) + " 10 0 #r0:75#t1:120#t1:120#t1:120#t1:120?00000000";
          text += "!15 10 0 #r0:" + std::string(static_cast<size_t>(p), '7') + ":" +
                  std::string(static_cast<size_t>(a), '5') + "#l" + std::string(static_cast<size_t>(y), '3') +
                  "?00000000!15 11 0 ";
          if (text.size() == 998) return text + "#r0:75?00000000";
        }
  return std::string();
}

TEST_F(PastVisits, AKindLetterAtIndex999IsNoFault) {
  const std::string month = MonthWithKindLetterAt999();
  ASSERT_EQ(month.substr(998, 2), "#r");
  OpenCrafted(ChartBytes({{0, "k\\k9"}, {2, "山田　太郎"}, {9, "s40 1 1"}, {11, "01130012"}, {14, "7(3)"}}, {},
                         month + "\x04"));
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  {
    ScopedOneLineAnswers confirmations;
    Compute({kNoManagement, kNoInfection, kNoFever});
  }
  DialogDriver(*frame).Press(CM_END_NEW);
  const std::string stored = Stored("k\\k9");
  EXPECT_EQ(stored.substr(0, month.size()), month);
  EXPECT_EQ(stored.substr(month.size()), "!16 10 0 #r0:75#l225?00000000\x04\x1A");

  // The text as the box shows it, written back by hand.
  DialogDriver window(*frame);
  window.SetText(IDC_HT_EDIT, RecordTextView(month.c_str(), static_cast<int>(month.size())) + "!");
  modals.ExpectBox("強制書込みしますか", IDYES);
  window.Press(CM_FORCE_WRITE);
  EXPECT_EQ(Stored("k\\k9"), month + "\x04\x1A");
}

}  // namespace
