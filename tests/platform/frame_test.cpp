#include "platform/application.h"
#include "platform/accelerator_table.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/frame_window.h"
#include "platform/gadget.h"
#include "platform/scroller.h"
#include "platform/string_table.h"
#include "tests/common/modal_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const int kAccelTable = 9004;
const AcceleratorTableRegistrar kAccels{{kAccelTable,
    {
        {AccelKind::Char, 's', 300},
        {AccelKind::Char, 'S', 301},
        {AccelKind::Ctrl, 'E', 302},
        {AccelKind::Virtual, VK_ESCAPE, 303},
        {AccelKind::Virtual, VK_NEXT, 304},
    }}};
const StringTableRegistrar kHints{{{9226, "カルテを開きます"}}};

class Client : public TWindow {
  DECLARE_RESPONSE_TABLE(Client);

public:
  Client() : TWindow(nullptr) {}
  void CmCommand(int id) { log += std::to_string(id) + " "; }
  void Paint(TDC&, bool, const TRect&) override { ++paints; }
  void EvTimer(unsigned id) override {
    ++ticks;
    lastTimer = id;
  }
  std::string log;
  std::atomic<int> paints{0};
  int ticks = 0;
  unsigned lastTimer = 0;
};

DEFINE_RESPONSE_TABLE(Client, TWindow,
  EV_COMMAND_RANGE(200, 9999, CmCommand));

// A frame laid out as the program's main frame: a tool bar that shows hints
// on enter, and a status line.
struct FrameFixture : ::testing::Test {
  void SetUp() override {
    client = new Client;
    frame = new TDecoratedFrame(nullptr, "MOK MAIN", client);
    frame->SetAcceleratorTable(kAccelTable);
    bar = new TControlBar(frame);
    bar->SetGadgetFont("ＭＳ ゴシック", 10);
    bar->SetHintMode(TControlBar::EnterHints);
    record = new TButtonGadget(226, 9226);
    bar->Insert(record);
    bar->Insert(new TSeparatorGadget(20));
    disabled = new TButtonGadget(230, 9230, TButtonGadget::Command, false);
    bar->Insert(disabled);
    frame->Insert(*bar);
    status = new TMessageBar(frame, "ＭＳ ゴシック", 12);
    frame->Insert(*status);
    frame->MoveWindow(0, 0, 1024, 740);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }
  void TearDown() override { delete frame; }

  // A key as the user types it into the focused client.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    client->SetFocus();
    QWidget* target = client->GetWidget();
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &e);
  }

  Client* client;
  TDecoratedFrame* frame;
  TControlBar* bar;
  TButtonGadget* record;
  TButtonGadget* disabled;
  TMessageBar* status;
};

TEST_F(FrameFixture, StatusLineShowsTheHintOfTheButtonUnderThePointer) {
  status->SetText("MOK 2024年6月改正版");
  EXPECT_EQ(frame->GetMessageBar(), status);
  bar->PointerOver(record);
  EXPECT_STREQ(status->GetHintText(), "カルテを開きます");
  bar->PointerOver(disabled);  // no string for its command
  EXPECT_STREQ(status->GetHintText(), "");
  bar->PointerOver(nullptr);
  EXPECT_STREQ(status->GetText(), "MOK 2024年6月改正版");
}

TEST_F(FrameFixture, ButtonClickGoesThroughTheFrameToTheClient) {
  record->LButtonDown();
  record->LButtonUp(true);
  disabled->LButtonDown();
  disabled->LButtonUp(true);
  record->LButtonDown();
  record->LButtonUp(false);  // released elsewhere
  EXPECT_EQ(client->log, "9226 ");
}

TEST_F(FrameFixture, AcceleratorsAreCaseSensitiveCharactersCtrlLettersAndVirtualKeys) {
  Key(Qt::Key_S, Qt::NoModifier, "s");
  Key(Qt::Key_S, Qt::ShiftModifier, "S");
  Key(Qt::Key_E, Qt::ControlModifier, "\x05");
  Key(Qt::Key_E, Qt::NoModifier, "e");  // not in the table
  Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
  Key(Qt::Key_PageDown, Qt::NoModifier, "");
  EXPECT_EQ(client->log, "300 301 302 303 304 ");
}

