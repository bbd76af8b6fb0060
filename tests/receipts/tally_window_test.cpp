// The tally window on a copy of the demo clinic: its tool bar, the claim
// month, the rows read from the tally file, a faulty line, and the text
// pages with their footer, the page question and the tally-book file.
#include "platform/clock.h"
#include "platform/control_bar.h"
#include "platform/files.h"
#include "platform/gadget.h"
#include "platform/process.h"
#include "resources/tally_window_ids.h"
#include "tests/common/screen_fit.h"
#include "tests/receipts/tally_test_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tally_window;

namespace {

// A window whose tallies are the test's own: each adds the lines it is
// given, the receipt line of every row, and closes its last page.
class TestTallyWindow : public SkWindowCl {
public:
  using SkWindowCl::SkWindowCl;

  std::function<void(SkWindowCl&)> shaho, kokuho;
  std::vector<std::vector<std::string>> pages;  // the lines of every page closed

  void RenderPage(int width, int height) override {
    std::vector<std::string> lines;
    for (int i = 0; i < ItemCount; ++i) lines.push_back(Items[i].text.get());
    pages.push_back(lines);
    SkWindowCl::RenderPage(width, height);
  }

protected:
  bool RunShahoTally() override {
    if (!shaho) return SkWindowCl::RunShahoTally();
    shaho(*this);
    FinishPages();
    return true;
  }
  bool RunKokuhoTally() override {
    if (!kokuho) return SkWindowCl::RunKokuhoTally();
    kokuho(*this);
    FinishPages();
    return true;
  }
};

class TallyWindow : public DemoClinicTally<TestTallyWindow> {
protected:
  void SetUp() override {
    DemoClinicTally::SetUp();
    if (HasFatalFailure()) return;
    WriteBytes(In("bunrui.f"), "国保\r\n131002\r\n*\r\n");
  }

  // The frame and its client, made; the commands of its tool bar.
  std::vector<int> Open() {
    EXPECT_TRUE(MakeWindow());
    std::vector<int> commands;
    for (TWindow* child : frame->GetChildren())
      if (auto* bar = dynamic_cast<TControlBar*>(child))
        for (const TGadget* g : bar->Gadgets()) commands.push_back(g->GetId());
    return commands;
  }

  // Opens the window on the claim month December 2026; the boxes are those
  // that reading the files brings.
  void OpenOnDecember(const std::vector<std::string>& boxes = {}) {
    Open();
    AnswerDecember(modals);
    for (const std::string& box : boxes) modals.ExpectBox(box);
    client->AskClaimMonth();
  }
};

TEST_F(TallyWindow, HomeCareButtonOnlyWithItsFileReturnedOnlyWithElectronicClaims) {
  ElectronicClaimsEnabled = 0;
  EXPECT_EQ(Open(), (std::vector<int>{286, 287, 473, 312, 288, 289, 290, 472, 291, 276, 222}));
  delete frame;
  frame = nullptr;
  ElectronicClaimsEnabled = 1;
  WriteBytes(In("zsyukei.zai"), "");
  EXPECT_EQ(Open(), (std::vector<int>{314, 303, 286, 287, 473, 312, 288, 289, 290, 472, 291, 276, 222}));
}

// The demo month's tally file: the later line of b2 replaces the earlier
// one and stands last; j1's missing recipient number comes from its chart.
// On a screen of 1024 lines (a panel at the top) or a smaller one, the
// window opens inside the screen's free area and every button of its bar,
// 国保総括表, ﾍﾙﾌﾟ and 終了 the last, can be clicked.
TEST_F(TallyWindow, OpensWithinTheScreenWithEveryButtonOnIt) {
  ElectronicClaimsEnabled = 1;
  WriteBytes(In("zsyukei.zai"), "");
  for (const TRect area : {TRect{0, 27, 1280, 1024}, TRect{0, 0, 1920, 1080 - 48}, TRect{0, 0, 1024, 768}}) {
    SCOPED_TRACE(area.bottom);
    ScopedScreenFreeArea screen(area);
    Open();
    EXPECT_EQ(ExpectShownWithin(*frame, area), 13);
    delete frame;
    frame = nullptr;
  }
}

TEST_F(TallyWindow, MonthQuestionReadsTheTallyFileIntoRows) {
  std::filesystem::copy_file(std::string(MOK_FIXTURES) + "/tallies/zsyukei", In("zsyukei"));
  const std::string before = FileBytes(In("zsyukei"));
  OpenOnDecember();
  EXPECT_EQ(client->Claim.YearMonth, 202612);
  ASSERT_EQ(client->ReceiptRows.size(), 3u);
  EXPECT_STREQ(client->ReceiptRows[0].chartNumber, "a2");
  EXPECT_STREQ(client->ReceiptRows[1].chartNumber, "j1");
  EXPECT_STREQ(client->ReceiptRows[1].firstRecipient, "1234566");
  EXPECT_STREQ(client->ReceiptRows[2].chartNumber, "b2");
  EXPECT_EQ(client->ReceiptRows[2].realDays, 6);
  EXPECT_EQ(client->ReceiptRows[2].points, 1500);
  EXPECT_EQ(client->Classification.foldedInsurerNumber, 131002);
  EXPECT_EQ(FileBytes(In("zsyukei")), before) << "reading rewrites nothing";
}

// The recipient number comes from the chart named without its home-care
// "*"; one too long for its column is tallied as "0".
TEST_F(TallyWindow, RecipientFromTheChartWithoutTheHomeCareMark) {
  std::string line = FileBytes(std::string(MOK_FIXTURES) + "/tallies/zsyukei").substr(2 * 101, 101);
  ASSERT_EQ(line.substr(5, 2), "j1");
  line.replace(4, 3, "j1*");
  WriteBytes(In("zsyukei"), line);
  OpenOnDecember();
  ASSERT_EQ(client->ReceiptRows.size(), 1u);
  EXPECT_STREQ(client->ReceiptRows[0].firstRecipient, "1234566");
  delete frame;
  frame = nullptr;
  std::string chart = FileBytes(In("j/j1"));
  const size_t at = chart.find("\r\n1234566\r\n");
  ASSERT_NE(at, std::string::npos);
  chart.replace(at, 11, "\r\n12345678\r\n");
  WriteBytes(In("j/j1"), chart);
  OpenOnDecember();
  ASSERT_EQ(client->ReceiptRows.size(), 1u);
  EXPECT_STREQ(client->ReceiptRows[0].firstRecipient, "0");
}

TEST_F(TallyWindow, CancelledMonthClosesTheWindowMissingFilesAreToldOrEmpty) {
  Open();
  modals.OnDialog(claim_window::kMonthDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDCANCEL);
    return IDCANCEL;
  });
  client->AskClaimMonth();
  EXPECT_TRUE(client->ReceiptRows.empty());
  delete frame;
  frame = nullptr;
  // No bunrui.f: told; no zsyukei: no rows and no message.
  ASSERT_TRUE(files::DeleteFile(In("bunrui.f")));
  OpenOnDecember({"bunrui.f ファイルはありません。"});
  EXPECT_TRUE(client->ReceiptRows.empty());
  EXPECT_EQ(client->ReadFault, 0);
}

