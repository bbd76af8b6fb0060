#include "platform/files.h"
#include "platform/folder_exchange.h"

#include "platform/files_internal.h"
#include "platform/parallel.h"

#include "platform/sjis.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

thread_local int t_lastError = 0;
WriteObserver g_writeObserver = nullptr;
WriteGate g_writeGate = nullptr;

}  // namespace

namespace internal {

void Written(const std::string& linuxPath) {
  if (g_writeObserver) g_writeObserver(linuxPath);
}

bool Fail() {
  t_lastError = errno;
  return false;
}

bool MayWrite(const char* call, const std::string& linuxPath) {
  if (!g_writeGate || g_writeGate(call, linuxPath)) return true;
  errno = ENOSPC;
  return Fail();
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void GiveNewFileMode(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != kFileMode && ::fchmod(fd, kFileMode) != 0) {
    // A share without modes: the mode is the share's to give.
  }
}

void TellIfLink(const std::string& linuxPath) {
  if (errno != ELOOP) return;
  const int error = errno;
  struct stat st;
  if (::lstat(linuxPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) TellLink(linuxPath);
  errno = error;
}

int OpenDataFile(const std::string& linuxPath, int flags, bool create) {
  flags |= O_NOFOLLOW | O_CLOEXEC;
  for (int tries = 0;; ++tries) {
    int fd = ::open(linuxPath.c_str(), flags);
    if (fd >= 0) return fd;
    if (errno == ENOENT && create && tries < 8) {
      // Made exclusively, so that the mode is given only to a file this
      // call made (and a link put in its place meanwhile is never followed).
      fd = ::open(linuxPath.c_str(), flags | O_CREAT | O_EXCL, kFileMode);
      if (fd >= 0) {
        GiveNewFileMode(fd);
        return fd;
      }
      if (errno == EEXIST) continue;  // made by another writer meanwhile, or a link: opened as it is
    }
    TellIfLink(linuxPath);
    return -1;
  }
}

}  // namespace internal

namespace {

using internal::Fail;
using internal::GiveNewFileMode;
using internal::OpenDataFile;
using internal::TellIfLink;
using internal::MayWrite;
using internal::Written;
using internal::WriteAll;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    if (ca >= 0x80) {
      if (a[i] != b[i]) return false;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// Walks the names of a Shift-JIS path from its start, one character at a
// time: "\" and "/" separate names, except as the second byte of a
// double-byte character. Calls name(text, isAscii) for every name that is not
// empty; true when the path ends with a separator.
template <typename Name>
bool ForEachName(std::string_view path, Name name) {
  bool endsWithSeparator = false;
  size_t i = 0;
  while (i < path.size()) {
    const size_t start = i;
    bool ascii = true;
    while (i < path.size()) {
      unsigned char c = static_cast<unsigned char>(path[i]);
      if (sjis::CharLength(path, i) == 2) {
        ascii = false;
        i += 2;
        continue;
      }
      if (c == '\\' || c == '/') break;
      if (c >= 0x80) ascii = false;
      ++i;
    }
    if (i > start) name(path.substr(start, i - start), ascii);
    endsWithSeparator = i < path.size();
    ++i;  // the separator
  }
  return endsWithSeparator;
}

void AppendName(std::string& out, std::string_view name) {
  if (!out.empty() && out != "/") out.push_back('/');
  out.append(name);
}

std::string Joined(const std::string& folder, std::string_view name) {
  std::string out = folder;
  AppendName(out, name);
  return out;
}

bool Exists(const std::string& linux) {
  struct stat st;
  return ::lstat(linux.c_str(), &st) == 0;
}

// Finds the real spelling of name inside folder (UTF-8), or returns name.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  std::string exact = Joined(folder, name);
  if (name.empty() || name == "." || name == ".." || Exists(exact)) return exact;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return exact;
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (SameNameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  if (found.empty()) return exact;
  return Joined(folder, found);
}

std::string DriveFolder(char letter) {
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  char var[] = "MOK_DRIVE_X";
  var[10] = upper;
  if (const char* v = std::getenv(var)) {
    std::string s(v);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  }
  return std::string("/mnt/") + AsciiLower(letter);
}

// A path taken apart: the folder its names are looked up in (UTF-8) and the
// Shift-JIS names after it.
struct PathStart {
  std::string base;
  std::string_view rest;
  bool absolute = false;
};

PathStart SplitStart(std::string_view path) {
  PathStart s;
  s.rest = path;
  std::string_view& rest = s.rest;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    s.base = DriveFolder(rest[0]);
    rest.remove_prefix(2);
    s.absolute = true;
  } else if (rest.size() >= 2 && (rest[0] == '\\' || rest[0] == '/') && (rest[1] == '\\' || rest[1] == '/')) {
    // A network share \\server\share: mounted under /net by convention.
    s.base = "/net";
    rest.remove_prefix(2);
    s.absolute = true;
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    s.base = "/";
    rest.remove_prefix(1);
    s.absolute = true;
  }
  return s;
}

// The path with every name as it is spelled, joined as the look-up below
// joins names it finds with that spelling; no disk access. The final
// separator is left off and noted in trailing.
struct Spelled {
  std::string path;
  bool hasNames = false;  // there is a name to look up
  bool trailing = false;  // the path ends with a separator
};

Spelled SpellPath(const PathStart& s) {
  Spelled out;
  out.path = s.base;
  out.path.reserve(s.base.size() + s.rest.size() + 1);
  out.trailing = ForEachName(s.rest, [&out](std::string_view name, bool ascii) {
    if (ascii) AppendName(out.path, name);
    else AppendName(out.path, sjis::ToUtf8(name));
    out.hasNames = true;
  });
  return out;
}

// The path with every name looked up in its folder, one by one.
std::string MatchedPath(const PathStart& s) {
  std::string out = s.base;
  ForEachName(s.rest, [&out](std::string_view name, bool) { out = MatchInFolder(out, sjis::ToUtf8(name)); });
  return out;
}

std::string Finish(std::string out, const PathStart& s, bool trailing) {
  if (out.empty()) out = s.absolute ? "/" : ".";
  if (trailing && out.back() != '/') out.push_back('/');
  return out;
}

// When the whole path exists as spelled, every folder on the way does too and
// the name-by-name look-up would find each name as spelled: one look-up of
// the whole path gives the same answer at a fraction of the cost. Only a
// path that is not there as spelled is looked up name by name, every time,
// so a file made, renamed or removed by another PC is seen at once.
std::string MapPath(std::string_view path) {
  PathStart s = SplitStart(path);
  Spelled spelled = SpellPath(s);
  if (!spelled.hasNames || Exists(spelled.path)) return Finish(std::move(spelled.path), s, spelled.trailing);
  return Finish(MatchedPath(s), s, spelled.trailing);
}

// Runs call on the path as spelled first: when that succeeds the path exists
// as spelled, so the mapping would have given that very path. Otherwise the
// call runs on the mapped path, as it always did; errno is the call's.
template <typename Call>
auto OnMappedPath(std::string_view path, Call call) -> decltype(call(std::string())) {
  PathStart s = SplitStart(path);
  Spelled spelled = SpellPath(s);
  std::string asSpelled = Finish(std::move(spelled.path), s, spelled.trailing);
  auto result = call(asSpelled);
  if (!spelled.hasNames || result >= 0) return result;
  int error = errno;
  std::string mapped = Finish(MatchedPath(s), s, spelled.trailing);
  if (mapped == asSpelled) {
    errno = error;
    return result;
  }
  return call(mapped);
}

}  // namespace

std::string LinuxPath(std::string_view path) { return MapPath(path); }

namespace {

FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace

bool ReadFile(std::string_view path, std::string& out) {
  FileStamp stamp;
  return ReadFile(path, out, stamp);
}

bool ReadFile(std::string_view path, std::string& out, FileStamp& stamp) {
  out.clear();
  stamp = FileStamp();
  // Never through a link in the file's place: whatever it leads to is not
  // the clinic's to read.
  int fd = OnMappedPath(path, [](const std::string& p) { return ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); });
  if (fd < 0) {
    if (errno == ELOOP) TellIfLink(LinuxPath(path));
    return Fail();
  }
  struct stat st;
  const bool statOk = ::fstat(fd, &st) == 0;
  if (!statOk || S_ISDIR(st.st_mode)) {
    if (statOk) errno = EISDIR;
    Fail();
    ::close(fd);
    return false;
  }
  // Straight into out, room for one byte more than the size so a file that
  // has not changed is whole after one read; reading goes on to the end all
  // the same, in case another PC is writing it (or its size says nothing).
  stamp = StampFrom(st);
  size_t room = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
  size_t have = 0;
  for (;;) {
    if (have == out.size()) out.resize(have + room);
    ssize_t n = ::read(fd, &out[have], out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail();
      ::close(fd);
      out.resize(have);
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    if (have == out.size()) room = have;  // still more: the next room doubles the buffer
  }
  out.resize(have);
  ::close(fd);
  return true;
}

bool AppendToFile(std::string_view path, std::string_view data) {
  std::string p = LinuxPath(path);
  if (!MayWrite("AppendToFile", p)) return false;
  int fd = OpenDataFile(p, O_WRONLY | O_APPEND, true);
  if (fd < 0) return Fail();
  bool ok = WriteAll(fd, data);
  if (!ok) Fail();
  if (::close(fd) != 0 && ok) ok = Fail();
  if (ok) Written(p);
  return ok;
}

bool StripTrailingEofByte(std::string_view path) {
  std::string p = LinuxPath(path);
  if (!MayWrite("StripTrailingEofByte", p)) return false;
  int fd = OpenDataFile(p, O_RDWR, false);
  if (fd < 0) return Fail();
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  bool cut = false;
  if (ok && st.st_size > 0) {
    char last = 0;
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last == 0x1A) ok = cut = ::ftruncate(fd, st.st_size - 1) == 0;
  }
  if (!ok) Fail();
  ::close(fd);
  if (cut) Written(p);
  return ok;
}

bool AppendToFileBeforeEofByte(std::string_view path, std::string_view data) {
  std::string p = LinuxPath(path);
  if (!MayWrite("AppendToFileBeforeEofByte", p)) return false;
  int fd = OpenDataFile(p, O_RDWR, true);
  if (fd < 0) return Fail();
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  off_t end = ok ? st.st_size : 0;
  if (ok && end > 0) {
    char last = 0;
    // Told apart, as stripping and appending one after the other would be.
    if (::pread(fd, &last, 1, end - 1) == 1 && last == 0x1A && (ok = ::ftruncate(fd, --end) == 0)) Written(p);
  }
  ok = ok && ::lseek(fd, end, SEEK_SET) == end && WriteAll(fd, data);
  if (!ok) Fail();
  if (::close(fd) != 0 && ok) ok = Fail();
  if (ok) Written(p);
  return ok;
}

HeldAppendFile::~HeldAppendFile() { Close(); }

void HeldAppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool HeldAppendFile::Append(std::string_view data) {
  bool ok = true;
  if (fd_ < 0) linuxPath_ = LinuxPath(path_);
  if (!MayWrite("HeldAppendFile::Append", linuxPath_)) return false;
  if (fd_ < 0) {
    fd_ = OpenDataFile(linuxPath_, O_RDWR | O_APPEND, true);
    if (fd_ < 0) return Fail();
    // A final 0x1A goes when the file is opened; from then on the file ends
    // with what this appended.
    struct stat st;
    ok = ::fstat(fd_, &st) == 0;
    if (ok && st.st_size > 0) {
      char last = 0;
      if (::pread(fd_, &last, 1, st.st_size - 1) == 1 && last == 0x1A && (ok = ::ftruncate(fd_, st.st_size - 1) == 0))
        Written(linuxPath_);
    }
  }
  ok = ok && WriteAll(fd_, data);
  if (!ok) {
    Fail();
    Close();
    return false;
  }
  Written(linuxPath_);
  return true;
}

namespace {

int StatMapped(std::string_view path, struct stat& st) {
  return OnMappedPath(path, [&st](const std::string& p) { return ::stat(p.c_str(), &st); });
}

}  // namespace

bool StampOf(std::string_view path, FileStamp& stamp) {
  struct stat st;
  if (StatMapped(path, st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp = StampFrom(st);
  return true;
}

HeldFolder::HeldFolder(std::string_view path) : path_(path) {
  while (!path_.empty() && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
  fd_ = OnMappedPath(path_, [](const std::string& p) { return ::open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeldFolder::StampOf(std::string_view path, FileStamp& stamp) const {
  // A plain ASCII name straight below the folder is looked up in the held
  // folder; when it is not there as spelled (or the path is any other),
  // the path is looked up as ever.
  if (fd_ >= 0 && path.size() > path_.size() + 1 && path.compare(0, path_.size(), path_) == 0 &&
      (path[path_.size()] == '\\' || path[path_.size()] == '/')) {
    const std::string name(path.substr(path_.size() + 1));
    bool plain = name != "." && name != "..";
    for (const char c : name)
      plain = plain && c != '\\' && c != '/' && c != '\0' && static_cast<unsigned char>(c) < 0x80;
    struct stat st;
    if (plain && ::fstatat(fd_, name.c_str(), &st, 0) == 0) {
      if (!S_ISREG(st.st_mode)) return false;
      stamp = StampFrom(st);
      return true;
    }
  }
  return files::StampOf(path, stamp);
}

void ReadFiles(std::vector<FileRead>& reads) {
  // A few readers keep the disk busy; more only wait on each other.
  ForEachOnThreads(reads.size(), 4, 16, [&reads](size_t, size_t i) {
    FileRead& r = reads[i];
    r.ok = ReadFile(r.path, r.bytes, r.stamp);
  });
  TellLinksFoundMeanwhile();
}

bool FileExists(std::string_view path) {
  struct stat st;
  return StatMapped(path, st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view path) {
  struct stat st;
  return StatMapped(path, st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Gives a folder just made kFolderMode, keeping the mark by which a folder
// passes its group on to what is made in it. Looked up without following a
// link, so that a link put in the new folder's place changes nothing.
void GiveNewFolderMode(const std::string& linuxPath) {
  int fd = ::open(linuxPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    const mode_t mode = internal::kFolderMode | (st.st_mode & S_ISGID);
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) {
      // A share without modes: see GiveNewFileMode.
    }
  }
  ::close(fd);
}

}  // namespace

bool MakeFolder(std::string_view path) {
  std::string p = LinuxPath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat there;
  if (::stat(p.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return true;
  if (!MayWrite("MakeFolder", p)) return false;
  std::string cur;
  size_t pos = 0;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    cur = p.substr(0, next);
    if (!cur.empty()) {
      if (::mkdir(cur.c_str(), internal::kFolderMode) == 0) GiveNewFolderMode(cur);
      else if (errno != EEXIST) return Fail();
    }
    pos = next + 1;
  }
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return Fail();
  }
  return true;
}

bool DeleteFile(std::string_view path) {
  std::string p = LinuxPath(path);
  if (!MayWrite("DeleteFile", p)) return false;
  return ::unlink(p.c_str()) == 0 || Fail();
}

bool CopyFile(std::string_view from, std::string_view to) {
  std::string data;
  return ReadFile(from, data) && ReplaceFile(to, data);
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string target = LinuxPath(to);
  if (!MayWrite("RenameFile", target)) return false;
  if (::rename(LinuxPath(from).c_str(), target.c_str()) != 0) return Fail();
  Written(target);
  return true;
}

namespace {
bool g_exchangeRefused = false;
}  // namespace

void RefuseFolderExchange(bool refuse) { g_exchangeRefused = refuse; }

bool ExchangeFolders(std::string_view a, std::string_view b) {
  std::string first = LinuxPath(a), second = LinuxPath(b);
  while (first.size() > 1 && first.back() == '/') first.pop_back();
  while (second.size() > 1 && second.back() == '/') second.pop_back();
  if (!MayWrite("ExchangeFolders", first)) return false;
  if (g_exchangeRefused) {
    errno = EINVAL;
    return Fail();
  }
  if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0) return Fail();
  return true;
}

namespace {

bool RemoveTree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  if (DIR* d = ::opendir(path.c_str())) {
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    for (const std::string& name : names)
      if (!RemoveTree(path + "/" + name)) return false;
  }
  return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

bool RemoveFolderTree(std::string_view path) {
  std::string p = LinuxPath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (!MayWrite("RemoveFolderTree", p)) return false;
  return RemoveTree(p) || Fail();
}

int64_t FileSize(std::string_view path) {
  struct stat st;
  if (StatMapped(path, st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool ModificationTime(std::string_view path, LocalDateTime& out) {
  struct stat st;
  if (StatMapped(path, st) != 0) return Fail();
  std::tm local{};
  if (!::localtime_r(&st.st_mtime, &local)) return Fail();
  out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  return true;
}

bool SecondsSinceWritten(std::string_view path, int64_t& seconds) {
  struct stat st;
  if (StatMapped(path, st) != 0) return Fail();
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return Fail();
  seconds = static_cast<int64_t>(now.tv_sec) - static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool ListFolder(std::string_view path, std::vector<FolderEntry>& out, bool withSizes) {
  out.clear();
  std::string p = LinuxPath(path);
  DIR* d = ::opendir(p.empty() ? "." : p.c_str());
  if (!d) return Fail();
  // Each entry is looked up in the folder already open, not from the root
  // again: a folder of thousands of charts lists in a fraction of the time.
  const int folder = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry fe;
    if (!withSizes && (e->d_type == DT_REG || e->d_type == DT_DIR)) {
      fe.size = -1;
      fe.isFolder = e->d_type == DT_DIR;
    } else {
      struct stat st;
      if (::fstatat(folder, e->d_name, &st, 0) != 0) continue;  // a dangling link
      fe.size = withSizes ? static_cast<int64_t>(st.st_size) : -1;
      fe.isFolder = S_ISDIR(st.st_mode);
    }
    fe.name = sjis::FromUtf8(name);
    fe.isHidden = name[0] == '.';
    out.push_back(std::move(fe));
  }
  ::closedir(d);
  return true;
}

std::string CurrentFolder(bool* exact) {
  if (exact) *exact = true;
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
  return sjis::FromUtf8(buf.data(), exact);
}

bool ChangeFolder(std::string_view path) { return ::chdir(LinuxPath(path).c_str()) == 0 || Fail(); }

int LastError() { return t_lastError; }

void SetWriteObserver(WriteObserver observer) { g_writeObserver = observer; }

void SetWriteGate(WriteGate gate) { g_writeGate = gate; }

}  // namespace files
