// A horizontal tool bar of gadgets. Buttons that do not fit the bar's width
// go on to a further row, so that every one can be reached. A button's command goes to the frame the
// bar sits in, through the frame's routing (frame, then client). In the hint
// mode "on enter", the frame's message bar shows the string-table text of a
// button's command while the pointer is over it.
#pragma once

#include "platform/window.h"

#include <string>
#include <vector>

class TGadget;

class TControlBar : public TWindow {
public:
  enum THintMode { NoHints, PressHints, EnterHints };
  enum TTileDirection { Horizontal, Vertical };

  explicit TControlBar(TWindow* parent = nullptr, TTileDirection direction = Horizontal);
  ~TControlBar() override;

  // The bar owns the gadget.
  void Insert(TGadget* gadget);
  const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
  TGadget* GadgetWithId(int id) const;
  TGadget* GadgetAt(TPoint p) const;

  // The font of the gadgets, in points (10 for the program's bars).
  void SetGadgetFont(const char* face, int pointSize);

  void SetHintMode(THintMode mode) { hintMode_ = mode; }
  THintMode GetHintMode() const { return hintMode_; }

  // The pointer came over gadget (null: it left every gadget). The widget's
  // mouse tracking calls this; tests may call it directly.
  void PointerOver(TGadget* gadget);
  // A button of the bar was clicked: its command goes to the frame.
  void GadgetCommand(int commandId);

  void LayoutGadgets();
  // The width the gadgets need on one row.
  int OneRowWidth() const;
  // Lays the gadgets out in rows of at most width pixels (0: one row); the
  // bar's height follows.
  void WrapTo(int width);
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;

private:
  int GadgetsBottom() const;
  std::vector<TGadget*> gadgets_;
  TTileDirection direction_;
  THintMode hintMode_ = PressHints;
  TGadget* hot_ = nullptr;
  std::string fontFace_;
  int fontPoints_ = 10;
  int wrapWidth_ = 0;
  friend class ControlBarWidget;
};
