#include "platform/scroller.h"

#include "platform/window.h"

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window), XUnit(xUnit), YUnit(yUnit), XRange(xRange), YRange(yRange) {}

void TScroller::SetUnits(int xUnit, int yUnit) {
  XUnit = xUnit;
  YUnit = yUnit;
  if (Window) Window->Invalidate();
}

void TScroller::SetRange(long xRange, long yRange) {
  XRange = xRange < 0 ? 0 : xRange;
  YRange = yRange < 0 ? 0 : yRange;
  ScrollTo(XPos, YPos);
}

void TScroller::ScrollTo(long x, long y) {
  x = x < 0 ? 0 : (x > XRange ? XRange : x);
  y = y < 0 ? 0 : (y > YRange ? YRange : y);
  if (x == XPos && y == YPos) return;
  XPos = x;
  YPos = y;
  if (Window) Window->Invalidate();
}
