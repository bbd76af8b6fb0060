// The parts every entry dialog is made of: rows, the comment list, the item
// text files, the do-list with its do-number boxes, the jumps and the wheel,
// on a small dialog of their own.
#include "entry/do_list.h"
#include "entry/entry_files.h"
#include "entry/entry_rows.h"
#include "entry/list_moves.h"
#include "entry/set_members.h"

#include "core/reference_tables.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The one id ties the kit together: the template is registered under it, the dialog is built from
// it, and the modal handler waits for it.
constexpr int kKitDialog = 39601;
constexpr int kRows = 4;
// The four id arrays run in parallel: position n in each is the same row on screen, so they must
// keep one length, kRows.
constexpr int kItems[kRows] = {201, 202, 203, 204};
constexpr int kQuantities[kRows] = {211, 212, 213, 214};
constexpr int kNames[kRows] = {241, 242, 243, 244};  // combos, as the drug dialog's names
constexpr int kNameQuantities[kRows] = {251, 252, 253, 254};
constexpr int kList = 221;
constexpr int kOtherList = 222;
constexpr int kBoxes[3] = {231, 232, 233};

// Rows stand 15 units apart and are 12 high, so they start at 4, 19, 34 and 49. The last ends at
// 61, clear of the lists at 70. The lists in turn end at 150, above the do-number boxes at 160.
// The wheel test aims at the middle of a list, so the two lists must not overlap.
DialogTemplate KitTemplate() {
  DialogTemplate t{kKitDialog, 360, 220, "ＭＳ ゴシック", 9, "", {}};
  for (int row = 0; row < kRows; ++row) {
    short y = short(4 + row * 15);
    t.controls.push_back({kItems[row], ControlKind::Edit, "", 4, y, 100, 12, 0});
    t.controls.push_back({kQuantities[row], ControlKind::ComboBox, "", 106, y, 40, 12, 0});
    t.controls.push_back({kNames[row], ControlKind::ComboBox, "", 150, y, 60, 12, 0});
    t.controls.push_back({kNameQuantities[row], ControlKind::ComboBox, "", 212, y, 40, 12, 0});
  }
  t.controls.push_back({kList, ControlKind::ListBox, "", 4, 70, 140, 80, WS_VSCROLL | LBS_NOTIFY});
  t.controls.push_back({kOtherList, ControlKind::ListBox, "", 150, 70, 140, 80, WS_VSCROLL | LBS_NOTIFY});
  for (int box = 0; box < 3; ++box)
    t.controls.push_back({kBoxes[box], ControlKind::Edit, "", short(4 + box * 30), 160, 28, 12, 0});
  t.controls.push_back({IDOK, ControlKind::Button, "OK", 300, 200, 50, 14, 0});
  return t;
}
// Built during static initialisation, so the template is known before a test body makes a
// KitDialog.
const DialogTemplateRegistrar kKitTemplate{KitTemplate()};

class KitDialog : public TDialog {
public:
  // Members are initialised in the order they are declared below, not in the order written here.
  // Both row sets serve the same EntryRows class: rows over edit controls, the default, and names
  // over combos, which has to be asked for.
  KitDialog()
      : TDialog(nullptr, kKitDialog),
        rows(this, {kItems, kQuantities, kRows}),
        names(this, {kNames, kNameQuantities, kRows}, EntryRows::ItemControl::kCombo),
        boxes(this, kBoxes, 3, 5),
        list(new TListBox(this, kList)),
        other(new TListBox(this, kOtherList)) {}
  EntryRows rows;
  EntryRows names;
  DoNumberBoxes boxes;
  TListBox* list;
  TListBox* other;
};

// Runs the kit dialog shown, as the user would see it, and works it.
void WithKit(const std::function<void(KitDialog&, DialogDriver&)>& work) {
  KitDialog dialog;
  ScopedModals modals;
  // Execute is modal, so the work has to be registered beforehand and runs from inside it. The
  // handler gets a plain TDialog; the captured dialog is the same object with its rows, boxes and
  // lists in reach.
  modals.OnDialog(kKitDialog, [&](TDialog& d) {
    DialogDriver driver(d);
    work(dialog, driver);
    // Ends the modal loop. Without a closing code Execute would not come back to the test.
    return IDCANCEL;
  });
  dialog.Execute();
}

