// TWindow: the base of every window, frame, dialog and control of the
// program. It owns its children (a parent's destructor deletes the children
// it still has), dispatches messages through its class's response table with
// fallback to the bases' tables, and draws through TDC. The Qt widget that
// shows it is made by Create() and is never seen by the program's code.
#pragma once

#include "platform/response_table.h"
#include "platform/win_types.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;
class TDC;
struct TFont;
class TScroller;

struct TWindowAttr {
  unsigned Style = 0;
  // Pixels; 0 width or height: the layer picks. A top-level window's are its
  // outer rectangle, the window manager's frame included, as GetWindowRect's.
  int X = 0, Y = 0, W = 0, H = 0;
  int Id = 0;
  int AccelTable = 0;  // resource id of the accelerator table, 0 for none
};

// While set, timers that windows start run on no clock: they fire only
// through TWindow::FireTimer. Tests and the scripted runner set it, so that
// nothing happens between their steps that they did not ask for.
void SetTimersManual(bool manual);

class TWindow {
public:
  explicit TWindow(TWindow* parent = nullptr, const char* title = nullptr);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  static const ResponseTable& ClassResponseTable();
  virtual const ResponseTable& GetResponseTable() const { return ClassResponseTable(); }

  // ---- life cycle
  // Makes the window's widget and runs SetupWindow. False when it cannot be
  // made (a dialog without a template) or was closed before it was made.
  virtual bool Create();
  bool IsCreated() const;
  // The base set-up creates the children that are not yet created.
  virtual void SetupWindow();
  virtual void CleanupWindow();
  virtual bool CanClose();
  // Closes when CanClose agrees: CleanupWindow, then the widget goes away.
  // Closing the application's main window ends the application with retVal.
  // A window closed before it was created is never created.
  virtual void CloseWindow(int retVal = 0);
  void Destroy(int retVal = 0);
  bool IsClosed() const;

  // ---- messages
  // Runs the handler at once (the class's table, then the bases', then the
  // default behaviour).
  LRESULT SendMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT Send(const Message& m);
  // Queues the message; it runs after the current handler returns.
  void PostMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Finds a handler for m and runs it; false when no table row takes it.
  // A frame overrides this to offer commands to its client.
  virtual bool Dispatch(const Message& m, LRESULT* result);
  // Inside a mouse or key handler of a control: let the control do what it
  // would do without the handler.
  void DefaultProcessing();

  // ---- painting
  virtual void Paint(TDC& dc, bool erase, const TRect& rect);
  void Invalidate(bool erase = true);
  // Safe from any thread: the repaint happens on the user-interface thread.
  // Does nothing once the window is gone.
  void RequestRepaint(bool erase = true);
  // Paints now what was invalidated since the window last painted, without
  // waiting for the event loop (a long run between two of its steps).
  void UpdateWindow();
  // How many times the window has painted: a test sees by it that the
  // screen caught up, without waiting for any time to pass.
  int PaintCount() const;

  // ---- mouse, timers
  virtual void EvLButtonDown(unsigned modKeys, const TPoint& point);
  virtual void EvRButtonDown(unsigned modKeys, const TPoint& point);
  virtual void EvTimer(unsigned timerId);
  bool SetTimer(unsigned timerId, unsigned milliseconds);
  bool KillTimer(unsigned timerId);
  bool HasTimer(unsigned timerId) const;
  // Delivers a running timer now, as if its time had come; false when the
  // window has no such timer.
  bool FireTimer(unsigned timerId);

  // ---- appearance and place
  void Show(int cmdShow = SW_SHOW);
  bool IsWindowVisible() const;
  void SetCaption(const char* sjisText);
  const char* GetCaption() const;
  void SetWindowText(const char* sjisText) { SetCaption(sjisText); }
  int GetWindowText(char* buffer, int size) const;
  // The colour behind a window's own painting (a client's background).
  void SetBkgndColor(COLORREF color);
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetFocus();
  bool HasFocus() const;
  // The font the window shows its texts in; the window keeps its own copy
  // (set before Create, it applies when the widget is made). Null until one
  // is given.
  void SetWindowFont(const TFont& font, bool redraw = true);
  const TFont* GetWindowFont() const;
  // Screen coordinates. A top-level window's rectangle is its outer one, the
  // window manager's frame included, for creating (Attr), GetWindowRect,
  // MoveWindow and MoveTo alike: a window put back where it was read neither
  // moves nor grows, before its frame is drawn as after (platform/README.md).
  TRect GetWindowRect() const;
  TRect GetClientRect() const;
  void MoveWindow(int x, int y, int w, int h, bool repaint = true);
  // Moves to x, y (screen) keeping the size.
  void MoveTo(int x, int y);

  // ---- family
  TWindow* GetParent() const;
  // Moves the window under another parent (a frame takes its client this way).
  void SetParent(TWindow* parent);
  const std::vector<TWindow*>& GetChildren() const;
  int GetId() const { return Attr.Id; }
  // The most derived class's name ("MokWindow"), for records of boxes.
  std::string GetClassName() const;

  TWindowAttr Attr;
  TScroller* Scroller = nullptr;  // owned; set by the window's constructor

  // ---- platform internals
  QWidget* GetWidget() const;

protected:
  // Makes the widget that shows this window inside parentWidget (null for a
  // top-level window). The default is a plain painting surface.
  virtual QWidget* CreateWidget(QWidget* parentWidget);
  // What happens when no table row takes a message.
  virtual LRESULT DefaultMessage(const Message& m);
  // Lets a widget made elsewhere (a dialog's control) show this window.
  void AttachWidget(QWidget* widget);

private:
  friend class WindowEvents;
  struct Impl;
  std::unique_ptr<Impl> impl_;

public:
  Impl& Internals() const { return *impl_; }
};
