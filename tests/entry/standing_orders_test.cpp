// Standing orders composed over a chart of their own: the drug list (its
// prices, points, refusals, sets, repeated groups and Ctrl keys) and the
// examination set (list clicks, items found by reading, repeated groups),
// run as the table window runs them, with the lines the caller takes.
#include "entry/standing_orders.h"

#include "core/chart_file.h"
#include "core/fee_lookup.h"
#include "entry/item_set_dialog.h"
#include "entry/yak_dialog.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "resources/getn_dialog_ids.h"
#include "resources/item_set_ids.h"
#include "resources/yak_list_ids.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Work = std::function<void(DialogDriver&)>;

class StandingOrderTest : public ItemTablesTest {
protected:
  void SetUp() override { LoadDemo(); }

  void MakeWindow() {
    window = std::make_unique<DwWindowCl>("");
    ClearChartBuffers(window->Chart);
  }

  // Drugs of kind "p" (list row i is record i + 1): 3.20, 4.00, 15.00 yen,
  // a home-use drug, an item without a price, and a set of the first two
  // (members in slot "y", with their quantities in columns 27 to 29).
  void DrugTables() {
    Table('p', {Record("ｱｶ", 't', "3.20"), Record("ｲｶ", 't', "4.00"), Record("ｳｶ", 't', "15.00"),
                Record("ｴｶ", 't', "5.00", "", 'z'), Record("ｵｶ", ' ', "12"), Record("ｶｾｯﾄ", 'y', "1"),
                Record("ｷｾｯﾄ", 'y', "4")});
    Table('y', {Record("ｱｶ", ' ', "", "  2"), Record("ｲｶ", ' ', "", "  3"), std::string(" "),
                Record("ﾅｲ", ' ', "", "  1"), std::string(" ")});
    MakeWindow();
  }

  // Examinations (kind "i"): plain items, one that must stand alone (class
  // "t"), two of which a visit may show one (type "s") and a set of three.
  void ExamTables() {
    Table('i', {Record("ｱﾙ", ' ', "11"), Record("ｲﾙ", ' ', "17"), Record("ｳﾙ", ' ', "21"),
                Record("ｴﾙ", ' ', "30", "", 't'), Record("ｵﾙ", 's', "40"), Record("ｶﾙ", 's', "40"),
                Record("ｷｾｯﾄ", 'y', "1")});
    Table('y', {Record("ｱﾙ", ' ', ""), Record("ｲﾙ", ' ', ""), Record("ｳﾙ", ' ', ""), std::string(" ")});
    MakeWindow();
  }

  // Runs the kind's standing order; work drives its dialog, which is then
  // cancelled unless work closed it. boxes: the boxes that come, in order,
  // a nested dialog's place among them marked by its id (as "#32600").
  StandingOrderResult Run(char kind, const Work& work, const std::vector<std::string>& boxes = {},
                          const std::function<int(DialogDriver&)>& picker = nullptr) {
    const int id = kind == 'i' ? item_set::kDialogId : yak_list::kDialogId;
    modals.OnDialog(id, [&](TDialog& d) {
      DialogDriver dd(d);
      work(dd);
      return IDCANCEL;
    });
    for (const std::string& box : boxes) {
      if (box == "#picker") {
        modals.OnDialog(getn_dialog::kDialogId, [&](TDialog& d) {
          DialogDriver dd(d);
          return picker(dd);
        });
      } else {
        modals.ExpectBox(box);
      }
    }
    return RunStandingOrder(*window, kind, lines);
  }

  std::string Summary(size_t line) const {
    const char* text = window->ResultLines.lines[line];
    return std::string(text, strnlen(text, kEntryResultLineWidth));
  }

  ScopedModals modals;
  std::unique_ptr<DwWindowCl> window;
  Lines lines;
};

// A drug line as the caller takes it: the name, the quantity ending at
// column 29 and the type letter.
std::string DrugLine(const std::string& name, const std::string& quantity, char type = 't') {
  std::string line = name + std::string(30 - name.size() - quantity.size(), ' ') + quantity;
  return line + type;
}

// ---- the drug list

