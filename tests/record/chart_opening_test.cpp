// Opening a patient's chart in the daily-record window and beginning a
// visit, on a copy of the demo clinic (its charts are of December 2026),
// with the chart-number input and the day-and-time question answered as a
// clerk answers them.
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "record/chart_opening.h"
#include "record/dw_window.h"
#include "record/record_display.h"
#include "resources/carry_over_ids.h"
#include "resources/chart_view_ids.h"
#include "resources/daily_record_ids.h"
#include "resources/kan_input_ids.h"
#include "resources/visit_time_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

ModalDriver::DialogAction Answer(int edit, const std::string& text) {
  return [edit, text](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(edit, text);
    dd.Press(IDOK);
    return IDOK;
  };
}

// Every file of a folder with its bytes, to tell that nothing was written.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    if (files::ReadFile(entry.path().string(), bytes)) files[entry.path().string()] = bytes;
  }
  return files;
}

class ChartOpening : public ItemTablesTest {
protected:
  // The demo clinic on a day; the system folder (where closed months are
  // kept) is the clinic's folder, as on a PC of its own.
  void Clinic(int year, int month, int day, int hour = 10, int minute = 0) {
    clock.emplace(year, month, day, hour, minute);
    LoadDemo();
    ASSERT_TRUE(sjis::CopyBounded(Settings.spath, sizeof Settings.spath, dir_.folder()));
    here.emplace(dir_.path());  // the program runs in the clinic's folder: its hours are read there
  }
  void Choose(const std::string& text) { modals.OnDialog(kKanInputDialogId, Answer(kKanNameEdit, text)); }
  void At(const std::string& dayTime) { modals.OnDialog(kVisitTimeDialogId, Answer(kVisitTimeEdit, dayTime)); }
  void NoMorePatients() {
    modals.OnDialog(kKanInputDialogId, [](TDialog&) { return IDCANCEL; });
  }
  // Opens the window, which asks for its first patient at once.
  void Open() {
    client = new DwWindowCl(kDailyRecordTitle);
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }
  // What is posted to the window (a close) runs.
  static void Settle() { QApplication::processEvents(); }

  std::string Text(int id) { return DialogDriver(*frame).GetText(id); }
  std::string Header(int box) { return Text(IDC_HEADER_BOX_FIRST + box); }
  std::string RecordText() const {
    return std::string(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
  }
  void WriteChart(const std::string& place, const std::string& bytes) {
    ASSERT_TRUE(files::MakeFolder(dir_.folder() + place.substr(0, place.rfind('\\'))));
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + place, bytes));
  }
  std::string DemoChart(const char* name = "k\\k1") {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + name, bytes));
    return bytes;
  }

  std::optional<clock_source::ScopedPin> clock;
  std::optional<ScopedCurrentFolder> here;
  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

// The demo patient's chart of this month: the header, the diseases, the
// month's visits and the visit begun, with its opener in the record text.
TEST_F(ChartOpening, TheMonthsChartIsShownAndAVisitBegins) {
  Clinic(2026, 12, 15);
  Choose("k1");
  At("15 10 30");
  Open();
  EXPECT_EQ(Header(0), "k\\k1");
  EXPECT_EQ(Header(1), "佐藤　和夫");
  EXPECT_EQ(Header(2), "s33 4 21");
  EXPECT_EQ(Header(3), "68才　男性");
  EXPECT_EQ(Header(4), "131151");
  EXPECT_EQ(Header(5), "杉並01  20457");
  EXPECT_EQ(Header(8), "2026年12月15日10:30");
  EXPECT_EQ(Header(9), "");  // a Tuesday within the hours
  EXPECT_EQ(Text(IDC_BURDEN_BOX), "7(3)");
  EXPECT_EQ(Text(IDC_MODE_BOX), "通常入力ﾓｰﾄﾞ");
  DialogDriver window(*frame);
  EXPECT_EQ(window.Rows(IDC_HISTORY_LIST), (std::vector<std::string>{"2日10:15", "9日10:30", "15日10:30"}));
  EXPECT_EQ(window.Rows(IDC_DISEASE_LIST),
            (std::vector<std::string>{"高血圧症\t特\t19 4  10\t ", "脂質異常症\t特\t21 6  3 \t "}));
  const std::string stored = "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l2376"
                             "?00100001!9 10 30 #r01:75:52#a1:225#l1056?00100002";
  EXPECT_EQ(client->StoredEnd, static_cast<int>(stored.size()));
  EXPECT_EQ(RecordText(), stored + "!15 10 30 ");
  EXPECT_EQ(Text(IDC_HT_EDIT),
            "?0000000026 12!\r\n2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l2376?00100001!\r\n"
            "9 10 30 #r01:75:52#a1:225#l1056?00100002!\r\n");
  const char* flags = "00100002";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(IDC_FLAG_EDIT_FIRST + i), std::string(1, flags[i])) << i;
  EXPECT_EQ(client->DayType, 2);
  EXPECT_EQ(client->TimeClass, 0);
  EXPECT_EQ(client->SelectionReady, 1);
  EXPECT_EQ(client->ChartInOwnFolder, 1);
  EXPECT_FALSE(window.IsEnabled(CM_END_NEW));
}

