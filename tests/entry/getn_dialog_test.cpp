// The do-number picker over a chart of its own: the rows it lists for a
// kind, and the code it leaves in the window for a typed number, a click on
// a code row, or an empty answer.
#include "entry/getn_dialog.h"

#include "core/chart_file.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace getn_dialog;

namespace {

using Rows = std::vector<std::string>;

class DoNumberPicker : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    // The window reads the demo clinic's chart.hed as it is made.
    window = std::make_unique<DwWindowCl>("");
    ClearChartBuffers(window->Chart);
    ChartBuffers& chart = window->Chart;
    Group(chart, 'p', 0, {"ロキソニン錠      3", "@分3毎食後      7"}, " 30");
    Group(chart, 's', 3, {"セフゾン      1"}, " 12");
    Group(chart, 'p', 5, {"ムコスタ錠      3"}, " 9w");
    Group(chart, 'i', 7, {"末梢血液一般/21", "CRP/16"}, " 37");
    // An imaging group: its films' summary line, then its own.
    PutText(chart.recordLines[10], "胸部単純撮影      1");
    PutText(chart.recordLines[11], " 85");
    PutText(chart.recordLines[12], " 60");
    PutText(chart.pointers[4], "x10");
    PutText(chart.recordLines[13], "ＣＴ      1");
    PutText(chart.recordLines[14], " 560");
    PutText(chart.pointers[5], "y13");  // another kind follows x1's lines
    std::strcpy(window->ReusedGroup, "old");
  }

  // Runs the picker for a kind; work drives it and gives the code it ends
  // with when it did not close itself.
  // boxes: the texts of the message boxes the work brings up, in order.
  int Pick(char kind, const std::function<int(DialogDriver&, GetnDialog&)>& work,
           const std::vector<std::string>& boxes = {}) {
    window->CurrentKind = kind;
    GetnDialog dialog(*window);
    modals.OnDialog(kDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      return work(dd, dialog);
    });
    for (const std::string& box : boxes) modals.ExpectBox(box);
    return dialog.Execute();
  }

  ScopedModals modals;
  std::unique_ptr<DwWindowCl> window;
};

TEST_F(DoNumberPicker, ListsEachGroupOfTheKindUnderItsCode) {
  int count = -1;
  EXPECT_EQ(DoNumberRows(window->Chart, 'p', count),
            (Rows{"p1", "    ロキソニン錠      3", "    @分3毎食後      7", "     30点", "p2", "    ムコスタ錠      3",
                  "     9w点"}));
  EXPECT_EQ(count, 2);
  // An examination line is shown without its "/" and number; the record
  // line keeps them.
  EXPECT_EQ(DoNumberRows(window->Chart, 'i', count), (Rows{"i1", "    末梢血液一般", "    CRP", "     37点"}));
  EXPECT_STREQ(window->Chart.recordLines[7], "末梢血液一般/21");
  // An imaging group runs to its second summary line.
  EXPECT_EQ(DoNumberRows(window->Chart, 'x', count), (Rows{"x1", "    胸部単純撮影      1", "     85点", "     60点"}));
  EXPECT_EQ(DoNumberRows(window->Chart, 'v', count), Rows{});
  EXPECT_EQ(count, 0);
}

TEST_F(DoNumberPicker, AGroupWhoseEntryNamesNoLineStillCounts) {
  PutText(window->Chart.pointers[6], "p");
  PutText(window->Chart.pointers[7], "p999");
  int count = 0;
  Rows rows = DoNumberRows(window->Chart, 'p', count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Rows(rows.end() - 2, rows.end()), (Rows{"p3", "p4"}));
}

TEST_F(DoNumberPicker, SetUpListsTheKindAndCountsItsGroups) {
  EXPECT_EQ(Pick('p', [&](DialogDriver& dd, GetnDialog&) {
              EXPECT_EQ(dd.Rows(kGroupList).size(), 7u);
              EXPECT_EQ(dd.GetText(kKindLetter), "p");
              EXPECT_EQ(dd.FocusedId(), kNumber);
              EXPECT_EQ(window->DialogGroupCount, 2);
              dd.Press(kHelpButtonId);
              return IDCANCEL;
            }),
            IDCANCEL);
  EXPECT_STREQ(window->ReusedGroup, "old");
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{6000});
}

// A typed answer and the code it leaves: an empty code is a new entry;
// a number outside the groups, or text not beginning with a digit, empties
// the box and keeps the dialog open.
TEST_F(DoNumberPicker, TypedNumbers) {
  struct Case {
    const char* typed;
    bool closes;
    const char* code;
  };
  const Case cases[] = {
      {"2", true, "p2"},   {"1", true, "p1"},   {"", true, ""},     {"02", true, "p2"}, {"2a", true, "p2"},
      {"3", false, "old"}, {"0", false, "old"}, {"x1", false, "old"}, {" 1", false, "old"},
      {"99999999999999999999999", false, "old"},
  };
  for (const Case& c : cases) {
    std::strcpy(window->ReusedGroup, "old");
    int result = Pick('p', [&](DialogDriver& dd, GetnDialog&) {
      dd.SetText(kNumber, c.typed);
      dd.Press(IDOK);
      EXPECT_EQ(dd.GetText(kNumber), c.closes ? c.typed : "") << c.typed;
      return IDCANCEL;
    });
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL) << c.typed;
    EXPECT_STREQ(window->ReusedGroup, c.code) << c.typed;
  }
}

TEST_F(DoNumberPicker, AKindWithoutGroupsClosesOnlyOnAnEmptyAnswer) {
  EXPECT_EQ(Pick('v', [&](DialogDriver& dd, GetnDialog&) {
              EXPECT_TRUE(dd.Rows(kGroupList).empty());
              dd.SetText(kNumber, "1");
              dd.Press(IDOK);
              EXPECT_EQ(dd.GetText(kNumber), "");
              dd.Press(IDOK);
              return IDCANCEL;
            }),
            IDOK);
  EXPECT_STREQ(window->ReusedGroup, "");
  EXPECT_EQ(window->DialogGroupCount, 0);
}

TEST_F(DoNumberPicker, AClickOnACodeRowChoosesItsGroup) {
  EXPECT_EQ(Pick('p', [&](DialogDriver& dd, GetnDialog&) {
              dd.Select(kGroupList, 4);
              return IDCANCEL;
            }),
            IDOK);
  EXPECT_STREQ(window->ReusedGroup, "p2");
}

// A line under a code is refused, and never handed to the caller as a code.
TEST_F(DoNumberPicker, AClickOnAGroupLineIsRefused) {
  EXPECT_EQ(Pick(
                'p',
                [&](DialogDriver& dd, GetnDialog&) {
                  dd.Select(kGroupList, 1);
                  return IDCANCEL;
                },
                {"選択が間違っています。"}),
            IDCANCEL);
  EXPECT_STREQ(window->ReusedGroup, "old");
}

}  // namespace
