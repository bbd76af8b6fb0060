// Stores in processes that are killed at any moment, or that race each
// other: a chart is never left half-written, and a chart that was stored is
// never replaced by another patient's.
//
// The storing child tells the parent through a pipe when a store begins and
// when it has completed; the parent kills at random moments spread over the
// time one store takes on this machine, so the campaign works the same on a
// fast disk and a slow one.
#include "core/chart_store.h"
#include "core/closing_mark.h"

#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "core/program_start.h"
#include "core/send_named_file.h"
#include "core/shared_list.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "tests/common/chart_text.h"
#include "tests/common/kill_campaign.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"
#include "tests/common/write_faults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Boxes in a storing child (a refused number, a mirror left behind by the
// kill before) are answered and forgotten: the parent checks the folders.
class ChildModals : public ModalRunner {
public:
  ChildModals() { InstallModalRunner(this); }
  int Box(TWindow*, const char* text, const char*, unsigned) override {
    if (std::getenv("STORE_CRASH_DEBUG")) std::fprintf(stderr, "box: %s\n", text);
    return IDOK;
  }
  int Run(TDialog&) override { return IDCANCEL; }
};

using kill_campaign::Kills;
using kill_campaign::KillMoments;
using kill_campaign::Seed;
using kill_campaign::Tell;

// A child at work whose boxes are answered, and what it has told so far.
class Child : public kill_campaign::ForkedChild {
public:
  template <typename Body>
  explicit Child(Body body)
      : ForkedChild([body](int fd) mutable {
          ChildModals quiet;
          body(fd);
        }) {}
};

// How long the first store after a fork takes here (the one the kills land
// in): the longest of a few.
template <typename Body>
Clock::duration MeasureOneStore(Body body) {
  return kill_campaign::MeasureOnePiece([body](int fd) mutable {
    ChildModals quiet;
    body(fd);
  });
}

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

// Gives the chart at path a second name at the new file its next store
// writes first, as a registration killed between linking its new file to
// the chart's name and removing the new file's own name leaves it.
void LeaveSecondName(const std::string& path) {
  std::string slot = files::NewFilePath(path);
  ::unlink(slot.c_str());
  ASSERT_EQ(::link(files::LinuxPath(path).c_str(), slot.c_str()), 0) << slot;
}

class StoreCrashTest : public ::testing::Test {
protected:
  void SetUp() override {
    ChartHedLastLine = 29;
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(1, mirror.folder()));
    ASSERT_TRUE(files::ReplaceFile(own.folder() + "chart.hed", hed));
    ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "chart.hed", hed));
  }

  const std::string hed = ChartHedText({1, 1, 1});
  ScopedSettings settings;
  TempFolder own, mirror;
  ScopedModals modals;
};

// A chart stored again and again, killed at any moment: each folder's chart
// is exactly the old or exactly the new one, never half of either. Every
// other trial begins with a second name of the chart left where the store
// puts its new file, as a killed registration leaves it: the store must
// never write through it.
TEST_F(StoreCrashTest, KilledStoreLeavesOldOrNewChart) {
  auto oldChart = LargeChart('o');
  auto newChart = LargeChart('n');
  const std::string oldFile = FormatChartFile(*oldChart);
  const std::string newFile = FormatChartFile(*newChart);
  ASSERT_GT(oldFile.size(), 40000u);
  ASSERT_EQ(SendFile(nullptr, *oldChart), kStoreOk);
  const std::string paths[] = {own.folder() + "k\\k1", mirror.folder() + "k\\k1"};

  // Stores the new and the old chart in turn until killed.
  auto storing = [&](int fd) {
    for (long n = 0;; ++n) {
      Tell(fd, "S");
      if (SendFile(nullptr, n % 2 == 0 ? *newChart : *oldChart) != kStoreOk) ::_exit(2);
      Tell(fd, "D");
    }
  };
  Clock::duration oneStore = MeasureOneStore(storing);
  ASSERT_GT(oneStore.count(), 0) << "the storing child never completed a store";
  KillMoments kills(oneStore, Seed());

  const int trials = Kills(300);
  int torn = 0, tornWithSecondName = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const bool secondName = trial % 2 == 1;
    if (secondName) {
      for (const std::string& path : paths) LeaveSecondName(path);
    }
    Child child(storing);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    kills.Wait();
    int status = child.KillAndReap();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the storing child failed with " << WEXITSTATUS(status);
    kills.Count(child.Told().find('D') != std::string::npos);

    for (const std::string& path : paths) {
      std::string now = FileText(path);
      if (now == oldFile || now == newFile) continue;
      ADD_FAILURE() << "trial " << trial << ": " << path << " holds " << now.size() << " bytes";
      ++(secondName ? tornWithSecondName : torn);
      ::unlink(files::NewFilePath(path).c_str());
      ASSERT_TRUE(files::ReplaceFile(path, oldFile));
    }
    ASSERT_EQ(FileText(own.folder() + "chart.hed"), hed);
  }
  std::printf("%d kills: %d stores cut short, %d charts torn, %d torn through a second name\n", trials, kills.cut(),
              torn, tornWithSecondName);
  EXPECT_EQ(torn + tornWithSecondName, 0);
  // Both kinds of trial happened: the kills fell inside stores, and stores
  // did complete between them.
  EXPECT_GT(kills.cut(), 0);
  EXPECT_GT(kills.completed(), 0);
  ::testing::Test::RecordProperty("storesCut", kills.cut());

  // The new files of the stores cut short are no one's: a start-up clears
  // them (and the next store of each file would have removed it), and
  // finishes the last store's note.
  FinishCutShortStores(nullptr);
  files::RemoveLeftoverNewFiles(own.folder());
  files::RemoveLeftoverNewFiles(mirror.folder());
  for (const std::string& folder : {own.folder(), own.folder() + "k\\", mirror.folder(), mirror.folder() + "k\\"}) {
    std::vector<files::FolderEntry> entries;
    ASSERT_TRUE(files::ListFolder(folder, entries));
    for (const auto& e : entries) EXPECT_TRUE(!e.isHidden || e.name.find(".lock") != std::string::npos) << e.name;
  }
}

// The chart a registration stores: its number in line 0 and, to tell
// patients apart, their name in line 1.
std::unique_ptr<ChartBuffers> Registration(const std::string& line0, const std::string& patient) {
  auto chart = BlankChart(line0.c_str(), patient.c_str());
  PutText(chart->diseases[0], "高血圧症");
  PutRecordText(*chart, "?00000000");
  return chart;
}

std::string CounterLine(char letter) {
  if (!ReadChartHed()) return std::string();
  return ChartHedLines[27 + (letter - 'a')];
}

// The file a completed registration left: as stored, without its "#".
std::string RegisteredFile(const std::string& place, const std::string& patient) {
  return FormatChartFile(*Registration(place, patient));
}

// Registers patients one after another, each with the number its chart.hed
// hands out, until killed; tells the parent "S" before each store and
// "D<place> <patient>\n" after each one that completed. A refused number
// (taken by a store cut short) is simply drawn again.
void Registering(int fd, const std::string& tag) {
  for (long n = 0;; ++n) {
    std::string place = CounterLine('b');
    if (place.empty()) ::_exit(2);
    std::string patient = tag + "-" + std::to_string(n);
    auto chart = Registration(place + "#", patient);
    Tell(fd, "S");
    if (SendFile(nullptr, *chart) == kStoreOk) Tell(fd, "D" + place + " " + patient + "\n");
  }
}

// Each completed registration in a child's report: place and patient.
std::map<std::string, std::string> Completed(const std::string& told) {
  std::map<std::string, std::string> done;
  for (size_t at = told.find('D'); at != std::string::npos; at = told.find('D', at + 1)) {
    size_t space = told.find(' ', at), end = told.find('\n', at);
    if (space == std::string::npos || end == std::string::npos) break;
    done[told.substr(at + 1, space - at - 1)] = told.substr(space + 1, end - space - 1);
  }
  return done;
}

