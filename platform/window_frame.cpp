#include "platform/window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool HasNoFrame(const QWidget* w) {
  const Qt::WindowFlags flags = w->windowFlags();
  const Qt::WindowType type = w->windowType();
  return (flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The window manager frames a window the user cannot resize (a dialog)
// otherwise than one he can: no grip along its bottom edge.
enum FrameKind { kSizable, kFixedSize, kFrameKinds };

FrameKind KindOf(const QWidget* w) { return w->minimumSize() == w->maximumSize() ? kFixedSize : kSizable; }

// The frame the window manager last drew round a window of each kind.
struct SeenFrame {
  QMargins margins;
  bool seen = false;
};
SeenFrame g_seen[kFrameKinds];

// The frame the window manager tells it has drawn round the window, once it
// has mapped the window (_NET_FRAME_EXTENTS on an X server); none before,
// or where there is no such window manager.
xcb_connection_t* XConnection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::optional<QMargins> WindowManagerFrame(const QWidget* w) {
  xcb_connection_t* c = XConnection();
  if (!c || !w->testAttribute(Qt::WA_WState_Created) || !w->isVisible()) return std::nullopt;
  static xcb_atom_t extents = XCB_ATOM_NONE;
  if (extents == XCB_ATOM_NONE) {
    static const char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (atom) extents = atom->atom;
    std::free(atom);
    if (extents == XCB_ATOM_NONE) return std::nullopt;
  }
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, static_cast<xcb_window_t>(w->winId()), extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  std::optional<QMargins> frame;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));  // left, right, top, bottom
    frame = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  }
  std::free(reply);
  return frame;
}

bool OnX11() { return XConnection() != nullptr; }

