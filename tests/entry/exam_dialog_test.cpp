// The examination entry dialog run by the daily-record window on the demo
// clinic's chart k1 (its groups use record lines 0 to 6, the lipid group i1
// lines 3 and 4) in a visit of 15 December 2026: what set-up lists, where
// picks, sets, comments and the separator go, the jump buttons, the do-list,
// and what OK writes or refuses.
#include "entry/exam_dialog.h"

#include "core/fee_lookup.h"
#include "entry/entry_files.h"
#include "platform/controls.h"
#include "tests/entry/open_visit_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace exam_dialog;

namespace {

class ExamDialog : public OpenVisitTest {
protected:
  void SetUp() override {
    OpenVisitTest::SetUp();
    InsDialog::WheelRest = 0;
    OpenVisit(EntryDialogKind::kExaminations, 15, 2);  // a Tuesday
  }

  // Opens the dialog through the window's launcher and works it; work
  // returns the code the dialog ends with when it did not close itself.
  void Enter(const std::function<int(DialogDriver&, InsDialog&)>& work, const std::vector<std::string>& boxes = {}) {
    client->CurrentKind = 'i';
    modals.OnDialogOf(kDialogId, work, boxes);
    client->EnterExaminations();
  }
  // The position of an item in the list: the table index, the header first.
  static int At(const char* name) {
    const ItemTable& table = TableOfKind('i');
    return FindInTable41(name, table.records, table.count, 0);
  }
  static int TopOf(InsDialog& d, int id) {
    for (TWindow* child : d.GetChildren())
      if (child->GetId() == id) return static_cast<TListBox*>(child)->GetTopIndex();
    return -1;
  }
};

TEST_F(ExamDialog, SetUpListsEveryRecordThisMonthsGroupsAndComments) {
  Enter([](DialogDriver& dd, InsDialog&) {
    std::vector<std::string> items = dd.Rows(kItemList);
    EXPECT_EQ(items.front(), "inspect.yak");  // the header record too
    EXPECT_EQ(static_cast<int>(items.size()), TableOfKind('i').count - 1);
    EXPECT_EQ(dd.Rows(kDoList), (std::vector<std::string>{"i1", "  ldl-ｺﾚｽﾃﾛｰﾙ hdl-ｺﾚｽﾃﾛｰﾙ tg alt ", "   63点"}));
    EXPECT_EQ(dd.Rows(kQuantityCombos[21]).size(), 15u);
    std::vector<std::string> comments;
    EXPECT_TRUE(ReadOwnFolderLines("comment.yak", kCommentLineLimit, comments));
    EXPECT_EQ(dd.Rows(kCommentList).size(), comments.size());
    dd.Wheel(kItemList, -240);
    return IDCANCEL;
  });
  // Cancel writes nothing, and the launcher leaves no group count behind.
  EXPECT_EQ(Visit(), "");
  EXPECT_EQ(client->DialogGroupCount, 0);
}

// An item goes to the first row without an item text, whatever its
// quantity; a comment and the separator to the first row that is free.
TEST_F(ExamDialog, PicksCommentsAndTheSeparatorFillRows) {
  Enter([](DialogDriver& dd, InsDialog& d) {
    dd.SetText(kQuantityCombos[0], "2");
    dd.Select(kItemList, At("尿一般"));
    EXPECT_EQ(dd.GetText(kItemEdits[0]), "尿一般");
    EXPECT_EQ(d.Rows().TableIndex(0), At("尿一般"));
    EXPECT_EQ(d.Rows().Mark(0), 0);
    // The quantity is typed next, into the row just filled.
    EXPECT_EQ(dd.FocusedId(), kQuantityCombos[0]);
    dd.SetText(kQuantityCombos[0], "");
    dd.Type("3");
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "3");
    dd.Press(kSeparator);
    EXPECT_EQ(dd.GetText(kItemEdits[1]), "/");
    dd.SetText(kQuantityCombos[2], "3");
    dd.Select(kCommentList, 1);
    EXPECT_EQ(dd.GetText(kItemEdits[3]), "*" + dd.Rows(kCommentList)[1]);
    EXPECT_EQ(d.Rows().Mark(3), 255);
    dd.Select(kItemList, At("出血時間"));
    EXPECT_EQ(dd.GetText(kItemEdits[2]), "出血時間");

    dd.Press(kDeleteLastRow);
    EXPECT_EQ(dd.GetText(kItemEdits[3]), "");
    EXPECT_EQ(d.Rows().Mark(3), 0);
    // Every row filled: a pick and the separator have nowhere to go.
    for (int row = 0; row < kRowCount; ++row) dd.SetText(kItemEdits[row], "/");
    dd.Select(kItemList, At("尿一般"));
    dd.Press(kSeparator);
    EXPECT_EQ(dd.GetText(kItemEdits[kRowCount - 1]), "/");
    return IDCANCEL;
  });
}

// The header record heads the list but names the table, not an item: a
// pick of it fills no row (OK would store the table's name as an item).
TEST_F(ExamDialog, APickOfTheHeaderRecordFillsNoRow) {
  Enter([](DialogDriver& dd, InsDialog& d) {
    dd.Select(kItemList, 0);
    EXPECT_EQ(dd.GetText(kItemEdits[0]), "");
    EXPECT_EQ(d.Rows().TableIndex(0), 0);
    return IDCANCEL;
  });
}

