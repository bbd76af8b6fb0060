// One month change of a system folder at a time: its lock file read and
// written, two month changes started together on one clinic (the second told
// who holds it, nothing changed, every chart kept), a lock left by a killed
// run taken over, and the start putting right the letter folders a killed
// run left half swapped.
#include "admin/archive_staging.h"
#include "admin/month_change.h"
#include "admin/month_change_lock.h"
#include "core/program_start.h"
#include "platform/folder_exchange.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "tests/admin/month_change_support.h"
#include "tests/common/kill_campaign.h"
#include "tests/common/write_faults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using month_change_lock::Holder;
using month_change_lock::MonthChangeLock;

// A lock as this program writes it; a lock of the program before PCs had
// an id when pcId is null.
std::string Lock(const std::string& pc, long pid, uint64_t started, const char* month = "2405",
                 const char* pcId = nullptr) {
  return std::string(pcId ? "mok month change 2" : "mok month change 1") + "\r\npc=" + pc +
         (pcId ? "\r\npcid=" + std::string(pcId) : std::string()) + "\r\npid=" + std::to_string(pid) +
         "\r\nstarted=" + std::to_string(started) + "\r\nmonth=" + month + "\r\nsince=2024-06-15 09:00\r\n";
}
// A lock of this PC.
std::string LockHere(long pid, uint64_t started, const char* month = "2405") {
  return Lock(process::ThisProcess().pc, pid, started, month, process::ThisPcId().c_str());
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
  const Holder written{"clinic-pc2.local", "3d1219c7c4c5404aaa1f6d2a48adfda4", 4321, 987654321, 2612,
                       "2026-12-03 10:15"};
  Holder read;
  ASSERT_TRUE(month_change_lock::ParseLock(month_change_lock::LockText(written), read));
  EXPECT_EQ(read.pc, written.pc);
  EXPECT_EQ(read.pcId, written.pcId);
  EXPECT_EQ(read.pid, written.pid);
  EXPECT_EQ(read.started, written.started);
  EXPECT_EQ(read.month, written.month);
  EXPECT_EQ(read.since, written.since);

  // The lock of the program before PCs had an id reads, with no id.
  ASSERT_TRUE(month_change_lock::ParseLock(Lock("pc2", 12, 34), read));
  EXPECT_EQ(read.pc, "pc2");
  EXPECT_EQ(read.pcId, "");
  EXPECT_EQ(read.month, 2405);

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
      {Lock("pc2", 12, 34, "9999"), "month 99 of a year"},
      {Lock("pc2", 12, 34, "2400"), "month 0 of a year"},
      {Lock("pc2", 12, 34, "2405", "3d12 19c7"), "a blank in the PC's id"},
      {Lock("pc2", 12, 34, "2405", std::string(65, 'a').c_str()), "a PC id too long"},
      {"mok month change 2\r\npc=pc2\r\npid=12\r\nstarted=34\r\nmonth=2405\r\nsince=2024-06-15 09:00\r\n",
       "this program's lock without its PC id line"},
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

class GoPipe;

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
  // Every file and folder below the clinic with its bytes, but the empty
  // files that hold the program's folder locks.
  std::map<std::string, std::string> Tree() {
    std::map<std::string, std::string> tree;
    for (const auto& e : std::filesystem::recursive_directory_iterator(clinic.root.path())) {
      if (e.path().extension() == ".lock") continue;
      std::string bytes;
      if (e.is_regular_file()) (void)files::ReadFile(e.path().string(), bytes);
      tree[e.path().string()] = e.is_directory() ? "<folder>" : bytes;
    }
    return tree;
  }
  std::string LockFile() { return clinic.System() + ".month-change"; }
  void SecondFindsTheFirstHeld(kill_campaign::ForkedChild& first, GoPipe& goFirst);
  void SecondIsRefusedWhileTheFirstIsHeld(kill_campaign::ForkedChild& first, GoPipe& goFirst, const char* when);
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

// A month change of May 2024 in a child stopping where when says, as the
// run of another PC (its name, id and process) when pc is given; "D" when it
// completed, "F" when it stopped, "T" when it was told that another holds
// the month change.
void ChildMonthChange(int fd, int go, bool (*when)(const char*, const std::string&), const Holder* pc = nullptr) {
  RecordedModals boxes;
  month_change_lock::StandInFor(pc);
  Stop() = {when, fd, go};
  files::SetWriteGate(StopGate);
  const bool done = Archive(2405);
  files::SetWriteGate(nullptr);
  if (boxes.texts.find("月変わりをしています") != std::string::npos ||
      boxes.texts.find("月変わりの印") != std::string::npos)
    kill_campaign::Tell(fd, "T");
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
  GoPipe goFirst;
  kill_campaign::ForkedChild first([&](int fd) { ChildMonthChange(fd, goFirst.ReadEnd(), AtTheSwapOfA); });
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitFor('P')) << "the first month change never reached its swap";
  SecondIsRefusedWhileTheFirstIsHeld(first, goFirst, "after two month changes at once");
  EXPECT_FALSE(files::FileExists(clinic.Work() + "a/a1")) << "the first's charts of May left the work folder";
}

