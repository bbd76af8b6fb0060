#include "platform/process.h"

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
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

}  // namespace process
