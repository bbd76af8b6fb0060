// Whole-file writes: replacing a file and creating one that must be new, both
// through a hidden new file beside the target, and the locks that keep two
// writers of one file apart.
#include "platform/files.h"

#include "platform/files_internal.h"
#include "platform/folder_exchange.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace files {

using internal::Fail;
using internal::GiveNewFileMode;
using internal::MayWrite;
using internal::WriteAll;
using internal::Written;

namespace {

// Writers that can be at work on one file at once on one PC: the user's
// store, the receive thread, a second program in the same folder and one to
// spare. A writer that finds all of them held fails like a full disk.
constexpr int kNewFileSlots = 8;

// The PC's name as part of a file name: any byte other than a letter, a digit
// or "-" becomes "_". Locks between PCs are not to be trusted on every shared
// folder, so each PC writes new files of its own name.
const std::string& HostTag() {
  static const std::string tag = [] {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    std::string t;
    for (const char* c = name; *c && t.size() < 32; ++c) {
      bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-';
      t.push_back(plain ? *c : '_');
    }
    return t.empty() ? std::string("pc") : t;
  }();
  return tag;
}

// ".<name>.<PC>.<slot>.new" beside the target, so the rename stays on one
// disk, and hidden, so no folder listing of the program ever takes a
// left-over one for data.
std::string NewFileFor(const std::string& target, int slot) {
  size_t nameAt = target.rfind('/');
  nameAt = nameAt == std::string::npos ? 0 : nameAt + 1;
  return target.substr(0, nameAt) + "." + target.substr(nameAt) + "." + HostTag() + "." + std::to_string(slot) +
         ".new";
}

std::string FolderOf(const std::string& linuxPath) {
  size_t slash = linuxPath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : linuxPath.substr(0, slash);
}

// True when fd is still the file that the name leads to: a writer that
// removed a left-over new file between our open and our lock took the name
// away from it.
bool StillNamed(int fd, const std::string& name) {
  struct stat held, named;
  return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// What became of a new file's name that was there already.
enum class Slot { kHeld, kRemoved, kFailed };

// A new file that is there when a writer wants to create it is a live
// writer's (it holds the lock) or a left-over of a writer that was killed.
// A left-over is never written: a writer killed between linking its new file
// to the target's name and removing the new file's own name leaves it as a
// second name of the live file, and writing into it would truncate and
// rewrite the live file in place. Its name is removed instead.
Slot RemoveLeftOverSlot(const std::string& tmp) {
  int fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Slot::kRemoved;  // its writer is done with it
    if (errno != ELOOP) return Slot::kFailed;
    // A link in the new file's place leads nowhere we write.
    return ::unlink(tmp.c_str()) == 0 || errno == ENOENT ? Slot::kRemoved : Slot::kFailed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;  // not a file this program made: left to a person
    return Slot::kFailed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EWOULDBLOCK || error == EINTR) {
      ::close(fd);
      return Slot::kHeld;
    }
    // No lock support here: no live writer can be told from a left-over,
    // and a new file of this PC's name is ours to remove.
  } else if (!StillNamed(fd, tmp)) {
    ::close(fd);
    return Slot::kRemoved;  // another writer removed it first
  }
  bool removed = ::unlink(tmp.c_str()) == 0 || errno == ENOENT;
  int error = errno;
  ::close(fd);
  errno = error;
  return removed ? Slot::kRemoved : Slot::kFailed;
}

// Creates and locks a new file for target in the first slot that no live
// writer holds. The file is always created afresh and exclusively, with the
// mode that new data files get (kFileMode), so it is nobody's file but this
// writer's. -1 (with errno) when none can be had.
int OpenNewFile(const std::string& target, std::string& tmp) {
  for (int slot = 0, tries = 0; slot < kNewFileSlots && tries < 4 * kNewFileSlots; ++tries) {
    tmp = NewFileFor(target, slot);
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, internal::kFileMode);
    if (fd < 0) {
      if (errno != EEXIST) return -1;
      switch (RemoveLeftOverSlot(tmp)) {
        case Slot::kHeld: ++slot; break;
        case Slot::kRemoved: break;  // create it again
        case Slot::kFailed: return -1;
      }
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int error = errno;
      if (error == EWOULDBLOCK || error == EINTR) {
        // Another writer took it for a left-over between our create and
        // our lock; it removes the name and makes its own.
        ::close(fd);
        continue;
      }
      // No lock support here: the file is ours, as created.
    } else if (!StillNamed(fd, tmp)) {
      ::close(fd);  // removed as a left-over before we locked it
      continue;
    }
    GiveNewFileMode(fd);
    return fd;
  }
  errno = EAGAIN;
  return -1;
}

