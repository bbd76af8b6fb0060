#include "platform/control_widgets.h"

#include "platform/owner_draw.h"
#include "platform/window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

const char* const kMultiLineLimitProperty = "mokLimit";

void NotifyParent(TWindow* parent, int id, unsigned code) {
  if (!parent || parent->IsClosed()) return;
  Message m;
  m.msg = WM_COMMAND;
  m.wParam = MAKEWPARAM(unsigned(id), code);
  m.fromControl = true;
  parent->Send(m);
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  // The classic rule: the average width of the 52 letters, and the height.
  QFontMetrics fm(font);
  DialogBaseUnits u;
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  u.x = (w / 26 + 1) / 2;
  u.y = fm.height();
  if (u.x <= 0) u.x = 6;
  if (u.y <= 0) u.y = 12;
  return u;
}

// ---- multi-line edit

namespace {

bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// Bytes of text as the edit's text is read back: a line end is CR LF.
size_t SjisBytes(QString text) {
  size_t lineEnds = 0;
  for (QChar& c : text)
    if (IsLineEnd(c)) {
      c = QLatin1Char('\n');
      ++lineEnds;
    }
  return SJ(text).size() + lineEnds;
}

// As much of the start of text as fits in room bytes.
QString Fitting(const QString& text, size_t room) {
  int n = 0;
  for (size_t bytes = 0; n < text.size(); ++n) {
    QChar c = text[n];
    bytes += IsLineEnd(c) ? 2 : c.unicode() < 0x80 ? 1 : SJ(QString(c)).size();
    if (bytes > room) break;
  }
  return text.left(n);
}

// Draws every control character of the edit's text (a tab apart) in no
// colour and at the smallest size: present, found by the caret, not seen.
class ControlCharacterHider : public QSyntaxHighlighter {
public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
  void highlightBlock(const QString& text) override {
    QTextCharFormat hidden;
    hidden.setForeground(Qt::transparent);
    hidden.setFontPointSize(1);
    for (int i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      if ((c < 0x20 && c != u'\t') || c == 0x7F) setFormat(i, 1, hidden);
    }
  }
};

}  // namespace

LimitedTextEdit::LimitedTextEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
  new ControlCharacterHider(document());
}

size_t LimitedTextEdit::Room() const {
  unsigned limit = property(kMultiLineLimitProperty).toUInt();
  if (!limit) return size_t(-1);
  size_t kept = SjisBytes(toPlainText()) - SjisBytes(textCursor().selectedText());
  return kept < limit ? limit - kept : 0;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* e) {
  size_t adds = 0;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) adds = 2;
  else if (!e->text().isEmpty() && e->text()[0].isPrint()) adds = SjisBytes(e->text());
  if (adds > 0 && !isReadOnly() && adds > Room()) {
    e->accept();  // refused, as a line edit refuses it
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* e) {
  QString fits = Fitting(e->commitString(), Room());
  if (fits.size() == e->commitString().size()) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  QInputMethodEvent cut(e->preeditString(), e->attributes());
  cut.setCommitString(fits, e->replacementStart(), e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&cut);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QString text = source->text();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QMimeData cut;
  cut.setText(Fitting(text, Room()));
  QPlainTextEdit::insertFromMimeData(&cut);
}

// ---- list

