// The start of a monthly run answered 「はい」 to "zsyukei を空にしますか。",
// ended before each of its writes in turn (a child process that dies at the
// Nth write-type call, as a kill or a power cut would end it), then the next
// run: it asks again while zsyukei holds last month's lines, and whatever it
// asks, no line of last month stands in its tally files beside its own, and
// last month's lines are kept in zsyukei or zsyukei.bak.
#include "receipts/engine/tally_line.h"

#include "platform/files.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"
#include "tests/common/write_faults.h"
#include "tests/receipts/print_run_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const std::string kLastMonth = std::string(97, 'z') + "\r\n";
const std::string kLastMonthHomeCare = std::string(97, 'y') + "\r\n";
const std::string kOlderBackup = std::string(97, 'x') + "\r\n";
const std::string kNewLine = std::string(97, 'n') + "\r\n";
const std::string kNewHomeCare = std::string(97, 'h') + "\r\n";

class TallyResetKill : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(settings.SetWorkFolder(0, dir.folder())); }
  std::string File(const char* name) {
    std::string bytes;
    return files::ReadFile(dir.folder() + name, bytes) ? bytes : "<none>";
  }
  void Write(const char* name, const std::string& bytes) {
    ASSERT_TRUE(files::ReplaceFile(dir.folder() + name, bytes));
  }
  // Last month's files: its tally, its home-care tally and an older backup.
  void LastMonth() {
    (void)files::DeleteFile(dir.folder() + "zsyukei");
    Write("zsyukei", kLastMonth);
    Write("zsyukei.zai", kLastMonthHomeCare);
    Write("zsyukei.bak", kOlderBackup);
  }

  TempFolder dir;
  ScopedSettings settings;
};

TEST_F(TallyResetKill, AResetEndedAtAnyWriteLeavesNoLineOfLastMonthInTheNextRun) {
  int points = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    LastMonth();
    if (!write_faults::EndedBeforeWrite(n, [] {
          AnsweringHost yes;
          ResetTallyFiles(yes);
        }))
      break;
    ++points;
    // The next run: 「はい」 if it asks, then a receipt of each kind.
    AnsweringHost next;
    ResetTallyFiles(next);
    ASSERT_TRUE(AppendTallyText(next, kNewLine, TallyFile::kOrdinary));
    ASSERT_TRUE(AppendTallyText(next, kNewHomeCare, TallyFile::kHomeCare));
    EXPECT_EQ(File("zsyukei"), kNewLine) << "ended before write " << n << ", asked again: " << next.Saw("zsyukei を空に");
    EXPECT_EQ(File("zsyukei.zai"), kNewHomeCare) << "ended before write " << n;
    EXPECT_EQ(File("zsyukei.bak"), kLastMonth) << "ended before write " << n;
  }
  std::printf("%d crash points of the tally's reset\n", points);
  EXPECT_GE(points, 4);
}

}  // namespace