// A faulty line stops the reading with its message; the rows before it
// stay, the file is left as it is, and no tally prints from half the rows.
TEST_F(TallyWindow, FaultyLineStopsTheReadingAndTheTallies) {
  std::string text = FileBytes(std::string(MOK_FIXTURES) + "/tallies/zsyukei");
  text.replace(101 + 52, 1, "5");  // a2's benefit digit
  WriteBytes(In("zsyukei"), text);
  OpenOnDecember({"a2 に誤りがあります。訂正してやり直して下さい。"});
  ASSERT_EQ(client->ReceiptRows.size(), 1u);
  EXPECT_STREQ(client->ReceiptRows[0].chartNumber, "b2");
  EXPECT_EQ(FileBytes(In("zsyukei")), text);
  bool ran = false;
  client->shaho = [&ran](SkWindowCl&) { ran = true; };
  modals.ExpectBox("a2 に誤りがあります。訂正してやり直して下さい。");
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  modals.ExpectBox("a2 に誤りがあります。訂正してやり直して下さい。");
  frame->SendMessage(WM_COMMAND, CM_WRITE_FILE);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(files::FileExists(In("syukeibo.612")));
}

// A name the receipts never wrote (a byte that is no Shift-JIS) is a fault
// too, named by its chart and its place in the file.
TEST_F(TallyWindow, NameBeyondShiftJisIsAFaultNamedByChartAndLine) {
  std::string text = FileBytes(std::string(MOK_FIXTURES) + "/tallies/zsyukei");
  text[101 + 12] = '\xFF';  // in a2's name
  WriteBytes(In("zsyukei"), text);
  const std::string message = "a2 に誤りがあります。訂正してやり直して下さい。\n" + In("zsyukei") + " 2 行目";
  OpenOnDecember({message});
  EXPECT_EQ(modals.Boxes().back().text, message);
  ASSERT_EQ(client->ReceiptRows.size(), 1u);
  EXPECT_EQ(FileBytes(In("zsyukei")), text);
  modals.ExpectBox(message);
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
}

// Whatever the page question's box switched, closing the window puts
// printing back as it was when the window opened.
TEST_F(TallyWindow, ClosingPutsThePrintingSwitchBack) {
  Open();
  Settings.printerdisable = 1;
  delete frame;
  frame = nullptr;
  EXPECT_EQ(Settings.printerdisable, 0);
}