// The day type and the time class of a visit begun at a typed day and time
// in December 2026 (the 15th a Tuesday), by the clinic's hours in mok.ini
// (weekdays 9:00-12:30 and 15:00-18:30, Saturday 9:00-13:00, Sunday closed).
TEST_F(ChartOpening, DayTypeAndTimeClassOfTheVisit) {
  Clinic(2026, 12, 15);
  // A chart of November in the own folder: its month's reference day and
  // weekday come from the month table, and the 23rd is a holiday.
  std::string november = DemoChart();
  november.replace(november.find("26 12!"), 5, "26 11");
  november.replace(0, 4, "k\\k4");
  WriteChart("k\\k4", november);
  struct Case {
    const char* why;
    const char* chart;
    const char* typed;
    int dayType, timeClass;
    const char* shown;
    const char* date;
  } cases[] = {
      {"a weekday within the hours", "k1", "15 10 30", 2, 0, "", "2026年12月15日10:30"},
      {"a weekday between the morning and the afternoon", "k1", "15 13 0", 8, 0, "時間外診療", "2026年12月15日13:00"},
      {"a weekday evening within the hours", "k1", "15 18 0", 2, 8, "", "2026年12月15日18:00"},
      {"a weekday after the hours", "k1", "16 19 0", 8, 0, "時間外診療", "2026年12月16日19:00"},
      {"Saturday noon within the morning", "k1", "19 12 30", 6, 8, "", "2026年12月19日12:30"},
      {"Saturday afternoon", "k1", "19 14 0", 8, 0, "時間外診療", "2026年12月19日14:00"},
      {"Sunday", "k1", "20 10 0", 7, 7, "日曜日で休日診療", "2026年12月20日10:00"},
      {"a national holiday", "k4", "23 10 0", 7, 7, "勤労感謝の日で休日診療", "2026年11月23日10:00"},
      {"late at night", "k1", "16 23 30", 9, 9, "深夜診療", "2026年12月16日23:30"},
      {"a day typed alone: the time does not matter", "k1", "16", 3, 0, "", "2026年12月16日"},
      {"nothing typed: now", "k1", "", 2, 0, "", "2026年12月15日10:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Choose(c.chart);
    At(c.typed);
    Open();
    EXPECT_EQ(client->DayType, c.dayType);
    EXPECT_EQ(client->TimeClass, c.timeClass);
    EXPECT_EQ(Header(9), c.shown);
    EXPECT_EQ(Header(8), c.date);
  }
}

// A chart of last month, closed in this year's archive, opens as this
// month's new chart: an empty record text that asks its month, last
// month's record lines kept to repeat, and the diseases of last month only
// gone.
TEST_F(ChartOpening, AChartOfLastMonthStartsThisMonth) {
  Clinic(2026, 12, 15);
  std::string chart = DemoChart();
  chart.replace(0, 4, "k\\k7");
  chart.replace(chart.find("脂質異常症"), 10, "急性胃腸炎*");  // of that month only
  chart.replace(chart.find("26 12!"), 5, "26 11");
  // Closed months are kept under the system folder, here apart from the
  // work folder.
  TempFolder system;
  ASSERT_TRUE(sjis::CopyBounded(Settings.spath, sizeof Settings.spath, system.folder()));
  ASSERT_TRUE(WriteExactFile(system.path() + "/2611/k/k5", "k\\k5\r\n\x03" + chart + "\x03"));
  ChartBuffers expected;
  ASSERT_EQ(ParseChartFile(chart, expected), ChartSection::None);

  ScopedOneLineAnswers answers({""});  // the month: this one
  Choose("k7");
  At("15 10 30");
  Open();
  EXPECT_EQ(RecordText(), "?0000000026 12!15 10 30 ");
  EXPECT_EQ(client->StoredEnd, 9);
  EXPECT_EQ(answers.Captions(), std::vector<std::string>{"年　月　を入れて下さい。"});
  EXPECT_EQ(std::memcmp(client->Chart.recordLines, expected.recordLines, sizeof expected.recordLines), 0);
  EXPECT_EQ(DialogDriver(*frame).Rows(IDC_DISEASE_LIST), (std::vector<std::string>{"高血圧症\t特\t19 4  10\t "}));
  EXPECT_EQ(DialogDriver(*frame).Rows(IDC_HISTORY_LIST), (std::vector<std::string>{"15日10:30"}));
  EXPECT_EQ(client->ChartInOwnFolder, 0);
  for (char flag : client->MonthlyFlags) EXPECT_EQ(flag, '0');
}

// What cannot be opened is said, the choice is asked again, and nothing is
// written anywhere.
TEST_F(ChartOpening, ChartsThatCannotBeOpened) {
  Clinic(2026, 12, 15);
  auto before = FolderBytes(dir_.path());
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"k99", "k99 ファイルはありません。"},            // no such chart this month nor earlier this year
      {"x5", "x5 ファイルはありません。"},              // a category the clinic has no charts of
      {"2611k99", "2611k99 ファイルはありません。"},    // a closed month that does not hold it
      {"k1 s", "k1 s ファイルはありません。"},          // no "/": the whole text is the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Choose(c.typed);
    modals.ExpectBox(c.message);
    NoMorePatients();
    Open();
    Settle();
    EXPECT_TRUE(frame->IsClosed()) << "cancelling the choice closes the window";
  }
  // Nothing typed after a chart that could not be read: there is no chart to
  // show, and the clerk is asked again.
  Choose("k99");
  modals.ExpectBox("k99 ファイルはありません。");
  Choose("");
  NoMorePatients();
  Open();
  Settle();
  EXPECT_TRUE(frame->IsClosed());
  EXPECT_EQ(FolderBytes(dir_.path()), before);
}

