/*
 * Answers modal runs from a script and works the windows they open as a person would. A
 * ModalDriver installs itself as the runner and keeps a queue of steps; each box, dialog, frame or
 * question takes the front step if its kind fits, and otherwise records a failure and gets a
 * cancelling answer. Dialog and frame steps may carry an action, which can use a DialogDriver to
 * press, select and type through Qt events. While such an action runs, g_active names the driver
 * that collects its failures. Posted events are flushed after user actions, so their effects are
 * in place before the next one.
 */
#include "platform/modal_driver.h"

#include "platform/choose_font.h"

#include "platform/control_widgets.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/key_codes.h"
#include "platform/qt_bridge.h"
#include "platform/sjis.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <cstdio>

namespace {
// The driver whose dialog or frame action is running now, null outside of one. DialogDriver::Fail
// sends its messages here.
ModalDriver* g_active = nullptr;

std::string OwnerName(TWindow* owner) { return owner ? owner->GetClassName() : std::string(); }

// Runs what handlers queued (a posted OK or Cancel), as the event loop
// would between two user actions.
void Flush() { QCoreApplication::sendPostedEvents(); }
}  // namespace

// Drivers nest by remembering the runner they replaced, so the last one made must be the first
// destroyed; in another order the destructor would put back the wrong runner.
ModalDriver::ModalDriver() { previous_ = InstallModalRunner(this); }

ModalDriver::~ModalDriver() {
  InstallModalRunner(previous_);
  if (g_active == this) g_active = nullptr;
}

ModalDriver* ModalDriver::Active() { return g_active; }

ModalDriver& ModalDriver::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

// Looks at the front step only. A step of another kind stays where it is: with a box scripted and
// a dialog coming first, the dialog goes unscripted and the box step still waits for its box.
// Steps are thus used strictly in the order they were added.
std::optional<ModalDriver::Step> ModalDriver::Take(StepKind kind) {
  if (steps_.empty() || steps_.front().kind != kind) return std::nullopt;
  Step step = std::move(steps_.front());
  steps_.pop_front();
  return step;
}

// The expected text need only occur somewhere in the box's text, and an empty one fits any box.
ModalDriver& ModalDriver::ExpectBox(std::string expectedText, int answer) {
  return Add(Step(StepKind::kBox, std::move(expectedText), answer));
}

ModalDriver& ModalDriver::OnDialog(int resourceId, DialogAction action) {
  Step step(StepKind::kDialog);
  step.resourceId = resourceId;
  step.action = std::move(action);
  return Add(std::move(step));
}

ModalDriver& ModalDriver::ExpectPrintDialog(int answer) { return Add(Step(StepKind::kPrintDialog, {}, answer)); }

ModalDriver& ModalDriver::OnFrame(std::string captionPart, FrameAction action) {
  Step step(StepKind::kFrame, std::move(captionPart));
  step.frameAction = std::move(action);
  return Add(std::move(step));
}

ModalDriver& ModalDriver::ExpectOpenFile(std::string path) { return Add(Step(StepKind::kOpenFile, std::move(path))); }

ModalDriver& ModalDriver::OnFontDialog(FontAction action) {
  Step step(StepKind::kFont);
  step.fontAction = std::move(action);
  return Add(std::move(step));
}

ModalDriver& ModalDriver::ExpectFolder(std::string path) { return Add(Step(StepKind::kFolder, std::move(path))); }

bool ModalDriver::AnswerPath(StepKind kind, const char* unscripted, std::string& path) {
  std::optional<Step> step = Take(kind);
  if (!step) {
    failures_.push_back(unscripted);
    return false;
  }
  // An empty scripted path stands for a cancelled question: the step is used up, path keeps its
  // value and no failure is recorded.
  if (step->expectedText.empty()) return false;
  path = std::move(step->expectedText);
  return true;
}

bool ModalDriver::ChooseFolder(TWindow*, std::string& path) {
  return AnswerPath(StepKind::kFolder, "unscripted folder browser", path);
}

bool ModalDriver::OpenFile(TWindow*, const OpenFileRequest&, std::string& path) {
  return AnswerPath(StepKind::kOpenFile, "unscripted file-open dialog", path);
}

bool ModalDriver::ChooseFont(TWindow*, FontChoice& choice) {
  std::optional<Step> step = Take(StepKind::kFont);
  if (!step) {
    failures_.push_back("unscripted font dialog");
    return false;
  }
  // A step without an action counts as cancelled, as does an action that returns anything but
  // IDOK.
  return step->fontAction && step->fontAction(choice) == IDOK;
}

