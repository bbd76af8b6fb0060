#include "core/mod_button_gadget.h"

#include "platform/dc.h"

#include <initializer_list>
#include <string>

namespace {

// The room a caption has beside the face's edges.
constexpr int kCaptionMargin = 2;
// No caption is drawn smaller than this, however long it is.
constexpr int kSmallestCaption = 10;

// The face's font at height, made smaller until every line of the caption
// fits across the face: a long caption ("一般設定g") would otherwise stand
// out over its button's edges.
void SelectFittingFont(TDC& dc, int height, int room, std::initializer_list<const std::string*> lines) {
  for (; height > kSmallestCaption; --height) {
    dc.SelectObject(TFont("ＭＳ Ｐゴシック", height));
    bool fits = true;
    for (const std::string* line : lines) fits = fits && dc.GetTextExtent(line->c_str()).cx <= room;
    if (fits) return;
  }
  dc.SelectObject(TFont("ＭＳ Ｐゴシック", height));
}

}  // namespace

TModButtonGadget::TModButtonGadget(int bitmapResourceId, int commandId, TType type, bool enabled, TState state,
                                   bool repeat, const char* caption)
    : TButtonGadget(bitmapResourceId, commandId, type, enabled, state, repeat), caption_(caption ? caption : "") {}

void TModButtonGadget::Paint(TDC& dc) {
  TButtonGadget::Paint(dc);

  TDCSaver saver(dc);
  const TRect inner = GetInnerRect();
  const int innerWidth = inner.Width();
  const int room = innerWidth - 2 * kCaptionMargin;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetEnabled() ? RGB(0, 0, 0) : RGB(192, 192, 192));

  const size_t newline = caption_.find('\n');
  if (newline != std::string::npos) {
    const std::string first = caption_.substr(0, newline);
    const std::string second = caption_.substr(newline + 1);
    SelectFittingFont(dc, 16, room, {&first, &second});
    TSize e1 = dc.GetTextExtent(first.c_str());
    dc.TextOut((innerWidth - e1.cx) / 2 + 2, 4, first.c_str());
    TSize e2 = dc.GetTextExtent(second.c_str());
    dc.TextOut((innerWidth - e2.cx) / 2 + 2, 22, second.c_str());
  } else {
    SelectFittingFont(dc, 20, room, {&caption_});
    TSize e = dc.GetTextExtent(caption_.c_str());
    dc.TextOut((innerWidth - e.cx) / 2 + 2, (inner.Height() - e.cy) / 2 + 2, caption_.c_str());
  }
}