// A chart whose record text would lose or misplace visits when the next one
// is stored (a stray 0x1A, NUL or 0x04, a file cut in a visit) is told of by
// its file, byte and line, the choice is asked again, and the file stays as
// it lies. A damaged chart of this month is no reason to start the month
// again from the closed month's chart either.
TEST_F(ChartOpening, DamagedChartsAreToldOfAndLeftAsTheyLie) {
  Clinic(2026, 12, 15);
  const std::string demo = DemoChart();
  std::string lastMonth = demo;
  lastMonth.replace(lastMonth.find("26 12!"), 5, "26 11");
  WriteChart("2611\\k\\k1", lastMonth + "\x03");
  const size_t secondVisit = demo.find("!9 10 30");
  const size_t item = demo.find("#i1:63_9") + 6;
  struct Case {
    const char* why;
    std::string bytes;
    size_t at;           // the damaged byte, from 0
    const char* section;
    const char* what;    // the record's own fault, if any
  } cases[] = {
      {"a stray 0x1A before a visit", demo.substr(0, secondVisit) + "\x1A" + demo.substr(secondVisit), secondVisit,
       "記録", nullptr},
      {"a stray NUL in an item", demo.substr(0, item) + std::string(1, '\0') + demo.substr(item), item, "記録", nullptr},
      {"a stray 0x04 in an item", demo.substr(0, item) + "\x04" + demo.substr(item), item, "記録",
       "記録の途中に終端記号 (04) があります。"},
      {"a file cut in its last visit", demo.substr(0, demo.size() - 20), demo.size() - 20, "記録",
       "記録の終端記号 (04) がありません。"},
      {"a header line too long", "k\\k1" + std::string(60, 'x') + demo.substr(4), 0, "頭書", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteChart("k\\k1", c.bytes);
    auto before = FolderBytes(dir_.path());
    const int line = 1 + static_cast<int>(std::count(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.at), '\n'));
    std::string message = dir_.folder() + "k/k1 ファイルの " + c.section + " に文法上の誤りがあります。\n" +
                          std::to_string(c.at + 1) + " バイト目 (" + std::to_string(line) + " 行目)";
    if (c.what) message += std::string(": ") + c.what;
    message += "\nファイルを直すまでこのカルテには記録できません。";
    Choose("k1");
    modals.ExpectBox(message);
    NoMorePatients();
    Open();
    Settle();
    EXPECT_TRUE(frame->IsClosed());
    ASSERT_FALSE(modals.Boxes().empty());
    EXPECT_EQ(modals.Boxes().back().text, message);
    EXPECT_EQ(FolderBytes(dir_.path()), before);
  }
}