TEST(EntryRows, APickGoesToTheFirstFreeRowAndTheLastFilledRowIsCleared) {
  WithKit([](KitDialog& d, DialogDriver& dd) {
    // Row 0 now has a text only, row 1 a quantity only, and rows 2 and 3 nothing. That is what
    // makes the two free-row rules differ: 2 when both fields must be empty, 1 when only the text
    // counts.
    dd.SetText(kItems[0], "創傷処置");
    dd.SetText(kQuantities[1], "2");  // a quantity alone makes the row taken for a pick
    EXPECT_EQ(d.rows.FirstFree(FreeRow::kTextAndQuantityEmpty), 2);
    EXPECT_EQ(d.rows.FirstFree(FreeRow::kTextEmpty), 1);  // the examination dialog's rule
    EXPECT_EQ(d.rows.FirstFree(FreeRow::kTextAndQuantityEmpty, 3), 3);
    // Both are set to something other than 0 so that the clearing below can be seen to reset them
    // along with the visible fields.
    d.rows.SetTableIndex(1, 7);
    d.rows.SetMark(1, 1);
    EXPECT_EQ(d.rows.LastFilled(), 1);

    EXPECT_EQ(d.rows.ClearLastFilled(), 1);
    EXPECT_EQ(dd.GetText(kQuantities[1]), "");
    EXPECT_EQ(d.rows.TableIndex(1), 0);
    EXPECT_EQ(d.rows.Mark(1), 0);
    // Row 0 is the last filled row now that row 1 is empty; the return value is the number of the
    // row cleared.
    EXPECT_EQ(d.rows.ClearLastFilled(), 0);
    EXPECT_EQ(d.rows.ClearLastFilled(), -1);  // nothing left: nothing happens
  });
}

TEST(EntryRows, ACommentGoesAfterAStarCutToWhatARecordLineHolds) {
  WithKit([](KitDialog& d, DialogDriver& dd) {
    EXPECT_EQ(d.rows.PutComment("経過観察"), 0);
    EXPECT_EQ(dd.GetText(kItems[0]), "*経過観察");
    // Impossible positions to begin with, so that the 1 below can only come from GetSelection. It
    // puts the start of the selection behind the star, where typing leaves the star in place.
    int start = -1, end = -1;
    d.rows.ItemEdit(0)->GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(dd.FocusedId(), kItems[0]);

    // 40 double-byte characters: "*" and 37 of them fill the 75 bytes.
    std::string longComment;
    // 80 bytes, 81 with the star. The cut at 75 falls between characters: 1 + 37 * 2 = 75.
    for (int i = 0; i < 40; ++i) longComment += "あ";
    EXPECT_EQ(d.rows.PutComment(longComment), 1);
    EXPECT_EQ(dd.GetText(kItems[1]).size(), 75u);

    // Rows 0 and 1 hold the two comments, so these two fill the dialog and the next comment has no
    // row to go to.
    dd.SetText(kItems[2], "x");
    dd.SetText(kItems[3], "y");
    EXPECT_EQ(d.rows.PutComment("満杯"), -1);
  });
}

TEST(EntryRows, RowsOfCombosWorkAsRowsOfEdits) {
  WithKit([](KitDialog& d, DialogDriver& dd) {
    EntryRows& combos = d.names;
    combos.SetItemText(0, "ﾛｷｿﾌﾟﾛﾌｪﾝ錠");
    EXPECT_EQ(dd.GetText(kNames[0]), "ﾛｷｿﾌﾟﾛﾌｪﾝ錠");
    EXPECT_EQ(combos.FirstFree(FreeRow::kTextAndQuantityEmpty), 1);
    // Choices are given to one row's combo, here row 2, whether or not the row has a text.
    combos.SetQuantityChoices(2, {"1", "14"});
    EXPECT_EQ(dd.Rows(kNameQuantities[2]), (std::vector<std::string>{"1", "14"}));
  });
}