// The price sum is exact and the points follow it; a home-use drug marks
// the summary line.
TEST_F(StandingOrderTest, DrugListPricesAndSummaryLine) {
  struct Case {
    const char* keys;  // list rows picked, each followed by its quantity
    Lines lines;
    const char* summary;
    double sum;
  } cases[] = {
      {"0:2,1:3", {DrugLine("ｱｶ", "2"), DrugLine("ｲｶ", "3")}, " 2", 18.4},
      {"2:1", {DrugLine("ｳｶ", "1")}, " 1", 15.0},
      {"2:1.5", {DrugLine("ｳｶ", "1.5")}, " 2", 22.5},
      {"0:1,3:2", {DrugLine("ｱｶ", "1"), DrugLine("ｴｶ", "2")}, " 1z", 13.2},
  };
  for (const Case& c : cases) {
    DrugTables();
    ScopedModals scoped;
    scoped.OnDialog(yak_list::kDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      std::string keys = c.keys;
      for (size_t at = 0; at < keys.size();) {
        size_t colon = keys.find(':', at), comma = keys.find(',', at);
        dd.Select(yak_list::kDrugList, std::stoi(keys.substr(at, colon - at)));
        dd.Type(keys.substr(colon + 1, comma == std::string::npos ? std::string::npos : comma - colon - 1));
        dd.SendKey(VK_RETURN);
        at = comma == std::string::npos ? keys.size() : comma + 1;
      }
      dd.Press(IDOK);
      return IDCANCEL;
    });
    EXPECT_EQ(RunStandingOrder(*window, 'p', lines), StandingOrderResult::kTaken) << c.keys;
    EXPECT_EQ(lines, c.lines) << c.keys;
    EXPECT_EQ(Summary(c.lines.size()), c.summary) << c.keys;
    EXPECT_DOUBLE_EQ(window->DrugPriceSum, c.sum) << c.keys;
    // The list is also stored as a group of the opener's chart.
    EXPECT_EQ(FindPointer('p', 1, window->Chart.pointers), 0) << c.keys;
  }
}

TEST_F(StandingOrderTest, ARowWithoutQuantityKeepsTheDialogOpen) {
  DrugTables();
  modals.OnDialog(yak_list::kDialogId, [&](TDialog& d) {
    DialogDriver dd(d);
    dd.Select(yak_list::kDrugList, 0);
    dd.Type("0\r");
    dd.Select(yak_list::kDrugList, 1);
    dd.Press(IDOK);
    EXPECT_EQ(dd.GetText(yak_list::kNames), "ｱｶ\r\nｲｶ\r\n") << "still open, rows kept";
    // Refused from the keys, the Ctrl keys work after it all the same.
    dd.SendKey('E', MK_CONTROL);
    dd.SendKey(VK_UP);
    dd.SendKey('D', MK_CONTROL);
    EXPECT_EQ(dd.GetText(yak_list::kNames), "ｱｶ\r\n");
    dd.SendKey('Z', MK_CONTROL);
    return IDOK;  // what ends it unless Ctrl+Z did
  });
  modals.ExpectBox("処方量の書き込みがないところがあります。");
  modals.ExpectBox("処方量の書き込みがないところがあります。");
  EXPECT_EQ(RunStandingOrder(*window, 'p', lines), StandingOrderResult::kCancelled);
  EXPECT_EQ(window->ResultLines.lines[0][0], ' ') << "nothing written";
  EXPECT_EQ(FindPointer('p', 1, window->Chart.pointers), -1) << "nothing stored";
}

// A quantity is a plain number that fits its columns before the type
// letter, with a blank after the name.
TEST_F(StandingOrderTest, QuantitiesThatDoNotFitAreRefused) {
  DrugTables();
  Table('p', {Record("ｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱ", 't', "3.20")});
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Select(yak_list::kDrugList, 0);
                  dd.Type("123456789");
                  dd.Press(IDOK);
                  dd.Type("\b\b\b\b");
                  dd.Press(IDOK);
                  dd.Type("\b\b\b\r");
                  dd.Press(IDOK);
                },
                {"処方量の書き込みがないところがあります。", "数量が長すぎて入りません。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{DrugLine("ｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱｶｱ", "12")});
}

