// The continuous claim run of the demo's 国保 month ended before each of its
// writes in turn (a child process that dies at the Nth write-type call, as a
// kill or a power cut would end it), then one start: the claim file and the
// tally files are both as they were before the run, or both as the run
// leaves them at its end, never the run's tally lines beside the earlier
// claim file, nor a line twice.
#include "core/program_start.h"
#include "tests/common/write_faults.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Answers every box: Yes to every question but the one that would empty
// zsyukei, so that the run's lines follow the earlier ones.
class KeepTallyHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char* text, const char*, unsigned flags) override {
    if (std::string(text) == "zsyukei を空にしますか。") return IDNO;
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
};

class AnsweringModals : public ModalRunner {
public:
  AnsweringModals() : before_(InstallModalRunner(this)) {}
  ~AnsweringModals() override { InstallModalRunner(before_); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
  int Run(TDialog&) override { return IDCANCEL; }

private:
  ModalRunner* before_;
};

// The files the campaign compares.
struct Outcome {
  std::string claim, errCopy, tally, homeCare;
  bool operator==(const Outcome& o) const {
    return claim == o.claim && errCopy == o.errCopy && tally == o.tally && homeCare == o.homeCare;
  }
};

class ClaimKill : public ClaimTest {
protected:
  void TearDown() override {
    std::filesystem::remove_all(dir_.path() + "-saved");
    ClaimTest::TearDown();
  }
  void Save() {
    std::filesystem::remove_all(dir_.path() + "-saved");
    std::filesystem::copy(dir_.path(), dir_.path() + "-saved", std::filesystem::copy_options::recursive);
  }
  void Restore() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(entry.path());
    std::filesystem::copy(dir_.path() + "-saved", dir_.path(), std::filesystem::copy_options::recursive);
  }
  // The run as the claim window makes it (the work of a child process).
  void ClaimRun() {
    KeepTallyHost host;
    ClaimWindow window(host, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    // One thread: the same writes in the same order on every machine.
    run.BuildOnThreads = false;
    (void)run.Run(kClaimKokuho, 1);
  }
  Outcome Now() const { return {Read("jcsvk.uke"), Read("jcsvk.err"), Read("zsyukei"), Read("zsyukei.zai")}; }
  std::vector<std::string> Start() {
    AnsweringModals boxes;
    return RepairAfterCutShortStores(nullptr);
  }
  // An earlier claim and an earlier month's tally line in each file.
  void EarlierFiles() {
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvk.uke", "an earlier file"));
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "zsyukei", std::string(97, 'z') + "\r\n"));
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "zsyukei.zai", std::string(97, 'y') + "\r\n"));
  }
  // The files of the run left to its end.
  Outcome Completed() {
    int status = 0;
    EXPECT_TRUE(write_faults::RunInChild([&] { ClaimRun(); }, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Outcome done = Now();
    Restore();
    return done;
  }
};

TEST_F(ClaimKill, ARunEndedAtAnyWriteLeavesTheClaimAndItsTallyLinesTogetherAfterOneStart) {
  EarlierFiles();
  Save();
  const Outcome before = Now();
  const Outcome after = Completed();
  ASSERT_EQ(after.claim, Fixture("kokuho_demo.uke"));
  ASSERT_NE(after.tally, before.tally);
  int points = 0, mixed = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!write_faults::EndedBeforeWrite(n, [&] { ClaimRun(); })) break;
    ++points;
    (void)Start();
    const Outcome got = Now();
    if (!(got == before) && !(got == after)) {
      ++mixed;
      ADD_FAILURE() << "ended before write " << n << ": claim " << (got.claim == after.claim ? "new" : "old")
                    << ", zsyukei " << (got.tally == after.tally ? "new" : got.tally == before.tally ? "old" : "other")
                    << ", zsyukei.zai "
                    << (got.homeCare == after.homeCare ? "new" : got.homeCare == before.homeCare ? "old" : "other");
    }
    EXPECT_FALSE(Exists(".pending-run-files")) << "ended before write " << n;
  }
  std::printf("%d crash points of the claim run: %d with the claim and the tally apart\n", points, mixed);
  EXPECT_GT(points, 10);
}

// Ended just before the claim file is put on disk: the start writes it, and
// the run's tally lines with it, and says so.
TEST_F(ClaimKill, TheStartFinishesARunEndedBeforeItsClaimFile) {
  EarlierFiles();
  Save();
  const Outcome after = Completed();
  const std::string claimPath = files::LinuxPath(dir_.folder() + "jcsvk.uke");
  ASSERT_TRUE(write_faults::EndedBeforeWriteWhere(
      [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == claimPath; },
      [&] { ClaimRun(); }));
  EXPECT_EQ(Read("jcsvk.uke"), "an earlier file");
  EXPECT_EQ(Read("zsyukei"), std::string(97, 'z') + "\r\n") << "no line of the run before its claim file";
  const std::vector<std::string> told = Start();
  EXPECT_TRUE(Now() == after);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "電算レセの終わりのファイルを書き終えました (jcsvk.uke、zsyukei)。");
  // Nothing left for a second start.
  EXPECT_TRUE(Start().empty());
  EXPECT_TRUE(Now() == after);
}

}  // namespace
