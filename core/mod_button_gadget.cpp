#include "core/mod_button_gadget.h"

#include "platform/dc.h"

TModButtonGadget::TModButtonGadget(int bitmapResourceId, int commandId, TType type, bool enabled, TState state,
                                   bool repeat, const char* caption)
    : TButtonGadget(bitmapResourceId, commandId, type, enabled, state, repeat), caption_(caption ? caption : "") {}

void TModButtonGadget::Paint(TDC& dc) {
  TButtonGadget::Paint(dc);

  TDCSaver saver(dc);
  const TRect inner = GetInnerRect();
  const int innerWidth = inner.Width();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetEnabled() ? RGB(0, 0, 0) : RGB(192, 192, 192));

  const size_t newline = caption_.find('\n');
  if (newline != std::string::npos) {
    const std::string first = caption_.substr(0, newline);
    const std::string second = caption_.substr(newline + 1);
    dc.SelectObject(TFont("ＭＳ Ｐゴシック", 16));
    TSize e1 = dc.GetTextExtent(first.c_str());
    dc.TextOut((innerWidth - e1.cx) / 2 + 2, 4, first.c_str());
    TSize e2 = dc.GetTextExtent(second.c_str());
    dc.TextOut((innerWidth - e2.cx) / 2 + 2, 22, second.c_str());
  } else {
    dc.SelectObject(TFont("ＭＳ Ｐゴシック", 20));
    TSize e = dc.GetTextExtent(caption_.c_str());
    dc.TextOut((innerWidth - e.cx) / 2 + 2, (inner.Height() - e.cy) / 2 + 2, caption_.c_str());
  }
}
