// File modes and groups for tests of what a store leaves on the disk. No
// GoogleTest here: the benchmarks may use it too.
#pragma once

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// Sets the process's umask for a scope.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
  mode_t saved_;
};

// A group the user may give a file that is not the one new files get: one
// of the user's other groups, or any group for the superuser. The user's
// own group when there is no other (a file kept in it then shows nothing
// of the group being kept).
inline gid_t AnotherGroupOfTheUser() {
  const gid_t own = ::getegid();
  if (::geteuid() == 0) return own == 65534 ? 65533 : 65534;
  int n = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0) n = ::getgroups(n, groups.data());
  for (int i = 0; i < n; ++i) {
    if (groups[static_cast<size_t>(i)] != own) return groups[static_cast<size_t>(i)];
  }
  return own;
}

struct FileMode {
  mode_t mode = 0;  // permission bits
  gid_t group = 0;
  bool operator==(const FileMode& o) const { return mode == o.mode && group == o.group; }
};

// The permission bits and group of a Linux path; mode 0 when it is not there.
inline FileMode ModeOf(const std::string& linuxPath) {
  struct stat st;
  if (::stat(linuxPath.c_str(), &st) != 0) return {};
  return {static_cast<mode_t>(st.st_mode & 07777), st.st_gid};
}

inline std::ostream& operator<<(std::ostream& out, const FileMode& m) {
  return out << "mode 0" << std::oct << m.mode << std::dec << " group " << m.group;
}