// ---- files

class EntryFiles : public ItemTablesTest {
protected:
  void SetUp() override { LoadDemo(); }
};

TEST_F(EntryFiles, TheCommentListShowsEachLineUpToItsClaimCode) {
  // Four cases, one a line: a text with a claim code, a text too long for a row, a text without a
  // comma, and the old DOS end-of-file character, which becomes an empty row instead of being
  // shown.
  Write("comment.yak", "経過観察,820000001\r\n" + std::string(90, 'a') + ",1\r\n自費から\r\n\x1A");
  WithKit([](KitDialog& d, DialogDriver& dd) {
    LoadCommentList(&d, *d.list);
    EXPECT_EQ(dd.Rows(kList), (std::vector<std::string>{"経過観察", std::string(79, 'a'), "自費から", ""}));
    dd.Select(kList, 2);
    EXPECT_EQ(d.list->StringAt(d.list->GetSelIndex()), "自費から");
  });
}

TEST_F(EntryFiles, AMissingCommentFileIsToldAndTheListStaysEmpty) {
  Remove("comment.yak");
  // WithKit is no use here: its ScopedModals is local to it, and this test has to expect a message
  // box and read its caption afterwards.
  KitDialog dialog;
  ScopedModals modals;
  modals.OnDialog(kKitDialog, [&](TDialog&) {
    LoadCommentList(&dialog, *dialog.list);
    EXPECT_EQ(dialog.list->GetCount(), 0);
    return IDCANCEL;
  });
  modals.ExpectBox("comment.yakがありません");
  dialog.Execute();
  EXPECT_EQ(modals.Box(0).caption, ApplicationBoxCaption());
}

TEST_F(EntryFiles, ItemTextFilesGiveTheNamesOfTheirLines) {
  std::vector<std::string> names;
  ASSERT_TRUE(ReadItemTextNames('o', names));
  EXPECT_NE(std::find(names.begin(), names.end(), "創傷処理(浅)(10cm~)"), names.end());
  // The file's first line, which carries the file's own name, is returned like an item, so callers
  // get it at position 0.
  EXPECT_EQ(names.front(), "operat.sub");
  EXPECT_FALSE(ReadItemTextNames('a', names));  // guidance has no such file
  Remove("home.sub");
  // The same false stands for a kind without a text file and for a file that is absent; the result
  // does not tell them apart.
  EXPECT_FALSE(ReadItemTextNames('h', names));
  EXPECT_EQ(std::string(ItemTextFileName('i')), "inspect.sub");
}

// ---- the do-list

TEST_F(EntryFiles, TheDoListHidesStaleGroupsButKeepsTheirNumbers) {
  Table('t', {Record("創傷処置", ' ', "52"), Record("鼻処置", ' ', "16")});
  Write("treat.sub", "treat.sub\r\n熱傷処置      135\r\n");
  ChartBuffers chart;
  ClearChartBuffers(chart);
  // The number after the kind is the group's first record line. A group takes its lines and one
  // summary line, so these occupy 0 to 2, 3 to 4, 5 to 6 and 7 to 8; a changed group shifts the
  // numbers after it.
  Group(chart, 't', 0, {"創傷処置", "*右手"}, " 52");
  Group(chart, 'p', 3, {"ﾑｺｽﾀ錠  3t"}, " 6");
  Group(chart, 't', 5, {"旧処置"}, " 20");       // in neither the table nor treat.sub
  Group(chart, 't', 7, {"熱傷処置/13日施行"}, " 135");  // only in treat.sub
  WithKit([&](KitDialog& d, DialogDriver& dd) {
    KnownItems known('t', 0);
    // The count includes the hidden group: t2 is missing from the rows, yet the last group is
    // still t3. Numbering only the visible ones would make a picked code name another group. The
    // group of kind p takes no number. The comment line with its star does not make t1 stale, nor
    // does the text after the slash make t3 stale.
    EXPECT_EQ(FillDoList(*d.list, chart, 't', known, "    "), 3);
    EXPECT_EQ(dd.Rows(kList), (std::vector<std::string>{"t1", "    創傷処置", "    *右手", "     52点", "t3",
                                                        "    熱傷処置/13日施行", "     135点"}));
  });
  // Without treat.sub every name passes.
  Remove("treat.sub");
  WithKit([&](KitDialog& d, DialogDriver&) {
    // Made anew after the file is removed, so that the lookup meets the folder as it now is.
    KnownItems known('t', 0);
    EXPECT_EQ(FillDoList(*d.list, chart, 't', known, "  "), 3);
    // 4 rows for t1 with its two lines, and 3 each for t2 and t3: a code row, the lines, and the
    // points.
    EXPECT_EQ(d.list->GetCount(), 10);
  });
}

