// One month change of a system folder at a time: its lock file read and
// written, two month changes started together on one clinic (the second told
// who holds it, nothing changed, every chart kept), a lock left by a killed
// run taken over, and the start putting right the letter folders a killed
// run left half swapped.
#include "admin/archive_staging.h"
#include "admin/month_change.h"
#include "admin/month_change_lock.h"
#include "core/program_start.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "tests/admin/month_change_support.h"
#include "tests/common/kill_campaign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using month_change_lock::Holder;
using month_change_lock::MonthChangeLock;

std::string Lock(const std::string& pc, long pid, uint64_t started, const char* month = "2405") {
  return "mok month change 1\r\npc=" + pc + "\r\npid=" + std::to_string(pid) + "\r\nstarted=" +
         std::to_string(started) + "\r\nmonth=" + month + "\r\nsince=2024-06-15 09:00\r\n";
}

// The number of a process of this PC that has ended.
long EndedProcess() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

TEST(MonthChangeLockText, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  const Holder written{"clinic-pc2.local", 4321, 987654321, 2612, "2026-12-03 10:15"};
  Holder read;
  ASSERT_TRUE(month_change_lock::ParseLock(month_change_lock::LockText(written), read));
  EXPECT_EQ(read.pc, written.pc);
  EXPECT_EQ(read.pid, written.pid);
  EXPECT_EQ(read.started, written.started);
  EXPECT_EQ(read.month, written.month);
  EXPECT_EQ(read.since, written.since);

  const std::string good = Lock("pc2", 12, 34);
  struct Case {
    std::string text;
    const char* why;
  } refused[] = {
      {"", "empty: a file that never got its text"},
      {good.substr(0, good.size() - 2), "cut short before its last line end"},
      {good + "x", "bytes after the last line"},
      {Lock("pc 2", 12, 34), "a blank in the PC's name"},
      {Lock("", 12, 34), "no PC"},
      {Lock("pc2", 0, 34), "process 0"},
      {Lock("pc2", 12, 34, "245"), "a month of three digits"},
      {Lock("pc2", 12, 34, "24a5"), "a month with a letter"},
      {"mok month change 2\r\n" + good.substr(good.find('\n') + 1), "another version"},
      {"mok month change 1\r\npc=pc2\r\npid=99999999999\r\nstarted=1\r\nmonth=2405\r\nsince=2024-06-15 09:00\r\n",
       "a process number too long"},
      {"mok month change 1\r\npc=pc2\r\npid=1\r\nstarted=99999999999999999999\r\nmonth=2405\r\nsince=2024-06-15 09:00\r\n",
       "a start beyond 64 bits"},
      {"mok month change 1\r\npc=pc2\r\npid=1\r\nstarted=1\r\nmonth=2405\r\nsince=2024-6-15 9:00\r\n",
       "a time of another shape"},
      {"mok month change 1\npc=pc2\npid=1\nstarted=1\nmonth=2405\nsince=2024-06-15 09:00\n", "LF alone"},
  };
  for (const Case& c : refused) EXPECT_FALSE(month_change_lock::ParseLock(c.text, read)) << c.why;
}

class MonthChangeLockTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Six charts of letter a make two packs; a chart of June stays.
    for (int n = 1; n <= 6; ++n) Put("a/a" + std::to_string(n), 'a', n, SizedChart("a\\a" + std::to_string(n), "24 5", 10000));
    Put("a/a7", 'a', 7, SizedChart("a\\a7", "24 6", 4000));
    Put("k/k1", 'k', 1, SizedChart("k\\k1", "24 5", 3000));
    Put("k/k2", 'k', 2, SizedChart("k\\k2", "24 5", 3000));
  }
  void Put(const std::string& relative, char letter, long number, const std::string& bytes) {
    charts[relative] = {letter, number, bytes};
    clinic.Put(relative, bytes);
  }
  int Lost(const std::string& when) {
    int lost = 0;
    for (const auto& [relative, chart] : charts) {
      if (KeptInWorkOrPack(clinic, relative, chart)) continue;
      ++lost;
      ADD_FAILURE() << when << ": " << relative << " is neither in the work folder nor in its pack";
    }
    return lost;
  }
  // Every file and folder below the clinic with its bytes.
  std::map<std::string, std::string> Tree() {
    std::map<std::string, std::string> tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(clinic.root.path())) {
      std::string bytes;
      if (e.is_regular_file()) (void)files::ReadFile(e.path().string(), bytes);
      tree[e.path().string()] = e.is_directory() ? "<folder>" : bytes;
    }
    return tree;
  }
  std::string LockFile() { return clinic.System() + ".month-change"; }
  std::vector<std::string> Start() {
    RecordedModals boxes;
    AddStartRepair(month_change_lock::FinishCutShortMonthChange);
    return RepairAfterCutShortStores(nullptr);
  }

  ClinicFolders clinic;
  ScopedCurrentFolder here{clinic.root.path()};
  std::map<std::string, ChartOnDisk> charts;
};

