/*
 * Joins the control classes to the Qt widgets that show them. A widget arrives in one of two ways:
 * Create makes it for a control built in code, or BindWidget is handed the one a dialog template
 * made. Both paths then install the input filter and call WidgetReady, which applies settings kept
 * from before the widget existed. Callers see text as Shift-JIS bytes with CR LF line ends, while
 * the widgets hold UTF-16 with bare line feeds, so text and offsets are converted on the way.
 * Setters that change text, check marks or list entries block the widget's signals, so the
 * program's own changes are not reported as a person's.
 */
#include "platform/controls.h"

#include "platform/control_widgets.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "platform/owner_draw.h"
#include "platform/window_events.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>
#include <cstring>

namespace {

// Byte offsets of Shift-JIS text <-> positions in the QString made of it
// (every Shift-JIS character is one UTF-16 unit).
int CharsBefore(const std::string& s, int byte) {
  // An offset inside a double-byte character counts that character as a whole: with a two-byte
  // character followed by "b", byte 1 gives 1 and byte 3 gives 2. Zero or a negative offset gives
  // 0, and one past the end gives the number of characters.
  int chars = 0;
  for (size_t i = 0; i < s.size() && int(i) < byte; ++chars) i = sjis::NextChar(s, i);
  return chars;
}

// The way back from CharsBefore; a count past the end stops at the length of the text.
int BytesBefore(const std::string& s, int chars) {
  size_t i = 0;
  for (int c = 0; c < chars && i < s.size(); ++c) i = sjis::NextChar(s, i);
  return int(i);
}

// Returns the bytes that really landed in the buffer, without the terminating zero, so a cut text
// reports its cut length. A null buffer or a count of 0 is left untouched and gives 0.
int CopyOut(const std::string& text, char* buffer, int count) {
  if (!buffer || count <= 0) return 0;
  (void)sjis::CopyBounded(buffer, size_t(count), text);  // the caller's count cuts it
  return int(std::strlen(buffer));
}

// Reads the bytes MakeItem stored beside the item, not the text on display, so the result does not
// depend on a conversion back from UTF-16.
std::string ItemText(const QListWidgetItem* item) {
  if (!item) return {};
  QByteArray raw = item->data(Qt::UserRole).toByteArray();
  return std::string(raw.constData(), size_t(raw.size()));
}

// A null text makes an empty item. The item belongs to no list yet; the caller must put it into
// one, which then owns it.
QListWidgetItem* MakeItem(const char* sjisText) {
  std::string text = sjisText ? sjisText : "";
  auto* item = new QListWidgetItem(Q(text));
  // The exact bytes come back from GetString, whatever the round trip.
  item->setData(Qt::UserRole, QByteArray(text.data(), int(text.size())));
  return item;
}

// Only a to z are changed, whatever the locale, so half-width katakana and lead bytes above 0x7F
// pass through as they are.
unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Prefix match ignoring the case of single-byte letters; the second byte of
// a double-byte character is compared as it is.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  // Keeps every text[i] below in range, as i stays under the prefix's length. An empty prefix
  // passes and matches any text.
  if (prefix.size() > text.size()) return false;
  size_t i = 0;
  while (i < prefix.size()) {
    unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
    // The text decides the width of each step, and the prefix stays aligned because all bytes
    // before i have already matched. Folding second bytes would be wrong: 83 41 and 83 61 differ
    // only as "A" and "a" do, yet are two different characters.
    if (sjis::CharLength(text, i) == 2) {
      // Both bytes exactly; a prefix that ends on a lead byte matches nothing.
      if (i + 1 >= prefix.size() || a != b || text[i + 1] != prefix[i + 1]) return false;
      i += 2;
    } else {
      if (Fold(a) != Fold(b)) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

// ---- shared text access

namespace control_text {

// Tries each widget class in turn; null or a widget of another class gives an empty text. A combo
// answers with the text it shows, whether typed or picked.
std::string Get(QWidget* w) {
  if (!w) return {};
  if (auto* e = qobject_cast<QLineEdit*>(w)) return SJ(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QString t = e->toPlainText();
    // Qt keeps a line end as one character. Turning it into CR LF here makes lengths and offsets
    // agree with the byte limit of a multi-line edit, which counts a line end as two bytes.
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return SJ(t);
  }
  if (auto* l = qobject_cast<QLabel*>(w)) return SJ(l->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) return SJ(c->currentText());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return SJ(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return SJ(g->title());
  // Takes the current item, which can remain set after the selection was cleared.
  if (auto* l = qobject_cast<QListWidget*>(w)) return ItemText(l->currentItem());
  return {};
}

// A list is not handled here, since its text is its items. Line ends of a multi-line edit go in as
// bare line feeds, the reverse of what Get does.
void Set(QWidget* w, const std::string& sjisText) {
  if (!w) return;
  // Without this the widget would signal the change as if a person had typed or picked it.
  QSignalBlocker block(w);
  QString t = Q(sjisText);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Only an editable combo can show free text. Any other one selects the entry with exactly this
    // text, and when there is none, findText gives -1 and the combo ends up with no selection.
    if (c->isEditable()) c->setEditText(t);
    else c->setCurrentIndex(c->findText(t));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

// Cuts a text to what a person could have typed into this widget. The limit is read from where
// SetTextLimit and WidgetReady put it, the validator or the widget's property; a widget without
// one gets the text back whole.
std::string Typable(QWidget* w, const std::string& sjisText) {
  unsigned limit = 0;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (auto* v = dynamic_cast<const SjisLimitValidator*>(e->validator())) limit = v->limit;
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (auto* v = dynamic_cast<const SjisLimitValidator*>(c->validator())) limit = v->limit;
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    limit = e->property(kMultiLineLimitProperty).toUInt();
  }
  if (!limit || sjisText.size() <= limit) return sjisText;
  size_t cut = sjis::SafeCutLength(sjisText, limit);
  // A cut between CR and LF would leave a lone CR at the end, so the CR goes too. With limit 3,
  // "ab" followed by CR LF is first cut after the CR and then shortened to "ab".
  if (cut > 0 && cut < sjisText.size() && sjisText[cut - 1] == '\r' && sjisText[cut] == '\n') --cut;
  return sjisText.substr(0, cut);
}

}  // namespace control_text

// ---- text that cannot be stored

namespace {

// A control's text as the user can change it, or null for a control whose
// text only the program sets (disabled, read-only, hidden, not an edit).
QString* TypedText(QWidget* w, QWidget* root, QString& text) {
  // Visibility is asked relative to root, so a control counts as visible even while the whole
  // window is not on screen, but not when it or a parent below root is hidden.
  if (!w->isEnabled() || !w->isVisibleTo(root)) return nullptr;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->isReadOnly()) return nullptr;
    text = e->text();
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    if (e->isReadOnly()) return nullptr;
    text = e->toPlainText();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (!c->isEditable()) return nullptr;
    text = c->currentText();
  } else {
    return nullptr;
  }
  return &text;
}

// Both at and units count UTF-16 units of the widget's own text, as FindUnencodable reports them,
// not Shift-JIS bytes.
void SelectInControl(QWidget* w, int at, int units) {
  w->setFocus(Qt::OtherFocusReason);
  // The selection of a combo is held by the line edit inside it, so the code below works on that
  // one.
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setSelection(at, units);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = e->textCursor();
    cursor.setPosition(at);
    cursor.setPosition(at + units, QTextCursor::KeepAnchor);
    e->setTextCursor(cursor);
  }
}

}  // namespace

// Stops at the first control with a character Shift-JIS cannot hold, selects that character, tells
// the user and returns true. False means nothing was found or the window has no widget. An
// onlyControlId of 0 looks at every control.
bool RefuseUnstorableText(TWindow& window, int onlyControlId) {
  QWidget* root = window.GetWidget();
  if (!root) return false;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    QVariant id = w->property("mokControlId");
    // Only widgets carrying a control id are looked at. This passes over the inner parts of
    // composite widgets, such as a combo's line edit, unless they carry an id themselves.
    if (!id.isValid() || (onlyControlId != 0 && id.toInt() != onlyControlId)) continue;
    QString text;
    int at = 0, units = 0;
    char32_t code = 0;
    if (!TypedText(w, root, text) || !sjis::FindUnencodable(text, at, units, code)) continue;
    // Where it stands, counted as the user counts: characters of its line.
    int line = 1, column = 1;
    for (int i = 0; i < at; ++i) {
      if (text[i] == QLatin1Char('\n')) {
        ++line;
        column = 1;
      } else if (!text[i].isLowSurrogate()) {
        ++column;
      }
    }
    std::string where;
    auto* dialog = dynamic_cast<TDialog*>(&window);
    std::string field = dialog ? dialog->FieldName(id.toInt()) : std::string();
    if (!field.empty()) where = "「" + field + "」の";
    // The line number is named only when the text has more than one line; in a single line the
    // column alone finds the character.
    if (line > 1 || text.contains(QLatin1Char('\n'))) where += std::to_string(line) + "行目の";
    char message[256];
    std::snprintf(message, sizeof message, "%s%d文字目の文字（U+%04X）は保存できない文字です。文字を変えて下さい。",
                  where.c_str(), column, static_cast<unsigned>(code));
    SelectInControl(w, at, units);
    MessageBox(&window, message, ApplicationBoxCaption(), MB_OK | MB_ICONEXCLAMATION);
    return true;
  }
  return false;
}

