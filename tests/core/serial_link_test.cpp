// The receive link over a pseudo-terminal pair: the test is the sending
// machine at the master, the link opens the slave as its port. Every wait is
// for an event (the answer on the line, the link back at idle), never a
// guessed time.
#include "core/serial_link.h"

#include "core/chart_hed.h"
#include "core/received_list.h"
#include "core/reference_tables.h"
#include "core/serial_frame.h"
#include "core/serial_store.h"
#include "platform/files.h"
#include "platform/pseudo_terminal.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Long enough for the slowest machine; reached only when the link is broken.
constexpr auto kPatience = 30s;

constexpr int kCategories = 12;  // "a" to "l"

std::string Hed(long kCounter) {
  std::vector<long> counters(kCategories, 1);
  counters['k' - 'a'] = kCounter;
  return ChartHedText(counters);
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(entry.path().string(), bytes));
    all[entry.path().string()] = bytes;
  }
  return all;
}

class SerialLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(pty.IsOpen());
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ChartHedLastLine = 26 + kCategories;
    ASSERT_TRUE(files::ReplaceFile(own.folder() + "chart.hed", Hed(123)));
    ClearReceivedList();
    ASSERT_EQ(link.Open(pty.SlavePath()), SerialReceiver::Start::kRunning);
  }
  void TearDown() override {
    link.Stop();
    ClearReceivedList();
  }

  std::string Answer() {
    std::string answer;
    EXPECT_TRUE(pty.ReadExactly(2, answer, kPatience)) << "no answer on the line";
    return answer;
  }

  // The handshake; gives the counter sum the link answered.
  std::string Handshake() {
    EXPECT_TRUE(pty.Write("abc"));
    return Answer();
  }

  // One whole transmission after the handshake; gives the link's answer once
  // it is back waiting for a sender.
  std::string Transmit(const std::string& data, long count) {
    unsigned long before = link.Handled();
    Handshake();
    EXPECT_TRUE(pty.Write(data + kFrameEnd + TwoByteNumber(count)));
    std::string answer = Answer();
    EXPECT_TRUE(link.WaitForHandled(before, kPatience));
    return answer;
  }

  // Bytes that are no transmission; returns once the link has dropped them.
  void SendAndWaitForIdle(const std::string& bytes) {
    unsigned long before = link.Handled();
    EXPECT_TRUE(pty.Write(bytes));
    EXPECT_TRUE(link.WaitForHandled(before, kPatience));
  }

  std::string Read(const std::string& name) {
    std::string text;
    return files::ReadFile(own.folder() + name, text) ? text : std::string("(missing)");
  }

  ScopedSettings settings;
  TempFolder own;
  PseudoTerminal pty;
  ScopedModals modals;
  SerialReceiver link;
};

TEST_F(SerialLinkTest, TheHandshakeIsAnsweredWithTheCounterSumOrFF00WithoutChartHed) {
  // Eleven counters count (the last category's is not in the sum): 10 x 1 + 123.
  EXPECT_EQ(Handshake(), TwoByteNumber(133));
  // The sender may also stop after the handshake: the link waits for data.
  link.Stop();
  ASSERT_TRUE(files::DeleteFile(own.folder() + "chart.hed"));
  ASSERT_EQ(link.Open(pty.SlavePath()), SerialReceiver::Start::kRunning);
  EXPECT_EQ(Handshake(), std::string("\xFF\x00", 2));
}

TEST_F(SerialLinkTest, ANewChartIsStoredWithoutItsHashAndItsCounterRaised) {
  std::string chart = ChartFileText("k\\k123(2405k7)#", "?00000000 6 6\x04");
  std::string data = chart.substr(0, chart.size() - 1);  // as a sender reads it: up to its end mark
  EXPECT_EQ(Transmit(data, static_cast<long>(data.size())), TwoByteNumber(static_cast<long>(data.size())));
  EXPECT_EQ(Read("k/k123"), ChartFileText("k\\k123(2405k7)", "?00000000 6 6\x04"));
  EXPECT_EQ(Read("chart.hed"), Hed(124));
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k123新"}));
  // The next handshake answers the raised sum.
  EXPECT_EQ(Handshake(), TwoByteNumber(134));
}

// A chart that is not kept is never answered with the sender's own count,
// which would tell the sender it was delivered.
TEST_F(SerialLinkTest, ANewChartNeverReplacesAChartOfItsNumberAndNeedsItsCounter) {
  ASSERT_TRUE(files::MakeFolder(own.folder() + "k"));
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "k/k7", "the chart of another patient"));
  std::string taken = ChartFileText("k\\k7#", "?00000000 6 6\x04");
  EXPECT_EQ(Transmit(taken, static_cast<long>(taken.size())), TwoByteNumber(kRefusedAnswer));
  EXPECT_EQ(Read("k/k7"), "the chart of another patient");
  EXPECT_EQ(Read("chart.hed"), Hed(123));

  // Without chart.hed no counter can be raised, and the chart is not kept.
  ASSERT_TRUE(files::DeleteFile(own.folder() + "chart.hed"));
  std::string fresh = ChartFileText("k\\k8#", "?00000000 6 6\x04");
  EXPECT_EQ(Transmit(fresh, static_cast<long>(fresh.size())), TwoByteNumber(kRefusedAnswer));
  EXPECT_EQ(Read("k/k8"), "(missing)");
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k7番号重複", "k\\k8 ファイルは"}));
}