// Read up to its second decimal point, such a quantity would be priced as
// another number than the one the line shows.
TEST_F(StandingOrderTest, QuantitiesWithTwoDecimalPointsAreRefused) {
  for (const char* quantity : {"1.2.3", "1..5"}) {
    SCOPED_TRACE(quantity);
    DrugTables();
    ScopedModals scoped;
    scoped.OnDialog(yak_list::kDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      dd.Select(yak_list::kDrugList, 0);
      dd.Type(quantity);
      dd.Press(IDOK);
      return IDCANCEL;
    });
    scoped.ExpectBox("処方量の書き込みがないところがあります。");
    EXPECT_EQ(RunStandingOrder(*window, 'p', lines), StandingOrderResult::kCancelled);
    EXPECT_EQ(FindPointer('p', 1, window->Chart.pointers), -1) << "nothing stored";
  }
}

// A set adds a row for each member with the quantity the set gives it; a
// member the kind's table lacks stops the set with the members before it
// kept.
TEST_F(StandingOrderTest, DrugSetsAddTheirMembers) {
  DrugTables();
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Select(yak_list::kDrugList, 5);
                  dd.Select(yak_list::kDrugList, 6);
                  dd.Press(IDOK);
                },
                {"mk テーブルに間違いがあります。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{DrugLine("ｱｶ", "2"), DrugLine("ｲｶ", "3")}));
}

// While the drug list of the procedure dialog was last used, an item
// without a price is refused, and a list of 15 yen or less is not stored
// though the dialog closes with its lines.
TEST_F(StandingOrderTest, DrugPickModeRefusesItemsAndLowLists) {
  DrugTables();
  window->DrugPickMode = 1;
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Select(yak_list::kDrugList, 4);
                  dd.Select(yak_list::kDrugList, 0);
                  dd.Type("2\r");
                  dd.Press(IDOK);
                },
                {"薬剤ではありません。", "１５円以下で薬剤料はとれません。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{DrugLine("ｱｶ", "2")});
  EXPECT_EQ(FindPointer('p', 1, window->Chart.pointers), -1);
}

TEST_F(StandingOrderTest, PicksPastTheLastRowAreRefused) {
  DrugTables();
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  for (int i = 0; i < YakDialog::kMaxRows + 1; ++i) {
                    dd.Select(yak_list::kDrugList, 0);
                    dd.Type("1\r");
                  }
                  dd.Press(IDOK);
                },
                {"行数がオーバーしましたので入りません"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines.size(), size_t(YakDialog::kMaxRows));
  EXPECT_EQ(Summary(lines.size()), " 9") << "29 of 3.20 yen";
}

// Same as before copies the chosen group's drugs and quantities; its usage
// line is no drug. A name the table lacks stops the copy; an empty answer
// copies nothing; Cancel in the picker cancels the list.
TEST_F(StandingOrderTest, SameAsBeforeCopiesAGroupOfTheChart) {
  DrugTables();
  Group(window->Chart, 'p', 0, {"ｲｶ    1.5t", "ｱｶ    2t", "@分3毎食後      7"}, " 2");
  Group(window->Chart, 'p', 4, {"ｱｶ    1t", "ｿﾞﾝｻﾞｲｼﾅｲ    1t", "ｲｶ    1t"}, " 1");
  auto choose = [](const char* number) {
    return [number](DialogDriver& dd) {
      dd.SetText(getn_dialog::kNumber, number);
      dd.Press(IDOK);
      return IDCANCEL;
    };
  };
  EXPECT_EQ(Run('p', [&](DialogDriver& dd) {
                  dd.Press(yak_list::kSameAsBefore);
                  dd.Press(IDOK);
                }, {"#picker"},
                choose("1")),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{DrugLine("ｲｶ", "1.5"), DrugLine("ｱｶ", "2")}));

  EXPECT_EQ(Run('p', [&](DialogDriver& dd) {
                  dd.SendKey('S', MK_CONTROL);
                  dd.Press(IDOK);
                },
                {"#picker", "ERR テーブルに間違いがあります。"}, choose("2")),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{DrugLine("ｱｶ", "1")});

  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Press(yak_list::kSameAsBefore);
                  EXPECT_EQ(dd.GetText(yak_list::kNames), "");
                },
                {"#picker"}, choose("")),
            StandingOrderResult::kCancelled);

  EXPECT_EQ(Run('p', [&](DialogDriver& dd) { dd.Press(yak_list::kSameAsBefore); }, {"#picker"},
                [](DialogDriver&) { return IDCANCEL; }),
            StandingOrderResult::kCancelled);
  EXPECT_EQ(CurrentDialog, nullptr) << "the nested picker leaves no dialog behind";
}