// ---- TControl

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent), fromResource_(true) { Attr.Id = resourceId; }

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h)
    : TWindow(parent, title), fromResource_(false) {
  Attr.Id = id;
  Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
}

// A press that no derived class handles asks for the default, which lets the widget do its own
// work with it.
void TControl::EvLButtonDown(unsigned, const TPoint&) { DefaultProcessing(); }
void TControl::EvRButtonDown(unsigned, const TPoint&) { DefaultProcessing(); }

// Mouse presses of a control's widget go through its response table first,
// and so do the characters typed into it when its class has a WM_CHAR row.
namespace {

// The characters a key press types, as the Shift-JIS bytes the control's
// WM_CHAR handler gets one by one (a double-byte character as its lead and
// then its second byte). Tab and Esc belong to the dialog, and keys that type
// nothing (arrows, Delete, which some keyboards report with the text DEL)
// stay with the control.
std::string TypedBytes(const QKeyEvent* e) {
  // An empty result tells the filter to leave the key to the widget. Backspace and Enter are given
  // by key code, so their bytes do not depend on the text the keyboard reports.
  switch (e->key()) {
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "\r";
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete: return {};
    default: return e->text().isEmpty() ? std::string() : SJ(e->text());
  }
}

bool Encodable(const QString& text) {
  int at = 0, units = 0;
  char32_t code = 0;
  return !sjis::FindUnencodable(text, at, units, code);
}

// Looks the message up without sending it, so a control whose class has no WM_CHAR row keeps the
// widget's own typing.
bool TakesChars(const TWindow* w) {
  Message m;
  m.msg = WM_CHAR;
  return w->GetResponseTable().Find(m) != nullptr;
}

// True when the handlers took the characters; false when one of them asked
// for the control's own handling (or the control went away meanwhile).
bool SendChars(TWindow* w, const std::string& bytes) {
  // A handler may destroy the widget, for instance by closing the window. The QPointer then turns
  // null, and w is not touched again, since it may be gone as well.
  QPointer<QWidget> widget = w->GetWidget();
  // The request for default handling is gathered over all the bytes, so it must start clear. One
  // request gives the whole event back to the widget, which could not take half of a double-byte
  // character.
  WindowEvents::ClearDefault(w);
  for (char b : bytes) {
    if (!widget) return true;
    w->SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(b)), 1);
  }
  return !widget || !WindowEvents::WantsDefault(w);
}

