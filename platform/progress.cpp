/*
 * Paces the repaints of a long run: a frame is due once the pace has passed since the last
 * repaint, and StatusLine sets the message bar's text and repaints against that same clock.
 */
#include "platform/progress.h"

#include "platform/application.h"
#include "platform/frame_window.h"

#include <QApplication>
#include <QEventLoop>

#include <chrono>

namespace progress {

namespace {

using Clock = std::chrono::steady_clock;
int g_paceMs = 30;
Clock::time_point g_lastFrame{};

}  // namespace

bool Due() {
  if (g_paceMs <= 0) return true;
  return Clock::now() - g_lastFrame >= std::chrono::milliseconds(g_paceMs);
}

void LetWindowsRepaint() {
  // Stamped before the events run, so time spent painting counts towards the next pace.
  g_lastFrame = Clock::now();
  if (!QApplication::instance()) return;
  // Socket notifiers wait too: nothing that arrives on the serial line is
  // stored between two steps of a run.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

int SetPace(int milliseconds) {
  const int before = g_paceMs;
  g_paceMs = milliseconds;
  return before;
}

StatusLine::StatusLine(TWindow* window) : bar_(FindMessageBar(window)) {
  if (!bar_ && TApplication::Current()) bar_ = FindMessageBar(TApplication::Current()->GetMainWindow());
  if (bar_) before_ = bar_->GetText();
}

StatusLine::~StatusLine() {
  if (bar_) bar_->SetText(before_.c_str());
}

void StatusLine::Step(const std::string& where) {
  if (Due()) Show(where);
}

void StatusLine::Show(const std::string& where) {
  if (bar_ && !where.empty()) {
    bar_->SetText(where.c_str());
    bar_->UpdateWindow();
  }
  // Runs even without a bar or with an empty text, so the windows still repaint and the pace
  // restarts.
  LetWindowsRepaint();
}

}  // namespace progress
