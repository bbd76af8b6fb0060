#include "platform/dc.h"

#include "platform/qt_bridge.h"
#include "platform/recording_dc.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// One table from the program's face names to the installed faces that stand
// in for them (metric-compatible IPA fonts and OCR-B).
struct FaceMapping {
  const char* programFace;  // Shift-JIS
  const char* installed;
};
const FaceMapping kFaces[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"OCRB", "OCR B"},
    {"MS Gothic", "IPAGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS Mincho", "IPAMincho"},
};

std::string Cut(const char* text, int len) {
  if (!text) return {};
  size_t n = std::strlen(text);
  if (len >= 0 && size_t(len) < n) n = size_t(len);
  return std::string(text, n);
}

}  // namespace

std::string InstalledFaceFor(const std::string& sjisFace) {
  for (const FaceMapping& m : kFaces)
    if (sjisFace == m.programFace) return m.installed;
  return sjisFace.empty() ? "IPAGothic" : sjis::ToUtf8(sjisFace);
}

std::string ProgramFaceFor(const std::string& utf8Family) {
  // The table names the Japanese face first for each family.
  for (const FaceMapping& m : kFaces)
    if (utf8Family == m.installed) return m.programFace;
  bool exact = false;
  const std::string face = sjis::FromUtf8(utf8Family, &exact);
  return exact ? face : std::string();
}

QFont MakeQFont(const TFont& f) {
  QFont font(QString::fromUtf8(InstalledFaceFor(f.face).c_str()));
  // IPA faces have ascent + descent of one em, so a cell height maps to the
  // pixel size directly.
  int h = f.height == 0 ? 12 : (f.height < 0 ? -f.height : f.height);
  font.setPixelSize(h);
  font.setWeight(QFont::Weight(f.weight <= 0 ? 400 : (f.weight > 1000 ? 1000 : f.weight)));
  if (f.width > 0) {
    // A requested width narrows or widens the face relative to its own
    // average width (the OCR line is drawn at a fixed pitch this way).
    QFontMetrics fm(font);
    int avg = fm.averageCharWidth();
    if (avg > 0) font.setStretch(qBound(1, f.width * 100 / avg, 4000));
  }
  font.setKerning(false);
  return font;
}

QFont MakeDialogQFont(const char* sjisFace, int pointSize) {
  QFont font(QString::fromUtf8(InstalledFaceFor(sjisFace ? sjisFace : "").c_str()));
  font.setPointSize(pointSize > 0 ? pointSize : 9);
  return font;
}

TFont::TFont(const char* f, int h, int w, int wt, int cs)
    : face(f ? f : ""), height(h), width(w), weight(wt), charset(cs) {}

TDC::~TDC() = default;

void TDC::SelectObject(const TFont& font) { font_ = font; }
void TDC::SelectObject(const TPen& pen) { pen_ = pen; }
void TDC::SelectObject(const TBrush& brush) { brush_ = brush; }
void TDC::SelectFont(const char* face, int height, int weight, int charset, int width) {
  // A form selects a font for each of its texts, most often the one in use.
  if (font_.height == height && font_.width == width && font_.weight == weight && font_.charset == charset &&
      font_.face == (face ? face : ""))
    return;
  font_ = TFont(face, height, width, weight, charset);
}

COLORREF TDC::SetTextColor(COLORREF c) { std::swap(c, textColor_); return c; }
COLORREF TDC::SetBkColor(COLORREF c) { std::swap(c, bkColor_); return c; }
int TDC::SetBkMode(int mode) { std::swap(mode, bkMode_); return mode; }
unsigned TDC::SetTextAlign(unsigned align) { std::swap(align, align_); return align; }
int TDC::SetTextCharacterExtra(int extra) { std::swap(extra, charExtra_); return extra; }
TPoint TDC::SetViewportOrg(TPoint org) { std::swap(org, org_); return org; }
int TDC::SetMapMode(int mode) {
  if (mode != MM_TEXT && mode != MM_LOENGLISH) return 0;
  std::swap(mode, mapMode_);
  return mode;
}

int TDC::GetDeviceCaps(int index) const { return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0; }

namespace {
// v * dpi / 100, rounded to the nearest device unit and kept within int.
int Hundredths(long long v, int dpi) {
  long long n = v * dpi;
  long long r = n >= 0 ? (n + 50) / 100 : -((-n + 50) / 100);
  return int(std::clamp<long long>(r, INT_MIN / 2, INT_MAX / 2));
}
}  // namespace