void ModalDriver::RunFrame(TFrameWindow& frame) {
  const std::string caption = frame.GetCaption();
  const std::optional<Step> step = Take(StepKind::kFrame);
  if (!step) {
    failures_.push_back("unscripted modal window \"" + sjis::ToUtf8(caption) + "\" (" + frame.GetClassName() + ")");
    frame.Destroy(0);
    return;
  }
  // Matches a part of the caption, compared in Shift-JIS; the UTF-8 forms are made only for the
  // messages. After a mismatch the action is not run, but the step is gone and the frame is still
  // destroyed below.
  if (caption.find(step->expectedText) == std::string::npos) {
    failures_.push_back("modal window \"" + sjis::ToUtf8(caption) + "\" is not \"" +
                        sjis::ToUtf8(step->expectedText) + "\"");
  } else {
    frame.Show();
    if (QWidget* w = frame.GetWidget()) w->activateWindow();
    ModalDriver* outer = g_active;
    g_active = this;
    if (step->frameAction) step->frameAction(frame);
    // Lets what the action posted reach its handlers while the frame still exists and failures
    // still come to this driver.
    Flush();
    g_active = outer;
  }
  frame.Destroy(0);
}

int ModalDriver::PrintDialog(TWindow*, TPrinter&) {
  const std::optional<Step> step = Take(StepKind::kPrintDialog);
  if (!step) {
    failures_.push_back("unscripted print dialog");
    return IDCANCEL;
  }
  return step->answer;
}

int ModalDriver::Box(TWindow* owner, const char* text, const char* caption, unsigned flags) {
  BoxSeen seen;
  seen.owner = OwnerName(owner);
  seen.caption = caption ? caption : "";
  seen.text = text ? text : "";
  seen.flags = flags;
  // Recorded before a step is looked for, so unscripted boxes are in the list too, and onBox sees
  // the box before its answer is known.
  boxes_.push_back(seen);
  if (onBox) onBox(seen);
  const std::optional<Step> step = Take(StepKind::kBox);
  if (!step) {
    failures_.push_back("unscripted message box: [" + sjis::ToUtf8(seen.caption) + "] " + sjis::ToUtf8(seen.text));
    return IDCANCEL;
  }
  if (seen.text.find(step->expectedText) == std::string::npos) {
    // A wrong text is noted, yet the scripted answer is still given, so the program goes on along
    // the path the script planned.
    failures_.push_back("message box text \"" + sjis::ToUtf8(seen.text) + "\" does not contain \"" +
                        sjis::ToUtf8(step->expectedText) + "\"");
  }
  return step->answer;
}

int ModalDriver::Run(TDialog& dialog) {
  const std::optional<Step> step = Take(StepKind::kDialog);
  if (!step) {
    failures_.push_back("unscripted dialog " + std::to_string(dialog.GetResourceId()) + " (" + dialog.GetClassName() +
                        ")");
    return IDCANCEL;
  }
  // A resource id of 0 in the step accepts whichever dialog comes. On a mismatch the step has
  // already been used up.
  if (step->resourceId != 0 && step->resourceId != dialog.GetResourceId()) {
    failures_.push_back("expected dialog " + std::to_string(step->resourceId) + ", got dialog " +
                        std::to_string(dialog.GetResourceId()));
    return IDCANCEL;
  }
  // Shown (offscreen in tests), so focus and keys behave as for a person.
  if (QWidget* w = dialog.GetWidget()) {
    w->show();
    w->activateWindow();
  }
  // An action may press a button that opens another dialog, which enters Run again before this one
  // returns. Saving the outer value makes failures go back to the right driver once the inner
  // dialog is done.
  ModalDriver* outer = g_active;
  g_active = this;
  int result = step->action ? step->action(dialog) : IDCANCEL;
  Flush();
  g_active = outer;
  // The dialog's own result wins over the action's return value. If the action presses a button
  // that closes the dialog with IDOK and then returns IDCANCEL, the answer is IDOK. This is read
  // after Flush, because a close that was only posted would not show in HasEnded before.
  return dialog.HasEnded() ? dialog.GetResult() : result;
}

void ModalDriver::Help(TWindow*, unsigned contextId) { helps_.push_back(contextId); }

