// The program's own message boxes, shown on the offscreen platform and
// answered by pressing their buttons, as a person would.
#include "platform/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The screen runner in force for a scope, above the test's strict driver.
class ScopedScreenRunner {
public:
  ScopedScreenRunner() : previous_(InstallModalRunner(&ScreenModalRunner())) {}
  ~ScopedScreenRunner() { InstallModalRunner(previous_); }

private:
  ModalRunner* previous_;
};

struct Pressed {
  QMessageBox::StandardButtons offered;
  bool found = false;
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
      if (QAbstractButton* button = box->button(which)) button->click();
      else box->done(QMessageBox::Abort);  // not offered: closes the box all the same
      return;
    }
    if (passesLeft > 0) PressWhenShown(which, pressed, passesLeft - 1);
  });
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

}  // namespace
