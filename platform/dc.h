// Drawing: one TDC interface for every target. A window's Paint gets one that
// draws on the screen; TMemoryDC draws into a bitmap; the printer's DC draws
// on the printer or into a PDF (platform/printer.h); TRecordingDC keeps each
// call for tests. Texts are Shift-JIS; coordinates are the caller's logical
// units, mapped to the device by the mapping mode and the viewport origin.
#pragma once

#include "platform/win_types.h"

#include <memory>
#include <string>

// A font as the program asks for it. height > 0 is the cell height in
// pixels, < 0 the character height; 0 takes a default of 12.
struct TFont {
  std::string face;  // Shift-JIS, e.g. "ＭＳ ゴシック"
  int height = 0;
  int width = 0;     // 0: the face's own width
  int weight = 400;
  int charset = 128;

  TFont() = default;
  TFont(const char* face, int height, int width = 0, int weight = 400, int charset = 128);
};

enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2 };
struct TPen {
  COLORREF color = RGB(0, 0, 0);
  int width = 1;  // 0 and 1 are the thinnest line
  int style = PS_SOLID;
};

enum : int { HS_SOLID = -1, HS_DIAGCROSS = 5 };
enum : int { NULL_BRUSH = -2 };
struct TBrush {
  COLORREF color = RGB(255, 255, 255);
  int hatch = HS_SOLID;  // HS_SOLID, HS_DIAGCROSS, or NULL_BRUSH for no fill
};

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// Mapping modes: MM_TEXT is one device pixel per unit, y down; MM_LOENGLISH
// is 0.01 inch per unit, y up (the forms' printer mapping).
enum : int { MM_TEXT = 1, MM_LOENGLISH = 4 };
enum : int { LOGPIXELSX = 88, LOGPIXELSY = 90 };
enum : unsigned {
  TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24,
};

// DrawText formats: where the text stands in its rectangle.
enum : unsigned {
  DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004, DT_SINGLELINE = 0x0020,
};

struct TTextMetric {
  int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmExternalLeading = 0;
  int tmAveCharWidth = 0, tmMaxCharWidth = 0;
};

// A picture: a bitmap resource by id, or a blank one of a size to draw into
// through a TMemoryDC.
class TBitmap {
public:
  explicit TBitmap(int resourceId);
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  bool IsValid() const;  // false for an unknown resource id or a failed allocation
  int Width() const;
  int Height() const;
  // The colour at a point; white outside the picture.
  COLORREF GetPixel(int x, int y) const;
  // Picture files (PNG, by the name's extension), Linux paths: a page kept
  // for a person to look at, or one read back to check what was printed.
  bool SaveAs(const std::string& linuxPath) const;
  static std::unique_ptr<TBitmap> FromFile(const std::string& linuxPath);
  int ResourceId() const { return resourceId_; }
  // Platform internals: the image behind it.
  struct Image;
  Image& GetImage() const { return *image_; }

private:
  TBitmap();
  int resourceId_ = 0;
  std::unique_ptr<Image> image_;
};

class QPainter;
class TMemoryDC;

class TDC {
public:
  virtual ~TDC();

  void SelectObject(const TFont& font);
  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectFont(const char* face, int height, int weight = 400, int charset = 128, int width = 0);
  const TFont& GetFont() const { return font_; }
  const TPen& GetPen() const { return pen_; }
  const TBrush& GetBrush() const { return brush_; }

  COLORREF SetTextColor(COLORREF c);
  COLORREF SetBkColor(COLORREF c);
  int SetBkMode(int mode);
  unsigned SetTextAlign(unsigned align);
  int SetTextCharacterExtra(int extra);
  COLORREF GetTextColor() const { return textColor_; }
  int GetBkMode() const { return bkMode_; }

  // The origin is in device units, as the mapping leaves them.
  TPoint SetViewportOrg(TPoint org);
  TPoint GetViewportOrg() const { return org_; }
  int SetMapMode(int mode);
  int GetMapMode() const { return mapMode_; }
  // LOGPIXELSX / LOGPIXELSY: the device's dots per inch.
  virtual int GetDeviceCaps(int index) const;