// The filter is a child of the widget and is deleted with it. The window is held by plain pointer
// and must stay valid for as long as the widget can receive events.
class ControlInputFilter : public QObject {
public:
  explicit ControlInputFilter(TWindow* w) : QObject(w->GetWidget()), window_(w) {}
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // The event may come from the widget itself or from its viewport, so the object and its
        // parent are both tried before the press is passed on.
        if (WindowOfWidget(obj) != window_ && WindowOfWidget(obj->parent()) != window_) return false;
        return WindowEvents::MousePress(window_, obj, e);
      case QEvent::KeyPress: {
        // The filter also sits on the viewport of edits and lists; taking keys only at the
        // control's own widget keeps one key from being handled twice.
        if (obj != window_->GetWidget() || !TakesChars(window_)) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // A character Shift-JIS cannot hold would reach the handlers as
        // "?"s, which they would take for typing: the control keeps it, and
        // the window refuses to store it.
        if (!Encodable(key->text())) return false;
        std::string bytes = TypedBytes(key);
        // Returning true ends the event here and the widget never sees the key. False lets the
        // widget type it as usual.
        return !bytes.empty() && SendChars(window_, bytes);
      }
      case QEvent::InputMethod: {
        // The composition stays the input method's and the control's; only
        // the committed text is typed.
        auto* im = static_cast<QInputMethodEvent*>(e);
        // An event without committed text only updates the composition on display, so it goes
        // straight to the widget.
        if (obj != window_->GetWidget() || im->commitString().isEmpty() || !TakesChars(window_) ||
            !Encodable(im->commitString()))
          return false;
        QPointer<QObject> target = obj;
        if (!SendChars(window_, SJ(im->commitString()))) return false;
        if (target) {
          // Passes on the composition without the text already taken, as the widget would
          // otherwise go on showing the old composition. The new event comes through this filter
          // again, but its commit string is empty, so it is let through and does not loop.
          QInputMethodEvent rest(im->preeditString(), im->attributes());
          QCoreApplication::sendEvent(target, &rest);
        }
        return true;
      }
      default: return false;
    }
  }