bool AtTheLockWrite(const char* call, const std::string& path) {
  const std::string lock = "/.month-change";
  return std::string(call) == "WriteNewFile" && path.size() >= lock.size() &&
         path.compare(path.size() - lock.size(), lock.size(), lock) == 0;
}

// Another PC's run of the same name: an id of its own, and a process number
// that this PC's process table does not hold.
Holder SameNamedPc() {
  return Holder{process::ThisProcess().pc, "0123456789abcdef0123456789abcdef", EndedProcess(), 5, 0, ""};
}

// A month change held somewhere (stopped by the caller): this PC's start
// leaves it alone, and a month change of this PC, which would stop after
// its second new pack of letter a, is told who holds it and changes
// nothing. Then the held one goes on (go) and completes, every chart kept.
void MonthChangeLockTest::SecondFindsTheFirstHeld(kill_campaign::ForkedChild& first, GoPipe& goFirst) {
  const std::map<std::string, std::string> before = Tree();
  const std::vector<std::string> started = Start();
  EXPECT_TRUE(started.empty()) << sjis::ToUtf8(started.empty() ? std::string() : started[0]);
  EXPECT_TRUE(Tree() == before) << "this PC's start changed the clinic";
  SecondIsRefusedWhileTheFirstIsHeld(first, goFirst, "after two month changes");
}

// A month change of this PC, which would stop after its second new pack of
// letter a, started while the first is held: it is told who holds the
// month change and changes nothing. Then the held one goes on (goFirst)
// and completes, every chart kept.
void MonthChangeLockTest::SecondIsRefusedWhileTheFirstIsHeld(kill_campaign::ForkedChild& first, GoPipe& goFirst,
                                                             const char* when) {
  const std::map<std::string, std::string> before = Tree();
  GoPipe goSecond;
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
  EXPECT_EQ(Lost(when), 0);
  EXPECT_FALSE(files::FileExists(LockFile()));
}

TEST_F(MonthChangeLockTest, TwoPcsOfOneNameNeverTakeEachOthersLiveLock) {
  // The other PC stops with letter a's new packs staged; its process number
  // is none of this PC's, and its name is this PC's.
  const Holder other = SameNamedPc();
  GoPipe goFirst;
  kill_campaign::ForkedChild first([&](int fd) { ChildMonthChange(fd, goFirst.ReadEnd(), AtTheSwapOfA, &other); });
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitFor('P')) << "the other PC's month change never reached its swap";
  SecondFindsTheFirstHeld(first, goFirst);
}

TEST_F(MonthChangeLockTest, TwoPcsOfOneIdAndTwoNamesNeverTakeEachOthersLiveLock) {
  // Cloned from one disk image and then renamed: the other PC has this
  // PC's machine id under a name of its own, and a process number that
  // this PC's process table does not hold.
  ASSERT_FALSE(process::ThisPcId().empty());
  const Holder other{"clone-b", process::ThisPcId(), EndedProcess(), 5, 0, ""};
  ASSERT_NE(other.pc, process::ThisProcess().pc);
  GoPipe goFirst;
  kill_campaign::ForkedChild first([&](int fd) { ChildMonthChange(fd, goFirst.ReadEnd(), AtTheSwapOfA, &other); });
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitFor('P')) << "the other PC's month change never reached its swap";
  SecondFindsTheFirstHeld(first, goFirst);
}

