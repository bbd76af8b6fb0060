#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Every index is taken once, by a worker numbered below the threads asked
// for; a short list is left to this thread alone.
TEST(ForEachOnThreads, TakesEveryIndexOnceOnTheThreadsAsked) {
  struct Case {
    size_t count, threads, perThread;
    size_t mostWorkers;
  };
  for (const Case& c : {Case{1000, 4, 8, 4}, Case{10, 4, 8, 2}, Case{7, 4, 8, 1}, Case{0, 4, 1, 1}, Case{50, 1, 1, 1}}) {
    std::vector<std::atomic<int>> taken(c.count);
    std::vector<std::atomic<int>> byWorker(c.threads);
    ForEachOnThreads(c.count, c.threads, c.perThread, [&](size_t worker, size_t index) {
      ASSERT_LT(worker, c.threads);
      ++taken[index];
      ++byWorker[worker];
    });
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(taken[i], 1) << "index " << i << " of " << c.count;
    size_t workers = 0;
    for (size_t w = 0; w < c.threads; ++w) workers += byWorker[w] > 0 ? 1 : 0;
    EXPECT_LE(workers, c.mostWorkers) << c.count;
  }
}

// What a call throws comes back to the caller once every thread is done.
// On this thread alone the indexes after it are then not taken; with more
// threads, those already running may take a few more before they stop.
TEST(ForEachOnThreads, AThrownExceptionStopsTheWorkAndIsThrownAgain) {
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    std::atomic<int> calls{0};
    EXPECT_THROW(ForEachOnThreads(1000, threads, 1,
                                  [&](size_t, size_t index) {
                                    ++calls;
                                    if (index == 10) throw std::runtime_error("damaged");
                                  }),
                 std::runtime_error);
    if (threads == 1) EXPECT_EQ(calls, 11);
    else EXPECT_GE(calls, 11);
  }
}

}  // namespace
