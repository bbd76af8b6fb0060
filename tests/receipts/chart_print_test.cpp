// Chart printing: the template of the chart's letter, the listing of the
// month's first visit, the page's texts where the template's fields say,
// the print on the template's paper, and what ends the window.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_file.h"
#include "core/input_file.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/recording_dc.h"
#include "receipts/runs/chart_print.h"
#include "resources/chart_print_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/pdf_text.h"
#include "tests/common/screen_fit.h"
#include "tests/common/temp_folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

class ChartPrint : public DemoReceipts {
protected:
  ChartListing ListingOf(const char* chart) {
    char name[64];
    std::snprintf(name, sizeof name, "%s", chart);
    ChartBuffers buffers;
    ClearChartBuffers(buffers);
    InputFile read(nullptr, name, buffers, false, true);
    EXPECT_TRUE(read.ok()) << chart;
    return BuildChartListing(buffers);
  }
};

TEST(ChartPrintForms, TheTemplateIsTheLineOfTheChartsLetter) {
  std::string list = "chart.mok\r\n";
  for (char c = 'a'; c <= 'p'; ++c) list += std::string(1, c) + ".tmp   comment\r\n";
  struct Case {
    const char* typed;
    const char* want;
    const char* why;
  } cases[] = {
      {"p123", "p.tmp", "line 17 names the form of p"},
      {"0410p123", "p.tmp", "a closed month's chart: the last letter counts"},
      {"a:a7", "a.tmp", "another drive"},
      {"q1", "", "no line for q"},
      {"123", "", "no letter"},
      {"P1", "", "an upper-case letter names no line"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartTemplateName(list, c.typed), c.want) << c.why;
  EXPECT_EQ(ChartPaperKind("A note\r\n\"form\" A4 M\r\n"), 0);
  EXPECT_EQ(ChartPaperKind("Any A before the header\r\n\"form\" M\r\n"), 3);
}

// k1's month begins with a revisit: every group of the chart, then the
// visit's items, its points and the patient's share (header line 14 is
// 7(3): three yen a point).
TEST_F(ChartPrint, TheRevisitListingHasEveryGroupThenTheVisitsItemsAndTotals) {
  const std::vector<std::string> want = {
      "p1  ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t",
      "    ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1t    3 点",
      " ",
      "i1  ldl-ｺﾚｽﾃﾛｰﾙ hdl-ｺﾚｽﾃﾛｰﾙ tg alt     63 点",
      " ",
      "a1  (特)    225 点",
      " ",
      "26 12 2  p1*28  i1  r01  i41  i44  a1  b06",
      "l2376",
      "",
      "                           792点   2376円",
  };
  ChartListing listing = ListingOf("k1");
  EXPECT_TRUE(listing.hasVisit);
  EXPECT_EQ(listing.lines, want);
}

// A first visit lists the groups its items name, a drug's days after its
// points, and no more than the listing's lines however long the chart.
TEST_F(ChartPrint, AFirstVisitListsItsOwnGroupsAndStopsAtTheLastGroupLine) {
  char name[64] = "k1";
  ChartBuffers chart;
  ClearChartBuffers(chart);
  ASSERT_TRUE(InputFile(nullptr, name, chart, false, true).ok());
  const char text[] = "?0000000026 12!2 10 15 #f01:288#p1*14;42:11#Z1#B#l864?00100001\x1A";
  std::memset(chart.recordText, 0, sizeof chart.recordText);
  std::memcpy(chart.recordText, text, sizeof text);
  ChartListing listing = BuildChartListing(chart);
  ASSERT_GE(listing.lines.size(), 4u);
  EXPECT_EQ(listing.lines[1], "    ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣   1t    3 点 x 14");
  EXPECT_EQ(listing.lines[3], "処方せん");

  // Forty groups of one line each: the listing stops after line 26.
  for (int i = 0; i < 40; ++i) {
    std::snprintf(chart.recordLines[2 * i], kRecordLineWidth, "item%d", i);
    std::snprintf(chart.recordLines[2 * i + 1], kRecordLineWidth, " %d", i);
    std::snprintf(chart.pointers[i], kPointerWidth, "t%d", 2 * i);
  }
  std::memcpy(chart.recordText, "?0000000026 12!2 10 15 #r01:75#l225?00100001\x1A", 46);
  listing = BuildChartListing(chart);
  EXPECT_LE(listing.lines.size(), size_t(kChartPrintLines));
  EXPECT_EQ(listing.lines[26], "t14 item13    13 点");
  EXPECT_EQ(listing.lines[27].substr(0, 5), "26 12");
}

class ChartPrintWindow : public ChartPrint {
protected:
  void SetUp() override {
    ChartPrint::SetUp();
    client = new ChprWindowCl();
    frame = std::make_unique<ChprWindow>(nullptr, client);
    ASSERT_TRUE(frame->Create());
  }
  std::vector<std::string> Texts(char code) const {
    std::vector<std::string> texts;
    for (int i = 0; i < client->ItemCount; ++i)
      for (int f = 0; f < client->FieldCount; ++f) {
        const FieldDescriptor& d = client->FieldTable[f];
        if (d.FieldCode == code && d.FieldX == client->Items[i].x && d.FieldY == client->Items[i].y)
          texts.push_back(client->Items[i].text.get());
      }
    return texts;
  }
  std::vector<std::string> Pdfs() const { return PdfsIn(prints.path()); }

  ScopedProgramState state;
  ScopedModals modals;
  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
  ChprWindowCl* client = nullptr;
  std::unique_ptr<ChprWindow> frame;
};

TEST_F(ChartPrintWindow, TheChartIsPlacedOnItsTemplateAndPrintedOnA4) {
  ASSERT_EQ(client->PrintChart("k1"), ChprWindowCl::Outcome::kPrinted);
  EXPECT_EQ(std::string(client->TemplatePath), dir_.folder() + "karte.tmp");
  EXPECT_EQ(client->PaperKind, 0);
  EXPECT_EQ(Texts('H'), (std::vector<std::string>{"k\\k 1", "ｻﾄｳ ｶｽﾞｵ", "佐藤　和夫", "男", "昭和 33 年 4 月 21 日",
                                                  "東京都杉並区阿佐谷南２－１４－５", "03-3312-4587", "131151",
                                                  "杉並01", "20457", "7 割", "本人", "令和 1 年 5 月 1 日",
                                                  "令和 9 年 7 月 31 日"}));
  EXPECT_EQ(Texts('d'), (std::vector<std::string>{"高血圧症", "脂質異常症"}));
  EXPECT_EQ(Texts('y'), (std::vector<std::string>{"平成 31 年 4 月 10 日", "令和 3 年 6 月 3 日"}));
  ASSERT_EQ(Texts('R').size(), 11u - 1);  // the empty line places nothing
  EXPECT_EQ(client->SheetsPrinted, 1);

  // The sheet: A4 portrait with the name and the listing on it.
  ASSERT_EQ(Pdfs().size(), 1u);
  const std::string page = PdfBoxText(Pdfs()[0]);
  EXPECT_NE(page.find("<page width=\"595."), std::string::npos) << page.substr(0, 400);
  EXPECT_NE(page.find(sjis::ToUtf8("佐藤")), std::string::npos);
  EXPECT_NE(page.find(sjis::ToUtf8("2376円")), std::string::npos);
}

// A field whose template line gives a size (its seventh value) is drawn in
// that size; the others keep the form's own.
TEST_F(ChartPrintWindow, AFieldsOwnSizeReplacesTheFormsSize) {
  std::string form;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "karte.tmp", form));
  const struct {
    const char* line;
    const char* sized;
  } sized[] = {
      {"H2 0 500 420 0 0 0", "H2 0 500 420 30 0 0"},      // the name: 24 otherwise
      {"H9 0 680 420 0 0 0", "H9 0 680 420 14 0 0"},      // the birth date: 18
      {"d0 0 1090 160 0 0 0", "d0 0 1090 160 16 0 0"},    // a disease: 20
      {"R0 0 1610 160 0 0 0", "R0 0 1610 160 28 0 0"},    // a listing line: 20
  };
  for (const auto& s : sized) {
    size_t at = form.find(s.line);
    ASSERT_NE(at, std::string::npos) << s.line;
    form.replace(at, std::strlen(s.line), s.sized);
  }
  Write("karte.tmp", form);
  ASSERT_EQ(client->PrintChart("k1"), ChprWindowCl::Outcome::kPrinted);

  // The height each text is drawn in, by the text.
  TRecordingDC dc;
  client->DrawPage(dc);
  auto heightOf = [&dc](const std::string& text) {
    for (const DrawnItem& t : dc.Texts())
      if (t.text == text) return t.font.height;
    ADD_FAILURE() << "not drawn: " << sjis::ToUtf8(text);
    return -1;
  };
  auto height = [this](int size) { return (size / 2) * 300 / (72 * client->DisplayUnit); };
  EXPECT_EQ(heightOf("佐藤　和夫"), height(30));
  EXPECT_EQ(heightOf("昭和 33 年 4 月 21 日"), height(14));
  EXPECT_EQ(heightOf("高血圧症"), height(16));
  EXPECT_EQ(heightOf(Texts('R').at(0)), height(28));
  // Fields without a size of their own: the form's.
  EXPECT_EQ(heightOf("ｻﾄｳ ｶｽﾞｵ"), height(20));
  EXPECT_EQ(heightOf("脂質異常症"), height(20));
  EXPECT_EQ(heightOf("令和 1 年 5 月 1 日"), height(18));
}

