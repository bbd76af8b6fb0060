/*
 * Runs the list dialogs without a user: a scripted step is registered for a dialog id, the dialog
 * is executed, and the step selects rows and presses buttons through a driver. The first half
 * checks what a pick leaves in the out value and in the global PickedLine, which the next text
 * input takes up. The second half builds a small chart and compares the rows shown with the
 * chart's parts and its record text cut into lines. Steps have to be registered before the dialog
 * they serve is opened.
 */
#include "core/pick_list_dialogs.h"
#include "core/chart_header.h"
#include "core/mo_input_dialog.h"
#include "platform/controls.h"
#include "platform/sjis.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 24;

// Fixed-width records as callers keep them, ended by a record whose first
// byte is NUL.
struct Records {
  // Two records fill two of the three rows; the third stays zeroed and is the end record. The
  // constructor copies without a length check, so a text may take at most 23 bytes and its NUL.
  char data[3][kWidth] = {};
  Records(const char* a, const char* b) {
    std::strcpy(data[0], a);
    std::strcpy(data[1], b);
  }
};

const int kTabStops[] = {40, 0};

std::vector<std::string> ListLines(const TListBox* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->GetCount(); ++i) {
    // The buffer has one byte more than the text so that GetString has room for the NUL; the
    // resize below drops it again.
    std::string line(size_t(list->GetStringLen(i)) + 1, '\0');
    list->GetString(&line[0], i, int(line.size()));
    line.resize(line.size() - 1);
    lines.push_back(line);
  }
  return lines;
}

// PickedLine is global, so SetUp plants a known text before each test; a dialog that must leave it
// alone can then be checked against that text.
class PickList : public ::testing::Test {
protected:
  void SetUp() override { std::strcpy(PickedLine, "前の行"); }

  ScopedProgramState state_;  // the picked line
};

TEST_F(PickList, PickingTheSecondRecordGivesMinusOneAndItsTextInPickedLine) {
  Records records("001\t山田\th6 3 12", "002\t鈴木\ts50 1 2");
  // Neither row gives 99, so a value that was never written stays recognisable.
  int out = 99;
  FnDisplayDialog dialog(nullptr, kPickListDialogId, &records.data[0][0], kTabStops, &out, kWidth, 6043);
  ScopedModals modals;
  modals.OnDialog(kPickListDialogId, [&](TDialog& d) {
    EXPECT_EQ(ListLines(dialog.List()),
              (std::vector<std::string>{"001\t山田\th6 3 12", "002\t鈴木\ts50 1 2"}));
    DialogDriver dd(d);
    dd.Select(kPickListId, 0);
    // The value follows the selection at once, before OK is pressed: row 0 gives 0 and row 1 gives
    // -1, the negated index.
    EXPECT_EQ(out, 0);
    dd.Select(kPickListId, 1);
    EXPECT_EQ(out, -1);
    // Help passes on the context number given to the constructor, 6043, and leaves the dialog open
    // for the OK that follows.
    dd.Press(kHelpButtonId);
    dd.Press(IDOK);
    return -5;
  });
  // The step returned -5, yet the result is that of the button that ended the dialog.
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(sjis::ToUtf8(PickedLine), sjis::ToUtf8("002\t鈴木\ts50 1 2"));
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{6043});
}

TEST_F(PickList, OkWithoutAPickAsksForCancelAndStaysOpen) {
  Records records("001\t山田", "002\t鈴木");
  int out = 99;
  FnDisplayDialog dialog(nullptr, kPickListDialogId, &records.data[0][0], kTabStops, &out, kWidth, 6043);
  ScopedModals modals;
  modals.OnDialog(kPickListDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Press(IDOK);
    // OK with no row selected brings up the box expected below and does not end the dialog, so the
    // step needs Cancel to get out.
    EXPECT_FALSE(d.HasEnded());
    dd.Press(IDCANCEL);
    return -5;
  });
  modals.ExpectBox("選択しないで終わる時はＣＡＮＣＥＬを押してください。");
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(out, 99);
  EXPECT_EQ(sjis::ToUtf8(PickedLine), sjis::ToUtf8("前の行")) << "Cancel leaves the picked line alone";
}

