/*
 * Implements the base window on top of Qt: a TWindow holds the program's state and talks in
 * message numbers, while a QWidget, made only by Create, does the drawing and takes the input. Qt
 * events are turned into messages that pass through SendMessage to Send, which tries the class's
 * response table first and DefaultMessage after it. Parents own their children, so creating,
 * closing and deleting all walk down the tree. A QObject mailbox per window receives timer ticks
 * and queued calls, and lives until the destructor. Once destroyed, a window stays closed and
 * cannot be created again.
 */
#include "platform/window.h"

#include "platform/application.h"
#include "platform/frame_window.h"
#include "platform/qt_bridge.h"
#include "platform/scroller.h"
#include "platform/window_events.h"
#include "platform/window_frame.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {
const char* kWindowProperty = "mokWindow";

// Going through unsigned keeps the low 16 bits of a negative coordinate: x = -1, y = 5 packs to
// 0x0005FFFF, and the reader gets -1 back by casting each half to short.
LPARAM PointParam(int x, int y) { return LPARAM((unsigned(y) & 0xFFFF) << 16 | (unsigned(x) & 0xFFFF)); }
}  // namespace

// Looks only at the object given, not at its parents. The result is null for a null object, one
// that was never bound, and one whose binding was cleared.
TWindow* WindowOfWidget(const QObject* widget) {
  if (!widget) return nullptr;
  QVariant v = widget->property(kWindowProperty);
  return v.isValid() ? static_cast<TWindow*>(v.value<void*>()) : nullptr;
}

void BindWidgetToWindow(QWidget* widget, TWindow* window) {
  widget->setProperty(kWindowProperty, QVariant::fromValue<void*>(window));
}

// Qt reports its own timer id, which the map turns back into the program's id. An id no longer in
// the map is ignored. The program's id is read before the handler runs, so a handler may kill its
// own timer.
void WindowMailbox::timerEvent(QTimerEvent* e) {
  auto& timers = window->Internals().timers;
  auto it = timers.find(e->timerId());
  if (it != timers.end()) window->SendMessage(WM_TIMER, it->second);
}

// ---- TWindow

const ResponseTable& TWindow::ClassResponseTable() {
  static const ResponseTable table{nullptr, {}};
  return table;
}

// Registering with a parent hands over ownership: the parent's destructor deletes its children, so
// a window with a parent must come from new.
TWindow::TWindow(TWindow* parent, const char* title) : impl_(new Impl) {
  impl_->caption = title ? title : "";
  impl_->mailbox = new WindowMailbox(this);
  SetParent(parent);
}

TWindow::~TWindow() {
  {
    // RequestRepaint takes the same lock, so it either queues its call before the mailbox goes or
    // finds null and gives up. Deleting the mailbox also drops calls still queued on it, which
    // would otherwise run on a dead window.
    std::lock_guard<std::mutex> lock(impl_->mailboxLock);
    delete impl_->mailbox;
    impl_->mailbox = nullptr;
  }
  // Children first, while their widgets' parent still exists.
  std::vector<TWindow*> children = impl_->children;
  // The loop runs over a copy because each child's destructor calls SetParent(nullptr), which
  // erases the child from impl_->children.
  for (TWindow* child : children) delete child;
  SetParent(nullptr);
  if (TApplication* app = TApplication::Current(); app && app->GetMainWindow() == static_cast<TWindow*>(this)) app->ForgetMainWindow();
  delete Scroller;
  // Destroy clears this pointer, so a widget is left here only if the window is deleted without
  // having been destroyed. It is unbound first, so that lookups during its deletion don't find
  // this window.
  if (impl_->widget) {
    BindWidgetToWindow(impl_->widget, nullptr);
    delete impl_->widget.data();
  }
}