// Registrations killed at any moment, with no start-up between the kills:
// every chart that was stored stays that patient's, whole, in every folder
// that has it, and no number is handed out twice. A kill between the new
// file's link to the chart's name and the removal of its own name leaves a
// second name of the chart, and the refused registration that next draws
// the number must not write through it. A mirror left one chart behind by
// a kill is brought level by sending chart.hed, as the clinic would.
TEST_F(StoreCrashTest, KilledRegistrationsNeverGiveANumberTwice) {
  Clock::duration oneStore = MeasureOneStore([](int fd) { Registering(fd, "m"); });
  ASSERT_GT(oneStore.count(), 0) << "the registering child never completed a store";
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "chart.hed", hed));
  ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "chart.hed", hed));
  std::filesystem::remove_all(std::filesystem::path(files::LinuxPath(own.folder() + "b")));
  std::filesystem::remove_all(std::filesystem::path(files::LinuxPath(mirror.folder() + "b")));
  KillMoments kills(oneStore, Seed());

  std::map<std::string, std::string> stored;  // place -> patient
  const int trials = Kills(300);
  for (int trial = 0; trial < trials; ++trial) {
    Child child([trial](int fd) { Registering(fd, "p" + std::to_string(trial)); });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    kills.Wait();
    int status = child.KillAndReap();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the registering child failed with " << WEXITSTATUS(status);
    std::map<std::string, std::string> done = Completed(child.Told());
    kills.Count(!done.empty());
    for (const auto& [place, patient] : done) {
      ASSERT_TRUE(stored.emplace(place, patient).second) << place << " was handed out twice";
    }

    long ownSum = ChartCounterSum(own.folder().c_str());
    if (ChartCounterSum(mirror.folder().c_str()) == ownSum - 1) {
      ASSERT_EQ(SendTextFile(nullptr, "chart.hed", FileText(own.folder() + "chart.hed")), kStoreOk);
    }
    ASSERT_EQ(ChartCounterSum(mirror.folder().c_str()), ownSum) << "trial " << trial;
  }

  int overwritten = 0;
  for (const auto& [place, patient] : stored) {
    std::string file = RegisteredFile(place, patient);
    for (const std::string& folder : {own.folder(), mirror.folder()}) {
      std::string path = folder + place;
      if (folder != own.folder() && !files::FileExists(path)) continue;
      if (FileText(path) == file) continue;
      ++overwritten;
      ADD_FAILURE() << path << " no longer holds " << patient << "'s chart";
    }
  }
  std::printf("%d kills: %d registrations stored, %d charts overwritten\n", trials, static_cast<int>(stored.size()),
              overwritten);
  EXPECT_GT(kills.cut(), 0);
  EXPECT_GT(kills.completed(), 0);
  ::testing::Test::RecordProperty("registrations", static_cast<int>(stored.size()));
}

// Two PCs registering at once, each the other's mirror: every registration
// that reported success still holds its own patient in its own folder, the
// mirrors keep what the other PC stored there first, and no number was
// given to a patient on each PC.
TEST_F(StoreCrashTest, TwoPcsRegisteringAtOnceLoseNoChart) {
  constexpr int kEach = 200;
  constexpr int kTriesEach = 1000;
  int go[2];
  ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
  auto pc = [&](int ownSlot, const std::string& tag) {
    return [&, ownSlot, tag](int fd) {
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 1) ::_exit(4);  // both start together
      const std::string folders[] = {own.folder(), mirror.folder()};
      if (!settings.SetWorkFolder(0, folders[ownSlot]) || !settings.SetWorkFolder(1, folders[1 - ownSlot])) ::_exit(5);
      // A number the other PC took meanwhile is refused; the clerk draws
      // again, as many times as it takes (bounded, so a livelock fails).
      for (int n = 0; n < kEach; ++n) {
        std::string patient = tag + "-" + std::to_string(n);
        int tries = 0;
        for (;; ++tries) {
          if (tries == kTriesEach) ::_exit(6);
          std::string place = CounterLine('b');
          auto chart = Registration(place + "#", patient);
          if (SendFile(nullptr, *chart) == kStoreOk) {
            Tell(fd, "D" + place + " " + patient + "\n");
            break;
          }
        }
      }
    };
  };
  Child a(pc(0, "a"));
  Child b(pc(1, "b"));
  ASSERT_TRUE(a.Started() && b.Started());
  ::close(go[0]);
  ASSERT_EQ(::write(go[1], "gg", 2), 2);
  ::close(go[1]);
  int statusA = a.Reap(), statusB = b.Reap();
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << "PC a ended with " << statusA;
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << "PC b ended with " << statusB;

  std::map<std::string, std::string> doneA = Completed(a.Told()), doneB = Completed(b.Told());
  ASSERT_EQ(doneA.size(), static_cast<size_t>(kEach));
  ASSERT_EQ(doneB.size(), static_cast<size_t>(kEach));
  int lost = 0, twice = 0;
  for (const auto& [place, patient] : doneA) lost += FileText(own.folder() + place) != RegisteredFile(place, patient);
  for (const auto& [place, patient] : doneB) lost += FileText(mirror.folder() + place) != RegisteredFile(place, patient);
  for (const auto& [place, patient] : doneA) twice += doneB.count(place) != 0;
  EXPECT_EQ(lost, 0) << "of " << doneA.size() << " + " << doneB.size() << " registrations";
  EXPECT_EQ(twice, 0) << "numbers that hold a patient of each PC";
}

// ---- visits and their lines in the money list

constexpr int kVisitCharts = 128;
const char kMoneyList[] = "mony2612.csv";
const char kMoneyHeading[] = "26 年 12 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n";

std::string VisitPlace(int c) { return "k\\k" + std::to_string(100 + c); }

// A visit's text in chart c and its line in the money list; the points tell
// the visits apart.
std::string VisitText(long points) {
  return "!" + std::to_string(points % 28 + 1) + " 9 0 #r0:" + std::to_string(points) + "#l" + std::to_string(points) +
         "?00100002";
}
SharedListLine VisitLine(int c, long points) {
  std::string p = std::to_string(points);
  return {kMoneyList, kMoneyHeading,
          "," + std::to_string(points % 28 + 1) + ",P" + std::to_string(100 + c) + ",k" + std::to_string(100 + c) + "," +
              p + "," + p + "\r\n"};
}

// The lines that the visits of chart c as stored in folder must have in the
// money list, one each.
std::vector<std::string> LinesOfVisits(const std::string& folder, int c) {
  char header[kHeaderLines][kHeaderWidth] = {};
  std::string record;
  std::vector<std::string> lines;
  if (!SplitChartText(folder + VisitPlace(c), header, record)) {
    ADD_FAILURE() << VisitPlace(c) << " does not read";
    return lines;
  }
  static const std::regex visit("!\\d+ 9 0 #r0:(\\d+)#l\\d+");
  for (std::sregex_iterator it(record.begin(), record.end(), visit), end; it != end; ++it) {
    lines.push_back(VisitLine(c, std::stol((*it)[1])).line);
  }
  return lines;
}

// Chart c as the own folder holds it, with one more visit: false when its
// text has no room for one.
bool WithVisit(const std::string& folder, int c, long points, ChartBuffers& chart) {
  std::string bytes;
  if (!files::ReadFile(folder + VisitPlace(c), bytes) || ParseChartFile(bytes, chart) != ChartSection::None) return false;
  std::string text(chart.recordText, strnlen(chart.recordText, kRecordTextSize));
  text = text.substr(0, text.find(kEofByte)) + VisitText(points);
  if (text.size() + 1 >= static_cast<size_t>(kRecordTextSize)) return false;
  PutRecordText(chart, text);
  return true;
}

class VisitStoreCrashTest : public StoreCrashTest {
protected:
  void SetUp() override {
    StoreCrashTest::SetUp();
    for (int c = 0; c < kVisitCharts; ++c) {
      auto chart = BlankChart(VisitPlace(c), "P" + std::to_string(100 + c));
      PutRecordText(*chart, "?0000000026 12");
      ASSERT_EQ(OutputFile(nullptr, *chart), kStoreOk);
    }
  }
  // Every line of the own folder's money list after its heading, counted.
  std::map<std::string, int> Listed(const std::string& folder) {
    std::string list = FileText(folder + kMoneyList);
    if (!list.empty() && list.back() == kEofByte) list.pop_back();  // as "送信" leaves it
    std::map<std::string, int> listed;
    if (list.empty()) return listed;
    EXPECT_EQ(list.rfind(kMoneyHeading, 0), 0u);
    for (size_t at = std::strlen(kMoneyHeading); at < list.size();) {
      size_t end = list.find("\r\n", at);
      if (end == std::string::npos) end = list.size() - 2;
      ++listed[list.substr(at, end + 2 - at)];
      at = end + 2;
    }
    return listed;
  }
  std::string Journal() { return own.folder() + ".pending-lines"; }
};

