// The scripted runner takes its next step once the program has settled:
// work that posts more work, one step at a time, runs to its end first,
// under the event dispatcher the program really runs on.
#include "platform/application.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 200;

// Runs work for each event of its own kind posted to it.
class Relay : public QObject {
public:
  explicit Relay(std::function<void()> work) : work_(std::move(work)) {}
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    work_();
    return true;
  }

private:
  std::function<void()> work_;
};

// How a step of the chain posts the next one.
enum class Chain { kSingleShotTimers, kTimerObjects, kQueuedCalls, kLowPriorityEvents, kTimersAndEvents };

struct Case {
  Chain chain;
  const char* name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SettledTask : public ::testing::TestWithParam<Case> {};

TEST_P(SettledTask, AChainOfPostedWorkRunsToItsEndFirst) {
  // Qt's default dispatcher on Linux is glib's, unless told otherwise.
  const std::string dispatcher = QAbstractEventDispatcher::instance()->metaObject()->className();
  if (!std::getenv("QT_NO_GLIB")) {
    EXPECT_NE(dispatcher.find("Glib"), std::string::npos) << dispatcher;
  }
  int steps = 0;
  int settledAt = -1;
  std::function<void()> step;
  std::unique_ptr<Relay> relay;
  std::vector<std::unique_ptr<QTimer>> timers;
  auto next = [&](int n) {
    switch (GetParam().chain) {
      case Chain::kSingleShotTimers: QTimer::singleShot(0, QCoreApplication::instance(), step); break;
      case Chain::kTimerObjects: {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, step);
        timer->start(0);
        timers.push_back(std::move(timer));
        break;
      }
      case Chain::kQueuedCalls: QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection); break;
      case Chain::kLowPriorityEvents:
        QCoreApplication::postEvent(relay.get(), new QEvent(QEvent::User), Qt::LowEventPriority);
        break;
      case Chain::kTimersAndEvents:
        if (n % 2 == 0) QTimer::singleShot(0, QCoreApplication::instance(), step);
        else QCoreApplication::postEvent(relay.get(), new QEvent(QEvent::User));
        break;
    }
  };
  step = [&] {
    ++steps;
    if (steps < kSteps) next(steps);
  };
  relay = std::make_unique<Relay>(step);

  QEventLoop loop;
  next(0);
  PostSettledTask([&] {
    settledAt = steps;
    loop.quit();
  });
  loop.exec();
  EXPECT_EQ(settledAt, kSteps) << "under " << dispatcher;
  // A chain the task ran ahead of is run out here, before its locals go.
  for (int pass = 0; steps < kSteps && pass < 100 * kSteps; ++pass) QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Chains, SettledTask,
                         ::testing::Values(Case{Chain::kSingleShotTimers, "SingleShotTimers"},
                                           Case{Chain::kTimerObjects, "TimerObjects"},
                                           Case{Chain::kQueuedCalls, "QueuedCalls"},
                                           Case{Chain::kLowPriorityEvents, "LowPriorityEvents"},
                                           Case{Chain::kTimersAndEvents, "TimersAndEvents"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