// A PC with neither a machine id nor a settings folder it can write writes
// a lock without an id, and no start takes such a lock over, not even its
// own PC's: the box says to remove the file once no month change runs
// there, and that way out works.
TEST_F(MonthChangeLockTest, ALockWithoutAnIdIsToldWithTheWayOutThatWorks) {
  const Holder noId{process::ThisProcess().pc, "", EndedProcess(), 5, 0, ""};
  struct StandingIn {
    explicit StandingIn(const Holder* pc) { month_change_lock::StandInFor(pc); }
    ~StandingIn() { month_change_lock::StandInFor(nullptr); }
  } thisPcWithoutAnId(&noId);
  Holder killed = noId;
  killed.month = 2405;
  killed.since = "2024-06-15 09:00";
  ASSERT_TRUE(WriteExactFile(LockFile(), month_change_lock::LockText(killed)));
  const std::map<std::string, std::string> before = Tree();
  EXPECT_TRUE(Start().empty());
  EXPECT_TRUE(Tree() == before) << "a start took over a lock without an id";
  {
    RecordedModals boxes;
    EXPECT_FALSE(Archive(2405));
    const std::string told = sjis::ToUtf8(boxes.texts);
    EXPECT_NE(told.find(sjis::ToUtf8("その PC で月変わりが動いていないことを確かめてから、" + LockFile() +
                                     " を消してやり直して下さい。この印はプログラムを起動し直しても消えません。")),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find(sjis::ToUtf8("プログラムを起動し直すか")), std::string::npos) << told;
    EXPECT_TRUE(Tree() == before);
  }
  ASSERT_TRUE(files::DeleteFile(LockFile()));
  RecordedModals boxes;
  EXPECT_TRUE(Archive(2405)) << boxes.texts;
  EXPECT_FALSE(files::FileExists(LockFile()));
  EXPECT_EQ(Lost("after the way out"), 0);
}

TEST_F(MonthChangeLockTest, ALockReadBetweenItsCreationAndItsWriteIsHeld) {
  // On a share without hard links the other PC's lock stands empty until
  // it is written; the other PC stops right there.
  const Holder other = SameNamedPc();
  GoPipe goFirst;
  kill_campaign::ForkedChild first([&](int fd) {
    files::RefuseLinkedCreation(true);
    ChildMonthChange(fd, goFirst.ReadEnd(), AtTheLockWrite, &other);
  });
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitFor('P')) << "the other PC never created its lock";
  std::string lock;
  ASSERT_TRUE(files::ReadFile(LockFile(), lock));
  ASSERT_EQ(lock, "");
  SecondFindsTheFirstHeld(first, goFirst);
}

TEST_F(MonthChangeLockTest, AnUnreadableLockIsHeldWhileItMayBeWrittenAndTakenOverWhenOld) {
  for (const char* text : {"", "mok month change 2\r\npc="}) {
    ASSERT_TRUE(WriteExactFile(LockFile(), text));
    const std::map<std::string, std::string> before = Tree();
    {
      RecordedModals boxes;
      EXPECT_FALSE(Archive(2405));
      const std::string told = sjis::ToUtf8(boxes.texts);
      EXPECT_NE(told.find(sjis::ToUtf8("月変わりの印")), std::string::npos) << told;
      EXPECT_NE(told.find(sjis::ToUtf8("が読めません")), std::string::npos) << told;
      EXPECT_NE(told.find(".month-change"), std::string::npos) << told;
    }
    EXPECT_TRUE(Start().empty());
    EXPECT_TRUE(Tree() == before);

    const auto old = std::filesystem::last_write_time(files::LinuxPath(LockFile())) -
                     std::chrono::seconds(month_change_lock::kUnreadableLockSeconds + 1);
    std::filesystem::last_write_time(files::LinuxPath(LockFile()), old);
    RecordedModals boxes;
    EXPECT_TRUE(Archive(2405));
    const std::string told = sjis::ToUtf8(boxes.texts);
    EXPECT_NE(told.find(sjis::ToUtf8("は読めないまま 10 分以上たっていましたので、止まった月変わりの印として引き継ぎました。")),
              std::string::npos)
        << told;
    EXPECT_FALSE(files::FileExists(LockFile()));
    EXPECT_EQ(Lost(text), 0);
  }
}

