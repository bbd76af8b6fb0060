// The claim run's end put in place by its journal: a start that does the
// steps again after a kill keeps the lines another run added to a tally
// file since (another PC's monthly run appends to the same zsyukei), and
// never enters the run's lines twice however often it is done.
#include "core/run_files.h"

#include "platform/files.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"
#include "tests/common/write_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBefore = "line of an earlier run\r\n";
const std::string kOurs = "line of this run 1\r\nline of this run 2\r\n";
const std::string kTheirs = "line another PC added\r\n";

class RunFilesRedo : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(settings.SetWorkFolder(0, dir.folder())); }
  std::string Tally() { return FileText(dir.folder() + "zsyukei"); }
  // The run's end (its claim file and its tally lines), ended just before
  // the write that when picks.
  bool EndedBefore(const write_faults::WritePredicate& when) {
    return write_faults::EndedBeforeWriteWhere(when, [this] {
      run_files::Commit commit;
      commit.Replace(dir.folder() + "jcsvk.uke", "claim");
      commit.Append(dir.folder() + "zsyukei", kOurs);
      (void)commit.Put();
    });
  }
  std::vector<std::string> Start() {
    std::vector<std::string> told;
    run_files::FinishCutShortRunFiles(nullptr, &told);
    return told;
  }

  TempFolder dir;
  ScopedSettings settings;
};

TEST_F(RunFilesRedo, AStartAfterAKillKeepsLinesAddedSinceAndEntersTheRunsOnce) {
  const std::string tally = files::LinuxPath(dir.folder() + "zsyukei");
  const std::string claim = files::LinuxPath(dir.folder() + "jcsvk.uke");
  struct Case {
    const char* why;
    write_faults::WritePredicate when;
    std::string after;  // the tally after the start
  } cases[] = {
      {"ended before the run's lines were written",
       [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == tally; },
       kBefore + kTheirs + kOurs},
      {"ended after them, before the journal went",
       [&](const std::string& call, const std::string& path) {
         return call == "DeleteFile" && path.find(".pending-run-files") != std::string::npos;
       },
       kBefore + kOurs + kTheirs + "\x1A"},
      {"ended before the claim file",
       [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == claim; },
       kBefore + kTheirs + kOurs},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(files::ReplaceFile(dir.folder() + "zsyukei", kBefore));
    (void)files::DeleteFile(dir.folder() + "jcsvk.uke");
    ASSERT_TRUE(EndedBefore(c.when)) << c.why;
    ASSERT_TRUE(files::FileExists(dir.folder() + ".pending-run-files")) << c.why;
    // Another PC's run adds its line after the kill, as it appends.
    ASSERT_TRUE(files::AppendToFileBeforeEofByte(dir.folder() + "zsyukei", kTheirs + "\x1A")) << c.why;
    const std::vector<std::string> told = Start();
    ASSERT_EQ(told.size(), 1u) << c.why;
    EXPECT_EQ(told[0], "電算レセの終わりのファイルを書き終えました (jcsvk.uke、zsyukei)。") << c.why;
    EXPECT_EQ(Tally(), c.after) << c.why;
    EXPECT_EQ(FileText(dir.folder() + "jcsvk.uke"), "claim") << c.why;
    // Done again (a journal left by a start killed in its turn): the same.
    ASSERT_TRUE(files::ReplaceFile(dir.folder() + ".pending-run-files",
                                   run_files::JournalText({{run_files::Commit::Step::kReplace, "jcsvk.uke", "claim", 0},
                                                           {run_files::Commit::Step::kAppend, "zsyukei", kOurs,
                                                            static_cast<int64_t>(kBefore.size())}})));
    (void)Start();
    EXPECT_EQ(Tally(), c.after) << c.why << ", done twice";
  }
}

}  // namespace