private:
  TWindow* window_;
};

// Must run once for each widget. A second filter would send every typed character to the handlers
// twice.
void WatchInput(TWindow* w) {
  QWidget* widget = w->GetWidget();
  auto* filter = new ControlInputFilter(w);
  widget->installEventFilter(filter);
  // Edits and lists take clicks on their inner viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->installEventFilter(filter);
}
}  // namespace

QWidget* TControl::CreateWidget(QWidget* parentWidget) {
  // A control of a template only ever takes the widget its dialog made.
  if (fromResource_) return nullptr;
  // The style goes in as it stands now, so flags such as ES_MULTILINE must be set before the
  // widget is made; the constructors do this.
  return MakeControlWidget(GetParent(), Attr.Id, Kind(), Attr.Style, GetCaption(), parentWidget);
}

bool TControl::Create() {
  // Read before TWindow::Create changes it. Calling Create on a control that already exists must
  // not install a second filter or run WidgetReady again.
  bool wasCreated = IsCreated();
  bool ok = TWindow::Create();
  if (ok && !wasCreated && GetWidget()) {
    WatchInput(this);
    WidgetReady();
  }
  return ok;
}

// Sets two pairs of roles because widgets differ in which they use: edits and lists draw Text on
// Base, labels WindowText on Window. Colors set before the widget exists are not kept.
void TControl::SetColors(COLORREF text, COLORREF background) {
  QWidget* w = GetWidget();
  if (!w) return;
  QPalette palette = w->palette();
  QColor t(GetRValue(text), GetGValue(text), GetBValue(text));
  QColor b(GetRValue(background), GetGValue(background), GetBValue(background));
  palette.setColor(QPalette::Text, t);
  palette.setColor(QPalette::WindowText, t);
  palette.setColor(QPalette::Base, b);
  palette.setColor(QPalette::Window, b);
  w->setPalette(palette);
  // A label does not paint a background of its own, so without this its Window color would not
  // show.
  w->setAutoFillBackground(true);
}

void TControl::UseDefaultColors() {
  // An empty palette sets no role itself, so the widget takes its colors from its parent or the
  // application again.
  if (QWidget* w = GetWidget()) w->setPalette(QPalette());
}

// Does for a template's control what Create does for one made in code. Attaching comes first
// because WatchInput and WidgetReady both reach the widget through GetWidget.
void TControl::BindWidget(QWidget* widget) {
  AttachWidget(widget);
  Internals().created = true;
  WatchInput(this);
  WidgetReady();
}

// ---- statics, buttons

TStatic::TStatic(TWindow* parent, int resourceId, unsigned) : TControl(parent, resourceId) {}
TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned)
    : TControl(parent, id, text, x, y, w, h) {}
ControlKind TStatic::Kind() const { return ControlKind::Static; }
// The caption is kept in step with the widget, so a text set early is still there when
// CreateWidget passes the caption on.
void TStatic::SetText(const char* sjisText) {
  SetCaption(sjisText);
  control_text::Set(GetWidget(), GetCaption());
}
// Before there is a widget the caption answers.
int TStatic::GetText(char* buffer, int count) const {
  return CopyOut(GetWidget() ? control_text::Get(GetWidget()) : GetCaption(), buffer, count);
}

TButton::TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool)
    : TControl(parent, id, text, x, y, w, h) {}
ControlKind TButton::Kind() const { return ControlKind::Button; }

TCheckBox::TCheckBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
TCheckBox::TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}
ControlKind TCheckBox::Kind() const { return ControlKind::CheckBox; }
unsigned TCheckBox::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  return b && b->isChecked() ? BF_CHECKED : BF_UNCHECKED;
}
// BF_CHECKED checks the button and every other state unchecks it. Without a widget the call has no
// effect, and GetCheck reports unchecked.
void TCheckBox::SetCheck(unsigned state) {
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (!b) return;
  QSignalBlocker block(b);
  b->setChecked(state == BF_CHECKED);
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId) : TCheckBox(parent, resourceId) {}
TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TCheckBox(parent, id, text, x, y, w, h) {}
ControlKind TRadioButton::Kind() const { return ControlKind::RadioButton; }

TGroupBox::TGroupBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {}
ControlKind TGroupBox::Kind() const { return ControlKind::GroupBox; }

// ---- edit

TEdit::TEdit(TWindow* parent, int resourceId, unsigned textLimit)
    : TControl(parent, resourceId), limit_(textLimit ? textLimit - 1 : 0) {}

