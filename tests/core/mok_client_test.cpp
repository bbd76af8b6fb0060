// The main client: greeting, the list of files that reached this PC, and the
// reminders shown when they fall due.
#include "core/mok_client.h"

#include "core/received_list.h"
#include "core/reminder_list.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/recording_dc.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A reminder is an eight-digit key of month, day, hour and minute, then its text in a fixed width:
// 06100930 is 10 June, 9:30. resize pads a short text with spaces and would cut a long one, so
// every entry has the same length.
std::string Entry(const std::string& key, const std::string& text) {
  std::string t = text;
  t.resize(kReminderTextWidth, ' ');
  return key + t;
}

// The file is a header line, the count right-aligned in four characters, then the entries with
// nothing between them. Two entries give "   2" after the header.
std::string SecretryWith(const std::vector<std::string>& entries) {
  char count[8];
  std::snprintf(count, sizeof count, "%4d", static_cast<int>(entries.size()));
  std::string file = std::string("secretry\r\n") + count;
  for (const std::string& e : entries) file += e;
  return file;
}

class MainClientWindow : public ::testing::Test {
protected:
  // Manual timers make a tick happen only when a test calls FireTimer. The work folder is a
  // temporary one, and a displayrate of 2 halves the font heights that the tests expect.
  void SetUp() override {
    SetTimersManual(true);
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    Settings.displayrate = 2;
  }
  void TearDown() override { SetTimersManual(false); }

  // A file that cannot be read gives a text no real file here holds, so a comparison fails visibly
  // instead of matching an empty file.
  std::string Read(const std::string& name) {
    std::string text;
    return files::ReadFile(own.folder() + name, text) ? text : std::string("(missing)");
  }
  void Put(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::ReplaceFile(own.folder() + name, text));
  }

  // A client that has had its first paint (which reads the reminders and
  // starts the timer).
  std::unique_ptr<MokClient> PaintedClient() {
    auto client = std::make_unique<MokClient>(nullptr, "");
    Paint(*client);
    return client;
  }

  // Paints the client and gives the texts drawn.
  std::vector<DrawnItem> Paint(MokClient& client) {
    TRecordingDC dc;
    client.Paint(dc, true, TRect());
    return dc.Texts();
  }

  ScopedSettings settings;
  TempFolder own;
  ScopedModals modals;
};

TEST_F(MainClientWindow, TheFirstPaintGreetsCreatesTheReminderFileAndStartsTheTimer) {
  clock_source::ScopedPin morning(2024, 6, 10, 9, 5);
  MokClient client(nullptr, "");
  std::vector<DrawnItem> texts = Paint(client);
  ASSERT_EQ(texts.size(), 2u);
  // The year is shown with two digits, and the hour and minute without leading zeros.
  EXPECT_EQ(texts[0].text, "24 年 6 月 10 日 9 時 5 分 ");
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[0].y, 100);
  EXPECT_EQ(texts[0].font.height, 50);  // 100 / displayrate 2
  EXPECT_EQ(texts[1].text, "おはようございます。");
  EXPECT_EQ(texts[1].y, 180);
  // A newly created file has the header only, without the "   0" that stands there once the last
  // reminder is deleted.
  EXPECT_EQ(Read("secretry"), "secretry\r\n");
  EXPECT_TRUE(client.HasTimer(kReminderTimer));

  // Later paints show the list only; a tick with no reminder shows no box.
  EXPECT_TRUE(Paint(client).empty());
  EXPECT_TRUE(client.FireTimer(kReminderTimer));
  EXPECT_TRUE(client.HasTimer(kReminderTimer));
  EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(MainClientWindow, AnAfternoonGreetingSaysGoodDay) {
  // Noon exactly already counts as afternoon.
  clock_source::ScopedPin afternoon(2024, 6, 10, 12, 0);
  MokClient client(nullptr, "");
  std::vector<DrawnItem> texts = Paint(client);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "        今日は。");
}

