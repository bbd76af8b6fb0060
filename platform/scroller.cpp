/*
 * Keeps a window's scroll position inside its range, and updates the window and its bars when
 * either changes.
 */
#include "platform/scroller.h"

#include "platform/window_events.h"

namespace {
// The bars show a new range or position at once, not at the next paint.
void ShowOnBars(TWindow* window) {
  if (auto* w = window ? dynamic_cast<WindowWidget*>(window->GetWidget()) : nullptr) w->SyncScrollBars();
}
}  // namespace

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window), XUnit(xUnit), YUnit(yUnit), XRange(xRange), YRange(yRange) {}

void TScroller::SetRange(long xRange, long yRange) {
  XRange = xRange < 0 ? 0 : xRange;
  YRange = yRange < 0 ? 0 : yRange;
  // Pulls in a position the new range no longer covers: 80 becomes 50 when the range shrinks to
  // 50. ScrollTo returns early if nothing moved, hence the separate ShowOnBars.
  ScrollTo(XPos, YPos);
  ShowOnBars(Window);
}

void TScroller::ScrollTo(long x, long y) {
  x = x < 0 ? 0 : (x > XRange ? XRange : x);
  y = y < 0 ? 0 : (y > YRange ? YRange : y);
  if (x == XPos && y == YPos) return;
  XPos = x;
  YPos = y;
  if (Window) Window->Invalidate();
  ShowOnBars(Window);
}
