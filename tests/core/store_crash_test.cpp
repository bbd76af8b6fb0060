// A store killed at any moment must leave each folder's chart exactly as it
// was or exactly as stored: never half a chart, never an empty file.
#include "core/chart_store.h"

#include "core/chart_file.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::unique_ptr<ChartBuffers> LargeChart(char fill) {
  auto chart = BlankChart("k\\k1");
  for (int i = 1; i < kHeaderFileLines; ++i) std::memset(chart->header[i], fill, kHeaderWidth - 1);
  for (int i = 0; i < kRecordLineCount; ++i) {
    std::memset(chart->recordLines[i], fill, kRecordLineWidth - 1);
    chart->recordLines[i][kRecordLineWidth - 1] = '\0';
  }
  std::memcpy(chart->recordText, "?00000000", 9);
  std::memset(chart->recordText + 9, fill, kRecordTextSize - 20);
  chart->recordText[kRecordTextSize - 11] = kEofByte;
  return chart;
}

TEST(StoreCrashTest, KilledStoreLeavesOldOrNewChart) {
  ScopedSettings settings;
  ChartHedLastLine = 29;
  TempFolder own, mirror;
  ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
  ASSERT_TRUE(settings.SetWorkFolder(1, mirror.folder()));
  const std::string hed = ChartHedText({1, 1, 1});
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "chart.hed", hed));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "chart.hed", hed));

  ScopedModals modals;
  auto oldChart = LargeChart('o');
  auto newChart = LargeChart('n');
  const std::string oldFile = FormatChartFile(*oldChart);
  const std::string newFile = FormatChartFile(*newChart);
  ASSERT_GT(oldFile.size(), 40000u);
  ASSERT_EQ(SendFile(nullptr, *oldChart), kStoreOk);
  const std::string paths[] = {own.folder() + "k\\k1", mirror.folder() + "k\\k1"};

  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  long storesDone = 0;
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC), 0);

  for (int trial = 0; trial < 200; ++trial) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Store the new and the old chart in turn until killed; each completed
      // store is counted through the pipe.
      for (long n = 0;; ++n) {
        if (SendFile(nullptr, n % 2 == 0 ? *newChart : *oldChart) != kStoreOk) ::_exit(2);
        if (::write(pipeFds[1], "x", 1) < 0) {
        }
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the storing child failed with " << WEXITSTATUS(status);

    for (const std::string& path : paths) {
      std::string now = FileText(path);
      ASSERT_TRUE(now == oldFile || now == newFile)
          << "trial " << trial << ": " << path << " holds " << now.size() << " bytes";
    }
    ASSERT_EQ(FileText(own.folder() + "chart.hed"), hed);
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) storesDone += n;
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  // The child must really have been storing while it was killed.
  EXPECT_GT(storesDone, 0);
  ::testing::Test::RecordProperty("storesCompleted", static_cast<int>(storesDone));
  EXPECT_TRUE(modals.Failures().empty());
}

}  // namespace