// Where a child stops: before the first write-type call `when` picks, it says
// "P" to the parent and waits for a byte on its go pipe (or for the parent
// to close it).
struct StopPoint {
  bool (*when)(const char* call, const std::string& path) = nullptr;
  int tell = -1, go = -1;
};
StopPoint& Stop() {
  static StopPoint stop;
  return stop;
}
bool StopGate(const char* call, const std::string& path) {
  StopPoint& s = Stop();
  if (s.when && s.when(call, path)) {
    s.when = nullptr;
    kill_campaign::Tell(s.tell, "P");
    char byte;
    while (::read(s.go, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  return true;
}

// A pipe the parent lets a stopped child go on with; closed (and so every
// child waiting on it let go) when it ends, whatever the test did.
class GoPipe {
public:
  GoPipe() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~GoPipe() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  int ReadEnd() const { return fds_[0]; }
  void Go() { (void)!::write(fds_[1], "g", 1); }

private:
  int fds_[2];
};

// A month change of May 2024 in a child stopping where when says; "D" when
// it completed, "F" when it stopped, "T" when it was told that another holds
// the month change.
void ChildMonthChange(int fd, int go, bool (*when)(const char*, const std::string&)) {
  RecordedModals boxes;
  Stop() = {when, fd, go};
  files::SetWriteGate(StopGate);
  const bool done = Archive(2405);
  files::SetWriteGate(nullptr);
  if (boxes.texts.find("月変わりをしています") != std::string::npos) kill_campaign::Tell(fd, "T");
  kill_campaign::Tell(fd, done ? "D" : "F");
}

bool AtTheSwapOfA(const char* call, const std::string& path) {
  const std::string staging = "/.a.packing";
  return std::string(call) == "ExchangeFolders" && path.size() >= staging.size() &&
         path.compare(path.size() - staging.size(), staging.size(), staging) == 0;
}
bool AtTheSecondNewPackOfA(const char* call, const std::string& path) {
  static int packs = 0;
  return std::string(call) == "ReplaceFile" && path.find("/.a.packing/") != std::string::npos && ++packs == 2;
}

TEST_F(MonthChangeLockTest, TwoMonthChangesStartedTogetherKeepEveryChartAndTheSecondIsToldWhoHoldsIt) {
  // The first stops with letter a's new packs staged, about to put them in
  // place; the second starts then, and would stop after its first new pack
  // of letter a, in the same hidden folder.
  GoPipe goFirst, goSecond;
  kill_campaign::ForkedChild first([&](int fd) { ChildMonthChange(fd, goFirst.ReadEnd(), AtTheSwapOfA); });
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitFor('P')) << "the first month change never reached its swap";
  const std::map<std::string, std::string> before = Tree();

  kill_campaign::ForkedChild second([&](int fd) { ChildMonthChange(fd, goSecond.ReadEnd(), AtTheSecondNewPackOfA); });
  ASSERT_TRUE(second.Started());
  if (second.WaitFor('P')) {
    // Both at work in one hidden folder: the first goes on, then the second.
    ADD_FAILURE() << "the second month change went to work beside the first";
    goFirst.Go();
    first.Reap();
    goSecond.Go();
    second.Reap();
  } else {
    second.Reap();
    EXPECT_TRUE(Tree() == before) << "the second month change changed the clinic";
    goFirst.Go();
    first.Reap();
  }
  EXPECT_NE(second.Told().find('T'), std::string::npos) << "the second was not told who holds the month change";
  EXPECT_NE(second.Told().find('F'), std::string::npos) << "the second did not stop";
  EXPECT_NE(first.Told().find('D'), std::string::npos) << "the first did not complete";
  EXPECT_EQ(Lost("after two month changes at once"), 0);
  EXPECT_FALSE(files::FileExists(LockFile()));
  EXPECT_FALSE(files::FileExists(clinic.Work() + "a/a1")) << "the first's charts of May left the work folder";
}

TEST_F(MonthChangeLockTest, AMonthChangeHeldElsewhereIsToldWhoHoldsItAndChangesNothing) {
  struct Case {
    const char* why;
    std::string lock;       // empty: held by a run of this program
    const char* toldOf;     // in the box
  } cases[] = {
      {"another PC's, whose run this PC cannot see", Lock("reception-pc", 4321, 77), "PC reception-pc"},
      {"a live program of this PC", Lock(process::ThisProcess().pc, 1, 0), "この PC のプログラム"},
      {"this program's own run, still going", "", "この PC のプログラム"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<MonthChangeLock> running;
    if (c.lock.empty()) {
      running = std::make_unique<MonthChangeLock>(2406);
      ASSERT_EQ(running->Take(nullptr), MonthChangeLock::Result::kTaken) << c.why;
    } else {
      ASSERT_TRUE(WriteExactFile(LockFile(), c.lock));
    }
    const std::map<std::string, std::string> before = Tree();
    RecordedModals boxes;
    EXPECT_FALSE(Archive(2405)) << c.why;
    const std::string told = sjis::ToUtf8(boxes.texts);
    EXPECT_NE(told.find(sjis::ToUtf8("月変わりをしています")), std::string::npos) << c.why << ": " << told;
    EXPECT_NE(told.find(sjis::ToUtf8(c.toldOf)), std::string::npos) << c.why << ": " << told;
    EXPECT_NE(told.find(".month-change"), std::string::npos) << c.why << ": the file to remove is named";
    EXPECT_TRUE(Tree() == before) << c.why;
    running.reset();
    (void)files::DeleteFile(LockFile());
  }
}

TEST_F(MonthChangeLockTest, ALockLeftByARunOfThisPcThatIsGoneIsTakenOver) {
  const process::ProcessTag me = process::ThisProcess();
  struct Case {
    const char* why;
    std::string lock;
  } cases[] = {
      {"its process ended", Lock(me.pc, EndedProcess(), 5)},
      {"its process number now another's", Lock(me.pc, me.pid, me.started + 1)},
      {"this program's run that stopped on an error", Lock(me.pc, me.pid, me.started)},
      {"a file that does not read as a lock", "mok month change 1\r\npc="},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteExactFile(LockFile(), c.lock));
    RecordedModals boxes;
    EXPECT_TRUE(Archive(2405)) << c.why << ": " << sjis::ToUtf8(boxes.texts);
    EXPECT_FALSE(files::FileExists(LockFile())) << c.why;
    EXPECT_EQ(Lost(c.why), 0);
  }
}

TEST_F(MonthChangeLockTest, TheStartPutsRightWhatAKilledRunLeftAndNamesIt) {
  ASSERT_TRUE(Archive(2405));
  const std::string archive = clinic.System() + "2405";
  const std::string a = archive + "/a", k = archive + "/k";
  const std::string oldPack = "old", newPack = "new";
  struct Case {
    const char* why;
    std::vector<std::string> folders;  // made, each with a pack "p" naming it
    const char* told;                  // a line that says what was done
    std::string aHolds;                // the pack in a afterwards
  } cases[] = {
      {"cut between the two moves", {"/.a.retired", "/.a.packing"}, "新しいパックを入れました", "/.a.packing"},
      {"cut before the new packs were all written, with no a", {"/.a.retired"}, "元のパックに戻しました", "/.a.retired"},
      {"new packs half written beside a", {"/a", "/.a.packing"}, ".a.packing を消しました", "/a"},
      {"old packs not yet removed", {"/a", "/.a.retired"}, ".a.retired を消しました", "/a"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(a);
    for (const std::string& folder : c.folders) {
      std::filesystem::create_directories(archive + folder);
      ASSERT_TRUE(WriteExactFile(archive + folder + "/p", folder));
    }
    ASSERT_TRUE(WriteExactFile(LockFile(), Lock(process::ThisProcess().pc, EndedProcess(), 1)));
    const std::vector<std::string> lines = Start();
    std::string told;
    for (const std::string& line : lines) told += sjis::ToUtf8(line) + "\n";
    EXPECT_NE(told.find(sjis::ToUtf8("24 年 5 月分の月変わりが途中で終わっていました")), std::string::npos)
        << c.why << ": " << told;
    EXPECT_NE(told.find(sjis::ToUtf8(c.told)), std::string::npos) << c.why << ": " << told;
    std::string pack;
    EXPECT_TRUE(files::ReadFile(a + "/p", pack)) << c.why;
    EXPECT_EQ(pack, c.aHolds) << c.why;
    EXPECT_FALSE(HasStaging(archive)) << c.why;
    EXPECT_TRUE(std::filesystem::exists(k)) << c.why;
    EXPECT_FALSE(files::FileExists(LockFile())) << c.why;
  }
}

TEST_F(MonthChangeLockTest, TheStartLeavesAnotherPcsRunAlone) {
  ASSERT_TRUE(Archive(2405));
  const std::string archive = clinic.System() + "2405";
  std::filesystem::create_directories(archive + "/.a.packing");
  ASSERT_TRUE(WriteExactFile(LockFile(), Lock("reception-pc", 4321, 77)));
  EXPECT_TRUE(Start().empty());
  EXPECT_TRUE(std::filesystem::exists(archive + "/.a.packing"));
  EXPECT_TRUE(files::FileExists(LockFile()));
}

}  // namespace
