// The program's own message boxes and dialogs, shown by the screen's runner
// on the offscreen platform and answered by pressing their buttons, as a
// person would.
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "tests/common/screen_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Pressed {
  QMessageBox::StandardButtons offered;
  bool found = false;
  std::vector<std::string> captions;  // the buttons' texts (UTF-8): yes, no, OK, cancel
  Qt::WindowFlags flags;
  std::string title;  // UTF-8
};

// Once the box is up (inside its own modal loop), notes which buttons it
// offers and presses one. Tries again on the next pass of the loop until the
// box is there; gives up after many passes so a box that never comes cannot
// hang the test.
void PressWhenShown(QMessageBox::StandardButton which, Pressed& pressed, int passesLeft = 10000) {
  QTimer::singleShot(0, [which, &pressed, passesLeft] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      pressed.found = true;
      pressed.offered = box->standardButtons();
      pressed.flags = box->windowFlags();
      pressed.title = box->windowTitle().toStdString();
      for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        if (QAbstractButton* button = box->button(b)) pressed.captions.push_back(button->text().toStdString());
      if (QAbstractButton* button = box->button(which)) button->click();
      else box->done(QMessageBox::Abort);  // not offered: closes the box all the same
      return;
    }
    if (passesLeft > 0) PressWhenShown(which, pressed, passesLeft - 1);
  });
}

// A box the program gives no caption carries the program's own, as the
// other boxes of the same run do; a caption of its own stays.
TEST(ScreenMessageBox, ABoxWithoutACaptionCarriesTheProgramsCaption) {
  const std::string before = ApplicationBoxCaption();
  SetApplicationBoxCaption("Ri vad IRODEZI");
  ScopedScreenRunner screen;
  for (const auto& [caption, title] : {std::pair<const char*, const char*>{"", "Ri vad IRODEZI"},
                                       {"送信", "送信"},
                                       {"Ri vad IRODEZI", "Ri vad IRODEZI"}}) {
    Pressed pressed;
    PressWhenShown(QMessageBox::Yes, pressed);
    EXPECT_EQ(MessageBox(nullptr, "連続ですか。", caption, MB_YESNO), IDYES);
    EXPECT_TRUE(pressed.found);
    EXPECT_EQ(pressed.title, sjis::ToUtf8(title)) << sjis::ToUtf8(caption);
  }
  SetApplicationBoxCaption(before.c_str());
}

TEST(ScreenMessageBox, EachButtonOfEachBoxTypeGivesItsOwnResult) {
  const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
  const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
  const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
  struct Case {
    unsigned flags;
    QMessageBox::StandardButtons offered;
    QMessageBox::StandardButton press;
    int result;
  } cases[] = {
      {MB_OK, QMessageBox::Ok, QMessageBox::Ok, IDOK},
      {MB_OK | MB_ICONSTOP, QMessageBox::Ok, QMessageBox::Ok, IDOK},
      {MB_OKCANCEL, okCancel, QMessageBox::Ok, IDOK},
      {MB_OKCANCEL, okCancel, QMessageBox::Cancel, IDCANCEL},
      {MB_YESNO, yesNo, QMessageBox::Yes, IDYES},
      {MB_YESNO | MB_ICONQUESTION, yesNo, QMessageBox::No, IDNO},
      {MB_YESNOCANCEL, yesNoCancel, QMessageBox::Yes, IDYES},
      {MB_YESNOCANCEL, yesNoCancel, QMessageBox::No, IDNO},
      {MB_YESNOCANCEL, yesNoCancel, QMessageBox::Cancel, IDCANCEL},
  };
  ScopedScreenRunner screen;
  for (const Case& c : cases) {
    Pressed pressed;
    PressWhenShown(c.press, pressed);
    EXPECT_EQ(MessageBox(nullptr, "このメモを消しますか。", "", c.flags), c.result)
        << "box type " << c.flags << ", button " << c.press;
    EXPECT_TRUE(pressed.found);
    EXPECT_EQ(pressed.offered, c.offered) << "box type " << c.flags;
  }
}

