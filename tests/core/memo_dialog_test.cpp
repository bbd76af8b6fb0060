// The memo dialog: timed reminders into secretry and chart memos into the
// memo file of a year, and the memos offered when a chart is opened.
#include "core/memo_dialog.h"

#include "core/memo_file.h"
#include "core/reminder_list.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "resources/memo_dialog_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Widths count bytes, not characters, so Japanese text gets fewer blanks than its length on screen
// suggests. Text longer than the width is cut.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// One memo as the files hold it: key and text at fixed widths with no separator, so one byte too
// many or too few would shift all that follow.
std::string Memo(const std::string& key, const std::string& text) {
  return Padded(key, kMemoKeyWidth) + Padded(text, kMemoTextWidth);
}

// Runs the dialog against an empty work folder of its own. The reminder list is global, so it is
// forgotten before and after each test; otherwise one test's reminders would count in the next.
class MemoTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, own.folder()));
    ForgetReminders();
  }
  void TearDown() override { ForgetReminders(); }

  std::string Read(const std::string& name) {
    std::string text;
    // An absent file reads as "(missing)", which keeps it apart from a file that is there but
    // empty.
    return files::ReadFile(own.folder() + name, text) ? text : std::string("(missing)");
  }

  // Runs the dialog: fileMode picks "ファイル", then the text and the field
  // are typed and the write button pressed; refusal is the box expected.
  void Write(bool fileMode, const std::string& text, const std::string& field, const char* refusal = nullptr) {
    // Only registers the script; it runs when RunMemoDialog opens the dialog. The expected box
    // must therefore be queued before that call. The texts are captured by value.
    modals.OnDialog(memo_dialog::kResourceId, [=](TDialog& d) {
      DialogDriver dd(d);
      // The mode is chosen first, because it decides whether the field is read as a time or as a
      // chart number.
      if (fileMode) dd.SetCheck(memo_dialog::kFileRadio, true);
      dd.SetText(memo_dialog::kTextLine, text);
      dd.SetText(memo_dialog::kTimeOrChart, field);
      dd.Press(memo_dialog::kWrite);
      return IDCANCEL;
    });
    if (refusal) modals.ExpectBox(refusal);
    RunMemoDialog(nullptr);
  }

  ScopedSettings settings;
  TempFolder own;
  ScopedModals modals;
};

TEST_F(MemoTest, AReminderIsWrittenAsItsKeyAndTextOfExactly88Bytes) {
  clock_source::ScopedPin june(2024, 6, 10);
  Write(false, "薬の発注", "9 23 10 30");
  // Each of the four numbers becomes two digits, so "9 23 10 30" gives 09231030. The count before
  // the memos is right-aligned in four columns, while the memo files align it left.
  EXPECT_EQ(Read("secretry"), "secretry\r\n   1" + Memo("09231030", "薬の発注"));
  ASSERT_EQ(ReminderList.count, 1);
  EXPECT_EQ(std::string(ReminderList.entries[0]), Memo("09231030", "薬の発注"));
}

TEST_F(MemoTest, AReminderForAMonthLongPastIsNextYearsInMemoryAndItsRealMonthInTheFile) {
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "secretry", "secretry\r\n   1" + Memo("11301200", "old")));
  clock_source::ScopedPin november(2024, 11, 5);
  Write(false, "x", "9 23 10 30");
  ASSERT_EQ(ReminderList.count, 2);
  // Seen from November, September means next year: 20 is added to the month in memory, 09 becoming
  // 29, which puts it after this year's 1130. The file keeps 09.
  EXPECT_EQ(std::string(ReminderList.entries[1], 8), "29231030");
  // The reminder already in the file is kept.
  EXPECT_EQ(Read("secretry"), "secretry\r\n   2" + Memo("11301200", "old") + Memo("09231030", "x"));
}

TEST_F(MemoTest, ATimeThatIsNotFourNumbersInTheirRangesIsRefusedAndTheDialogStaysOpen) {
  clock_source::ScopedPin june(2024, 6, 10);
  const char* wrong[] = {
      "9 23 10",        // three numbers
      "13 1 10 0",      // no month 13
      "100 1 1 1",      // would make the key longer than 8
      "-1 1 1 1",       // a sign in the key
      "9 0 10 0",       // no day 0
      "9 23 24 0",      // no hour 24
      "9 23 10 60",     // no minute 60
      "k123",
  };
  for (const char* field : wrong) {
    Write(false, "text", field, "月日時分の入力が間違ってます。");
    // The file must not even be created by a refused entry.
    EXPECT_EQ(Read("secretry"), "(missing)") << field;
  }
}

TEST_F(MemoTest, TheHundredAndFirstReminderIsRefused) {
  // The count written here must agree with kReminderMax, the number of memos the loop adds.
  std::string file = "secretry\r\n 100";
  for (int i = 0; i < kReminderMax; ++i) file += Memo("12312359", std::to_string(i));
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "secretry", file));
  clock_source::ScopedPin june(2024, 6, 10);
  Write(false, "one more", "9 23 10 30", "メモ件数が上限を超えています。");
  EXPECT_EQ(Read("secretry"), file);
  EXPECT_EQ(ReminderList.count, kReminderMax);
}

TEST_F(MemoTest, AChartMemoOfAnEarlierYearGoesIntoThatYearsFileUnderItsKey) {
  clock_source::ScopedPin june(2024, 6, 10);
  // The two leading digits name the year, so this goes into memo97.mem under the key a123. "k5"
  // below has no year and goes into the file of the pinned 2024.
  Write(true, "血圧の薬を確認", "97a123");
  EXPECT_EQ(Read("memo97.mem"), "memo97.mem\r\n1   " + Memo("a123", "血圧の薬を確認") + "\x1A");
  Write(true, "二つ目", "k5");
  EXPECT_EQ(Read("memo24.mem"), "memo24.mem\r\n1   " + Memo("k5", "二つ目") + "\x1A");
  Write(true, "三つ目", "k6");
  EXPECT_EQ(Read("memo24.mem"), "memo24.mem\r\n2   " + Memo("k5", "二つ目") + Memo("k6", "三つ目") + "\x1A");
}

