// The imaging set editor over an imaging table of its own: what set-up
// lists, what picks and "最終入力削除" do to the rows, the set lines OK leaves
// in the opener's result lines byte for byte, and the sets OK refuses.
#include "entry/imaging_set_dialog.h"

#include "core/chart_file.h"
#include "entry/imaging_dialog.h"
#include "entry/standing_orders.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "resources/daily_record_ids.h"
#include "tests/common/modal_test.h"
#include "tests/entry/open_visit_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace imaging_set;

namespace {

using Lines = std::vector<std::string>;
using Work = std::function<void(DialogDriver&)>;

const std::string kBlankLines(kEntryResultLineCount * kEntryResultLineWidth, ' ');

// The row of a list or combo that reads row.
int IndexOf(DialogDriver& dd, int id, const std::string& row) {
  std::vector<std::string> rows = dd.Rows(id);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == row) return static_cast<int>(i);
  ADD_FAILURE() << "control " << id << " has no row " << sjis::ToUtf8(row);
  return -1;
}

// A click on an entry of the item list, on a value of a film-block box.
void Pick(DialogDriver& dd, const std::string& entry) { dd.Select(kItemList, IndexOf(dd, kItemList, entry)); }
void Choose(DialogDriver& dd, int combo, const std::string& value) { dd.Select(combo, IndexOf(dd, combo, value)); }
void FilmBlock(DialogDriver& dd, const char* part, const char* direction, const char* size, const char* count) {
  if (*part) Choose(dd, kFilmPart, part);
  if (*direction) Choose(dd, kFilmDirection, direction);
  if (*size) Choose(dd, kFilmSize, size);
  if (*count) Choose(dd, kFilmCount, count);
}

class ImagingSetEditor : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    // Table indexes 1 to 4; the film entries follow at list positions 5 to 10.
    Table('x', {Record("胸部単純撮影", 'r', "210"), Record("ＣＴ", 'k', "560"),
                Record("ｲｵﾊﾟﾐﾛﾝ", ' ', "12.50"), Record("断層撮影", 's', "380")});
    // The window reads the demo clinic's chart.hed as it is made.
    window = std::make_unique<DwWindowCl>("");
  }

  // Runs the editor: work fills it in, then OK is pressed; when OK leaves it
  // open, Cancel ends it. boxes: the messages the work and OK bring up.
  int Run(const Work& work, const std::vector<std::string>& boxes = {}) {
    XyDialog dialog(*window);
    modals.OnDialog(kDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      work(dd);
      dd.Press(IDOK);
      if (!d.HasEnded()) dd.Press(IDCANCEL);
      return -1;
    });
    for (const std::string& box : boxes) modals.ExpectBox(box);
    return dialog.Execute();
  }

  std::string AllLines() const { return std::string(&window->ResultLines.lines[0][0], kBlankLines.size()); }
  // The set's lines as the caller takes them: up to the first line that
  // begins with a blank, each up to its NUL, with only blanks after the NUL.
  Lines SetLines() const {
    Lines lines;
    for (const auto& line : window->ResultLines.lines) {
      if (line[0] == ' ') break;
      const size_t n = strnlen(line, kEntryResultLineWidth);
      EXPECT_LT(n, static_cast<size_t>(kEntryResultLineWidth));
      EXPECT_EQ(std::string(line + n + 1, kEntryResultLineWidth - n - 1),
                std::string(kEntryResultLineWidth - n - 1, ' '));
      lines.emplace_back(line, n);
    }
    return lines;
  }

  ScopedModals modals;
  std::unique_ptr<DwWindowCl> window;
};

