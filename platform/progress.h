// A long run on the user-interface thread (the monthly receipt run, the
// claim run, the month change) holds the thread until it ends. Between its
// steps it lets the screen catch up at the screen's own pace: windows
// repaint what changed (a box just answered no longer stands on them) and
// the window system's requests are answered, so the program never looks
// hung. The user's input waits for the run's end: a click meanwhile must not
// start a second command inside the first.
#pragma once

#include <string>

class TMessageBar;
class TWindow;

namespace progress {

// Whether a new frame is due: once a pace (about 30 ms, the screen's pace)
// has gone by since the last one. A run asks before it does the work a
// frame needs (putting its latest receipt on the page), so a run of
// thousands of steps draws tens of frames a second, never one a step.
bool Due();
// Lets every window repaint and the window system be answered, without
// taking the user's input; starts the next pace.
void LetWindowsRepaint();

// The pace in milliseconds; 0 makes every step a frame (tests, which
// count paints instead of waiting for time to pass). Returns the pace
// before.
int SetPace(int milliseconds);

// Sets the pace for a scope.
class ScopedPace {
public:
  explicit ScopedPace(int milliseconds) : before_(SetPace(milliseconds)) {}
  ~ScopedPace() { SetPace(before_); }
  ScopedPace(const ScopedPace&) = delete;
  ScopedPace& operator=(const ScopedPace&) = delete;

private:
  int before_;
};

// A long run's place in the status line of its window's frame (the main
// window's, for a run without a window of its own): shown as the pace
// allows, the screen let catch up; the line's own text is put back when the
// run is over.
class StatusLine {
public:
  explicit StatusLine(TWindow* window);
  ~StatusLine();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;
  // The place when a frame is due.
  void Step(const std::string& where);
  // The place now (an empty one leaves the line as it is), and the screen
  // let catch up.
  void Show(const std::string& where);

private:
  TMessageBar* bar_ = nullptr;
  std::string before_;
};

}  // namespace progress