// The frame as Qt has it: on an X server Qt reads it once and may keep a
// frame of nothing read before the window was framed; elsewhere (the
// offscreen platform) it is the frame there is.
QMargins QtFrame(const QWidget* w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The window's own frame once it is known: on an X server as the window
// manager tells it, elsewhere as Qt has it.
std::optional<QMargins> KnownFrame(const QWidget* w) {
  if (OnX11()) return WindowManagerFrame(w);
  if (w->frameGeometry() == w->geometry()) return std::nullopt;
  return QtFrame(w);
}

bool FrameKnown(const QWidget* w) { return KnownFrame(w).has_value(); }

// Puts the frame's corner at x, y for a window whose frame is frame.
// Qt places a window by the frame it has for it, which on an X server may
// still be nothing: the inside goes where that frame puts it.
void MoveCorner(QWidget* w, int x, int y, const QMargins& frame) {
  const QMargins qt = QtFrame(w);
  w->move(x + frame.left() - qt.left(), y + frame.top() - qt.top());
}

// The window's own frame once it is known; before, the frame its kind of
// window was last seen with (on a window shown now, or before), else one
// of the other kind (the title bar and sides are the same).
QMargins FrameOf(const QWidget* w) {
  if (HasNoFrame(w)) return {};
  const FrameKind kind = KindOf(w);
  if (const std::optional<QMargins> own = KnownFrame(w)) {
    g_seen[kind] = {*own, true};
    return *own;
  }
  if (!g_seen[kind].seen)
    for (const QWidget* other : QApplication::topLevelWidgets()) {
      if (other == w || !other->isVisible() || HasNoFrame(other) || KindOf(other) != kind) continue;
      if (const std::optional<QMargins> theirs = KnownFrame(other)) {
        g_seen[kind] = {*theirs, true};
        break;
      }
    }
  if (g_seen[kind].seen) return g_seen[kind].margins;
  for (const SeenFrame& other : g_seen)
    if (other.seen) return other.margins;
  return {};
}

void SizeInside(QWidget* w, int width, int height, const QMargins& frame) {
  const QSize inside(std::max(1, width - frame.left() - frame.right()),
                     std::max(1, height - frame.top() - frame.bottom()));
  if (inside == w->size()) return;
  if (KindOf(w) == kFixedSize) w->setFixedSize(inside);
  else w->resize(inside);
}

// The frame a window was read with while neither its own frame was known
// nor a size asked of it: what the program knows of such a window is its
// inside, and a size it asks next is reckoned from that reading.
class ReadWithFrame : public QObject {
public:
  ReadWithFrame(QWidget* w, const QMargins& m) : QObject(w), frame(m) { setObjectName(kName); }
  static ReadWithFrame* Of(const QWidget* w) {
    return w->findChild<ReadWithFrame*>(kName, Qt::FindDirectChildrenOnly);
  }
  static void Remember(QWidget* w, const QMargins& frame) {
    if (ReadWithFrame* read = Of(w)) read->frame = frame;
    else new ReadWithFrame(w, frame);
  }
  // The frame of the reading, which the next size asked takes up.
  static std::optional<QMargins> Take(QWidget* w) {
    ReadWithFrame* read = Of(w);
    if (!read) return std::nullopt;
    const QMargins frame = read->frame;
    read->setParent(nullptr);
    delete read;
    return frame;
  }

  QMargins frame;

private:
  static constexpr const char* kName = "mokReadWithFrame";
};

// The outer rectangle asked for a window whose own frame is not known yet:
// it is the window's rectangle until the frame arrives, and then the
// inside is sized so that the frame has that size and, for a window the
// program placed, the frame's corner put at the asked place. (Qt takes a
// place given before the window was made on the screen for its frame's,
// but one given to a window made and not yet framed for its inside's.)
// A size reckoned from a reading of the window is the inside that reading
// and the size imply: the window keeps it, and its frame is what it is, so
// that a window read and put back a line taller is a line taller, whatever
// frame was taken for it before its own was known.
class AskedOuter : public QObject {
public:
  AskedOuter(QWidget* w, const TRect& asked, bool isPlaced, const std::optional<QMargins>& readWith)
      : QObject(w), outer(asked), placed(isPlaced), reckoned(readWith) {
    setObjectName(kName);
    w->installEventFilter(this);
  }
  static AskedOuter* Of(const QWidget* w) { return w->findChild<AskedOuter*>(kName, Qt::FindDirectChildrenOnly); }

  // Once the window's own frame is known: the asked size, by its inside.
  static void Settle(QWidget* w) {
    AskedOuter* asked = Of(w);
    if (!asked || !FrameKnown(w)) return;
    const TRect outer = asked->outer;
    const bool placed = asked->placed;
    const std::optional<QMargins> reckoned = asked->reckoned;
    w->removeEventFilter(asked);
    asked->setParent(nullptr);
    asked->deleteLater();
    const QMargins frame = FrameOf(w);
    SizeInside(w, outer.Width(), outer.Height(), reckoned.value_or(frame));
    if (placed && w->geometry().topLeft() != QPoint(outer.left + frame.left(), outer.top + frame.top()))
      MoveCorner(w, outer.left, outer.top, frame);
  }

  TRect outer;
  bool placed;
  std::optional<QMargins> reckoned;  // the frame of the reading the size was reckoned from

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Paint:
      case QEvent::UpdateRequest:
      case QEvent::WindowActivate:
      case QEvent::ActivationChange:
      case QEvent::WindowStateChange:
        if (watched == parent()) Settle(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
    return false;
  }

private:
  static constexpr const char* kName = "mokAskedOuter";
};

void Ask(QWidget* w, const TRect& outer, bool placed, const std::optional<QMargins>& readWith) {
  if (AskedOuter* asked = AskedOuter::Of(w)) {
    asked->outer = outer;
    asked->placed = asked->placed || placed;
  } else {
    new AskedOuter(w, outer, placed, readWith);
  }
}

// Sizes the whole window; placed: the program has put its frame's corner
// at outer's.
void AskOuter(QWidget* w, const TRect& outer, bool placed) {
  if (HasNoFrame(w)) {
    SizeInside(w, outer.Width(), outer.Height(), {});
    return;
  }
  AskedOuter::Settle(w);
  // A size asked after the window was read is reckoned with the frame the
  // reading took (sizes asked since, from readings of the asked rectangle,
  // with the same).
  std::optional<QMargins> reckoned = ReadWithFrame::Take(w);
  if (const AskedOuter* asked = AskedOuter::Of(w)) reckoned = asked->reckoned;
  if (FrameKnown(w)) reckoned.reset();  // the window's own frame goes round the size asked
  SizeInside(w, outer.Width(), outer.Height(), reckoned.value_or(FrameOf(w)));
  if (!FrameKnown(w)) Ask(w, outer, placed, reckoned);
}

TRect RectOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

TRect OuterRectOf(QWidget* w) {
  if (HasNoFrame(w)) return RectOf(w->geometry());
  AskedOuter::Settle(w);
  if (const AskedOuter* asked = AskedOuter::Of(w)) return asked->outer;
  if (const std::optional<QMargins> own = KnownFrame(w)) {
    delete ReadWithFrame::Of(w);
    return RectOf(w->geometry().marginsAdded(*own));
  }
  const QMargins frame = FrameOf(w);
  ReadWithFrame::Remember(w, frame);
  // Never placed nor framed: where Qt has it, with the frame it will get.
  const QRect f = w->frameGeometry();
  return {f.left(), f.top(), f.left() + f.width() + frame.left() + frame.right(),
          f.top() + f.height() + frame.top() + frame.bottom()};
}

void PlaceOuterRect(QWidget* w, const TRect& outer) {
  MoveOuterTo(w, outer.left, outer.top);
  AskOuter(w, outer, true);
}

void MoveOuterTo(QWidget* w, int x, int y) {
  // Qt places a window not yet made on the screen by its frame's corner,
  // and one made by its inside: that goes where the frame it has, or the
  // one it is taken to get, puts it.
  if (!HasNoFrame(w) && w->testAttribute(Qt::WA_WState_Created)) MoveCorner(w, x, y, FrameOf(w));
  else w->move(x, y);
  if (AskedOuter* asked = AskedOuter::Of(w)) {
    asked->outer = {x, y, x + asked->outer.Width(), y + asked->outer.Height()};
    asked->placed = true;
  }
}

void SizeOuterRect(QWidget* w, int width, int height) {
  const AskedOuter* asked = AskedOuter::Of(w);
  const QPoint at = asked ? QPoint(asked->outer.left, asked->outer.top) : w->frameGeometry().topLeft();
  AskOuter(w, {at.x(), at.y(), at.x() + width, at.y() + height}, false);
}

