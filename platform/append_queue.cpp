#include "platform/append_queue.h"

#include <system_error>

namespace files {

namespace {

// A moment of the processor's waiting without giving the thread up.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

AppendQueue::AppendQueue() {
  try {
    writer_ = std::thread(&AppendQueue::Run, this);
  } catch (const std::system_error&) {
    // No thread: Append writes at once.
  }
}

AppendQueue::~AppendQueue() {
  if (!writer_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  queued_.notify_one();
  writer_.join();
}

int AppendQueue::Append(HeldAppendFile& file, std::string data) {
  if (!writer_.joinable()) {
    if (!file.Append(data)) ++failed_;
    return failed_.exchange(0);
  }
  bool wake = false;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    writes_.push_back({&file, std::move(data)});
    ++count_;
    ++unmade_;
    wake = idle_;
  }
  if (wake) queued_.notify_one();
  return failed_.exchange(0);
}

int AppendQueue::Wait() {
  std::unique_lock<std::mutex> hold(lock_);
  made_.wait(hold, [this] { return unmade_ == 0; });
  return failed_.exchange(0);
}

void AppendQueue::Run() {
  for (;;) {
    // Lines come one after another in a run: wait for the next a little
    // before sleeping, which would make each of them wake the writer.
    for (int spin = 0; spin < 4000 && count_.load(std::memory_order_acquire) == 0; ++spin) Pause();
    Write write;
    {
      std::unique_lock<std::mutex> hold(lock_);
      idle_ = true;
      queued_.wait(hold, [this] { return !writes_.empty() || stop_; });
      idle_ = false;
      if (writes_.empty()) return;  // stopped, every write made
      write = std::move(writes_.front());
      writes_.pop_front();
      --count_;
    }
    if (!write.file->Append(write.data)) ++failed_;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (--unmade_ == 0) made_.notify_all();
    }
  }
}

}  // namespace files
