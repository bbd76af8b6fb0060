// The month change run again over a month it has archived, with a chart of
// the next month grown since: the new packs split the charts otherwise, and
// a chart that only a pack holds moves from one pack to another. Cut short
// before any of its writes, or with any one write failing, the rerun loses
// no chart, and a message that says nothing was deleted is true. On a file
// system that cannot swap two folders in one step, a rerun ended before any
// of its writes leaves every letter folder whole after one start.
#include "admin/month_change.h"

#include "admin/archive_pack_writer.h"
#include "admin/archive_staging.h"
#include "admin/month_change_lock.h"
#include "core/archive_pack.h"
#include "core/program_start.h"
#include "platform/folder_exchange.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "tests/admin/month_change_support.h"
#include "tests/common/write_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class MonthChangeRerunTest : public ::testing::Test {
protected:
  void SetUp() override {
    // a3 of June shares its pack with a6 and a9 of May; the first run
    // removes a6 and a9 from the work folder. Then a3 grows, so that the
    // rerun begins a new pack at a6: a6 and a9 leave the pack a3.
    Put("a/a3", 'a', 3, SizedChart("a\\a3", "24 6", 10000));
    Put("a/a6", 'a', 6, SizedChart("a\\a6", "24 5", 10000));
    Put("a/a9", 'a', 9, SizedChart("a\\a9", "24 5", 3000));
    Put("k/k1", 'k', 1, SizedChart("k\\k1", "24 5", 20000));
    Put("k/k2", 'k', 2, SizedChart("k\\k2", "24 6", 9000));
    Put("k/k3", 'k', 3, SizedChart("k\\k3", "24 5", 2000));
    {
      RecordedModals quiet;
      ASSERT_TRUE(Archive(2405)) << quiet.texts;
    }
    ASSERT_FALSE(files::FileExists(clinic.Work() + "a/a6"));
    charts["a/a3"].bytes = SizedChart("a\\a3", "24 6", 25000);
    charts["k/k2"].bytes = SizedChart("k\\k2", "24 6", 22000);
    clinic.Put("a/a3", charts["a/a3"].bytes);
    clinic.Put("k/k2", charts["k/k2"].bytes);
    Save();
  }
  void Put(const std::string& relative, char letter, long number, const std::string& bytes) {
    charts[relative] = {letter, number, bytes};
    clinic.Put(relative, bytes);
  }
  // The clinic as it stands before the rerun, kept aside and put back.
  void Save() {
    std::filesystem::remove_all(saved);
    std::filesystem::create_directories(saved);
    std::filesystem::copy(clinic.root.path(), saved, std::filesystem::copy_options::recursive);
  }
  // The month change of May run again, ended before its write n; false
  // when it has fewer writes.
  static bool RerunEndedBeforeWrite(int n) {
    return write_faults::EndedBeforeWrite(n, [] {
      RecordedModals quiet;
      (void)Archive(2405);
    });
  }
  void Restore() {
    for (const auto& entry : std::filesystem::directory_iterator(clinic.root.path()))
      std::filesystem::remove_all(entry.path());
    std::filesystem::copy(saved, clinic.root.path(), std::filesystem::copy_options::recursive);
  }
  bool InWork(const std::string& relative) { return files::FileExists(clinic.Work() + relative); }
  // Whole in the work folder, or in the pack the reader chooses for it.
  bool Kept(const std::string& relative) { return KeptInWorkOrPack(clinic, relative, charts[relative]); }
  int Lost(const std::string& when) {
    int lost = 0;
    for (const auto& [relative, chart] : charts) {
      if (Kept(relative)) continue;
      ++lost;
      ADD_FAILURE() << when << ": " << relative << " is neither in the work folder nor in its pack";
    }
    return lost;
  }

  ClinicFolders clinic;
  ScopedCurrentFolder here{clinic.root.path()};
  std::string saved = clinic.root.path() + "-saved";
  std::map<std::string, ChartOnDisk> charts;
};