// The pointer entries hold up to 150 groups of a kind: a group from the
// hundredth on must not be taken for the group listed above it.
TEST(DoList, ACodeRowIsALetterAndOneToThreeDigits) {
  struct Case {
    const char* row;
    bool code;
  } cases[] = {{"t1", true}, {"t12", true}, {"t123", true}, {"t1234", false}, {"t", false},
               {"    t1", false}, {"tt", false}, {"t1a", false}, {"t12a", false}, {" 52点", false}};
  // The indented "    t1" must fail: the indent is what keeps an item line from reading as a code.
  for (const Case& c : cases) EXPECT_EQ(IsCodeRow(c.row), c.code) << c.row;
  WithKit([](KitDialog& d, DialogDriver&) {
    for (const char* row : {"t1", "    創傷処置", "     52点", "t12", "    鼻処置", "     16点"}) d.list->AddString(row);
    // The search goes upwards from the given row and counts that row itself: 5 leads to t12 at 3,
    // and 0 is its own answer. No selection, -1, is handed back as -1.
    EXPECT_EQ(FindCodeRow(*d.list, 5), 3);
    EXPECT_EQ(FindCodeRow(*d.list, 2), 0);
    EXPECT_EQ(FindCodeRow(*d.list, 0), 0);
    EXPECT_EQ(FindCodeRow(*d.list, -1), -1);
    // These become rows 6 to 11. Row 10 belongs to t100 at row 9; if three digits were not
    // accepted, the search would run on to t99 at row 6.
    for (const char* row : {"t99", "    鼻処置", "     16点", "t100", "    創傷処置", "     52点"}) d.list->AddString(row);
    EXPECT_EQ(FindCodeRow(*d.list, 10), 9);
  });
}

TEST(DoList, CodesGoIntoTheFirstEmptyBoxAndTheLastIsCleared) {
  WithKit([](KitDialog& d, DialogDriver& dd) {
    EXPECT_FALSE(d.boxes.ClearLast());
    EXPECT_TRUE(d.boxes.PutCode("t1"));
    // Filled by hand to leave a gap at box 1, which the next code has to find.
    dd.SetText(kBoxes[2], "t3");
    EXPECT_TRUE(d.boxes.PutCode("yt2"));
    EXPECT_FALSE(d.boxes.PutCode("t4"));  // all filled: nothing entered
    EXPECT_EQ(dd.GetText(kBoxes[1]), "yt2");
    // Last means the last filled box by position, not the latest entry: t3 goes although yt2 was
    // entered after it.
    EXPECT_TRUE(d.boxes.ClearLast());
    EXPECT_EQ(dd.GetText(kBoxes[2]), "");
    // The second argument limits the characters read, so "yt2" gives "yt".
    EXPECT_EQ(d.boxes.Text(1, 2), "yt");
  });
}

// ---- jumps and the wheel

TEST(ListMoves, TheKanaButtonsAreOneTableOfTheSyllabary) {
  std::set<int> ids;
  for (const KanaJump& jump : kKanaJumps) {
    ids.insert(jump.id);
    EXPECT_EQ(std::string(jump.letter).size(), 1u) << jump.caption;  // a half-width letter
  }
  // The set drops repeated ids, so equal sizes prove that no two buttons share one.
  EXPECT_EQ(ids.size(), static_cast<size_t>(kKanaJumpCount));
  EXPECT_EQ(*ids.begin(), 162);
  EXPECT_EQ(*ids.rbegin(), 207);
  ASSERT_NE(FindKanaJump(207), nullptr);
  EXPECT_STREQ(FindKanaJump(207)->letter, "ﾌ");
  EXPECT_STREQ(FindKanaJump(188)->caption, "ヒ");
  // The ids have gaps: 205 lies between the first and the last and is still no jump, so a range
  // check cannot replace the lookup.
  EXPECT_EQ(FindKanaJump(205), nullptr);
}

