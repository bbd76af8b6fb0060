#include "platform/dc.h"

#include "platform/qt_bridge.h"
#include "platform/recording_dc.h"

#include <QFontMetrics>

#include <cstring>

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
  font_ = TFont(face, height, width, weight, charset);
}

COLORREF TDC::SetTextColor(COLORREF c) { std::swap(c, textColor_); return c; }
COLORREF TDC::SetBkColor(COLORREF c) { std::swap(c, bkColor_); return c; }
int TDC::SetBkMode(int mode) { std::swap(mode, bkMode_); return mode; }
unsigned TDC::SetTextAlign(unsigned align) { std::swap(align, align_); return align; }
int TDC::SetTextCharacterExtra(int extra) { std::swap(extra, charExtra_); return extra; }
TPoint TDC::SetViewportOrg(TPoint org) { std::swap(org, org_); return org; }

void TDC::MoveTo(int x, int y) { pos_ = {x, y}; }

void TDC::LineTo(int x, int y) {
  DoLine(pos_.x + org_.x, pos_.y + org_.y, x + org_.x, y + org_.y);
  pos_ = {x, y};
}

void TDC::TextOut(int x, int y, const char* sjisText, int len) {
  DoText(x + org_.x, y + org_.y, Cut(sjisText, len));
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

void TDC::Rectangle(int left, int top, int right, int bottom) {
  DoRectangle({left + org_.x, top + org_.y, right + org_.x, bottom + org_.y}, true, brush_);
}

void TDC::FillRect(const TRect& r, const TBrush& brush) {
  DoRectangle({r.left + org_.x, r.top + org_.y, r.right + org_.x, r.bottom + org_.y}, false, brush);
}

void TDC::BitBlt(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) {
  if (bitmap.IsValid()) DoBitmap(x + org_.x, y + org_.y, w, h, bitmap, sx, sy);
}

void TDC::BitBlt(int x, int y, int w, int h, TMemoryDC& src, int sx, int sy) {
  if (src.SelectedBitmap()) BitBlt(x, y, w, h, *src.SelectedBitmap(), sx, sy);
}

TDCSaver::TDCSaver(TDC& dc)
    : dc_(dc), font_(dc.font_), pen_(dc.pen_), brush_(dc.brush_), textColor_(dc.textColor_),
      bkColor_(dc.bkColor_), bkMode_(dc.bkMode_), align_(dc.align_), charExtra_(dc.charExtra_),
      org_(dc.org_) {}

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

TBitmap::~TBitmap() {
  if (image_->selectedInto) image_->selectedInto->ReleaseBitmap();
}
bool TBitmap::IsValid() const { return !image_->image.isNull(); }
int TBitmap::Width() const { return image_->image.width(); }
int TBitmap::Height() const { return image_->image.height(); }

// ---- painter target

static QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void PainterDC::ApplyPen() {
  const TPen& p = GetPen();
  QPen pen(ToQColor(p.color));
  pen.setWidth(p.width <= 1 ? 0 : p.width);
  pen.setStyle(p.style == PS_DOT ? Qt::DotLine : p.style == PS_DASH ? Qt::DashLine : Qt::SolidLine);
  painter_->setPen(pen);
}

void PainterDC::DoLine(int x1, int y1, int x2, int y2) {
  if (!painter_) return;
  ApplyPen();
  painter_->drawLine(x1, y1, x2, y2);
}

void PainterDC::DoText(int x, int y, const std::string& sjisText) {
  if (!painter_) return;
  QFont font = MakeQFont(GetFont());
  if (CharacterExtra()) font.setLetterSpacing(QFont::AbsoluteSpacing, CharacterExtra());
  painter_->setFont(font);
  QFontMetrics fm(font);
  QString text = Q(sjisText);
  int w = fm.horizontalAdvance(text);
  unsigned a = TextAlign();
  if ((a & TA_CENTER) == TA_CENTER) x -= w / 2;
  else if (a & TA_RIGHT) x -= w;
  int baseline;
  if ((a & TA_BASELINE) == TA_BASELINE) baseline = y;
  else if (a & TA_BOTTOM) baseline = y - fm.descent();
  else baseline = y + fm.ascent();
  if (GetBkMode() == OPAQUE)
    painter_->fillRect(x, baseline - fm.ascent(), w, fm.height(), ToQColor(BkColor()));
  painter_->setPen(ToQColor(GetTextColor()));
  painter_->drawText(x, baseline, text);
}

void PainterDC::DoRectangle(const TRect& r, bool outline, const TBrush& fill) {
  if (!painter_) return;
  QRect rect(r.left, r.top, r.Width(), r.Height());
  if (fill.hatch != NULL_BRUSH) {
    QBrush brush(ToQColor(fill.color), fill.hatch == HS_DIAGCROSS ? Qt::DiagCrossPattern : Qt::SolidPattern);
    painter_->fillRect(rect, brush);
  }
  if (outline) {
    ApplyPen();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

void PainterDC::DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) {
  if (!painter_) return;
  painter_->drawImage(QPoint(x, y), bitmap.GetImage().image, QRect(sx, sy, w, h));
}

// ---- memory DC

struct TMemoryDC::Painter {
  QPainter painter;
  PainterDC* dc = nullptr;
};

TMemoryDC::TMemoryDC() : painter_(new Painter) {}
TMemoryDC::TMemoryDC(TDC&) : TMemoryDC() {}

TMemoryDC::~TMemoryDC() { ReleaseBitmap(); }

void TMemoryDC::ReleaseBitmap() {
  if (painter_->painter.isActive()) painter_->painter.end();
  if (bitmap_) bitmap_->GetImage().selectedInto = nullptr;
  bitmap_ = nullptr;
}

void TMemoryDC::SelectObject(TBitmap& bitmap) {
  ReleaseBitmap();
  bitmap_ = &bitmap;
  bitmap.GetImage().selectedInto = this;
  if (bitmap.IsValid()) painter_->painter.begin(&bitmap.GetImage().image);
}

// The memory DC draws through a PainterDC sharing this DC's state.
namespace {
class StatePainter : public PainterDC {
public:
  StatePainter(QPainter* p, const TDC& state) : PainterDC(p) {
    SelectObject(state.GetFont());
    SelectObject(state.GetPen());
    SelectObject(state.GetBrush());
    SetTextColor(state.GetTextColor());
    SetBkColor(state.BkColor());
    SetBkMode(state.GetBkMode());
    SetTextAlign(state.TextAlign());
    SetTextCharacterExtra(state.CharacterExtra());
  }
  using PainterDC::DoBitmap;
  using PainterDC::DoLine;
  using PainterDC::DoRectangle;
  using PainterDC::DoText;
};
}  // namespace

void TMemoryDC::DoLine(int x1, int y1, int x2, int y2) {
  if (painter_->painter.isActive()) StatePainter(&painter_->painter, *this).DoLine(x1, y1, x2, y2);
}
void TMemoryDC::DoText(int x, int y, const std::string& text) {
  if (painter_->painter.isActive()) StatePainter(&painter_->painter, *this).DoText(x, y, text);
}
void TMemoryDC::DoRectangle(const TRect& r, bool outline, const TBrush& fill) {
  if (painter_->painter.isActive()) StatePainter(&painter_->painter, *this).DoRectangle(r, outline, fill);
}
void TMemoryDC::DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy) {
  if (painter_->painter.isActive()) StatePainter(&painter_->painter, *this).DoBitmap(x, y, w, h, bitmap, sx, sy);
}

// ---- recording DC

std::vector<DrawnItem> TRecordingDC::Texts() const {
  std::vector<DrawnItem> texts;
  for (const DrawnItem& item : items_)
    if (item.kind == DrawnItem::Text) texts.push_back(item);
  return texts;
}

void TRecordingDC::DoLine(int x1, int y1, int x2, int y2) {
  TPoint o = GetViewportOrg();
  DrawnItem item;
  item.kind = DrawnItem::Line;
  item.x = x1 - o.x, item.y = y1 - o.y, item.x2 = x2 - o.x, item.y2 = y2 - o.y;
  item.origin = o;
  item.color = GetPen().color;
  items_.push_back(item);
}

void TRecordingDC::DoText(int x, int y, const std::string& text) {
  TPoint o = GetViewportOrg();
  DrawnItem item;
  item.kind = DrawnItem::Text;
  item.x = x - o.x, item.y = y - o.y;
  item.origin = o;
  item.text = text;
  item.font = GetFont();
  item.color = GetTextColor();
  item.bkMode = GetBkMode();
  item.align = TextAlign();
  items_.push_back(item);
}

void TRecordingDC::DoRectangle(const TRect& r, bool outline, const TBrush& fill) {
  TPoint o = GetViewportOrg();
  DrawnItem item;
  item.kind = outline ? DrawnItem::Rectangle : DrawnItem::Fill;
  item.x = r.left - o.x, item.y = r.top - o.y, item.x2 = r.right - o.x, item.y2 = r.bottom - o.y;
  item.origin = o;
  item.color = outline ? GetPen().color : fill.color;
  items_.push_back(item);
}

void TRecordingDC::DoBitmap(int x, int y, int w, int h, const TBitmap& bitmap, int, int) {
  TPoint o = GetViewportOrg();
  DrawnItem item;
  item.kind = DrawnItem::Bitmap;
  item.x = x - o.x, item.y = y - o.y, item.x2 = item.x + w, item.y2 = item.y + h;
  item.origin = o;
  item.bitmapId = bitmap.ResourceId();
  items_.push_back(item);
}
