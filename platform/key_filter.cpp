#include "platform/key_filter.h"

#include "platform/accelerator_table.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/key_codes.h"
#include "platform/qt_bridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <set>

namespace {

std::set<KeyHookHandle>& Hooks() {
  static std::set<KeyHookHandle> hooks;
  return hooks;
}
KeyHookHandle g_nextHandle = 1;

// A key event travels from the focused widget up to its parents when a
// widget ignores it; only its first delivery is the user's key.
bool FirstDelivery(QObject* receiver) {
  auto* w = qobject_cast<QWidget*>(receiver);
  if (!w) return false;
  QWidget* focus = w->window()->focusWidget();
  return focus ? focus == w : w->isWindow();
}

LPARAM KeyFlags(const QKeyEvent* e) {
  LPARAM flags = 1;  // repeat count
  flags |= LPARAM(e->nativeScanCode() & 0xFF) << 16;
  if (e->modifiers() & Qt::AltModifier) flags |= LPARAM(1) << 29;
  if (e->isAutoRepeat()) flags |= LPARAM(1) << 30;
  return flags;
}

bool ReportToDialog(QKeyEvent* e) {
  if (Hooks().empty() || !CurrentDialog) return false;
  unsigned vk = VirtualKeyOf(e);
  if (!vk) return false;
  TDialog* dialog = CurrentDialog;
  dialog->SendMessage(WM_HOOKKEY, vk, KeyFlags(e));
  return vk == VK_RETURN && CurrentDialog == dialog && dialog->SwallowsEnter();
}

// A dialog, or a modal window other than the frame itself (a frame run
// modally keeps its own keys).
bool DialogRunning(const QWidget* frameWidget) {
  const QWidget* modal = QApplication::activeModalWidget();
  return CurrentDialog != nullptr || (modal != nullptr && modal != frameWidget);
}

// What a focused edit keeps for itself: a person typing into an edit of a
// frame means the characters, not the frame's one-letter commands; in a
// multi-line edit the arrow and page keys move the caret as well.
enum class EditKeeps { Nothing, Characters, CharactersAndMoves };

EditKeeps KeptByFocusedEdit(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isReadOnly() ? EditKeeps::Nothing : EditKeeps::Characters;
  if (auto* text = qobject_cast<QPlainTextEdit*>(w))
    return text->isReadOnly() ? EditKeeps::Nothing : EditKeeps::CharactersAndMoves;
  return EditKeeps::Nothing;
}

bool IsMoveKey(unsigned vk) { return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT; }

// The frame whose accelerators apply to a key: the frame window of the
// focused widget, when no dialog is running.
bool TranslateAccelerator(QObject* receiver, QKeyEvent* e) {
  auto* w = qobject_cast<QWidget*>(receiver);
  if (!w) return false;
  auto* frame = dynamic_cast<TFrameWindow*>(WindowOfWidget(w->window()));
  if (!frame || !frame->Attr.AccelTable || DialogRunning(w->window())) return false;
  const AcceleratorTable* table = FindAcceleratorTable(frame->Attr.AccelTable);
  if (!table) return false;
  unsigned vk = VirtualKeyOf(e);
  bool ctrl = e->modifiers() & Qt::ControlModifier;
  QString text = e->text();
  int ch = text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F ? text[0].unicode() : 0;
  EditKeeps kept = KeptByFocusedEdit(w);
  for (const Accelerator& a : table->keys) {
    bool hit = false;
    switch (a.kind) {
      case AccelKind::Char: hit = !ctrl && ch && ch == a.key && kept == EditKeeps::Nothing; break;
      case AccelKind::Ctrl: hit = ctrl && vk == unsigned(a.key); break;
      case AccelKind::Virtual:
        hit = !ctrl && !ch && vk == unsigned(a.key) && !(kept == EditKeeps::CharactersAndMoves && IsMoveKey(vk));
        break;
    }
    if (hit) {
      frame->SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(a.command), 1));
      return true;
    }
  }
  return false;
}

class KeyFilter : public QObject {
protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !FirstDelivery(receiver)) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (ReportToDialog(e)) return true;
    return TranslateAccelerator(receiver, e);
  }
};

}  // namespace

KeyHookHandle InstallKeyHook() {
  KeyHookHandle h = g_nextHandle++;
  Hooks().insert(h);
  return h;
}

void RemoveKeyHook(KeyHookHandle handle) { Hooks().erase(handle); }

bool KeyHookInstalled() { return !Hooks().empty(); }

void InstallKeyFilter() {
  static KeyFilter* filter = nullptr;
  if (filter || !QApplication::instance()) return;
  filter = new KeyFilter;
  filter->setParent(QApplication::instance());
  QApplication::instance()->installEventFilter(filter);
}
