// 連続ﾁｪｯｸ on the claim window: the receipts of a folder one after the
// other under the browse bar, back to the one before, and the end.
#include "core/chart_header.h"
#include "core/program_state.h"
#include "platform/choose_font.h"
#include "platform/recording_dc.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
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

}  // namespace