// textLimit counts the terminating zero of the caller's buffer, limit_ does not: a buffer of 21
// bytes gives a limit of 20. A textLimit of 0 means no limit.
TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned textLimit, bool multiline)
    : TControl(parent, id, text, x, y, w, h), limit_(textLimit ? textLimit - 1 : 0) {
  if (multiline) Attr.Style |= ES_MULTILINE;
}

ControlKind TEdit::Kind() const { return ControlKind::Edit; }

// Repeats on the new widget what SetTextLimit and HideCaret could only remember while there was
// none.
void TEdit::WidgetReady() {
  SetTextLimit(limit_);
  if (caretHidden_) HideCaret();
  // A template's edit has its border; one made in code only when asked.
  if (IsFromResource() || (Attr.Style & WS_BORDER)) return;
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) e->setFrame(false);
  else if (auto* e = qobject_cast<QPlainTextEdit*>(GetWidget())) e->setFrameShape(QFrame::NoFrame);
}

// The wish is remembered for WidgetReady. It acts on multi-line edits only.
void TEdit::HideCaret() {
  caretHidden_ = true;
  if (auto* e = qobject_cast<QPlainTextEdit*>(GetWidget())) e->setCursorWidth(0);
}

// Takes bytes without a terminating zero, unlike the constructors; 0 lifts the limit. Text already
// in the edit is not cut.
void TEdit::SetTextLimit(unsigned bytes) {
  limit_ = bytes;
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) {
    // Qt hands out its validator as const, though the object itself is not. Changing the limit in
    // place saves installing a new validator.
    if (auto* v = dynamic_cast<SjisLimitValidator*>(const_cast<QValidator*>(e->validator()))) v->limit = bytes;
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    e->setProperty(kMultiLineLimitProperty, bytes);
  }
}

int TEdit::GetText(char* buffer, int count) const {
  return CopyOut(GetWidget() ? control_text::Get(GetWidget()) : GetCaption(), buffer, count);
}

// Counts bytes with a line end as two and without a terminating zero, so a buffer for GetText
// needs one byte more.
int TEdit::GetTextLen() const { return int(Text().size()); }

std::string TEdit::Text() const { return GetWidget() ? control_text::Get(GetWidget()) : std::string(GetCaption()); }

// Without a widget the text waits in the caption, which CreateWidget hands to the new widget.
void TEdit::SetText(const char* sjisText) {
  if (GetWidget()) control_text::Set(GetWidget(), sjisText ? sjisText : "");
  else SetCaption(sjisText);
}

// Offsets are bytes of the text as Text returns it, and a negative endByte means its end.
void TEdit::SetSelection(int startByte, int endByte) {
  std::string text = control_text::Get(GetWidget());
  int s = CharsBefore(text, startByte), e = CharsBefore(text, endByte < 0 ? int(text.size()) : endByte);
  if (auto* le = qobject_cast<QLineEdit*>(GetWidget())) {
    le->setSelection(s, e - s);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    // Offsets count CR LF as two bytes, the widget's text as one character.
    QTextCursor c = pe->textCursor();
    std::string plain = SJ(pe->toPlainText());
    // Takes off one byte for each CR before the offset, then counts characters in the text without
    // CRs. In "ab", CR LF, "cd", byte 4 is the "c": one CR makes it byte 3, which is position 3 in
    // the widget.
    auto toPlain = [&](int byte) {
      std::string crlf = text.substr(0, size_t(std::min<int>(byte, int(text.size()))));
      int crs = 0;
      for (char ch : crlf) crs += ch == '\r';
      return CharsBefore(plain, byte - crs);
    };
    // The first call drops the old selection and sets the anchor; the second moves only the caret
    // end.
    c.setPosition(toPlain(startByte));
    c.setPosition(toPlain(endByte < 0 ? int(text.size()) : endByte), QTextCursor::KeepAnchor);
    pe->setTextCursor(c);
  }
}

// With nothing selected both values are the caret's offset; without a widget both are 0.
void TEdit::GetSelection(int& startByte, int& endByte) const {
  startByte = endByte = 0;
  if (auto* le = qobject_cast<QLineEdit*>(GetWidget())) {
    std::string text = SJ(le->text());
    // selectionStart gives -1 when nothing is selected, so the caret has to be asked for instead.
    int s = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    int n = le->hasSelectedText() ? int(le->selectedText().size()) : 0;
    startByte = BytesBefore(text, s);
    endByte = BytesBefore(text, s + n);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    QTextCursor c = pe->textCursor();
    QString all = pe->toPlainText();
    // The reverse of toPlain in SetSelection: the text before the position is converted and
    // measured. Position 3 in "ab", line feed, "cd" gives 4 bytes.
    auto bytes = [&](int pos) {
      QString head = all.left(pos);
      head.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
      return int(SJ(head).size());
    };
    startByte = bytes(c.selectionStart());
    endByte = bytes(c.selectionEnd());
  }
}

