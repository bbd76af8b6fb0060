/*
 * Draws the buttons and gaps of a control bar and turns mouse presses into commands. The bar hands
 * mouse events to a button, which tracks the press, asks the bar to repaint and, on a release
 * inside, reports its id to the bar. A click does not change the up or down state here; that is
 * left to SetButtonState.
 */
#include "platform/gadget.h"

#include "platform/control_bar.h"
#include "platform/dc.h"

namespace {
const int kBorder = 2;
const COLORREF kLight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kDark = RGB(64, 64, 64);
}  // namespace

TGadget::TGadget(int id) : id_(id) {}
TGadget::~TGadget() = default;

TSize TGadget::GetDesiredSize() const { return {0, 0}; }
void TGadget::Paint(TDC&) {}

TRect TGadget::GetInnerRect() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }

void TGadget::Invalidate() {
  // The whole bar is repainted, not just this gadget; one that is in no bar yet does nothing.
  if (bar_) bar_->Invalidate();
}

TSeparatorGadget::TSeparatorGadget(int width) : TGadget(0), width_(width) {}
TSize TSeparatorGadget::GetDesiredSize() const { return {width_, 0}; }

TButtonGadget::TButtonGadget(int bitmapResourceId, int commandId, TType type, bool enabled, TState state, bool repeat)
    : TGadget(commandId),
      bitmapId_(bitmapResourceId),
      type_(type),
      enabled_(enabled),
      state_(state),
      repeat_(repeat),
      picture_(new TBitmap(bitmapResourceId)) {
  // A picture that did not load still counts as 24 by 24, so the button keeps a usable size: 28 by
  // 28 with the border.
  bitmapSize_ = picture_->IsValid() ? TSize{picture_->Width(), picture_->Height()} : TSize{24, 24};
}

TButtonGadget::~TButtonGadget() = default;

void TButtonGadget::SetButtonState(TState s) {
  state_ = s;
  Invalidate();
}

void TButtonGadget::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Invalidate();
}

TSize TButtonGadget::GetDesiredSize() const {
  return {bitmapSize_.cx + 2 * kBorder, bitmapSize_.cy + 2 * kBorder};
}

TRect TButtonGadget::GetInnerRect() const {
  return {kBorder, kBorder, kBorder + bitmapSize_.cx, kBorder + bitmapSize_.cy};
}

void TButtonGadget::Paint(TDC& dc) {
  TDCSaver saver(dc);
  const TRect& b = GetBounds();
  int w = b.Width(), h = b.Height();
  bool sunken = pressed_ || state_ == Down;
  int shift = sunken ? 1 : 0;
  // A sunken picture moves one pixel right and down and loses one pixel each way, so it still ends
  // at the inner edge: 24 wide, it covers 2 to 26 raised and 3 to 26 sunken.
  dc.BitBlt(kBorder + shift, kBorder + shift, bitmapSize_.cx - shift, bitmapSize_.cy - shift, *picture_);
  if (state_ == Indeterminate) dc.FillRect(GetInnerRect(), TBrush{RGB(192, 192, 192), HS_DIAGCROSS});
  // Raised: light at the top and left, dark at the bottom and right;
  // sunken the other way round.
  TPen topLeft{sunken ? kDark : kLight, 1, PS_SOLID};
  TPen bottomRight{sunken ? kLight : kDark, 1, PS_SOLID};
  TPen inner{kShadow, 1, PS_SOLID};
  dc.SelectObject(topLeft);
  dc.MoveTo(0, h - 1);
  dc.LineTo(0, 0);
  dc.LineTo(w - 1, 0);
  dc.SelectObject(bottomRight);
  dc.MoveTo(w - 1, 0);
  dc.LineTo(w - 1, h - 1);
  dc.LineTo(0, h - 1);
  dc.SelectObject(inner);
  if (sunken) {
    dc.MoveTo(1, h - 2);
    dc.LineTo(1, 1);
    dc.LineTo(w - 2, 1);
  } else {
    dc.MoveTo(w - 2, 1);
    dc.LineTo(w - 2, h - 2);
    dc.LineTo(1, h - 2);
  }
}

void TButtonGadget::MouseEnter() {}

void TButtonGadget::MouseLeave() {
  // Leaving the button drops the press, so a release after coming back does not fire.
  if (pressed_) {
    pressed_ = false;
    Invalidate();
  }
}

void TButtonGadget::LButtonDown() {
  if (!enabled_) return;
  pressed_ = true;
  Invalidate();
}

void TButtonGadget::LButtonUp(bool inside) {
  // Decided before pressed_ is cleared. The command goes out last, so its handler finds the button
  // already released.
  bool fire = pressed_ && inside && enabled_;
  pressed_ = false;
  Invalidate();
  if (fire && GetWindow()) GetWindow()->GadgetCommand(GetId());
}
