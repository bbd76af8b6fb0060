// The imaging entry dialog run by the daily-record window on the demo
// clinic's chart k1, in a visit on Tuesday 15 December 2026: what set-up
// lists, what the picks and sets fill in, and what OK writes or refuses,
// byte for byte.
#include "entry/imaging_dialog.h"

#include "core/fee_lookup.h"
#include "entry/entry_files.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "tests/common/chart_text.h"
#include "tests/entry/open_visit_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace imaging_dialog;

namespace {

// Positions in the demo's item list: xray.yak's records (the header first),
// then the six film entries.
constexpr int kChest = 4;            // 胸部単純撮影, type "r"
constexpr int kChestSet = 5;         // 胸部単純撮影ｾｯﾄ
constexpr int kHead = 17;            // 頭部単純撮影, type "r"
constexpr int kBarium = 26;          // ﾊﾞﾘﾄｯﾌﾟhd99%, 1.48 yen a gram
constexpr int kFilms4 = 27;          // 4切フィルム
constexpr int kItemListLength = 33;  // 27 records and 6 film entries

class ImagingDialog : public OpenVisitTest {
protected:
  void SetUp() override {
    OpenVisitTest::SetUp();
    XzDialog::WheelRest = 0;
    OpenVisit(EntryDialogKind::kImaging, 15, 2);  // a Tuesday
  }

  // Opens the dialog through the window's button and works it; work returns
  // the code the dialog ends with when it did not close itself. boxes: the
  // texts of the message boxes the work brings up, in order.
  void Enter(const std::function<int(DialogDriver&, XzDialog&)>& work, const std::vector<std::string>& boxes = {}) {
    modals.OnDialogOf(kDialogId, work, boxes);
    DialogDriver(*frame).Press(CM_ENTRY_IMAGING);
  }

