// 連続ﾁｪｯｸ on the claim window: the receipts of a folder one after the
// other under the browse bar, back to the one before, and the end.
#include "core/chart_header.h"
#include "core/program_state.h"
#include "platform/choose_font.h"
#include "platform/recording_dc.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/one_line_answers.h"
#include "tests/receipts/receipt_test_support.h"

using namespace claim_window;

namespace {

class CheckContinuousTest : public DemoReceipts {
protected:
  void TearDown() override { delete frame; }
  void Open() {
    client = new RpWindowCl("RP");
    frame = new RpWindow(nullptr, "プリント", client);
    ASSERT_TRUE(frame->Create());
    client->Engine().SetClaimMonth(2026, 12);
  }
  // The bar over the receipt: which chart it shows, and its caption.
  void Bar(int button) {
    modals.OnDialog(kBrowseDialogId, [this, button](TDialog& d) {
      shown.push_back(std::string(ChartHeader(client->Engine().State().Chart).Place()) + " " + d.GetCaption());
      DialogDriver(d).Press(button);
      return IDOK;
    });
  }

  ScopedProgramState state;
  ScopedModals modals;
  RpWindow* frame = nullptr;
  RpWindowCl* client = nullptr;
  std::vector<std::string> shown;
};

TEST_F(CheckContinuousTest, BrowsesAFolderForwardAndBackUntilTheUserEnds) {
  Open();
  modals.ExpectBox("a を表示します。", IDYES);
  Bar(kNextButton);
  Bar(kBackButton);
  Bar(kNextButton);
  Bar(kNextButton);
  Bar(kNextButton);
  modals.ExpectBox("b を表示します。", IDCANCEL);
  EXPECT_EQ(client->CheckContinuous(), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"a\\a1 *** 1 ***", "a\\a2 *** 2 ***", "a\\a1 *** 1 ***",
                                             "a\\a2 *** 2 ***", "a\\a3 *** 3 ***"}));
  EXPECT_EQ(client->Engine().Page().CheckMode, 1);
}

// The browse bar keeps the place and size it had at the receipt before, over
// a whole folder's checking: forty receipts forward and back (a1, a2, then
// a3 and a2 in turn, never back to the first, where the bar starts afresh),
// with the bar moved by the user on the way, show one bar of one size.
TEST_F(CheckContinuousTest, TheBrowseBarKeepsItsSizeFromReceiptToReceipt) {
  Open();
  std::vector<TRect> bars;
  TRect barUnits;  // the bar's own size, 180 x 40 dialog units
  const TPoint movedTo{200, 150};
  modals.ExpectBox("a を表示します。", IDYES);
  for (int i = 0; i < 40; ++i)
    modals.OnDialog(kBrowseDialogId, [&bars, &barUnits, &movedTo, i](TDialog& d) {
      if (i == 0) barUnits = d.MapDialogRect(TRect{0, 0, 180, 40});
      bars.push_back(d.GetWindowRect());
      if (i == 20) d.MoveTo(movedTo.x, movedTo.y);
      DialogDriver(d).Press(i == 39 ? IDCANCEL : i < 2 || i % 2 == 1 ? kNextButton : kBackButton);
      return i == 39 ? IDCANCEL : IDOK;
    });
  EXPECT_EQ(client->CheckContinuous(), -1);
  ASSERT_EQ(bars.size(), 40u);
  const TRect& first = bars.front();
  EXPECT_EQ(first.Width(), barUnits.Width());
  EXPECT_EQ(first.Height(), barUnits.Height());
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    const TRect& r = bars[i];
    EXPECT_EQ(r.Width(), first.Width());
    EXPECT_EQ(r.Height(), first.Height());
    EXPECT_EQ(r.left, i <= 20 ? first.left : movedTo.x);
    EXPECT_EQ(r.top, i <= 20 ? first.top : movedTo.y);
  }
}

