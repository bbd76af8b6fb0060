/*
 * Builds top-level windows out of three stacked Qt layouts: bars above, one client window in the
 * middle, bars below. Bars inserted before creation wait in a list. Setup then places them, widens
 * the window for its tool bars, adds the client and finally fits the outer rectangle to the free
 * area of the screen, so each step measures what the one before it left. Attr holds the wanted
 * place and size and is rewritten with the fitted one. Commands the frame leaves unhandled go on
 * to the client, and a status line shows a hint in place of its text while one is set.
 */
#include "platform/frame_window.h"

#include "platform/dc.h"
#include "platform/modal.h"
#include "platform/qt_bridge.h"
#include "platform/window_events.h"
#include "platform/window_frame.h"

#include "platform/control_bar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Empty means the real screens are asked; a value replaces them for every point.
std::optional<TRect>& FreeAreaSet() {
  static std::optional<TRect> area;
  return area;
}

// The surface of a frame: decorations at the top and bottom, the client in
// between.
class FrameWidget : public WindowWidget {
public:
  FrameWidget(TWindow* owner, QWidget* parent) : WindowWidget(owner, parent) {
    setWindowFlag(Qt::Window, true);
    showScrollBars = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    top = new QVBoxLayout;
    top->setSpacing(0);
    middle = new QVBoxLayout;
    bottom = new QVBoxLayout;
    bottom->setSpacing(0);
    // Only the middle layout has a stretch factor, so spare height goes to the client and the bars
    // keep their own.
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
  }
  QVBoxLayout* top;
  QVBoxLayout* middle;
  QVBoxLayout* bottom;
};

}  // namespace

TRect ScreenFreeArea(TPoint p) {
  if (FreeAreaSet()) return *FreeAreaSet();
  QScreen* screen = QGuiApplication::screenAt({p.x, p.y});
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect a = screen->availableGeometry();
  // Right and bottom are exclusive here, while QRect::right() is the last pixel inside. A free
  // area 1920 wide starting at 0 gives right = 1920, not 1919, so Width() comes out whole.
  return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

void SetScreenFreeArea(const TRect* area) {
  if (area) FreeAreaSet() = *area;
  else FreeAreaSet().reset();
}

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client, bool)
    : TWindow(parent, title), client_(client) {
  if (client_) client_->SetParent(this);
}

QWidget* TFrameWindow::CreateWidget(QWidget* parentWidget) {
  auto* w = new FrameWidget(this, parentWidget);
  // An icon chosen before the widget existed was only remembered by SetIcon; it is applied here.
  if (iconId_) w->setWindowIcon(QPixmap::fromImage(BitmapResourceImage(iconId_)));
  return w;
}

void TFrameWindow::SetIcon(int resourceId) {
  iconId_ = resourceId;
  if (QWidget* w = GetWidget()) w->setWindowIcon(QPixmap::fromImage(BitmapResourceImage(resourceId)));
}

void TFrameWindow::PlaceClient(QWidget* clientWidget) {
  // The cast holds because CreateWidget makes a FrameWidget; the frame must already have its
  // widget when this is called.
  static_cast<FrameWidget*>(GetWidget())->middle->addWidget(clientWidget);
}

void TFrameWindow::SetupWindow() {
  // A client that is already created, has closed or cannot be created is not placed, and the frame
  // still opens without it.
  if (client_ && !client_->IsCreated() && !client_->IsClosed() && client_->Create()) {
    PlaceClient(client_->GetWidget());
    client_->GetWidget()->show();
  }
  FitToScreen();
  TWindow::SetupWindow();
}

void TFrameWindow::FitToScreen() {
  QWidget* w = GetWidget();
  // A frame whose widget sits inside another window has no outer rectangle of its own to fit.
  if (!w || !w->isWindow()) return;
  const TRect area = ScreenFreeArea({Attr.X, Attr.Y});
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // The whole window, the window manager's title bar and borders included,
  // is kept on the screen.
  const TRect outer = OuterRectOf(w);
  const int width = std::max(1, std::min(outer.Width(), area.Width()));
  const int height = std::max(1, std::min(outer.Height(), area.Height()));
  // A window placed by the program keeps its left edge where the settings
  // put it unless it would reach past the screen's right edge, and never
  // stands over a panel; one without a place is left to the window manager.
  if (Attr.W <= 0 || Attr.H <= 0) {
    if (width != outer.Width() || height != outer.Height()) SizeOuterRect(w, width, height);
    return;
  }
  // width is already no more than the area's, so area.right - width is never left of area.left.
  // With an area of 0 to 1920, a width of 800 and Attr.X = 1500, the left edge becomes 1120; an
  // Attr.X of -50 becomes 0.
  const int x = std::max(area.left, std::min(Attr.X, area.right - width));
  const int y = std::max(area.top, std::min(Attr.Y, area.bottom - height));
  if (x != outer.left || y != outer.top || width != outer.Width() || height != outer.Height())
    PlaceOuterRect(w, {x, y, x + width, y + height});
  // Keeps the fitted place, so a later FitToScreen starts from where the window was put and not
  // from the first request.
  Attr.X = x, Attr.Y = y, Attr.W = width, Attr.H = height;
}