  // Two imaging groups of this month: films of the chest (x1) and a drug
  // group of 15 points (x2).
  void TwoGroups() {
    Group(client->Chart, 'x', 7, {"胸 2方向 4切 2枚"}, " 12");
    PutText(client->Chart.recordLines[9], " 218");
    Group(client->Chart, 'x', 10, {"ﾊﾞﾘﾄｯﾌﾟhd99%  100g"}, " 15");
  }
};

// ---- set-up and picks

TEST_F(ImagingDialog, SetUpListsTheTableTheFilmEntriesThisMonthsGroupsAndTheChoices) {
  TwoGroups();
  Enter([](DialogDriver& dd, XzDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "佐藤　和夫 様 レントゲン入力");
    std::vector<std::string> items = dd.Rows(kItemList);
    EXPECT_EQ(items.size(), size_t(kItemListLength));
    if (items.size() != size_t(kItemListLength)) return IDCANCEL;
    EXPECT_EQ(items.front(), "xray.yak");
    EXPECT_EQ(items[kFilms4], "4切フィルム");
    EXPECT_EQ(items.back(), "半切フィルム");
    // Each group's lines, then its film and imaging points together.
    EXPECT_EQ(dd.Rows(kDoList), (std::vector<std::string>{"x1", " 胸 2方向 4切 2枚", "   230 点", "x2",
                                                        " ﾊﾞﾘﾄｯﾌﾟhd99%  100g", "   15 点"}));
    for (const auto& block : kFilmBlocks) {
      EXPECT_EQ(dd.GetText(block[kAddition]), "加算なし");
      EXPECT_EQ(dd.Rows(block[kAddition]).size(), 5u);
      EXPECT_EQ(dd.Rows(block[kSize]), (std::vector<std::string>{"角", "4", "6", "8", "大", "半"}));
    }
    EXPECT_EQ(dd.Rows(kQuantityCombos[11]).size(), 22u);
    EXPECT_EQ(dd.Rows(kOtherKinds[2]).size(), 9u);
    EXPECT_EQ(dd.Rows(kOtherCounts[0]), (std::vector<std::string>{"1", "2", "3"}));
    std::vector<std::string> comments;
    EXPECT_TRUE(ReadOwnFolderLines("comment.yak", kCommentLineLimit, comments));
    EXPECT_EQ(dd.Rows(kCommentList).size(), comments.size());

    // A do-list pick: any row of a group gives its code, "y" in front of a
    // group of drugs; the fifth pick finds no empty box.
    dd.Select(kDoList, 1);
    dd.Select(kDoList, 4);
    dd.Select(kDoList, 0);
    dd.Select(kDoList, 5);
    dd.Select(kDoList, 2);
    EXPECT_EQ(d.Entry().doBoxes, (std::vector<std::string>{"x1", "yx2", "x1", "yx2"}));
    dd.Press(kDeleteDoNumber);
    EXPECT_EQ(dd.GetText(kDoBoxes[3]), "");
    // Half a notch over the item list stays in the accumulator.
    dd.Wheel(kItemList, -60);
    EXPECT_EQ(XzDialog::WheelRest, -60);
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 2);
  EXPECT_EQ(Visit(), "");  // Cancel writes nothing
}

// A number in a comment of a plain group is no quantity: the group is
// repeated as films, not priced as drugs.
TEST_F(ImagingDialog, ACommentNumberDoesNotMakeAGroupLookPriced) {
  Group(client->Chart, 'x', 7, {"胸 2方向 4切 2枚", "*再撮影 2回目 15"}, " 12");
  PutText(client->Chart.recordLines[10], " 218");
  Enter([](DialogDriver& dd, XzDialog& d) {
    dd.Select(kDoList, 2);
    EXPECT_EQ(d.Entry().doBoxes[0], "x1");
    return IDCANCEL;
  });
}

TEST_F(ImagingDialog, PicksFillTheFirstFreeRowAndTheButtonClearsTheLast) {
  Enter([](DialogDriver& dd, XzDialog& d) {
    dd.Select(kItemList, 0);  // the header names the table
    EXPECT_EQ(d.Rows().LastFilled(), -1);
    dd.Select(kItemList, kChest);
    dd.Select(kItemList, kFilms4);
    dd.Select(kItemList, kBarium);
    dd.Select(kCommentList, 0);
    const ImagingEntry entry = d.Entry();
    EXPECT_EQ(entry.rows[0].text, "胸部単純撮影");
    EXPECT_EQ(entry.rows[0].tableIndex, kChest);
    EXPECT_EQ(entry.rows[1].text, "4切フィルム");
    EXPECT_EQ(entry.rows[1].tableIndex, kFilms4);
    EXPECT_EQ(entry.rows[2].mark, kImagingDrugRow);
    EXPECT_EQ(entry.rows[3].text, "*" + dd.Rows(kCommentList)[0]);
    EXPECT_EQ(entry.rows[3].tableIndex, -1);
    for (int i = 0; i < 5; ++i) dd.Press(kDeleteLastRow);  // the fifth finds nothing to clear
    EXPECT_EQ(d.Rows().LastFilled(), -1);
    EXPECT_EQ(d.Rows().Mark(2), 0);
    return IDCANCEL;
  });
}

// The demo's set: a photography member fills its row and its film entry in
// the row after, a film line fills film block 1, a drug its row with its
// quantity. Its OK writes the block, the photography and the drug group.
TEST_F(ImagingDialog, ASetFillsRowsAndAFilmBlockAndItsOkWritesThreeGroups) {
  Enter([](DialogDriver& dd, XzDialog& d) {
    dd.Select(kItemList, kChestSet);
    const ImagingEntry entry = d.Entry();
    EXPECT_EQ(entry.rows[0].text, "胸部単純撮影");
    EXPECT_EQ(entry.rows[1].text, "4切フィルム");
    EXPECT_EQ(entry.rows[1].quantity, "2");
    EXPECT_EQ(entry.rows[1].tableIndex, kFilms4);
    EXPECT_EQ(entry.rows[2].text, "ﾊﾞﾘﾄｯﾌﾟhd99%");
    EXPECT_EQ(entry.rows[2].quantity, "100");
    EXPECT_EQ(entry.rows[2].mark, kImagingDrugRow);
    EXPECT_EQ(entry.rows[3].text, "");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kPart]), "胸");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kDirection]), "2");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kSize]), "大");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kCount]), "2");
    EXPECT_EQ(dd.GetText(kFilmBlocks[1][kPart]), "");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  // Two 大 films (大四ﾂ切, 76 yen) are 15 points; 148 yen of the drug are
  // 1 point and 14 for the 133 yen above 15.
  EXPECT_EQ(LinesFrom(kFirstFree),
            (std::vector<std::string>{"胸 2方向 大切 2枚", " 15", " 218", "胸部単純撮影 4切 2枚", " 12", " 0",
                                      "ﾊﾞﾘﾄｯﾌﾟhd99%  100g", " 15"}));
  EXPECT_EQ(Visit(), "#x1:218;15#x2:0;12x3;15");
  EXPECT_EQ(Listed().size(), 6u);
  EXPECT_EQ(client->DialogGroupCount, 1);  // the drug group; the window counts the imaging groups
}

