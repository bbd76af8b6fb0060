#include "platform/window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The frame last seen round a decorated window: the window manager draws
// the same one round every window of the program, so a window not shown yet
// is taken to get it too (while no window of the program shows one now).
QMargins g_lastFrame;

bool HasNoFrame(const QWidget* w) {
  const Qt::WindowFlags flags = w->windowFlags();
  const Qt::WindowType type = w->windowType();
  return (flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The window's own frame, or nothing while the window manager has not drawn
// it yet.
QMargins OwnFrame(const QWidget* w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  if (f == g) return {};
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

bool FrameKnown(const QWidget* w) { return w->frameGeometry() != w->geometry(); }

bool FramedAndShown(const QWidget* w) { return w && w->isVisible() && !HasNoFrame(w) && FrameKnown(w); }

QMargins FrameOf(const QWidget* w) {
  if (HasNoFrame(w)) return {};
  if (FrameKnown(w)) return g_lastFrame = OwnFrame(w);
  // Not drawn yet: it will get the frame the program's other windows have,
  // its owner's first.
  const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  if (FramedAndShown(owner)) return g_lastFrame = OwnFrame(owner);
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != w && FramedAndShown(other)) return g_lastFrame = OwnFrame(other);
  return g_lastFrame;
}

void SizeInside(QWidget* w, const TRect& outer, const QMargins& frame) {
  w->resize(std::max(1, outer.Width() - frame.left() - frame.right()),
            std::max(1, outer.Height() - frame.top() - frame.bottom()));
}

// Waits for the window manager's frame of a window placed before it had
// one, and sizes the window so that its frame has the size asked for.
class FrameWatch : public QObject {
public:
  FrameWatch(QWidget* w, const TRect& outer) : QObject(w), window_(w), outer_(outer) {
    w->installEventFilter(this);
  }
  static constexpr const char* kName = "mokFrameWatch";

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WinIdChange:
        break;
      default:
        return false;
    }
    if (watched != window_ || !window_ || !FrameKnown(window_)) return false;
    const QRect f = window_->frameGeometry();
    if (f.width() != outer_.Width() || f.height() != outer_.Height()) SizeInside(window_, outer_, FrameOf(window_));
    else (void)FrameOf(window_);  // keep the frame for the windows shown after it
    window_->removeEventFilter(this);
    deleteLater();
    return false;
  }

private:
  QPointer<QWidget> window_;
  TRect outer_;
};

void ForgetWatch(QWidget* w) {
  for (QObject* child : w->children())
    if (child->objectName() == FrameWatch::kName) {
      w->removeEventFilter(child);
      child->deleteLater();
    }
}

}  // namespace

TRect OuterRectOf(const QWidget* w) {
  const QRect f = w->frameGeometry();
  if (HasNoFrame(w) || FrameKnown(w)) return {f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
  const QMargins frame = FrameOf(w);
  return {f.left(), f.top(), f.left() + f.width() + frame.left() + frame.right(),
          f.top() + f.height() + frame.top() + frame.bottom()};
}

void PlaceOuterRect(QWidget* w, const TRect& outer) {
  ForgetWatch(w);
  // A window's position is its frame's corner, as Qt places windows.
  w->move(outer.left, outer.top);
  SizeInside(w, outer, FrameOf(w));
  if (HasNoFrame(w) || FrameKnown(w)) return;
  auto* watch = new FrameWatch(w, outer);
  watch->setObjectName(FrameWatch::kName);
}
