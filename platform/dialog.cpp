#include "platform/dialog.h"

#include "platform/control_widgets.h"
#include "platform/controls.h"
#include "platform/dialog_template.h"
#include "platform/modal.h"
#include "platform/qt_bridge.h"
#include "platform/window_frame.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <string>

TDialog* CurrentDialog = nullptr;

namespace {

// The dialogs being run, innermost last.
std::vector<TDialog*>& RunningDialogs() {
  static std::vector<TDialog*> running;
  return running;
}

void SendCommand(TDialog* d, int id) {
  Message m;
  m.msg = WM_COMMAND;
  m.wParam = MAKEWPARAM(unsigned(id), 0);
  d->Send(m);
}

class DialogWidget : public QDialog {
public:
  DialogWidget(TDialog* owner, QWidget* parent) : QDialog(parent), owner_(owner) { UseDialogFrame(this); }

  // Esc, the title bar's close button and Cancel all mean command IDCANCEL,
  // which the dialog's own table handles.
  void reject() override {
    if (owner_) SendCommand(owner_, IDCANCEL);
  }

  // A dialog that handles the wheel itself gets it wherever the pointer is,
  // and its lists do not scroll as well (they would move twice); the lists
  // of other dialogs scroll as lists do.
  void TakeWheelFrom(QWidget* control) {
    control->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Wheel && DeliverWheel(static_cast<QWheelEvent*>(e))) return true;
    return QDialog::eventFilter(watched, e);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (!DeliverWheel(e)) QDialog::wheelEvent(e);
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (!owner_) return;
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        // Enter on a push button presses it; anywhere else it is OK.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button) button->click();
        else SendCommand(owner_, IDOK);
        return;
      }
      case Qt::Key_Escape:
        SendCommand(owner_, IDCANCEL);
        return;
      default:
        QWidget::keyPressEvent(e);
    }
  }

private:
  bool DeliverWheel(QWheelEvent* e) {
    Message m;
    m.msg = WM_MOUSEWHEEL;
    if (!owner_ || !owner_->GetResponseTable().Find(m)) return false;
    SendWheel(owner_, e);
    e->accept();
    return true;
  }

  TDialog* owner_;
};

}  // namespace

void UseDialogFrame(QWidget* window) {
  // Spelled out whole: left to itself a window manager may give a dialog
  // without an owner the buttons of a main window.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

DEFINE_RESPONSE_TABLE(TDialog, TWindow,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel));

TDialog::TDialog(TWindow* parent, int resourceId)
    : TWindow(parent), resourceId_(resourceId), template_(FindDialogTemplate(resourceId)), controls_(new Controls) {}