// Writes data into the locked new file and flushes it to disk; closes fd.
// The new file is removed when anything fails.
bool FillNewFile(int fd, const std::string& tmp, std::string_view data, bool flush = true) {
  if (!WriteAll(fd, data) || (flush && ::fsync(fd) != 0)) {
    Fail();
    ::unlink(tmp.c_str());
    ::close(fd);
    return false;
  }
  return true;
}

// A rename or a new name lives in the folder: without this a power cut could
// bring back the old state after the program reported the new one stored.
void SyncFolder(const std::string& target) {
  int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A file that a store replaces keeps what the clinic set on it: its mode
// and its group, so that a chart kept from other accounts stays so after the
// next visit. Both are given to the new file before any data goes into it.
// A group the user is not in cannot be given; the file then keeps the group
// it was created with (the folder's, in a folder marked to pass its group on).
// A link in the target's place gives nothing: what it leads to is not the
// clinic's file, and the store puts a file of the clinic's mode in its place.
void TakeModeAndGroupOf(int fd, const std::string& target) {
  struct stat old, made;
  if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &made) != 0) return;
  if (made.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Not the user's group: see above.
  }
  if ((made.st_mode & 0777) != (old.st_mode & 0777) && ::fchmod(fd, old.st_mode & 0777) != 0) {
    // A shared folder without modes: the mode is the folder's to give.
  }
}

bool FailClosing(int fd, const std::string& tmp) {
  Fail();
  ::unlink(tmp.c_str());
  ::close(fd);
  return false;
}

bool g_linksRefused = false;

// Creates target holding the bytes of the filled new file fd/tmp, never over
// an existing file. The new file's name is removed in every case.
CreateResult LinkNew(int fd, const std::string& tmp, const std::string& target, std::string_view data) {
  // Gives up the new file (its name removed unless it became the target).
  auto done = [&](CreateResult result, bool removeName) {
    if (removeName) ::unlink(tmp.c_str());
    ::close(fd);
    return result;
  };
  if (!g_linksRefused) {
    if (::link(tmp.c_str(), target.c_str()) == 0) return done(CreateResult::kCreated, true);
    if (errno == EEXIST) return done(CreateResult::kExists, true);
    // A shared folder without hard links: a rename that refuses to replace.
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      return done(CreateResult::kCreated, false);
    }
    if (errno == EEXIST) return done(CreateResult::kExists, true);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      FailClosing(fd, tmp);
      return CreateResult::kFailed;
    }
  }
  // Neither: the file is created exclusively and written in place. Still
  // never over another chart, but a crash can leave this one short.
  ::unlink(tmp.c_str());
  ::close(fd);
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, internal::kFileMode);
  if (out < 0) {
    if (errno == EEXIST) return CreateResult::kExists;
    Fail();
    return CreateResult::kFailed;
  }
  GiveNewFileMode(out);
  bool ok = (!g_linksRefused || MayWrite("WriteNewFile", target)) && WriteAll(out, data) && ::fsync(out) == 0;
  if (!ok) Fail();
  if (::close(out) != 0 && ok) ok = Fail();
  if (!ok) {
    ::unlink(target.c_str());
    return CreateResult::kFailed;
  }
  return CreateResult::kCreated;
}

// True for a name this PC's writers give their new files.
bool IsOwnNewFileName(const std::string& name) {
  const std::string& host = HostTag();
  const std::string suffix = ".new";
  if (name.size() < 1 + host.size() + 2 + suffix.size() + 1 || name[0] != '.') return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  size_t end = name.size() - suffix.size();
  size_t digits = end;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == end || digits < host.size() + 2 || name[digits - 1] != '.') return false;
  size_t hostAt = digits - 1 - host.size();
  return name[hostAt - 1] == '.' && name.compare(hostAt, host.size(), host) == 0;
}

// Removes a new file that no live writer holds.
bool RemoveIfLeftOver(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool removed = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path)) removed = ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