// ---- DialogDriver

namespace {
// The controls inside a window that is not a dialog, in creation order.
std::vector<QWidget*> ControlsOf(TWindow& window) {
  std::vector<QWidget*> found;
  QWidget* root = window.GetWidget();
  if (!root) return found;
  // The search goes through all levels below the window. Widgets without the property, such as the
  // inner parts of a list, are passed over.
  for (QWidget* w : root->findChildren<QWidget*>())
    if (w->property("mokControlId").isValid()) found.push_back(w);
  return found;
}
}  // namespace

DialogDriver::DialogDriver(TDialog& dialog)
    : window_(dialog), dialog_(&dialog), name_("dialog " + std::to_string(dialog.GetResourceId())) {}

DialogDriver::DialogDriver(TWindow& window)
    : window_(window), dialog_(dynamic_cast<TDialog*>(&window)) {
  name_ = dialog_ ? "dialog " + std::to_string(dialog_->GetResourceId())
                  : "window \"" + sjis::ToUtf8(window.GetCaption()) + "\"";
}

void DialogDriver::Fail(const std::string& what) const {
  // Outside a running action there is no active driver, and the message stays in this object's own
  // failures_.
  std::string message = name_ + ": " + what;
  if (ModalDriver* d = ModalDriver::Active()) d->AddFailure(message);
  else failures_.push_back(message);
}

// Reports a missing control itself, with the caller's action in the message, so callers need only
// stop on null. In a window that is not a dialog the first widget with the id is taken.
QWidget* DialogDriver::Control(int id, const char* action) const {
  QWidget* w = nullptr;
  if (dialog_) {
    w = dialog_->GetControls().Find(id);
  } else {
    for (QWidget* c : ControlsOf(window_))
      if (c->property("mokControlId").toInt() == id) {
        w = c;
        break;
      }
  }
  if (!w) Fail(std::string(action) + ": there is no control " + std::to_string(id));
  return w;
}

// Goes on past entries with the right id that are not buttons, which a plain lookup by id might
// return instead. It reports nothing; Press does that when null comes back.
QWidget* DialogDriver::Button(int id) const {
  if (dialog_) {
    for (const auto& e : dialog_->GetControls().entries)
      if (e.id == id && qobject_cast<QAbstractButton*>(e.widget)) return e.widget;
    return nullptr;
  }
  for (QWidget* c : ControlsOf(window_))
    if (c->property("mokControlId").toInt() == id && qobject_cast<QAbstractButton*>(c)) return c;
  return nullptr;
}

bool DialogDriver::SetText(int id, const std::string& sjisText) {
  QWidget* w = Control(id, "SetText");
  if (!w) return false;
  // No more than a person could type: a test must not fill a control past
  // what its program's buffer takes.
  const std::string typable = control_text::Typable(w, sjisText);
  QString text = Q(typable);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(text);
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for typing. Without
    // this line, handlers that listen for the user's edits would not run.
    emit e->textEdited(text);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // Line ends become a single newline, the form the Qt editor works with.
    e->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    c->setEditText(text);
  } else {
    control_text::Set(w, typable);
  }
  Flush();
  return true;
}

std::string DialogDriver::GetText(int id) const {
  QWidget* w = Control(id, "GetText");
  return w ? control_text::Get(w) : std::string();
}

bool DialogDriver::Press(int id) {
  QWidget* found = Button(id);
  if (!found) {
    Fail("Press: there is no button " + std::to_string(id));
    return false;
  }
  auto* b = static_cast<QAbstractButton*>(found);
  // QAbstractButton::click does nothing on a disabled button, so without this check the press
  // would be lost and still return true.
  if (!b->isEnabled()) {
    Fail("Press: button " + std::to_string(id) + " is disabled");
    return false;
  }
  // The button is not touched again after this, since its handler may close the dialog and take
  // the button with it.
  b->click();
  Flush();
  return true;
}

