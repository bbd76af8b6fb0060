/*
 * Checks how a memo file is cut into lines and how the memo window shows them. The parser is first
 * run directly on byte strings. The window tests then write mok.ykk, open a frame with its client,
 * and read the client's state, its drawing into a recording device context, or its reaction to
 * keys. Message boxes and dialogs are answered by scripted modals, which have to be queued before
 * the step that raises them.
 */
#include "record/points_memo.h"

#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/recording_dc.h"
#include "resources/daily_record_ids.h"
#include "platform/dialog_template.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const MemoLines& memo) {
  std::vector<std::string> out;
  for (int i = 0; i < memo.count; ++i) out.emplace_back(memo.lines[i]);
  return out;
}

TEST(MemoLines, ReadAsTheMemoShowsThem) {
  // One memo serves all the cases, so each read must also replace what the previous one left,
  // including its count.
  MemoLines memo;
  struct Case {
    const char* why;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF line ends", "初診料 288\r\n再診料 75\r\n", {"初診料 288", "再診料 75"}},
      {"a last line without its line end", "a\nb", {"a"}},
      {"a CR in the middle", "ab\rcd\n", {"ab"}},
      {"a line of 100 characters", std::string(100, 'x') + "\n", {std::string(80, 'x')}},
      {"a double-byte character across column 80", std::string(79, 'x') + "薬\n", {std::string(79, 'x')}},
      {"empty lines count", "\n\nc\n", {"", "", "c"}},
  };
  // Only a line feed completes a line, so "a\nb" gives just "a". Text after a CR is dropped up to
  // the line feed. The limit is 80 bytes, and a double-byte character that would straddle it is
  // left out whole, giving 79.
  for (const Case& c : cases) {
    ReadMemoLines(c.bytes, memo);
    EXPECT_EQ(Lines(memo), c.lines) << c.why;
  }
  std::string many;
  for (int i = 0; i < 120; ++i) many += "line " + std::to_string(i) + "\r\n";
  ReadMemoLines(many, memo);
  EXPECT_EQ(memo.count, 99);
  EXPECT_STREQ(memo.lines[98], "line 98");
}

class PointsMemoWindow : public ItemTablesTest {
protected:
  void SetUp() override { LoadDemo(); }
  // The test writes or removes mok.ykk before calling this, since the memo is already filled when
  // it returns. The client is handed to the frame and stays here as a plain pointer, valid only
  // while the frame lives.
  void Open() {
    client = new YakkaWindowCl();
    frame = std::make_unique<YakkaWindow>(nullptr, "点数覚書", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }
  ScopedModals modals;
  std::unique_ptr<YakkaWindow> frame;
  YakkaWindowCl* client = nullptr;
};

TEST_F(PointsMemoWindow, ShowsTheMemoLineByLine) {
  Write("mok.ykk", "初診料 288\r\n再診料 75\r\n外来管理加算 52\r\n");
  Open();
  EXPECT_EQ(Lines(client->Memo()), (std::vector<std::string>{"初診料 288", "再診料 75", "外来管理加算 52"}));
  EXPECT_EQ(client->PriceOnlyMode, 1);
  EXPECT_EQ(client->ControlsBuilt, 0);
  EXPECT_EQ(std::string(client->MonthlyFlags, 8), "00000000");

  TRecordingDC dc;
  client->Paint(dc, true, {0, 0, 1000, 700});
  std::vector<DrawnItem> texts = dc.Texts();
  ASSERT_EQ(texts.size(), 3u);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].x, 5);
    EXPECT_EQ(texts[i].y, 20 * static_cast<int>(i));
    EXPECT_EQ(texts[i].font.face, "ＭＳ ゴシック");
  }
}

TEST_F(PointsMemoWindow, OpensEmptyWithoutItsFile) {
  Remove("mok.ykk");
  modals.ExpectBox("mok.ykk が開けません。");
  Open();
  EXPECT_EQ(client->Memo().count, 0);
  EXPECT_FALSE(frame->IsClosed());
}

constexpr int kFakePriceDialog = 39518;
const DialogTemplateRegistrar kFakePriceTemplate{{kFakePriceDialog, 100, 50, "ＭＳ ゴシック", 9, "", {}}};

// "p" opens the drug dialog as a price calculation; the frame keeps its own
// commands (close, help) and sends the rest to the client.
TEST_F(PointsMemoWindow, KeysOpenTheEntryDialogsAsAPriceCalculation) {
  Write("mok.ykk", "");
  Open();
  // The maker is set per dialog kind, not per window, so the previous one is kept and put back
  // before the test ends.
  EntryDialogMaker previous =
      SetEntryDialogMaker(EntryDialogKind::kDrugs, [](DwWindowCl& w) { return new TDialog(&w, kFakePriceDialog); });
  modals.OnDialog(kFakePriceDialog, [](TDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "薬価計算");
    return IDCANCEL;
  });
  SendKeyTo(*frame, 'P');
  SetEntryDialogMaker(EntryDialogKind::kDrugs, previous);

  frame->SendMessage(WM_COMMAND, CM_DW_HELP);  // the frame's own: nothing
  SendKeyTo(*frame, VK_DOWN);
  EXPECT_TRUE(modals.HelpContexts().empty());
  EXPECT_FALSE(frame->IsClosed());
  SendKeyTo(*frame, VK_ESCAPE);
  EXPECT_TRUE(frame->IsClosed());
}

// The price calculation's lines show below the memo, one calculation at a
// time.
TEST_F(PointsMemoWindow, TheLastCalculationShowsBelowTheMemo) {
  Write("mok.ykk", "初診料 291\r\n再診料 75\r\n");
  Open();
  Group(client->Chart, 'p', 0, {"錠A  1"}, " 3");
  EntryDialogMaker previous =
      SetEntryDialogMaker(EntryDialogKind::kDrugs, [](DwWindowCl& w) { return new TDialog(&w, kFakePriceDialog); });
  auto calculate = [this](TDialog&) {
    client->ShowItemLines(1, 7);
    return IDCANCEL;
  };
  // Two answers are queued, one for each key press below.
  modals.OnDialog(kFakePriceDialog, calculate).OnDialog(kFakePriceDialog, calculate);
  SendKeyTo(*frame, 'P');
  SendKeyTo(*frame, 'P');
  SetEntryDialogMaker(EntryDialogKind::kDrugs, previous);
  // Both runs add the same two lines, yet only two remain: the second calculation replaced the
  // first.
  EXPECT_EQ(client->Results(), (std::vector<std::string>{"     錠A  1", "             3 点　7 日分"}));

  TRecordingDC dc;
  client->Paint(dc, true, {0, 0, 1000, 700});
  std::vector<DrawnItem> texts = dc.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2].text, "     錠A  1");
  // Rows are 20 apart: the memo takes 0 and 20, 40 stays empty, and the results start at 60.
  EXPECT_EQ(texts[2].y, 60);  // after the memo and an empty line
  EXPECT_EQ(texts[3].y, 80);
}

}  // namespace
