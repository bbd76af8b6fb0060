#include "platform/background_queue.h"

#include <system_error>

namespace {

// A moment of the processor's waiting without giving the thread up: tasks
// come one after another in a run, and sleeping between them would make
// each one wake the thread that waits.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
constexpr int kSpins = 4000;

}  // namespace

BackgroundQueue::BackgroundQueue() {
  try {
    worker_ = std::thread(&BackgroundQueue::Run, this);
  } catch (const std::system_error&) {
    // No thread: Post does each task at once.
  }
}

BackgroundQueue::~BackgroundQueue() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  queued_.notify_one();
  worker_.join();
}

BackgroundQueue::Ticket BackgroundQueue::Post(std::function<void()> task) {
  const Ticket ticket = ++posted_;
  if (!worker_.joinable()) {
    task();
    finished_.store(ticket, std::memory_order_release);
    return ticket;
  }
  bool wake = false;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    tasks_.push_back(std::move(task));
    ++waiting_;
    wake = idle_;
  }
  if (wake) queued_.notify_one();
  return ticket;
}

void BackgroundQueue::WaitFor(Ticket ticket) {
  for (int spin = 0; spin < kSpins && finished_.load(std::memory_order_acquire) < ticket; ++spin) Pause();
  if (finished_.load(std::memory_order_acquire) >= ticket) return;
  std::unique_lock<std::mutex> hold(lock_);
  watched_ = true;
  done_.wait(hold, [this, ticket] { return finished_.load(std::memory_order_acquire) >= ticket; });
  watched_ = false;
}

void BackgroundQueue::Run() {
  for (Ticket ticket = 1;; ++ticket) {
    for (int spin = 0; spin < kSpins && waiting_.load(std::memory_order_acquire) == 0; ++spin) Pause();
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> hold(lock_);
      idle_ = true;
      queued_.wait(hold, [this] { return !tasks_.empty() || stop_; });
      idle_ = false;
      if (tasks_.empty()) return;  // stopped, every task done
      task = std::move(tasks_.front());
      tasks_.pop_front();
      --waiting_;
    }
    task();
    const std::lock_guard<std::mutex> hold(lock_);
    finished_.store(ticket, std::memory_order_release);
    if (watched_) done_.notify_all();
  }
}