bool TFrameWindow::ExecuteModal() {
  if (!Create()) return false;
  CurrentModalRunner().RunFrame(*this);
  return true;
}

bool TFrameWindow::Dispatch(const Message& m, LRESULT* result) {
  // Only WM_COMMAND is passed on, and only to a client that has not closed; other messages the
  // frame does not handle end here as unhandled.
  if (TWindow::Dispatch(m, result)) return true;
  // The frame's own handlers win; whatever it leaves goes to the client.
  if (m.msg == WM_COMMAND && client_ && !client_->IsClosed()) return client_->Dispatch(m, result);
  return false;
}

// ---- decorated frame

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* client, bool)
    : TFrameWindow(parent, title, client) {}

void TDecoratedFrame::Insert(TWindow& decoration, Location where) {
  if (decoration.GetParent() != this) decoration.SetParent(this);
  // The last message bar inserted is the one GetMessageBar returns. It is noted even while the bar
  // still waits to be placed.
  if (auto* bar = dynamic_cast<TMessageBar*>(&decoration)) messageBar_ = bar;
  // Before creation there is no layout to add to, so only a pointer is kept; the bar must stay
  // alive until SetupWindow places it.
  if (IsCreated()) PlaceDecoration(decoration, where);
  else decorations_.push_back({&decoration, where});
}

void TDecoratedFrame::PlaceDecoration(TWindow& decoration, Location where) {
  if (!decoration.IsCreated() && !decoration.Create()) return;
  auto* frame = static_cast<FrameWidget*>(GetWidget());
  (where == Top ? frame->top : frame->bottom)->addWidget(decoration.GetWidget());
  decoration.GetWidget()->show();
}

void TDecoratedFrame::SetupWindow() {
  // The bars need their widgets before WidenForBars can ask their widths, and the base's
  // SetupWindow must follow, since it cuts the widened window back to the screen.
  for (const Pending& p : decorations_) PlaceDecoration(*p.window, p.where);
  decorations_.clear();
  WidenForBars();
  TFrameWindow::SetupWindow();
}

void TDecoratedFrame::WidenForBars() {
  QWidget* w = GetWidget();
  if (!w || !w->isWindow()) return;
  int wanted = w->width();
  for (TWindow* child : GetChildren())
    if (auto* bar = dynamic_cast<TControlBar*>(child)) wanted = std::max(wanted, bar->OneRowWidth());
  // FitToScreen takes it back to what the screen holds.
  if (wanted <= w->width()) return;
  const TRect outer = OuterRectOf(w);
  // The borders stay outside the sum: with an inner width of 800, an outer width of 810 and a bar
  // that needs 900, the new outer width is 910.
  const int width = outer.Width() + wanted - w->width();
  if (Attr.W > 0 && Attr.H > 0) PlaceOuterRect(w, {outer.left, outer.top, outer.left + width, outer.bottom});
  else SizeOuterRect(w, width, outer.Height());
  if (Attr.W > 0) Attr.W = width;
}

// ---- message bar

namespace {
class MessageBarWidget : public WindowWidget {
public:
  MessageBarWidget(TWindow* owner, QWidget* parent, int height) : WindowWidget(owner, parent) {
    setFocusPolicy(Qt::NoFocus);
    // Paint draws the text 4 pixels down, so the 8 extra leave 4 above and 4 below the font
    // height: a height of 12 gives a bar of 20.
    setFixedHeight(height + 8);
  }
};
}  // namespace

// A null font face becomes an empty name, and a height of zero or less becomes 12.
TMessageBar::TMessageBar(TWindow* parent, const char* fontFace, int fontHeight)
    : TWindow(parent), face_(fontFace ? fontFace : ""), height_(fontHeight > 0 ? fontHeight : 12) {}

QWidget* TMessageBar::CreateWidget(QWidget* parentWidget) {
  return new MessageBarWidget(this, parentWidget, height_);
}

TMessageBar* FindMessageBar(TWindow* window) {
  // The nearest decorated frame on the way up decides: when it has no message bar the answer is
  // null and the search goes no further.
  for (TWindow* w = window; w; w = w->GetParent())
    if (auto* frame = dynamic_cast<TDecoratedFrame*>(w)) return frame->GetMessageBar();
  return nullptr;
}

void TMessageBar::SetText(const char* sjisText) {
  text_ = sjisText ? sjisText : "";
  Invalidate();
}

void TMessageBar::SetHintText(const char* sjisText) {
  hint_ = sjisText ? sjisText : "";
  Invalidate();
}

void TMessageBar::Paint(TDC& dc, bool, const TRect&) {
  TRect r = GetClientRect();
  TPen edge{RGB(160, 160, 160), 1, PS_SOLID};
  dc.SelectObject(edge);
  dc.MoveTo(0, 0);
  dc.LineTo(r.right, 0);
  dc.SelectFont(face_.c_str(), height_);
  dc.SetBkMode(TRANSPARENT);
  // The hint only covers the text and never overwrites it, so clearing the hint brings back the
  // latest text, even one set meanwhile.
  const std::string& shown = hint_.empty() ? text_ : hint_;
  dc.TextOut(4, 4, shown.c_str());
}
