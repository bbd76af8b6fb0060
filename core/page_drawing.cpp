// Drawing a page: the placed texts, the OCR lines, then the template's fixed
// texts, hatched areas and lines. On the screen every coordinate is divided
// by the preview's scale; on the printer by 3 in a mapping of 0.01 inch, with
// y negated because that mapping counts y upwards.
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/dc.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kGothic[] = "ＭＳ ゴシック";
const char kMincho[] = "ＭＳ 明朝";
const char kOcrFace[] = "OCRB";

int ClampInt(long long v) { return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); }

// A font height in the drawing's units for a size in half points. Sizes
// come from the forms and the template; no font is made taller than a page.
int FontHeight(long long halfPoints, long long divisor) {
  long long h = (halfPoints / 2) * 300 / divisor;
  return int(std::clamp<long long>(h, 0, 4000));
}

// Only these are printed on an OCR line; every other character keeps its
// place blank.
bool IsOcrCharacter(char c) { return (c >= '0' && c <= '9') || c == '*' || c == 'Y' || c == ' '; }

}  // namespace

int PageSheet::ToDevice(int v) const {
  long long u = Template.metric ? (long long)v * 300 / 254 : v;
  // Every place of every page goes through here: the printer's unit of 3
  // and the screen's 1 are divided by as constants.
  switch (DisplayUnit) {
    case 3: return ClampInt(u / 3);
    case 2: return ClampInt(u / 2);
    case 1:
    case 0: return ClampInt(u);
    default: return ClampInt(u / (DisplayUnit < 1 ? 1 : DisplayUnit));
  }
}

int PageSheet::ToDeviceY(int v) const { return Printing ? -ToDevice(v) : ToDevice(v); }

void PageSheet::ScaleRect(const std::vector<TemplateLine>& section, int index, int out[4]) const {
  if (index < 0 || size_t(index) >= section.size()) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  const TemplateLine& r = section[size_t(index)];
  out[0] = ToDevice(r.x1);
  out[1] = ToDeviceY(r.y1);
  out[2] = ToDevice(r.x2);
  out[3] = ToDeviceY(r.y2);
}

namespace {

// A control byte is never part of a double-byte character (a second byte is
// 0x40 or more): it stands alone, and a font has nothing to draw for it but
// an empty box. Texts may hold one where a later step puts text in its
// place (the label of a run's receipts).
bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HoldsControlBytes(const char* text) {
  for (; *text; ++text)
    if (IsControlByte(*text)) return true;
  return false;
}

std::string WithoutControlBytes(const char* text) {
  std::string shown;
  for (; *text; ++text)
    if (!IsControlByte(*text)) shown += *text;
  return shown;
}

}  // namespace

void PageSheet::DrawSheet(TDC& dc) {
  TDCSaver saver(dc);
  dc.SetTextAlign(TA_BOTTOM);
  // The form is drawn on white paper: a text's background must not blank
  // out another text or a line it touches.
  dc.SetBkMode(TRANSPARENT);
  // The style last chosen is the preview's alone: paper gets the form's own
  // faces and sizes whatever was shown on the screen before it.
  const bool keepStyle = (ClosingMode || CheckMode) && !Printing;
  if (!keepStyle) {
    (void)sjis::CopyBounded(ProgramFontFace, sizeof ProgramFontFace, kGothic);  // fits
    ItemTextColor = RGB(0, 0, 0);
  }
  dc.SetTextColor(ItemTextColor);
  if (PageReady) DrawItems(dc, keepStyle);
  if (OcrLines[0][0] && !PrintChartsWithoutRecord) DrawOcrLines(dc);
  if (Template.itemsOnly) return;
  DrawTemplate(dc);
}

