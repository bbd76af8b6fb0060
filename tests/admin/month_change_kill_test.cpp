// The month change in a process killed at any moment: after each kill every
// chart is still in the work folder, whole, or readable from its pack as the
// daily record finds it, never neither. Most trials run over what the kill
// before left (a month half packed, packs of an earlier run, charts already
// gone from the work folder), as a clerk who starts the change again would.
//
// The child tells the parent through a pipe when its run begins and when it
// has completed; the kills fall at random moments spread over the time one
// run takes on this machine, so the campaign works the same on any disk.
#include "admin/month_change.h"

#include "admin/archive_pack_writer.h"
#include "core/archive_pack.h"
#include "platform/modal.h"
#include "tests/admin/month_change_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

class ChildModals : public ModalRunner {
public:
  ChildModals() { InstallModalRunner(this); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
  int Run(TDialog&) override { return IDCANCEL; }
};

// A month change in a child process, and what it has told so far.
class Child {
public:
  Child() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ChildModals quiet;
      Tell(fds[1], 'S');
      MonthChange change(nullptr);
      change.ClosedMonth = 2405;
      if (!change.ArchiveMonth()) ::_exit(2);
      Tell(fds[1], 'D');
      ::_exit(0);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Started() const { return pid_ > 0 && fd_ >= 0; }
  bool WaitFor(char mark) {
    for (;;) {
      if (told_.find(mark) != std::string::npos) return true;
      if (!ReadMore()) return false;
    }
  }
  int KillAndReap() {
    ::kill(pid_, SIGKILL);
    while (ReadMore()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }
  bool Completed() const { return told_.find('D') != std::string::npos; }

private:
  static void Tell(int fd, char mark) {
    if (::write(fd, &mark, 1) != 1) ::_exit(3);
  }
  bool ReadMore() {
    char buf[64];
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
};

// MOK_STORE_KILLS when it is set, else 300.
int Kills() {
  const char* set = std::getenv("MOK_STORE_KILLS");
  int n = set ? std::atoi(set) : 0;
  return n > 0 ? n : 300;
}

class MonthChangeKillTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::mt19937 sizes(7);
    const char* months[] = {"24 5", "24 5", "24 5", "24 6", ""};
    for (char letter : {'a', 'b', 'k'}) {
      for (int n = 1; n <= 7; ++n) {
        const std::string place = std::string(1, letter) + "\\" + letter + std::to_string(n * 3);
        const std::string relative = std::string(1, letter) + "/" + letter + std::to_string(n * 3);
        charts[relative] = {letter, n * 3L, SizedChart(place, months[(n + letter) % 5], 300 + sizes() % 12000)};
      }
    }
    Fresh();
  }
  // The work folder as it was before any change, and no archive.
  void Fresh() {
    std::filesystem::remove_all(clinic.root.path() + "/2405");
    std::filesystem::remove_all(clinic.root.path() + "/work");
    for (const auto& [relative, chart] : charts) clinic.Put(relative, chart.bytes);
  }
  // Whether the chart is whole in the work folder or in the pack the reader
  // chooses for it.
  bool Kept(const std::string& relative) {
    const ChartOnDisk& chart = charts[relative];
    std::string now;
    if (files::ReadFile(clinic.Work() + relative, now)) return now == chart.bytes;
    ArchivePlace place;
    place.folder = clinic.System() + "2405\\" + chart.letter;
    place.number = chart.number;
    std::string packPath, pack;
    if (!ChoosePack(place, false, packPath) || !files::ReadFile(packPath, pack)) return false;
    size_t at = FindChartInPack(pack, chart.number);
    const std::string entry = PackEntryOf(chart.bytes);
    return at != std::string::npos && pack.compare(at, entry.size(), entry) == 0;
  }

  struct ChartOnDisk {
    char letter = 0;
    long number = 0;
    std::string bytes;
  };
  std::map<std::string, ChartOnDisk> charts;
  ClinicFolders clinic;
};

TEST_F(MonthChangeKillTest, AKilledMonthChangeLosesNoChart) {
  // How long one whole run takes here: the longest of a few.
  Clock::duration oneRun{};
  for (int i = 0; i < 3; ++i) {
    Fresh();
    Child child;
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    Clock::time_point begun = Clock::now();
    ASSERT_TRUE(child.WaitFor('D')) << "the month change never completed";
    oneRun = std::max(oneRun, Clock::now() - begun);
    child.KillAndReap();
  }
  Fresh();

  unsigned seed = std::random_device{}();
  std::printf("kill moments seeded with %u\n", seed);
  std::mt19937 random(seed);
  Clock::duration window = std::max<Clock::duration>(oneRun * 3 / 2, std::chrono::microseconds(100));
  const int trials = Kills();
  int cut = 0, completed = 0, lost = 0;
  for (int trial = 0; trial < trials; ++trial) {
    if (trial % 5 == 0) Fresh();
    Child child;
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    // Not a wait for anything to happen: the moment of the kill within the run.
    long long ns = std::uniform_int_distribution<long long>(
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(window).count())(random);
    timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&t, nullptr);
    int status = child.KillAndReap();
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the month change stopped on its own in trial " << trial;
    (child.Completed() ? completed : cut) += 1;
    for (const auto& [relative, chart] : charts) {
      if (Kept(relative)) continue;
      ++lost;
      ADD_FAILURE() << "trial " << trial << ": " << relative << " is neither in the work folder nor in its pack";
    }
    // Keep both kinds of trial whatever the machine.
    if ((trial + 1) % 20 == 0) {
      if (completed == 0) window *= 2;
      if (cut == 0) window /= 2;
    }
  }
  std::printf("%d kills: %d month changes cut short, %d completed, %d charts lost\n", trials, cut, completed, lost);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(cut, 0);
  EXPECT_GT(completed, 0);
}

}  // namespace
