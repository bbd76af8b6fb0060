/*
 * Lays gadgets out in rows or a column and passes the mouse on to them. The widget turns pointer
 * events into calls on the bar and its gadgets, and a change of its width lays the rows out again,
 * which in turn sets its height. Commands go up to the parent window as WM_COMMAND, and hints go
 * to the message bar of a decorated frame.
 */
#include "platform/control_bar.h"

#include "platform/dc.h"
#include "platform/frame_window.h"
#include "platform/gadget.h"
#include "platform/qt_bridge.h"
#include "platform/string_table.h"
#include "platform/window_events.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

class ControlBarWidget : public WindowWidget {
public:
  ControlBarWidget(TControlBar* bar, QWidget* parent) : WindowWidget(bar, parent), bar_(bar) {
    // Without tracking, moves arrive only while a button is held, and no gadget would light up or
    // show its hint.
    setMouseTracking(true);
    // A click on the bar leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    WindowWidget::resizeEvent(e);
    bar_->WrapTo(width());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    bar_->PointerOver(bar_->GadgetAt({int(e->position().x()), int(e->position().y())}));
  }
  void leaveEvent(QEvent*) override { bar_->PointerOver(nullptr); }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = bar_->GadgetAt({int(e->position().x()), int(e->position().y())});
    if (pressed_) pressed_->LButtonDown();
  }
  // The release goes to the gadget that was pressed, wherever the pointer is by now; the flag
  // tells it whether the pointer is still inside.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    TGadget* g = pressed_;
    pressed_ = nullptr;
    g->LButtonUp(g->GetBounds().Contains({int(e->position().x()), int(e->position().y())}));
  }

private:
  TControlBar* bar_;
  TGadget* pressed_ = nullptr;
};

TControlBar::TControlBar(TWindow* parent, TTileDirection direction) : TWindow(parent), direction_(direction) {}

TControlBar::~TControlBar() {
  for (TGadget* g : gadgets_) delete g;
}

QWidget* TControlBar::CreateWidget(QWidget* parentWidget) {
  auto* w = new ControlBarWidget(this, parentWidget);
  LayoutGadgets();
  // Set on w directly, since LayoutGadgets sizes only a widget that GetWidget already returns.
  w->setFixedHeight(GadgetsBottom() + 4);
  return w;
}

void TControlBar::Insert(TGadget* gadget) {
  gadget->bar_ = this;
  gadgets_.push_back(gadget);
  LayoutGadgets();
}

void TControlBar::SetGadgetFont(const char* face, int pointSize) {
  // A std::string cannot be assigned from a null pointer.
  fontFace_ = face ? face : "";
  fontPoints_ = pointSize;
}

// Left to right (or top to bottom), with a margin of 2; separators take
// their width and no height. A horizontal bar given a width starts a new
// row where the next gadget would pass its right edge.
void TControlBar::LayoutGadgets() {
  int pos = 2, row = 2, thickness = 0;
  for (TGadget* g : gadgets_) thickness = std::max(thickness, direction_ == Horizontal ? g->GetDesiredSize().cy : g->GetDesiredSize().cx);
  for (TGadget* g : gadgets_) {
    TSize s = g->GetDesiredSize();
    if (direction_ == Horizontal) {
      // With a width of 200 and gadgets 88 wide and 44 high, the third would end at 178 + 88 =
      // 266, past 198, and starts a row at 46. The test pos > 2 keeps a gadget wider than the bar
      // from leaving an empty row before it.
      if (wrapWidth_ > 0 && pos > 2 && pos + s.cx > wrapWidth_ - 2) pos = 2, row += thickness;
      g->SetBounds({pos, row, pos + s.cx, row + (s.cy ? s.cy : thickness)});
      pos += s.cx;
    } else {
      g->SetBounds({2, pos, 2 + (s.cx ? s.cx : thickness), pos + s.cy});
      pos += s.cy;
    }
  }
  if (QWidget* w = GetWidget()) {
    const int h = GadgetsBottom() + 4;
    // Set only when it differs, because this also runs inside the widget's own resize event.
    if (w->minimumHeight() != h || w->maximumHeight() != h) w->setFixedHeight(h);
  }
  Invalidate();
}

int TControlBar::GadgetsBottom() const {
  int h = 0;
  for (TGadget* g : gadgets_) h = std::max(h, g->GetBounds().bottom);
  return h;
}

int TControlBar::OneRowWidth() const {
  // The margins of 2 at both ends, matching the wrap test in LayoutGadgets: a bar of exactly this
  // width stays on one row.
  int width = 4;
  for (TGadget* g : gadgets_) width += direction_ == Horizontal ? g->GetDesiredSize().cx : 0;
  return width;
}

void TControlBar::WrapTo(int width) {
  // A resize that changes only the height, as LayoutGadgets itself causes, stops here.
  if (width == wrapWidth_) return;
  wrapWidth_ = width;
  LayoutGadgets();
}

TGadget* TControlBar::GadgetWithId(int id) const {
  for (TGadget* g : gadgets_)
    if (g->GetId() == id && !dynamic_cast<TSeparatorGadget*>(g)) return g;
  return nullptr;
}

// Separators take no part in pointing or clicking, so over one the pointer counts as over nothing.
TGadget* TControlBar::GadgetAt(TPoint p) const {
  for (TGadget* g : gadgets_)
    if (!dynamic_cast<TSeparatorGadget*>(g) && g->GetBounds().Contains(p)) return g;
  return nullptr;
}

void TControlBar::PointerOver(TGadget* gadget) {
  // Repeated moves over one gadget end here, so enter and leave calls alternate.
  if (gadget == hot_) return;
  if (hot_) hot_->MouseLeave();
  hot_ = gadget;
  if (hot_) hot_->MouseEnter();
  if (hintMode_ != EnterHints) return;
  auto* frame = dynamic_cast<TDecoratedFrame*>(GetParent());
  TMessageBar* status = frame ? frame->GetMessageBar() : nullptr;
  if (!status) return;
  const char* hint = hot_ ? FindStringResource(hot_->GetId()) : nullptr;
  // An empty text clears the hint of the gadget just left.
  status->SetHintText(hint ? hint : "");
}

void TControlBar::GadgetCommand(int commandId) {
  if (TWindow* frame = GetParent()) frame->SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(commandId), 0));
}

void TControlBar::Paint(TDC& dc, bool, const TRect&) {
  for (TGadget* g : gadgets_) {
    TDCSaver saver(dc);
    TPoint org = dc.GetViewportOrg();
    // Moves the origin to the gadget's corner, on top of the bar's own origin, so that each gadget
    // paints from 0, 0.
    dc.SetViewportOrg({org.x + g->GetBounds().left, org.y + g->GetBounds().top});
    g->Paint(dc);
  }
}