// Replaces the selection, or inserts at the caret when there is none. In a line edit the validator
// checks the result, and a text that would pass the limit is not put in.
void TEdit::Insert(const char* sjisText) {
  QString t = Q(sjisText ? sjisText : "");
  if (auto* le = qobject_cast<QLineEdit*>(GetWidget())) {
    QSignalBlocker block(le);
    le->insert(t);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    QSignalBlocker block(pe);
    pe->insertPlainText(t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
  }
}

// Counts lines by their line ends, not by how they wrap on screen, which is also how GetLine and
// DeleteLine number them. An empty edit has one line.
int TEdit::GetNumLines() const {
  if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) return pe->document()->blockCount();
  return 1;
}

bool TEdit::GetLine(char* buffer, int size, int lineIndex) const {
  if (!buffer || size <= 0) return false;
  // Leaves an empty string behind when the line does not exist.
  buffer[0] = 0;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) {
    QTextBlock b = pe->document()->findBlockByNumber(lineIndex);
    if (!b.isValid()) return false;
    CopyOut(SJ(b.text()), buffer, size);
    // A line cut to the buffer's size still counts as found; its line end is not part of it.
    return true;
  }
  if (lineIndex != 0) return false;
  GetText(buffer, size);
  return true;
}

// pos is a byte offset in the CR LF text, and a negative pos asks for the caret's line. Bytes can
// be scanned singly because 0x0A is never the second byte of a Shift-JIS character.
int TEdit::GetLineFromPos(int pos) const {
  auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget());
  if (!pe) return 0;
  if (pos < 0) return pe->textCursor().blockNumber();
  std::string text = control_text::Get(GetWidget());
  int lines = 0;
  for (int i = 0; i < pos && i < int(text.size()); ++i) lines += text[size_t(i)] == '\n';
  return lines;
}

bool TEdit::DeleteLine(int lineIndex) {
  auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget());
  if (!pe) return false;
  QTextBlock b = pe->document()->findBlockByNumber(lineIndex);
  if (!b.isValid()) return false;
  QSignalBlocker block(pe);
  QTextCursor c(b);
  // The line's text and the line end after it; the last line has none.
  c.setPosition(b.position() + b.length() - (b.next().isValid() ? 0 : 1), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  pe->setTextCursor(c);
  return true;
}

// ---- list box

TListBox::TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h) : TControl(parent, id, "", x, y, w, h) {
  Attr.Style |= WS_VSCROLL;
}
ControlKind TListBox::Kind() const { return ControlKind::ListBox; }

// ListWidget does not declare Q_OBJECT, so qobject_cast cannot be used for it.
static ListWidget* AsList(QWidget* w) { return dynamic_cast<ListWidget*>(w); }

void TListBox::WidgetReady() {
  if (Attr.Style & LBS_OWNERDRAWFIXED) {
    MeasureItemRecord measure;
    measure.ctlId = GetId();
    // The handler fills in the local record through the pointer, so the message has to be handled
    // before this call returns. An answer of 0 or less keeps the height set before.
    SendMessage(WM_MEASUREITEM, WPARAM(GetId()), reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) itemHeight_ = measure.itemHeight;
    // As a list box does unless told otherwise: it shows whole items only,
    // its height cut down to a multiple of the item height.
    ListWidget* l = AsList(GetWidget());
    if (l && itemHeight_ > 0 && !(Attr.Style & LBS_NOINTEGRALHEIGHT)) {
      // The frame takes room at the top and bottom but holds no items. With height 105, a frame
      // width of 1 and items of 20, (105 - 2) / 20 gives 5 rows and a new height of 102. A list
      // too low for one row keeps its size.
      int frame = 2 * l->frameWidth();
      int rows = (l->height() - frame) / itemHeight_;
      if (rows > 0) l->resize(l->width(), rows * itemHeight_ + frame);
    }
  }
  if (!tabStops_.empty()) SetTabStops(int(tabStops_.size()), tabStops_.data());
  if (extent_) SetHorizontalExtent(extent_);
  if (itemHeight_) SetItemHeight(itemHeight_);
}

// Returns the index of the new entry, or -1 when there is no widget.
int TListBox::AddString(const char* sjisText) {
  ListWidget* l = AsList(GetWidget());
  if (!l) return -1;
  QSignalBlocker block(l);
  l->addItem(MakeItem(sjisText));
  return l->count() - 1;
}

