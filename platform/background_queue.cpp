#include "platform/background_queue.h"

#include <system_error>
#include <utility>

// The worker sleeps on queued_ while there is nothing to do and the caller
// sleeps on done_ while it waits: on a machine of one or two processors a
// thread that spins for the other takes the very processor the other needs.
// A task posted while the worker is busy costs the caller one uncontended
// lock; the worker takes whatever is queued in one go.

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
    task = nullptr;  // what it holds goes before it counts as done
    finished_.store(ticket, std::memory_order_release);
    return ticket;
  }
  bool wake = false;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    tasks_.push_back(std::move(task));
    wake = idle_;
    idle_ = false;  // one wake is enough until the worker sleeps again
  }
  if (wake) queued_.notify_one();
  return ticket;
}

void BackgroundQueue::WaitFor(Ticket ticket) {
  if (finished_.load(std::memory_order_acquire) >= ticket) return;
  std::unique_lock<std::mutex> hold(lock_);
  ++watchers_;
  done_.wait(hold, [this, ticket] { return finished_.load(std::memory_order_relaxed) >= ticket; });
  --watchers_;
}

void BackgroundQueue::Run() {
  std::deque<std::function<void()>> batch;
  Ticket ticket = 0;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    if (tasks_.empty()) {
      if (stop_) return;  // every task done
      idle_ = true;
      queued_.wait(hold, [this] { return !tasks_.empty() || stop_; });
      idle_ = false;
      continue;
    }
    batch.swap(tasks_);
    hold.unlock();
    for (std::function<void()>& task : batch) {
      task();
      task = nullptr;  // what it holds goes before it counts as done
      // finished_ is written under the lock: a caller that found it short
      // under the lock is then asleep on done_ and hears the notice.
      hold.lock();
      finished_.store(++ticket, std::memory_order_release);
      const bool watched = watchers_ > 0;
      hold.unlock();
      if (watched) done_.notify_all();
    }
    batch.clear();
    hold.lock();
  }
}