TEST_F(ImagingDialog, SetsThatStopPartWay) {
  auto member = [](const char* text) {
    std::string record(text);
    record.resize(kItemRecordWidth - 1, ' ');
    record[record.find(' ')] = '\0';
    return record;
  };
  const std::string end(" ");
  Table('y', {member("胸部単純撮影 4切 2枚"), member("謎の撮影 1"), end, member("胸部単純撮影 9切 1枚"), end});
  Table('x', {Record("胸部単純撮影", 'r', "0"), Record("ｾｯﾄA", 'y', "       1"), Record("ｾｯﾄB", 'y', "       4"),
              Record("ｾｯﾄC", 'y', "       1", "", '3')});
  struct Case {
    int position;
    const char* firstRow;  // what stays in row 1
  } cases[] = {
      {2, "胸部単純撮影"},  // a member the table lacks, after one placed
      {3, ""},              // a film size no film entry has
      {4, ""},              // no sub-table for class "3"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Enter(
        [&](DialogDriver& dd, XzDialog&) {
          dd.Select(kItemList, c.position);
          EXPECT_EQ(dd.GetText(kItemEdits[0]), c.firstRow);
          EXPECT_EQ(dd.GetText(kItemEdits[2]), "");
          return IDCANCEL;
        },
        {"ERR テーブルに間違いがあります。"});
  }
}

// ---- OK

// Each refusal leaves the dialog open with its rows, and nothing written.
TEST_F(ImagingDialog, RefusalsKeepTheDialogAndItsRows) {
  TwoGroups();
  struct Case {
    const char* what;
    std::function<void(DialogDriver&)> fill;
    const char* message;
  } cases[] = {
      {"a drug quantity that is no plain number",
       [](DialogDriver& dd) {
         dd.Select(kItemList, kBarium);
         dd.SetText(kQuantityCombos[0], "1/2");
       },
       "薬剤 ﾊﾞﾘﾄｯﾌﾟhd99% の数量を入力して下さい"},
      {"a photography item without its film entry",
       [](DialogDriver& dd) {
         dd.Select(kItemList, kChest);
         dd.Select(kItemList, kHead);
       },
       " 胸部単純撮影 の数量を入力して下さい"},
      {"a film entry without quantity", [](DialogDriver& dd) { dd.Select(kItemList, kFilms4 + 5); },
       " 半切フィルム の数量を入力して下さい"},
      {"a priced do-number past the groups", [](DialogDriver& dd) { dd.SetText(kDoBoxes[0], "yx3"); },
       "x3 はありません。"},
      {"a do-number of another kind", [](DialogDriver& dd) { dd.SetText(kDoBoxes[0], "s1"); }, "s1 はありません。"},
      {"a do-number without ordinal", [](DialogDriver& dd) { dd.SetText(kDoBoxes[0], "x0"); }, "x0 はありません。"},
      {"an item the window cannot price after a group it stored",
       [](DialogDriver& dd) {
         dd.SetText(kDoBoxes[0], "x1");
         dd.SetText(kItemEdits[0], "骨密度");
       },
       "ERR テーブルに間違いがあります。"},
  };
  const std::vector<std::string> lines = LinesFrom(kFirstFree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(
        [&](DialogDriver& dd, XzDialog&) {
          c.fill(dd);
          const std::string firstRow = dd.GetText(kItemEdits[0]);
          dd.Press(IDOK);
          EXPECT_EQ(dd.GetText(kItemEdits[0]), firstRow);
          return IDCANCEL;
        },
        {c.message});
    EXPECT_EQ(Visit(), "");
    EXPECT_EQ(LinesFrom(kFirstFree), lines);
    EXPECT_TRUE(Listed().empty());
  }
}