void FillNames(TListBox& list) {
  // The tests below rely on these positions: abc 1, the first half-width kana 2, the first name in
  // ｶ 3, yset 8, the first double-byte name 9.
  for (const char* name : {"peros.yak", "abc", "ｱﾑﾛｼﾞﾋﾟﾝ", "ｶﾛﾅｰﾙ", "ｶﾙﾎﾞｼｽﾃｲﾝ", "ﾑｺｽﾀ", "ﾛｷｿﾆﾝ", "ｾｯﾄ", "yset",
                           "葛根湯", "麻黄湯"})
    list.AddString(name);
  // Padding to 41 entries, so that the list can scroll far enough for entry 9 to become the top
  // one.
  for (int i = 0; i < 30; ++i) list.AddString(("ﾜ" + std::to_string(i)).c_str());
  // Lets Qt deal with its pending events before a test reads or sets the top entry.
  QApplication::processEvents();
}

TEST(ListMoves, JumpsSetTheTopEntryAndSelectNothing) {
  WithKit([](KitDialog& d, DialogDriver&) {
    FillNames(*d.list);
    // The second argument is where the search starts; 1 passes over the table's heading. Of the
    // two names in ｶ the first wins.
    EXPECT_TRUE(JumpToPrefix(*d.list, 1, FindKanaJump(167)->letter));  // "カ"
    EXPECT_EQ(d.list->GetTopIndex(), 3);
    EXPECT_EQ(d.list->GetSelIndex(), -1);
    EXPECT_FALSE(JumpToPrefix(*d.list, 1, "ﾇ"));
    EXPECT_EQ(d.list->GetTopIndex(), 3);  // left where it was
    EXPECT_TRUE(JumpToFirst(*d.list, 2, BeginsWithDoubleByte));
    EXPECT_EQ(d.list->GetTopIndex(), 9);
    EXPECT_TRUE(JumpToFirst(*d.list, 2, BeginsWithHalfWidthKana));
    EXPECT_EQ(d.list->GetTopIndex(), 2);
    // Starting at 2 matters: abc at 1 is in lower case too and would be found before yset.
    EXPECT_TRUE(JumpToFirst(*d.list, 2, BeginsWithLowerCase));
    EXPECT_EQ(d.list->GetTopIndex(), 8);
  });
}

TEST(ListMoves, TheWheelMovesTheListUnderThePointerByWholeNotches) {
  WithKit([](KitDialog& d, DialogDriver&) {
    FillNames(*d.list);
    FillNames(*d.other);
    d.list->SetTopIndex(5);
    // Carries the part of a notch not yet used from one turn to the next, so it must outlive the
    // single call.
    int rest = 0;
    auto turn = [&](TListBox* over, int delta) {
      TRect r = over ? over->GetWindowRect() : d.GetWindowRect();
      // The middle of the given list, or a point 2 pixels inside the dialog's corner, where no
      // list lies.
      int x = over ? (r.left + r.right) / 2 : r.left + 2, y = over ? (r.top + r.bottom) / 2 : r.top + 2;
      // Packed as Windows packs WM_MOUSEWHEEL: the signed delta in the high word of wParam, screen
      // x and y in the low and high words of lParam. The cast through short keeps a negative
      // delta's bits within its 16.
      TurnListUnderPointer({d.list, d.other}, MAKEWPARAM(0, unsigned(short(delta))), static_cast<LPARAM>(MAKEWPARAM(unsigned(x), unsigned(y))), rest);
    };
    turn(d.list, -240);  // towards the user: two entries on
    EXPECT_EQ(d.list->GetTopIndex(), 7);
    turn(d.list, 60);  // half a notch waits
    EXPECT_EQ(d.list->GetTopIndex(), 7);
    EXPECT_EQ(rest, 60);
    turn(d.list, 60);
    EXPECT_EQ(d.list->GetTopIndex(), 6);
    EXPECT_EQ(rest, 0);
    turn(d.list, 120 * 10);  // never above the first entry
    EXPECT_EQ(d.list->GetTopIndex(), 0);
    turn(d.other, -120);
    EXPECT_EQ(d.other->GetTopIndex(), 1);
    EXPECT_EQ(d.list->GetTopIndex(), 0);
    turn(nullptr, -120);  // over no list: nothing moves, nothing is kept
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(d.other->GetTopIndex(), 1);
  });
}

