#include "platform/background_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// Tasks are done one after another in the order posted, each one's ticket
// waited for sees it and every one before it done, and the queue's end
// waits for what is still queued.
TEST(BackgroundQueue, DoesTasksInOrderAndWaitsForThem) {
  std::vector<int> place(6000, -1);  // task i: the how-many-th it was done
  int next = 0;                      // the worker's own
  {
    BackgroundQueue queue;
    BackgroundQueue::Ticket middle = 0;
    for (int i = 0; i < 5000; ++i) {
      const BackgroundQueue::Ticket ticket = queue.Post([&place, &next, i] { place[size_t(i)] = next++; });
      EXPECT_EQ(ticket, static_cast<BackgroundQueue::Ticket>(i + 1));
      if (i == 2500) middle = ticket;
    }
    queue.WaitFor(middle);
    for (int i = 0; i <= 2500; ++i) ASSERT_EQ(place[size_t(i)], i);
    queue.Wait();
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(place[size_t(i)], i);
    for (int i = 5000; i < 6000; ++i) (void)queue.Post([&place, &next, i] { place[size_t(i)] = next++; });
  }
  for (int i = 0; i < 6000; ++i) ASSERT_EQ(place[size_t(i)], i);
}

// One task at a time, each waited for before the next is posted: the worker
// falls asleep between tasks and must be woken by each, and the caller must
// be woken by each task's end. A lost wake-up hangs here. What a task holds
// is gone by the time its ticket is waited for, so a caller may free what
// the task's captures point at.
TEST(BackgroundQueue, WakesForEachTaskAndReleasesWhatItHeldBeforeItCountsAsDone) {
  BackgroundQueue queue;
  int done = 0;  // the worker's; read by the caller after each wait
  for (int i = 1; i <= 2000; ++i) {
    auto held = std::make_shared<int>(i);
    std::weak_ptr<int> watch = held;
    const BackgroundQueue::Ticket ticket = queue.Post([&done, held = std::move(held)] { done += *held > 0; });
    queue.WaitFor(ticket);
    ASSERT_EQ(done, i);
    ASSERT_TRUE(watch.expired()) << "task " << i;
  }
  // A ticket already done returns at once, also an old one.
  queue.WaitFor(1);
  queue.Wait();
  EXPECT_EQ(done, 2000);
}

// Tasks posted while the worker is inside a task are queued behind it and
// done in order once it returns; the caller waiting meanwhile sleeps until
// the very ticket it waits for is done.
TEST(BackgroundQueue, QueuesBehindARunningTask) {
  std::mutex gate;
  std::unique_lock<std::mutex> closed(gate);
  std::vector<int> order;  // the worker's
  BackgroundQueue queue;
  (void)queue.Post([&gate, &order] {
    const std::lock_guard<std::mutex> pass(gate);  // held until the caller opens it
    order.push_back(0);
  });
  BackgroundQueue::Ticket last = 0;
  for (int i = 1; i <= 100; ++i) last = queue.Post([&order, i] { order.push_back(i); });
  closed.unlock();
  queue.WaitFor(last);
  ASSERT_EQ(order.size(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(order[size_t(i)], i);
}

}  // namespace
