// The scroll position of a window, in units: the window's Paint draws in
// scrolled coordinates (the layer moves the DC's origin), and hit-testing
// adds XPos * XUnit and YPos * YUnit itself.
#pragma once

class TWindow;

class TScroller {
public:
  TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);

  void SetRange(long xRange, long yRange);
  // Clamped to 0..range; repaints the window when the position changes.
  void ScrollTo(long x, long y);

  TWindow* Window;
  int XUnit, YUnit;
  long XRange, YRange;
  long XPos = 0, YPos = 0;
};
