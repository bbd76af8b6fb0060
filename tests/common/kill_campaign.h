// The parts of a kill campaign: work in a forked child that tells the parent
// over a pipe what it has begun and completed, kills at random moments
// spread over the time one piece of that work takes on this machine, and the
// number of kills a campaign makes. The parent synchronises on what the
// child said, never on a guessed sleep.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kill_campaign {

using Clock = std::chrono::steady_clock;

// What a child tells its parent; a child that cannot tell it ends at once.
inline void Tell(int fd, const std::string& what) {
  if (::write(fd, what.data(), what.size()) != static_cast<ssize_t>(what.size())) ::_exit(3);
}

// A child process at work, and what it has told so far.
class ForkedChild {
public:
  // Runs body(writeFd) in a child process that never returns.
  template <typename Body>
  explicit ForkedChild(Body body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      body(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~ForkedChild() {
    if (fd_ >= 0) ::close(fd_);
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  bool Started() const { return pid_ > 0 && fd_ >= 0; }

  // Reads until the child has said `mark` since the mark found last (true)
  // or is gone (false).
  bool WaitFor(char mark) {
    for (;;) {
      size_t at = told_.find(mark, seen_);
      if (at != std::string::npos) {
        seen_ = at + 1;
        return true;
      }
      seen_ = told_.size();
      if (!ReadMore()) return false;
    }
  }
  // Kills the child and reads all it said before; its exit status.
  int KillAndReap() {
    ::kill(pid_, SIGKILL);
    return Reap();
  }
  // Reads all the child says until it ends; its exit status.
  int Reap() {
    while (ReadMore()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }
  const std::string& Told() const { return told_; }

private:
  bool ReadMore() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      told_.append(buf, static_cast<size_t>(n));
      return true;
    }
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string told_;
  size_t seen_ = 0;
};

// Where in a piece of work the kill lands: a delay drawn over a window that
// starts at the measured length of one piece and adapts, so that the
// campaign has both kinds of trial whatever the machine: work cut short,
// and work that completed before the kill.
class KillMoments {
public:
  KillMoments(Clock::duration onePiece, unsigned seed,
              Clock::duration shortest = std::chrono::microseconds(50))
      : window_(std::max<Clock::duration>(onePiece * 3 / 2, shortest)), random_(seed) {}
  // Called once the child has said its work began: this is not a wait for
  // anything to happen, it picks the moment of the kill within the work.
  void Wait() {
    std::uniform_int_distribution<long long> pick(0, window_.count());
    long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::duration(pick(random_))).count();
    timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&t, nullptr);
  }
  void Count(bool completed) {
    (completed ? completed_ : cut_) += 1;
    if (++trials_ % 20 != 0) return;
    if (completed_ == 0) window_ *= 2;
    if (cut_ == 0) window_ /= 2;
  }
  int completed() const { return completed_; }
  int cut() const { return cut_; }

private:
  Clock::duration window_;
  std::mt19937 random_;
  int trials_ = 0, completed_ = 0, cut_ = 0;
};

// How long the first piece of work after a fork takes here (the one the
// kills land in): the longest of a few, each after prepare(); zero when a
// child never completed one. The body says "S" when a piece begins and "D"
// when it has completed.
template <typename Body, typename Prepare>
Clock::duration MeasureOnePiece(Body body, Prepare prepare) {
  Clock::duration longest{};
  for (int i = 0; i < 3; ++i) {
    prepare();
    ForkedChild child(body);
    if (!child.Started() || !child.WaitFor('S')) return Clock::duration{};
    Clock::time_point begun = Clock::now();
    if (!child.WaitFor('D')) return Clock::duration{};
    longest = std::max(longest, Clock::now() - begun);
    child.KillAndReap();
  }
  return longest;
}
template <typename Body>
Clock::duration MeasureOnePiece(Body body) {
  return MeasureOnePiece(body, [] {});
}

// How many kills a campaign makes: MOK_STORE_KILLS when it is set, else the
// count given, which keeps the suite short. Run the campaigns with
// MOK_STORE_KILLS=1000 (and more) by hand after changing what they kill.
inline int Kills(int fallback) {
  const char* set = std::getenv("MOK_STORE_KILLS");
  int n = set ? std::atoi(set) : 0;
  return n > 0 ? n : fallback;
}

// A fresh seed each run, printed with any failure so that it can be rerun.
inline unsigned Seed() {
  unsigned seed = std::random_device{}();
  std::printf("kill moments seeded with %u\n", seed);
  return seed;
}

}  // namespace kill_campaign