// Changes only the window tree; an existing Qt widget keeps its Qt parent. Null detaches the
// window, and setting the same parent again moves it to the end of the list.
void TWindow::SetParent(TWindow* parent) {
  if (impl_->parent) {
    auto& siblings = impl_->parent->impl_->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  impl_->parent = parent;
  if (parent) parent->impl_->children.push_back(this);
}

bool TWindow::IsCreated() const { return impl_->created && impl_->widget; }
bool TWindow::IsClosed() const { return impl_->closed; }

QWidget* TWindow::CreateWidget(QWidget* parentWidget) { return new WindowWidget(this, parentWidget); }

void TWindow::AttachWidget(QWidget* widget) {
  impl_->widget = widget;
  BindWidgetToWindow(widget, this);
}

// Calling it on a created window does nothing and succeeds; on a closed one it fails. Settings
// made before the widget existed (caption, place, disabled style, font) are applied here.
bool TWindow::Create() {
  if (impl_->closed) return false;
  if (IsCreated()) return true;
  QWidget* parentWidget = impl_->parent ? impl_->parent->GetWidget() : nullptr;
  QWidget* w = CreateWidget(parentWidget);
  if (!w) return false;
  AttachWidget(w);
  if (!impl_->caption.empty() || w->isWindow()) w->setWindowTitle(Q(impl_->caption));
  // Without a positive width and height Qt chooses the place and size. For a top-level window the
  // rectangle includes the frame: X 10, Y 20, W 300, H 200 becomes {10, 20, 310, 220}.
  if (Attr.W > 0 && Attr.H > 0) {
    if (w->isWindow()) {
      PlaceOuterRect(w, {Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H});
    } else {
      w->setGeometry(Attr.X, Attr.Y, Attr.W, Attr.H);
    }
  }
  if (Attr.Style & WS_DISABLED) w->setEnabled(false);
  if (impl_->font) w->setFont(MakeQFont(*impl_->font));
  // Set before SetupWindow so that code run from there sees the window as created. SetupWindow may
  // also close the window, which is why the result is read from closed afterwards.
  impl_->created = true;
  SetupWindow();
  return !impl_->closed;
}

void TWindow::SetupWindow() {
  // Works on a copy, since creating a child may change the list. Children that are top-level
  // windows are created but not shown; they wait for Show.
  std::vector<TWindow*> children = impl_->children;
  for (TWindow* child : children)
    if (!child->IsCreated() && !child->IsClosed()) {
      child->Create();
      if (child->GetWidget() && !child->GetWidget()->isWindow()) child->GetWidget()->show();
    }
}

void TWindow::CleanupWindow() {}

// Asks the children in order and stops at the first refusal. Children that are closed or were
// never created have no say.
bool TWindow::CanClose() {
  for (TWindow* child : impl_->children)
    if (!child->IsClosed() && child->IsCreated() && !child->CanClose()) return false;
  return true;
}

void TWindow::CloseWindow(int retVal) {
  if (CanClose()) Destroy(retVal);
}

// Closes without asking; CloseWindow is the way that asks. The TWindow object itself is not
// deleted.
void TWindow::Destroy(int retVal) {
  if (impl_->closed) return;
  // Set before anything else runs, so a Destroy called again from CleanupWindow or from a child
  // returns at once.
  impl_->closed = true;
  if (impl_->created) CleanupWindow();
  std::vector<TWindow*> children = impl_->children;
  for (TWindow* child : children) child->Destroy(0);
  // Manual timers have negative keys and no Qt timer behind them, so only positive keys are passed
  // to killTimer.
  for (auto& t : impl_->timers)
    if (t.first > 0) impl_->mailbox->killTimer(t.first);
  impl_->timers.clear();
  if (impl_->widget) {
    impl_->widget->hide();
    // The widget may be in the middle of one of its own events (a click on
    // a close button), so it goes once that event is over.
    BindWidgetToWindow(impl_->widget, nullptr);
    impl_->widget->deleteLater();
    impl_->widget = nullptr;
  }
  // Only the main window ends the program, and its retVal becomes the argument of Quit; children
  // are destroyed with 0.
  if (TApplication* app = TApplication::Current(); app && app->GetMainWindow() == static_cast<TWindow*>(this)) app->Quit(retVal);
}

// ---- messages

LRESULT TWindow::SendMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
  Message m;
  m.msg = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  return Send(m);
}

// An entry in the table settles the message even when its handler returns 0; the default runs only
// if there is no entry.
LRESULT TWindow::Send(const Message& m) {
  LRESULT result = 0;
  if (Dispatch(m, &result)) return result;
  return DefaultMessage(m);
}

void TWindow::PostMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
  Message m;
  m.msg = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  // The mailbox is the receiver, so the message waits for the event loop and is dropped if the
  // window is deleted first. Destroy alone does not drop it.
  QMetaObject::invokeMethod(impl_->mailbox, [this, m] { Send(m); }, Qt::QueuedConnection);
}

