// The font dialog: shown by the screen's runner on the offscreen platform
// and worked as a person would, and answered by a test's driver.
#include "platform/choose_font.h"
#include "platform/modal_driver.h"
#include "tests/common/screen_runner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The dialog starts from the face (shown as the face installed for it), the
// height and the colour given; OK gives what was picked, in the program's
// face names and screen pixels; Cancel leaves the choice as it was.
TEST(ScreenFontDialog, StartsFromTheChoiceAndGivesWhatWasPicked) {
  ScopedScreenRunner screen;
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    FontChoice choice{"ＭＳ 明朝", RGB(255, 0, 0), 20};
    std::string startFamily;
    double startPoints = 0;
    QVariant startColor;
    bool shown = false;
    WhenModalShown(
        [&](QWidget* w) {
          auto* fonts = w->findChild<QFontDialog*>();
          auto* colors = w->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
          auto* buttons = w->findChild<QDialogButtonBox*>();
          if (!fonts || !colors || !buttons) {
            w->close();
            return;
          }
          startFamily = fonts->currentFont().family().toStdString();
          startPoints = fonts->currentFont().pointSizeF();
          startColor = colors->currentData();
          QFont picked(QStringLiteral("IPAGothic"));
          picked.setPointSizeF(12);
          fonts->setCurrentFont(picked);
          colors->setCurrentIndex(colors->findData(QVariant::fromValue(RGB(0, 0, 255))));
          buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        },
        shown);
    TChooseFontDialog dialog(nullptr, choice);
    EXPECT_EQ(dialog.Execute(), accept ? IDOK : IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_EQ(startFamily, "IPAMincho");
    EXPECT_NEAR(startPoints, 15.0, 0.01);  // 20 pixels at 96 dots an inch
    EXPECT_EQ(startColor.value<COLORREF>(), RGB(255, 0, 0));
    if (accept) {
      EXPECT_EQ(choice.face, "ＭＳ ゴシック");
      EXPECT_EQ(choice.height, 16);
      EXPECT_EQ(choice.color, RGB(0, 0, 255));
    } else {
      EXPECT_EQ(choice.face, "ＭＳ 明朝");
      EXPECT_EQ(choice.height, 20);
      EXPECT_EQ(choice.color, RGB(255, 0, 0));
    }
  }
}

// One Esc, wherever the focus stands in the dialog, is キャンセル: the face,
// style and size lists are Qt's own dialog inside ours, and must not take
// the key for themselves.
TEST(ScreenFontDialog, OneEscCancels) {
  ScopedScreenRunner screen;
  FontChoice choice{"ＭＳ 明朝", RGB(255, 0, 0), 20};
  bool shown = false, closedByOne = false, listsStayed = false;
  WhenModalShown(
      [&](QWidget* w) {
        auto* fonts = w->findChild<QFontDialog*>();
        auto* buttons = w->findChild<QDialogButtonBox*>();
        if (!fonts || !buttons) {
          w->close();
          return;
        }
        QWidget* inside = fonts->focusWidget() ? fonts->focusWidget() : fonts->findChild<QAbstractItemView*>();
        ASSERT_NE(inside, nullptr);
        inside->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(inside, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(inside, &release);
        closedByOne = !w->isVisible();
        listsStayed = fonts->isVisible() || closedByOne;
        // Left open, the dialog is closed here so that the test ends.
        if (!closedByOne) buttons->button(QDialogButtonBox::Cancel)->click();
      },
      shown);
  EXPECT_EQ(TChooseFontDialog(nullptr, choice).Execute(), IDCANCEL);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(closedByOne) << "one Esc left the dialog open";
  EXPECT_TRUE(listsStayed) << "the Esc hid the font lists";
  EXPECT_EQ(choice.face, "ＭＳ 明朝");
  EXPECT_EQ(choice.height, 20);
}

// Under a test's driver the dialog is answered by the script; one that no
// step answers is a failure, and changes nothing.
TEST(ScriptedFontDialog, AnsweredByTheScriptOrAFailure) {
  ModalDriver modals;
  FontChoice choice{"ＭＳ ゴシック", RGB(0, 0, 0), 13};
  modals.OnFontDialog([](FontChoice& f) {
    f.height = 18;
    return IDCANCEL;
  });
  EXPECT_EQ(TChooseFontDialog(nullptr, choice).Execute(), IDCANCEL);
  EXPECT_EQ(choice.height, 13);
  EXPECT_EQ(TChooseFontDialog(nullptr, choice).Execute(), IDCANCEL);
  ASSERT_EQ(modals.Failures().size(), 1u);
  EXPECT_EQ(modals.Failures()[0], "unscripted font dialog");
}

}  // namespace