// A visit store killed at any moment, with no start between the kills (each
// store finishes what the one before it left), then one start: every visit
// in a chart is in the money list once, and the list holds no visit that no
// chart has.
TEST_F(VisitStoreCrashTest, KilledVisitStoresThenOneStartListEveryVisitOnce) {
  auto visiting = [&](int fd, long base) {
    auto chart = std::make_unique<ChartBuffers>();
    for (long n = 0;; ++n) {
      long points = base + n;
      int c = static_cast<int>((base / 1000 * 7 + n) % kVisitCharts), tried = 0;
      while (!WithVisit(own.folder(), c, points, *chart)) {
        if (++tried == kVisitCharts) ::_exit(2);
        c = (c + 1) % kVisitCharts;
      }
      Tell(fd, "S");
      if (SendFile(nullptr, *chart, VisitLine(c, points)) != kStoreOk) ::_exit(2);
      Tell(fd, "D");
    }
  };
  // The measuring children store visits too, each with points of its own.
  Clock::duration oneStore = MeasureOneStore([&](int fd) { visiting(fd, (1000000L + ::getpid()) * 1000L); });
  ASSERT_GT(oneStore.count(), 0) << "the storing child never completed a store";
  KillMoments kills(oneStore, Seed());

  const int trials = Kills(300);
  for (int trial = 0; trial < trials; ++trial) {
    Child child([&, trial](int fd) { visiting(fd, (trial + 1) * 1000L); });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitFor('S'));
    kills.Wait();
    int status = child.KillAndReap();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the storing child failed with " << WEXITSTATUS(status);
    kills.Count(child.Told().find('D') != std::string::npos);
  }

  {
    // The start: a store cut before its chart was written is named, to be
    // entered again; nothing else is told.
    RecordedModals boxes;
    FinishCutShortStores(nullptr);
    const std::string again = "はカルテに入っていません。その来院をもう一度入力して下さい。\n";
    for (size_t at = 0, end; at < boxes.texts.size(); at = end) {
      end = boxes.texts.find('\n', at) + 1;
      EXPECT_TRUE(end > at && end - at >= again.size() &&
                  boxes.texts.compare(end - again.size(), again.size(), again) == 0)
          << sjis::ToUtf8(boxes.texts.substr(at));
      if (end <= at) break;
    }
  }
  std::map<std::string, int> listed = Listed(own.folder());
  int visits = 0, missing = 0, twice = 0;
  for (int c = 0; c < kVisitCharts; ++c) {
    for (const std::string& line : LinesOfVisits(own.folder(), c)) {
      ++visits;
      auto at = listed.find(line);
      int n = at == listed.end() ? 0 : at->second;
      missing += n == 0;
      twice += n > 1;
      if (at != listed.end()) listed.erase(at);
    }
  }
  int strays = static_cast<int>(listed.size());
  std::printf("%d kills: %d stores cut short, %d visits stored, %d missing from the list, %d listed twice, %d listed "
              "without a visit\n",
              trials, kills.cut(), visits, missing, twice, strays);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(FileText(mirror.folder() + kMoneyList), FileText(own.folder() + kMoneyList));
  EXPECT_FALSE(files::FileExists(Journal()));
  EXPECT_GT(kills.cut(), 0);
  EXPECT_GT(kills.completed(), 0);
}

// A visit store cut short after each of its steps, then a start: the line
// is in the list once when the chart was stored, and not at all when it was
// not; then the visit is named to the clerk, to be entered again. A chart
// changed by someone else since cannot tell, and the visit is named too; a
// list that cannot be written yet keeps the note for the next start.
TEST_F(VisitStoreCrashTest, AVisitStoreCutShortAfterEachStepIsFinishedAtTheStart) {
  enum Steps { kNoted = 1, kChartStored, kLineAppended };
  struct Case {
    const char* why;
    int steps;
    bool chartChangedSince;
    int listedAfter;
    bool told;  // that the visit is to be entered again
  } cases[] = {
      {"cut before the chart was stored", kNoted, false, 0, true},
      {"cut between the chart and the list", kChartStored, false, 1, false},
      {"cut after the line, before the note was cleared", kLineAppended, false, 1, false},
      {"the chart changed by another PC since", kChartStored, true, 0, true},
  };
  const std::string chartPath = own.folder() + VisitPlace(0);
  const std::string before = FileText(chartPath);
  long points = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ++points;
    SharedListLine line = VisitLine(0, points);
    Child child([&](int fd) {
      auto chart = std::make_unique<ChartBuffers>();
      if (!WithVisit(own.folder(), 0, points, *chart)) ::_exit(2);
      std::string after = FormatChartFile(*chart);
      PendingStore pending(nullptr, &line);
      if (!pending.Begin(VisitPlace(0), &before, after)) ::_exit(3);
      if (c.steps >= kChartStored && !files::ReplaceFile(chartPath, after)) ::_exit(4);
      if (c.steps >= kLineAppended) {
        // Ended as the note is cleared: the line is in the lists.
        files::SetWriteGate([](const char*, const std::string& path) {
          if (path.find(".pending-lines") != std::string::npos) ::_exit(0);
          return true;
        });
        pending.Stored(false);
        ::_exit(5);
      }
      Tell(fd, "D");
      ::_exit(0);  // as a kill: nothing after this step runs
    });
    ASSERT_TRUE(child.Started());
    int status = child.Reap();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    ASSERT_TRUE(files::FileExists(Journal()));
    if (c.chartChangedSince) {
      ASSERT_TRUE(files::ReplaceFile(chartPath, before + " "));
    }
    if (c.told) {
      // No folder holds the visit: it is to be entered again.
      modals.ExpectBox(VisitPlace(0) + " の " + std::to_string(points % 28 + 1) + " 日の来院 (" +
                       line.line.substr(0, line.line.size() - 2) + ") はカルテに入っていません。その来院をもう一度入力して下さい。");
    }
    FinishCutShortStores(nullptr);
    EXPECT_EQ(Listed(own.folder())[line.line], c.listedAfter);
    EXPECT_EQ(FileText(mirror.folder() + kMoneyList), FileText(own.folder() + kMoneyList));
    EXPECT_FALSE(files::FileExists(Journal()));
    // The start brought the mirror's chart level with the own one.
    EXPECT_EQ(FileText(mirror.folder() + VisitPlace(0)), c.chartChangedSince ? before : FileText(chartPath));
    ASSERT_TRUE(files::ReplaceFile(chartPath, before));
    ASSERT_TRUE(files::ReplaceFile(mirror.folder() + VisitPlace(0), before));
  }

  // The list cannot be written at the start: told, and the note kept.
  SharedListLine line = VisitLine(0, ++points);
  Child child([&](int) {
    auto chart = std::make_unique<ChartBuffers>();
    if (!WithVisit(own.folder(), 0, points, *chart)) ::_exit(2);
    std::string after = FormatChartFile(*chart);
    PendingStore pending(nullptr, &line);
    if (!pending.Begin(VisitPlace(0), &before, after) || !files::ReplaceFile(chartPath, after)) ::_exit(3);
    ::_exit(0);
  });
  ASSERT_TRUE(WIFEXITED(child.Reap()));
  const std::string listPath = files::LinuxPath(own.folder() + kMoneyList);
  const std::string moved = listPath + ".away";
  std::filesystem::rename(listPath, moved);
  std::filesystem::create_directory(listPath);
  modals.ExpectBox(own.folder() + kMoneyList + " ファイルに書き込めません。");
  FinishCutShortStores(nullptr);
  EXPECT_TRUE(files::FileExists(Journal()));
  std::filesystem::remove(listPath);
  std::filesystem::rename(moved, listPath);
  FinishCutShortStores(nullptr);
  EXPECT_EQ(Listed(own.folder())[line.line], 1);
  EXPECT_FALSE(files::FileExists(Journal()));

  // A journal that does not read is set aside and told; stores go on.
  ASSERT_TRUE(files::ReplaceFile(Journal(), "mok pending lines 1\n99999:short\n"));
  modals.ExpectBox(Journal() + " ファイルに異常があります。");
  FinishCutShortStores(nullptr);
  EXPECT_FALSE(files::FileExists(Journal()));
  EXPECT_TRUE(files::FileExists(Journal() + ".damaged"));
  auto chart = std::make_unique<ChartBuffers>();
  ASSERT_TRUE(WithVisit(own.folder(), 0, ++points, *chart));
  ASSERT_EQ(SendFile(nullptr, *chart, VisitLine(0, points)), kStoreOk);
  EXPECT_EQ(Listed(own.folder())[VisitLine(0, points).line], 1);
}

