#include "platform/process.h"

#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
          Wait wait, int* exitCode) {
  std::string dir = folder.empty() ? std::string() : files::LinuxPath(folder);
  std::vector<std::string> argvStore;
  argvStore.push_back(program);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argvStore) argv.push_back(s.data());
  argv.push_back(nullptr);

  // A pipe closed on exec tells the parent whether exec itself failed, and
  // with which error, so a missing program is reported like on the desk.
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) return errno;
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    return e;
  }
  if (pid == 0) {
    ::close(pipefd[0]);
    if (wait == Wait::No) {
      // Detach: a grandchild runs the program so that no zombie is left.
      ::setsid();
      pid_t inner = ::fork();
      if (inner < 0) {
        int e = errno;
        (void)!::write(pipefd[1], &e, sizeof e);
        ::_exit(127);
      }
      if (inner > 0) ::_exit(0);
    }
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
      int e = errno;
      (void)!::write(pipefd[1], &e, sizeof e);
      ::_exit(127);
    }
    ::execvp(argv[0], argv.data());
    int e = errno;
    (void)!::write(pipefd[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(pipefd[1]);
  int err = 0;
  ssize_t n;
  do {
    n = ::read(pipefd[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(pipefd[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof err)) return err;
  if (wait == Wait::Yes && exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return 0;
}

namespace {

// The state letter and the start time of a process from its line in /proc;
// false when there is no such process.
bool ReadProcessStat(long pid, char& state, uint64_t& started) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[1024];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return false;
  buf[n] = '\0';
  // The program's name stands in brackets and may hold anything: the
  // fields are counted from the last closing bracket.
  const char* at = nullptr;
  for (const char* c = buf; *c; ++c)
    if (*c == ')') at = c;
  if (!at || at[1] != ' ' || !at[2]) return false;
  state = at[2];
  // After the bracket: state is field 3, starttime field 22.
  const char* field = at + 2;
  for (int i = 3; i < 22 && field; ++i) {
    field = std::strchr(field, ' ');
    if (field) ++field;
  }
  if (!field) return false;
  started = std::strtoull(field, nullptr, 10);
  return true;
}

}  // namespace

ProcessTag ThisProcess() {
  ProcessTag tag;
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  for (const char* c = name; *c && tag.pc.size() < 64; ++c) {
    bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' ||
                 *c == '.' || *c == '_';
    tag.pc.push_back(plain ? *c : '_');
  }
  if (tag.pc.empty()) tag.pc = "pc";
  tag.pid = static_cast<long>(::getpid());
  char state = 0;
  if (!ReadProcessStat(tag.pid, state, tag.started)) tag.started = 0;
  return tag;
}

bool StillRuns(long pid, uint64_t started) {
  if (pid <= 0) return false;
  char state = 0;
  uint64_t begun = 0;
  if (ReadProcessStat(pid, state, begun)) return state != 'Z' && state != 'X' && (started == 0 || begun == started);
  // No /proc here: the process number alone.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// An id as such a file holds it: hexadecimal digits and a final newline.
// Empty when the file is missing or holds anything else (an image made to
// be cloned leaves /etc/machine-id empty until its first start).
std::string IdIn(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  char buf[80];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return std::string();
  std::string id(buf, static_cast<size_t>(n));
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  if (id.size() < 16 || id.size() > 64) return std::string();
  for (char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::string();
  return id;
}

// Makes the folders of path that are missing (mode 0700: the id is no one
// else's business).
void MakeFoldersOf(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    (void)::mkdir(path.substr(0, at).c_str(), 0700);
}

// A new id of 32 hexadecimal digits kept in path; whoever makes it first
// wins, and everyone reads that one.
std::string KeepNewId(const std::string& path) {
  std::random_device random;
  static const char digits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(digits[random() % 16]);
  MakeFoldersOf(path);
  const std::string tmp = path + "." + std::to_string(::getpid()) + ".new";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::string();
  const std::string text = id + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  ::unlink(tmp.c_str());
  return ok ? IdIn(path) : std::string();
}

std::string KeptIdPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/mok/pc-id";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/mok/pc-id";
  return std::string();
}

}  // namespace

std::string PcIdFrom(const std::string& machineIdFile, const std::string& keptFile) {
  std::string id = IdIn(machineIdFile);
  if (!id.empty() || keptFile.empty()) return id;
  id = IdIn(keptFile);
  return id.empty() ? KeepNewId(keptFile) : id;
}

const std::string& ThisPcId() {
  static const std::string id = PcIdFrom("/etc/machine-id", KeptIdPath());
  return id;
}

}  // namespace process