// Each jump makes its entry the top one, as far as the list scrolls.
// A set fills a row for each member, without quantities; a member the table
// lacks stops it with the members before it in place.
TEST_F(ExamDialog, ASetFillsItsMembers) {
  const std::string end(" ");  // a record beginning with a blank ends a set's members
  Table('y', {Record("尿一般", ' ', ""), Record("出血時間", ' ', ""), end, Record("尿一般", ' ', ""),
              Record("謎の検査", ' ', ""), end});
  Table('i', {Record("尿一般", 'a', "      26"), Record("出血時間", 'b', "      15"), Record("ｾｯﾄA", 'y', "       1"),
              Record("ｾｯﾄB", 'y', "       4")});
  Enter(
      [](DialogDriver& dd, InsDialog& d) {
        dd.SetText(kItemEdits[0], "/");
        d.PickItem(At("ｾｯﾄA"));
        EXPECT_EQ(dd.GetText(kItemEdits[1]), "尿一般");
        EXPECT_EQ(dd.GetText(kItemEdits[2]), "出血時間");
        EXPECT_EQ(dd.GetText(kQuantityCombos[2]), "");
        EXPECT_EQ(d.Rows().TableIndex(2), At("出血時間"));
        d.PickItem(At("ｾｯﾄB"));
        EXPECT_EQ(dd.GetText(kItemEdits[3]), "尿一般");
        EXPECT_EQ(dd.GetText(kItemEdits[4]), "");
        return IDCANCEL;
      },
      {"ERR テーブルに間違いがあります。"});
}

TEST_F(ExamDialog, JumpButtonsMoveTheItemList) {
  Enter([](DialogDriver& dd, InsDialog& d) {
    dd.Wheel(kItemList, -120 * 100);
    const int lastTop = TopOf(d, kItemList);
    dd.Press(kJumpAlnum);
    EXPECT_EQ(TopOf(d, kItemList), 1);
    dd.Press(kJumpKanji);
    EXPECT_EQ(TopOf(d, kItemList), std::min(lastTop, At("眼底ｶﾒﾗ撮影(ﾃﾞｼﾞﾀﾙ撮影)")));
    dd.Press(kJumpSet);  // the first entry from the third on in lower case
    EXPECT_EQ(TopOf(d, kItemList), 2);
    dd.Press(kJumpKana);
    EXPECT_EQ(TopOf(d, kItemList), std::min(lastTop, At("ｲﾝﾌﾙｴﾝｻﾞｳｲﾙｽ抗原定性")));
    return IDCANCEL;
  });
}

// A do-list pick enters its group's code; a group whose first line ends
// with a quantity and type letter is priced and gets "y" in front.
TEST_F(ExamDialog, ADoListPickEntersTheGroupsCode) {
  // A plain group whose last name ends in a digit and a letter, and a priced one.
  Group(client->Chart, 'i', 20, {"hba1c ", "* 早朝尿"}, " 49");
  Group(client->Chart, 'i', 23, {"尿一般  2a"}, " 3");
  Enter([](DialogDriver& dd, InsDialog&) {
    std::vector<std::string> rows = dd.Rows(kDoList);
    EXPECT_EQ(rows.size(), 10u);
    if (rows.size() != 10u) return IDCANCEL;
    EXPECT_EQ(rows[3], "i2");
    EXPECT_EQ(rows[7], "i3");
    dd.Select(kDoList, 2);
    dd.Select(kDoList, 5);
    dd.Select(kDoList, 9);
    EXPECT_EQ(dd.GetText(kDoBoxes[0]), "i1");
    EXPECT_EQ(dd.GetText(kDoBoxes[1]), "i2");
    EXPECT_EQ(dd.GetText(kDoBoxes[2]), "yi3");
    dd.Select(kDoList, 0);
    dd.Select(kDoList, 0);
    dd.Select(kDoList, 0);  // all five filled: nothing more
    EXPECT_EQ(dd.GetText(kDoBoxes[4]), "i1");
    dd.Press(kDeleteDoNumber);
    EXPECT_EQ(dd.GetText(kDoBoxes[4]), "");
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 0);
}

// Rows "A B / C": two groups, the clinic's step class priced at its third
// step; the lipid group repeated by its do-number in the same OK.
TEST_F(ExamDialog, OkWritesTheGroupsAndClosesTheDialog) {
  Enter([](DialogDriver& dd, InsDialog&) {
    dd.SetText(kDoBoxes[0], "i1");
    for (const char* name : {"尿蛋白", "尿ｸﾞﾙｺｰｽ", "出血時間"}) dd.Select(kItemList, At(name));
    dd.Press(kSeparator);
    dd.Select(kItemList, At("尿一般"));
    dd.Press(IDOK);
    return -1;  // closed by OK
  });
  EXPECT_EQ(Line(7), "尿蛋白 尿ｸﾞﾙｺｰｽ 出血時間 ");
  EXPECT_EQ(Line(8), " 24");
  EXPECT_EQ(Line(9), "尿一般 ");
  EXPECT_EQ(Line(10), " 26");
  EXPECT_EQ(Visit(), "#i1:63_9#i2:24_6#i3:26_2");
  EXPECT_EQ(DialogDriver(*frame).Rows(IDC_ENTRY_LIST).size(), 6u);
}

// A refused OK keeps the dialog open with its rows and writes nothing; the
// same rows, once mended, are written once.
TEST_F(ExamDialog, ARefusedOkKeepsTheRowsAndWritesNothing) {
  Enter(
      [](DialogDriver& dd, InsDialog&) {
        dd.Select(kItemList, At("尿一般"));
        dd.SetText(kDoBoxes[0], "i2");
        dd.Press(IDOK);
        EXPECT_EQ(dd.GetText(kItemEdits[0]), "尿一般");
        dd.SetText(kDoBoxes[0], " ");
        dd.Press(IDOK);
        dd.Press(kDeleteDoNumber);
        dd.Press(IDOK);
        return -1;
      },
      {"i2 はありません。", "do番号エラー"});
  EXPECT_EQ(Line(7), "尿一般 ");
  EXPECT_EQ(Visit(), "#i2:26_2");
}

}  // namespace
