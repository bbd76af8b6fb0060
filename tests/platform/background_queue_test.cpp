#include "platform/background_queue.h"

#include <gtest/gtest.h>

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

}  // namespace