namespace {
// Delivers a mouse event as the window system delivers a person's: to the
// top-level window under the pointer, which hands it to the widget there,
// gives that widget the focus a click gives and keeps the mouse for it until
// the button goes up (or to the open drop-down list, while one is open).
void SendMouse(QWidget* over, QPoint at, QEvent::Type type) {
  QWidget* top = over->window();
  // There is no window handle until the native window has been created; the event is then dropped.
  QWindow* window = top->windowHandle();
  if (!window) return;
  const QPointF inTop(over->mapTo(top, at));
  const QPointF global(over->mapToGlobal(at));
  // Qt wants the button that caused the event and, apart from it, those still down afterwards. A
  // press has left and left, a release left and none, a move none and none.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(type, inTop, inTop, global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &e);
}

void Click(QWidget* over, QPoint at) {
  SendMouse(over, at, QEvent::MouseButtonPress);
  SendMouse(over, at, QEvent::MouseButtonRelease);
}

// Where a person clicks to hit row index of a view: the middle of the part
// of the row that shows, after scrolling it into sight. False when the view
// is not shown or something else lies over that point.
bool RowPoint(QAbstractItemView* view, const QModelIndex& index, QPoint& at) {
  if (!view->isVisible()) return false;
  view->scrollTo(index);
  // Only the visible part counts: of a row 20 pixels high with its lower 12 cut off, the point
  // lies in the middle of the upper 8.
  const QRect shown = view->visualRect(index) & view->viewport()->rect();
  if (shown.isEmpty()) return false;
  at = shown.center();
  QWidget* top = view->window();
  // childAt finds the topmost child at the point, so a widget lying over the list is found in its
  // place and the row is refused. A widget inside the viewport still counts as the row.
  QWidget* hit = top->childAt(view->viewport()->mapTo(top, at));
  return hit == view->viewport() || view->viewport()->isAncestorOf(hit);
}

// Opens a combo's list as a person does: a click on the arrow (or anywhere
// on a drop-down list without an edit part). The list lays itself out before
// it is clicked. Returns where the click was, in global coordinates.
QPoint OpenComboList(QComboBox* c) {
  QStyleOptionComboBox option;
  option.initFrom(c);
  option.editable = c->isEditable();
  option.subControls = QStyle::SC_All;
  QRect arrow = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, c);
  const QPoint at = c->isEditable() && !arrow.isEmpty() ? arrow.center() : c->rect().center();
  Click(c, at);
  Flush();
  return c->mapToGlobal(at);
}

// The pointer crosses an open combo list on its way to a row: Qt takes a
// release close to the click that opened the list for the end of that click,
// until the pointer has moved away from it.
void CrossList(QAbstractItemView* list, QPoint openedAt) {
  // One pixel inside the edges, so that the corners surely lie on the list. Distances are taken in
  // global coordinates, as the opening click was on another widget. For corners (1,21), (99,21),
  // (1,79) and (99,79) and a click at (90,10) they are 100, 20, 158 and 78, so the pointer goes to
  // (1,79).
  const QRect inside = list->viewport()->rect().adjusted(1, 1, -1, -1);
  QPoint farthest = inside.topLeft();
  for (QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
    if ((list->viewport()->mapToGlobal(corner) - openedAt).manhattanLength() >
        (list->viewport()->mapToGlobal(farthest) - openedAt).manhattanLength())
      farthest = corner;
  SendMouse(list->viewport(), farthest, QEvent::MouseMove);
}
}  // namespace

bool DialogDriver::Select(int id, int index) {
  QWidget* w = Control(id, "Select");
  if (!w) return false;
  const std::string name = std::to_string(id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    if (index < 0 || index >= l->count()) {
      Fail("Select: list " + name + " has no item " + std::to_string(index));
      return false;
    }
    QPoint at;
    if (!l->isEnabled() || !RowPoint(l, l->model()->index(index, 0), at)) {
      Fail("Select: row " + std::to_string(index) + " of list " + name +
           " cannot be clicked (hidden, covered or disabled)");
      return false;
    }
    Click(l->viewport(), at);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (index < 0 || index >= c->count()) {
      Fail("Select: combo " + name + " has no item " + std::to_string(index));
      return false;
    }
    if (!c->isVisible() || !c->isEnabled()) {
      Fail("Select: combo " + name + " cannot be clicked (hidden or disabled)");
      return false;
    }
    // The list has to be open before RowPoint can measure a row in it, since a hidden view has no
    // point to click.
    const QPoint openedAt = OpenComboList(c);
    QAbstractItemView* list = c->view();
    QPoint at;
    if (!list->isVisible() || !RowPoint(list, c->model()->index(index, c->modelColumn()), at)) {
      // Closes the list before giving up; left open, it would catch the mouse events of later
      // steps.
      c->hidePopup();
      Fail("Select: the list of combo " + name + " does not open on a click, or its row " + std::to_string(index) +
           " cannot be clicked");
      return false;
    }
    // The pointer comes across the list to the row, which takes it as the
    // row under the pointer, and clicks.
    CrossList(list, openedAt);
    SendMouse(list->viewport(), at, QEvent::MouseMove);
    Click(list->viewport(), at);
    // A picked row closes the list, so one that still shows means that the click was not taken.
    if (list->isVisible()) {
      c->hidePopup();
      Fail("Select: a click on row " + std::to_string(index) + " of combo " + name + " did not pick it");
      return false;
    }
  } else {
    Fail("Select: control " + name + " is not a list");
    return false;
  }
  Flush();
  return true;
}

