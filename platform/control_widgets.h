// Platform internals: the Qt widgets behind the controls, and the one
// function that makes a control's widget for a dialog template or for a
// control made in code.
#pragma once

#include "platform/qt_bridge.h"
#include "resources/dialog_template.h"

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QValidator>

#include <vector>

class TWindow;

// Sends a control's notification to the window it sits in.
void NotifyParent(TWindow* parent, int id, unsigned code);

// Refuses typing that would make the text longer than a number of
// Shift-JIS bytes.
class SjisLimitValidator : public QValidator {
public:
  explicit SjisLimitValidator(QObject* parent, unsigned limit) : QValidator(parent), limit(limit) {}
  State validate(QString& input, int&) const override {
    return limit && SJ(input).size() > limit ? Invalid : Acceptable;
  }
  unsigned limit;
};

// Draws list items with tab stops, at a set item height and extent.
class ListDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  std::vector<int> tabStopsPx;  // empty: every 32 dialog units
  int defaultTabPx = 48;
  int itemHeight = 0;
  int extent = 0;
};

class ListWidget : public QListWidget {
public:
  ListWidget(TWindow* notify, int id, QWidget* parent);
  ListDelegate* delegate;
  // The top index asked for before the list was shown; applied on show.
  int pendingTop = -1;
  void ApplyTop(int index);
  int TopIndex();
  // True while a mouse press has already reported its selection change.
  bool changedThisPress = false;

protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

class ComboWidget : public QComboBox {
public:
  ComboWidget(TWindow* notify, int id, QWidget* parent);
  void hidePopup() override;

private:
  TWindow* notify_;
  int id_;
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
TWindow* OwningDialogOf(TWindow* control);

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
