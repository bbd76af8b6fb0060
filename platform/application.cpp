#include "platform/application.h"

#include "platform/frame_window.h"
#include "platform/key_filter.h"
#include "platform/modal.h"
#include "platform/qt_bridge.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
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

namespace {

class SettleCheck;

// Counts the events the user-interface thread delivers, but those of the
// settle checks themselves: a check asks whether anything else ran.
class DeliveryCount : public QObject {
public:
  explicit DeliveryCount(QObject* app) : QObject(app) { app->installEventFilter(this); }
  bool eventFilter(QObject* receiver, QEvent*) override;
  unsigned long long delivered = 0;
};

// The loop has settled when a pass of it runs nothing but this check. The
// dispatcher's aboutToBlock alone does not tell: Qt's glib dispatcher says it
// at the start of every pass that may wait, with posted events and due
// timers still queued. So the check arms at aboutToBlock and runs as a zero
// timer, beside the timers already due and after the posted events; when
// anything else was delivered since it armed, it arms again.
class SettleCheck : public QObject {
public:
  SettleCheck(QObject* app, QAbstractEventDispatcher* dispatcher, DeliveryCount* count, std::function<void()> task)
      : QObject(app), dispatcher_(dispatcher), count_(count), task_(std::move(task)) {
    Arm();
  }

protected:
  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timer_) return;
    killTimer(timer_);
    timer_ = 0;
    if (count_->delivered != seen_) {
      Arm();
      return;
    }
    // The task runs from this timer of its own, since a step may run a
    // modal loop of its own; the check goes once the loop is back here.
    std::function<void()> task = std::move(task_);
    deleteLater();
    task();
  }

private:
  void Arm() {
    armed_ = connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      disconnect(armed_);
      seen_ = count_->delivered;
      timer_ = startTimer(0);
    });
  }

  QAbstractEventDispatcher* dispatcher_;
  DeliveryCount* count_;
  std::function<void()> task_;
  QMetaObject::Connection armed_;
  unsigned long long seen_ = 0;
  int timer_ = 0;
};

bool DeliveryCount::eventFilter(QObject* receiver, QEvent*) {
  if (!dynamic_cast<SettleCheck*>(receiver)) ++delivered;
  return false;
}

}  // namespace

void PostSettledTask(std::function<void()> task) {
  QObject* app = QApplication::instance();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
  if (!dispatcher) {
    PostIdleTask(std::move(task));
    return;
  }
  // One count for the application, gone with it.
  static QPointer<DeliveryCount> count;
  if (!count || count->parent() != app) count = new DeliveryCount(app);
  new SettleCheck(app, dispatcher, count.data(), std::move(task));
}

void PostDelayedTask(int milliseconds, std::function<void()> task) {
  QTimer::singleShot(milliseconds < 0 ? 0 : milliseconds, QApplication::instance(), std::move(task));
}
