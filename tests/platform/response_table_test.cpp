/*
 * Checks which handler a message reaches when windows inherit from one another or sit inside a
 * frame. Each handler appends a word to one shared log, and the tests send or post messages and
 * compare the whole log, so a wrong handler, a wrong order or an extra call all show. The fixture
 * empties the log before each test.
 */
#include "platform/frame_window.h"
#include "platform/response_table.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

namespace {

// Each entry ends in a space, so the expected strings end in one too.
std::string g_log;

class BaseWindow : public TWindow {
  DECLARE_RESPONSE_TABLE(BaseWindow);

public:
  using TWindow::TWindow;
  void CmHelp() { g_log += "base-help "; }
  void CmSave() { g_log += "base-save "; }
};

class DerivedWindow : public BaseWindow {
  DECLARE_RESPONSE_TABLE(DerivedWindow);

public:
  using BaseWindow::BaseWindow;
  void CmSave() { g_log += "derived-save "; }
  void CmKana(int id) { g_log += "kana" + std::to_string(id) + " "; }
  void EvListPick() { g_log += "list-pick "; }
  void EvButton110() { g_log += "button110 "; }
  LRESULT EvHookKey(WPARAM vk, LPARAM) {
    g_log += "key" + std::to_string(vk) + " ";
    return 7;
  }
};

DEFINE_RESPONSE_TABLE(BaseWindow, TWindow,
  EV_COMMAND(276, CmHelp),
  EV_COMMAND(300, CmSave));

// Command 276 has no row here and so goes on to the base table, while 300 is repeated to take
// precedence over it. The range includes both ends: 543 is handled, 544 is not.
DEFINE_RESPONSE_TABLE(DerivedWindow, BaseWindow,
  EV_COMMAND(300, CmSave),
  EV_COMMAND_RANGE(500, 543, CmKana),
  EV_NOTIFY(110, LBN_SELCHANGE, EvListPick),
  EV_COMMAND(110, EvButton110),
  EV_MESSAGE(WM_USER + 7, EvHookKey));

class MainFrame : public TFrameWindow {
  DECLARE_RESPONSE_TABLE(MainFrame);

public:
  using TFrameWindow::TFrameWindow;
  void CmHelp() { g_log += "frame-help "; }
};

DEFINE_RESPONSE_TABLE(MainFrame, TFrameWindow,
  EV_COMMAND(276, CmHelp));

// The id goes in the low word and the code in the high word. BN_CLICKED is 0, so a click on 110
// gives the same wParam as a plain command 110; only fromControl tells them apart.
Message Notification(int id, unsigned code) {
  Message m;
  m.msg = WM_COMMAND;
  m.wParam = MAKEWPARAM(unsigned(id), code);
  m.fromControl = true;
  return m;
}

class ResponseTableTest : public ::testing::Test {
protected:
  void SetUp() override { g_log.clear(); }
};

TEST_F(ResponseTableTest, DerivedRowWinsAndMissingRowsFallBackToTheBase) {
  DerivedWindow w;
  w.SendMessage(WM_COMMAND, 300);
  w.SendMessage(WM_COMMAND, 276);
  w.SendMessage(WM_COMMAND, 999);  // nobody's: ignored
  EXPECT_EQ(g_log, "derived-save base-help ");
}

TEST_F(ResponseTableTest, RangesMessagesAndResults) {
  DerivedWindow w;
  w.SendMessage(WM_COMMAND, 500);
  w.SendMessage(WM_COMMAND, 543);
  w.SendMessage(WM_COMMAND, 544);
  EXPECT_EQ(w.SendMessage(WM_USER + 7, 'E', 1), 7);
  EXPECT_EQ(g_log, "kana500 kana543 key69 ");
}

// A list and a button may share an id: the list's selection change and the
// button's click reach different handlers.
TEST_F(ResponseTableTest, NotificationCodeSeparatesControlsSharingAnId) {
  DerivedWindow w;
  w.Send(Notification(110, LBN_SELCHANGE));
  w.Send(Notification(110, BN_CLICKED));
  w.Send(Notification(110, LBN_DBLCLK));  // no row: ignored
  EXPECT_EQ(g_log, "list-pick button110 ");
}

TEST_F(ResponseTableTest, FrameTriesItsOwnTableBeforeTheClients) {
  auto* client = new DerivedWindow;
  MainFrame frame(nullptr, "frame", client);
  EXPECT_EQ(client->GetParent(), &frame);
  frame.SendMessage(WM_COMMAND, 276);  // both have it: the frame's runs
  frame.SendMessage(WM_COMMAND, 300);  // only the client: the client's derived row
  frame.SendMessage(WM_COMMAND, 510);
  EXPECT_EQ(g_log, "frame-help derived-save kana510 ");
}

// The window is on the heap so that it can be deleted while its second message is still waiting.
// The unchanged log shows that this message was dropped.
TEST_F(ResponseTableTest, PostedMessageRunsLaterAndNotAfterTheWindowIsGone) {
  auto* w = new DerivedWindow;
  w->PostMessage(WM_COMMAND, 300);
  EXPECT_EQ(g_log, "");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(g_log, "derived-save ");
  w->PostMessage(WM_COMMAND, 300);
  delete w;
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(g_log, "derived-save ");
}

}  // namespace
