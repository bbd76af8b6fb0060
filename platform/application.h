// TApplication: the program object. Run() makes the main window through
// InitMainWindow, creates and shows it and runs the event loop until the main
// window closes; the loop's result is the program's exit code.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TFrameWindow;
class TWindow;

class TApplication {
public:
  explicit TApplication(const char* name);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The application of the program, or null.
  static TApplication* Current();

  const char* GetName() const { return name_.c_str(); }
  virtual void InitMainWindow();
  // The application owns the main window from here on.
  void SetMainWindow(TFrameWindow* window);
  TFrameWindow* GetMainWindow() const { return mainWindow_; }

  // Returns the exit code. A main window closed while it is made (in its
  // constructor or its SetupWindow) ends the run without showing it.
  int Run();

  // Ends the event loop in an orderly way with this exit code (closing the
  // main window does this with the code it was closed with).
  void Quit(int exitCode);

  // Platform internals.
  void ForgetMainWindow() { mainWindow_ = nullptr; }

private:
  std::string name_;
  TFrameWindow* mainWindow_ = nullptr;
  int exitCode_ = 0;
  bool quitRequested_ = false;
  bool running_ = false;
  struct QtApp;
  std::unique_ptr<QtApp> qtApp_;
};

// Runs task once the event loop has handled everything queued so far (for
// the scripted runner, which acts between a person's steps).
void PostIdleTask(std::function<void()> task);
// Runs task once the event loop has nothing left to deliver: a window a step
// showed has been exposed and painted, and what its paint posted (a question
// asked once the window is seen) has run. For the scripted runner, whose next
// step and whose check that every scripted box came must see what a person
// would have seen by then, on a machine of any speed.
void PostSettledTask(std::function<void()> task);
// Runs task once milliseconds have passed, the program's timers and posted
// work running meanwhile.
void PostDelayedTask(int milliseconds, std::function<void()> task);

// The system's sound for a box of this kind (MB_ICONQUESTION, MB_OK, ...).
// Safe from any thread: the sound is made on the user-interface thread.
void MessageBeep(unsigned type);

// Ends the program at once with this exit code, from anywhere (a missing
// table file at start-up). Output buffers are flushed; nothing else runs.
[[noreturn]] void EndProgramNow(int exitCode);
// A tool that drives the program (mok-script) learns of such an end here; the
// hook runs just before the process ends and may end it itself.
void SetEndProgramHook(void (*hook)(int exitCode));
