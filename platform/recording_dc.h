// A DC that draws nothing and keeps every call, so a test can check a form or
// a button field by field: which text, in which font and size, where.
#pragma once

#include "platform/dc.h"

#include <cstdint>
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
  void Clear() { items_.clear(); }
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
  void DoText(int x, int y, std::string_view text) override;
  void DoRectangle(const TRect& r, bool outline, const TBrush& fill) override;
  void DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) override;
  void DoInvert(const TRect& r) override;
  void DoFocusRect(const TRect& r) override;

private:
  DrawnItem NewItem(DrawnItem::Kind kind) const;
  void Keep(DrawnItem::Kind kind, const TRect& r);
  std::vector<DrawnItem> items_;
  int dpi_ = 96;
};

// The texts of a page and nothing else, kept compactly: a long run keeps
// thousands of pages, each with hundreds of texts. Each text reads back as
// the item a TRecordingDC would have kept for it.
class RecordedTexts {
public:
  size_t size() const { return texts_.size(); }
  // The bytes of all the texts together.
  size_t bytes() const { return chars_.size(); }
  bool empty() const { return texts_.empty(); }
  DrawnItem operator[](size_t index) const;

  class const_iterator {
  public:
    const_iterator(const RecordedTexts& texts, size_t index) : texts_(&texts), index_(index) {}
    DrawnItem operator*() const { return (*texts_)[index_]; }
    const_iterator& operator++() { return ++index_, *this; }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

  private:
    const RecordedTexts* texts_;
    size_t index_;
  };
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, texts_.size()}; }

private:
  friend class TTextRecordingDC;
  // What a page's texts share: a few of these stand for hundreds of texts.
  struct Style {
    TPoint origin;
    int mapMode;
    COLORREF color;
    int charExtra;
    unsigned align;
    int bkMode;
    uint32_t font;  // in fonts_
    bool operator==(const Style& o) const {
      return origin.x == o.origin.x && origin.y == o.origin.y && mapMode == o.mapMode && color == o.color &&
             charExtra == o.charExtra && align == o.align && bkMode == o.bkMode && font == o.font;
    }
  };
  // A text's characters run in chars_ from where the text before it ended.
  struct Text {
    int x, y;
    uint32_t end;
  };
  // From text first on, the texts are drawn in style: a page changes its
  // style a few dozen times in hundreds of texts.
  struct StyleRun {
    uint32_t first;
    uint32_t style;  // in styles_
  };
  std::vector<Text> texts_;
  std::string chars_;
  std::vector<StyleRun> runs_;
  std::vector<Style> styles_;
  std::vector<TFont> fonts_;
};

// A DC that keeps the texts drawn on it and passes over everything else.
class TTextRecordingDC : public TDC {
public:
  explicit TTextRecordingDC(int dotsPerInch = 96);
  int GetDeviceCaps(int index) const override;
  // Room for as many texts, of as many bytes, as a page is expected to hold.
  void Reserve(size_t texts, size_t bytes) { texts_.texts_.reserve(texts), texts_.chars_.reserve(bytes); }
  // The texts moved out, the recording emptied.
  RecordedTexts Take();

protected:
  void DoLine(int, int, int, int) override {}
  void DoText(int x, int y, std::string_view text) override;
  void DoRectangle(const TRect&, bool, const TBrush&) override {}
  void DoBitmap(int, int, int, int, const TBitmap&, int, int) override {}

private:
  RecordedTexts texts_;
  size_t lastFont_ = 0;
  size_t lastStyle_ = 0;
  int dpi_;
};