TPoint TDC::LPtoDP(TPoint p) const {
  if (mapMode_ == MM_LOENGLISH)
    return {org_.x + Hundredths(p.x, GetDeviceCaps(LOGPIXELSX)), org_.y - Hundredths(p.y, GetDeviceCaps(LOGPIXELSY))};
  return {p.x + org_.x, p.y + org_.y};
}

int TDC::LengthToDevice(int length) const {
  return mapMode_ == MM_LOENGLISH ? Hundredths(length, GetDeviceCaps(LOGPIXELSX)) : length;
}

void TDC::MoveTo(int x, int y) { pos_ = {x, y}; }

void TDC::LineTo(int x, int y) {
  DoLine(pos_.x, pos_.y, x, y);
  pos_ = {x, y};
}

void TDC::TextOut(int x, int y, const char* sjisText, int len) {
  if (!sjisText) return DoText(x, y, std::string_view());
  // Up to the NUL, or len bytes if fewer: the text may not end within len.
  const size_t n = len >= 0 ? ::strnlen(sjisText, size_t(len)) : std::strlen(sjisText);
  DoText(x, y, std::string_view(sjisText, n));
}

TSize TDC::GetTextExtent(const char* sjisText, int len) {
  QString text = Q(Cut(sjisText, len));
  QFontMetrics fm(MakeQFont(font_));
  return {fm.horizontalAdvance(text) + charExtra_ * int(text.size()), fm.height()};
}

void TDC::GetTextMetrics(TTextMetric& tm) {
  QFontMetrics fm(MakeQFont(font_));
  tm.tmHeight = fm.height();
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
}

void TDC::Rectangle(int left, int top, int right, int bottom) { DoRectangle({left, top, right, bottom}, true, brush_); }

void TDC::FillRect(const TRect& r, const TBrush& brush) { DoRectangle(r, false, brush); }

void TDC::BitBlt(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) {
  if (bitmap.IsValid()) DoBitmap(x, y, w, h, bitmap, sx, sy);
}

void TDC::BitBlt(int x, int y, int w, int h, TMemoryDC& src, int sx, int sy) {
  if (src.SelectedBitmap()) BitBlt(x, y, w, h, *src.SelectedBitmap(), sx, sy);
}

void TDC::DrawText(const char* sjisText, int len, const TRect& r, unsigned format) {
  std::string text = Cut(sjisText, len);
  TSize size = GetTextExtent(text.c_str());
  int x = r.left;
  if (format & DT_RIGHT) x = r.right - size.cx;
  else if (format & DT_CENTER) x = r.left + (r.Width() - size.cx) / 2;
  int y = (format & DT_VCENTER) ? r.top + (r.Height() - size.cy) / 2 : r.top;
  unsigned align = SetTextAlign(TA_LEFT | TA_TOP);
  DoText(x, y, text);
  SetTextAlign(align);
}

void TDC::InvertRect(const TRect& r) { DoInvert(r); }

void TDC::DrawFocusRect(const TRect& r) { DoFocusRect(r); }

TDCSaver::TDCSaver(TDC& dc)
    : dc_(dc), font_(dc.font_), pen_(dc.pen_), brush_(dc.brush_), textColor_(dc.textColor_),
      bkColor_(dc.bkColor_), bkMode_(dc.bkMode_), align_(dc.align_), charExtra_(dc.charExtra_),
      org_(dc.org_), mapMode_(dc.mapMode_) {}

TDCSaver::~TDCSaver() {
  dc_.font_ = font_;
  dc_.pen_ = pen_;
  dc_.brush_ = brush_;
  dc_.textColor_ = textColor_;
  dc_.bkColor_ = bkColor_;
  dc_.bkMode_ = bkMode_;
  dc_.align_ = align_;
  dc_.charExtra_ = charExtra_;
  dc_.org_ = org_;
  dc_.mapMode_ = mapMode_;
}

// ---- bitmaps

TBitmap::TBitmap(int resourceId) : resourceId_(resourceId), image_(new Image) {
  image_->image = BitmapResourceImage(resourceId);
}

TBitmap::TBitmap(int width, int height) : image_(new Image) {
  if (width > 0 && height > 0 && width <= 20000 && height <= 20000) {
    image_->image = QImage(width, height, QImage::Format_RGB32);
    if (!image_->image.isNull()) image_->image.fill(Qt::white);
  }
}

TBitmap::TBitmap() : image_(new Image) {}