bool DialogDriver::DoubleClick(int id, int index) {
  auto* l = qobject_cast<QListWidget*>(Control(id, "DoubleClick"));
  if (!l || index < 0 || index >= l->count()) {
    Fail("DoubleClick: no item " + std::to_string(index) + " in list " + std::to_string(id));
    return false;
  }
  QPoint at;
  if (!l->isEnabled() || !RowPoint(l, l->model()->index(index, 0), at)) {
    Fail("DoubleClick: row " + std::to_string(index) + " of list " + std::to_string(id) +
         " cannot be clicked (hidden, covered or disabled)");
    return false;
  }
  // As Qt hands a double click to a widget: press, release, then the
  // second press as the double click itself, and its release. The
  // handlers of the first click may close the dialog before the second.
  QPointer<QWidget> viewport = l->viewport();
  Click(viewport, at);
  Flush();
  // The QPointer turns null when the viewport is destroyed, so it is tested after each event that
  // runs handlers. If the first click closed the dialog, the rest is skipped and the call still
  // succeeds.
  if (viewport && viewport->isVisible()) {
    SendMouse(viewport, at, QEvent::MouseButtonDblClick);
    if (viewport) SendMouse(viewport, at, QEvent::MouseButtonRelease);
  }
  Flush();
  return true;
}

bool DialogDriver::SetCheck(int id, bool checked) {
  auto* b = qobject_cast<QAbstractButton*>(Control(id, "SetCheck"));
  if (!b) return false;
  // Clicks rather than setting the state, so the click handlers run. A button already in the
  // wanted state gets no click, and its handlers stay quiet.
  if (b->isChecked() != checked) b->click();
  Flush();
  return true;
}

bool DialogDriver::Wheel(int id, int delta) {
  // Id 0 turns the wheel over the window itself. delta is Qt's angle in eighths of a degree, where
  // 120 is one notch of a common wheel.
  QWidget* w = id ? Control(id, "Wheel") : window_.GetWidget();
  if (!w) return false;
  // Where a person's wheel lands: inside a list, on the part that shows the lines.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  QPointF local(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
  Flush();
  return true;
}

bool DialogDriver::Focus(int id) {
  QWidget* w = Control(id, "Focus");
  if (!w) return false;
  w->setFocus(Qt::OtherFocusReason);
  return true;
}

int DialogDriver::FocusedId() const {
  QWidget* dw = window_.GetWidget();
  QWidget* f = dw ? dw->focusWidget() : nullptr;
  // The focus may sit on an inner widget, such as the edit part of a combo, so the search climbs
  // until a widget carries an id. It gives 0 when the window itself is reached first or nothing
  // has the focus.
  for (; f && f != dw; f = f->parentWidget()) {
    QVariant id = f->property("mokControlId");
    if (id.isValid()) return id.toInt();
  }
  return 0;
}

namespace {
// Delivers a key as the application delivers a person's: to the focused
// widget of the window (through the application's filters), climbing to the
// parents while it is ignored.
void Deliver(TWindow& window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
  QWidget* dw = window.GetWidget();
  if (!dw) return;
  QWidget* target = dw->focusWidget() ? dw->focusWidget() : dw;
  QKeyEvent e(type, key, mods, text);
  QApplication::sendEvent(target, &e);
}
}  // namespace

