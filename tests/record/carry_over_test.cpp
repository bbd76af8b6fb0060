// The carry-over of last month's groups: the copying and the order lines on
// their own, then the window run modally over the daily record.
#include "record/carry_over.h"

#include "core/chart_file.h"
#include "core/mod_button_gadget.h"
#include "platform/control_bar.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal_driver.h"
#include "platform/recording_dc.h"
#include "record/carry_over_window.h"
#include "record/disease_dialogs.h"
#include "record/dw_window.h"
#include "resources/carry_over_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace carry_over;

namespace {

// The length is capped at the array's width, so a field without a closing NUL is not read past its
// end. Trailing blanks are kept: an unused record line comes back as kRecordLineWidth - 1 blanks,
// not as an empty string.
std::string Line(const char (&line)[kRecordLineWidth]) { return std::string(line, strnlen(line, kRecordLineWidth)); }
std::string Entry(const char (&entry)[kPointerWidth]) { return std::string(entry, strnlen(entry, kPointerWidth)); }

// Last month: two oral groups, an examination, an injection of kind q and
// an imaging group, each with its summary lines, and an operation.
struct LastMonth : ItemTablesTest {
  // The buffers are cleared first because the group helper looks for the first pointer entry that
  // begins with a blank.
  LastMonth() : chart(std::make_unique<ChartBuffers>()) {
    ClearChartBuffers(*chart);
    // The part before the parenthesis, k\k1, also serves as the chart's path below the month
    // folders when archived charts are read.
    PutText(chart->header[0], "k\\k1(h6 3 12)");
    PutText(chart->header[2], "佐藤　和夫");
    int line = 0;
    // Appends a group at the next unused record line, summary lines straight after its own, and
    // enters it in the first blank pointer. Nothing marks where the summary lines begin; p and i
    // groups here have one, x two and q three.
    auto group = [&](char kind, std::initializer_list<const char*> lines, std::initializer_list<const char*> summary) {
      int first = line;
      for (const char* l : lines) PutText(chart->recordLines[line++], l);
      for (const char* s : summary) PutText(chart->recordLines[line++], s);
      int p = 0;
      while (chart->pointers[p][0] != ' ') ++p;
      // A pointer is the kind's letter and the index of the group's first line, not its number
      // within the kind.
      PutText(chart->pointers[p], std::string(1, kind) + std::to_string(first));
    };
    group('p', {"ｱﾑﾛｼﾞﾝ錠5mg 1t", "ﾛｷｿﾆﾝ錠 3t"}, {" 3"});
    group('i', {"ldl- hdl- tg"}, {" 63"});
    group('p', {"ﾒｺﾊﾞﾗﾐﾝ錠 3t"}, {" 9"});
    group('q', {"ｲﾝｽﾘﾝ 1"}, {" 120", " 2", " 3"});
    group('x', {"胸部単純 1"}, {" 210", " 85"});
    group('o', {"創傷処理 1"}, {" 530"});
    PutRecordText(*chart, "?00000000!2 10 15 #p1#p2?00000000\x04");
  }
  std::unique_ptr<ChartBuffers> chart;
};

using CarryOver = LastMonth;

TEST_F(CarryOver, TheGroupDialogListsEachGroupOfTheKindWithItsFirstSummaryLine) {
  // Each group takes a heading row and then its lines indented by four blanks. The row positions
  // matter to the window tests: p1 fills rows 0 to 3, so p2's heading is row 4.
  EXPECT_EQ(GroupDialogLines(*chart, 'p'),
            (std::vector<std::string>{"p1", "    ｱﾑﾛｼﾞﾝ錠5mg 1t", "    ﾛｷｿﾆﾝ錠 3t", "     3", "p2", "    ﾒｺﾊﾞﾗﾐﾝ錠 3t",
                                      "     9"}));
  // Of the three summary lines of q only the first, 120, is listed.
  EXPECT_EQ(GroupDialogLines(*chart, 'q'), (std::vector<std::string>{"q1", "    ｲﾝｽﾘﾝ 1", "     120"}));
  EXPECT_TRUE(GroupDialogLines(*chart, 's').empty());
}

TEST_F(CarryOver, ChosenNumbersAreReadFromEachLineAfterItsFirstCharacter) {
  // A line without a number gives 0 and keeps its place in the result, and blanks before the
  // number are skipped, so "p 12" gives 12.
  EXPECT_EQ(ReadChosenGroups({"p2", "p1", "x", "", "p 12"}), (ChosenGroups{2, 1, 0, 0, 12}));
  EXPECT_GE(ReadChosenGroups({"p99999999999"})[0], 1000000) << "kept large, never overflowing";
  // Sixty chosen lines are cut down to kChosenGroupMax entries.
  EXPECT_EQ(ReadChosenGroups(std::vector<std::string>(60, "p1")).size(), size_t(kChosenGroupMax));
}

TEST_F(CarryOver, GroupsAreCopiedInTheOrderChosenWithTheirSummaryLines) {
  NewMonthRecord record(*chart);
  std::vector<int> ordinals;
  // The ordinals run parallel to the choice: p2 becomes the new p1, p7 gets 0, and p1 becomes the
  // new p2. CarryOrderLines later needs this pairing.
  ASSERT_EQ(record.CarryKind('p', {2, 7, 1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(ordinals, (std::vector<int>{1, 0, 2}));  // p7 is no group: skipped
  ASSERT_EQ(record.CarryKind('x', {1}), NewMonthRecord::CarryResult::kDone);
  ASSERT_EQ(record.CarryKind('q', {1}), NewMonthRecord::CarryResult::kDone);
  // A 0 differs from an unknown number such as 7: the unknown one is passed over, while the 0
  // stops the copying, so the p1 after it is not carried.
  ASSERT_EQ(record.CarryKind('p', {2, 0, 1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(ordinals, (std::vector<int>{3, 0, 0})) << "after the p groups carried before; a 0 ends the list";

  const std::vector<std::string> lines = {"ﾒｺﾊﾞﾗﾐﾝ錠 3t", " 9", "ｱﾑﾛｼﾞﾝ錠5mg 1t", "ﾛｷｿﾆﾝ錠 3t", " 3", "胸部単純 1",
                                          " 210", " 85", "ｲﾝｽﾘﾝ 1", " 120", " 2", " 3", "ﾒｺﾊﾞﾗﾐﾝ錠 3t", " 9"};
  ASSERT_EQ(record.TopLines(), int(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Line(record.Lines()[i]), lines[i]) << i;
  const std::vector<std::string> pointers = {"p0", "p2", "x5", "q8", "p12"};
  ASSERT_EQ(record.Pointers(), int(pointers.size()));
  for (size_t i = 0; i < pointers.size(); ++i) EXPECT_EQ(Entry(record.PointerEntries()[i]), pointers[i]);
  // The line after the last copied one must still be blank, which shows that no copy ran past its
  // group.
  EXPECT_EQ(Line(record.Lines()[lines.size()]), std::string(kRecordLineWidth - 1, ' '));
}

TEST_F(CarryOver, AGroupThatDoesNotFitIsNotCopiedAndNothingIsWrittenPastTheRecord) {
  // Last month's first p group made as long as the record lines allow.
  ClearChartBuffers(*chart);
  // 300 lines and one summary line make a group of 301. It fits once, but a second copy would need
  // 602 lines.
  for (int i = 0; i < 300; ++i) PutText(chart->recordLines[i], "ｱﾑﾛｼﾞﾝ錠5mg 1t");
  PutText(chart->recordLines[300], " 3");
  PutText(chart->pointers[0], "p0");
  NewMonthRecord record(*chart);
  ASSERT_EQ(record.CarryKind('p', {1}), NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(record.CarryKind('p', {1, 1}), NewMonthRecord::CarryResult::kFull);
  // The refused call leaves both counts as they were: a group is copied whole or not at all, and
  // no pointer is left to a partial copy.
  EXPECT_EQ(record.TopLines(), 301);
  EXPECT_EQ(record.Pointers(), 1);

  // A pointer past the record lines names no group.
  PutText(chart->pointers[1], "p900");
  // The result is kDone although the record has no room for another large group: a pointer out of
  // range is skipped like an unknown number, before space matters.
  EXPECT_EQ(record.CarryKind('p', {2}), NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(record.Pointers(), 1);
}

// An archived chart whose end block holds the order lines of its
// examinations 1 and 2, each with a line of its own above it.
std::unique_ptr<ChartBuffers> Archived(const char* first, const char* second) {
  auto archived = std::make_unique<ChartBuffers>();
  ClearChartBuffers(*archived);
  PutText(archived->recordLines[499], first);
  PutText(archived->recordLines[498], "ldl-");
  PutText(archived->recordLines[497], second);
  PutText(archived->recordLines[496], "hba1c");
  return archived;
}

TEST_F(CarryOver, OrderLinesGoUnderTheOrdinalTheirExaminationGot) {
  NewMonthRecord record(*chart);
  std::vector<int> ordinals;
  ASSERT_EQ(record.CarryKind('i', {5, 1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(ordinals, (std::vector<int>{0, 1}));
  auto archived = Archived("*i1 0612 BML", "*i5 0520 BML");
  // The choice and its ordinals are read in pairs: 5 goes with 0 and is dropped, 1 goes with 1 and
  // is kept.
  ASSERT_EQ(record.CarryOrderLines(*archived, {5, 1}, ordinals), NewMonthRecord::CarryResult::kDone);
  // i5 was not carried: its order lines stay behind; i1 keeps its number,
  // the one its copy got, not its place in the list.
  ASSERT_EQ(record.OrderLines(), 2);
  EXPECT_EQ(Line(record.Lines()[499]), "*i1 0612 BML");
  EXPECT_EQ(Line(record.Lines()[498]), "ldl-");

  NewMonthRecord again(*chart);
  ASSERT_EQ(again.CarryKind('i', {1}), NewMonthRecord::CarryResult::kDone);
  // The second call overwrites ordinals with {2}, since numbering continues from the i group
  // carried by the first call. The heading copied from the archive is therefore renumbered from i1
  // to i2.
  ASSERT_EQ(again.CarryKind('i', {1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  ASSERT_EQ(again.CarryOrderLines(*Archived("*i1 0612 BML", "*i12 0612"), {1}, ordinals),
            NewMonthRecord::CarryResult::kDone);
  EXPECT_EQ(Line(again.Lines()[499]), "*i2 0612 BML") << "the second copy of i1 is i2 of the new month";
}

TEST_F(CarryOver, ArchivedChartsAreReadFromLastMonthBackToJanuary) {
  NewMonthRecord record(*chart);
  std::vector<int> ordinals;
  ASSERT_EQ(record.CarryKind('i', {1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  std::vector<std::string> asked;
  // Stands in for reading chart files: it records every path asked for and finds a chart for March
  // 2024 only.
  auto read = [&asked](const std::string& path, ChartBuffers& archived) {
    asked.push_back(path);
    if (path.find("2403") == std::string::npos) return false;
    archived = *Archived("*i1 0312", "*i2 0312");
    return true;
  };
  ASSERT_EQ(CarryOrderLinesFromArchives(record, 202405, "C:\\MOK\\", chart->header[0], {1}, ordinals, read),
            NewMonthRecord::CarryResult::kDone);
  // The search goes on past months without a chart and also past the month that had one, and it
  // stops at January of the same year. 202405 gives the folder 2405, and the header is cut before
  // its parenthesis.
  EXPECT_EQ(asked, (std::vector<std::string>{"C:\\MOK\\2405\\k\\k1", "C:\\MOK\\2404\\k\\k1", "C:\\MOK\\2403\\k\\k1",
                                             "C:\\MOK\\2402\\k\\k1", "C:\\MOK\\2401\\k\\k1"}));
  // The two lines are the i1 heading and its "ldl-"; i2 was not chosen, so its lines stay in the
  // archive.
  EXPECT_EQ(record.OrderLines(), 2);

  asked.clear();
  ASSERT_EQ(CarryOrderLinesFromArchives(record, 202405, "C:\\MOK\\", chart->header[0], {0}, ordinals, read),
            NewMonthRecord::CarryResult::kDone);
  EXPECT_TRUE(asked.empty()) << "nothing chosen, nothing read";
}

TEST_F(CarryOver, TheNewMonthIsWrittenWithAnEmptyRecordText) {
  NewMonthRecord record(*chart);
  std::vector<int> ordinals;
  ASSERT_EQ(record.CarryKind('i', {1}, &ordinals), NewMonthRecord::CarryResult::kDone);
  ASSERT_EQ(record.CarryOrderLines(*Archived("*i1 0612", "*i2 0612"), {1}, ordinals),
            NewMonthRecord::CarryResult::kDone);
  ASSERT_EQ(record.CarryKind('p', {2}), NewMonthRecord::CarryResult::kDone);
  record.WriteInto(*chart);
  const std::string bytes = FormatChartFile(*chart);
  // Groups fill the record from the top and order lines from the bottom, and the blank lines
  // between are not written. Lines go out by rising index, so "ldl-" from 498 precedes its heading
  // from 499. The pointers i0 and p2 are the new positions.
  const std::string expected = "%ldl- hdl- tg\r\n 63\r\nﾒｺﾊﾞﾗﾐﾝ錠 3t\r\n 9\r\nldl-\r\n*i1 0612\r\n&i0\r\np2\r\n!?00000000\x1A";
  // The comparison starts at the percent sign, leaving out the header and whatever else precedes
  // the record lines.
  EXPECT_EQ(sjis::ToUtf8(bytes.substr(bytes.find("$%") + 1)), sjis::ToUtf8(expected));
}

TEST_F(CarryOver, ShownLinesAreTheDiseasesThenEachGroupNumberedWithinItsKind) {
  NewMonthRecord record(*chart);
  ASSERT_EQ(record.CarryKind('p', {1, 2}), NewMonthRecord::CarryResult::kDone);
  ASSERT_EQ(record.CarryKind('x', {1}), NewMonthRecord::CarryResult::kDone);
  PutText(chart->diseases[0], "高血圧症                                p19 4  10 ");
  // Unlike the group dialog's list, this one puts the label on the group's first line and shows
  // all summary lines, here both 210 and 85 of x1. Blank disease entries are left out, and an
  // empty line closes each block.
  EXPECT_EQ(record.ShownLines(chart->diseases),
            (std::vector<std::string>{"高血圧症                                p19 4  10 ", "", "p1  ｱﾑﾛｼﾞﾝ錠5mg 1t",
                                      "    ﾛｷｿﾆﾝ錠 3t", "     3", "", "p2  ﾒｺﾊﾞﾗﾐﾝ錠 3t", "     9", "",
                                      "x1  胸部単純 1", "     210", "     85", ""}));
}

// ---- the window

class CarryOverWindow : public LastMonth {
protected:
  void SetUp() override {
    LoadDemo();
    // The fixture never deletes the client itself; it is handed to the frame on creation.
    client = new DwWindowCl("DW");
    // The patient's choice that the window's set-up begins with is left out.
    client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    // Copied only after Create, so that the window's set-up cannot replace last month's chart with
    // its own.
    std::memcpy(&client->Chart, chart.get(), sizeof(ChartBuffers));
    // The length of the record text before its closing \x04: 9 for the first mark and date field,
    // 1 for "!", 8 for the day, 6 for the two groups and 9 for the last field.
    client->StreamLength = 33;
    // Some flags are set so that their reset to zeros on saving can be seen, and their survival
    // otherwise.
    std::memcpy(client->MonthlyFlags, "00100001", kMonthlyFlagCount);
  }

  // The group dialog of the kind comes next; picks selects list lines.
  void OnGroups(std::vector<int> picks, bool ok = true) {
    // Must be called before the key that opens the dialog. The picks are captured by value because
    // the handler runs after this function has returned.
    modals.OnDialog(kGroupDialogId, [picks, ok](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(sjis::ToUtf8(d.GetCaption()), sjis::ToUtf8("繰り越す処方を記入してください。"));
      for (int pick : picks) dd.Select(kGroupList, pick);
      if (ok) dd.Press(IDOK);
      return IDCANCEL;
    });
  }

  // Declared before frame and so destroyed after it: the scripted answers are still in place while
  // the window goes away.
  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

// Lists the captions in bar order; gadgets of other types are passed over.
std::vector<std::string> ButtonCaptions(TWindow& frame) {
  std::vector<std::string> captions;
  for (TWindow* child : frame.GetChildren())
    if (auto* bar = dynamic_cast<TControlBar*>(child))
      for (TGadget* g : bar->Gadgets())
        if (auto* b = dynamic_cast<TModButtonGadget*>(g)) captions.push_back(b->Caption());
  return captions;
}

TEST_F(CarryOverWindow, HasAButtonForEachKindLastMonthHoldsAndItsKeysForEveryKind) {
  // The handler is set up first because RunCarryOverWindow returns only when its window is closed.
  // All keys are sent from inside the handler, and the last one, Ctrl+Z, ends the run.
  modals.OnFrame("k\\k1(h6 3 12) 佐藤　和夫 様   24 年 5 月分から更新", [this](TFrameWindow& f) {
    // The operation group gets no button although last month holds one; its key only brings the
    // message expected below.
    EXPECT_EQ(ButtonCaptions(f), (std::vector<std::string>{"内服p", "検査i", "その他\n注射q", "画像x", "記録^f",
                                                           "病名^d", "終了^e", "中止^z"}));
    OnGroups({}, true);  // s: no button, and no group to list
    SendKeyTo(f, 'S');
    modals.ExpectBox("手術は持ち越しが出来ません。");
    SendKeyTo(f, 'O');
    SendKeyTo(f, 'Z', MK_CONTROL);
  });
  EXPECT_FALSE(RunCarryOverWindow(*client, 202405));
  // SetUp left this at 0, so the window has set it, even on a cancelled run.
  EXPECT_EQ(client->SelectionReady, 1);
  EXPECT_EQ(std::memcmp(&client->Chart, chart.get(), sizeof(ChartBuffers)), 0) << "中止 changes nothing";
  EXPECT_EQ(client->StreamLength, 33);
}

TEST_F(CarryOverWindow, EscWritesTheNewMonthWithTheChosenGroupsOnly) {
  modals.OnFrame("", [this](TFrameWindow& f) {
    // The order of selection decides, not the order of the list: row 4 is picked first, so the old
    // p2 becomes the new p1.
    OnGroups({4, 0});  // p2, then p1
    SendKeyTo(f, 'P');
    TRecordingDC dc;
    static_cast<TFrameWindow&>(f).GetClientWindow()->Paint(dc, true, TRect());
    std::vector<std::string> shown;
    for (const DrawnItem& item : dc.Texts()) {
      shown.push_back(item.text);
      EXPECT_EQ(item.x, 10);
      // The size is taken after the push, so the first line stands at 20 and each next one 20
      // lower. Empty lines are drawn too and keep their place.
      EXPECT_EQ(item.y, 20 * int(shown.size()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "p1  ﾒｺﾊﾞﾗﾐﾝ錠 3t", "     9", "", "p2  ｱﾑﾛｼﾞﾝ錠5mg 1t",
                                               "    ﾛｷｿﾆﾝ錠 3t", "     3", ""}));
    SendKeyTo(f, VK_ESCAPE);
  });
  EXPECT_TRUE(RunCarryOverWindow(*client, 202405));
  EXPECT_EQ(Line(client->Chart.recordLines[0]), "ﾒｺﾊﾞﾗﾐﾝ錠 3t");
  EXPECT_EQ(Line(client->Chart.recordLines[2]), "ｱﾑﾛｼﾞﾝ錠5mg 1t");
  EXPECT_EQ(Line(client->Chart.recordLines[5]), std::string(kRecordLineWidth - 1, ' '));
  EXPECT_EQ(Entry(client->Chart.pointers[0]), "p0");
  EXPECT_EQ(Entry(client->Chart.pointers[1]), "p2");
  EXPECT_EQ(client->Chart.pointers[2][0], ' ');
  EXPECT_EQ(std::string(client->Chart.recordText, 10), "?00000000\x1A");
  // Only "?00000000" is counted; the \x1A that ends the text is not.
  EXPECT_EQ(client->StreamLength, 9);
  EXPECT_EQ(std::string(client->MonthlyFlags, kMonthlyFlagCount), "00000000");
}

TEST_F(CarryOverWindow, DiseasesThinnedOutStayThinnedAfterCancel) {
  PutText(client->Chart.diseases[0], "高血圧症                                p19 4  10 ");
  PutText(client->Chart.diseases[1], "胃潰瘍                                   24 5  1  ");
  // The free-text disease dialog as the entry side makes it, here a plain
  // dialog in which the user drops the second disease.
  static std::string caption;
  static DateYmd date;
  // Points into the list the maker was given, so the dialog handler below can edit the diseases in
  // place.
  static DiseaseRecords* given = nullptr;
  // The maker is a program-wide setting, so the previous one is kept and put back after the run
  // for the tests that follow.
  DiseaseTextMaker previous = SetDiseaseTextMaker(
      [](TWindow* parent, const char* text, DiseaseRecords& diseases, const DateYmd& defaultDate) -> TDialog* {
        caption = text;
        date = defaultDate;
        given = &diseases;
        return new TDialog(parent, kGroupDialogId);
      });
  modals.OnFrame("", [this](TFrameWindow& f) {
    modals.OnDialog(kGroupDialogId, [](TDialog&) {
      // Moves the entries from index 2 on up by one, kDiseaseCount - 2 of them. Source and target
      // overlap, hence memmove; the last entry is then blanked because the move leaves its old
      // content there.
      std::memmove((*given)[1], (*given)[2], sizeof(DiseaseRecords) - 2 * kDiseaseWidth);
      std::memset((*given)[kDiseaseCount - 1], ' ', kDiseaseWidth);
      return IDCANCEL;
    });
    SendKeyTo(f, 'D', MK_CONTROL);
    f.SendMessage(WM_CLOSE);  // the close box: as 中止
  });
  EXPECT_FALSE(RunCarryOverWindow(*client, 202405));
  SetDiseaseTextMaker(previous);
  EXPECT_EQ(sjis::ToUtf8(caption), sjis::ToUtf8("不要の病名を削除して下さい。"));
  TodayInfo today;
  GetToday(today);
  // The dialog is offered today's date as its default, not a date in the month being carried over.
  EXPECT_EQ(date.year * 10000 + date.month * 100 + date.day, today.year * 10000 + today.month * 100 + today.day);
  EXPECT_EQ(client->Chart.diseases[1][0], ' ');
  EXPECT_EQ(client->SelectionReady, 1);
  // Cancelling keeps the edited diseases, but the record lines must still be last month's.
  EXPECT_EQ(std::memcmp(client->Chart.recordLines, chart->recordLines, sizeof chart->recordLines), 0);
}

}  // namespace
