// Failures and kills at a chosen write: the file layer asks a gate before
// every call that changes the disk (files::SetWriteGate); these gates count
// the calls and, at the Nth, either make it fail as a full disk would or end
// the process on the spot, as a kill or a power cut between two writes would.
// A campaign walks N from 1 up to the first N that the work never reaches,
// so every crash point is tried once, the same on every machine.
#pragma once

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace write_faults {

// The exit status of a child ended at its write.
constexpr int kEndedStatus = 77;

enum class At { kFail, kEnd };

struct GateState {
  int calls = 0;
  int at = 0;  // 0: never
  At what = At::kFail;
  std::string call, path;  // of the write the gate stopped
};
inline GateState& State() {
  static GateState state;
  return state;
}

inline bool CountingGate(const char* call, const std::string& path) {
  GateState& s = State();
  if (++s.calls != s.at) return true;
  s.call = call;
  s.path = path;
  if (s.what == At::kEnd) ::_exit(kEndedStatus);
  return false;
}

// The Nth write-type call from now fails (or ends the process) while this
// lives; n 0 only counts.
class ScopedWriteFault {
public:
  explicit ScopedWriteFault(int n, At what = At::kFail) {
    State() = GateState();
    State().at = n;
    State().what = what;
    files::SetWriteGate(CountingGate);
  }
  ~ScopedWriteFault() { files::SetWriteGate(nullptr); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
  int Calls() const { return State().calls; }
  // Whether the failure was reached, and at which call and file.
  bool Reached() const { return State().at != 0 && State().calls >= State().at; }
  std::string Where() const { return State().call + " " + State().path; }
};

// Runs child in a child process that exits 0 when child returns, and waits
// for it. False, and a failure of the test, when there was no child;
// otherwise its wait status in status.
inline bool RunInChild(const std::function<void()>& child, int& status) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    child();
    ::_exit(0);
  }
  status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "no child process";
    return false;
  }
  return true;
}

// Runs work in a child process that is ended just before its Nth write-type
// call. True when it was ended there; false when the work completed before
// it reached an Nth write (the campaign is over). A child that ends any
// other way fails the test.
inline bool EndedBeforeWrite(int n, const std::function<void()>& work) {
  const auto child = [n, &work] {
    ScopedWriteFault fault(n, At::kEnd);
    work();
  };
  int status = 0;
  if (!RunInChild(child, status)) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kEndedStatus) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work ended on its own before write " << n;
  return false;
}

// Runs work in a child process that is ended just before the first
// write-type call for which when(call, linuxPath) holds. True when it was
// ended there.
using WritePredicate = std::function<bool(const std::string& call, const std::string& path)>;
inline WritePredicate& EndWhen() {
  static WritePredicate when;
  return when;
}
inline bool PredicateGate(const char* call, const std::string& path) {
  if (EndWhen() && EndWhen()(call, path)) ::_exit(kEndedStatus);
  return true;
}
inline bool EndedBeforeWriteWhere(const WritePredicate& when, const std::function<void()>& work) {
  const auto child = [&when, &work] {
    EndWhen() = when;
    files::SetWriteGate(PredicateGate);
    work();
  };
  int status = 0;
  if (!RunInChild(child, status)) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == kEndedStatus;
}

// How many crash points a campaign may walk at most, so that a loop that
// never ends shows as a failure.
constexpr int kMaxCrashPoints = 5000;

}  // namespace write_faults
