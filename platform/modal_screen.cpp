// The program's modal runner: real message boxes, a real modal loop for
// dialogs, and help pages in a viewer window.
#include "platform/choose_font.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/frame_window.h"
#include "platform/modal.h"
#include "platform/printer_job.h"
#include "platform/qt_bridge.h"
#include "platform/sjis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QVBoxLayout>

#ifndef MOK_HELP_DIR
#define MOK_HELP_DIR ""
#endif

namespace {

QWidget* OwnerWidget(TWindow* owner) {
  QWidget* w = owner ? owner->GetWidget() : nullptr;
  return w ? w->window() : nullptr;
}

// A box of a service has no owner of its own: it stands over the window the
// clerk is working in, as that window's dialog.
QWidget* BoxParent(TWindow* owner) {
  if (QWidget* w = OwnerWidget(owner)) return w;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// The words on a box's buttons are the ones its questions tell the clerk to
// press (「はい」「いいえ」「キャンセル」), whatever language Qt itself speaks,
// shown as "はい(Y)" and "いいえ(N)": the clerks answer a question with the
// keys Y and N (a box takes a button's underlined letter without Alt), and
// a question left open by a key that did nothing is answered by the next
// Enter, with はい.
const struct {
  QMessageBox::StandardButton button;
  const char* caption;
} kBoxButtonCaptions[] = {
    {QMessageBox::Ok, "OK"},
    {QMessageBox::Yes, "はい(&Y)"},
    {QMessageBox::No, "いいえ(&N)"},
    {QMessageBox::Cancel, "キャンセル"},
};

void SetButtons(QMessageBox& box, QMessageBox::StandardButtons buttons) {
  box.setStandardButtons(buttons);
  for (const auto& b : kBoxButtonCaptions)
    if (QAbstractButton* button = box.button(b.button)) button->setText(Q(b.caption));
}

// The help pages: help/<context>.txt (UTF-8) beside the program, or in the
// source tree's resources/help when run from a build folder.
QString HelpPage(unsigned contextId) {
  QString name = QString::number(contextId) + QStringLiteral(".txt");
  QStringList dirs{QCoreApplication::applicationDirPath() + QStringLiteral("/help"),
                   QString::fromUtf8(MOK_HELP_DIR)};
  for (const QString& dir : dirs) {
    QFile f(QDir(dir).filePath(name));
    if (!dir.isEmpty() && f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
  }
  return Q("このヘルプはありません。") + QStringLiteral(" (%1)").arg(contextId);
}

// The colours the desk system's font dialog offers for a text.
const struct {
  COLORREF color;
  const char* name;
} kTextColors[] = {
    {RGB(0, 0, 0), "黒"},          {RGB(128, 0, 0), "栗色"},   {RGB(0, 128, 0), "緑"},
    {RGB(128, 128, 0), "オリーブ"}, {RGB(0, 0, 128), "紺"},     {RGB(128, 0, 128), "紫"},
    {RGB(0, 128, 128), "青緑"},     {RGB(128, 128, 128), "灰色"}, {RGB(192, 192, 192), "銀色"},
    {RGB(255, 0, 0), "赤"},         {RGB(0, 255, 0), "黄緑"},   {RGB(255, 255, 0), "黄"},
    {RGB(0, 0, 255), "青"},         {RGB(255, 0, 255), "赤紫"}, {RGB(0, 255, 255), "水色"},
    {RGB(255, 255, 255), "白"},
};

// Qt's font dialog as a part of ours: Esc is the whole dialog's キャンセル.
// Left to itself the inner dialog takes the key and hides its lists, and a
// second Esc is needed to close.
class InnerFontDialog : public QFontDialog {
public:
  using QFontDialog::QFontDialog;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      event->ignore();  // on to the dialog around it
      return;
    }
    QFontDialog::keyPressEvent(event);
  }
};

// The font dialog: Qt's own, for the scalable faces, with the text's colour
// beside it as the desk system's dialog has it. Heights are pixels of the
// screen, which the dialog shows as points.
bool ChooseFontOnScreen(QWidget* parent, FontChoice& choice) {
  QDialog dialog(parent);
  UseDialogFrame(&dialog);
  dialog.setWindowTitle(Q("フォント"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* fonts = new InnerFontDialog(&dialog);
  fonts->setWindowFlags(Qt::Widget);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
  const int dpi = dialog.logicalDpiY() > 0 ? dialog.logicalDpiY() : 96;
  QFont start(QString::fromUtf8(InstalledFaceFor(choice.face).c_str()));
  const int height = choice.height < 0 ? -choice.height : choice.height;
  if (height > 0) start.setPointSizeF(height * 72.0 / dpi);
  fonts->setCurrentFont(start);
  layout->addWidget(fonts);
  auto* colors = new QComboBox(&dialog);
  for (const auto& c : kTextColors) colors->addItem(Q(c.name), QVariant::fromValue(c.color));
  int at = colors->findData(QVariant::fromValue(choice.color));
  if (at < 0) {
    colors->addItem(Q("その他"), QVariant::fromValue(choice.color));
    at = colors->count() - 1;
  }
  colors->setCurrentIndex(at);
  auto* form = new QFormLayout;
  form->addRow(Q("色"), colors);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(Q("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = fonts->currentFont();
  // A face whose name Shift-JIS cannot hold could not be asked for again:
  // the face stays as it was.
  const std::string face = ProgramFaceFor(chosen.family().toStdString());
  if (!face.empty()) choice.face = face;
  const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize() : qRound(chosen.pointSizeF() * dpi / 72.0);
  if (pixels > 0) choice.height = pixels;
  choice.color = colors->currentData().value<COLORREF>();
  return true;
}

class ScreenRunner : public ModalRunner {
public:
  int Box(TWindow* owner, const char* text, const char* caption, unsigned flags) override {
    QMessageBox box(BoxParent(owner));
    UseDialogFrame(&box);
    // A box without a caption of its own carries the program's, as every
    // other box of the run it belongs to: left empty, the window system
    // would title it with the program file's name.
    box.setWindowTitle(Q(caption && *caption ? caption : ApplicationBoxCaption()));
    box.setText(Q(text));
    box.setTextFormat(Qt::PlainText);
    switch (flags & 0xF0) {
      case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    switch (flags & MB_TYPEMASK) {
      case MB_YESNO: SetButtons(box, QMessageBox::Yes | QMessageBox::No); break;
      case MB_YESNOCANCEL: SetButtons(box, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
      case MB_OKCANCEL: SetButtons(box, QMessageBox::Ok | QMessageBox::Cancel); break;
      default: SetButtons(box, QMessageBox::Ok);
    }
    switch (box.exec()) {
      case QMessageBox::Ok: return IDOK;
      case QMessageBox::Yes: return IDYES;
      case QMessageBox::No: return IDNO;
      case QMessageBox::Cancel: return IDCANCEL;
      // Closed some other way: an OK box has said OK, any other box is
      // cancelled.
      default: return (flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
  }

  int Run(TDialog& dialog) override {
    auto* w = qobject_cast<QDialog*>(dialog.GetWidget());
    if (!w) return -1;
    int code = w->exec();
    return dialog.HasEnded() ? dialog.GetResult() : code;
  }

  void RunFrame(TFrameWindow& frame) override {
    QWidget* w = frame.GetWidget();
    if (!w || frame.IsClosed()) return;
    // The frame's widget goes once the frame has closed: that ends the loop.
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setWindowModality(Qt::ApplicationModal);
    frame.Show();
    w->activateWindow();
    loop.exec();
  }

  int PrintDialog(TWindow* owner, TPrinter& printer) override {
    TPrinter::Job* job = printer.CurrentJob();
    if (!job) return IDCANCEL;
    QPrintDialog dialog(&job->printer, OwnerWidget(owner));
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
  }

  bool OpenFile(TWindow* owner, const OpenFileRequest& request, std::string& path) override {
    // "Description (*.x)|*.x|" pairs become the dialog's "Description (*.x)"
    // filters; a description without its pattern gets it added.
    QStringList filters;
    QStringList parts = sjis::ToQString(request.filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
      if (parts[i].isEmpty()) continue;
      filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + ")");
    }
    QFileDialog dialog(OwnerWidget(owner));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(sjis::ToQString(request.defaultExtension));
    QString folder = QString::fromUtf8(files::LinuxPath(request.initialFolder).c_str());
    if (!request.initialFolder.empty() && QDir(folder).exists()) dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = sjis::FromQString(dialog.selectedFiles().front());
    return true;
  }

  bool ChooseFolder(TWindow* owner, std::string& path) override {
    QString chosen = QFileDialog::getExistingDirectory(OwnerWidget(owner), QString(), QString(),
                                                       QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return false;
    path = sjis::FromQString(chosen);
    return true;
  }

  bool ChooseFont(TWindow* owner, FontChoice& choice) override { return ChooseFontOnScreen(OwnerWidget(owner), choice); }

  void Help(TWindow* owner, unsigned contextId) override {
    // Not modal: the page stays open beside the window it explains.
    auto* viewer = new QDialog(OwnerWidget(owner));
    UseDialogFrame(viewer);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(Q("ヘルプ") + QStringLiteral(" %1").arg(contextId));
    auto* layout = new QVBoxLayout(viewer);
    auto* text = new QPlainTextEdit(HelpPage(contextId), viewer);
    text->setReadOnly(true);
    layout->addWidget(text);
    viewer->resize(560, 420);
    viewer->show();
  }
};

}  // namespace

ModalRunner& ScreenModalRunner() {
  static ScreenRunner runner;
  return runner;
}
