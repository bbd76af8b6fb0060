/*
 * Opens a master and slave pair and moves bytes through the master, retrying calls that a signal
 * interrupts. The constructor sets master_ last, so failing to open either end leaves IsOpen
 * false.
 */
#include "platform/pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
  int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0) return;
  const char* name = nullptr;
  if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || (name = ::ptsname(m)) == nullptr) {
    ::close(m);
    return;
  }
  slavePath_ = name;
  // O_NOCTTY keeps the line from becoming this process's controlling terminal.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    ::close(m);
    return;
  }
  // Raw from the start: bytes written before the program sets up its port
  // are not changed or echoed.
  struct termios t;
  if (::tcgetattr(slave_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  master_ = m;
}

PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool PseudoTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool PseudoTerminal::ReadExactly(size_t n, std::string& out, std::chrono::milliseconds limit) {
  out.clear();
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (out.size() < n) {
    // Worked out afresh each round, so the limit covers the whole read, not each wait; less than a
    // millisecond left counts as none.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    struct pollfd p{master_, POLLIN, 0};
    int r = ::poll(&p, 1, int(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char buf[256];
    // Never asks for more than is missing: for n = 300, at most 256, then the remaining 44. Later
    // bytes stay queued for the next call.
    size_t want = n - out.size() < sizeof buf ? n - out.size() : sizeof buf;
    ssize_t got = ::read(master_, buf, want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out.append(buf, size_t(got));
  }
  return true;
}

bool PseudoTerminal::HasInput() {
  struct pollfd p{master_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}
