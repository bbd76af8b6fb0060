// Gadgets: the buttons and gaps of a control bar. A gadget draws itself with
// Paint(TDC&) in its own coordinates (0,0 is its top-left corner); a subclass
// can draw the standard look through the base and then its own caption.
#pragma once

#include "platform/win_types.h"

#include <memory>
#include <string>

class TBitmap;
class TDC;
class TControlBar;

class TGadget {
public:
  explicit TGadget(int id = 0);
  virtual ~TGadget();
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return id_; }
  virtual TSize GetDesiredSize() const;
  virtual void Paint(TDC& dc);
  // Bounds in the bar's coordinates; set by the bar's layout.
  const TRect& GetBounds() const { return bounds_; }
  void SetBounds(const TRect& r) { bounds_ = r; }
  // The rectangle inside the border, in the gadget's own coordinates.
  virtual TRect GetInnerRect() const;
  TControlBar* GetWindow() const { return bar_; }
  void Invalidate();

  // Pointer and mouse, from the bar.
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void LButtonDown() {}
  virtual void LButtonUp(bool inside) { (void)inside; }

private:
  friend class TControlBar;
  int id_;
  TRect bounds_;
  TControlBar* bar_ = nullptr;
};

// A gap of a width between buttons.
class TSeparatorGadget : public TGadget {
public:
  explicit TSeparatorGadget(int width = 6);
  TSize GetDesiredSize() const override;

private:
  int width_;
};

class TButtonGadget : public TGadget {
public:
  enum TType { Command, Exclusive, NonExclusive };
  enum TState { Up, Down, Indeterminate };

  TButtonGadget(int bitmapResourceId, int commandId, TType type = Command, bool enabled = true,
                TState state = Up, bool repeat = false);
  ~TButtonGadget() override;

  int GetBitmapId() const { return bitmapId_; }
  TType GetButtonType() const { return type_; }
  TState GetButtonState() const { return state_; }
  void SetButtonState(TState s);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsPressed() const { return pressed_; }
  bool GetRepeat() const { return repeat_; }

  TSize GetDesiredSize() const override;
  TRect GetInnerRect() const override;
  // The standard look: a raised border, sunken while pressed or down, the
  // picture, hatched over while indeterminate. A disabled button's picture
  // is drawn as it is; a subclass greys its own caption.
  void Paint(TDC& dc) override;

  void MouseEnter() override;
  void MouseLeave() override;
  void LButtonDown() override;
  void LButtonUp(bool inside) override;

private:
  int bitmapId_;
  TType type_;
  bool enabled_;
  TState state_;
  bool repeat_;
  bool pressed_ = false;
  std::unique_ptr<TBitmap> picture_;  // made once: every paint draws it
  TSize bitmapSize_;
};