std::unique_ptr<TBitmap> TBitmap::FromFile(const std::string& linuxPath) {
  std::unique_ptr<TBitmap> bitmap(new TBitmap);
  bitmap->image_->image.load(QString::fromStdString(linuxPath));
  return bitmap;
}

bool TBitmap::SaveAs(const std::string& linuxPath) const {
  return IsValid() && image_->image.save(QString::fromStdString(linuxPath));
}

COLORREF TBitmap::GetPixel(int x, int y) const {
  const QImage& img = image_->image;
  if (!img.valid(x, y)) return RGB(255, 255, 255);
  QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

TBitmap::~TBitmap() {
  if (image_->selectedInto) image_->selectedInto->ReleaseBitmap();
}
bool TBitmap::IsValid() const { return !image_->image.isNull(); }
int TBitmap::Width() const { return image_->image.width(); }
int TBitmap::Height() const { return image_->image.height(); }

// ---- drawing with a QPainter, in the state of a DC

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void ApplyPen(QPainter& painter, const TDC& dc) {
  const TPen& p = dc.GetPen();
  QPen pen(ToQColor(p.color));
  // Width 0 is the thinnest line the device draws, in every mapping; on the
  // screen a width of 1 is that line too.
  int width = p.width <= 0 ? 0 : dc.LengthToDevice(p.width);
  pen.setWidth(width <= 1 ? 0 : width);
  pen.setStyle(p.style == PS_DOT ? Qt::DotLine : p.style == PS_DASH ? Qt::DashLine : Qt::SolidLine);
  if (p.style != PS_SOLID && width <= 1) {
    // A thin pen's dots and dashes are device pixels: on a printer finer
    // than the forms' 300 dots an inch they keep that printer's length, or
    // a dotted line prints as a faint solid one.
    const qreal k = std::max(1, (dc.GetDeviceCaps(LOGPIXELSX) + 150) / 300);
    pen.setDashPattern(p.style == PS_DOT ? QList<qreal>{k, 2 * k} : QList<qreal>{4 * k, 2 * k});
  }
  painter.setPen(pen);
}

// A diagonal cross hatch drawn as lines, never as Qt's pattern brush: a
// pattern is eight device pixels a cell, a grey of single dots at 1,200 dots
// an inch that printers turn into bars or a tint. The lines stand 8 dots
// apart at 300 dots an inch (the forms' own resolution) and 8 pixels on the
// screen, one such dot wide, each direction aligned to the device's corner
// so that hatched areas side by side join.
void DiagonalCross(QPainter& painter, const TDC& dc, QRect rect, const QColor& colour) {
  const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
  const int period = std::max(8, (dpi * 8 + 150) / 300);
  const int width = std::max(1, (dpi + 150) / 300);
  // Only the part on the device is hatched: a damaged template's huge area
  // costs no more than the page.
  if (const QPaintDevice* device = painter.device())
    rect = rect.intersected(QRect(0, 0, device->width(), device->height()));
  if (rect.isEmpty()) return;
  auto floorTo = [period](long long v) { return (v >= 0 ? v / period : -((-v + period - 1) / period)) * period; };
  const long long top = rect.top() - width, bottom = rect.bottom() + 1 + width;
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  QPen pen(colour);
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  // x + y = s falls to the left, x - y = d to the right.
  for (long long s = floorTo(rect.left() + top); s <= rect.right() + 1 + bottom; s += period)
    painter.drawLine(QLineF(double(s - top), double(top), double(s - bottom), double(bottom)));
  for (long long d = floorTo(rect.left() - bottom); d <= rect.right() + 1 - top; d += period)
    painter.drawLine(QLineF(double(d + top), double(top), double(d + bottom), double(bottom)));
  painter.restore();
}

}  // namespace

void painting::Line(QPainter& painter, const TDC& dc, int x1, int y1, int x2, int y2) {
  ApplyPen(painter, dc);
  TPoint a = dc.LPtoDP({x1, y1}), b = dc.LPtoDP({x2, y2});
  painter.drawLine(a.x, a.y, b.x, b.y);
}