TEST_F(MonthChangeLockTest, AMonthChangeHeldElsewhereIsToldWhoHoldsItAndChangesNothing) {
  struct Case {
    const char* why;
    std::string lock;       // empty: held by a run of this program
    const char* toldOf;     // in the box
  } cases[] = {
      {"another PC's, whose run this PC cannot see", Lock("reception-pc", 4321, 77, "2405", "ab12"),
       "PC reception-pc"},
      {"another PC's of this PC's name", Lock(process::ThisProcess().pc, EndedProcess(), 77, "2405", "ab12"),
       "この PC と同じ名前の別の PC"},
      {"an older program's of this PC's name, that cannot tell which PC", Lock(process::ThisProcess().pc,
       EndedProcess(), 77), "この PC か同じ名前の別の PC"},
      {"a PC cloned from this one and renamed: this PC's id under another name",
       Lock("clone-b", EndedProcess(), 77, "2405", process::ThisPcId().c_str()), "PC clone-b (この PC と同じ id)"},
      {"a live program of this PC", LockHere(1, 0), "この PC のプログラム"},
      {"this program's own run, still going", "", "この PC のプログラム"},
      {"a lock of month 99, that does not read (just written)", LockHere(EndedProcess(), 5, "9999"), "が読めません"},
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
    EXPECT_NE(told.find(sjis::ToUtf8(c.toldOf)), std::string::npos) << c.why << ": " << told;
    EXPECT_NE(told.find(".month-change"), std::string::npos) << c.why << ": the file to remove is named";
    EXPECT_EQ(told.find(sjis::ToUtf8("99 年 99 月分")), std::string::npos) << c.why << ": " << told;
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
      {"its process ended", LockHere(EndedProcess(), 5)},
      {"its process number now another's", LockHere(me.pid, me.started + 1)},
      {"this program's run that stopped on an error", LockHere(me.pid, me.started)},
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
    ASSERT_TRUE(WriteExactFile(LockFile(), LockHere(EndedProcess(), 1)));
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
  ASSERT_TRUE(WriteExactFile(LockFile(), Lock("reception-pc", 4321, 77, "2405", "ab12")));
  EXPECT_TRUE(Start().empty());
  EXPECT_TRUE(std::filesystem::exists(archive + "/.a.packing"));
  EXPECT_TRUE(files::FileExists(LockFile()));
}

// Another PC's month change, on a share that cannot swap two folders in one
// step, ended between its two moves of letter a: this PC's start leaves its
// folders alone but names the missing letter folder and the way out, and
// that way out puts every letter right.
TEST_F(MonthChangeLockTest, TheStartNamesALetterFolderAnotherPcsKilledRunLeftMissing) {
  ASSERT_TRUE(Archive(2405));  // a first run: the letter folders stand
  const std::string archive = clinic.System() + "2405";
  const Holder other{"reception-pc", "ab12", 4321, 77, 0, ""};
  files::RefuseFolderExchange(true);
  const bool ended = write_faults::EndedBeforeWriteWhere(
      [&](const std::string& call, const std::string& path) {
        return call == "RenameFile" && path == files::LinuxPath(archive + "/a");
      },
      [&] {
        RecordedModals quiet;
        month_change_lock::StandInFor(&other);
        (void)Archive(2405);
      });
  files::RefuseFolderExchange(false);
  ASSERT_TRUE(ended) << "the other PC's run never moved its new packs in";
  ASSERT_FALSE(std::filesystem::exists(archive + "/a"));
  const std::map<std::string, std::string> before = Tree();

  const std::vector<std::string> lines = Start();
  std::string told;
  for (const std::string& line : lines) told += sjis::ToUtf8(line) + "\n";
  EXPECT_NE(told.find(sjis::ToUtf8("がありません。PC reception-pc のプログラム (プロセス 4321) の 24 年 5 月分の月変わりが"
                                   "パックの入れ替えの途中で止まっています。その PC でプログラムを起動し直して下さい。")),
            std::string::npos)
      << told;
  EXPECT_NE(told.find(sjis::ToUtf8("を消してから、この PC でもう一度24 年 5 月分の月変わりをして下さい。")), std::string::npos)
      << told;
  EXPECT_TRUE(Tree() == before) << "this PC's start changed the other PC's folders";

  // The way out: the lock removed once that PC is known to be off, the
  // month change run again here.
  ASSERT_TRUE(files::DeleteFile(LockFile()));
  RecordedModals boxes;
  EXPECT_TRUE(Archive(2405)) << boxes.texts;
  EXPECT_TRUE(std::filesystem::exists(archive + "/a"));
  EXPECT_FALSE(HasStaging(archive));
  EXPECT_EQ(Lost("after the way out"), 0);
}

}  // namespace