// "/f" opens the carry-over window on the chart's month: the groups chosen
// there are the new month's, whose visit begins in a new month block.
// Leaving it with 中止 asks for a patient again, the chart as it was read.
TEST_F(ChartOpening, TidyingCarriesTheChosenGroupsOver) {
  Clinic(2026, 12, 15);
  const std::string before = DemoChart();
  // The first p group picked in the group dialog that the key p opens.
  auto pickFirstGroup = [this] {
    modals.OnDialog(carry_over::kGroupDialogId, [](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(dd.Rows(carry_over::kGroupList).size(), 4u);
      dd.Select(carry_over::kGroupList, 0);
      dd.Press(IDOK);
      return IDOK;
    });
  };
  Choose("k1/f");
  modals.OnFrame("k\\k1 佐藤　和夫 様   26 年 12 月分から更新", [](TFrameWindow& f) {
    SendKeyTo(f, 'P');
    SendKeyTo(f, 'Z', MK_CONTROL);
  });
  pickFirstGroup();
  Choose("k1/f");
  modals.OnFrame("", [](TFrameWindow& f) {
    SendKeyTo(f, 'P');
    SendKeyTo(f, VK_ESCAPE);
  });
  pickFirstGroup();
  ScopedOneLineAnswers answers({""});  // the month: this one
  At("15 10 30");
  Open();
  EXPECT_EQ(RecordText(), "?0000000026 12!15 10 30 ");
  EXPECT_EQ(client->StoredEnd, 9);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(client->Chart.recordLines[i]);
  EXPECT_EQ(lines, (std::vector<std::string>{"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t", "ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1t", " 3",
                                             std::string(kRecordLineWidth - 1, ' ')}));
  EXPECT_EQ(std::string(client->Chart.pointers[0]), "p0");
  EXPECT_EQ(client->Chart.pointers[1][0], ' ');
  EXPECT_EQ(DemoChart(), before) << "nothing is stored before the visit is";
}

// The year and month of a new chart are asked until they read; a month
// before the fee schedule is refused and the window closes.
TEST_F(ChartOpening, TheMonthOfANewChart) {
  Clinic(2026, 12, 15);
  std::string chart = DemoChart();
  chart.replace(0, 4, "k\\k9");
  chart.replace(chart.find("!?"), std::string::npos, "!?00000000\x1A");
  WriteChart("k\\k9", chart);
  {
    ScopedOneLineAnswers answers({"x", "r8 11"});
    Choose("k9");
    At("20");
    Open();
    EXPECT_EQ(RecordText(), "?0000000026 11!20 0 0 ");
    EXPECT_EQ(Header(8), "2026年11月20日");
    EXPECT_EQ(answers.Captions().size(), 2u);
  }
  {
    ScopedOneLineAnswers answers({"24 5"});
    Choose("k9");
    modals.ExpectBox("MO.exe が不適当です。調べて下さい。\nmoth= 202405  REN= 202406");
    Open();
    Settle();
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_EQ(modals.Box(0).caption, "エラー");
  }
}