TEST_F(ImagingSetEditor, ListsTheTableThenTheFilmsAndTheFixedChoices) {
  Run([](DialogDriver& dd) {
    EXPECT_EQ(dd.Rows(kItemList), (Lines{"table", "胸部単純撮影", "ＣＴ", "ｲｵﾊﾟﾐﾛﾝ", "断層撮影", "4切フィルム",
                                         "6切フィルム", "8切フィルム", "角切フィルム", "大切フィルム", "半切フィルム"}));
    EXPECT_EQ(dd.Rows(kFilmPart), (Lines{"胸", "腹", "頭", "顔", "頚", "肩", "盤", "股", "腰", "殿"}));
    EXPECT_EQ(dd.Rows(kFilmDirection), (Lines{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(dd.Rows(kFilmSize), (Lines{"角", "4", "6", "8", "大", "半"}));
    EXPECT_EQ(dd.Rows(kFilmCount).size(), 12u);
    for (int id : kQuantityCombos) {
      std::vector<std::string> quantities = dd.Rows(id);
      ASSERT_EQ(quantities.size(), 22u);
      EXPECT_EQ(quantities.front(), "0.5");
      EXPECT_EQ(quantities.back(), "300");
    }
  });
}

// Each set as OK leaves it. Other items are written with one blank before
// the quantity: the imaging entry dialog reads a member with two blanks as
// photography with its films.
TEST_F(ImagingSetEditor, OkWritesTheSetLines) {
  struct Case {
    const char* what;
    Work work;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"nothing entered", [](DialogDriver&) {}, {}},
      {"a film block alone", [](DialogDriver& dd) { FilmBlock(dd, "胸", "2", "4", "1"); }, {"胸 2方向 4切 1枚"}},
      {"photography and quarter films",
       [](DialogDriver& dd) {
         Pick(dd, "胸部単純撮影");
         Pick(dd, "4切フィルム");
         dd.SetText(kQuantityCombos[1], "2");
       },
       {"胸部単純撮影 4切 2枚"}},
      {"photography and square films",
       [](DialogDriver& dd) {
         Pick(dd, "断層撮影");
         Pick(dd, "角切フィルム");
         dd.SetText(kQuantityCombos[1], "2");
       },
       {"断層撮影 角切 2枚"}},
      {"another item with and without a quantity",
       [](DialogDriver& dd) {
         Pick(dd, "ＣＴ");
         dd.SetText(kQuantityCombos[0], "3");
         Pick(dd, "ＣＴ");
       },
       {"ＣＴ  3", "ＣＴ  "}},
      {"a drug with its quantity gives no line",
       [](DialogDriver& dd) {
         Pick(dd, "ｲｵﾊﾟﾐﾛﾝ");
         dd.SetText(kQuantityCombos[0], "20");
         Pick(dd, "ＣＴ");
       },
       {"ＣＴ  "}},
      {"the film block before the items",
       [](DialogDriver& dd) {
         Pick(dd, "ＣＴ");
         Pick(dd, "胸部単純撮影");
         Pick(dd, "大切フィルム");
         dd.SetText(kQuantityCombos[2], "12");
         FilmBlock(dd, "腹", "1", "半", "2");
       },
       {"腹 1方向 半切 2枚", "ＣＴ  ", "胸部単純撮影 大切 12枚"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.work), 1);
    EXPECT_EQ(SetLines(), c.lines);
    if (c.lines.empty()) {
      EXPECT_EQ(AllLines(), kBlankLines);
    }
  }
}

TEST_F(ImagingSetEditor, TheWrittenLinesAreExactBytes) {
  EXPECT_EQ(Run([](DialogDriver& dd) {
              FilmBlock(dd, "胸", "2", "4", "1");
              Pick(dd, "ＣＴ");
              dd.SetText(kQuantityCombos[0], "3");
            }),
            1);
  std::string expected = kBlankLines;
  const std::string first = std::string("胸 2方向 4切 1枚") + '\0';
  const std::string second = std::string("ＣＴ  3") + '\0';
  expected.replace(0, first.size(), first);
  expected.replace(kEntryResultLineWidth, second.size(), second);
  EXPECT_EQ(AllLines(), expected);
}

// A refused OK leaves the dialog open and the lines as set-up blanked them.
TEST_F(ImagingSetEditor, OkRefusesSetsThatCannotBeExpanded) {
  struct Case {
    const char* what;
    Work work;
    std::string box;
  };
  std::vector<Case> cases = {
      {"a drug without quantity", [](DialogDriver& dd) { Pick(dd, "ｲｵﾊﾟﾐﾛﾝ"); }, "薬剤 ｲｵﾊﾟﾐﾛﾝ の数量を入力して下さい"},
      {"films without quantity",
       [](DialogDriver& dd) {
         Pick(dd, "胸部単純撮影");
         Pick(dd, "8切フィルム");
       },
       " 8切フィルム の数量を入力して下さい"},
      {"a film block without its count", [](DialogDriver& dd) { FilmBlock(dd, "胸", "2", "4", ""); },
       "単純撮影の項目選択が不正です"},
      {"photography without films",
       [](DialogDriver& dd) {
         Pick(dd, "胸部単純撮影");
         Pick(dd, "ＣＴ");
       },
       "胸部単純撮影 の次の行にフィルムを入力して下さい"},
      {"photography in the last row",
       [](DialogDriver& dd) {
         for (int row = 0; row < 11; ++row) Pick(dd, "ＣＴ");
         Pick(dd, "断層撮影");
       },
       "断層撮影 の次の行にフィルムを入力して下さい"},
      {"films without photography",
       [](DialogDriver& dd) {
         Pick(dd, "6切フィルム");
         dd.SetText(kQuantityCombos[0], "1");
       },
       "6切フィルム の前の行に撮影の項目を入力して下さい"},
      {"a line the caller would cut",
       [](DialogDriver& dd) {
         dd.SetText(kItemEdits[0], std::string(36, 'A'));
         dd.SetText(kQuantityCombos[0], "100");
       },
       "約束処方の行が長すぎます " + std::string(36, 'A') + "  100"},
  };
  // The entry dialog would refuse these films when the set is used.
  for (const char* count : {"x", "0", "-2"}) {
    cases.push_back({count, [count](DialogDriver& dd) {
                       Pick(dd, "胸部単純撮影");
                       Pick(dd, "8切フィルム");
                       dd.SetText(kQuantityCombos[1], count);
                     },
                     " 8切フィルム の数量を入力して下さい"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.work, {c.box}), IDCANCEL);
    EXPECT_EQ(AllLines(), kBlankLines);
  }
}

TEST_F(ImagingSetEditor, PicksFillTheFirstFreeRowAndDeleteEmptiesTheLastFilled) {
  XyDialog dialog(*window);
  modals.OnDialog(kDialogId, [&](TDialog& d) {
    DialogDriver dd(d);
    // Nothing filled: nothing to delete.
    dd.Press(kDeleteLastRow);
    for (int row = 0; row < kRowCount; ++row) {
      EXPECT_EQ(dd.GetText(kItemEdits[row]), "");
      EXPECT_EQ(dd.GetText(kQuantityCombos[row]), "");
    }
    // A row with a quantity alone is not free.
    dd.SetText(kQuantityCombos[0], "1");
    Pick(dd, "ｲｵﾊﾟﾐﾛﾝ");
    Pick(dd, "半切フィルム");
    EXPECT_EQ(dd.GetText(kItemEdits[1]), "ｲｵﾊﾟﾐﾛﾝ");
    EXPECT_EQ(dialog.Rows().TableIndex(1), 3);
    EXPECT_EQ(dialog.Rows().Mark(1), 1);
    EXPECT_EQ(dd.GetText(kItemEdits[2]), "半切フィルム");
    EXPECT_EQ(dialog.Rows().TableIndex(2), 10);
    EXPECT_EQ(dialog.Rows().Mark(2), 0);

    dd.Press(kDeleteLastRow);
    dd.Press(kDeleteLastRow);
    EXPECT_EQ(dd.GetText(kItemEdits[1]), "");
    EXPECT_EQ(dialog.Rows().TableIndex(1), 0);
    EXPECT_EQ(dialog.Rows().Mark(1), 0);
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "1");
    dd.Press(kDeleteLastRow);
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "");
    dd.Press(IDCANCEL);
    return -1;
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(AllLines(), kBlankLines);
}

// With every row filled a pick is told so and changes nothing.
TEST_F(ImagingSetEditor, APickIntoTwelveFilledRowsIsRefused) {
  EXPECT_EQ(Run(
                [](DialogDriver& dd) {
                  for (int row = 0; row < kRowCount; ++row) Pick(dd, "ＣＴ");
                  Pick(dd, "胸部単純撮影");
                  for (int row = 0; row < kRowCount; ++row) EXPECT_EQ(dd.GetText(kItemEdits[row]), "ＣＴ");
                },
                {"項目は12行までです。これ以上は入りません。"}),
            1);
  EXPECT_EQ(SetLines(), Lines(kRowCount, "ＣＴ  "));
}

// A set composed here, taken as the standing-order command takes it and
// filed as a set of the imaging table, is expanded by the imaging entry
// dialog into the rows and the film block it was composed of.
class ImagingSetRoundTrip : public OpenVisitTest {
protected:
  void SetUp() override {
    OpenVisitTest::SetUp();
    OpenVisit(EntryDialogKind::kImaging, 15, 2);
  }
};

TEST_F(ImagingSetRoundTrip, TheImagingEntryDialogExpandsTheSetAsComposed) {
  Table('x', {Record("胸部単純撮影", 'r', "0"), Record("ＣＴ", 'k', "560"), Record("ｲｵﾊﾟﾐﾛﾝ", 'g', "12.50"),
              Record("ｾｯﾄ", 'y', "       1")});
  modals.OnDialog(kDialogId, [](TDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "項目を選んで下さい。");
    DialogDriver dd(d);
    FilmBlock(dd, "腹", "1", "大", "2");
    dd.Select(kItemList, 1);  // 胸部単純撮影
    dd.Select(kItemList, 8);  // 角切フィルム
    dd.SetText(kQuantityCombos[1], "3");
    dd.Select(kItemList, 2);  // ＣＴ
    dd.SetText(kQuantityCombos[2], "1");
    dd.Select(kItemList, 3);  // ｲｵﾊﾟﾐﾛﾝ
    dd.SetText(kQuantityCombos[3], "20");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  std::vector<std::string> lines;
  ASSERT_EQ(RunStandingOrder(*client, 'x', lines), StandingOrderResult::kTaken);
  ASSERT_EQ(lines.size(), 3u);  // the drug is priced at the visit, not carried

  // Filed as the set table holds its members: 40 columns, the name ended by
  // a NUL, a member of one blank after the last.
  std::vector<std::string> members;
  for (std::string line : lines) {
    line.resize(kItemRecordWidth - 1, ' ');
    line[line.find(' ')] = '\0';
    members.push_back(line);
  }
  Table('y', {members[0], members[1], members[2], " "});

  modals.OnDialog(imaging_dialog::kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Select(imaging_dialog::kItemList, 4);
    const ImagingEntry entry = static_cast<XzDialog&>(d).Entry();
    const struct {
      const char* text;
      const char* quantity;
    } rows[] = {{"胸部単純撮影", ""}, {"角切フィルム", "3"}, {"ＣＴ", "1"}, {"", ""}};
    for (size_t r = 0; r < std::size(rows); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(entry.rows[r].text, rows[r].text);
      EXPECT_EQ(entry.rows[r].quantity, rows[r].quantity);
    }
    using namespace imaging_dialog;
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kPart]), "腹");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kDirection]), "1");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kSize]), "大");
    EXPECT_EQ(dd.GetText(kFilmBlocks[0][kCount]), "2");
    return IDCANCEL;
  });
  DialogDriver(*frame).Press(CM_ENTRY_IMAGING);
}

}  // namespace