bool TWindow::Dispatch(const Message& m, LRESULT* result) {
  const ResponseEntry* entry = GetResponseTable().Find(m);
  if (!entry) return false;
  LRESULT r = entry->handler(*this, m);
  if (result) *result = r;
  return true;
}

LRESULT TWindow::DefaultMessage(const Message& m) {
  // The casts to short restore the sign: a low word of 0xFFF6 gives x = -10, not 65526.
  TPoint p{short(m.lParam & 0xFFFF), short((m.lParam >> 16) & 0xFFFF)};
  switch (m.msg) {
    case WM_CLOSE: CloseWindow(0); break;
    case WM_LBUTTONDOWN: EvLButtonDown(unsigned(m.wParam), p); break;
    case WM_RBUTTONDOWN: EvRButtonDown(unsigned(m.wParam), p); break;
    case WM_TIMER: EvTimer(unsigned(m.wParam)); break;
    default: DefaultProcessing(); break;
  }
  return 0;
}

// Tells MousePress that the window did not want the message, so the press goes on to Qt. A handler
// that calls nothing counts as having handled it.
void TWindow::DefaultProcessing() { impl_->defaultProcessing = true; }

// ---- painting

void TWindow::Paint(TDC&, bool, const TRect&) {}

int TWindow::PaintCount() const { return impl_->paints; }

// Repaints later, from the event loop. The invalid flag lets UpdateWindow paint at once instead,
// and only when something is pending.
void TWindow::Invalidate(bool) {
  if (!impl_->widget) return;
  impl_->invalid = true;
  impl_->widget->update();
}

void TWindow::UpdateWindow() {
  if (impl_->invalid && impl_->widget && impl_->widget->isVisible()) impl_->widget->repaint();
}

// Can be called from another thread: the lock guards the mailbox pointer, and Invalidate itself
// runs on the mailbox's thread.
void TWindow::RequestRepaint(bool erase) {
  std::lock_guard<std::mutex> lock(impl_->mailboxLock);
  if (!impl_->mailbox) return;
  QMetaObject::invokeMethod(impl_->mailbox, [this, erase] { Invalidate(erase); }, Qt::QueuedConnection);
}

// ---- mouse, timers

void TWindow::EvLButtonDown(unsigned, const TPoint&) {}
void TWindow::EvRButtonDown(unsigned, const TPoint&) {}
void TWindow::EvTimer(unsigned) {}

namespace {
std::atomic<bool> g_manualTimers{false};
// Shared by all windows and counted down before use, so manual keys are -1, -2 and so on. They
// cannot meet Qt's positive ids, and the sign tells the two kinds apart.
int g_nextManualTimer = 0;
}  // namespace

void SetTimersManual(bool manual) { g_manualTimers = manual; }

bool TWindow::SetTimer(unsigned timerId, unsigned milliseconds) {
  // Setting an id that is already running replaces it, so an id occurs at most once in the map. If
  // Qt then fails to start the new timer, the old one is gone too.
  KillTimer(timerId);
  if (g_manualTimers) {
    // No clock runs it: the test or the script delivers it with FireTimer.
    impl_->timers[--g_nextManualTimer] = timerId;
    return true;
  }
  int qtId = impl_->mailbox->startTimer(int(milliseconds));
  if (qtId == 0) return false;
  impl_->timers[qtId] = timerId;
  return true;
}

bool TWindow::KillTimer(unsigned timerId) {
  auto& timers = impl_->timers;
  auto it = std::find_if(timers.begin(), timers.end(), [timerId](const auto& t) { return t.second == timerId; });
  if (it == timers.end()) return false;
  if (it->first > 0) impl_->mailbox->killTimer(it->first);
  timers.erase(it);
  return true;
}

bool TWindow::HasTimer(unsigned timerId) const {
  const auto& timers = impl_->timers;
  return std::any_of(timers.begin(), timers.end(), [timerId](const auto& t) { return t.second == timerId; });
}

// Delivers one tick at once, whether the timer is manual or run by the clock. The timer stays set
// until KillTimer or Destroy.
bool TWindow::FireTimer(unsigned timerId) {
  if (!HasTimer(timerId)) return false;
  SendMessage(WM_TIMER, timerId);
  return true;
}

// ---- appearance and place