namespace {

// Where a text stands on a device of the DC's resolution: the font Qt draws
// it with, the left edge of each character (a surrogate pair is one) and the
// baseline, in device units. The character extra is added after every
// character here, never by Qt: Qt takes its own letter spacing in screen
// pixels and widens it with the device's resolution (three times on a 300-dot
// PDF, twelve times on a 1,200-dot printer). device, when given, is the one
// the font is measured on.
struct TextPlacement {
  QFont font;
  QString text;
  std::vector<int> left;
  std::vector<QString> characters;
  int baseline = 0;
  int width = 0;  // the advances and the extra of every character
  int ascent = 0, height = 0;
};

TextPlacement PlaceText(const TDC& dc, int x, int y, std::string_view sjisText, const QPaintDevice* device) {
  TextPlacement out;
  TFont deviceFont = dc.GetFont();
  if (deviceFont.height) deviceFont.height = dc.LengthToDevice(deviceFont.height);
  if (deviceFont.width) deviceFont.width = dc.LengthToDevice(deviceFont.width);
  out.font = MakeQFont(deviceFont);
  out.text = Q(sjisText);
  QFontMetricsF fm = device ? QFontMetricsF(out.font, device) : QFontMetricsF(out.font);
  const int extra = dc.LengthToDevice(dc.CharacterExtra());
  // Each place is worked out from the sum of the advances before it, so
  // rounding to device units never adds up along the line.
  std::vector<double> starts;
  double advance = 0;
  const qsizetype size = out.text.size();
  for (qsizetype i = 0; i < size;) {
    qsizetype len = out.text[i].isHighSurrogate() && i + 1 < size && out.text[i + 1].isLowSurrogate() ? 2 : 1;
    QString character = out.text.mid(i, len);
    starts.push_back(advance);
    advance += fm.horizontalAdvance(character);
    out.characters.push_back(character);
    i += len;
  }
  const long long count = (long long)out.characters.size();
  out.width = int(std::clamp<long long>(qRound64(advance) + count * extra, INT_MIN / 2, INT_MAX / 2));
  TPoint p = dc.LPtoDP({x, y});
  unsigned a = dc.TextAlign();
  if ((a & TA_CENTER) == TA_CENTER) p.x -= out.width / 2;
  else if (a & TA_RIGHT) p.x -= out.width;
  for (size_t k = 0; k < starts.size(); ++k)
    out.left.push_back(int(std::clamp<long long>(p.x + qRound64(starts[k]) + (long long)k * extra, INT_MIN / 2,
                                                 INT_MAX / 2)));
  QFontMetrics im = device ? QFontMetrics(out.font, device) : QFontMetrics(out.font);
  out.ascent = im.ascent();
  out.height = im.height();
  if ((a & TA_BASELINE) == TA_BASELINE) out.baseline = p.y;
  else if (a & TA_BOTTOM) out.baseline = p.y - im.descent();
  else out.baseline = p.y + im.ascent();
  return out;
}

}  // namespace

void painting::Text(QPainter& painter, const TDC& dc, int x, int y, std::string_view sjisText) {
  TextPlacement placed = PlaceText(dc, x, y, sjisText, painter.device());
  if (placed.characters.empty()) return;
  painter.setFont(placed.font);
  if (dc.GetBkMode() == OPAQUE)
    painter.fillRect(placed.left[0], placed.baseline - placed.ascent, placed.width, placed.height,
                     ToQColor(dc.BkColor()));
  painter.setPen(ToQColor(dc.GetTextColor()));
  if (dc.CharacterExtra() == 0) {
    painter.drawText(placed.left[0], placed.baseline, placed.text);
    return;
  }
  for (size_t k = 0; k < placed.characters.size(); ++k)
    painter.drawText(placed.left[k], placed.baseline, placed.characters[k]);
}

void painting::Rectangle(QPainter& painter, const TDC& dc, const TRect& r, bool outline, const TBrush& fill) {
  TPoint a = dc.LPtoDP({r.left, r.top}), b = dc.LPtoDP({r.right, r.bottom});
  // With y up the top of the rectangle is below its bottom on the device.
  QRect rect = QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)).normalized();
  if (fill.hatch == HS_DIAGCROSS) DiagonalCross(painter, dc, rect, ToQColor(fill.color));
  else if (fill.hatch != NULL_BRUSH) painter.fillRect(rect, ToQColor(fill.color));
  if (outline) {
    ApplyPen(painter, dc);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

void painting::Bitmap(QPainter& painter, const TDC& dc, int x, int y, int w, int h, const TBitmap& bitmap, int sx,
                      int sy) {
  TPoint p = dc.LPtoDP({x, y});
  painter.drawImage(QPoint(p.x, p.y), bitmap.GetImage().image, QRect(sx, sy, w, h));
}

void PainterDC::DoLine(int x1, int y1, int x2, int y2) {
  if (painter_) painting::Line(*painter_, *this, x1, y1, x2, y2);
}
void PainterDC::DoText(int x, int y, std::string_view text) {
  if (painter_) painting::Text(*painter_, *this, x, y, text);
}
void PainterDC::DoRectangle(const TRect& r, bool outline, const TBrush& fill) {
  if (painter_) painting::Rectangle(*painter_, *this, r, outline, fill);
}
void PainterDC::DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) {
  if (painter_) painting::Bitmap(*painter_, *this, x, y, w, h, bitmap, sx, sy);
}