int RemoveLeftoversIn(const std::string& folder, bool descend, const std::string& shown,
                      std::vector<std::string>* removedPaths) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  std::vector<std::string> names, below;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (IsOwnNewFileName(name)) {
      names.push_back(name);
    } else if (descend && name[0] != '.' && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN)) {
      below.push_back(name);
    }
  }
  ::closedir(d);
  int removed = 0;
  std::string prefix = folder + (folder.back() == '/' ? "" : "/");
  for (const std::string& name : names) {
    if (!RemoveIfLeftOver(prefix + name)) continue;
    ++removed;
    if (removedPaths) removedPaths->push_back(shown + sjis::FromUtf8(name));
  }
  for (const std::string& name : below)
    removed += RemoveLeftoversIn(prefix + name, false, shown + sjis::FromUtf8(name) + "\\", removedPaths);
  return removed;
}

}  // namespace

std::string NewFilePath(std::string_view path) { return NewFileFor(LinuxPath(path), 0); }

namespace {

bool Replace(std::string_view path, std::string_view data, bool flush) {
  std::string target = LinuxPath(path);
  if (!MayWrite(flush ? "ReplaceFile" : "ReplaceReportFile", target)) return false;
  std::string tmp;
  int fd = OpenNewFile(target, tmp);
  if (fd < 0) return Fail();
  TakeModeAndGroupOf(fd, target);
  if (!FillNewFile(fd, tmp, data, flush)) return false;
  // Renamed while still locked, so no other writer takes over the slot
  // between the last byte and the rename.
  if (::rename(tmp.c_str(), target.c_str()) != 0) return FailClosing(fd, tmp);
  if (::close(fd) != 0) return Fail();
  if (flush) SyncFolder(target);
  Written(target);
  return true;
}

}  // namespace

bool ReplaceFile(std::string_view path, std::string_view data) { return Replace(path, data, true); }

bool ReplaceReportFile(std::string_view path, std::string_view data) { return Replace(path, data, false); }

void RefuseLinkedCreation(bool refuse) { g_linksRefused = refuse; }

CreateResult CreateNewFile(std::string_view path, std::string_view data) {
  std::string target = LinuxPath(path);
  if (!MayWrite("CreateNewFile", target)) return CreateResult::kFailed;
  std::string tmp;
  int fd = OpenNewFile(target, tmp);
  if (fd < 0) {
    Fail();
    return CreateResult::kFailed;
  }
  if (!FillNewFile(fd, tmp, data)) return CreateResult::kFailed;
  CreateResult result = LinkNew(fd, tmp, target, data);
  if (result == CreateResult::kCreated) {
    SyncFolder(target);
    Written(target);
  }
  return result;
}

int RemoveLeftoverNewFiles(std::string_view folder, std::vector<std::string>* removed) {
  std::string mapped = LinuxPath(folder);
  while (mapped.size() > 1 && mapped.back() == '/') mapped.pop_back();
  std::string shown(folder);
  if (!shown.empty() && !EndsWithBackslash(shown) && shown.back() != '/') shown += "\\";
  return RemoveLeftoversIn(mapped.empty() ? "." : mapped, true, shown, removed);
}

namespace {

// The lock file of a FolderLock, opened (made when missing); -1 when it
// cannot be, linked set when a link stands in its place.
int OpenLockFile(std::string_view folder, const char* lockName, bool& linked) {
  std::string path = LinuxPath(std::string(folder) + "." + lockName + ".lock");
  // Never through a link: a lock is made in the clinic's folder or not at all.
  const int fd = internal::OpenDataFile(path, O_RDWR, true);
  if (fd < 0) {
    linked = errno == ELOOP;
    Fail();
  }
  return fd;
}

}  // namespace

FolderLock::FolderLock(std::string_view folder, const char* lockName) {
  fd_ = OpenLockFile(folder, lockName, linked_);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::FolderLock(std::string_view folder, const char* lockName, int waitMilliseconds) {
  fd_ = OpenLockFile(folder, lockName, linked_);
  if (fd_ < 0) return;
  // Tried again every 20 ms: a holder on another PC wakes no one here.
  for (int waited = 0;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EINTR) continue;
    if (error == EWOULDBLOCK && waited < waitMilliseconds) {
      const int step = std::min(20, waitMilliseconds - waited);
      struct timespec pause = {0, step * 1000000L};
      while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
      }
      waited += step;
      continue;
    }
    busy_ = error == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace files