// ---- text pages

TEST_F(TallyWindow, ReceiptLineColumns) {
  Open();
  client->Claim = {2024, 6, 202406};
  TallyRow row;
  ASSERT_TRUE(sjis::CopyBounded(row.chartNumber, sizeof row.chartNumber, "b12"));
  ASSERT_TRUE(sjis::CopyBounded(row.patientName, sizeof row.patientName, "佐藤由美"));
  row.treatmentYearMonth = 2405;
  row.realDays = 3;
  row.points = 1234;
  row.publicPoints = 12345;
  client->ReceiptRows = {row};
  ASSERT_TRUE(sjis::CopyBounded(row.chartNumber, sizeof row.chartNumber, "#k1"));
  EXPECT_FALSE(sjis::CopyBounded(row.patientName, sizeof row.patientName, "長い名前の患者さんです"));  // 18 of 22
  row.treatmentYearMonth = 2406;
  row.publicPoints = 780;
  client->ReceiptRows.push_back(row);
  row.treatmentYearMonth = 2405;
  ASSERT_TRUE(sjis::CopyBounded(row.patientName, sizeof row.patientName, "k長い名前の患者さ"));  // 17 bytes
  client->ReceiptRows.push_back(row);
  for (client->CurrentRow = 0; client->CurrentRow < 3; ++client->CurrentRow) client->FormatReceiptLine();
  ASSERT_EQ(client->ItemCount, 3);
  EXPECT_EQ(std::string(client->Items[0].text.get()),
            "          b12     佐藤由美        5月分      3       1234       12345          ");
  EXPECT_EQ(std::string(client->Items[1].text.get()),
            "         #k1      長い名前の患者さん         3       1234         780          ")
      << "no month: the name keeps its 18 bytes";
  EXPECT_EQ(std::string(client->Items[2].text.get()),
            "         #k1      k長い名前の患者 5月分      3       1234         780          ")
      << "a month: the name is cut before it, on a character boundary";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::strlen(client->Items[i].text.get()), 79u);
}

// A list of exactly 60 lines is one page, with two blank lines and the
// footer after it, and no blank page; the page question's 続行 prints it.
// The screen's free area, where windows are placed.
TRect ScreenArea() {
  const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// The question of a page stands clear of the page's first lines, which the
// clerk reads to answer it: beside the window when the screen has room,
// else in the bottom corner of the screen, inside the screen either way.
TEST_F(TallyWindow, PageQuestionStandsClearOfThePagesFirstLines) {
  OpenOnDecember();
  frame->Show();
  client->shaho = [](SkWindowCl& w) {
    for (int i = 0; i < 60; ++i) w.AddLine(("line " + std::to_string(i)).c_str());
  };
  const TRect screen = ScreenArea();
  for (bool narrow : {false, true}) {
    SCOPED_TRACE(narrow ? "room beside the window" : "no room beside the window");
    // Narrowed to a third of the screen, the window leaves room to its right.
    if (narrow) frame->MoveWindow(screen.left, screen.top, (screen.right - screen.left) / 3, screen.bottom - screen.top);
    modals.OnDialog(claim_window::kContinueDialogId, [&](TDialog& d) {
      const TRect question = d.GetWindowRect();
      const TRect page = client->GetWindowRect();
      // The first lines: the top third of the page as the window shows it.
      const TRect firstLines{page.left, page.top, page.right, page.top + (std::min(page.bottom, screen.bottom) - page.top) / 3};
      const bool overlaps = question.left < firstLines.right && firstLines.left < question.right &&
                            question.top < firstLines.bottom && firstLines.top < question.bottom;
      EXPECT_FALSE(overlaps) << "question " << question.left << "," << question.top << " " << question.right << ","
                             << question.bottom << "; first lines " << firstLines.left << "," << firstLines.top << " "
                             << firstLines.right << "," << firstLines.bottom;
      EXPECT_GE(question.left, screen.left);
      EXPECT_GE(question.top, screen.top);
      EXPECT_LE(question.right, screen.right);
      EXPECT_LE(question.bottom, screen.bottom);
      if (narrow) {
        EXPECT_GE(question.left, frame->GetWindowRect().right);
      }
      DialogDriver(d).Press(IDCANCEL);
      return IDCANCEL;
    });
    client->QuietPages = 0;
    frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  }
}

TEST_F(TallyWindow, SixtyLinesArePrintedAsOnePageWithTheFooter) {
  OpenOnDecember();
  client->shaho = [](SkWindowCl& w) {
    for (int i = 0; i < 60; ++i) w.AddLine(("line " + std::to_string(i)).c_str());
  };
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_NE(dd.GetText(claim_window::kContinueText).find("1 ページのプリントをします。"), std::string::npos);
    dd.Press(IDOK);
    return IDOK;
  });
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  ASSERT_EQ(client->pages.size(), 1u);
  ASSERT_EQ(client->pages[0].size(), 63u);
  EXPECT_EQ(client->pages[0][59], "line 59");
  EXPECT_EQ(client->pages[0][60], " ");
  EXPECT_EQ(client->pages[0][62], "　　　　　　　　　　　　　　　     -2026 年 12 月分     1-");
  EXPECT_EQ(client->ItemCount, 0);
  EXPECT_EQ(client->ShahoTallied, 1);
  const std::string pdf = prints.path() + "/mokprint001.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_FALSE(std::filesystem::exists(prints.path() + "/mokprint002.pdf"));
  // The printed page carries the footer.
  const std::string text = prints.path() + "/page.txt";
  int exitCode = -1;
  ASSERT_EQ(process::Start("pdftotext", {pdf, text}, "", process::Wait::Yes, &exitCode), 0);
  EXPECT_EQ(exitCode, 0);
  const std::string words = sjis::FromUtf8(FileBytes(text));
  EXPECT_NE(words.find("line 59"), std::string::npos);
  EXPECT_NE(words.find("-2026 年 12 月分"), std::string::npos) << words;
}

