#include "platform/application.h"

#include "platform/frame_window.h"
#include "platform/key_filter.h"
#include "platform/modal.h"
#include "platform/qt_bridge.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <cstdlib>

namespace {
TApplication* g_current = nullptr;
int g_argc = 1;
char g_arg0[] = "mok";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

struct TApplication::QtApp {
  std::unique_ptr<QApplication> app;  // only when no QApplication existed before
  // Qt's own words (the print dialog, an edit's menu) in Japanese, when
  // Debian's translations of Qt are installed; the program's own boxes name
  // their buttons themselves and need none.
  std::unique_ptr<QTranslator> qtJapanese;
};

TApplication::TApplication(const char* name) : name_(name ? name : ""), qtApp_(new QtApp) {
  if (!QApplication::instance()) qtApp_->app.reset(new QApplication(g_argc, g_argv));
  auto japanese = std::make_unique<QTranslator>();
  if (japanese->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(japanese.get()))
    qtApp_->qtJapanese = std::move(japanese);
  // The program decides when it ends: when its main window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallKeyFilter();
  g_current = this;
  SetApplicationBoxCaption(name_.c_str());
}

TApplication::~TApplication() {
  delete mainWindow_;
  mainWindow_ = nullptr;
  if (qtApp_->qtJapanese) QCoreApplication::removeTranslator(qtApp_->qtJapanese.get());
  qtApp_->qtJapanese.reset();
  if (g_current == this) g_current = nullptr;
}

TApplication* TApplication::Current() { return g_current; }

void TApplication::InitMainWindow() {}

void TApplication::SetMainWindow(TFrameWindow* window) {
  if (mainWindow_ && mainWindow_ != window) delete mainWindow_;
  mainWindow_ = window;
}

int TApplication::Run() {
  UseScreenModalRunnerIfNoneInstalled();
  InitMainWindow();
  if (!mainWindow_ || quitRequested_ || mainWindow_->IsClosed()) return exitCode_;
  if (!mainWindow_->Create() || quitRequested_ || !mainWindow_) return exitCode_;
  mainWindow_->Show(SW_SHOW);
  running_ = true;
  int code = QApplication::exec();
  running_ = false;
  return quitRequested_ ? exitCode_ : code;
}

void TApplication::Quit(int exitCode) {
  exitCode_ = exitCode;
  quitRequested_ = true;
  if (running_) QApplication::exit(exitCode);
}

namespace {
void (*g_endProgramHook)(int) = nullptr;
}

void SetEndProgramHook(void (*hook)(int exitCode)) { g_endProgramHook = hook; }

void EndProgramNow(int exitCode) {
  if (g_endProgramHook) g_endProgramHook(exitCode);
  std::fflush(nullptr);
  // Static destructors would run with windows still alive; the program's
  // data files are complete at this point, so nothing is lost by skipping them.
  std::_Exit(exitCode);
}

void MessageBeep(unsigned) {
  QCoreApplication* app = QApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void PostIdleTask(std::function<void()> task) {
  QTimer::singleShot(0, QApplication::instance(), std::move(task));
}

void PostSettledTask(std::function<void()> task) {
  QObject* app = QApplication::instance();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
  if (!dispatcher) {
    PostIdleTask(std::move(task));
    return;
  }
  // The dispatcher is about to block only when no posted event, window-system
  // event or due timer is left; the task runs from a timer of its own, since a
  // step may run a modal loop of its own.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app,
                                 [connection, app, task = std::move(task)]() mutable {
                                   QObject::disconnect(*connection);
                                   QTimer::singleShot(0, app, std::move(task));
                                 });
}

void PostDelayedTask(int milliseconds, std::function<void()> task) {
  QTimer::singleShot(milliseconds < 0 ? 0 : milliseconds, QApplication::instance(), std::move(task));
}