void PageSheet::DrawItems(TDC& dc, bool keepStyle) {
  const int scale = DisplayUnit < 1 ? 1 : DisplayUnit;
  for (int i = 0; i < ItemCount && i < kMaxPageItems; ++i) {
    const PageItem& item = Items[i];
    if (!item.text) continue;
    const char* face;
    COLORREF colour = ItemTextColor;
    if (item.pitch < 0) {
      face = kOcrFace;
    } else if (item.size % 2 != 0) {
      face = kMincho;
      colour = RGB(0, 0, 0);
    } else {
      face = ProgramFontFace;
    }
    if (!keepStyle) LastFontHeight = FontHeight(item.size, (long long)scale * 72);
    dc.SelectFont(face, LastFontHeight, 400, 128);
    dc.SetTextColor(colour);
    long long pitch = std::llabs((long long)item.pitch);
    int x = ToDevice(item.x), y = ToDeviceY(item.y);
    if (item.pitch >= 0) {
      dc.SetTextCharacterExtra(ToDevice(int(pitch)));
      const char* text = item.text.get();
      if (HoldsControlBytes(text)) dc.TextOut(x, y, WithoutControlBytes(text).c_str());
      else dc.TextOut(x, y, text);
      dc.SetTextCharacterExtra(0);
      continue;
    }
    // OCR-B one character at a time, each at its own place: the place of
    // character n is worked out from n, so the rounding of the pitch to the
    // device never adds up along the line.
    long long num = Template.metric ? pitch * 300 : pitch;
    long long den = (Template.metric ? 254LL : 1LL) * scale;
    const std::string_view s(item.text.get());
    long long n = 0;
    for (size_t k = 0; k < s.size(); k = sjis::NextChar(s, k), ++n)
      if (sjis::CharLength(s, k) == 1 && IsOcrCharacter(s[k]))
        dc.TextOut(ClampInt(x + n * num / den), y, s.data() + k, 1);
  }
}

void PageSheet::DrawOcrLines(TDC& dc) {
  const int scale = DisplayUnit < 1 ? 1 : DisplayUnit;
  dc.SelectFont(kOcrFace, 41 / scale, 400, 128, 30 / scale);
  dc.SetTextColor(RGB(0, 0, 0));
  const int step = 31 / scale;
  for (int line = 0; line < 2; ++line) {
    // The two lines stand where the "@1" and "@2" fields put the last two
    // item slots; their positions are page units whatever the template's.
    const PageItem& at = Items[kMaxPageItems - 1 - line];
    int x = at.x / scale;
    int y = Printing ? -(at.y / scale) : at.y / scale;
    const char* text = OcrLines[line];
    size_t len = ::strnlen(text, kOcrLineSize);
    for (size_t k = 0; k < len; ++k) dc.TextOut(ClampInt(x + (long long)k * step), y, text + k, 1);
  }
}

void PageSheet::DrawTemplate(TDC& dc) {
  const int scale = DisplayUnit < 1 ? 1 : DisplayUnit;
  const COLORREF colour = Template.colour;
  dc.SetTextColor(colour);
  int lastSize = -1;
  for (const FixedText& t : Template.fixedTexts) {
    if (t.size != lastSize) {
      dc.SelectFont(t.size % 2 != 0 ? kMincho : kGothic, FontHeight(t.size, 72) / scale, 400, 128);
      lastSize = t.size;
    }
    dc.SetTextCharacterExtra(t.pitch / scale);
    dc.TextOut(ToDevice(t.x), ToDeviceY(t.y), t.text.c_str());
  }
  dc.SetTextCharacterExtra(0);

  for (size_t i = 0; i < Template.hatchedRects.size(); ++i) {
    int r[4];
    ScaleRect(Template.hatchedRects, int(i), r);
    dc.FillRect({r[0], r[1], r[2], r[3]}, TBrush{colour, HS_DIAGCROSS});
  }
  auto lines = [&](const std::vector<TemplateLine>& section, TPen pen) {
    dc.SelectObject(pen);
    for (size_t i = 0; i < section.size(); ++i) {
      int r[4];
      ScaleRect(section, int(i), r);
      dc.MoveTo(r[0], r[1]);
      dc.LineTo(r[2], r[3]);
    }
  };
  lines(Template.mediumLines, TPen{colour, 4 / scale, PS_SOLID});
  lines(Template.thickLines, TPen{colour, 8 / scale, PS_SOLID});
  lines(Template.dottedLines, TPen{colour, 0, PS_DOT});
  lines(Template.thinLines, TPen{colour, 0, PS_SOLID});
}