// フォント: the face, colour and height chosen draw the receipt shown by the
// check (its odd sizes stay 明朝 in black); Cancel changes nothing; a page
// drawn outside the checks is in the forms' own style, and the choice still
// holds at the next check.
TEST_F(CheckContinuousTest, TheFontChosenDrawsTheCheckedReceiptCancelChangesNothing) {
  Open();
  FontChoice started;
  auto choose = [&](const char* face, COLORREF color, int height, int answer) {
    modals.OnFontDialog([&started, face, color, height, answer](FontChoice& f) {
      started = f;
      f = FontChoice{face, color, height};
      return answer;
    });
    frame->SendMessage(WM_COMMAND, CM_FONT);
  };
  choose("ＭＳ Ｐゴシック", RGB(0, 0, 255), 20, IDOK);
  // Started from the program's face and the window's colour and height.
  EXPECT_EQ(started.face, "ＭＳ ゴシック");
  EXPECT_EQ(started.color, RGB(0, 0, 0));
  EXPECT_EQ(started.height, 13);
  choose("ＭＳ 明朝", RGB(255, 0, 0), 40, IDCANCEL);
  EXPECT_EQ(started.face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(started.color, RGB(0, 0, 255));
  EXPECT_EQ(started.height, 20);
  EXPECT_EQ(frame->ReceiptFont().face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(frame->ReceiptFont().height, 20);

  // The receipt's own texts as the preview draws them (the form's fixed
  // texts, left out here, keep the form's faces and colour; the OCR line
  // keeps its face).
  auto preview = [this] {
    PageTemplate& form = client->Engine().Page().Template;
    const bool itemsOnly = form.itemsOnly;
    form.itemsOnly = true;
    TRecordingDC dc;
    client->DrawPreview(dc);
    form.itemsOnly = itemsOnly;
    std::vector<DrawnItem> placed;
    for (const DrawnItem& t : dc.Texts())
      if (t.font.face != "OCRB" && t.text.find_first_not_of(' ') != std::string::npos) placed.push_back(t);
    return placed;
  };
  std::vector<DrawnItem> checked;
  modals.ExpectBox("a を表示します。", IDYES);
  modals.OnDialog(kBrowseDialogId, [&](TDialog& d) {
    checked = preview();
    DialogDriver(d).Press(IDCANCEL);
    return IDCANCEL;
  });
  EXPECT_EQ(client->CheckContinuous(), -1);
  ASSERT_FALSE(checked.empty());
  int chosenFace = 0;
  for (const DrawnItem& t : checked) {
    SCOPED_TRACE(sjis::ToUtf8(t.text));
    EXPECT_EQ(t.font.height, 20);
    if (t.font.face == "ＭＳ 明朝") {
      EXPECT_EQ(t.color, RGB(0, 0, 0));
    } else {
      EXPECT_EQ(t.font.face, "ＭＳ Ｐゴシック");
      EXPECT_EQ(t.color, RGB(0, 0, 255));
      ++chosenFace;
    }
  }
  EXPECT_GT(chosenFace, 10);

  // Outside the checks the same page is drawn in the forms' own style.
  PageSheet& page = client->Engine().Page();
  page.CheckMode = 0;
  page.ClosingMode = 0;
  for (const DrawnItem& t : preview()) {
    EXPECT_NE(t.font.face, "ＭＳ Ｐゴシック") << sjis::ToUtf8(t.text);
    EXPECT_NE(t.color, RGB(0, 0, 255)) << sjis::ToUtf8(t.text);
  }
  EXPECT_STREQ(ProgramFontFace, "ＭＳ ゴシック");
  page.CheckMode = 1;
  const std::vector<DrawnItem> again = preview();
  ASSERT_EQ(again.size(), checked.size());
  EXPECT_EQ(again.front().font.face, checked.front().font.face);
  EXPECT_EQ(again.front().font.height, 20);
}

// What a printed page draws: every text with its face, height, colour and
// place, one a line.
std::vector<std::string> DrawnTexts(const RecordingReceiptPrinter& printer) {
  std::vector<std::string> drawn;
  for (const RecordingReceiptPrinter::Job& job : printer.Jobs()) {
    drawn.push_back("page " + job.title);
    for (const DrawnItem& t : job.texts)
      drawn.push_back(sjis::ToUtf8(t.font.face) + " " + std::to_string(t.font.height) + " " +
                      std::to_string(t.color) + " " + std::to_string(t.x) + "," + std::to_string(t.y) + " " +
                      sjis::ToUtf8(t.text));
  }
  return drawn;
}

// A receipt printed is drawn in the form's own faces and sizes, whatever
// the preview showed before it: 1枚毎 of a chart after a 連続ﾁｪｯｸ, with a
// font chosen or without, and the receipt printed while the check shows it,
// draw every text as the 1枚毎 of a window just opened.
TEST_F(CheckContinuousTest, AReceiptPrintsInTheFormsOwnStyleWhateverThePreviewShowed) {
  Settings.printerdisable = 0;
  enum class Before { kNothing, kCheck, kFontAndCheck, kFontAndPrintInTheCheck };
  auto print = [this](Before before) {
    delete frame;
    Open();
    RecordingReceiptPrinter printer;
    client->Printing().UsePrinter(printer);
    if (before == Before::kFontAndCheck || before == Before::kFontAndPrintInTheCheck) {
      modals.OnFontDialog([](FontChoice& f) {
        f = FontChoice{"ＭＳ 明朝", RGB(0, 0, 255), 26};
        return IDOK;
      });
      frame->SendMessage(WM_COMMAND, CM_FONT);
    }
    if (before == Before::kNothing) {
    } else if (before == Before::kFontAndPrintInTheCheck) {
      modals.ExpectBox("a を表示します。", IDYES);
      Bar(kNextButton);
      modals.OnDialog(kBrowseDialogId, [this](TDialog& d) {
        EXPECT_EQ(client->Engine().Page().CheckMode, 1);
        (void)client->Printing().PrintPage("a2", false);
        DialogDriver(d).Press(IDCANCEL);
        return IDCANCEL;
      });
      EXPECT_EQ(client->CheckContinuous(), -1);
      return DrawnTexts(printer);
    } else {
      modals.ExpectBox("a を表示します。", IDYES);
      Bar(kNextButton);
      Bar(IDCANCEL);
      EXPECT_EQ(client->CheckContinuous(), -1);
    }
    ScopedOneLineAnswers names({"a2", "<cancel>"});
    modals.ExpectBox("印刷しますか。", IDYES);
    frame->SendMessage(WM_COMMAND, CM_PRINT_EACH);
    EXPECT_EQ(printer.Jobs().size(), 1u);
    return DrawnTexts(printer);
  };
  const std::vector<std::string> fresh = print(Before::kNothing);
  ASSERT_GT(fresh.size(), 50u);
  EXPECT_EQ(print(Before::kCheck), fresh) << "after a check";
  EXPECT_EQ(print(Before::kFontAndCheck), fresh) << "after a font was chosen and a check";
  EXPECT_EQ(print(Before::kFontAndPrintInTheCheck), fresh) << "while the check shows it in the font chosen";
  // The preview keeps the choice for the next check.
  EXPECT_EQ(frame->ReceiptFont().height, 26);
}

// A closing pass after a check asks for its mark again: the check's mode
// ends with it.
TEST_F(CheckContinuousTest, AClosingPassAfterACheckAsksForTheMark) {
  Open();
  modals.ExpectBox("a を表示します。", IDYES);
  Bar(IDCANCEL);
  EXPECT_EQ(client->CheckContinuous(), -1);
  ScopedOneLineAnswers names({"a1", "<cancel>"});
  frame->SendMessage(WM_COMMAND, CM_CLOSE_CLAIMS);
  EXPECT_EQ(client->Engine().Page().CheckMode, 0);
  // The click on the receipt shown asks, marks and asks for the next name.
  modals.ExpectBox("〆マークをつけますか。", IDYES);
  client->EvLButtonDown(0, TPoint{100, 100});
}

}  // namespace