TDialog::~TDialog() {
  if (CurrentDialog == this) CurrentDialog = nullptr;
  auto& running = RunningDialogs();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void TDialog::CmOk() { CloseWindow(IDOK); }

bool TDialog::Dispatch(const Message& m, LRESULT* result) {
  if (m.msg == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED) {
    const int id = LOWORD(m.wParam);
    const bool stores = std::find(storingCommands_.begin(), storingCommands_.end(), id) != storingCommands_.end();
    if (stores && RefuseUnstorableText(*this)) {
      if (result) *result = 0;
      return true;
    }
  }
  return TWindow::Dispatch(m, result);
}

std::string TDialog::FieldName(int controlId) const {
  if (!template_) return {};
  const auto& controls = template_->controls;
  for (size_t i = 1; i < controls.size(); ++i) {
    if (controls[i].id != controlId) continue;
    const ControlTemplate& label = controls[i - 1];
    if (label.kind != ControlKind::Static) return {};
    // "電話番号・・・・" and "給付(負担)_上限 7(1)_4など": the name is what
    // stands before the leader dots or the note after "_".
    QString name = Q(label.caption);
    name.remove(QLatin1Char('&'));
    int note = name.indexOf(QLatin1Char('_'));
    if (note >= 0) name.truncate(note);
    static const QString kTrailing = QString::fromUtf16(u"・･ 　:：");
    while (!name.isEmpty() && kTrailing.contains(name.back())) name.chop(1);
    return SJ(name.trimmed());
  }
  return {};
}
void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

QWidget* TDialog::CreateWidget(QWidget* parentWidget) {
  if (!template_) return nullptr;
  auto* w = new DialogWidget(this, parentWidget ? parentWidget->window() : nullptr);
  w->setModal(true);
  w->setFont(MakeDialogQFont(template_->font, template_->pointSize));
  controls_->units = BaseUnitsOf(w->font());
  TRect size = DialogUnitsToPixels({0, 0, template_->cx, template_->cy}, controls_->units);
  // The controls stand where the template puts them: a larger dialog would
  // only show empty space, so its inside keeps the size the program gives
  // it and the window manager offers no resizing (nor the grip it draws on
  // a window that has it).
  w->setFixedSize(size.right, size.bottom);

  // Radio buttons in a row form one group; WS_GROUP starts a new one.
  QButtonGroup* radios = nullptr;
  bool previousWasRadio = false;
  for (const ControlTemplate& c : template_->controls) {
    QWidget* cw = MakeControlWidget(this, c.id, c.kind, c.style, c.caption, w);
    TRect r = DialogUnitsToPixels({c.x, c.y, c.x + c.cx, c.y + c.cy}, controls_->units);
    cw->setGeometry(r.left, r.top, r.Width(), r.Height());
    if (c.kind == ControlKind::RadioButton) {
      if (!previousWasRadio || (c.style & WS_GROUP) || !radios) radios = new QButtonGroup(w);
      radios->addButton(static_cast<QAbstractButton*>(cw));
    }
    previousWasRadio = c.kind == ControlKind::RadioButton;
    if (c.kind == ControlKind::GroupBox) cw->lower();
    w->TakeWheelFrom(cw);
    controls_->entries.push_back({c.id, c.kind, cw});
  }

  // The program's control objects take the widgets of their ids before
  // the dialog's set-up runs.
  for (TWindow* child : GetChildren()) {
    auto* control = dynamic_cast<TControl*>(child);
    if (!control || !control->IsFromResource() || control->IsCreated()) continue;
    QWidget* cw = controls_->Find(control->GetId(), control->Kind());
    if (!cw) {
      // Such a control would do nothing at all: the table test of every
      // dialog fails on it before a user can meet it.
      ReportModalFault("dialog " + std::to_string(resourceId_) + " (" + GetClassName() + ") has no control " +
                       std::to_string(control->GetId()) + " of the kind its code expects");
      continue;
    }
    control->BindWidget(cw);
  }
  return w;
}

bool TDialog::Create() {
  if (IsCreated()) return true;
  if (!template_) {
    ReportModalFault("dialog " + std::to_string(resourceId_) + " (" + GetClassName() +
                     ") cannot be shown: there is no dialog template with that id");
    return false;
  }
  if (GetCaption()[0] == '\0' && template_->caption) SetCaption(template_->caption);
  // The dialog's controls exist before its set-up, and the program's control
  // objects are bound to them by id first.
  return TWindow::Create();
}


int TDialog::Execute() {
  if (RefuseModalHere()) return IDCANCEL;
  if (!Create()) return -1;
  auto& running = RunningDialogs();
  running.push_back(this);
  CurrentDialog = this;
  if (!ended_) CountModalRun();
  int result = ended_ ? result_ : CurrentModalRunner().Run(*this);
  if (!ended_) {
    ended_ = true;
    result_ = result;
  } else {
    result = result_;
  }
  if (QWidget* w = GetWidget()) w->hide();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  CurrentDialog = running.empty() ? nullptr : running.back();
  return result;
}

void TDialog::CloseWindow(int retVal) {
  if (ended_) return;
  ended_ = true;
  result_ = retVal;
  if (auto* w = qobject_cast<QDialog*>(GetWidget())) w->done(retVal);
}

LRESULT TDialog::DefaultMessage(const Message& m) {
  if (m.msg == WM_CLOSE) {
    SendCommand(this, IDCANCEL);
    return 0;
  }
  return TWindow::DefaultMessage(m);
}

void TDialog::CenterOn(const TWindow* owner) {
  QWidget* w = GetWidget();
  if (!w) return;
  // The owner's whole window: a client or a control may not have its size
  // yet while its frame is being shown.
  QWidget* ownerWindow = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  TRect area;
  if (ownerWindow && ownerWindow->isVisible()) {
    area = OuterRectOf(ownerWindow);
  } else if (QScreen* screen = w->screen()) {
    const QRect a = screen->availableGeometry();
    area = {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
  }
  const TRect outer = OuterRectOf(w);
  MoveTo(area.left + (area.Width() - outer.Width()) / 2, area.top + (area.Height() - outer.Height()) / 2);
}

void TDialog::PlaceClearOf(const TWindow* owner) {
  QWidget* w = GetWidget();
  if (!w) return;
  QWidget* ownerWindow = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  if (ownerWindow && !ownerWindow->isVisible()) ownerWindow = nullptr;
  QScreen* screen = ownerWindow ? ownerWindow->screen() : w->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const TRect outer = OuterRectOf(w);
  const QSize size(outer.Width(), outer.Height());
  const int lowest = area.y() + area.height() - size.height();
  if (ownerWindow) {
    const TRect o = OuterRectOf(ownerWindow);
    const int beside = o.right;
    if (beside + size.width() <= area.x() + area.width()) {
      MoveTo(beside, std::max(area.y(), std::min(o.top, lowest)));
      return;
    }
  }
  MoveTo(std::max(area.x(), area.x() + area.width() - size.width()), std::max(area.y(), lowest));
}

TRect TDialog::MapDialogRect(const TRect& du) const { return DialogUnitsToPixels(du, controls_->units); }

TRect TDialog::GetControlRect(int id) const {
  QWidget* w = controls_->Find(id);
  if (!w) return {};
  QRect g = w->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void ShowHelp(TWindow* owner, unsigned contextId) { CurrentModalRunner().Help(owner, contextId); }