std::string TListBox::StringAt(int index) const {
  int length = GetStringLen(index);
  if (length < 0) return std::string();
  // One byte more than the text for the terminating zero that GetString writes; the resize then
  // takes it off again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(GetString(&text[0], index, static_cast<int>(text.size()))));
  return text;
}

int TListBox::InsertString(const char* sjisText, int index) {
  ListWidget* l = AsList(GetWidget());
  // Both -1 and the current count append; anything further out is refused.
  if (!l || index < -1 || index > l->count()) return -1;
  if (index == -1) index = l->count();
  QSignalBlocker block(l);
  l->insertItem(index, MakeItem(sjisText));
  return index;
}

int TListBox::DeleteString(int index) {
  ListWidget* l = AsList(GetWidget());
  if (!l || index < 0 || index >= l->count()) return -1;
  QSignalBlocker block(l);
  // takeItem only removes the item from the list and hands it over, so it must be deleted here.
  // The result is the number of entries left.
  delete l->takeItem(index);
  return l->count();
}

void TListBox::ClearList() {
  if (ListWidget* l = AsList(GetWidget())) {
    QSignalBlocker block(l);
    l->clear();
    // A top index still waiting for the list to be shown would point at an entry that no longer
    // exists.
    l->pendingTop = -1;
  }
}

int TListBox::GetCount() const {
  ListWidget* l = AsList(GetWidget());
  return l ? l->count() : 0;
}

// Returns the entry's full length even when the buffer got less, so a result of size or more tells
// the caller that the text was cut.
int TListBox::GetString(char* buffer, int index, int size) const {
  ListWidget* l = AsList(GetWidget());
  if (!l || index < 0 || index >= l->count()) return -1;
  std::string text = ItemText(l->item(index));
  CopyOut(text, buffer, size);
  return int(text.size());
}

int TListBox::GetStringLen(int index) const {
  ListWidget* l = AsList(GetWidget());
  if (!l || index < 0 || index >= l->count()) return -1;
  return int(ItemText(l->item(index)).size());
}

int TListBox::GetSelIndex() const {
  ListWidget* l = AsList(GetWidget());
  // Asks for the selection, not the current row, because clearSelection in SetSelIndex leaves the
  // current row in place.
  if (!l || l->selectedItems().isEmpty()) return -1;
  return l->row(l->selectedItems().first());
}

// A negative index clears the selection and returns 0; one past the end also clears it but returns
// -1.
int TListBox::SetSelIndex(int index) {
  ListWidget* l = AsList(GetWidget());
  if (!l) return -1;
  QSignalBlocker block(l);
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    return index < 0 ? 0 : -1;
  }
  l->setCurrentRow(index);
  return index;
}

int TListBox::SetTopIndex(int index) {
  ListWidget* l = AsList(GetWidget());
  if (!l || index < 0 || index >= l->count()) return -1;
  QSignalBlocker block(l);
  l->ApplyTop(index);
  return 0;
}

int TListBox::GetTopIndex() const {
  ListWidget* l = AsList(GetWidget());
  if (!l) return 0;
  // Asked for before the list was shown: the index the list will take.
  if (l->pendingTop >= 0) return l->pendingTop;
  // The scroll bar's value is a row index only as long as the list scrolls by items and not by
  // pixels.
  return l->verticalScrollBar()->value();
}

void TListBox::SetHorizontalExtent(int pixels) {
  extent_ = pixels;
  if (ListWidget* l = AsList(GetWidget())) {
    l->delegate->extent = pixels;
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The extent goes into the delegate's item sizes, so the items must be laid out again for the
    // scroll bar to follow.
    l->doItemsLayout();
  }
}

void TListBox::SetTabStops(int count, const int* dialogUnits) {
  // A count of 0 or a null pointer leaves no set stops, only the regular default ones.
  tabStops_.assign(dialogUnits, dialogUnits + (count > 0 && dialogUnits ? count : 0));
  ListWidget* l = AsList(GetWidget());
  if (!l) return;
  // Dialog units depend on the font, so the stops are computed from the list's own. With a base of
  // 6 pixels a stop at 40 units lies at 40 * 6 / 4 = 60 pixels, and the default distance of 32
  // units is 48.
  DialogBaseUnits u = BaseUnitsOf(l->font());
  l->delegate->tabStopsPx.clear();
  for (int du : tabStops_)
    if (du > 0) l->delegate->tabStopsPx.push_back(du * u.x / 4);
  l->delegate->defaultTabPx = 32 * u.x / 4;
  l->viewport()->update();
}