  // Logical to device: a point, and a length along x (font heights, pen
  // widths and character spacing scale with it).
  TPoint LPtoDP(TPoint p) const;
  int LengthToDevice(int length) const;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void TextOut(int x, int y, const char* sjis, int len = -1);
  TSize GetTextExtent(const char* sjis, int len = -1);
  void GetTextMetrics(TTextMetric& tm);
  // Outline with the pen, inside filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void FillRect(const TRect& r, const TBrush& brush);
  // One line of text placed in a rectangle by format (DT_*): at its top,
  // or centred in its height with DT_VCENTER.
  void DrawText(const char* sjis, int len, const TRect& r, unsigned format);
  // Inverts every pixel of the rectangle; twice gives the picture back.
  void InvertRect(const TRect& r);
  // The dotted focus frame, drawn so that drawing it again removes it.
  void DrawFocusRect(const TRect& r);
  // Copies w x h of the bitmap from (sx, sy) to (x, y).
  void BitBlt(int x, int y, int w, int h, const TBitmap& bitmap, int sx = 0, int sy = 0);
  // Copies from the bitmap selected into a memory DC.
  void BitBlt(int x, int y, int w, int h, TMemoryDC& src, int sx = 0, int sy = 0);

protected:
  TDC() = default;
  // The target's primitives, in logical coordinates as the caller gave them,
  // with the state above in force; a drawing target maps them with LPtoDP.
  virtual void DoLine(int x1, int y1, int x2, int y2) = 0;
  virtual void DoText(int x, int y, std::string_view text) = 0;
  virtual void DoRectangle(const TRect& r, bool outline, const TBrush& fill) = 0;
  virtual void DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) = 0;
  // Targets without pixels to invert (a printer) leave these out.
  virtual void DoInvert(const TRect&) {}
  virtual void DoFocusRect(const TRect&) {}

private:
  friend class TDCSaver;
  TFont font_{"", 0};
  TPen pen_;
  TBrush brush_;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  unsigned align_ = TA_LEFT | TA_TOP;
  int charExtra_ = 0;
  TPoint pos_;
  TPoint org_;
  int mapMode_ = MM_TEXT;

public:
  // Read by the targets.
  unsigned TextAlign() const { return align_; }
  int CharacterExtra() const { return charExtra_; }
  COLORREF BkColor() const { return bkColor_; }
};

// Restores the font, pen, brush, colours, modes and origin of a DC at scope end.
class TDCSaver {
public:
  explicit TDCSaver(TDC& dc);
  ~TDCSaver();
  TDCSaver(const TDCSaver&) = delete;
  TDCSaver& operator=(const TDCSaver&) = delete;

private:
  TDC& dc_;
  TFont font_;
  TPen pen_;
  TBrush brush_;
  COLORREF textColor_, bkColor_;
  int bkMode_;
  unsigned align_;
  int charExtra_;
  TPoint org_;
  int mapMode_;
};

// A DC that draws with a Qt painter, and draws nothing while it has none:
// a window's paint, the printer's page, a memory DC's bitmap. Only the
// platform makes one with a painter of its own; the program sees the
// memory DC.
class PainterDC : public TDC {
public:
  explicit PainterDC(QPainter* painter) : painter_(painter) {}

protected:
  void DoLine(int x1, int y1, int x2, int y2) override;
  void DoText(int x, int y, std::string_view text) override;
  void DoRectangle(const TRect& r, bool outline, const TBrush& fill) override;
  void DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) override;
  void DoInvert(const TRect& r) override;
  void DoFocusRect(const TRect& r) override;
  void SetPainter(QPainter* p) { painter_ = p; }

private:
  QPainter* painter_;
};

// A DC that draws into a bitmap selected into it (a window's off-screen
// page). Drawing before a bitmap is selected does nothing.
class TMemoryDC : public PainterDC {
public:
  TMemoryDC();
  explicit TMemoryDC(TDC& compatibleWith);
  ~TMemoryDC() override;
  // The bitmap must outlive its selection; a bitmap deleted while selected
  // is let go of first, and the DC then draws nothing.
  void SelectObject(TBitmap& bitmap);
  using TDC::SelectObject;
  TBitmap* SelectedBitmap() const { return bitmap_; }
  // Ends drawing into the selected bitmap (its picture is complete).
  void ReleaseBitmap();

private:
  struct BitmapPainter;
  std::unique_ptr<BitmapPainter> bitmapPainter_;
  TBitmap* bitmap_ = nullptr;
};

// The installed font family that stands for a face name the program uses
// ("ＭＳ ゴシック" -> "IPAGothic"); unknown faces are passed on as they are.
std::string InstalledFaceFor(const std::string& sjisFace);
// The other way: the program's face name for an installed family (UTF-8)
// that stands for one ("IPAGothic" -> "ＭＳ ゴシック"), else the family's
// own name in Shift-JIS; empty when the name cannot be written in Shift-JIS.
std::string ProgramFaceFor(const std::string& utf8Family);