TEST_F(MemoTest, AChartNumberThatIsNoKeyIsRefused) {
  clock_source::ScopedPin june(2024, 6, 10);
  // In order: too long for a key, a year without a chart, digits before the letter, and a letter
  // after the digits.
  for (const char* field : {"k123456789", "97", "123k", "k12x"}) {
    Write(true, "text", field, "ファイルナンバーの入力が間違ってます。");
  }
  EXPECT_EQ(Read("memo24.mem"), "(missing)");
  EXPECT_EQ(Read("memo97.mem"), "(missing)");
}

TEST_F(MemoTest, TheHundredAndFirstMemoOfAYearIsRefused) {
  std::string file = "memo24.mem\r\n100 ";
  for (int i = 0; i < kMemoMax; ++i) file += Memo("k" + std::to_string(i + 1), "memo");
  file += "\x1A";
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "memo24.mem", file));
  clock_source::ScopedPin june(2024, 6, 10);
  Write(true, "one more", "k1", "メモ件数が上限を超えています。整理してから入れて下さい。");
  // The full file must stay the same byte for byte.
  EXPECT_EQ(Read("memo24.mem"), file);
}

TEST_F(MemoTest, ADamagedMemoFileIsReportedAndKept) {
  // The count promises two memos, one is there.
  std::string file = "memo24.mem\r\n2   " + Memo("k1", "keep me") + "\x1A";
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "memo24.mem", file));
  clock_source::ScopedPin june(2024, 6, 10);
  Write(true, "new", "k2", "memo24.mem ファイルに異常があります。");
  EXPECT_EQ(Read("memo24.mem"), file);
  modals.ExpectBox("memo24.mem ファイルに異常があります。");
  // Opening the chart reports the damage too. The one intact memo belongs to k1 but is not
  // offered.
  CheckChartMemos(nullptr, 24, "k1");
  EXPECT_EQ(Read("memo24.mem"), file);
}

TEST_F(MemoTest, EnterDoesNotWriteAndTheRadioButtonsSwitchThePrompt) {
  modals.OnDialog(memo_dialog::kResourceId, [](TDialog& d) {
    DialogDriver dd(d);
    auto& memo = static_cast<MemoDialog&>(d);
    EXPECT_TRUE(memo.InTimeMode());
    EXPECT_EQ(dd.GetText(memo_dialog::kPrompt), kMemoTimePrompt);
    EXPECT_EQ(dd.FocusedId(), memo_dialog::kTimeOrChart);
    dd.SetCheck(memo_dialog::kFileRadio, true);
    EXPECT_FALSE(memo.InTimeMode());
    EXPECT_EQ(dd.GetText(memo_dialog::kPrompt), kMemoFilePrompt);
    // A proper chart key is in the field when Enter is pressed, and still neither file may appear.
    dd.SetText(memo_dialog::kTimeOrChart, "k1");
    dd.SendKey(VK_RETURN);
    EXPECT_FALSE(d.HasEnded());
    dd.SetCheck(memo_dialog::kTimeRadio, true);
    EXPECT_TRUE(memo.InTimeMode());
    return IDCANCEL;
  });
  RunMemoDialog(nullptr);
  EXPECT_EQ(Read("memo24.mem"), "(missing)");
  EXPECT_EQ(Read("secretry"), "(missing)");
}

TEST_F(MemoTest, AChartsMemoIsShownEachTimeUntilItIsDeleted) {
  std::string file =
      "memo24.mem\r\n3   " + Memo("k123", "採血の結果を説明") + Memo("k12", "other") + Memo("k123", "二つ目") + "\x1A";
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "memo24.mem", file));

  // Each matching memo brings two boxes, its text and then the question whether to delete it, so
  // two memos make four.
  modals.ExpectBox("採血の結果を説明").ExpectBox("メモは削除しますか。", IDNO);
  modals.ExpectBox("二つ目").ExpectBox("メモは削除しますか。", IDNO);
  CheckChartMemos(nullptr, 24, "k123");
  ASSERT_EQ(modals.Boxes().size(), 4u);
  EXPECT_EQ(modals.Box(0).caption, "24k123  メモが付いています。");
  EXPECT_EQ(Read("memo24.mem"), file);  // nothing dropped, nothing written

  modals.ExpectBox("採血の結果を説明").ExpectBox("メモは削除しますか。", IDYES);
  modals.ExpectBox("二つ目").ExpectBox("メモは削除しますか。", IDNO);
  CheckChartMemos(nullptr, 24, "k123");
  // Only the confirmed memo goes. The count drops from 3 to 2 and the others keep their order.
  EXPECT_EQ(Read("memo24.mem"), "memo24.mem\r\n2   " + Memo("k12", "other") + Memo("k123", "二つ目") + "\x1A");
}

TEST_F(MemoTest, AMissingMemoFileIsCreatedWhenAChartIsOpened) {
  CheckChartMemos(nullptr, 24, "k1");
  EXPECT_EQ(Read("memo24.mem"), "memo24.mem\r\n   0\x1A");
  // The file as created reads back as a year without memos.
  MemoFile file;
  // The new file has its zero right-aligned, unlike the counts in written files, so reading has to
  // accept both forms.
  EXPECT_EQ(ReadMemoFile(24, file), MemoRead::kRead);
  EXPECT_TRUE(file.memos.empty());
}

}  // namespace