TEST_F(MonthChangeRerunTest, ARerunEndedBeforeAnyWriteLosesNoChartAndTheNextRunCompletes) {
  int lost = 0, points = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!RerunEndedBeforeWrite(n)) break;
    ++points;
    lost += Lost("ended before write " + std::to_string(n));
    // The clerk runs the change again: it completes over what the cut-short
    // run left.
    RecordedModals quiet;
    EXPECT_TRUE(Archive(2405)) << "after an end before write " << n << ": " << sjis::ToUtf8(quiet.texts);
    lost += Lost("rerun after an end before write " + std::to_string(n));
    EXPECT_FALSE(std::filesystem::exists(clinic.root.path() + "/2405/.a.packing"));
  }
  std::printf("%d crash points of the rerun, %d charts lost\n", points, lost);
  EXPECT_GT(points, 10);
  EXPECT_EQ(lost, 0);
}

TEST_F(MonthChangeRerunTest, ARerunWithAWriteThatFailsLosesNoChartAndSaysSoTruly) {
  int lost = 0, points = 0, packFailures = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    RecordedModals boxes;
    write_faults::ScopedWriteFault fault(n);
    const bool done = Archive(2405);
    if (!fault.Reached()) break;
    ++points;
    const std::string when = "write " + std::to_string(n) + " (" + fault.Where() + ") failed";
    lost += Lost(when);
    if (boxes.texts.find("カルテは消去していません") != std::string::npos) {
      EXPECT_FALSE(done) << when;
      // Nothing was deleted: the charts of the work folder are still there.
      for (const char* relative : {"a/a3", "k/k2"}) EXPECT_TRUE(InWork(relative)) << when << relative;
      if (fault.Where().rfind("ReplaceFile", 0) == 0 && fault.Where().find("/2405/") != std::string::npos)
        ++packFailures;
    }
  }
  std::printf("%d writes of the rerun failed in turn (%d of them a pack's), %d charts lost\n", points, packFailures,
              lost);
  EXPECT_GT(points, 10);
  EXPECT_GT(packFailures, 0);
  EXPECT_EQ(lost, 0);
}

// Swaps refused while this lives, as on a network share without them.
class RefusedExchange {
public:
  RefusedExchange() { files::RefuseFolderExchange(true); }
  ~RefusedExchange() { files::RefuseFolderExchange(false); }
};

TEST_F(MonthChangeRerunTest, ARerunEndedBeforeAnyWriteWithTheOneStepSwapRefusedLeavesEveryLetterWholeAfterOneStart) {
  RefusedExchange refused;
  AddStartRepair(month_change_lock::FinishCutShortMonthChange);
  const std::string archive = clinic.root.path() + "/2405";
  int lost = 0, points = 0, halfSwapped = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!RerunEndedBeforeWrite(n)) break;
    ++points;
    const std::string when = "ended before write " + std::to_string(n);
    std::string missing;
    for (char letter = 'a'; letter <= 'k'; ++letter)
      if (!std::filesystem::exists(archive + "/" + letter)) missing += letter;
    halfSwapped += !missing.empty();

    std::vector<std::string> told;
    {
      RecordedModals boxes;
      told = RepairAfterCutShortStores(nullptr);
    }
    std::string lines;
    for (const std::string& line : told) lines += sjis::ToUtf8(line) + "\n";
    for (char letter = 'a'; letter <= 'k'; ++letter) {
      EXPECT_TRUE(std::filesystem::is_directory(archive + "/" + letter)) << when << ": no letter folder " << letter;
      EXPECT_FALSE(std::filesystem::exists(archive + "/." + letter + ".packing")) << when << " " << letter;
      EXPECT_FALSE(std::filesystem::exists(archive + "/." + letter + ".retired")) << when << " " << letter;
    }
    for (char letter : missing)
      EXPECT_NE(lines.find(std::string("2405\\") + letter + " "), std::string::npos)
          << when << ": the start did not name the letter folder " << letter << " it put back: " << lines;
    EXPECT_FALSE(files::FileExists(clinic.System() + ".month-change")) << when;
    lost += Lost(when + ", after one start");
  }
  std::printf("%d crash points of the rerun with the swap refused (%d between the two moves), %d charts lost\n",
              points, halfSwapped, lost);
  EXPECT_GT(points, 10);
  EXPECT_GT(halfSwapped, 0);
  EXPECT_EQ(lost, 0);
}

}  // namespace