TEST_F(FrameFixture, TimerTicksAndAnotherThreadCanAskForARepaint) {
  ASSERT_TRUE(client->SetTimer(1, 5));
  QElapsedTimer clock;
  clock.start();
  while (client->ticks < 2 && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(client->KillTimer(1));
  EXPECT_FALSE(client->KillTimer(1));
  EXPECT_GE(client->ticks, 2);
  EXPECT_EQ(client->lastTimer, 1u);

  QApplication::processEvents();
  int before = client->paints;
  std::thread receiver([this] { client->RequestRepaint(true); });
  receiver.join();
  clock.restart();
  while (client->paints == before && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GT(client->paints, before);
}

// A frame run modally over another window: its own keys and buttons work
// while it runs, and the run ends when one of its handlers closes it.
class ModalClient : public TWindow {
  DECLARE_RESPONSE_TABLE(ModalClient);

public:
  ModalClient() : TWindow(nullptr) {}
  void CmCommand(int id) {
    log += std::to_string(id) + " ";
    if (id == 303) GetParent()->CloseWindow(0);
  }
  std::string log;
};

DEFINE_RESPONSE_TABLE(ModalClient, TWindow,
  EV_COMMAND_RANGE(200, 9999, CmCommand));

TEST(ModalFrame, TheDriverWorksItAndItEndsWhenItClosesItself) {
  ScopedModals modals;
  TFrameWindow owner(nullptr, "記録");
  auto* client = new ModalClient;
  TDecoratedFrame frame(&owner, "k1 佐藤 様", client);
  frame.SetAcceleratorTable(kAccelTable);
  modals.OnFrame("佐藤", [](TFrameWindow& f) {
    EXPECT_TRUE(f.IsWindowVisible());
    SendKeyTo(f, 'S', MK_SHIFT);
    SendKeyTo(f, VK_ESCAPE);
  });
  EXPECT_TRUE(frame.ExecuteModal());
  EXPECT_TRUE(frame.IsClosed());
  EXPECT_EQ(client->log, "301 303 ");
}

TEST(ModalFrame, UnscriptedOrLeftOpenItIsClosedWithoutItsHandlers) {
  auto* client = new ModalClient;
  TDecoratedFrame frame(nullptr, "繰越", client);
  {
    ModalDriver modals;
    EXPECT_TRUE(frame.ExecuteModal());
    ASSERT_EQ(modals.Failures().size(), 1u);
    EXPECT_NE(modals.Failures()[0].find("unscripted modal window"), std::string::npos);
  }
  EXPECT_TRUE(frame.IsClosed());
  EXPECT_EQ(client->log, "");

  auto* other = new ModalClient;
  TDecoratedFrame left(nullptr, "繰越", other);
  ScopedModals modals;
  modals.OnFrame("", [](TFrameWindow&) {});
  EXPECT_TRUE(left.ExecuteModal());
  EXPECT_TRUE(left.IsClosed());
}

TEST(ModalFrame, OnTheScreenItsLoopRunsUntilItClosesAndItKeepsItsKeys) {
  TFrameWindow owner(nullptr, "記録");
  auto* client = new ModalClient;
  TDecoratedFrame frame(&owner, "繰越", client);
  frame.SetAcceleratorTable(kAccelTable);
  ModalRunner* before = InstallModalRunner(&ScreenModalRunner());
  QTimer::singleShot(0, [&frame] {
    SendKeyTo(frame, 'S');
    SendKeyTo(frame, VK_ESCAPE);
  });
  EXPECT_TRUE(frame.ExecuteModal());
  InstallModalRunner(before);
  EXPECT_TRUE(frame.IsClosed());
  EXPECT_EQ(client->log, "300 303 ");
}

TEST(WindowFont, GivenBeforeOrAfterTheWidgetIsMadeItIsTheWidgetsFont) {
  TWindow early(nullptr, "early");
  EXPECT_EQ(early.GetWindowFont(), nullptr);
  early.SetWindowFont(TFont("ＭＳ ゴシック", 16));
  ASSERT_TRUE(early.Create());
  EXPECT_EQ(early.GetWidget()->font().pixelSize(), 16);

  TWindow late(nullptr, "late");
  ASSERT_TRUE(late.Create());
  late.SetWindowFont(TFont("ＭＳ ゴシック", 20));
  EXPECT_EQ(late.GetWidget()->font().pixelSize(), 20);
  ASSERT_NE(late.GetWindowFont(), nullptr);
  EXPECT_EQ(late.GetWindowFont()->height, 20);
}

// A top-level window's rectangle is its outer one, frame included, for
// reading and for placing alike (offscreen, Qt gives a window a frame of a
// few pixels once it is shown): a window put back where it was read neither
// moves nor grows, while it has no frame yet, when it gets it, and after.
TEST(WindowRect, AFramedWindowPutBackWhereItWasKeepsItsPlaceAndSize) {
  const TRect asked{40, 30, 340, 230};
  auto putBack = [](TWindow& w, int times) {
    for (int i = 0; i < times; ++i) {
      const TRect r = w.GetWindowRect();
      w.MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    return w.GetWindowRect();
  };
  auto same = [](const TRect& a, const TRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  for (int before : {0, 1, 40}) {  // times put back before it is shown
    SCOPED_TRACE(before);
    TWindow window(nullptr, "framed");
    ASSERT_TRUE(window.Create());
    window.MoveWindow(asked.left, asked.top, asked.Width(), asked.Height());
    EXPECT_TRUE(same(putBack(window, before), asked));
    window.Show();
    const TRect shown = window.GetWindowRect();
    EXPECT_TRUE(same(shown, asked)) << shown.left << "," << shown.top << " " << shown.Width() << "x" << shown.Height();
    // The platform drew a frame: the inside is smaller than the window.
    EXPECT_LT(window.GetClientRect().Width(), asked.Width());
    EXPECT_LT(window.GetClientRect().Height(), asked.Height());
    const TRect after = putBack(window, 40);
    EXPECT_TRUE(same(after, asked)) << after.left << "," << after.top << " " << after.Width() << "x" << after.Height();
  }
}

// The bars follow the scroller at once: a new range with the position kept
// shows without waiting for a paint.
TEST(Scroller, RangeAndPositionShowOnTheBarsAtOnce) {
  TWindow window(nullptr);
  window.Attr.Style |= WS_VSCROLL;
  window.Attr.W = 200, window.Attr.H = 100;
  window.Scroller = new TScroller(&window, 10, 10, 0, 100);
  ASSERT_TRUE(window.Create());
  window.Show();
  auto* bar = window.GetWidget()->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 100);
  window.Scroller->SetRange(0, 40);
  EXPECT_EQ(bar->maximum(), 40);
  window.Scroller->ScrollTo(0, 30);
  EXPECT_EQ(bar->value(), 30);
  window.Scroller->SetRange(0, 20);  // the position is held inside the range
  EXPECT_EQ(bar->value(), 20);
  bar->setValue(5);  // the user moves the bar
  EXPECT_EQ(window.Scroller->YPos, 5);
}

// The program's start-up: a main window that gives up in its set-up (a bad
// settings file, a revision mismatch) ends the run with its code, cleanly.
class App : public TApplication {
public:
  enum When { InConstructor, InSetup, AfterShown };
  explicit App(When when) : TApplication("Ri vad IRODEZI"), when_(when) {}
  void InitMainWindow() override {
    auto* frame = new Frame(when_);
    SetMainWindow(frame);
  }

private:
  class Frame : public TDecoratedFrame {
  public:
    explicit Frame(When when) : TDecoratedFrame(nullptr, "MOK MAIN", new Client), when_(when) {
      if (when_ == InConstructor) CloseWindow(4);
    }
    void SetupWindow() override {
      TDecoratedFrame::SetupWindow();
      if (when_ == InSetup) CloseWindow(3);
      if (when_ == AfterShown) PostMessage(WM_CLOSE);
    }
    When when_;
  };
  When when_;
};

TEST(Application, MainWindowClosedWhileBeingMadeEndsTheRun) {
  ScopedModals modals;  // no real boxes in a test
  struct Case {
    App::When when;
    int code;
  } cases[] = {{App::InConstructor, 0}, {App::InSetup, 3}, {App::AfterShown, 0}};
  for (const Case& c : cases) {
    App app(c.when);
    EXPECT_EQ(app.Run(), c.code) << c.when;
    EXPECT_STREQ(ApplicationBoxCaption(), "Ri vad IRODEZI");
  }
}

}  // namespace
