// Work done on a thread of its own, one task after another in the order
// given, while the caller goes on: the file work of a long run. Tasks are
// posted, and waited for, from one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundQueue {
public:
  // Each task's number, from 1 in the order posted.
  using Ticket = uint64_t;

  BackgroundQueue();
  // Waits for every task posted.
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // Queues task. Where no thread could be started, it is done before Post
  // returns. A task must not throw.
  Ticket Post(std::function<void()> task);
  // Waits until the task of ticket, and every one before it, is done.
  void WaitFor(Ticket ticket);
  // Waits until every task posted is done.
  void Wait() { WaitFor(posted_); }

private:
  void Run();

  std::mutex lock_;
  std::condition_variable queued_;  // the worker: a task is queued, or the end
  std::condition_variable done_;    // WaitFor: a task is done
  std::deque<std::function<void()>> tasks_;  // queued and not yet taken
  Ticket posted_ = 0;                 // the caller's own count
  std::atomic<Ticket> finished_{0};   // written under lock_
  int watchers_ = 0;                  // callers asleep on done_
  bool idle_ = false;                 // the worker sleeps on queued_ and has not been woken
  bool stop_ = false;
  std::thread worker_;
};