// No counts the hour from the present time, not from the reminder's own: 9:30 answered at 9:40
// becomes 10:40. The entry due at 12:00 is left as it was.
TEST_F(MainClientWindow, ADueReminderIsShownNoPutsItOffAnHourYesDeletesIt) {
  Put("secretry", SecretryWith({Entry("06100930", "薬の発注"), Entry("06101200", "later")}));
  clock_source::ScopedPin now(2024, 6, 10, 9, 40);
  auto client = PaintedClient();

  modals.ExpectBox("このメモを消しますか。", IDNO);
  client->FireTimer(kReminderTimer);
  ASSERT_EQ(modals.Boxes().size(), 1u);
  EXPECT_EQ(modals.Box(0).caption, "メモ");
  EXPECT_EQ(modals.Box(0).text, Entry("06100930", "薬の発注") + "\n\n\nこのメモを消しますか。");
  EXPECT_EQ(Read("secretry"), SecretryWith({Entry("06101040", "薬の発注"), Entry("06101200", "later")}));

  // Not yet due again.
  client->FireTimer(kReminderTimer);
  EXPECT_EQ(modals.Boxes().size(), 1u);

  // The clock now stands exactly on the new key, 06101040, and a reminder is due from that very
  // minute.
  clock_source::ScopedPin hourLater(2024, 6, 10, 10, 40);
  modals.ExpectBox("薬の発注", IDYES);
  client->FireTimer(kReminderTimer);
  EXPECT_EQ(Read("secretry"), SecretryWith({Entry("06101200", "later")}));
  EXPECT_TRUE(client->HasTimer(kReminderTimer));
}

// Both reminders are overdue at 9:40, yet one tick shows one box. The second box is expected only
// just before the second tick.
TEST_F(MainClientWindow, AfterADeletedReminderTheNextOneWaitsForTheNextTick) {
  Put("secretry", SecretryWith({Entry("06100900", "first"), Entry("06100901", "second")}));
  clock_source::ScopedPin now(2024, 6, 10, 9, 40);
  auto client = PaintedClient();
  modals.ExpectBox("first", IDYES);
  client->FireTimer(kReminderTimer);
  modals.ExpectBox("second", IDYES);
  client->FireTimer(kReminderTimer);
  EXPECT_EQ(Read("secretry"), SecretryWith({}));
}

// An hour after 23:40 would be 0:40, but the reminder is put at 1:40 of the following day, so the
// day, month or year has to move on with it.
TEST_F(MainClientWindow, APostponedReminderSkipsTheNightAndCrossesMonthAndYearEnds) {
  struct Case {
    int month, day;
    const char* inFile;
    const char* why;
  } cases[] = {
      {6, 10, "06110140", "the next day's 1:40"},
      {6, 30, "07010140", "after the last day of a month comes the first of the next"},
      {2, 29, "03010140", "a leap year's February"},
      {12, 31, "01010140", "next year's January 1st, held as month 21"},
  };
  for (const Case& c : cases) {
    char key[16];
    std::snprintf(key, sizeof key, "%02d%02d2300", c.month, c.day);
    Put("secretry", SecretryWith({Entry(key, "night")}));
    // ReminderList exists apart from any client, so it is cleared before the next case's client
    // reads the file just written.
    ForgetReminders();
    clock_source::ScopedPin late(2024, c.month, c.day, 23, 40);
    auto client = PaintedClient();
    modals.ExpectBox("night", IDNO);
    client->FireTimer(kReminderTimer);
    EXPECT_EQ(Read("secretry"), SecretryWith({Entry(c.inFile, "night")})) << c.why;
    // In memory next year's January is month 21, which keeps it after December; the file holds the
    // plain month 01.
    if (c.month == 12) {
      EXPECT_EQ(std::string(ReminderList.entries[0], 8), "21010140");
    }
  }
}

// Seen from 10 June, 1 April is taken as next year's and held as month 24, while 1 May is still
// this year's and overdue. Postponed at 9:00, the May entry becomes 06101000, and April is written
// back as month 04.
TEST_F(MainClientWindow, AReminderMoreThanAMonthBackIsNextYearsOneAMonthBackIsDueAtOnce) {
  Put("secretry", SecretryWith({Entry("04011000", "april"), Entry("05011000", "may")}));
  clock_source::ScopedPin june(2024, 6, 10, 9, 0);
  auto client = PaintedClient();
  ASSERT_EQ(ReminderList.count, 2);
  EXPECT_EQ(std::string(ReminderList.entries[0], 8), "24011000");
  modals.ExpectBox("may", IDNO);
  client->FireTimer(kReminderTimer);
  EXPECT_EQ(Read("secretry"), SecretryWith({Entry("04011000", "april"), Entry("06101000", "may")}));
}