TEST_F(SerialLinkTest, AChartIsStoredAsSentAndAWrongCountStoresNothing) {
  std::string chart = ChartFileText("k\\k5", "?00000000 6 6\x04" + std::string(900, ' '));
  long size = static_cast<long>(chart.size());  // sent with its own end mark
  auto before = Snapshot(own.path());
  EXPECT_EQ(Transmit(chart, size - 1), TwoByteNumber(size));
  EXPECT_EQ(Snapshot(own.path()), before);
  EXPECT_TRUE(ReceivedEntries().empty());

  EXPECT_EQ(Transmit(chart, size), TwoByteNumber(size));
  EXPECT_EQ(Read("k/k5"), chart);
  EXPECT_EQ(Read("chart.hed"), Hed(123));
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k5"}));
}

TEST_F(SerialLinkTest, AClosingMarkIsAppendedToTheOwnChartOnly) {
  std::string chart = ChartFileText("k\\k5", "?00000000 6 6\x04");
  ASSERT_TRUE(files::MakeFolder(own.folder() + "k"));
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "k/k5", chart));
  std::string closing = "xsimek\\k5\r\n";
  EXPECT_EQ(Transmit(closing, static_cast<long>(closing.size())), TwoByteNumber(static_cast<long>(closing.size())));
  EXPECT_EQ(Read("k/k5"), chart + "*");
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k5〆"}));

  // A chart that is not here is not made by its closing mark.
  std::string missing = "xsimek\\k6\r\n";
  EXPECT_EQ(Transmit(missing, static_cast<long>(missing.size())), TwoByteNumber(kRefusedAnswer));
  EXPECT_EQ(Read("k/k6"), "(missing)");
  ASSERT_EQ(ReceivedEntries().size(), 2u);
  EXPECT_NE(ReceivedEntries().back(), "k\\k6〆");
}

TEST_F(SerialLinkTest, APlaceOtherThanLetterBackslashLetterNumberIsRefused) {
  const char* places[] = {"..\\escaped", "k\\..\\k1", "k\\k1\\x", "C:\\k\\k1", "k\\j1", "k\\k12a", "z\\z1", "k\\k12345"};
  auto before = Snapshot(own.path());
  for (const char* place : places) {
    std::string chart = ChartFileText(place, "?00000000 6 6\x04");
    EXPECT_EQ(Transmit(chart, static_cast<long>(chart.size())), TwoByteNumber(kRefusedAnswer)) << place;
    std::string closing = std::string("xsime") + place + "\r\n";
    EXPECT_EQ(Transmit(closing, static_cast<long>(closing.size())), TwoByteNumber(kRefusedAnswer)) << place;
  }
  EXPECT_EQ(Snapshot(own.path()), before);
  ASSERT_EQ(ReceivedEntries().size(), 16u);
  EXPECT_EQ(ReceivedEntries()[0], "..\\escaped ファ");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(own.path()).parent_path() / "escaped"));
}

TEST_F(SerialLinkTest, AChartThatDoesNotReadBackIsNotStored) {
  std::string broken = "k\\k5\r\nno sections\r\n";
  auto before = Snapshot(own.path());
  EXPECT_EQ(Transmit(broken, static_cast<long>(broken.size())), TwoByteNumber(kRefusedAnswer));
  EXPECT_EQ(Snapshot(own.path()), before);
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k5 ファイルは"}));
}

TEST_F(SerialLinkTest, GarbageAndACutTransmissionLeaveTheLinkIdleAndTheFolderAsItWas) {
  auto before = Snapshot(own.path());
  SendAndWaitForIdle(GarbageBytes(300, 7));
  SendAndWaitForIdle("ab");  // a handshake that never ends
  EXPECT_FALSE(pty.HasInput());

  // Cut midway: the line falls silent before the count.
  unsigned long handled = link.Handled();
  EXPECT_EQ(Handshake(), TwoByteNumber(133));
  std::string chart = ChartFileText("k\\k9#", "?00000000 6 6\x04");
  EXPECT_TRUE(pty.Write(chart.substr(0, chart.size() / 2)));
  EXPECT_TRUE(link.WaitForHandled(handled, kPatience));
  EXPECT_FALSE(pty.HasInput());  // no answer to a cut transmission
  EXPECT_EQ(Snapshot(own.path()), before);
  EXPECT_TRUE(ReceivedEntries().empty());

  // Idle again: the next sender is answered and stored.
  std::string whole = ChartFileText("k\\k9", "?00000000 6 6\x04");
  Transmit(whole, static_cast<long>(whole.size()));
  EXPECT_EQ(Read("k/k9"), whole);
}

TEST_F(SerialLinkTest, StoppingEndsAWaitForDataInProgress) {
  EXPECT_EQ(Handshake(), TwoByteNumber(133));
  link.Stop();
  EXPECT_FALSE(link.Running());
  link.Stop();  // a second stop has nothing to do
}

TEST(SerialLinkStart, APortThatCannotBeOpenedIsReported) {
  SerialReceiver link;
  EXPECT_EQ(link.Open("/nonexistent/tty"), SerialReceiver::Start::kPortNotOpened);
  EXPECT_FALSE(link.Running());
  EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath("com12"), "/dev/ttyS11");
  EXPECT_EQ(SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

}  // namespace