// The questions tell the clerk to press 「はい」「いいえ」「キャンセル」: the
// buttons say exactly that, with the letters that answer them underlined
// (shown "はい(Y)", "いいえ(N)"), and a box has no buttons to minimise or
// maximise it.
TEST(ScreenMessageBox, ButtonsSpeakTheWordsTheQuestionsNameAndTheBoxOnlyCloses) {
  const std::string yes = u8"はい(&Y)", no = u8"いいえ(&N)", ok = "OK", cancel = u8"キャンセル";
  struct Case {
    unsigned flags;
    std::vector<std::string> captions;
  } cases[] = {
      {MB_OK, {ok}},
      {MB_OKCANCEL, {ok, cancel}},
      {MB_YESNO | MB_ICONQUESTION, {yes, no}},
      {MB_YESNOCANCEL, {yes, no, cancel}},
  };
  ScopedScreenRunner screen;
  for (const Case& c : cases) {
    Pressed pressed;
    PressWhenShown(QMessageBox::Cancel, pressed);
    (void)MessageBox(nullptr, "本日付で印刷は「はい」日付空欄は「いいえ」中止は「キャンセル」", "", c.flags);
    ASSERT_TRUE(pressed.found);
    EXPECT_EQ(pressed.captions, c.captions) << "box type " << c.flags;
    EXPECT_FALSE(pressed.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << "box type " << c.flags;
    EXPECT_TRUE(pressed.flags & Qt::CustomizeWindowHint) << "box type " << c.flags;
    EXPECT_TRUE(pressed.flags & Qt::WindowCloseButtonHint) << "box type " << c.flags;
  }
}

// Once the box is up, types keys into it as the keyboard does: to the
// button that has the focus, from where what the button does not take goes
// on to the box.
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void TypeWhenShown(std::vector<Key> keys, bool& typed, int passesLeft = 10000) {
  QTimer::singleShot(0, [keys, &typed, passesLeft] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      typed = true;
      // The window manager makes a new box the active window (the offscreen
      // platform leaves that to us): Alt with a letter reaches it as it does
      // on a screen.
      QApplication::setActiveWindow(box);
      for (const Key& k : keys) {
        QWidget* focus = box->focusWidget();
        QTest::keyClick(focus ? focus : box, k.key, k.modifiers);
      }
      // A button a key has pressed is down until the box takes its click;
      // a box that no key answered is closed, so that the test goes on.
      bool answered = !box->isVisible();
      for (QAbstractButton* b : box->buttons()) answered = answered || b->isDown();
      if (!answered) {
        ADD_FAILURE() << "the keys did not answer the box";
        box->done(QMessageBox::Abort);
      }
      return;
    }
    if (passesLeft > 0) TypeWhenShown(keys, typed, passesLeft - 1);
  });
}

// A clerk answers a question from the keyboard: y and n (either case, with
// Alt or without) answer はい and いいえ, Enter the default はい, Esc cancels
// where there is a キャンセル. A letter that names no button leaves the box
// up, so the Enter after it still answers.
TEST(ScreenMessageBox, KeysYAndNAnswerAsEnterAndEscDo) {
  struct Case {
    unsigned flags;
    std::vector<Key> keys;
    int result;
  } cases[] = {
      {MB_YESNO, {{Qt::Key_Y}}, IDYES},
      {MB_YESNO, {{Qt::Key_N}}, IDNO},
      {MB_YESNO | MB_ICONQUESTION, {{Qt::Key_N, Qt::ShiftModifier}}, IDNO},
      {MB_YESNO, {{Qt::Key_Y, Qt::AltModifier}}, IDYES},
      {MB_YESNOCANCEL, {{Qt::Key_Y}}, IDYES},
      {MB_YESNOCANCEL, {{Qt::Key_N}}, IDNO},
      {MB_YESNO, {{Qt::Key_Return}}, IDYES},
      {MB_YESNOCANCEL, {{Qt::Key_Return}}, IDYES},
      {MB_YESNOCANCEL, {{Qt::Key_Escape}}, IDCANCEL},
      {MB_OKCANCEL, {{Qt::Key_Escape}}, IDCANCEL},
      {MB_OKCANCEL, {{Qt::Key_Return}}, IDOK},
      {MB_YESNO, {{Qt::Key_X}, {Qt::Key_N}}, IDNO},
      {MB_OK, {{Qt::Key_N}, {Qt::Key_Return}}, IDOK},
  };
  ScopedScreenRunner screen;
  for (const Case& c : cases) {
    bool typed = false;
    TypeWhenShown(c.keys, typed);
    EXPECT_EQ(MessageBox(nullptr, "外来管理加算を算定しますか。", "", c.flags), c.result)
        << "box type " << c.flags << ", first key " << c.keys.front().key;
    EXPECT_TRUE(typed);
  }
}

const int kPlainDialog = 9301;
const DialogTemplateRegistrar kPlainTemplate{{kPlainDialog, 120, 40, "ＭＳ ゴシック", 9, "確認",
    {
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 40, 20, 36, 14, 0},
        {1, ControlKind::Button, "OK", 80, 20, 36, 14, 0},
    }}};

// A dialog shows a title and a close button only, at the size its template
// gives: nothing to minimise, maximise or stretch.
TEST(ScreenDialog, ShowsOnlyTitleAndCloseAtItsTemplateSize) {
  ScopedScreenRunner screen;
  TDialog dialog(nullptr, kPlainDialog);
  bool seen = false;
  Qt::WindowFlags flags;
  QSize least, most;
  std::function<void(int)> look = [&](int passesLeft) {
    QTimer::singleShot(0, [&, passesLeft] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) {
        if (passesLeft > 0) look(passesLeft - 1);
        return;
      }
      seen = true;
      flags = w->windowFlags();
      least = w->minimumSize();
      most = w->maximumSize();
      static_cast<QDialog*>(w)->reject();  // the title bar's close button
    });
  };
  look(10000);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(least, most);
  EXPECT_EQ(least, dialog.GetWidget()->size());
}

}  // namespace
