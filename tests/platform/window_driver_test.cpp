// Windows that are not dialogs, worked as a person works them: their
// controls found by id, their lists drawn by their owner, their pictures
// saved; and the clock a scripted run starts at.
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/frame_window.h"
#include "platform/modal_driver.h"
#include "platform/owner_draw.h"
#include "platform/recording_dc.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DrawnList : public TListBox {
  DECLARE_RESPONSE_TABLE(DrawnList);

public:
  // The owner-draw style is added in the constructor, before the window is created in the
  // fixture's SetUp.
  DrawnList(TWindow* parent, int id) : TListBox(parent, id, 0, 30, 200, 100) { Attr.Style |= LBS_OWNERDRAWFIXED; }
  void EvMeasureItem(MeasureItemRecord& m) { m.itemHeight = 20; }
  // Keeps a copy of each record and reads the font height from the DC while the item is being
  // drawn. Both vectors grow together, so draws[1] and fonts[1] come from the same call.
  void EvDrawItem(DrawItemRecord& d) {
    draws.push_back(d);
    fonts.push_back(d.dc->GetFont().height);
  }
  std::vector<DrawItemRecord> draws;
  std::vector<int> fonts;
};

DEFINE_RESPONSE_TABLE(DrawnList, TListBox,
                      EV_WM_MEASUREITEM(EvMeasureItem),
                      EV_WM_DRAWITEM(EvDrawItem));

class Client : public TWindow {
  DECLARE_RESPONSE_TABLE(Client);

public:
  Client() : TWindow(nullptr) {
    button = new TButton(this, 301, "押す", 0, 0, 60, 24);
    edit = new TEdit(this, 302, "", 70, 0, 100, 24);
    list = new DrawnList(this, 303);
  }
  void CmPressed() { ++pressed; }
  TButton* button;
  TEdit* edit;
  DrawnList* list;
  int pressed = 0;
};

DEFINE_RESPONSE_TABLE(Client, TWindow, EV_COMMAND(301, CmPressed));

// Builds a main frame with a 300 by 200 child frame around a Client. The main frame is created
// first because the child frame takes it as parent. TearDown deletes main alone, and googletest
// runs it even when an ASSERT in SetUp fails, which is why the pointers start as null.
struct WindowFixture : ::testing::Test {
  void SetUp() override {
    main = new TFrameWindow(nullptr, "MAIN", new TWindow(nullptr));
    ASSERT_TRUE(main->Create());
    client = new Client;
    child = new TDecoratedFrame(main, "子", client);
    child->Attr.W = 300;
    child->Attr.H = 200;
    ASSERT_TRUE(child->Create());
    child->Show();
  }
  void TearDown() override { delete main; }

  ScopedModals modals;
  TFrameWindow* main = nullptr;
  TDecoratedFrame* child = nullptr;
  Client* client = nullptr;
};

TEST_F(WindowFixture, AFrameIsFoundByItsCaptionAndItsControlsByTheirIds) {
  EXPECT_EQ(FindFrameByCaption(*main, "子"), child);
  EXPECT_EQ(FindFrameByCaption(*main, "MAIN"), main);
  EXPECT_EQ(FindFrameByCaption(*main, "無い"), nullptr);

  DialogDriver window(*child);
  EXPECT_TRUE(window.Press(301));
  EXPECT_EQ(client->pressed, 1);
  window.SetText(302, "abc");
  EXPECT_EQ(window.GetText(302), "abc");
  client->list->AddString("一");
  client->list->AddString("二");
  EXPECT_EQ(window.Rows(303), (std::vector<std::string>{"一", "二"}));
  EXPECT_TRUE(window.Failures().empty());

  // No control has this id, so the press is recorded as a failure. The list was checked to be
  // empty just before, so the one entry must come from this call.
  window.Press(999);
  ASSERT_EQ(window.Failures().size(), 1u);

  // From here on the child pointer is not used again; the closed frame is looked up through main.
  child->CloseWindow();
  EXPECT_EQ(FindFrameByCaption(*main, "子"), nullptr);
}

// A list that draws its own items is asked for their height once and draws
// each shown item, whole, in its own font.
TEST_F(WindowFixture, AnOwnerDrawnListDrawsItsItemsInItsFont) {
  client->list->SetWindowFont(TFont("ＭＳ ゴシック", 16));
  client->list->AddString("初診料 288");
  client->list->AddString("再診料 75");
  client->list->SetSelIndex(1);
  TempFolder dir;
  ASSERT_TRUE(SaveWindowPicture(*child, dir.path() + "/child.png"));
  EXPECT_TRUE(std::filesystem::file_size(dir.path() + "/child.png") > 0);

  // Guards the indexing below. More than two draws are allowed, since a list may be painted more
  // than once; index 1 is the second row of the first pass, the row selected above.
  ASSERT_GE(client->list->draws.size(), 2u);
  const DrawItemRecord& second = client->list->draws[1];
  EXPECT_EQ(second.itemId, 1);
  EXPECT_EQ(second.itemAction, unsigned(ODA_DRAWENTIRE));
  EXPECT_TRUE(second.itemState & ODS_SELECTED);
  EXPECT_EQ(second.rcItem.Height(), 20);
  EXPECT_EQ(client->list->fonts[1], 16);
}

TEST(Drawing, TextInARectangleAndMarksThatUndoThemselves) {
  TRecordingDC dc;
  dc.SelectFont("ＭＳ ゴシック", 16);
  TRect r{10, 20, 210, 40};
  dc.DrawText("右", -1, r, DT_RIGHT);
  dc.DrawText("左", -1, r, DT_LEFT);
  dc.InvertRect(r);
  dc.DrawFocusRect(r);
  ASSERT_EQ(dc.Items().size(), 4u);
  // Right-aligned text starts at the right edge less its own width, so start plus width gives back
  // 210.
  EXPECT_EQ(dc.Items()[0].x + dc.GetTextExtent("右").cx, 210);
  EXPECT_EQ(dc.Items()[0].y, 20);
  EXPECT_EQ(dc.Items()[1].x, 10);
  EXPECT_EQ(dc.Items()[2].kind, DrawnItem::Invert);
  EXPECT_EQ(dc.Items()[3].kind, DrawnItem::FocusRect);
  EXPECT_EQ(dc.Items()[3].x2, 210);
}

// A scripted run starts its clock at a chosen moment; the clock runs on
// from there.
TEST(Clock, StartsAtAChosenMomentAndRunsOn) {
  LocalTime start;
  // The weekday is left unset; the 3 read back below is worked out from the date, counting from
  // Sunday as 0.
  start.year = 2024, start.month = 6, start.day = 12, start.hour = 23, start.minute = 59, start.second = 59;
  ASSERT_TRUE(clock_source::StartAt(start));
  LocalTime now = clock_source::Now();
  EXPECT_EQ(now.weekday, 3);  // a Wednesday
  bool sameSecond = now.day == 12 && now.hour == 23 && now.minute == 59;
  bool nextDay = now.day == 13 && now.hour == 0 && now.minute == 0 && now.weekday == 4;
  EXPECT_TRUE(sameSecond || nextDay);

  // A date that does not exist is refused, not rolled over to 1 July: the month still reads 6, so
  // the earlier start stays in force.
  LocalTime wrong = start;
  wrong.day = 31;  // 31 June
  EXPECT_FALSE(clock_source::StartAt(wrong));
  EXPECT_EQ(clock_source::Now().month, 6);
  clock_source::Pin(nullptr);
}

}  // namespace