// ---- sets

// The entry dialogs look a set's members up in every record of the kind's
// table, the standing-order dialogs in its item records only: the same
// names are found alike, and only a member named as the heading record
// tells the two apart.
TEST_F(EntryFiles, ASetsMembersAreFoundByNameWithTheirQuantities) {
  std::string blank(kItemRecordWidth - 1, ' ');
  // A set's points column holds the number of its first member record in table y, with the heading
  // as record 0: ｾｯﾄ1 starts at 1, ｾｯﾄ2 at 4 and ｾｯﾄ3 at 6. A blank record ends each run, so
  // adding a member to y moves the later starts.
  Table('t', {Record("処置A", 'a', "100"), Record("薬A", 'a', "12.5"), Record("ｾｯﾄ1", 'y', "1"),
              Record("ｾｯﾄ2", 'y', "4"), Record("ｾｯﾄ3", 'y', "6")});
  Table('y', {Record("処置A", ' ', "", "  2.5"), Record("薬A", ' ', ""), blank, Record("table", ' ', ""), blank,
              Record("処置B", ' ', ""), blank});
  const ItemTable& t = TableOfKind('t');
  auto records = [](const std::vector<SetMember>& members) {
    std::vector<std::pair<int, std::string>> found;
    for (const SetMember& m : members) found.emplace_back(m.record, m.quantity);
    return found;
  };
  using Found = std::vector<std::pair<int, std::string>>;
  struct Case {
    int set;
    MemberLookup lookup;
    bool drugsOnly;
    SetFault fault;
    Found members;
  };
  // The first number is the set's record in table t. Set 3 finds both members, unless only drugs
  // are allowed. Set 4 names the heading, found as record 0 by one lookup and refused by the
  // other. Set 5 names an item the table lacks, and record 1 is an ordinary item.
  const Case cases[] = {
      {3, MemberLookup::kAnyRecord, false, SetFault::kNone, {{1, "2.5"}, {2, ""}}},
      {3, MemberLookup::kItemRecords, false, SetFault::kNone, {{1, "2.5"}, {2, ""}}},
      {3, MemberLookup::kAnyRecord, true, SetFault::kNotADrug, {}},
      {4, MemberLookup::kAnyRecord, false, SetFault::kNone, {{0, ""}}},
      {4, MemberLookup::kItemRecords, false, SetFault::kTable, {}},
      {5, MemberLookup::kAnyRecord, false, SetFault::kTable, {}},
      {1, MemberLookup::kAnyRecord, false, SetFault::kTable, {}},  // no set
  };
  for (const Case& c : cases) {
    std::vector<SetMember> members;
    EXPECT_EQ(ExpandSetMembers(t, t.records[c.set], c.lookup, c.drugsOnly, members), c.fault) << c.set;
    EXPECT_EQ(records(members), c.members) << c.set;
  }
  // A NUL among the quantity's columns ends it for the standing-order drug
  // list only.
  std::string member = Record("処置A", ' ', "", "  2.5");
  // This replaces the point of "2.5". The default reading skips the NUL and joins the digits to
  // "25"; the other stops there with "2".
  member[28] = '\0';
  EXPECT_EQ(SetQuantity(member.c_str()), "25");
  EXPECT_EQ(SetQuantity(member.c_str(), true), "2");
}

}  // namespace