// Drugs and materials: a group of 15 yen or less is told and dropped while
// the others are written; a material adds its points; a priced group that
// follows no imaging item of the OK, and a priced group repeated, begin an
// item of their own.
TEST_F(ImagingDialog, PricedGroupsOfDrugsAndMaterials) {
  Enter(
      [](DialogDriver& dd, XzDialog&) {
        dd.SetText(kFilmBlocks[0][kPart], "胸");
        dd.SetText(kFilmBlocks[0][kDirection], "1");
        dd.SetText(kFilmBlocks[0][kSize], "4");
        dd.SetText(kFilmBlocks[0][kCount], "1");
        dd.Select(kItemList, kBarium);
        dd.SetText(kQuantityCombos[0], "10");  // 14.80 yen
        dd.Press(IDOK);
        return IDCANCEL;
      },
      {"１５円以下で薬剤料はとれません。"});
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{"胸 1方向 4切 1枚", " 6", " 145"}));
  EXPECT_EQ(Visit(), "#x1:145;6");

  Enter([](DialogDriver& dd, XzDialog&) {
    dd.Select(kItemList, kBarium);
    dd.SetText(kQuantityCombos[0], "11");  // 16.28 yen
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Line(kFirstFree + 3), "ﾊﾞﾘﾄｯﾌﾟhd99%  11g");
  EXPECT_EQ(Line(kFirstFree + 4), " 2");
  // The drug group repeated by its code joins no item either.
  Enter([](DialogDriver& dd, XzDialog&) {
    dd.SetText(kDoBoxes[0], "yx2");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Visit(), "#x1:145;6#xx2;2#xx2;2");

  Table('x', {Record("ｶﾃｰﾃﾙ", 'z', "30"), Record("造影剤", 'g', "5.00")});
  Enter([](DialogDriver& dd, XzDialog& d) {
    dd.Select(kItemList, 1);
    dd.Select(kItemList, 2);
    dd.SetText(kQuantityCombos[1], "1");  // 5 yen: 1 point, with the material's 30
    EXPECT_EQ(d.Rows().Mark(0), kImagingMaterialRow);
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Line(kFirstFree + 5), "ｶﾃｰﾃﾙ   ");  // its blank, aligned with the drug's name
  EXPECT_EQ(Line(kFirstFree + 6), "造影剤  1g");
  EXPECT_EQ(Line(kFirstFree + 7), " 31");
}

// A drug group whose reference would not fit the record text is refused
// before its lines are stored: the dialog stays open and nothing is written.
TEST_F(ImagingDialog, ADrugGroupWithoutRoomForItsReferenceWritesNothing) {
  char* text = client->Chart.recordText;
  const int full = kRecordTextSize - 12;
  std::memset(text + client->StreamLength, ' ', static_cast<size_t>(full - client->StreamLength));
  client->StreamLength = full;
  text[full] = 0x1A;
  Enter(
      [](DialogDriver& dd, XzDialog&) {
        dd.Select(kItemList, kBarium);
        dd.SetText(kQuantityCombos[0], "100");
        dd.Press(IDOK);
        EXPECT_EQ(dd.GetText(kItemEdits[0]), "ﾊﾞﾘﾄｯﾌﾟhd99%");
        return IDCANCEL;
      },
      {"rcp のメモリー容量をオーバーしました。"});
  EXPECT_EQ(client->StreamLength, full);
  EXPECT_EQ(text[full], 0x1A);
  EXPECT_TRUE(LinesFrom(kFirstFree).empty());
  EXPECT_TRUE(Listed().empty());
}

}  // namespace