// The window stands where the program's frames stand, at their size, and
// shows the page it printed from the page's x 30 onward; a click on the
// page asks for the next chart, and a cancel ends the window.
TEST_F(ChartPrintWindow, TheWindowShowsThePageAtTheFramesPlaceAndAClickAsksForTheNextChart) {
  // A screen that holds the frame, as the clinic's do.
  ScopedScreenFreeArea screen(TRect{0, 0, 1280, 1024});
  auto* client = new ChprWindowCl();
  auto frame = std::make_unique<ChprWindow>(nullptr, client);
  ASSERT_TRUE(frame->Create());
  const TRect outer = frame->GetWindowRect();
  EXPECT_EQ(outer.left, FrameGeometry.x);
  EXPECT_EQ(outer.top, FrameGeometry.y);
  EXPECT_EQ(outer.Width(), FrameGeometry.width);
  EXPECT_EQ(outer.Height(), FrameGeometry.height);
  frame->Show();
  ASSERT_EQ(client->PrintChart("k1"), ChprWindowCl::Outcome::kPrinted);

  QWidget* page = client->GetWidget();
  const QImage shown = page->grab().toImage();
  const TBitmap& picture = *client->PageBitmap;
  int ink = 0, differ = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      const COLORREF c = picture.GetPixel(x + 30, y);
      if (c != RGB(255, 255, 255)) ++ink;
      if (shown.pixel(x, y) != qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) ++differ;
    }
  EXPECT_GT(ink, 1000);
  EXPECT_EQ(differ, 0);

  int asked = 0;
  modals.OnDialog(chart_print::kDialogId, [&asked](TDialog&) {
    ++asked;
    return IDCANCEL;
  });
  const QPointF at(200, 200);
  QMouseEvent press(QEvent::MouseButtonPress, at, page->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(page, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, page->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(page, &release);
  EXPECT_EQ(asked, 1);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(frame->IsClosed());
}

TEST_F(ChartPrintWindow, TheHeaderOnlyBoxLeavesOutTheDiseasesAndTheListing) {
  modals.OnDialog(chart_print::kDialogId, [](TDialog& d) {
    EXPECT_EQ(sjis::ToUtf8(d.GetCaption()), sjis::ToUtf8("カルテのプリント"));
    DialogDriver dd(d);
    dd.SetText(chart_print::kNameEdit, "ｋ１");
    dd.SetCheck(chart_print::kHeaderOnlyBox, true);
    dd.Press(IDOK);
    return IDOK;
  });
  ASSERT_EQ(client->AskAndPrint(), ChprWindowCl::Outcome::kPrinted);
  EXPECT_TRUE(client->HeaderOnly);
  EXPECT_EQ(Texts('H').size(), 14u);
  EXPECT_TRUE(Texts('d').empty());
  EXPECT_TRUE(Texts('y').empty());
  EXPECT_TRUE(Texts('R').empty());
}

TEST_F(ChartPrintWindow, AMonthWithoutVisitsIsAskedAndNoShowsItWithoutPrinting) {
  modals.ExpectBox("診療記録がありませんが、プリントしますか？", IDNO);
  EXPECT_EQ(client->PrintChart("b1"), ChprWindowCl::Outcome::kShown);
  EXPECT_TRUE(Pdfs().empty());
  EXPECT_EQ(Texts('H').size() > 0, true);
}

TEST_F(ChartPrintWindow, CancelAnUnknownChartOrALetterWithoutATemplateEndTheWindow) {
  modals.OnDialog(chart_print::kDialogId, [](TDialog&) { return IDCANCEL; });
  EXPECT_EQ(client->AskAndPrint(), ChprWindowCl::Outcome::kClose);
  // The reader's own words on a missing chart.
  modals.ExpectBox("k/k999 ファイルはありません。");
  modals.ExpectBox("ファイルに間違いがあります。");
  EXPECT_EQ(client->PrintChart("k999"), ChprWindowCl::Outcome::kClose);
  Write("chart.mok", "chart.mok\r\nkarte.tmp\r\n");
  EXPECT_EQ(client->PrintChart("k1"), ChprWindowCl::Outcome::kClose);
  EXPECT_TRUE(Pdfs().empty());
}

}  // namespace
