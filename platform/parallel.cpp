#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

void ForEachOnThreads(size_t count, size_t threads, size_t perThread,
                      const std::function<void(size_t worker, size_t index)>& work) {
  std::atomic<size_t> next{0};
  std::mutex failedLock;
  std::exception_ptr failed;
  auto run = [&](size_t worker) {
    for (size_t i = next++; i < count; i = next++) {
      try {
        work(worker, i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failedLock);
        if (!failed) failed = std::current_exception();
        next = count;
      }
    }
  };
  std::vector<std::thread> started;
  const size_t each = std::max<size_t>(perThread, 1);
  for (size_t n = 1; n < threads && n * each < count; ++n) {
    try {
      started.emplace_back(run, n);
    } catch (const std::system_error&) {
      break;  // the threads started so far, and this one, do it all
    }
  }
  run(0);
  for (std::thread& t : started) t.join();
  if (failed) std::rethrow_exception(failed);
}

size_t WorkThreads() {
  // The processors this process may run on, which a container or the
  // user may have made fewer than the machine's.
  size_t cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<size_t>(CPU_COUNT(&allowed));
  return std::clamp<size_t>(cores, 1, 8);
}
