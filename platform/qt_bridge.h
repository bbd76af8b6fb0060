// Platform internals shared by the files of platform/: the Qt side of our
// windows, DCs and bitmaps. Never included outside platform/.
#pragma once

#include "platform/dc.h"
#include "platform/sjis.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

class QObject;
class QWheelEvent;
class QWidget;
class TWindow;

// Text crossing into Qt.
inline QString Q(const char* sjisText) { return sjis::ToQString(sjisText ? sjisText : ""); }
inline QString Q(std::string_view sjisText) { return sjis::ToQString(sjisText); }
inline std::string SJ(const QString& text) { return sjis::FromQString(text); }

// The font Qt draws with for a font the program selects.
QFont MakeQFont(const TFont& font);
// A dialog's font: face and point size.
QFont MakeDialogQFont(const char* sjisFace, int pointSize);

// The frame of every dialog and box: a title and a close button, nothing to
// minimise or maximise it with. Before the window is shown.
void UseDialogFrame(QWidget* window);

// The window object a widget shows, or null.
TWindow* WindowOfWidget(const QObject* widget);
void BindWidgetToWindow(QWidget* widget, TWindow* window);

// Sends a turn of the wheel to a window as WM_MOUSEWHEEL: the signed delta
// (120 a notch) in the high word, the pointer's screen position.
void SendWheel(TWindow* window, const QWheelEvent* e);

// The picture of a bitmap resource (tool-bar faces, the icon).
QImage BitmapResourceImage(int resourceId);

struct TBitmap::Image {
  QImage image;
  TMemoryDC* selectedInto = nullptr;  // the DC painting it, if any
};

// Drawing with a QPainter in the state of a DC (font, pen, colours, mapping),
// from the logical coordinates the DC's caller gave.
namespace painting {
void Line(QPainter& painter, const TDC& dc, int x1, int y1, int x2, int y2);
void Text(QPainter& painter, const TDC& dc, int x, int y, std::string_view sjisText);
void Rectangle(QPainter& painter, const TDC& dc, const TRect& r, bool outline, const TBrush& fill);
void Bitmap(QPainter& painter, const TDC& dc, int x, int y, int w, int h, const TBitmap& bitmap, int sx, int sy);
void Invert(QPainter& painter, const TDC& dc, const TRect& r);
void FocusRect(QPainter& painter, const TDC& dc, const TRect& r);
}  // namespace painting
