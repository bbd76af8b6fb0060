// The program's own modal runner (real boxes, real modal loops) in force for
// a scope, above the test's strict driver, and a way to act on a modal
// window once it is up: tests that type into a box or a dialog as a person
// would.
#pragma once

#include "platform/modal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class ScopedScreenRunner {
public:
  ScopedScreenRunner() : previous_(InstallModalRunner(&ScreenModalRunner())) {}
  ~ScopedScreenRunner() { InstallModalRunner(previous_); }
  ScopedScreenRunner(const ScopedScreenRunner&) = delete;
  ScopedScreenRunner& operator=(const ScopedScreenRunner&) = delete;

private:
  ModalRunner* previous_;
};

// Once the innermost modal window is shown (inside its own modal loop), runs
// act on it, once. Looks again on each pass of the loop until it is there and
// gives up after many passes, so that a window that never comes cannot hang
// the test; found tells whether it came.
inline void WhenModalShown(std::function<void(QWidget*)> act, bool& found, int passesLeft = 10000) {
  QTimer::singleShot(0, [act, &found, passesLeft] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible()) {
      found = true;
      act(w);
      return;
    }
    if (passesLeft > 0) WhenModalShown(act, found, passesLeft - 1);
  });
}