void TWindow::Show(int cmdShow) {
  QWidget* w = impl_->widget;
  if (!w) return;
  switch (cmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    default:
      w->show();
      if (w->isWindow()) w->raise();
  }
}

bool TWindow::IsWindowVisible() const { return impl_->widget && impl_->widget->isVisible(); }

void TWindow::SetCaption(const char* sjisText) {
  impl_->caption = sjisText ? sjisText : "";
  if (impl_->widget) impl_->widget->setWindowTitle(Q(impl_->caption));
}

const char* TWindow::GetCaption() const { return impl_->caption.c_str(); }

int TWindow::GetWindowText(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  (void)sjis::CopyBounded(buffer, size_t(size), impl_->caption);  // the caller's size cuts it
  // The length of what reached the buffer, which is shorter than the caption if it was cut.
  return int(std::strlen(buffer));
}

void TWindow::SetBkgndColor(COLORREF color) {
  QWidget* w = impl_->widget;
  // The colour is not remembered, so a call before Create has no effect.
  if (!w) return;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  w->setPalette(palette);
  w->setAutoFillBackground(true);
}

void TWindow::EnableWindow(bool enable) {
  // The style bit is kept up to date even without a widget, so that Create can apply it.
  if (enable) Attr.Style &= ~WS_DISABLED;
  else Attr.Style |= WS_DISABLED;
  if (impl_->widget) impl_->widget->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const {
  // Qt also reports a widget as disabled while one of its parents is, so this can be false
  // although the window's own style bit is clear.
  return impl_->widget ? impl_->widget->isEnabled() : !(Attr.Style & WS_DISABLED);
}

void TWindow::SetFocus() {
  if (impl_->widget) impl_->widget->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
  QWidget* w = impl_->widget;
  // Compares with the focus widget of the top-level window, so it can be true while that window is
  // not the active one.
  return w && w->window()->focusWidget() == w;
}

void TWindow::SetWindowFont(const TFont& font, bool redraw) {
  impl_->font = std::make_unique<TFont>(font);
  if (!impl_->widget) return;
  impl_->widget->setFont(MakeQFont(font));
  if (redraw) impl_->widget->update();
}

const TFont* TWindow::GetWindowFont() const { return impl_->font.get(); }

TRect TWindow::GetWindowRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H};
  if (w->isWindow()) return OuterRectOf(w);
  const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
  // QRect::right() is the last pixel inside, whereas TRect's right edge lies just outside. With
  // left 100 and width 50, right() would be 149 and the value needed is 150.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect TWindow::GetClientRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {0, 0, Attr.W, Attr.H};
  return {0, 0, w->width(), w->height()};
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool) {
  // Stored first, so a move made before Create takes effect when the widget is made.
  Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
  QWidget* widget = impl_->widget;
  if (!widget) return;
  if (widget->isWindow()) {
    PlaceOuterRect(widget, {x, y, x + w, y + h});
  } else {
    widget->setGeometry(x, y, w, h);
  }
}

void TWindow::MoveTo(int x, int y) {
  Attr.X = x, Attr.Y = y;
  QWidget* widget = impl_->widget;
  if (!widget) return;
  if (widget->isWindow()) MoveOuterTo(widget, x, y);
  else widget->move(x, y);
}

// ---- family

TWindow* TWindow::GetParent() const { return impl_->parent; }
const std::vector<TWindow*>& TWindow::GetChildren() const { return impl_->children; }

std::string TWindow::GetClassName() const {
  // typeid follows the object's real class, so a derived window gets its own name. The demangled
  // text is allocated with malloc, hence the free below; if demangling fails, the mangled name is
  // used.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : mangled;
  std::free(name);
  // The class's own name, without the namespaces around it.
  size_t colon = result.rfind("::");
  return colon == std::string::npos ? result : result.substr(colon + 2);
}

QWidget* TWindow::GetWidget() const { return impl_->widget; }

// ---- the widget of a plain window

WindowWidget::WindowWidget(TWindow* o, QWidget* parent)
    : QWidget(parent), owner(o) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
}