// Three dialogs take part: the last AskOneLine opens the first input, whose step runs the pick
// list and then a second input. Both input steps are registered under the same id, so the order of
// registration has to be the order of opening.
TEST_F(PickList, APickFromAListOverAnotherWindowCascadesAndFeedsTheNextInput) {
  Records records("001\t山田\th6 3 12", "002\t鈴木\ts50 1 2");
  int out = 99;
  char answer[20] = "";
  // Cleared so that what the second input shows can come from the pick alone and not from SetUp.
  PickedLine[0] = '\0';
  ScopedModals modals;
  // A pick list opened from an input at 100,100: right of its middle, one
  // cascade step down; the next input then starts with the picked date.
  modals.OnDialog(kInputDialogId, [&](TDialog& owner) {
    TRect o = owner.GetWindowRect();
    FnDisplayDialog pick(&owner, kPickListDialogId, &records.data[0][0], kTabStops, &out, kWidth, 6043, 1);
    EXPECT_EQ(pick.Execute(), IDOK);
    TRect p = pick.GetWindowRect();
    // The left edge lies 40 to the right of the owner's middle; with the owner at 100,100 the top
    // is 100 + 40 = 140.
    EXPECT_EQ(p.left, o.left + o.Width() / 2 + 40);
    EXPECT_EQ(p.top, o.top + 40);
    EXPECT_EQ(AskOneLine(&owner, "生年月日", "生年月日を入れて下さい。", answer, sizeof answer, 0), IDOK);
    return IDCANCEL;
  });
  modals.OnDialog(kPickListDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Select(kPickListId, 0);
    dd.Press(IDOK);
    return -5;
  });
  modals.OnDialog(kInputDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    // Of the picked "001\t山田\th6 3 12" the input offers the part after the last tab.
    EXPECT_EQ(dd.GetText(kInputEditId), "h6 3 12");
    dd.Press(IDOK);
    return -5;
  });
  char owner[20] = "";
  AskOneLine(nullptr, "検索", "名前", owner, sizeof owner, 0, 100, 100);
  EXPECT_EQ(out, 0);
  EXPECT_STREQ(answer, "h6 3 12");
  // The second input has used the line up, so a later input does not start with an old date.
  EXPECT_EQ(PickedLine[0], '\0');
}

// ---- the chart view

std::unique_ptr<ChartBuffers> SmallChart() {
  // One disease, two record lines and one pointer: these are the 1 + 2 + 1 = 4 rows that the
  // expected sizes below add to the header lines.
  auto chart = BlankChart("k\\k123");
  EXPECT_TRUE(WritableChartHeader(*chart).Set(HeaderLine::Telephone, "山田太郎"));
  PutText(chart->diseases[0], "高血圧症");
  PutText(chart->recordLines[0], "d0401");
  PutText(chart->recordLines[1], "c1200");
  PutText(chart->pointers[0], "d01");
  return chart;
}