void ListDelegate::DrawOwnerItem(QPainter* painter, const QWidget* list, int row, const QRect& rect, bool selected,
                                 bool focused) {
  TWindow* window = WindowOfWidget(list);
  if (!window) return;
  painter->save();
  painter->fillRect(rect, list->palette().color(QPalette::Base));
  PainterDC dc(painter);
  if (const TFont* font = window->GetWindowFont()) dc.SelectObject(*font);
  DrawItemRecord record;
  record.ctlId = window->GetId();
  record.itemId = row;
  record.itemAction = ODA_DRAWENTIRE;
  record.itemState = (selected ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u);
  record.rcItem = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  record.dc = &dc;
  window->SendMessage(WM_DRAWITEM, WPARAM(window->GetId()), reinterpret_cast<LPARAM>(&record));
  painter->restore();
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (ownerDraw) {
    const QWidget* list = option.widget;
    auto* view = qobject_cast<const QListWidget*>(list);
    bool focused = view && view->hasFocus() && view->currentIndex() == index;
    DrawOwnerItem(painter, list, index.row(), option.rect, option.state & QStyle::State_Selected, focused);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  QString text = opt.text;
  opt.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  painter->save();
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  QFontMetrics fm(opt.font);
  int x = opt.rect.left() + 2;
  int y = opt.rect.top() + (opt.rect.height() + fm.ascent() - fm.descent()) / 2;
  const QStringList parts = text.split(QLatin1Char('\t'));
  const int start = x;
  for (int i = 0; i < parts.size(); ++i) {
    if (i > 0) x = NextTabStop(start, x);
    painter->drawText(x, y, parts[i]);
    x += fm.horizontalAdvance(parts[i]);
  }
  painter->restore();
}

int ListDelegate::NextTabStop(int start, int x) const {
  for (int stop : tabStopsPx)
    if (start + stop > x) return start + stop;
  // Past the last set stop (or none set): the next of the even stops, so a
  // column never runs into the text before it.
  if (defaultTabPx <= 0) return x;
  return start + defaultTabPx * ((x - start) / defaultTabPx + 1);
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  if (itemHeight > 0) s.setHeight(itemHeight);
  if (extent > s.width()) s.setWidth(extent);
  return s;
}

ListWidget::ListWidget(TWindow* notify, int id, QWidget* parent)
    : QListWidget(parent), delegate(new ListDelegate(this)), notify_(notify), id_(id) {
  setItemDelegate(delegate);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // Qt moves the current row before the selection, so neither the current
  // row's signal nor the click's is where a pick can be read back: the
  // events below report it once the selection is in place.
  connect(this, &QListWidget::itemDoubleClicked, this, [notify, id](QListWidgetItem*) {
    NotifyParent(notify, id, LBN_DBLCLK);
  });
}

int ListWidget::SelectedRow() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void ListWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->accept();  // the other buttons leave the selection alone
    return;
  }
  pickPending_ = indexAt(e->position().toPoint()).isValid();
  QListWidget::mousePressEvent(e);
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->accept();
    return;
  }
  // The first click picked the row; the second one is the double click
  // alone (Qt presses again when it landed on another row).
  pickPending_ = false;
  QListWidget::mouseDoubleClickEvent(e);
}

void ListWidget::mouseReleaseEvent(QMouseEvent* e) {
  const bool pick = pickPending_ && e->button() == Qt::LeftButton;
  if (e->button() == Qt::LeftButton) pickPending_ = false;
  QListWidget::mouseReleaseEvent(e);
  if (pick) NotifyParent(notify_, id_, LBN_SELCHANGE);  // may close the list's dialog: last
}

void ListWidget::keyPressEvent(QKeyEvent* e) {
  const int before = SelectedRow();
  QListWidget::keyPressEvent(e);
  if (SelectedRow() != before) NotifyParent(notify_, id_, LBN_SELCHANGE);
}

void ListWidget::paintEvent(QPaintEvent* e) {
  QListWidget::paintEvent(e);
  if (!delegate->ownerDraw || count() > 0 || !hasFocus()) return;
  // An empty list shows where the focus is by the frame of its first item.
  QPainter painter(viewport());
  int h = delegate->itemHeight > 0 ? delegate->itemHeight : fontMetrics().height();
  ListDelegate::DrawOwnerItem(&painter, this, -1, QRect(0, 0, viewport()->width(), h), false, true);
}

void ListWidget::focusInEvent(QFocusEvent* e) {
  QListWidget::focusInEvent(e);
  viewport()->update();
}

void ListWidget::focusOutEvent(QFocusEvent* e) {
  QListWidget::focusOutEvent(e);
  viewport()->update();
}

void ListWidget::showEvent(QShowEvent* e) {
  QListWidget::showEvent(e);
  if (pendingTop >= 0) {
    int top = pendingTop;
    pendingTop = -1;
    ApplyTop(top);
  }
}

void ListWidget::ApplyTop(int index) {
  if (!isVisible()) {
    pendingTop = index;
    return;
  }
  doItemsLayout();
  updateGeometries();
  verticalScrollBar()->setValue(index);
}

// ---- combo

ComboWidget::ComboWidget(TWindow* notify, int id, QWidget* parent) : QComboBox(parent), notify_(notify), id_(id) {
  setInsertPolicy(QComboBox::NoInsert);
  // activated fires for the user's picks only, after the edit text is set.
  connect(this, &QComboBox::activated, this, [this](int) {
    QPointer<ComboWidget> alive(this);
    NotifyParent(notify_, id_, CBN_SELCHANGE);
    if (alive) ReportCloseUp();
  });
}

