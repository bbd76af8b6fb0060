// Platform internals: the Qt widget of a plain window and the members of
// TWindow that the widgets of platform/ call back into.
#pragma once

#include "platform/dc.h"
#include "platform/window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <mutex>

class QScrollBar;

// Posted messages, timers and cross-thread repaint requests arrive here, on
// the user-interface thread. It dies with its window, and Qt drops whatever
// was still queued for it.
class WindowMailbox : public QObject {
public:
  explicit WindowMailbox(TWindow* w) : window(w) {}
  TWindow* window;

protected:
  void timerEvent(QTimerEvent* e) override;
};

struct TWindow::Impl {
  TWindow* parent = nullptr;
  std::vector<TWindow*> children;
  std::string caption;
  QPointer<QWidget> widget;
  bool created = false;
  bool closed = false;
  bool defaultProcessing = false;
  WindowMailbox* mailbox = nullptr;
  std::mutex mailboxLock;  // RequestRepaint may come from another thread
  std::map<int, unsigned> timers;  // Qt's timer id -> the window's timer id
  std::unique_ptr<TFont> font;     // SetWindowFont's, or none
  int paints = 0;                  // times Paint ran
  bool invalid = false;            // invalidated since it last painted
};

class WindowEvents {
public:
  // Mouse presses of any window's widget; true when the press was taken
  // (the widget must not see it).
  static bool MousePress(TWindow* w, QObject* widget, QEvent* e);
  static void PaintWidget(TWindow* w, QWidget* widget, const QRect& rect);
  static void ClearDefault(TWindow* w) { w->impl_->defaultProcessing = false; }
  static bool WantsDefault(TWindow* w) { return w->impl_->defaultProcessing; }
};

// The surface of a plain window (a client, a frame without decoration).
class WindowWidget : public QWidget {
public:
  WindowWidget(TWindow* owner, QWidget* parent);
  TWindow* owner;
  // Frames keep their scroll position without bars over their decorations.
  bool showScrollBars = true;
  // Brings the bars (made on first need) in line with the window's scroller:
  // on resize, and whenever the scroller's range or position changes.
  void SyncScrollBars();

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
};