void TListBox::SetItemHeight(int pixels) {
  itemHeight_ = pixels;
  if (ListWidget* l = AsList(GetWidget())) {
    l->delegate->itemHeight = pixels;
    l->doItemsLayout();
  }
}

// The search begins after startIndex, wraps around and looks at startIndex itself last: with 5
// entries and startIndex 3 the order is 4, 0, 1, 2, 3. A startIndex of -1 or out of range begins
// at the first entry.
int TListBox::FindString(int startIndex, const char* sjisPrefix) const {
  ListWidget* l = AsList(GetWidget());
  if (!l || l->count() == 0) return -1;
  std::string prefix = sjisPrefix ? sjisPrefix : "";
  int n = l->count();
  int first = (startIndex < 0 || startIndex >= n) ? 0 : startIndex + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    if (StartsWithIgnoringCase(ItemText(l->item(i)), prefix)) return i;
  }
  return -1;
}

// ---- combo box

TComboBox::TComboBox(TWindow* parent, int resourceId, unsigned textLimit)
    : TControl(parent, resourceId), limit_(textLimit ? textLimit - 1 : 0) {}
TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, bool dropDownList, unsigned textLimit)
    : TControl(parent, id, "", x, y, w, h), limit_(textLimit ? textLimit - 1 : 0) {
  if (dropDownList) Attr.Style |= CBS_DROPDOWNLIST;
}
ControlKind TComboBox::Kind() const { return ControlKind::ComboBox; }

static QComboBox* AsCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }

// Passes the limit from the constructor to the validator, which only a combo with a line edit can
// have.
void TComboBox::WidgetReady() {
  QComboBox* c = AsCombo(GetWidget());
  if (c && c->validator())
    if (auto* v = dynamic_cast<SjisLimitValidator*>(const_cast<QValidator*>(c->validator()))) v->limit = limit_;
}

int TComboBox::AddString(const char* sjisText) {
  QComboBox* c = AsCombo(GetWidget());
  if (!c) return -1;
  QSignalBlocker block(c);
  std::string text = sjisText ? sjisText : "";
  // Qt makes the first entry added to an empty combo the current one, which would overwrite what
  // was typed. An editable combo gets its text put back, any other one is returned to no
  // selection.
  QString edit = c->isEditable() ? c->currentText() : QString();
  c->addItem(Q(text), QByteArray(text.data(), int(text.size())));
  // Adding an item never changes what the edit part shows.
  if (c->isEditable()) c->setEditText(edit);
  else if (c->count() == 1) c->setCurrentIndex(-1);
  return c->count() - 1;
}

void TComboBox::ClearList() {
  QComboBox* c = AsCombo(GetWidget());
  if (!c) return;
  QSignalBlocker block(c);
  // Clearing the entries empties the edit part too, so the typed text is saved and put back.
  QString edit = c->isEditable() ? c->currentText() : QString();
  c->clear();
  if (c->isEditable()) c->setEditText(edit);
}

int TComboBox::GetCount() const {
  QComboBox* c = AsCombo(GetWidget());
  return c ? c->count() : 0;
}

int TComboBox::GetString(char* buffer, int index, int size) const {
  QComboBox* c = AsCombo(GetWidget());
  if (!c || index < 0 || index >= c->count()) return -1;
  // Reads the exact bytes AddString stored with the entry, and as in a list box the full length is
  // returned even after a cut.
  QByteArray raw = c->itemData(index).toByteArray();
  std::string text(raw.constData(), size_t(raw.size()));
  CopyOut(text, buffer, size);
  return int(text.size());
}

int TComboBox::GetSelIndex() const {
  QComboBox* c = AsCombo(GetWidget());
  return c ? c->currentIndex() : -1;
}

// Any negative index clears the selection and is returned as given; one past the end changes
// nothing.
int TComboBox::SetSelIndex(int index) {
  QComboBox* c = AsCombo(GetWidget());
  if (!c || index >= c->count()) return -1;
  QSignalBlocker block(c);
  c->setCurrentIndex(index < 0 ? -1 : index);
  return index;
}

int TComboBox::GetText(char* buffer, int count) const { return CopyOut(control_text::Get(GetWidget()), buffer, count); }
int TComboBox::GetTextLen() const { return int(control_text::Get(GetWidget()).size()); }
std::string TComboBox::Text() const { return control_text::Get(GetWidget()); }
// Unlike an edit, a combo keeps no text for later: without a widget this does nothing and the
// getters give an empty text.
void TComboBox::SetText(const char* sjisText) { control_text::Set(GetWidget(), sjisText ? sjisText : ""); }
