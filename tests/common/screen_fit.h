// A screen of a given size for one test, and the check that a frame shown on
// it lies inside it with every tool-bar button where the pointer can reach.
#pragma once

#include "platform/control_bar.h"
#include "platform/frame_window.h"
#include "platform/gadget.h"

#include <QApplication>
#include <gtest/gtest.h>

class ScopedScreenFreeArea {
public:
  explicit ScopedScreenFreeArea(const TRect& area) { SetScreenFreeArea(&area); }
  ~ScopedScreenFreeArea() { SetScreenFreeArea(nullptr); }
  ScopedScreenFreeArea(const ScopedScreenFreeArea&) = delete;
  ScopedScreenFreeArea& operator=(const ScopedScreenFreeArea&) = delete;
};

inline bool Inside(const TRect& inner, const TRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.Width() > 0 && inner.Height() > 0;
}

inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// The frame, shown, lies in area, its client inside it, and each button of
// its bars inside its bar; the number of buttons seen.
inline int ExpectShownWithin(TDecoratedFrame& frame, const TRect& area) {
  frame.Show(SW_SHOWNORMAL);
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  const TRect f = frame.GetWindowRect();
  EXPECT_TRUE(Inside(f, area)) << f << " on " << area;
  int buttons = 0;
  for (TWindow* child : frame.GetChildren()) {
    if (child == frame.GetClientWindow()) {
      EXPECT_TRUE(Inside(child->GetWindowRect(), f)) << "client " << child->GetWindowRect() << " in " << f;
      EXPECT_GT(child->GetWindowRect().Height(), 100);
    }
    auto* bar = dynamic_cast<TControlBar*>(child);
    if (!bar) continue;
    const TRect b = bar->GetWindowRect();
    EXPECT_TRUE(Inside(b, f)) << "bar " << b << " in " << f;
    for (const TGadget* g : bar->Gadgets()) {
      const TRect r = g->GetBounds();
      const TRect onScreen{b.left + r.left, b.top + r.top, b.left + r.right, b.top + r.bottom};
      EXPECT_TRUE(Inside(onScreen, b)) << "button " << g->GetId() << " " << onScreen << " in " << b;
      ++buttons;
    }
  }
  return buttons;
}
