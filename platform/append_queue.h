// Appends to held files made on a thread of their own, in the order given,
// so that a long run goes on while the system takes each write.
#pragma once

#include "platform/files.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace files {

// While queued writes remain, their files are the queue's: nothing else
// appends to them. A write that fails is counted, and the caller learns of
// it at its next Append or at Wait; each is on disk a moment after Append
// returns, in the order appended, and all of them once Wait returns. The
// destructor waits for every write. Where no thread can be started, each
// write is made before Append returns.
class AppendQueue {
public:
  AppendQueue();
  ~AppendQueue();
  AppendQueue(const AppendQueue&) = delete;
  AppendQueue& operator=(const AppendQueue&) = delete;

  // Queues data for file, which outlives the write. Returns how many
  // writes have failed since the last call that told of them.
  [[nodiscard]] int Append(HeldAppendFile& file, std::string data);
  // Waits until every queued write is made; how many failed since the last
  // call that told of them.
  [[nodiscard]] int Wait();

private:
  struct Write {
    HeldAppendFile* file;
    std::string data;
  };
  void Run();

  std::mutex lock_;
  std::condition_variable queued_;  // the writer: a write is queued, or the end
  std::condition_variable made_;    // Wait: every write is made
  std::deque<Write> writes_;
  std::atomic<size_t> count_{0};    // queued and not yet taken
  size_t unmade_ = 0;               // queued and not yet made
  bool idle_ = false;               // the writer waits on queued_
  bool stop_ = false;
  std::atomic<int> failed_{0};
  std::thread writer_;
};

}  // namespace files