TEST_F(MainClientWindow, ADamagedReminderFileGivesOnlyItsWholeEntries) {
  // The count says three; one whole entry and a piece follow.
  Put("secretry", "secretry\r\n   3" + Entry("12011000", "whole") + "0601");
  clock_source::ScopedPin june(2024, 6, 10, 9, 0);
  auto client = PaintedClient();
  // The count in the file is not relied on: reading stops where no whole entry is left, so the
  // four-byte piece is dropped.
  ASSERT_EQ(ReminderList.count, 1);
  EXPECT_EQ(std::string(ReminderList.entries[0]), Entry("12011000", "whole"));
}

TEST_F(MainClientWindow, WithoutTheSerialLinkTheLastTwentyLinesOfMokFilShowInFileOrder) {
  std::string fil;
  // Of 25 lines the first five fall out, so row 0 of the list shows k6 and row 19 shows k25.
  for (int i = 1; i <= 25; ++i) fil += "k\\k" + std::to_string(i) + "\r\n";
  Put("mok.fil", fil);
  clock_source::ScopedPin june(2024, 6, 10, 9, 0);
  MokClient client(nullptr, "");
  std::vector<DrawnItem> texts = Paint(client);
  ASSERT_EQ(texts.size(), 22u);  // the greeting, then the list
  int step = texts[3].y - texts[2].y;
  EXPECT_GT(step, 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(texts[2 + i].text, "k\\k" + std::to_string(6 + i));
    EXPECT_EQ(texts[2 + i].x, 650);
    EXPECT_EQ(texts[2 + i].y, i * step);
    EXPECT_EQ(texts[2 + i].font.height, 25);  // 50 / displayrate 2
  }

  // A line longer than fourteen bytes goes on as a line of its own, and a
  // missing list leaves what was shown.
  Put("mok.fil", "k\\k1\r\nmony0612.csv.bak.old\r\n");
  Paint(client);
  // The second line is cut after fourteen bytes, at "mony0612.csv.b", and the remaining "ak.old"
  // becomes a third entry.
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k1", "mony0612.csv.b", "ak.old"}));
  ASSERT_TRUE(files::DeleteFile(own.folder() + "mok.fil"));
  Paint(client);
  EXPECT_EQ(ReceivedEntries().size(), 3u);
}

// With RS232C set, mok.fil is not read for the list: its k1 line does not appear, and the two
// added entries follow the greeting's two texts.
TEST_F(MainClientWindow, WithTheSerialLinkTheListIsWhatWasReceived) {
  Settings.RS232C = 1;
  Put("mok.fil", "k\\k1\r\n");
  MokClient client(nullptr, "");
  AddReceived("k\\k123新");
  AddReceived("k\\k5〆");
  std::vector<DrawnItem> texts = Paint(client);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2].text, "k\\k123新");
  EXPECT_EQ(texts[3].text, "k\\k5〆");
}

TEST(ReceivedListTest, HoldsTheLastTwentyEntriesEachCutToFifteenBytesOnACharacterBoundary) {
  ClearReceivedList();
  // Entries 0 and 1 are pushed out by the last two, so the oldest one left is k2.
  for (int i = 0; i < 22; ++i) AddReceived("k\\k" + std::to_string(i));
  std::vector<std::string> entries = ReceivedEntries();
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front(), "k\\k2");
  // Fourteen bytes and a double-byte character: the character is not split.
  AddReceived("12345678901234新");
  EXPECT_EQ(ReceivedEntries().back(), "12345678901234");
  // Thirteen bytes and a two-byte character make exactly fifteen, so this entry is kept whole.
  AddReceived("1234567890123新");
  EXPECT_EQ(ReceivedEntries().back(), "1234567890123新");
  ClearReceivedList();
}

// A damaged mok.fil: nothing can be cut before a NUL or a lone lead byte at a
// line's end, yet every row stays within the column.
TEST(ReceivedListTest, RowsOfADamagedStoredListKeepTheirWidth) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL in the string; a plain literal would end at it.
  FillReceivedFromStoredList("k\\k1\0"s + std::string(40, 'x') + "\r\n\r\nk\\k2\x81\r\n");
  // The NUL and the lone lead byte each become a row of their own, the forty x's split into 14, 14
  // and 12, and the blank line stays as an empty row.
  EXPECT_EQ(ReceivedEntries(), (std::vector<std::string>{"k\\k1", "\0"s, std::string(14, 'x'), std::string(14, 'x'),
                                                          std::string(12, 'x'), "", "k\\k2", "\x81"}));
  ClearReceivedList();
}

}  // namespace