// A visit store ended just before the money list is written, and a new
// file a store killed midway left: the start finishes the one and removes
// the other, and says so in one box, naming the chart, the visit and the
// file.
TEST_F(VisitStoreCrashTest, TheStartTellsWhichVisitAndWhichFileItRepaired) {
  auto chart = std::make_unique<ChartBuffers>();
  ASSERT_TRUE(WithVisit(own.folder(), 3, 41, *chart));
  const std::string list = files::LinuxPath(own.folder() + kMoneyList);
  ASSERT_TRUE(write_faults::EndedBeforeWriteWhere(
      [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == list; },
      [&] {
        ChildModals quiet;
        (void)SendFile(nullptr, *chart, VisitLine(3, 41));
      }));
  const std::string leftOver = files::NewFilePath(own.folder() + VisitPlace(5));
  ASSERT_TRUE(WriteExactFile(leftOver, "half a chart"));

  modals.ExpectBox("前回は途中で終わっていたので、次のとおり直しました。\n" + VisitPlace(3) + " の来院 (,14,P103,k103,41,41) を " +
                   kMoneyList + " に入れました。\n書きかけのまま残ったファイル " + own.folder() + "k/" +
                   sjis::FromUtf8(leftOver.substr(leftOver.rfind('/') + 1)) + " を消しました。");
  const std::vector<std::string> told = RepairAfterCutShortStores(nullptr);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(modals.Box(0).caption, "起動時の修復");
  EXPECT_EQ(Listed(own.folder())[VisitLine(3, 41).line], 1);
  EXPECT_FALSE(std::filesystem::exists(leftOver));
  // Nothing left to repair: no box.
  EXPECT_TRUE(RepairAfterCutShortStores(nullptr).empty());
}

}  // namespace

namespace {

// Journals that name places outside the work folders, or places the
// program never numbers, as a damaged disk or a planted file leaves them:
// the start touches nothing they name, sets each aside beside itself and
// says so. ("own/.." is the folder the own work folder lies in.)
TEST_F(StoreCrashTest, JournalsNamingPlacesOutsideTheWorkFoldersAreSetAsideAndNamed) {
  const std::string outside = own.path() + "/../victim";
  ASSERT_TRUE(WriteExactFile(outside, "kept"));
  const struct {
    const char* name;
    std::string text;
  } journals[] = {
      {".pending-closings", "mok pending closings 1\n..\\victim\n"},
      {".pending-closings", "mok pending closings 1\nk\\abc\n"},
      {".pending-lines", "mok pending lines 1\n4:k\\k1\n1:-\n1:-\n8:..\\victim\n0:\n3:x\r\n\n1:0\n"},
  };
  for (const auto& j : journals) {
    ASSERT_TRUE(WriteExactFile(own.folder() + j.name, j.text));
    std::vector<std::string> repaired;
    FinishCutShortClosings(nullptr, &repaired);
    FinishCutShortStores(nullptr, &repaired);
    EXPECT_EQ(FileText(outside), "kept") << j.text;
    EXPECT_FALSE(files::FileExists(own.folder() + j.name)) << j.text;
    EXPECT_EQ(FileText(own.folder() + j.name + ".damaged"), j.text);
    ASSERT_EQ(repaired.size(), 1u) << j.text;
    EXPECT_EQ(repaired[0].find(own.folder() + j.name + " ファイルに異常があります。" + own.folder() + j.name +
                               ".damaged に移しました。"),
              0u)
        << sjis::ToUtf8(repaired[0]);
    std::filesystem::remove(own.path() + "/" + j.name + ".damaged");
  }
  std::filesystem::remove(outside);
}

// A note of a visit's line names its list, and the start writes that list
// in every work folder: a note naming any other file of the work folder
// (the counters, the list of files sent) is set aside, the file untouched.
TEST_F(StoreCrashTest, ALineJournalNamingAnyFileButTheMoneyListIsSetAside) {
  ASSERT_TRUE(WriteExactFile(own.folder() + "mok.fil", "k\\k1\r\n"));
  for (const std::string name : {"chart.hed", "mok.fil", "mony2612.csv.bak", "mony26120.csv", "Mony2612.csv"}) {
    // The chart is where the store left it (none), so the note would be
    // finished by appending its line to the list it names.
    const std::string text =
        "mok pending lines 1\n4:k\\k1\n1:-\n1:-\n" + std::to_string(name.size()) + ":" + name + "\n0:\n3:x\r\n\n1:0\n";
    const std::string before = FileText(own.folder() + name), mirrored = FileText(mirror.folder() + name);
    ASSERT_TRUE(WriteExactFile(own.folder() + ".pending-lines", text));
    std::vector<std::string> repaired;
    FinishCutShortStores(nullptr, &repaired);
    EXPECT_EQ(FileText(own.folder() + name), before) << name;
    EXPECT_EQ(FileText(mirror.folder() + name), mirrored) << name;
    EXPECT_EQ(FileText(own.folder() + ".pending-lines.damaged"), text) << name;
    ASSERT_EQ(repaired.size(), 1u) << name;
    std::filesystem::remove(own.path() + "/.pending-lines.damaged");
  }
  // The money list itself is finished as before.
  const std::string text = "mok pending lines 1\n4:k\\k1\n1:-\n1:-\n12:mony2612.csv\n3:h\r\n\n3:x\r\n\n1:0\n";
  ASSERT_TRUE(WriteExactFile(own.folder() + ".pending-lines", text));
  std::vector<std::string> repaired;
  FinishCutShortStores(nullptr, &repaired);
  EXPECT_EQ(FileText(own.folder() + "mony2612.csv"), "h\r\nx\r\n");
  EXPECT_FALSE(files::FileExists(own.folder() + ".pending-lines"));
}

}  // namespace

namespace {

// ---- a mirror's chart put right at the start

// Visits stored into the own folder and two mirrors.
class MirrorCatchUpTest : public VisitStoreCrashTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(2, second.folder()));
    ASSERT_TRUE(files::ReplaceFile(second.folder() + "chart.hed", hed));
    VisitStoreCrashTest::SetUp();
    // Chart 0 with a birth date, as "送信" reads a chart.
    auto chart = BlankChart(VisitPlace(0), "P100");
    PutText(chart->header[9], "s45 3 12");
    PutRecordText(*chart, "?0000000026 12");
    ASSERT_EQ(OutputFile(nullptr, *chart), kStoreOk);
  }
  // Chart 0 with one more visit, and the store of it with its line, in a
  // child ended just before its nth write-type call (or before the write
  // `when` picks): whether it was ended there.
  bool VisitEndedBeforeWrite(int n, long points) {
    auto chart = std::make_unique<ChartBuffers>();
    if (!WithVisit(own.folder(), 0, points, *chart)) {
      ADD_FAILURE() << "chart 0 has no room for a visit";
      return false;
    }
    return write_faults::EndedBeforeWrite(n, [&] {
      ChildModals quiet;
      (void)SendFile(nullptr, *chart, VisitLine(0, points));
    });
  }
  // Every mirror holds the own folder's chart 0 and money list, and the
  // list holds each of its visits once and nothing else.
  void ExpectFoldersAgree(const std::string& when) {
    const std::string chart = FileText(own.folder() + VisitPlace(0)), list = FileText(own.folder() + kMoneyList);
    for (const std::string& folder : {mirror.folder(), second.folder()}) {
      EXPECT_EQ(FileText(folder + VisitPlace(0)), chart) << when << ": the chart in " << folder;
      EXPECT_EQ(FileText(folder + kMoneyList), list) << when << ": the money list in " << folder;
    }
    std::map<std::string, int> listed = Listed(own.folder());
    for (const std::string& line : LinesOfVisits(own.folder(), 0)) {
      EXPECT_EQ(listed[line], 1) << when << ": " << line;
      listed.erase(line);
    }
    EXPECT_TRUE(listed.empty()) << when << ": lines without a visit";
    EXPECT_FALSE(files::FileExists(Journal())) << when;
  }
  std::string Written(const std::string& folder) { return VisitPlace(0) + " のカルテを " + folder + " にも書き込みました。"; }

  TempFolder second;
};