namespace {
QRect DeviceRect(const TDC& dc, const TRect& r) {
  TPoint a = dc.LPtoDP({r.left, r.top}), b = dc.LPtoDP({r.right, r.bottom});
  return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1)).normalized();
}
}  // namespace

void painting::Invert(QPainter& painter, const TDC& dc, const TRect& r) {
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  painter.fillRect(DeviceRect(dc, r), Qt::white);
  painter.restore();
}

void painting::FocusRect(QPainter& painter, const TDC& dc, const TRect& r) {
  QRect rect = DeviceRect(dc, r);
  if (rect.width() <= 1 || rect.height() <= 1) return;
  painter.save();
  // Exclusive or: the same frame drawn twice leaves the picture as it was.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(Qt::white);
  pen.setWidth(0);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

void PainterDC::DoInvert(const TRect& r) {
  if (painter_) painting::Invert(*painter_, *this, r);
}
void PainterDC::DoFocusRect(const TRect& r) {
  if (painter_) painting::FocusRect(*painter_, *this, r);
}

// ---- memory DC

struct TMemoryDC::BitmapPainter {
  QPainter painter;
};

TMemoryDC::TMemoryDC() : PainterDC(nullptr), bitmapPainter_(new BitmapPainter) {}
TMemoryDC::TMemoryDC(TDC&) : TMemoryDC() {}

TMemoryDC::~TMemoryDC() { ReleaseBitmap(); }

void TMemoryDC::ReleaseBitmap() {
  SetPainter(nullptr);
  if (bitmapPainter_->painter.isActive()) bitmapPainter_->painter.end();
  if (bitmap_) bitmap_->GetImage().selectedInto = nullptr;
  bitmap_ = nullptr;
}

void TMemoryDC::SelectObject(TBitmap& bitmap) {
  ReleaseBitmap();
  bitmap_ = &bitmap;
  bitmap.GetImage().selectedInto = this;
  // Drawn into only once the painter is on the bitmap.
  if (bitmap.IsValid() && bitmapPainter_->painter.begin(&bitmap.GetImage().image))
    SetPainter(&bitmapPainter_->painter);
}

// ---- recording DC

std::vector<DrawnItem> TRecordingDC::Texts() const {
  std::vector<DrawnItem> texts;
  for (const DrawnItem& item : items_)
    if (item.kind == DrawnItem::Text) texts.push_back(item);
  return texts;
}

void TRecordingDC::SetResolution(int dotsPerInch) { dpi_ = dotsPerInch > 0 ? dotsPerInch : 96; }

int TRecordingDC::GetDeviceCaps(int index) const {
  return index == LOGPIXELSX || index == LOGPIXELSY ? dpi_ : TDC::GetDeviceCaps(index);
}

std::vector<int> TRecordingDC::CharacterPlaces(const DrawnItem& text) const {
  if (text.kind != DrawnItem::Text) return {};
  TRecordingDC state;
  state.SetResolution(dpi_);
  state.SelectObject(text.font);
  state.SetMapMode(text.mapMode);
  state.SetViewportOrg(text.origin);
  state.SetTextAlign(text.align);
  state.SetTextCharacterExtra(text.charExtra);
  return PlaceText(state, text.x, text.y, text.text, nullptr).left;
}

DrawnItem TRecordingDC::NewItem(DrawnItem::Kind kind) const {
  DrawnItem item;
  item.kind = kind;
  item.origin = GetViewportOrg();
  item.mapMode = GetMapMode();
  return item;
}

void TRecordingDC::DoLine(int x1, int y1, int x2, int y2) {
  DrawnItem item = NewItem(DrawnItem::Line);
  item.x = x1, item.y = y1, item.x2 = x2, item.y2 = y2;
  item.color = GetPen().color;
  item.pen = GetPen();
  items_.push_back(std::move(item));
}

void TRecordingDC::DoText(int x, int y, std::string_view text) {
  DrawnItem item = NewItem(DrawnItem::Text);
  item.x = x, item.y = y;
  item.text = text;
  item.font = GetFont();
  item.color = GetTextColor();
  item.bkMode = GetBkMode();
  item.align = TextAlign();
  item.charExtra = CharacterExtra();
  items_.push_back(std::move(item));
}

void TRecordingDC::DoRectangle(const TRect& r, bool outline, const TBrush& fill) {
  DrawnItem item = NewItem(outline ? DrawnItem::Rectangle : DrawnItem::Fill);
  item.x = r.left, item.y = r.top, item.x2 = r.right, item.y2 = r.bottom;
  item.color = outline ? GetPen().color : fill.color;
  item.hatch = fill.hatch;
  items_.push_back(std::move(item));
}

void TRecordingDC::DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int, int) {
  DrawnItem item = NewItem(DrawnItem::Bitmap);
  item.x = x, item.y = y, item.x2 = x + w, item.y2 = y + h;
  item.bitmapId = bitmap.ResourceId();
  items_.push_back(std::move(item));
}