// A new month sets the spare field's marks anew: "/t" cancels the month's
// comprehensive care ("*0", "+0"); a child under six pays two tenths.
TEST_F(ChartOpening, ANewMonthsMarksAndTheBenefitByAge) {
  Clinic(2026, 12, 15);
  std::string chart = DemoChart();
  chart.replace(chart.find("!?"), std::string::npos, "!?00000000\x1A");
  chart.replace(chart.find("s33 4 21"), 8, "r4 5 1");
  WriteChart("k\\k1", chart);
  ScopedOneLineAnswers answers({""});
  Choose("k1/t");
  At("15 10 30");
  Open();
  EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "*0+0");
  EXPECT_EQ(ChartHeader(client->Chart).Benefit(), "8(3)");
  EXPECT_EQ(client->AgeClass, 2);  // under six at the visit
}

// A day the month does not have brings the question back.
TEST_F(ChartOpening, ADayOutsideTheMonthIsAskedAgain) {
  Clinic(2026, 12, 15);
  Choose("k1");
  At("32 10 0");
  At("0");
  At("31 10 0");
  Open();
  EXPECT_EQ(Header(8), "2026年12月31日10:00");
  EXPECT_EQ(client->DayType, 4);  // a Thursday
}

// A day and time that do not read are refused in the dialog, which stays
// open with the typing; the corrected one begins the visit at its time.
TEST_F(ChartOpening, ALetterInTheTimeIsRefused) {
  Clinic(2026, 12, 15);
  Choose("k1");
  modals.OnDialog(kVisitTimeDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(kVisitTimeEdit, "14 1O 30");  // O for 0: would read as 1:30, late at night
    dd.Press(IDOK);
    EXPECT_FALSE(d.IsClosed());
    EXPECT_EQ(dd.GetText(kVisitTimeEdit), "14 1O 30");
    EXPECT_EQ(dd.FocusedId(), kVisitTimeEdit);
    dd.SetText(kVisitTimeEdit, "14 10 30");
    dd.Press(IDOK);
    return IDOK;
  });
  modals.ExpectBox("日 時 分は数字を半角スペースで区切って入れて下さい。");
  Open();
  EXPECT_EQ(Header(8), "2026年12月14日10:30");
  EXPECT_EQ(client->DayType, 1);  // a Monday within the hours
  EXPECT_EQ(client->TimeClass, 0);
}

// The choices of the day-and-time question reach the visit.
TEST_F(ChartOpening, TheVisitsChoices) {
  Clinic(2026, 12, 15);
  Choose("k1");
  modals.OnDialog(kVisitTimeDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_EQ(dd.GetText(kVisitTimePrompt), "空欄で現在の日時が入ります\n時間不問の時は 日 0 0 として下さい");
    dd.SetText(kVisitTimeEdit, "16 10 0");
    dd.Press(kOtherDepartmentFirstVisitToday);
    dd.SetCheck(kNursingHomeCheck, true);
    dd.Press(IDOK);
    return IDOK;
  });
  Open();
  EXPECT_EQ(client->VisitLetter, 'a');
  EXPECT_EQ(client->NursingHome, 1);
  EXPECT_EQ(client->FeeInNonPublicPart, 0);
  EXPECT_EQ(Header(8), "2026年12月16日10:00");
}

// Cancelling the visit drops what was begun and asks for the next patient.
TEST_F(ChartOpening, CancellingTheVisit) {
  Clinic(2026, 12, 15);
  Choose("k1");
  At("15 10 30");
  Open();
  int storedEnd = client->StoredEnd;
  NoMorePatients();
  DialogDriver(*frame).Press(CM_CANCEL_VISIT);
  Settle();
  EXPECT_TRUE(frame->IsClosed());
  EXPECT_EQ(client->StreamLength, storedEnd);
  EXPECT_EQ(std::string(client->Chart.recordText + storedEnd, 2), "\x04\x1A");
  EXPECT_EQ(client->Chart.header[0], std::string("k\\k1"));
}

// The telephone revisit is counted when the clerk says so.
TEST_F(ChartOpening, ATelephoneRevisit) {
  Clinic(2026, 12, 15);
  Choose("k1");
  At("15 10 30");
  Open();
  modals.ExpectBox("電話再診ですか。", IDNO).ExpectBox("電話再診ですか。", IDYES);
  DialogDriver(*frame).Press(CM_PHONE_REVISIT);
  DialogDriver(*frame).Press(CM_PHONE_REVISIT);
  EXPECT_EQ(client->TelephoneRevisits, 1);
  EXPECT_EQ(modals.Box(1).caption, "");
}