void ComboWidget::hidePopup() {
  // Qt closes the list before it takes the row picked in it: the close-up
  // waits for the pick, or, when the list closed without one, for the
  // event that closed it to end.
  closeUpPending_ = true;
  QComboBox::hidePopup();
  QMetaObject::invokeMethod(this, [this] { ReportCloseUp(); }, Qt::QueuedConnection);
}

void ComboWidget::ReportCloseUp() {
  if (!closeUpPending_) return;
  closeUpPending_ = false;
  NotifyParent(notify_, id_, CBN_CLOSEUP);
}

// ---- factory

QWidget* MakeControlWidget(TWindow* notify, int id, ControlKind kind, unsigned style, const char* caption,
                           QWidget* parent) {
  QString text = Q(caption ? caption : "");
  QWidget* w = nullptr;
  switch (kind) {
    case ControlKind::Static:
      if ((style & SS_ETCHEDFRAME) == SS_ETCHEDFRAME || (style & SS_ETCHEDHORZ)) {
        auto* f = new QFrame(parent);
        f->setFrameShape((style & SS_ETCHEDFRAME) == SS_ETCHEDFRAME ? QFrame::Box : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
      } else {
        auto* l = new QLabel(text, parent);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment((style & SS_RIGHT) ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        // A text static wraps a line that is wider than itself, as dialog
        // prompts are written to do.
        l->setWordWrap(true);
        w = l;
      }
      break;
    case ControlKind::Edit:
      if (style & ES_MULTILINE) {
        auto* e = new LimitedTextEdit(text, parent);
        e->setReadOnly(style & ES_READONLY);
        e->setTabChangesFocus(true);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [notify, id] {
          // Only typing notifies: the program's own changes block signals.
          NotifyParent(notify, id, EN_CHANGE);
        });
        w = e;
      } else {
        auto* e = new QLineEdit(text, parent);
        e->setReadOnly(style & ES_READONLY);
        if (style & ES_RIGHT) e->setAlignment(Qt::AlignRight);
        e->setValidator(new SjisLimitValidator(e, 0));
        QObject::connect(e, &QLineEdit::textEdited, e, [notify, id](const QString&) {
          NotifyParent(notify, id, EN_CHANGE);
        });
        w = e;
      }
      break;
    case ControlKind::ListBox: {
      auto* l = new ListWidget(notify, id, parent);
      l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      l->delegate->ownerDraw = style & LBS_OWNERDRAWFIXED;
      w = l;
      break;
    }
    case ControlKind::ComboBox: {
      auto* c = new ComboWidget(notify, id, parent);
      bool editable = (style & 0x3) != CBS_DROPDOWNLIST;
      c->setEditable(editable);
      if (editable) {
        c->setValidator(new SjisLimitValidator(c, 0));
        c->setEditText(text);
      }
      w = c;
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* b = kind == ControlKind::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox(text, parent))
                                                         : static_cast<QAbstractButton*>(new QRadioButton(text, parent));
      QObject::connect(b, &QAbstractButton::clicked, b, [notify, id] { NotifyParent(notify, id, BN_CLICKED); });
      w = b;
      break;
    }
    case ControlKind::GroupBox: {
      auto* g = new QGroupBox(text, parent);
      w = g;
      break;
    }
    case ControlKind::Button: {
      auto* b = new QPushButton(text, parent);
      // Enter and Esc are the dialog's business, not Qt's default button's.
      b->setAutoDefault(false);
      b->setDefault(false);
      QObject::connect(b, &QPushButton::clicked, b, [notify, id] { NotifyParent(notify, id, BN_CLICKED); });
      w = b;
      break;
    }
  }
  if (style & WS_DISABLED) w->setEnabled(false);
  w->setProperty("mokControlId", id);
  w->setProperty("mokControlKind", int(kind));
  return w;
}

TRect DialogUnitsToPixels(const TRect& du, DialogBaseUnits u) {
  auto px = [](int v, int base, int div) { return (v * base + (v >= 0 ? div / 2 : -div / 2)) / div; };
  return {px(du.left, u.x, 4), px(du.top, u.y, 8), px(du.right, u.x, 4), px(du.bottom, u.y, 8)};
}

QWidget* TDialog::Controls::Find(int id) const {
  for (const Entry& e : entries)
    if (e.id == id && e.widget) return e.widget;
  return nullptr;
}

QWidget* TDialog::Controls::Find(int id, ControlKind kind) const {
  for (const Entry& e : entries)
    if (e.id == id && e.kind == kind && e.widget) return e.widget;
  return nullptr;
}
