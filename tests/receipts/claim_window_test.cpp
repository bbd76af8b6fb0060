// The claim window and its small dialogs, built offscreen on a copy of the
// demo clinic.
#include "core/mod_button_gadget.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/control_bar.h"
#include "platform/files.h"
#include "receipts/engine/claim_month.h"
#include "receipts/windows/rp_cont_dialog.h"
#include "receipts/windows/rp_dialog.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/screen_fit.h"
#include "tests/common/screen_runner.h"
#include "tests/common/temp_folder.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace claim_window;

namespace {

// The month an empty text and a typed text give, by today.
TEST(ClaimMonth, EmptyTextIsTheMonthBeingClaimedTypedTextIsTheEraMonth) {
  const struct {
    TodayInfo today;
    const char* typed;
    int year, month;
    const char* why;
  } cases[] = {
      {{2026, 3, 9}, "", 2026, 2, "before the 10th: the month before"},
      {{2026, 3, 10}, "", 2026, 3, "from the 10th: this month"},
      {{2026, 1, 5}, "", 2025, 12, "January: December of the year before"},
      {{2026, 12, 31}, "  ", 2026, 12, "blanks are empty"},
      {{2026, 12, 9}, "r8 10", 2026, 10, "an era year"},
      {{2026, 12, 9}, "26 9", 2026, 9, "a two-digit western year"},
      {{2026, 12, 9}, "ｈ３１　４", 2019, 4, "full-width, 平成"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    int year = 0, month = 0;
    ASSERT_TRUE(ClaimMonthFromText(c.typed, c.today, year, month));
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
  }
  int year = 7, month = 7;
  EXPECT_FALSE(ClaimMonthFromText("x8 10", TodayInfo{2026, 12, 9}, year, month));
  EXPECT_FALSE(ClaimMonthFromText("r8 13", TodayInfo{2026, 12, 9}, year, month));
  EXPECT_EQ(year * 100 + month, 707);
}

// A month that does not read keeps the dialog open with its message; the
// next, good one closes it with the box's state.
TEST(ClaimMonthDialog, MonthThatDoesNotReadKeepsTheDialogOpen) {
  clock_source::ScopedPin today(2026, 12, 9);
  ClaimPeriod period;
  int withoutRecord = 0;
  ScopedModals modals;
  modals.OnDialog(kMonthDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(kMonthEdit, "x8 10");
    dd.Press(IDOK);
    EXPECT_FALSE(d.HasEnded());
    dd.SetText(kMonthEdit, "");
    dd.SetCheck(kWithoutRecordBox, true);
    dd.Press(IDOK);
    return IDOK;
  });
  modals.ExpectBox("診療年月に誤りがあります。", IDOK);
  RpDialog dialog(nullptr, period, &withoutRecord);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(period.YearMonth, 202611);
  EXPECT_EQ(withoutRecord, 1);
}

// The continuous run's question: パス and 連続 set the opener's flags and
// close with 0; a ticked box switches printing off.
TEST(ContinueDialog, PassAndContinuousSetTheFlagsTheBoxSwitchesPrintingOff) {
  ScopedSettings settings;
  unsigned char pass = 0, continuous = 0;
  ScopedModals modals;
  modals.OnDialog(kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_EQ(dd.GetText(kContinueText), "a 3 枚のプリントの準備をします。");
    dd.Press(kPassButton);
    return 0;
  });
  modals.OnDialog(kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetCheck(kNoPrintBox, true);
    dd.Press(kContinuousButton);
    return 0;
  });
  RpContDialog first(nullptr, "a 3 枚のプリントの準備をします。", pass, continuous);
  EXPECT_EQ(first.Execute(), 0);
  EXPECT_EQ(pass, 1);
  EXPECT_EQ(Settings.printerdisable, 0);
  RpContDialog second(nullptr, "", pass, continuous);
  EXPECT_EQ(second.Execute(), 0);
  EXPECT_EQ(continuous, 1);
  EXPECT_EQ(Settings.printerdisable, 1);
}

