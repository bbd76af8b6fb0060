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
#include "tests/common/kill_campaign.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = kill_campaign::Clock;

class ChildModals : public ModalRunner {
public:
  ChildModals() { InstallModalRunner(this); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
  int Run(TDialog&) override { return IDCANCEL; }
};

// A month change in a child process: "S" when it begins, "D" when it has
// completed.
void ChangeMonth(int fd) {
  ChildModals quiet;
  kill_campaign::Tell(fd, "S");
  MonthChange change(nullptr);
  change.ClosedMonth = 2405;
  if (!change.ArchiveMonth()) ::_exit(2);
  kill_campaign::Tell(fd, "D");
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
  bool Kept(const std::string& relative) { return KeptInWorkOrPack(clinic, relative, charts[relative]); }

  std::map<std::string, ChartOnDisk> charts;
  ClinicFolders clinic;
};

TEST_F(MonthChangeKillTest, AKilledMonthChangeLosesNoChart) {
  // How long one whole run takes here: the longest of a few.
  Clock::duration oneRun = kill_campaign::MeasureOnePiece(ChangeMonth, [this] { Fresh(); });
  ASSERT_GT(oneRun.count(), 0) << "the month change never completed";
  Fresh();

  kill_campaign::KillMoments kills(oneRun, kill_campaign::Seed(), std::chrono::microseconds(100));
  const int trials = kill_campaign::Kills(300);
  int lost = 0;
  for (int trial = 0; trial < trials; ++trial) {
    if (trial % 5 == 0) Fresh();
    kill_campaign::ForkedChild child(ChangeMonth);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    kills.Wait();
    int status = child.KillAndReap();
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the month change stopped on its own in trial " << trial;
    kills.Count(child.Told().find('D') != std::string::npos);
    for (const auto& [relative, chart] : charts) {
      if (Kept(relative)) continue;
      ++lost;
      ADD_FAILURE() << "trial " << trial << ": " << relative << " is neither in the work folder nor in its pack";
    }
  }
  std::printf("%d kills: %d month changes cut short, %d completed, %d charts lost\n", trials, kills.cut(),
              kills.completed(), lost);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(kills.cut(), 0);
  EXPECT_GT(kills.completed(), 0);
}

}  // namespace