// A visit store ended before each of its writes in turn, then a start:
// every folder's chart and money list agree, and where the store had not
// reached a mirror's chart the start's box says it was written there.
TEST_F(MirrorCatchUpTest, AStoreEndedAtEachWriteThenAStartLeavesEveryFolderAgreeing) {
  int behind[2] = {0, 0};  // crash points that left each mirror's chart behind
  int n = 1;
  for (; n < write_faults::kMaxCrashPoints; ++n) {
    const std::string when = "ended before write " + std::to_string(n);
    if (!VisitEndedBeforeWrite(n, 1000 + n)) break;
    const std::string own0 = FileText(own.folder() + VisitPlace(0));
    const bool left[2] = {FileText(mirror.folder() + VisitPlace(0)) != own0,
                          FileText(second.folder() + VisitPlace(0)) != own0};
    RecordedModals boxes;
    (void)RepairAfterCutShortStores(nullptr);
    ExpectFoldersAgree(when);
    const TempFolder* mirrors[2] = {&mirror, &second};
    for (int m = 0; m < 2; ++m) {
      behind[m] += left[m];
      const bool named = boxes.texts.find(Written(mirrors[m]->folder())) != std::string::npos;
      EXPECT_EQ(named, left[m]) << when << ": " << sjis::ToUtf8(boxes.texts);
    }
    if (left[0] || left[1]) {
      EXPECT_EQ(boxes.texts.rfind("前回は途中で終わっていたので、次のとおり直しました。", 0), 0u) << when;
    }
  }
  ASSERT_LT(n, write_faults::kMaxCrashPoints);
  std::printf("%d crash points: the first mirror left behind at %d, the second at %d\n", n - 1, behind[0], behind[1]);
  EXPECT_GT(behind[0], 0);
  EXPECT_GT(behind[1], 0);
}

// A store ended after the own chart, before the first mirror's: where that
// mirror cannot be written at the start, the second is put right all the
// same, the first is left as it is and named with the way out, and that way
// out (this PC's "送信" once the mirror is there again) brings every folder
// level.
TEST_F(MirrorCatchUpTest, AMirrorTheStartCannotWriteIsNamedWithAWayOutThatWorks) {
  const std::string firstChart = files::LinuxPath(mirror.folder() + VisitPlace(0));
  const std::string away = mirror.path() + ".away";
  struct Case {
    const char* why;
    std::function<void()> block, unblock;
    std::string told;                   // in the start's box
    std::vector<const char*> wayOut;    // the names sent, in order
  } cases[] = {
      {"the mirror cannot be read", [&] { std::filesystem::rename(mirror.path(), away); },
       [&] { std::filesystem::rename(away, mirror.path()); },
       mirror.folder() + " が読めないので、" + VisitPlace(0) + " のカルテと mony2612.csv をそこに書き込めません"
           "でした。" + mirror.folder() + " が使えるようになったら、この PC の「送信」で k100 と mony2612.csv を送"
           "って下さい。それまでは、ほかの PC で k100 を保存しないで下さい。",
       {"k100", "mony2612.csv"}},
      {"the mirror's counters are not ours",
       [&] { ASSERT_TRUE(files::ReplaceFile(mirror.folder() + "chart.hed", ChartHedText({1, 2, 1}))); }, [] {},
       mirror.folder() + "chart.hed がこの PC のものと合わないので、" + VisitPlace(0) +
           " のカルテをそこに書き込めませんでした。この PC の「送信」で chart.hed を送ってから、k100 を送って下さい。",
       {"chart.hed", "k100"}},
      {"the mirror's chart changed since", [&] { ASSERT_TRUE(WriteExactFile(firstChart, "another PC's")); }, [] {},
       mirror.folder() + VisitPlace(0) + " のカルテはこの PC のものと違い、どちらが新しいか分からないので書き換えていま"
                                          "せん。両方を見比べて、足りない変更を一方の PC で入れ直してから、その PC の「送信」"
                                          "で k100 を送って下さい。",
       {"k100"}},
  };
  long points = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto chart = std::make_unique<ChartBuffers>();
    ASSERT_TRUE(WithVisit(own.folder(), 0, ++points, *chart));
    ASSERT_TRUE(write_faults::EndedBeforeWriteWhere(
        [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == firstChart; },
        [&] {
          ChildModals quiet;
          (void)SendFile(nullptr, *chart, VisitLine(0, points));
        }));
    // The mirror's chart as the start must leave it: as it was, or as the
    // other PC changed it.
    std::string before = FileText(firstChart);
    c.block();
    if (files::FileExists(mirror.folder() + VisitPlace(0))) before = FileText(firstChart);
    {
      RecordedModals boxes;
      (void)RepairAfterCutShortStores(nullptr);
      EXPECT_NE(boxes.texts.find(files::ShownPaths(c.told)), std::string::npos) << sjis::ToUtf8(boxes.texts);
      EXPECT_NE(boxes.texts.find(Written(second.folder())), std::string::npos) << sjis::ToUtf8(boxes.texts);
    }
    EXPECT_EQ(FileText(second.folder() + VisitPlace(0)), FileText(own.folder() + VisitPlace(0)));
    EXPECT_EQ(Listed(own.folder())[VisitLine(0, points).line], 1);
    c.unblock();
    EXPECT_EQ(FileText(firstChart), before) << "the start wrote a mirror it names";
    for (const char* name : c.wayOut) EXPECT_EQ(SendNamedFile(nullptr, name), SendNamedResult::kStored) << name;
    EXPECT_EQ(FileText(firstChart), FileText(own.folder() + VisitPlace(0)));
    EXPECT_EQ(FileText(mirror.folder() + "chart.hed"), FileText(second.folder() + "chart.hed"));
    ExpectFoldersAgree(c.why);
  }
}

}  // namespace