void TRecordingDC::Keep(DrawnItem::Kind kind, const TRect& r) {
  DrawnItem item = NewItem(kind);
  item.x = r.left, item.y = r.top, item.x2 = r.right, item.y2 = r.bottom;
  items_.push_back(std::move(item));
}

void TRecordingDC::DoInvert(const TRect& r) { Keep(DrawnItem::Invert, r); }
void TRecordingDC::DoFocusRect(const TRect& r) { Keep(DrawnItem::FocusRect, r); }

// ---- recorded texts

DrawnItem RecordedTexts::operator[](size_t index) const {
  const Text& t = texts_[index];
  const uint32_t at = index > 0 ? texts_[index - 1].end : 0;
  // The last run that begins at or before the text.
  const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                    [](size_t i, const StyleRun& r) { return i < r.first; }) - 1;
  const Style& style = styles_[run->style];
  DrawnItem item;
  item.kind = DrawnItem::Text;
  item.x = t.x, item.y = t.y;
  item.origin = style.origin;
  item.mapMode = style.mapMode;
  item.text.assign(chars_, at, t.end - at);
  item.font = fonts_[style.font];
  item.color = style.color;
  item.charExtra = style.charExtra;
  item.align = style.align;
  item.bkMode = style.bkMode;
  return item;
}

TTextRecordingDC::TTextRecordingDC(int dotsPerInch) : dpi_(dotsPerInch > 0 ? dotsPerInch : 96) {}

int TTextRecordingDC::GetDeviceCaps(int index) const {
  return index == LOGPIXELSX || index == LOGPIXELSY ? dpi_ : TDC::GetDeviceCaps(index);
}

RecordedTexts TTextRecordingDC::Take() {
  RecordedTexts taken = std::move(texts_);
  texts_ = RecordedTexts();
  lastFont_ = lastStyle_ = 0;
  return taken;
}

namespace {

// The index of the value in the list, added at its end when it is not
// there; last is where the previous look-up found its value.
template <typename T, typename Same>
uint32_t IndexIn(std::vector<T>& list, const T& value, size_t& last, Same same) {
  if (last >= list.size() || !same(list[last], value)) {
    last = 0;
    while (last < list.size() && !same(list[last], value)) ++last;
    if (last == list.size()) list.push_back(value);
  }
  return static_cast<uint32_t>(last);
}

}  // namespace

void TTextRecordingDC::DoText(int x, int y, std::string_view text) {
  RecordedTexts::Style style;
  style.origin = GetViewportOrg();
  style.mapMode = GetMapMode();
  style.color = GetTextColor();
  style.charExtra = CharacterExtra();
  style.align = TextAlign();
  style.bkMode = GetBkMode();
  style.font = IndexIn(texts_.fonts_, GetFont(), lastFont_, [](const TFont& a, const TFont& b) {
    return a.height == b.height && a.width == b.width && a.weight == b.weight && a.charset == b.charset &&
           a.face == b.face;
  });
  const uint32_t styleIndex = IndexIn(texts_.styles_, style, lastStyle_, std::equal_to<RecordedTexts::Style>());
  if (texts_.runs_.empty() || texts_.runs_.back().style != styleIndex)
    texts_.runs_.push_back({static_cast<uint32_t>(texts_.texts_.size()), styleIndex});
  texts_.chars_ += text;
  texts_.texts_.push_back({x, y, static_cast<uint32_t>(texts_.chars_.size())});
}