// Ctrl+D deletes the caret's row, Ctrl+C gives it a new quantity; neither
// the deletion nor same as before acts while only prices are asked for.
TEST_F(StandingOrderTest, CtrlKeysDeleteAndChangeRows) {
  DrugTables();
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Select(yak_list::kDrugList, 0);
                  dd.Type("2\r");
                  dd.Select(yak_list::kDrugList, 1);
                  dd.Type("3\r");
                  dd.Select(yak_list::kDrugList, 2);
                  dd.Type("4\r");
                  dd.SendKey(VK_UP);
                  dd.SendKey(VK_UP);
                  dd.SendKey('D', MK_CONTROL);
                  dd.SendKey(VK_UP);
                  dd.SendKey('C', MK_CONTROL);
                  dd.Type("5");
                  EXPECT_EQ(dd.GetText(yak_list::kQuantities), "5\r\n4\r\n");
                  dd.Press(IDOK);
                }),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{DrugLine("ｱｶ", "5"), DrugLine("ｳｶ", "4")}));

  window->PriceOnlyMode = 1;
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Select(yak_list::kDrugList, 0);
                  dd.Type("2\r");
                  dd.SendKey(VK_UP);
                  dd.SendKey('D', MK_CONTROL);
                  dd.SendKey('S', MK_CONTROL);
                  dd.Press(yak_list::kSameAsBefore);
                  // After them a plain "e" is a reading typed, not OK.
                  dd.Type("e1\r");
                  EXPECT_EQ(dd.GetText(yak_list::kNames), "ｱｶ\r\nｴｶ\r\n");
                  dd.SendKey(VK_CONTROL);
                  dd.SendKey('E');
                }),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{DrugLine("ｱｶ", "2"), DrugLine("ｴｶ", "1")}));
}

// Ctrl+X switches the kind to its other table file; the rows picked before
// are priced from the records they were picked from.
TEST_F(StandingOrderTest, RowsKeepTheirDrugAcrossATableSwitch) {
  std::string yak;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "peros.yak", yak));
  std::vector<std::string> records;
  for (size_t at = 0; at < yak.size();) {
    size_t end = yak.find("\r\n", at);
    if (end == std::string::npos) break;
    records.push_back(yak.substr(at, end + 2 - at));
    at = end + 2;
  }
  Write("peros.sub", records[0] + records[10] + records[11] + "\x1a");
  ASSERT_EQ(Load(), kTablesLoaded);
  MakeWindow();
  EXPECT_EQ(Run('p',
                [&](DialogDriver& dd) {
                  dd.Type("wa");
                  dd.Type("2\r");
                  dd.SendKey('X', MK_CONTROL);
                  EXPECT_EQ(dd.Rows(yak_list::kDrugList), (Lines{"ｶﾛﾅｰﾙ錠200200mg", "ｶﾛﾅｰﾙ錠300300mg"}));
                  dd.Select(yak_list::kDrugList, 1);
                  dd.Type("1\r");
                  dd.Press(IDOK);
                }),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{DrugLine("ﾜｰﾌｧﾘﾝ錠1mg", "2"), DrugLine("ｶﾛﾅｰﾙ錠300300mg", "1")}));
  EXPECT_DOUBLE_EQ(window->DrugPriceSum, 26.6);
  EXPECT_EQ(SwitchTableVariant(nullptr, 'p'), 0);
}

// ---- the examination set