void SendKeyTo(TWindow& window, unsigned virtualKey, unsigned modifiers) {
  Qt::KeyboardModifiers mods;
  if (modifiers & MK_CONTROL) mods |= Qt::ControlModifier;
  if (modifiers & MK_SHIFT) mods |= Qt::ShiftModifier;
  Qt::Key key = QtKeyOf(virtualKey);
  QString text;
  // With Ctrl held the key carries no text, so a shortcut does not also type its letter. Otherwise
  // 'A' (65) without Shift becomes 65 + 32 = 97, 'a'.
  if (!(modifiers & MK_CONTROL)) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') text = QChar((modifiers & MK_SHIFT) ? virtualKey : virtualKey + 32);
    else if (virtualKey >= '0' && virtualKey <= '9') text = QChar(virtualKey);
    else if (virtualKey == VK_RETURN) text = QStringLiteral("\r");
    else if (virtualKey == VK_SPACE) text = QStringLiteral(" ");
  }
  // Ctrl is pressed and released as a key of its own around the other key, while Shift is passed
  // only as a modifier. Each Deliver looks up the focus afresh, so if the press moves it, the
  // release goes to the new widget.
  if (modifiers & MK_CONTROL) Deliver(window, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, {});
  Flush();
  Deliver(window, QEvent::KeyPress, key, mods, text);
  Flush();
  Deliver(window, QEvent::KeyRelease, key, mods, text);
  if (modifiers & MK_CONTROL) Deliver(window, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, {});
  Flush();
}

void TypeInto(TWindow& window, const std::string& sjisText) {
  for (QChar c : Q(sjisText)) {
    // Qt's key codes for ASCII letters are those of the capitals: 'b' (98) is sent as 66,
    // Qt::Key_B. Other characters, such as kana or punctuation, go as Key_unknown and are known by
    // their text alone.
    Qt::Key key = c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    Deliver(window, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    Flush();
    Deliver(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
  }
  Flush();
}

void DialogDriver::SendKey(unsigned virtualKey, unsigned modifiers) { SendKeyTo(window_, virtualKey, modifiers); }

void DialogDriver::Type(const std::string& sjisText) { TypeInto(window_, sjisText); }

void DialogDriver::Compose(const std::string& utf8Text) {
  QWidget* dw = window_.GetWidget();
  if (!dw) return;
  QWidget* target = dw->focusWidget() ? dw->focusWidget() : dw;
  QInputMethodEvent e;
  // Commits finished text in one event, as an input method does after conversion, without key
  // presses. Unlike Type, it takes UTF-8.
  e.setCommitString(QString::fromUtf8(utf8Text.data(), static_cast<int>(utf8Text.size())));
  QApplication::sendEvent(target, &e);
  Flush();
}

std::vector<std::string> DialogDriver::Rows(int id) const {
  std::vector<std::string> rows;
  QWidget* w = Control(id, "Rows");
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < l->count(); ++i) {
      QByteArray raw = l->item(i)->data(Qt::UserRole).toByteArray();
      // A row that stores its bytes under UserRole is returned exactly as stored; only one without
      // them is converted from its shown text. isNull tells missing bytes from a row that is
      // stored empty.
      rows.push_back(raw.isNull() ? SJ(l->item(i)->text()) : std::string(raw.constData(), size_t(raw.size())));
    }
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < c->count(); ++i) rows.push_back(SJ(c->itemText(i)));
  } else if (w) {
    Fail("Rows: control " + std::to_string(id) + " is not a list");
  }
  return rows;
}

bool DialogDriver::IsEnabled(int id) const {
  QWidget* w = Control(id, "IsEnabled");
  // A missing control gives false as well, but with a failure recorded by Control.
  return w && w->isEnabled();
}

TWindow* FindFrameByCaption(TWindow& root, const std::string& sjisCaption) {
  const std::vector<TWindow*>& children = root.GetChildren();
  // Searches the children, last one first, before looking at root itself. Of several frames with
  // the same caption, a nested one therefore wins over its parent, and a later sibling over an
  // earlier one.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (TWindow* found = FindFrameByCaption(**it, sjisCaption)) return found;
  // The whole caption must match, not a part of it as in RunFrame, and closed or not yet created
  // frames are passed over.
  if (!root.IsClosed() && root.IsCreated() && dynamic_cast<TFrameWindow*>(&root) && sjisCaption == root.GetCaption())
    return &root;
  return nullptr;
}

bool SaveWindowPicture(TWindow& window, const std::string& linuxPath) {
  QWidget* w = window.GetWidget();
  if (!w) return false;
  // Posted layout and repaint work is done first, so the picture shows the window as it stands
  // after the last action.
  Flush();
  QPixmap picture = w->grab();
  return !picture.isNull() && picture.save(QString::fromUtf8(linuxPath.c_str()), "PNG");
}