void WindowEvents::PaintWidget(TWindow* w, QWidget* widget, const QRect& rect) {
  QPainter painter(widget);
  PainterDC dc(&painter);
  // Positions count scroll units, not pixels: XPos 3 with XUnit 8 moves the drawing 24 pixels to
  // the left.
  if (w->Scroller)
    dc.SetViewportOrg({-int(w->Scroller->XPos * w->Scroller->XUnit), -int(w->Scroller->YPos * w->Scroller->YUnit)});
  ++w->impl_->paints;
  // Cleared before Paint, so an Invalidate made while painting remains pending.
  w->impl_->invalid = false;
  w->Paint(dc, true, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
}

// Returns false if the press should go on to Qt: for buttons other than left and right, or if
// DefaultProcessing was called. The flag is reset just before sending, as an earlier message may
// have left it set.
bool WindowEvents::MousePress(TWindow* w, QObject*, QEvent* e) {
  auto* me = static_cast<QMouseEvent*>(e);
  unsigned mods = 0;
  if (me->buttons() & Qt::LeftButton) mods |= MK_LBUTTON;
  if (me->buttons() & Qt::RightButton) mods |= MK_RBUTTON;
  if (me->modifiers() & Qt::ShiftModifier) mods |= MK_SHIFT;
  if (me->modifiers() & Qt::ControlModifier) mods |= MK_CONTROL;
  QPoint p = me->position().toPoint();
  unsigned msg;
  if (me->button() == Qt::LeftButton) msg = WM_LBUTTONDOWN;
  else if (me->button() == Qt::RightButton) msg = WM_RBUTTONDOWN;
  else return false;
  w->impl_->defaultProcessing = false;
  w->SendMessage(msg, mods, PointParam(p.x(), p.y()));
  return !w->impl_->defaultProcessing;
}

void WindowWidget::paintEvent(QPaintEvent* e) {
  if (owner) WindowEvents::PaintWidget(owner, this, e->rect());
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  if (!owner || !WindowEvents::MousePress(owner, this, e)) QWidget::mousePressEvent(e);
}

void SendWheel(TWindow* window, const QWheelEvent* e) {
  QPoint g = e->globalPosition().toPoint();
  // The high word holds the signed wheel step: -120 becomes 0xFF88, so a handler must cast HIWORD
  // to short. The point is in screen coordinates, unlike that of the button messages.
  window->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, unsigned(short(e->angleDelta().y()))), PointParam(g.x(), g.y()));
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
  if (owner) SendWheel(owner, e);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  // The window decides for itself: WM_CLOSE runs CloseWindow, which hides
  // and destroys the widget when the window agrees to close.
  e->ignore();
  // Goes through SendMessage rather than straight to CloseWindow, so a class's own WM_CLOSE entry
  // can take over.
  if (owner) owner->SendMessage(WM_CLOSE);
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SyncScrollBars();
}

// Makes each bar the first time its style bit calls for it, then matches both to the scroller.
// Bars work in scroll units, so their values go to ScrollTo unchanged, with the other axis kept
// where it is.
void WindowWidget::SyncScrollBars() {
  TScroller* s = owner ? owner->Scroller : nullptr;
  if (!s || !showScrollBars) return;
  bool wantV = owner->Attr.Style & WS_VSCROLL, wantH = owner->Attr.Style & WS_HSCROLL;
  if (wantV && !vbar_) {
    vbar_ = new QScrollBar(Qt::Vertical, this);
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
      if (owner && owner->Scroller) owner->Scroller->ScrollTo(owner->Scroller->XPos, v);
    });
  }
  if (wantH && !hbar_) {
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
      if (owner && owner->Scroller) owner->Scroller->ScrollTo(v, owner->Scroller->YPos);
    });
  }
  int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (vbar_) {
    // Setting the range and value would emit valueChanged and call ScrollTo from inside this
    // update; the blocker prevents that until the end of the block.
    QSignalBlocker block(vbar_);
    // Each bar leaves the corner free if the other exists, so both are made before either is
    // placed. In a 400 by 300 widget with 16-pixel bars, the vertical one starts at x 384 and is
    // 284 high.
    vbar_->setGeometry(width() - ext, 0, ext, height() - (hbar_ ? ext : 0));
    vbar_->setRange(0, int(s->YRange));
    vbar_->setValue(int(s->YPos));
    vbar_->show();
  }
  if (hbar_) {
    QSignalBlocker block(hbar_);
    hbar_->setGeometry(0, height() - ext, width() - (vbar_ ? ext : 0), ext);
    hbar_->setRange(0, int(s->XRange));
    hbar_->setValue(int(s->XPos));
    hbar_->show();
  }
}