// "/s" hands the chart to the inquiry program instead: its file holds the
// chart without the record text, and the window closes.
TEST_F(ChartOpening, TheInquiryProgram) {
  Clinic(2026, 12, 15);
  Choose("k1/s");
  modals.ExpectBox("プログラムは実行できません。 ErrNo=2");
  Open();
  Settle();
  EXPECT_TRUE(frame->IsClosed());
  std::string inquiry;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k1.tmp", inquiry));
  std::string chart = DemoChart();
  // The chart file's sections, one a line, up to its record text.
  std::string expected = chart.substr(0, chart.find("\r\n!") + 2);
  for (const char* marker : {"$", "%", "&"}) {
    size_t at = expected.find(std::string("\r\n") + marker);
    expected.insert(at + 3, "\r\n");
  }
  EXPECT_EQ(inquiry, expected);
}

// A chart whose insurance changed has every visit's co-payment worked out
// again with the burden it has now.
TEST_F(ChartOpening, CoPaymentsWorkedOutAgain) {
  Clinic(2026, 12, 15);
  std::string chart = DemoChart();
  chart.replace(0, 4, "k\\k1%");
  chart.replace(chart.find("7(3)"), 4, "8(2)");
  WriteChart("k\\k1", chart);
  Choose("k1");
  At("15 10 30");
  Open();
  std::string text = RecordText();
  EXPECT_NE(text.find("#b06:98#l1584?00100001!9 10 30 #r01:75:52#a1:225#l704?00100002!15 10 30 "),
            std::string::npos)
      << text;
}

// A new month block begins in the record text with "/l".
TEST_F(ChartOpening, ANewMonthBlock) {
  Clinic(2026, 12, 15);
  ScopedOneLineAnswers answers({"26 12"});
  Choose("k1/l");
  At("15 10 30");
  Open();
  const std::string end = "#l1056?00100002\x04?0000000026 12!15 10 30 ";
  std::string text = RecordText();
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// The small commands on the open chart: the whole chart shown, the spare
// field typed anew (Cancel keeps it), a remark, and the image viewer that
// is not there.
TEST_F(ChartOpening, TheSmallCommands) {
  Clinic(2026, 12, 15);
  Choose("k1");
  At("15 10 30");
  Open();
  DialogDriver window(*frame);
  modals.OnDialog(kChartViewDialogId, [](TDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "k\\k1 全ファイル表示");
    return IDCANCEL;
  });
  SendKeyTo(*frame, 'F', MK_CONTROL);

  ScopedOneLineAnswers answers({"*1 確認", "<cancel>", "食後の服薬を指導"});
  window.Press(CM_SPARE_FIELD);
  EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "*1 確認");
  window.Press(CM_SPARE_FIELD);
  EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "*1 確認");
  std::string before = RecordText();
  window.Press(CM_REMARKS);
  EXPECT_EQ(RecordText(), before + "#g1");
  EXPECT_EQ(client->NoConsultationItems, 1);

  modals.ExpectBox("Viewer は実行できません。 ErrNo=2");
  SendKeyTo(*frame, 'A', MK_CONTROL);
  EXPECT_EQ(modals.Box(0).caption, ApplicationBoxCaption());
}

// An infant's package is decided at the first visit of the month, also
// when the month header was written before it (b1, born 2026-12-01, was
// registered for December): the mark goes into the spare field. A later
// visit of the month takes the mark as the chart holds it.
TEST_F(ChartOpening, AnInfantsPackageIsDecidedAtTheMonthsFirstVisit) {
  Clinic(2026, 12, 15);
  const std::string registered = DemoChart("b\\b1");
  ASSERT_NE(registered.find("!?0000000026 12\x04"), std::string::npos);
  {
    Choose("b1");
    At("15 10 30");
    Open();
    EXPECT_EQ(RecordText(), "?0000000026 12!15 10 30 ");
    EXPECT_EQ(client->ComprehensiveFlag, '1');
    EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "*1");
  }
  std::string visited = registered;
  visited.replace(visited.find("!?0000000026 12\x04"), 16, "!?0000000026 12!9 10 0 #t1:52?00000000\x04");
  WriteChart("b\\b1", visited);
  Choose("b1");
  At("15 10 30");
  Open();
  EXPECT_EQ(client->ComprehensiveFlag, 0);
  EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "");
}

