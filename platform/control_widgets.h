// Platform internals: the Qt widgets behind the controls, and the one
// function that makes a control's widget for a dialog template or for a
// control made in code.
#pragma once

#include "platform/dialog_template.h"
#include "platform/qt_bridge.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QValidator>

#include <vector>

class TWindow;

// Sends a control's notification to the window it sits in.
void NotifyParent(TWindow* parent, int id, unsigned code);

// Refuses typing that would make the text of a line edit or a combo longer
// than a number of Shift-JIS bytes.
class SjisLimitValidator : public QValidator {
public:
  explicit SjisLimitValidator(QObject* parent, unsigned limit) : QValidator(parent), limit(limit) {}
  State validate(QString& input, int&) const override {
    return limit && SJ(input).size() > limit ? Invalid : Acceptable;
  }
  unsigned limit;
};

// The byte limit of a multi-line edit (a property of its widget; 0: none),
// counted as its text is read back, a line end as CR LF.
extern const char* const kMultiLineLimitProperty;

// A multi-line edit that holds a person's typing to its byte limit: a key
// that would pass it is refused, as a line edit's validator refuses it, and
// a paste or an input method's text is cut to fit, never inside a character.
//
// Control bytes the text holds (the record text's end marker 0x04 among
// the visits) stay in the text, so what is read back is what was set, but
// are drawn as nothing: no font has a glyph for them, and a crossed box
// would stand where the clerk sees no character.
class LimitedTextEdit : public QPlainTextEdit {
public:
  LimitedTextEdit(const QString& text, QWidget* parent);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  // The bytes that can still be put in, the selection being replaced.
  size_t Room() const;
};

// Draws list items with tab stops, at a set item height and extent.
class ListDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Where the text goes on after a tab when it has got to x: the first stop
  // right of x, the set stops first and then one every defaultTabPx, all
  // counted from start.
  int NextTabStop(int start, int x) const;
  std::vector<int> tabStopsPx;  // empty: every 32 dialog units
  int defaultTabPx = 48;
  int itemHeight = 0;
  int extent = 0;
  // The list's window draws each item itself (WM_DRAWITEM).
  bool ownerDraw = false;
  // Asks the list's window to draw item row (-1: the empty list) in rect.
  static void DrawOwnerItem(QPainter* painter, const QWidget* list, int row, const QRect& rect, bool selected,
                            bool focused);
};

// A list reports a person's pick as a list box does: once the selection has
// changed, never while Qt is still moving it. A click reports on the button's
// release (also on the row already selected, so the same entry can be picked
// twice), a double click reports itself without a second pick, and a key
// reports when it moved the selection. Only the left button picks.
class ListWidget : public QListWidget {
public:
  ListWidget(TWindow* notify, int id, QWidget* parent);
  ListDelegate* delegate;
  // The top index asked for before the list was shown; applied on show.
  int pendingTop = -1;
  void ApplyTop(int index);

protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  int SelectedRow() const;
  TWindow* notify_;
  int id_;
  // A left press on a row whose pick is reported when the button goes up.
  bool pickPending_ = false;
};

// A combo reports a pick (from its list, by a key or the wheel) once the
// pick is in place, and its close-up after the pick the closing made.
class ComboWidget : public QComboBox {
public:
  ComboWidget(TWindow* notify, int id, QWidget* parent);
  void hidePopup() override;

private:
  void ReportCloseUp();
  TWindow* notify_;
  int id_;
  bool closeUpPending_ = false;
};

// Makes the widget of a control; notifications go to notify with the
// control's id.
QWidget* MakeControlWidget(TWindow* notify, int id, ControlKind kind, unsigned style, const char* caption,
                           QWidget* parent);

// Pixels per 4 horizontal and 8 vertical dialog units of a dialog font.
struct DialogBaseUnits {
  int x = 6, y = 12;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// The one conversion from dialog units to pixels.
TRect DialogUnitsToPixels(const TRect& dialogUnits, DialogBaseUnits units);

// Platform internals of a dialog: the widgets its template made.
#include "platform/dialog.h"
#include <QPointer>
struct TDialog::Controls {
  struct Entry {
    int id;
    ControlKind kind;
    QPointer<QWidget> widget;
  };
  std::vector<Entry> entries;
  DialogBaseUnits units;
  // The first control of the id (of a kind, when the id is shared).
  QWidget* Find(int id) const;
  QWidget* Find(int id, ControlKind kind) const;
};