// The rows are copied inside the step, while the dialog is open; the checks then work on the copy.
std::vector<std::string> ShowChart(const ChartBuffers& chart, const char* text, int length) {
  FileDispDialog dialog(nullptr, kChartViewDialogId, chart.header, chart.diseases, chart.recordLines, chart.pointers,
                        text, length);
  std::vector<std::string> lines;
  ScopedModals modals;
  modals.OnDialog(kChartViewDialogId, [&](TDialog& d) {
    lines = ListLines(dialog.List());
    DialogDriver(d).Press(IDOK);
    return -5;
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  return lines;
}

TEST(ChartView, ShowsTheChartPartsInOrderAndOneLinePerVisit) {
  auto chart = SmallChart();
  const char* text = "0604見出し!0401#a 111:1#c 12?00000000\x04\x1a";
  // "!" separates the visits. The length leaves off the two closing control bytes, so the second
  // visit ends at its last 0.
  std::vector<std::string> lines = ShowChart(*chart, text, int(std::strlen(text)) - 2);
  ASSERT_EQ(lines.size(), size_t(kHeaderFileLines + 1 + 2 + 1 + 2));
  EXPECT_EQ(lines[0], "k\\k123");
  EXPECT_EQ(sjis::ToUtf8(lines[1]), sjis::ToUtf8("山田太郎"));
  EXPECT_EQ(lines[2], std::string(kHeaderWidth - 1, ' ')) << "unused header lines are shown too";
  EXPECT_EQ(sjis::ToUtf8(lines[kHeaderFileLines]), sjis::ToUtf8("高血圧症"));
  EXPECT_EQ(lines[kHeaderFileLines + 1], "d0401");
  EXPECT_EQ(lines[kHeaderFileLines + 2], "c1200");
  EXPECT_EQ(lines[kHeaderFileLines + 3], "d01");
  EXPECT_EQ(sjis::ToUtf8(lines[kHeaderFileLines + 4]), sjis::ToUtf8("0604見出し"));
  EXPECT_EQ(lines[kHeaderFileLines + 5], "0401 #a 111:1 #c 12?00000000");
}

TEST(ChartView, AVisitLongerThanALineGoesOnOverFurtherLinesWithoutSplittingACharacter) {
  // 600 bytes of visit: "x", then double-byte characters whose pairs fall
  // across every 255-byte boundary, and a "#" at a line's end.
  std::string visit = "x";
  for (int i = 0; i < 126; ++i) visit += "ア";
  visit += "yz#";  // " #" would end at byte 256: it moves to the next line
  while (visit.size() < 600) visit += "カ";
  std::string text = "見出し!" + visit;
  std::vector<std::string> lines = RecordTextViewLines(text.c_str(), int(text.size()));
  // The heading comes first, then the 600 bytes of visit plus one inserted blank. With 255-byte
  // lines that makes 255 + 254 + 92 = 601; the middle line stops at 254 because one more byte
  // would split a pair.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(sjis::ToUtf8(lines[0]), sjis::ToUtf8("見出し"));
  std::string joined;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), size_t(kChartViewLineMax));
    EXPECT_EQ(sjis::SafeCutLength(lines[i], lines[i].size()), lines[i].size()) << "line " << i << " ends mid-character";
    joined += lines[i];
  }
  EXPECT_EQ(lines[1].size(), 1u + 252 + 2);
  EXPECT_EQ(lines[2].substr(0, 2), " #");
  std::string expected = visit;
  // One blank before the "#" is the whole difference from the source, so comparing the joined
  // lines shows that no byte was lost or doubled.
  expected.replace(expected.find('#'), 1, " #");
  EXPECT_EQ(joined, expected);

  // The whole record text as one visit, through the dialog: no item longer
  // than a line.
  auto chart = SmallChart();
  // The buffer now holds neither a "!" nor a NUL, so the length alone ends the text.
  std::memset(chart->recordText, 'a', sizeof chart->recordText);
  std::vector<std::string> shown = ShowChart(*chart, chart->recordText, kRecordTextSize);
  size_t textLines = shown.size() - (kHeaderFileLines + 1 + 2 + 1);
  // The division rounds up, so a last line that is only partly filled counts as well.
  EXPECT_EQ(textLines, size_t((kRecordTextSize + kChartViewLineMax - 1) / kChartViewLineMax));
  for (const std::string& line : shown) EXPECT_LE(line.size(), size_t(kChartViewLineMax));
}

// A zero or negative length, or a null text with a positive length, counts as no text; the header
// lines and the four chart rows remain.
TEST(ChartView, EmptyTextAndLengthsOutOfRangeShowNoRecordLines) {
  auto chart = SmallChart();
  EXPECT_EQ(ShowChart(*chart, chart->recordText, 0).size(), size_t(kHeaderFileLines + 4));
  EXPECT_EQ(ShowChart(*chart, "abc", -5).size(), size_t(kHeaderFileLines + 4));
  EXPECT_TRUE(RecordTextViewLines(nullptr, 10).empty());
}

}  // namespace