// A patient marked for chronic pain management is asked about it once a
// month: Yes makes its guidance group and item, No drops the mark.
TEST_F(ChartOpening, ChronicPainManagementAskedAtTheMonthsFirstVisit) {
  Clinic(2026, 12, 15);
  std::string chart = DemoChart();
  chart.replace(chart.find("!?"), std::string::npos, "!?00000000\x1A");
  size_t line23 = 0;
  for (int i = 0; i < 23; ++i) line23 = chart.find("\r\n", line23) + 2;
  chart.insert(line23, "*8");
  WriteChart("k\\k1", chart);
  {
    ScopedOneLineAnswers answers({""});
    Choose("k1");
    At("15 10 30");
    modals.ExpectBox("慢性疼痛疾患管理料算定しますか？", IDYES);
    Open();
    EXPECT_EQ(RecordText(), "?0000000026 12!15 10 30 #a2:130");  // the points of the guidance table
    EXPECT_EQ(client->Chart.pointers[2], std::string("a5"));
    EXPECT_EQ(client->Chart.pointers[3], std::string("a7"));
    EXPECT_EQ(client->Chart.recordLines[8], std::string(" 130"));
    EXPECT_EQ(client->Chart.recordLines[7], std::string("慢性疼痛疾患管理料"));
    EXPECT_EQ(client->ComprehensiveFlag, '8');
    EXPECT_EQ(client->ManagementExcluded, 1);
    EXPECT_EQ(DialogDriver(*frame).Rows(IDC_ENTRY_LIST),
              (std::vector<std::string>{"a2  慢性疼痛疾患管理料", "               130  点"}));
  }
  {
    ScopedOneLineAnswers answers({""});
    Choose("k1");
    At("15 10 30");
    modals.ExpectBox("慢性疼痛疾患管理料算定しますか？", IDNO);
    Open();
    EXPECT_EQ(ChartHeader(client->Chart).SpareFlags(), "");
    EXPECT_EQ(RecordText(), "?0000000026 12!15 10 30 ");
  }
}