TEST_F(StandingOrderTest, ItemSetRowsFromTheListAndTheReading) {
  ExamTables();
  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  EXPECT_EQ(dd.Rows(item_set::kItemList).size(), 7u);
                  dd.Select(item_set::kItemList, 6);
                  dd.Type("a");
                  EXPECT_EQ(dd.GetText(item_set::kRows), "ｱﾙ\r\nｲﾙ\r\nｳﾙ\r\nｱﾙ\r\n") << "clicked rows stay shown";
                  dd.Press(IDOK);
                }),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{"ｱﾙ", "ｲﾙ", "ｳﾙ", "ｱﾙ"}));

  EXPECT_EQ(Run('i', [&](DialogDriver& dd) { dd.Press(IDOK); }), StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{});
  EXPECT_EQ(window->ResultLines.lines[0][0], ' ');
}

TEST_F(StandingOrderTest, AnItemThatStandsAloneIsTakenAtOnce) {
  ExamTables();
  EXPECT_EQ(Run('i', [&](DialogDriver& dd) { dd.Select(item_set::kItemList, 3); }), StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{"ｴﾙ"});

  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  dd.Select(item_set::kItemList, 0);
                  dd.Select(item_set::kItemList, 3);
                  dd.Press(IDOK);
                },
                {"この項目は連記できません。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{"ｱﾙ"});
}

// A visit shows one item of type "s" (unless the chart is a labour
// accident's); each is counted once, as it is added.
TEST_F(StandingOrderTest, TypedItemsOfWhichAVisitShowsOne) {
  ExamTables();
  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  dd.Type("oru");
                  dd.Type("iru");
                  dd.Type("karu");
                  dd.Press(IDOK);
                },
                {"消炎鎮痛処置は一種類のみです。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{"ｵﾙ", "ｲﾙ"}));
  EXPECT_EQ(window->TypeSItemCount, 1);

  window->TypeSItemCount = 0;
  window->ComprehensiveFlag = '8';
  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  dd.Type("oru");
                  dd.Press(IDOK);
                },
                {"これは使えません。"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, Lines{});
}

// Same as before makes a row of every word of the group's lines but the
// blood collection fee.
TEST_F(StandingOrderTest, ItemSetSameAsBeforeTakesEachWord) {
  ExamTables();
  Group(window->Chart, 'i', 0, {"ｱﾙ 採血料 ｲﾙ", "ｳﾙ"}, " 49");
  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  dd.Select(item_set::kItemList, 2);
                  dd.Press(item_set::kSameAsBefore);
                  dd.Press(IDOK);
                },
                {"#picker"},
                [](DialogDriver& dd) {
                  dd.SetText(getn_dialog::kNumber, "1");
                  dd.Press(IDOK);
                  return IDCANCEL;
                }),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines, (Lines{"ｳﾙ", "ｱﾙ", "ｲﾙ", "ｳﾙ"}));

  EXPECT_EQ(Run('i', [&](DialogDriver& dd) { dd.Press(item_set::kSameAsBefore); }, {"#picker"},
                [](DialogDriver&) { return IDCANCEL; }),
            StandingOrderResult::kCancelled);
}

TEST_F(StandingOrderTest, ItemSetRowsPastTheLastAreRefused) {
  ExamTables();
  EXPECT_EQ(Run('i',
                [&](DialogDriver& dd) {
                  for (int i = 0; i < GelineDialog::kMaxRows / 3 + 1; ++i) dd.Select(item_set::kItemList, 6);
                  dd.Press(IDOK);
                },
                {"行数がオーバーしましたので入りません"}),
            StandingOrderResult::kTaken);
  EXPECT_EQ(lines.size(), size_t(GelineDialog::kMaxRows));
}

TEST_F(StandingOrderTest, KindsWithoutADialog) {
  MakeWindow();
  EXPECT_EQ(RunStandingOrder(*window, 't', lines), StandingOrderResult::kNoDialog);
  EXPECT_EQ(SetStandingOrderMaker('t', [](DwWindowCl&) -> TDialog* { return nullptr; }), nullptr);
}

}  // namespace