// パス passes a page, 中止 passes the rest of the command, 連続 prints the
// rest without asking; the print dialog comes once a command with printerDLG.
TEST_F(TallyWindow, PageQuestionAnswersAndThePrintDialogOnceACommand) {
  OpenOnDecember();
  PrintDialogWanted = 1;
  client->shaho = [](SkWindowCl& w) {
    for (int i = 0; i < 60 * 4; ++i) w.AddLine("x");
  };
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(claim_window::kPassButton);
    return 0;
  });
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
  modals.ExpectPrintDialog(IDOK);
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(claim_window::kContinuousButton);
    return 0;
  });
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  EXPECT_EQ(client->PageNumber, 4);
  EXPECT_TRUE(std::filesystem::exists(prints.path() + "/mokprint003.pdf"));
  EXPECT_FALSE(std::filesystem::exists(prints.path() + "/mokprint004.pdf"));

  // 中止: nothing more is asked or printed in this command; the next
  // command asks again.
  client->ContinuousFlag = 0;
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDCANCEL);
    return IDCANCEL;
  });
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  EXPECT_FALSE(std::filesystem::exists(prints.path() + "/mokprint004.pdf"));
  EXPECT_EQ(client->QuietPages, 0);
}

// ファイル: no question, nothing printed; the file holds every line of the
// lists without footers, each run of short lines as one, in CR LF.
TEST_F(TallyWindow, TallyBookFileHoldsTheLinesOfTheBooks) {
  std::filesystem::copy_file(std::string(MOK_FIXTURES) + "/tallies/zsyukei", In("zsyukei"));
  OpenOnDecember();
  client->shaho = [](SkWindowCl& w) {
    w.AddLine("社保集計簿");
    w.AddLine("");
    w.AddLine(" ");
    w.AddLine("     ");
    for (w.CurrentRow = 0; w.CurrentRow < 3; ++w.CurrentRow) w.FormatReceiptLine();
    for (int i = 0; i < 58; ++i) w.AddLine(("row " + std::to_string(10 + i)).c_str());
  };
  client->kokuho = [](SkWindowCl& w) { w.AddLine("国保集計簿"); };
  frame->SendMessage(WM_COMMAND, CM_WRITE_FILE);
  std::string expected = "社保集計簿\r\n\r\n"
                         "          a2      中村翔太                   2        345           0          \r\n"
                         "          j1      加藤直樹                   3        456         120          \r\n"
                         "          b2      佐藤由美                   6       1500           0          \r\n";
  for (int i = 0; i < 58; ++i) expected += "row " + std::to_string(10 + i) + "\r\n";
  expected += " \r\n国保集計簿\r\n \r\n";
  EXPECT_EQ(FileBytes(In("syukeibo.612")), expected);
  EXPECT_EQ(client->PageNumber, 3) << "the pages are numbered through the two books";
  EXPECT_TRUE(std::filesystem::is_empty(prints.path()));
  EXPECT_EQ(Settings.printerdisable, 0);
  EXPECT_EQ(client->ContinuousFlag, 0);
}

TEST_F(TallyWindow, ReturnsModeFooterSaysReturned) {
  OpenOnDecember();
  client->ReturnsMode = 1;
  client->QuietPages = 1;
  client->shaho = [](SkWindowCl& w) { w.AddLine("x"); };
  frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
  ASSERT_EQ(client->pages.size(), 1u);
  EXPECT_EQ(client->pages[0].back(), "　　　　　　　　　　　　　　　     -2026 年 12 月返戻分     1-");
}

}  // namespace