TEST(ChartOpeningText, TheSelectionsOptions) {
  struct Case {
    const char* text;
    const char* name;
    int f, t, s, l;
  } cases[] = {
      {"k123", "k123", 0, 0, 0, 0},      {"k123/f", "k123", 1, 0, 0, 0},
      {"k123/ft", "k123", 1, 1, 0, 0},   {"k123 /l", "k123", 0, 0, 0, 1},
      {"k123 s", "k123 s", 0, 0, 0, 0},  {"/s", "", 0, 0, 1, 0},
      {"k1/ff", "k1", 2, 0, 0, 0},       {"2405k1/t", "2405k1", 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    PatientSelection s = ReadPatientSelection(c.text);
    EXPECT_EQ(s.name, c.name) << c.text;
    EXPECT_EQ(s.tidy, c.f) << c.text;
    EXPECT_EQ(s.cancelCare, c.t) << c.text;
    EXPECT_EQ(s.inquiry, c.s) << c.text;
    EXPECT_EQ(s.newMonthBlock, c.l) << c.text;
  }
}

TEST(ChartOpeningText, TheRecordTextOneVisitALine) {
  const std::string text = "?0000000026 12!2 10 15 #r1:75?00000000\x04#G#t1:30?00000000!9 0 0 #a1:225?00000001!15 9 5 ";
  int storedEnd = static_cast<int>(text.find("!15"));
  EXPECT_EQ(RecordTextLines(text.c_str(), static_cast<int>(text.size()), storedEnd),
            "?0000000026 12!\r\n2 10 15 #r1:75?00000000\x04#G#t1:30?00000000!\r\n9 0 0 #a1:225?00000001!\r\n");
  EXPECT_EQ(HistoryLines(text.c_str(), static_cast<int>(text.size())),
            (std::vector<std::string>{"2日10:15", "9日0:0", "15日9:5"}));
  const std::string stored = "?0000000026 12!2 10 15 ?00000000\x04\x1A";
  EXPECT_EQ(RecordTextLines(stored.c_str(), static_cast<int>(stored.size()) - 2, 100),
            "?0000000026 12!\r\n2 10 15 ?00000000\x04\r\n");
  EXPECT_EQ(VisitDayText(2026, 12, 5, 0, 0), "2026年12月5日");
  EXPECT_EQ(VisitDayText(2026, 12, 5, 9, 5), "2026年12月5日9:05");  // the minute in two digits
  EXPECT_EQ(DayTypeText(7, "日曜日"), "日曜日で休日診療");
  EXPECT_EQ(DayTypeText(7, ""), "休日診療");  // a holiday of the clinic's own
  EXPECT_EQ(DayTypeText(3, ""), "");
}

// A new month block goes at the end of the text, also when a visit closed
// its public part apart (the 0x04 before "#G" is inside the visit); a block
// that holds only its header gets no second one.
TEST(ChartOpeningText, ANewMonthBlockAtTheEnd) {
  auto chart = BlankChart("k\\k1");
  const std::string text = "?0000000026 12!2 10 0 #K#r1:75?00000000\x04#G#l300?00000000\x04\x1A";
  PutRecordText(*chart, text.substr(0, text.size() - 1));
  int length = StoredRecordLength(*chart);
  EXPECT_EQ(length, static_cast<int>(text.size()) - 2);
  ASSERT_TRUE(BeginMonthBlock(*chart, length));
  EXPECT_EQ(std::string(chart->recordText, static_cast<size_t>(length) + 1),
            text.substr(0, text.size() - 2) + "\x04?00000000\x1A");
  EXPECT_FALSE(BeginMonthBlock(*chart, length));
}

// What stands in the way of recording: only faults that would lose or
// misplace what the month holds when a visit is stored after them. A visit
// malformed inside the month does not (it cannot be edited, the rest can).
TEST(ChartOpeningText, RecordTextsThatCannotTakeAVisit) {
  const std::string month = "?0000000026 12!2 10 15 #p1*28;84:11?00000000";
  struct Case {
    std::string text;  // up to its 0x1A
    long at;           // -1: sound
  } cases[] = {
      {"?00000000", -1},
      {"?0000000026 12\x04", -1},
      {month + "\x04", -1},
      {"?0000000026 12!2 10 0 #K#r1:75?00000000\x04#G#l300?00000000\x04", -1},
      {month + "\x04?0000000027 1!3 9 0 ?00000000\x04", -1},
      {month + "\x04?00000000", -1},
      {"?0000000026 12!2 10 15 #r0:75?0010!9 10 30 #l300?00100002\x04", -1},
      {"", -1},
      {month + "\x04!9 10 30 ?00000000\x04", static_cast<long>(month.size())},
      {"?0000000026 12!2 10 15 #p1*28\x04;84:11?00000000\x04", 29},
      {month + "!9 10 30 #r01:7", static_cast<long>(month.size()) + 15},
      {month + "!9 10 30 #r01:75?001", static_cast<long>(month.size()) + 20},
      {month, static_cast<long>(month.size())},
      {month + "\x04?0000", static_cast<long>(month.size()) + 6},
  };
  auto chart = BlankChart("k\\k1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PutRecordText(*chart, c.text);
    const std::string damage = RecordTextDamage(*chart, RecordTextPlace{"k\\k1", 100, 30});
    if (c.at < 0) {
      EXPECT_EQ(damage, "");
      continue;
    }
    const std::string where = "\n" + std::to_string(100 + c.at) + " バイト目 (30 行目): ";
    EXPECT_NE(damage.find(where), std::string::npos) << damage;
  }
}

TEST(ChartOpeningText, DiseaseLines) {
  char ended[kDiseaseWidth];
  std::memset(ended, ' ', sizeof ended);
  std::snprintf(ended, sizeof ended, "%-40s%c%-3s%-3d%-3d", "胃潰瘍", 'e', "26", 3, 9);
  std::snprintf(ended + 50, sizeof ended - 50, "%-3s%-3d%-2d%c", "26", 11, 2, 's');
  EXPECT_EQ(DiseaseListLine(ended), "胃潰瘍\t習\t26 3  9 \t中止");
  ended[58] = 'x';
  EXPECT_EQ(DiseaseListLine(ended), "胃潰瘍\t習\t26 3  9 \t ");
}

}  // namespace