namespace {

// ---- every PC's work kept: lines and charts stored by several PCs

// Which PC stores: its own folder first, then the other two.
class SeveralPcsTest : public MirrorCatchUpTest {
protected:
  void BeThePc(const TempFolder& a, const TempFolder& b, const TempFolder& c) {
    ASSERT_TRUE(settings.SetWorkFolder(0, a.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(1, b.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(2, c.folder()));
  }
  void BeA() { BeThePc(own, mirror, second); }
  void BeB() { BeThePc(mirror, own, second); }
  // A visit of chart c stored by the PC whose folder is first; its line.
  std::string StoreVisit(int c, long points) {
    auto chart = std::make_unique<ChartBuffers>();
    if (!WithVisit(Settings.wpath[0], c, points, *chart)) {
      ADD_FAILURE() << "chart " << c << " has no room";
      return std::string();
    }
    EXPECT_EQ(SendFile(nullptr, *chart, VisitLine(c, points)), kStoreOk);
    return VisitLine(c, points).line;
  }
  // Every folder's list holds each line as often as `lines` does, and no
  // other; none ends with 0x1A.
  void ExpectEveryListHolds(const std::vector<std::string>& lines, const std::string& when) {
    std::map<std::string, int> expected;
    for (const std::string& line : lines) ++expected[line];
    for (const TempFolder* f : {&own, &mirror, &second}) {
      const std::string text = FileText(f->folder() + kMoneyList);
      EXPECT_FALSE(!text.empty() && text.back() == kEofByte) << when << ": " << f->folder();
      EXPECT_EQ(Listed(f->folder()), expected) << when << ": the list in " << f->folder();
    }
  }
};

// B's folder away while A stores (two visits among them with equal lines),
// then back: B's first store keeps A's lines, every list gets every line
// once, and A's next store brings B's charts level. A "送信" of the list
// from B after another outage keeps what A stored meanwhile.
TEST_F(SeveralPcsTest, AFolderThatWasAwayGetsEveryLineAndChartBack) {
  RecordedModals boxes;
  const std::string away = mirror.path() + ".away";
  std::vector<std::string> lines;
  BeA();
  std::filesystem::rename(mirror.path(), away);
  for (int c = 1; c <= 3; ++c) lines.push_back(StoreVisit(c, 600 + c));
  lines.push_back(StoreVisit(4, 700));
  lines.push_back(StoreVisit(4, 700));  // a second visit with an equal line
  EXPECT_NE(boxes.texts.find(mirror.folder() + kMoneyList + " ファイルに書き込めません。"), std::string::npos);
  std::filesystem::rename(away, mirror.path());

  BeB();
  lines.push_back(StoreVisit(5, 800));
  ExpectEveryListHolds(lines, "B's first store after it was back");
  (void)RepairAfterCutShortStores(nullptr);  // B's start
  ExpectEveryListHolds(lines, "B's start");

  BeA();
  lines.push_back(StoreVisit(6, 900));
  ExpectEveryListHolds(lines, "A's next store");
  for (int c = 1; c <= 6; ++c)
    EXPECT_EQ(FileText(mirror.folder() + VisitPlace(c)), FileText(own.folder() + VisitPlace(c))) << c;
  EXPECT_FALSE(files::FileExists(Journal()));

  // Away again while A stores; B sends its list once it is back.
  std::filesystem::rename(mirror.path(), away);
  lines.push_back(StoreVisit(7, 1000));
  std::filesystem::rename(away, mirror.path());
  BeB();
  EXPECT_EQ(SendNamedFile(nullptr, kMoneyList), SendNamedResult::kStored);
  ExpectEveryListHolds(lines, "B's \"送信\" of the list");
  BeA();
}

// The write gate that holds a store at its nth write until the parent lets
// it go on: stop points for two PCs storing at once.
struct StopPoint {
  int at = 0, calls = 0, tell = -1, wait = -1;
};
StopPoint& TheStop() {
  static StopPoint stop;
  return stop;
}
bool StopGate(const char*, const std::string&) {
  StopPoint& s = TheStop();
  if (++s.calls == s.at) {
    char byte = 'P';
    if (::write(s.tell, &byte, 1) != 1 || ::read(s.wait, &byte, 1) != 1) ::_exit(3);
  }
  return true;
}

// Whether any process holds the lock of a folder's money list.
bool ListLockHeld(const std::string& folder) {
  int fd = ::open(files::LinuxPath(folder + ".money-list.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

// A's visit store held at each of its writes in turn while B stores a
// visit of its own: every line of both is in every list once. Where A
// holds a list's lock at the stop, B's store waits for it (A goes on first).
TEST_F(SeveralPcsTest, TwoPcsStoringAtOnceKeepEachOthersLines) {
  std::vector<std::string> lines;
  int n = 1, waited = 0;
  for (; n < write_faults::kMaxCrashPoints; ++n) {
    const std::string when = "A held at write " + std::to_string(n);
    BeA();
    auto chart = std::make_unique<ChartBuffers>();
    ASSERT_TRUE(WithVisit(own.folder(), 10, 10000 + n, *chart)) << when;
    int release[2];
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    Child a([&](int fd) {
      TheStop() = StopPoint{n, 0, fd, release[0]};
      files::SetWriteGate(StopGate);
      (void)SendFile(nullptr, *chart, VisitLine(10, 10000 + n));
      files::SetWriteGate(nullptr);
      Tell(fd, "D");
    });
    ASSERT_TRUE(a.Started());
    const bool stopped = a.WaitFor('P');
    RecordedModals boxes;
    if (stopped) {
      bool aHoldsALock = ListLockHeld(own.folder()) || ListLockHeld(mirror.folder()) || ListLockHeld(second.folder());
      if (aHoldsALock) {
        ++waited;
        ASSERT_EQ(::write(release[1], "g", 1), 1);
      }
      BeB();
      lines.push_back(StoreVisit(20, 20000 + n));
      if (!aHoldsALock) {
        ASSERT_EQ(::write(release[1], "g", 1), 1);
      }
    }
    ::close(release[0]);
    ::close(release[1]);
    int status = a.Reap();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << when;
    lines.push_back(VisitLine(10, 10000 + n).line);
    BeA();
    ExpectEveryListHolds(lines, when);
    if (!stopped) break;
  }
  ASSERT_LT(n, write_faults::kMaxCrashPoints);
  std::printf("%d stop points, %d of them inside a list's lock\n", n - 1, waited);
  EXPECT_GT(waited, 0);
}

// A store of a chart that is no visit's (a registration edit, a visit
// deleted, a text written over by 強制書込み) ended before each of its
// writes, then A's start and B's store of a visit of that chart, in both
// orders: every folder holds the newest chart, with A's change (where A's
// own folder got it) and B's visit, or a box names the chart and what to do.
TEST_F(SeveralPcsTest, AChartStoreCutAtEachWriteIsNeverLostToAnotherPcsStore) {
  const std::string place = VisitPlace(30);
  BeA();
  (void)StoreVisit(30, 3001);
  (void)StoreVisit(30, 3002);
  const std::string base = FileText(own.folder() + place);
  struct Change {
    const char* what;
    std::function<void(ChartBuffers&)> make;
    std::string mark;  // what the changed chart holds and the old one not
    bool inRecord;
  } changes[] = {
      {"a registration edit", [](ChartBuffers& c) { PutText(c.header[12], "03-1234-5678"); }, "03-1234-5678", false},
      {"a visit deleted",
       [](ChartBuffers& c) {
         std::string text(c.recordText, strnlen(c.recordText, kRecordTextSize));
         size_t second = text.find("!", text.find("#r0:3001"));
         PutRecordText(c, text.substr(0, second) + std::string(1, kEofByte));
       },
       "", true},
      {"強制書込み", [](ChartBuffers& c) { PutRecordText(c, "?0000000026 12!5 9 0 #r0:3333#l3333?00100002"); },
       "#r0:3333", true},
  };
  int told = 0, level = 0;
  for (const Change& change : changes) {
    for (bool startFirst : {true, false}) {
      int n = 1;
      for (; n < write_faults::kMaxCrashPoints; ++n) {
        const std::string when = std::string(change.what) + (startFirst ? ", start first" : ", B first") +
                                 ", ended before write " + std::to_string(n);
        BeA();
        for (const TempFolder* f : {&own, &mirror, &second}) ASSERT_TRUE(files::ReplaceFile(f->folder() + place, base));
        for (const TempFolder* f : {&own, &mirror}) std::filesystem::remove(f->path() + "/.pending-lines");
        auto chart = std::make_unique<ChartBuffers>();
        ASSERT_EQ(ParseChartFile(base, *chart), ChartSection::None);
        change.make(*chart);
        const std::string changed = FormatChartFile(*chart);
        const bool ended = write_faults::EndedBeforeWrite(n, [&] {
          ChildModals quiet;
          (void)SendFile(nullptr, *chart);
        });
        const bool aGotIt = FileText(own.folder() + place) == changed;
        RecordedModals boxes;
        auto start = [&] { (void)RepairAfterCutShortStores(nullptr); };
        auto bStores = [&] {
          BeB();
          (void)StoreVisit(30, 4000 + n);
          BeA();
        };
        if (startFirst) {
          start();
          bStores();
        } else {
          bStores();
          start();
        }
        const std::string newest = FileText(own.folder() + place);
        bool same = true;
        for (const TempFolder* f : {&mirror, &second}) same = same && FileText(f->folder() + place) == newest;
        const bool bVisit = newest.find("#r0:" + std::to_string(4000 + n)) != std::string::npos ||
                            FileText(mirror.folder() + place).find("#r0:" + std::to_string(4000 + n)) != std::string::npos;
        const bool aChange = change.mark.empty() ? newest.find("#r0:3002") == std::string::npos
                                                 : newest.find(change.mark) != std::string::npos;
        const bool named = boxes.texts.find(files::ShownPaths(place)) != std::string::npos ||
                           boxes.texts.find("k130") != std::string::npos;
        if (same && bVisit && (!aGotIt || aChange)) {
          ++level;
        } else {
          EXPECT_TRUE(named) << when << ": no box names the chart\n" << sjis::ToUtf8(boxes.texts);
          EXPECT_TRUE(boxes.texts.find("送って下さい") != std::string::npos ||
                      boxes.texts.find("入れて下さい") != std::string::npos)
              << when << ": no way out\n" << sjis::ToUtf8(boxes.texts);
          ++told;
          if (std::getenv("STORE_CRASH_DEBUG")) std::printf("%s:\n%s", when.c_str(), sjis::ToUtf8(boxes.texts).c_str());
        }
        if (!ended) break;
      }
      ASSERT_LT(n, write_faults::kMaxCrashPoints);
    }
  }
  std::printf("cut chart stores: %d left every folder with the newest chart, %d named to the clerk\n", level, told);
  EXPECT_GT(level, 0);
  EXPECT_GT(told, 0);
}

}  // namespace

namespace {

// ---- the money list whatever a folder's ids file says and however it locks

// Whose store: its own folder first, then the others; and its chart.
struct Pc {
  const TempFolder *a, *b, *c;
  int chart;
};

class ListPcsTest : public SeveralPcsTest {
public:
  void SetPc(const Pc& pc) { BeThePc(*pc.a, *pc.b, *pc.c); }
};

std::string IdsPath(const TempFolder& f) { return f.folder() + "mony2612.ids"; }

// Whether a box names the folder's ids file as the reason its list was left out.
bool NamesIds(const std::string& texts, const TempFolder& f) {
  return texts.find(IdsPath(f) + " ファイル") != std::string::npos;
}

// Removes the month's list and ids from every folder, for a case of its own.
void NoListAnywhere(std::initializer_list<const TempFolder*> folders) {
  for (const TempFolder* f : folders) {
    std::filesystem::remove(f->path() + "/mony2612.csv");
    std::filesystem::remove(f->path() + "/mony2612.ids");
  }
}

// A folder's ids file missing, unreadable, empty, zero-filled, naming two
// lines by one id, or removed by another PC's month change between this
// PC's reads of it: after B's store, B's start, B's "送信" and A's next
// store, every line any PC stored stands once in every list that took part,
// and a list left out is named by its ids file and left as it was.
TEST_F(ListPcsTest, EveryLineOnceWhateverAFoldersIdsFileSays) {
  enum class Trouble { kMissing, kUnreadable, kEmpty, kZeroFilled, kOneIdTwice, kMonthChangeBetweenReads };
  struct Case {
    const char* what;
    Trouble trouble;
    bool leftOut;  // the folder is left out and named until the clerk's way out
  } cases[] = {
      {"missing", Trouble::kMissing, false},
      {"unreadable", Trouble::kUnreadable, true},
      {"empty", Trouble::kEmpty, false},
      {"zero-filled", Trouble::kZeroFilled, true},
      {"naming two lines by one id", Trouble::kOneIdTwice, false},
      {"removed between the reads", Trouble::kMonthChangeBetweenReads, false},
  };
  const TempFolder* folders[] = {&own, &mirror, &second};
  int c = 40;
  for (const Case& k : cases) {
    for (const TempFolder* f : folders) {
      const std::string when = std::string(k.what) + " in " + f->folder();
      SCOPED_TRACE(when);
      NoListAnywhere({&own, &mirror, &second});
      std::vector<std::string> lines;
      BeA();
      lines.push_back(StoreVisit(c, 100));
      lines.push_back(StoreVisit(c, 100));  // a second visit with an equal line
      lines.push_back(StoreVisit(c, 101));
      BeB();
      lines.push_back(StoreVisit(c + 1, 102));
      ExpectEveryListHolds(lines, when + ": before");
      const std::string ids = files::LinuxPath(IdsPath(*f));
      const std::string listBefore = FileText(f->folder() + kMoneyList);
      std::string idsText = FileText(IdsPath(*f));
      switch (k.trouble) {
        case Trouble::kMissing: std::filesystem::remove(ids); break;
        case Trouble::kUnreadable:
          std::filesystem::remove(ids);
          std::filesystem::create_directory(ids);
          break;
        case Trouble::kEmpty: ASSERT_TRUE(WriteExactFile(ids, "")); break;
        case Trouble::kZeroFilled: ASSERT_TRUE(WriteExactFile(ids, std::string(idsText.size(), '\0'))); break;
        case Trouble::kOneIdTwice: {
          // The third line gets the first line's id: the file names two
          // lines by one id. So in this folder and the ones after it (in
          // the own folder, in all three: no folder names the third line
          // by its own id).
          bool from = false;
          for (const TempFolder* g : folders) {
            from = from || g == f;
            if (!from) continue;
            const std::string text = FileText(IdsPath(*g));
            ASSERT_GE(text.size(), 3 * 18u);
            size_t third = text.find("\r\n", text.find("\r\n") + 2) + 2;
            ASSERT_TRUE(WriteExactFile(files::LinuxPath(IdsPath(*g)),
                                       text.substr(0, third) + text.substr(0, 16) + text.substr(third + 16)));
          }
          break;
        }
        case Trouble::kMonthChangeBetweenReads: {
          // The ids file goes at B's first write of a list, after B read
          // every folder and before it reads them again under their locks.
          static std::string gone;
          gone = ids;
          files::SetWriteGate([](const char*, const std::string& path) {
            if (path.find("mony2612") == std::string::npos) return true;
            std::filesystem::remove(gone);
            files::SetWriteGate(nullptr);
            return true;
          });
          break;
        }
      }
      RecordedModals boxes;
      BeB();
      lines.push_back(StoreVisit(c + 1, 103));
      files::SetWriteGate(nullptr);
      // B's own list left out: B's line waits in B's journal, in no list.
      const bool ownOut = k.leftOut && f == &mirror;
      const auto expectLevel = [&](const std::string& after, bool named) {
        if (!k.leftOut) {
          ExpectEveryListHolds(lines, when + ": " + after);
          EXPECT_FALSE(NamesIds(boxes.texts, *f)) << after << ": " << sjis::ToUtf8(boxes.texts);
          return;
        }
        EXPECT_EQ(NamesIds(boxes.texts, *f), named) << after << ": " << sjis::ToUtf8(boxes.texts);
        EXPECT_EQ(FileText(f->folder() + kMoneyList), listBefore) << after << ": the list left out was written";
        std::map<std::string, int> expected;
        for (size_t i = 0; i + (ownOut ? 1 : 0) < lines.size(); ++i) ++expected[lines[i]];
        for (const TempFolder* other : folders)
          if (other != f) {
            EXPECT_EQ(Listed(other->folder()), expected) << after << ": " << other->folder();
          }
      };
      expectLevel("B's store", true);
      boxes.texts.clear();
      (void)RepairAfterCutShortStores(nullptr);  // B's start: B's journal holds a line only when its own was left out
      expectLevel("B's start", ownOut);
      boxes.texts.clear();
      EXPECT_EQ(SendNamedFile(nullptr, kMoneyList), ownOut ? SendNamedResult::kNotStored : SendNamedResult::kStored);
      expectLevel("B's \"送信\"", true);
      // The way out the box gives: the file readable again, or removed.
      if (k.leftOut) std::filesystem::remove_all(ids);
      (void)RepairAfterCutShortStores(nullptr);
      EXPECT_FALSE(files::FileExists(Journal()));
      BeA();
      lines.push_back(StoreVisit(c, 104));
      ExpectEveryListHolds(lines, when + ": A's store after the way out");
      BeB();
      EXPECT_EQ(SendNamedFile(nullptr, kMoneyList), SendNamedResult::kStored);
      ExpectEveryListHolds(lines, when + ": B's \"送信\" after the way out");
      c += 2;
    }
  }
}

// Old lists without ids that had drifted apart (a copy over a mirror that
// failed): lines up to where they part are one each, and two equal lines
// after it, one in each, are two visits. A third list that holds the
// second's copy adds nothing; a list away at the first store and back
// later holds nothing the others lack.
TEST_F(ListPcsTest, DriftedOldListsWithoutIdsKeepEveryVisitsLine) {
  const std::string p1 = VisitLine(60, 1).line, p2 = VisitLine(61, 2).line, x = VisitLine(62, 3).line,
                    y = VisitLine(63, 4).line, t = VisitLine(64, 5).line;
  struct Case {
    const char* what;
    std::vector<std::string> own, mirror, second;
    std::vector<std::string> expected;
  } cases[] = {
      {"the same line after the parting, in each", {p1, p2, x, t}, {p1, p2, t}, {p1, p2, x, t}, {p1, p2, x, t, t}},
      {"the same line first after the parting", {p1, t, x}, {p1, y, t}, {p1, y, t}, {p1, t, x, y, t}},
      {"one list a copy of the other with more", {p1, p2, t}, {p1, p2, t, y}, {p1, p2}, {p1, p2, t, y}},
      {"equal lines before the parting", {p1, p1, x}, {p1, p1}, {p1, p1, x}, {p1, p1, x}},
  };
  long points = 6100;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NoListAnywhere({&own, &mirror, &second});
    const auto write = [](const TempFolder& f, const std::vector<std::string>& lines) {
      std::string text = kMoneyHeading;
      for (const std::string& line : lines) text += line;
      ASSERT_TRUE(WriteExactFile(files::LinuxPath(f.folder() + kMoneyList), text));
    };
    write(own, k.own);
    write(mirror, k.mirror);
    write(second, k.second);
    // The second folder away at the first store with ids, back for the next.
    const std::string away = second.path() + ".away";
    std::filesystem::rename(second.path(), away);
    std::vector<std::string> lines = k.expected;
    RecordedModals boxes;
    BeA();
    lines.push_back(StoreVisit(65, ++points));
    std::filesystem::rename(away, second.path());
    BeB();
    lines.push_back(StoreVisit(66, ++points));
    ExpectEveryListHolds(lines, "after the second folder was back");
    EXPECT_EQ(SendNamedFile(nullptr, kMoneyList), SendNamedResult::kStored);
    ExpectEveryListHolds(lines, "after B's \"送信\"");
  }
}

// A PC's visit store in a child, held at its nth write until released
// (never held when n is 0).
class HeldStore {
public:
  HeldStore(ListPcsTest& test, const Pc& pc, int n, long points) : line_(VisitLine(pc.chart, points).line) {
    if (::pipe2(release_, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    child_ = std::make_unique<Child>([&test, pc, n, points, this](int fd) {
      test.SetPc(pc);
      auto chart = std::make_unique<ChartBuffers>();
      if (!WithVisit(Settings.wpath[0], pc.chart, points, *chart)) ::_exit(2);
      TheStop() = StopPoint{n, 0, fd, release_[0]};
      files::SetWriteGate(StopGate);
      if (SendFile(nullptr, *chart, VisitLine(pc.chart, points)) != kStoreOk) ::_exit(4);
      files::SetWriteGate(nullptr);
      Tell(fd, "D");
    });
    held_ = child_->Started() && child_->WaitFor('P');
  }
  ~HeldStore() {
    ::close(release_[0]);
    ::close(release_[1]);
  }
  bool held() const { return held_; }
  // Lets it go on and waits for its end: whether it stored.
  bool Finish() {
    if (held_ && ::write(release_[1], "g", 1) != 1) return false;
    int status = child_->Reap();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  const std::string& line() const { return line_; }

private:
  std::string line_;
  int release_[2] = {-1, -1};
  std::unique_ptr<Child> child_;
  bool held_ = false;
};

// A folder where no lock between PCs can be had, as on a share that does
// not lock: its lock file cannot even be opened.
void NoLockIn(const TempFolder& f) { std::filesystem::create_directory(f.path() + "/.money-list.lock"); }

// Two and three PCs storing at once in folders that do not lock: A's store
// held at each of its writes in turn (and C's at another) while B stores,
// then let go: no line doubled or lost in any list, round after round, and
// B is told once which folders do not lock.
TEST_F(ListPcsTest, PcsStoringAtOnceWhereNoFolderLocksKeepEveryLineOnce) {
  for (const TempFolder* f : {&own, &mirror, &second}) NoLockIn(*f);
  const Pc a{&own, &mirror, &second, 70}, b{&mirror, &second, &own, 71}, c{&second, &own, &mirror, 72};
  std::vector<std::string> lines;
  RecordedModals boxes;
  int rounds = 0;
  long points = 7000;
  for (bool threePcs : {false, true}) {
    for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
      const std::string when = std::string(threePcs ? "three" : "two") + " PCs, A held at write " + std::to_string(n);
      HeldStore heldA(*this, a, n, ++points);
      std::unique_ptr<HeldStore> heldC;
      if (threePcs) heldC = std::make_unique<HeldStore>(*this, c, (n * 5) % 11 + 1, ++points);
      SetPc(b);
      lines.push_back(StoreVisit(b.chart, ++points));
      if (heldC) {
        ASSERT_TRUE(heldC->Finish()) << when;
        lines.push_back(heldC->line());
      }
      const bool held = heldA.held();
      ASSERT_TRUE(heldA.Finish()) << when;
      lines.push_back(heldA.line());
      ++rounds;
      ExpectEveryListHolds(lines, when);
      if (::testing::Test::HasFailure() || !held) break;
    }
  }
  std::printf("%d rounds, %zu lines, each once in every list\n", rounds, lines.size());
  const std::string told = "は PC の間でファイルをロックできない共有です。";
  EXPECT_EQ(boxes.texts.find(told), boxes.texts.rfind(told)) << sjis::ToUtf8(boxes.texts);
  const size_t at = boxes.texts.find(told);
  ASSERT_NE(at, std::string::npos);
  const std::string named = boxes.texts.substr(0, at);
  for (const TempFolder* f : {&own, &mirror, &second}) EXPECT_NE(named.find(f->folder()), std::string::npos);
  BeA();
}

// Another PC stopped while it holds a folder's list (a network gone
// mid-write, a PC suspended): the store does not wait past its bound (here
// one try), names that folder, and the line reaches it at the next store
// once the other PC lets go. The own folder held: the line waits in the
// journal and goes into every list at the next store.
TEST_F(ListPcsTest, AFolderHeldByAStoppedPcIsNamedAndCaughtUpAtTheNextStore) {
  struct OneTry {
    OneTry() { SetSharedListLockWait(0); }
    ~OneTry() { SetSharedListLockWait(5000); }
  } oneTry;
  long points = 8000;
  for (const TempFolder* held : {&mirror, &own}) {
    SCOPED_TRACE(held->folder());
    NoListAnywhere({&own, &mirror, &second});
    BeA();
    std::vector<std::string> lines{StoreVisit(80, ++points)};
    int fd = ::open((held->path() + "/.money-list.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // the stopped PC's lock
    RecordedModals boxes;
    const std::string line = StoreVisit(80, ++points);
    lines.push_back(line);
    EXPECT_NE(boxes.texts.find(held->folder() + kMoneyList + " はほかの PC が使ったまま空かないので"), std::string::npos)
        << sjis::ToUtf8(boxes.texts);
    EXPECT_EQ(Listed(held->folder())[line], 0);
    if (held != &own) {
      EXPECT_EQ(Listed(own.folder())[line], 1);
      EXPECT_EQ(Listed(second.folder())[line], 1);
    }
    ::close(fd);  // the other PC goes on
    lines.push_back(StoreVisit(80, ++points));
    ExpectEveryListHolds(lines, "the next store");
    EXPECT_FALSE(files::FileExists(Journal()));
  }
}

// A store that ended with a mirror away, caught up at the next start after
// another PC's: the start's box says what it wrote, and not that this PC's
// last run ended midway.
TEST_F(ListPcsTest, TheStartAfterAStoreThatEndedDoesNotSayTheRunWasCutShort) {
  BeA();
  const std::string away = mirror.path() + ".away";
  std::filesystem::rename(mirror.path(), away);
  {
    RecordedModals quiet;
    (void)StoreVisit(81, 8101);
  }
  std::filesystem::rename(away, mirror.path());
  BeB();
  (void)RepairAfterCutShortStores(nullptr);  // another PC's start
  BeA();
  RecordedModals boxes;
  (void)RepairAfterCutShortStores(nullptr);
  EXPECT_EQ(boxes.texts.rfind("前回の保存で書き込めなかったところを、次のとおり直しました。\n" + VisitPlace(81) +
                                  " のカルテを " + mirror.folder() + " にも書き込みました。",
                              0),
            0u)
      << sjis::ToUtf8(boxes.texts);
  EXPECT_EQ(boxes.texts.find("前回は途中で終わっていたので"), std::string::npos);
}

}  // namespace
