// A DC that draws nothing and keeps every call, so a test can check a form or
// a button field by field: which text, in which font and size, where.
#pragma once

#include "platform/dc.h"

#include <string>
#include <vector>

struct DrawnItem {
  enum Kind { Text, Line, Rectangle, Fill, Bitmap, Invert, FocusRect } kind = Text;
  int x = 0, y = 0, x2 = 0, y2 = 0;  // logical, as the caller gave them
  TPoint origin;                     // the viewport origin in force
  int mapMode = MM_TEXT;             // the mapping in force
  std::string text;                  // Shift-JIS, for Text
  TFont font;                        // for Text
  int charExtra = 0;                 // for Text: the extra space between characters
  COLORREF color = 0;                // text colour, pen colour or fill colour
  TPen pen;                          // for Line
  int hatch = HS_SOLID;              // for Rectangle and Fill: the brush's pattern
  int bkMode = OPAQUE;
  unsigned align = 0;
  int bitmapId = 0;                  // for Bitmap: the resource id, 0 for a drawn bitmap
};

class TRecordingDC : public TDC {
public:
  const std::vector<DrawnItem>& Items() const { return items_; }
  std::vector<DrawnItem> Texts() const;
  // The texts moved out, the recording emptied (a page kept after it is
  // drawn).
  std::vector<DrawnItem> TakeTexts();
  void Clear() { items_.clear(); }
  // Room for as many items as a page is expected to hold.
  void Reserve(size_t items) { items_.reserve(items); }
  // Keep the texts only, for a caller that wants nothing else (a long run
  // of pages): lines, rectangles and pictures are passed over.
  void KeepTextsOnly() { textsOnly_ = true; }
  // The resolution it reports, as a printer of that resolution would (96
  // unless set).
  void SetResolution(int dotsPerInch);
  int GetDeviceCaps(int index) const override;
  // Where each character of a recorded text stands on a device of the
  // recording's resolution, in device units: its left edge, as a printer or
  // the screen puts it. Measured with the installed fonts (a Qt GUI
  // application must exist); the recording itself needs none.
  std::vector<int> CharacterPlaces(const DrawnItem& text) const;

protected:
  void DoLine(int x1, int y1, int x2, int y2) override;
  void DoText(int x, int y, const std::string& text) override;
  void DoRectangle(const TRect& r, bool outline, const TBrush& fill) override;
  void DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) override;
  void DoInvert(const TRect& r) override;
  void DoFocusRect(const TRect& r) override;

private:
  DrawnItem NewItem(DrawnItem::Kind kind) const;
  void Keep(DrawnItem::Kind kind, const TRect& r);
  std::vector<DrawnItem> items_;
  int dpi_ = 96;
  bool textsOnly_ = false;
};