// The keys the buttons show answer the question as the buttons do, typed
// into the real dialog wherever its focus stands; a letter after Ctrl is
// not the plain key.
TEST(ContinueDialog, TheKeysTheButtonsShowAnswerIt) {
  ScopedSettings settings;
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  };
  const struct {
    std::vector<Key> keys;
    int result;
    unsigned char pass, continuous;
  } cases[] = {
      {{{Qt::Key_P}}, 0, 1, 0},
      {{{Qt::Key_C}}, 0, 0, 1},
      {{{Qt::Key_C, Qt::ShiftModifier}}, 0, 0, 1},
      // A letter with Ctrl is sent after the Ctrl key's own press, as a
      // keyboard sends it.
      {{{Qt::Key_E, Qt::ControlModifier}}, IDOK, 0, 0},
      {{{Qt::Key_Z, Qt::ControlModifier}}, IDCANCEL, 0, 0},
      {{{Qt::Key_P, Qt::ControlModifier}, {Qt::Key_C}}, 0, 0, 1},
      {{{Qt::Key_X}, {Qt::Key_Tab}, {Qt::Key_P}}, 0, 1, 0},
  };
  ScopedScreenRunner screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.back().key);
    unsigned char pass = 0, continuous = 0;
    RpContDialog dialog(nullptr, "a 3 枚のプリントの準備をします。", pass, continuous);
    bool shown = false;
    WhenModalShown(
        [&](QWidget* w) {
          for (const Key& k : c.keys) {
            if (dialog.HasEnded()) break;
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, k.key, k.modifiers);
          }
          // Keys that did not answer leave it open: close it as the title
          // bar's button does.
          if (!dialog.HasEnded()) w->close();
        },
        shown);
    EXPECT_EQ(dialog.Execute(), c.result);
    EXPECT_TRUE(shown);
    EXPECT_EQ(pass, c.pass);
    EXPECT_EQ(continuous, c.continuous);
  }
}

class ClaimWindow : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetWorkFolder(0, clinic.folder()));
  }
  void TearDown() override { delete frame; }

  // The frame and its client, made; the commands of its tool bar.
  std::vector<int> Open() {
    client = new RpWindowCl("RP");
    frame = new RpWindow(nullptr, "プリント", client);
    EXPECT_TRUE(frame->Create());
    std::vector<int> commands;
    for (TWindow* child : frame->GetChildren())
      if (auto* bar = dynamic_cast<TControlBar*>(child))
        for (const TGadget* g : bar->Gadgets()) commands.push_back(g->GetId());
    return commands;
  }

  ScopedSettings settings;
  ScopedProgramState state;
  TempFolder clinic;
  ScopedModals modals;
  RpWindow* frame = nullptr;
  RpWindowCl* client = nullptr;
};

TEST_F(ClaimWindow, ElectronicClaimButtonsOnlyWhileElectronicClaimsAreEnabled) {
  ElectronicClaimsEnabled = 0;
  EXPECT_EQ(Open(), (std::vector<int>{224, 225, 232, 277, 299, 222, 302, 276}));
  delete frame;
  frame = nullptr;
  ElectronicClaimsEnabled = 1;
  EXPECT_EQ(Open(), (std::vector<int>{224, 225, 232, 277, 299, 296, 399, 300, 222, 302, 276}));
  EXPECT_EQ(std::string(frame->GetMessageBar()->GetText()), "レセプトの印刷をします。");
}

// On a screen of 1024 lines (a panel at the top) or a smaller one, the
// window opens inside the screen's free area, the page's scroll bar with it,
// and every button of its bar, ヘルプ the last, can be clicked.
TEST_F(ClaimWindow, OpensWithinTheScreenWithEveryButtonOnIt) {
  ElectronicClaimsEnabled = 1;
  for (const TRect area : {TRect{0, 27, 1280, 1024}, TRect{0, 0, 1920, 1080 - 48}, TRect{0, 0, 1024, 768}}) {
    SCOPED_TRACE(area.bottom);
    ScopedScreenFreeArea screen(area);
    Open();
    EXPECT_EQ(ExpectShownWithin(*frame, area), 11);
    delete frame;
    frame = nullptr;
  }
}

// Whatever the run's question switched, closing the window puts printing
// back as it was when the window opened.
TEST_F(ClaimWindow, ClosingPutsThePrintingSwitchBack) {
  Settings.printerdisable = 0;
  Open();
  EXPECT_EQ(client->AskMonthOnPaint, 1);
  Settings.printerdisable = 1;
  delete frame;
  frame = nullptr;
  EXPECT_EQ(Settings.printerdisable, 0);
}

// The month question on the window: Cancel closes it; OK keeps the month
// in the engine and in the status line.
TEST_F(ClaimWindow, MonthQuestionFillsTheEngineOrClosesTheWindow) {
  clock_source::ScopedPin today(2027, 1, 5);
  Open();
  modals.OnDialog(kMonthDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
  client->AskClaimMonth();
  EXPECT_EQ(client->Engine().State().Claim.YearMonth, 202612);
  EXPECT_NE(std::string(frame->GetMessageBar()->GetText()).find("2026年12月分"), std::string::npos);
  // Asked once only.
  client->AskClaimMonth();
}

}  // namespace
