// The program's windows on a real X server under a reparenting window
// manager (run_under_window_manager.sh starts Xvfb and openbox): the frame
// arrives after the window is mapped and differs between a window the user
// may resize and a fixed-size dialog, which the offscreen platform never
// shows. Every rectangle checked here is the one the X server has for the
// window manager's frame round the window, not the program's own reading.
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "receipts/runs/chart_print.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "platform/dialog_template.h"
#include "platform/frame_window.h"
#include "record/dw_window.h"
#include "record/usage_dialog.h"
#include "resources/chart_print_ids.h"
#include "resources/claim_window_ids.h"
#include "resources/kan_input_ids.h"
#include "resources/usage_dialog_ids.h"
#include "resources/visit_time_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/pdf_text.h"
#include "tests/common/screen_fit.h"
#include "tests/common/temp_folder.h"
#include "tests/core/tables_test_support.h"
#include "tests/receipts/receipt_test_support.h"
#include "tests/record/item_tables.h"


#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// The X server as another client sees it: where the window manager has put
// a window's frame, and a move of the frame as a user's drag asks for it.
class XServer {
public:
  XServer() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    frameExtents_ = Atom("_NET_FRAME_EXTENTS");
    moveResize_ = Atom("_NET_MOVERESIZE_WINDOW");
  }
  ~XServer() { xcb_disconnect(connection_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Connected() const { return !xcb_connection_has_error(connection_); }

  // The frame round the window once the window manager has taken it in
  // (reparented it and told its frame's extents); none before.
  std::optional<Rect> FrameOf(xcb_window_t window) {
    if (!HasFrameExtents(window)) return std::nullopt;
    xcb_window_t frame = window;
    for (;;) {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, frame), nullptr);
      if (!tree) return std::nullopt;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root_) break;
      frame = parent;
    }
    if (frame == window) return std::nullopt;  // not reparented yet
    return OnScreen(frame);
  }
  // The window itself (its inside), on the screen.
  std::optional<Rect> InsideOf(xcb_window_t window) { return OnScreen(window); }

  // Asks the window manager to move the window's frame corner to x, y, as
  // a pager or a drag of the title bar does.
  void MoveFrame(xcb_window_t window, int x, int y) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = moveResize_;
    // North-west gravity, x and y given, asked by a pager (source 2).
    message.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (2u << 12);
    message.data.data32[1] = static_cast<uint32_t>(x);
    message.data.data32[2] = static_cast<uint32_t>(y);
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

  // The colours the screen shows in a rectangle of the window (its own
  // coordinates), as 0xRRGGBB a pixel, row by row; empty when it cannot be
  // read.
  std::vector<uint32_t> PixelsOf(xcb_window_t window, int x, int y, int width, int height) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
        nullptr);
    std::vector<uint32_t> pixels;
    // A 24-bit screen keeps a pixel in 32 bits, blue first.
    if (image && image->depth == 24 &&
        xcb_get_image_data_length(image) == static_cast<int>(4 * width * height)) {
      const uint8_t* data = xcb_get_image_data(image);
      pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 1]) << 8 | data[4 * i];
    }
    std::free(image);
    return pixels;
  }

  // A press and release of the left button at x, y of the window, sent to
  // the program that made it as the X server sends a user's click.
  void Click(xcb_window_t window, int x, int y) {
    const Rect at = OnScreen(window).value_or(Rect{});
    for (const bool press : {true, false}) {
      xcb_button_press_event_t event{};
      event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
      event.detail = 1;
      event.time = XCB_CURRENT_TIME;
      event.root = root_;
      event.event = window;
      event.event_x = static_cast<int16_t>(x);
      event.event_y = static_cast<int16_t>(y);
      event.root_x = static_cast<int16_t>(at.x + x);
      event.root_y = static_cast<int16_t>(at.y + y);
      event.state = press ? 0 : XCB_BUTTON_MASK_1;
      event.same_screen = 1;
      xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection_);
  }

private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }
  bool HasFrameExtents(xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, frameExtents_, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool has = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    std::free(reply);
    return has;
  }
  std::optional<Rect> OnScreen(xcb_window_t window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!g) return std::nullopt;
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    if (!t) {
      std::free(g);
      return std::nullopt;
    }
    // The border lies outside the window's origin and size.
    const Rect r{t->dst_x - g->border_width, t->dst_y - g->border_width, g->width + 2 * g->border_width,
                 g->height + 2 * g->border_width};
    std::free(g);
    std::free(t);
    return r;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
  xcb_atom_t moveResize_ = XCB_ATOM_NONE;
};

// Runs the event loop until done() holds, looking again at every pass;
// false when it does not within a generous bound (a window manager that
// never frames the window fails the test, it cannot hang it).
bool WaitFor(const std::function<bool()>& done) {
  constexpr int kBoundMs = 20000;
  if (done()) return true;
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  look.start(5);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  bound.start(kBoundMs);
  loop.exec();
  return done();
}

xcb_window_t XWindowOf(TWindow& window) { return static_cast<xcb_window_t>(window.GetWidget()->window()->winId()); }

// The window is on the screen in its frame, and the program has seen it
// there: the window manager has framed it, the program reads the window's
// rectangle as the frame the X server has, and the X server has done what
// the program asked of it since.
bool Settled(XServer& x, TWindow& window) {
  QWidget* w = window.GetWidget()->window();
  if (!w->isVisible()) return false;
  const std::optional<Rect> frame = x.FrameOf(XWindowOf(window));
  const std::optional<Rect> inside = x.InsideOf(XWindowOf(window));
  if (!frame || !inside) return false;
  const TRect read = window.GetWindowRect();
  const QRect g = w->geometry();
  return *frame == Rect{read.left, read.top, read.Width(), read.Height()} &&
         *inside == Rect{g.x(), g.y(), g.width(), g.height()};
}

// The program's own modal runner (real modal loops on the screen) for its
// dialogs, with onShown called once each dialog is up inside its loop; the
// boxes go to the test's script.
class ShownDialogs : public ModalRunner {
public:
  explicit ShownDialogs(ModalDriver& script) : script_(script), previous_(InstallModalRunner(this)) {}
  ~ShownDialogs() override { InstallModalRunner(previous_); }
  ShownDialogs(const ShownDialogs&) = delete;
  ShownDialogs& operator=(const ShownDialogs&) = delete;

  std::function<void(TDialog&)> onShown;

  int Box(TWindow* owner, const char* text, const char* caption, unsigned flags) override {
    return script_.Box(owner, text, caption, flags);
  }
  int Run(TDialog& dialog) override {
    QTimer::singleShot(0, [this, &dialog] {
      if (onShown) onShown(dialog);
    });
    return ScreenModalRunner().Run(dialog);
  }
  void Fault(const std::string& what) override { script_.Fault(what); }

private:
  ModalDriver& script_;
  ModalRunner* previous_;
};

class OnTheDesktop : public DemoReceipts {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run_under_window_manager.sh";
    ASSERT_TRUE(x.Connected()) << "no X server at DISPLAY";
    DemoReceipts::SetUp();
  }
  XServer x;
};

// 連続ﾁｪｯｸ: the browse bar, a fixed-size dialog whose own frame (a title bar
// and a 1-pixel bottom edge under openbox) differs from the claim window's
// (a 5-pixel grip), is 180 x 40 dialog units outer at every receipt, forward
// and back, where it was, and where the user moved it to.
TEST_F(OnTheDesktop, TheBrowseBarKeepsItsSizeAndPlaceFromReceiptToReceipt) {
  ScopedProgramState state;
  ScopedModals modals;
  ShownDialogs dialogs(modals);
  constexpr int kBars = 40;
  constexpr int kMovedAt = 20;
  const Rect movedTo{200, 150, 0, 0};
  std::vector<Rect> bars;
  Rect barUnits;
  auto bar = [&](TDialog& d) {
    const int i = static_cast<int>(bars.size());
    if (i == 0) {
      const TRect units = d.MapDialogRect(TRect{0, 0, 180, 40});
      barUnits = {0, 0, units.Width(), units.Height()};
    }
    if (!WaitFor([&] { return Settled(x, d); })) {
      ADD_FAILURE() << "bar " << i << " was never framed";
      d.CloseWindow(IDCANCEL);
      return;
    }
    bars.push_back(*x.FrameOf(XWindowOf(d)));
    if (i == kMovedAt) {
      x.MoveFrame(XWindowOf(d), movedTo.x, movedTo.y);
      const bool moved = WaitFor([&] {
        const std::optional<Rect> f = x.FrameOf(XWindowOf(d));
        return f && f->x == movedTo.x && f->y == movedTo.y && Settled(x, d);
      });
      if (!moved) ADD_FAILURE() << "the window manager did not move bar " << i;
    }
    const int button = i == kBars - 1 ? IDCANCEL
                       : i < 2 || i % 2 == 1 ? claim_window::kNextButton
                                             : claim_window::kBackButton;
    DialogDriver(d).Press(button);
  };
  dialogs.onShown = [&](TDialog& d) {
    if (d.GetResourceId() == claim_window::kBrowseDialogId) {
      bar(d);
    } else {
      // The claim month the window asks for as it opens: today's.
      EXPECT_EQ(d.GetResourceId(), claim_window::kMonthDialogId);
      DialogDriver(d).Press(IDOK);
    }
  };

  // The claim window as its opener shows it.
  auto* client = new RpWindowCl("RP");
  std::unique_ptr<RpWindow> frame(new RpWindow(nullptr, "プリント", client));
  ASSERT_TRUE(frame->Create());
  frame->Show();
  client->AskClaimMonth();
  ASSERT_TRUE(WaitFor([&] { return Settled(x, *frame); })) << "the claim window was never framed";
  client->Engine().SetClaimMonth(2026, 12);

  modals.ExpectBox("a を表示します。", IDYES);
  EXPECT_EQ(client->CheckContinuous(), -1);
  ASSERT_EQ(bars.size(), static_cast<size_t>(kBars));
  for (int i = 0; i < kBars; ++i) {
    SCOPED_TRACE(i);
    const Rect at = i <= kMovedAt ? Rect{0, 0, barUnits.width, barUnits.height}
                                  : Rect{movedTo.x, movedTo.y, barUnits.width, barUnits.height};
    EXPECT_EQ(bars[static_cast<size_t>(i)], at);
  }
}

// カルテのプリント opens where the program's frames stand (0, 0, 1,024 x 740
// with the frame) and shows the page of the chart it has printed, from the
// page's x 30 onward; a click on the page asks for the next chart.
TEST_F(OnTheDesktop, TheChartPrintShowsThePageItPrintsAndAClickAsksForTheNextChart) {
  ScopedProgramState state;
  ScopedModals modals;
  ShownDialogs dialogs(modals);
  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
  int asked = 0;
  dialogs.onShown = [&](TDialog& d) {
    EXPECT_EQ(d.GetResourceId(), chart_print::kDialogId);
    DialogDriver dd(d);
    if (++asked == 1) {
      dd.SetText(chart_print::kNameEdit, "k1");
      dd.Press(IDOK);
    } else {
      dd.Press(IDCANCEL);
    }
  };

  // The window as the main frame's command opens it: the first chart is
  // asked once it stands.
  auto* client = new ChprWindowCl();
  std::unique_ptr<ChprWindow> frame(new ChprWindow(nullptr, client));
  ASSERT_TRUE(frame->Create());
  frame->Show();
  ASSERT_EQ(client->AskAndPrint(), ChprWindowCl::Outcome::kPrinted);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(PdfsIn(prints.path()).size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return Settled(x, *frame); })) << "the chart print was never framed";
  EXPECT_EQ(*x.FrameOf(XWindowOf(*frame)), (Rect{0, 0, 1024, 740}));

  // What the screen shows in the window's page is the printed page's
  // picture, with ink on it (the patient's name, the listing).
  QWidget* page = client->GetWidget();
  const QPoint at = page->mapTo(page->window(), QPoint(0, 0));
  const TBitmap& picture = *client->PageBitmap;
  constexpr int kShownFrom = 30;
  // Clear of the scroll bar.
  const int width = std::min(page->width() - 40, picture.Width() - kShownFrom);
  const int height = std::min(page->height() - 40, picture.Height());
  ASSERT_GT(width, 600) << page->width() << "x" << page->height();
  ASSERT_GT(height, 400) << page->width() << "x" << page->height();
  std::vector<uint32_t> expected(static_cast<size_t>(width) * static_cast<size_t>(height));
  size_t ink = 0;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const COLORREF c = picture.GetPixel(px + kShownFrom, py);
      const uint32_t rgb = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
      expected[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] = rgb;
      if (rgb != 0xFFFFFF) ++ink;
    }
  EXPECT_GT(ink, 1000u);
  const bool shown = WaitFor([&] { return x.PixelsOf(XWindowOf(*frame), at.x(), at.y(), width, height) == expected; });
  EXPECT_TRUE(shown) << "the window does not show the printed page";

  // A click on the page asks for the next chart; cancelled, the window goes.
  x.Click(XWindowOf(*frame), at.x() + 200, at.y() + 200);
  EXPECT_TRUE(WaitFor([&] { return asked == 2 && frame->IsClosed(); })) << asked << " asked";
}

class UsageQuestionOnTheDesktop : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run_under_window_manager.sh";
    ASSERT_TRUE(x.Connected()) << "no X server at DISPLAY";
  }
  XServer x;
};

// The slip's 用法をいれてください。 shows a group's lines: its inside is its
// form's, taller by 12 dialog units a line, and round it the window
// manager's frame of a fixed-size dialog, whichever windows came before:
// the first dialog of the session (run on its own as desktop.first_dialog,
// this test's first question is that), one asked while another dialog is
// on the screen, and one asked after both.
TEST_F(UsageQuestionOnTheDesktop, TheUsageQuestionIsOneSizeWhicheverWindowsCameBefore) {
  ScopedProgramState state;
  ScopedModals modals;
  ShownDialogs dialogs(modals);
  const DialogTemplate* form = FindDialogTemplate(kUsageDialogId);
  ASSERT_NE(form, nullptr);
  const std::string lines = "外用薬 1\n   ﾓｰﾗｽﾃｰﾌﾟL40mg 14枚\n";
  constexpr int kLines = 2;
  constexpr size_t kUsageBytes = 29;

  // The slip it asks over, where the program's frames stand.
  auto* page = new TWindow(nullptr, "");
  std::unique_ptr<TFrameWindow> slip(new TFrameWindow(nullptr, "処方せん", page));
  PlaceAtFrameGeometry(slip->Attr);
  ASSERT_TRUE(slip->Create());
  slip->Show();
  ASSERT_TRUE(WaitFor([&] { return Settled(x, *slip); })) << "the slip was never framed";

  struct Seen {
    Rect outer, inside, asked;  // asked: the inside as the dialog's form and lines make it
  };
  std::vector<Seen> seen;
  dialogs.onShown = [&](TDialog& d) {
    EXPECT_EQ(d.GetResourceId(), kUsageDialogId);
    if (!WaitFor([&] { return Settled(x, d); })) ADD_FAILURE() << "question " << seen.size() << " was never framed";
    const TRect inside = d.MapDialogRect(TRect{0, 0, form->cx, form->cy});
    const int taller = d.MapDialogRect(TRect{0, 0, 0, 12 * kLines}).Height();
    seen.push_back({x.FrameOf(XWindowOf(d)).value_or(Rect{}), x.InsideOf(XWindowOf(d)).value_or(Rect{}),
                    Rect{0, 0, inside.Width(), inside.Height() + taller}});
    if (seen.size() == 1) {
      EXPECT_EQ(AskGroupUsage(page, lines, kLines, kUsageBytes), "1日1回");
    }
    DialogDriver dd(d);
    dd.SetText(kUsageEditId, "1日1回");
    dd.Press(IDOK);
  };
  EXPECT_EQ(AskGroupUsage(page, lines, kLines, kUsageBytes), "1日1回");
  EXPECT_EQ(AskGroupUsage(page, lines, kLines, kUsageBytes), "1日1回");
  ASSERT_EQ(seen.size(), 3u);

  const Rect first = seen[0].outer;
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    const Seen& s = seen[i];
    EXPECT_EQ((Rect{0, 0, s.inside.width, s.inside.height}), s.asked);
    EXPECT_EQ((Rect{0, 0, s.outer.width, s.outer.height}), (Rect{0, 0, first.width, first.height}));
    // A title bar above, and the edges of a window the user cannot resize.
    EXPECT_GT(s.inside.y - s.outer.y, 10) << s.outer << " round " << s.inside;
    EXPECT_LT(s.outer.y + s.outer.height - (s.inside.y + s.inside.height), 5) << s.outer << " round " << s.inside;
  }
}

class DailyRecordOnTheDesktop : public ItemTablesTest {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run_under_window_manager.sh";
    ASSERT_TRUE(x.Connected()) << "no X server at DISPLAY";
  }
  XServer x;
};

// 記録 asks for its patient and the visit's time before it shows: it opens
// where the program's frames stand (0, 0, 1,024 x 740 with the frame), its
// title bar on the screen; on a screen whose free area is smaller (a panel
// above), it is put inside that area, frame and all.
TEST_F(DailyRecordOnTheDesktop, TheDailyRecordOpensWithItsTitleBarOnTheScreen) {
  clock_source::ScopedPin clock(2026, 12, 15, 10, 0);
  LoadDemo();
  // The system folder is the clinic's, as on a PC of its own; the program
  // runs in the clinic's folder.
  ASSERT_TRUE(sjis::CopyBounded(Settings.spath, sizeof Settings.spath, dir_.folder()));
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  ShownDialogs dialogs(modals);
  std::vector<int> asked;
  dialogs.onShown = [&](TDialog& d) {
    asked.push_back(d.GetResourceId());
    DialogDriver dd(d);
    if (d.GetResourceId() == kKanInputDialogId) dd.SetText(kKanNameEdit, "k1");
    else if (d.GetResourceId() == kVisitTimeDialogId) dd.SetText(kVisitTimeEdit, "15 10 30");
    dd.Press(d.GetResourceId() == kKanInputDialogId || d.GetResourceId() == kVisitTimeDialogId ? IDOK : IDCANCEL);
  };
  const struct {
    std::optional<TRect> freeArea;  // none: the whole screen, 1,024 x 768
    Rect expected;
  } cases[] = {
      {std::nullopt, {0, 0, 1024, 740}},
      {TRect{0, 30, 1024, 730}, {0, 30, 1024, 700}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.y);
    std::optional<ScopedScreenFreeArea> area;
    if (c.freeArea) area.emplace(*c.freeArea);
    asked.clear();
    auto* client = new DwWindowCl("DW");
    std::unique_ptr<DwWindow> frame(new DwWindow(nullptr, "記録", client));
    ASSERT_TRUE(frame->Create());
    frame->Show();
    EXPECT_EQ(asked, (std::vector<int>{kKanInputDialogId, kVisitTimeDialogId}));
    const bool settled = WaitFor([&] { return Settled(x, *frame); });
    const std::optional<Rect> framed = x.FrameOf(XWindowOf(*frame));
    ASSERT_TRUE(framed) << "the daily record was never framed";
    const Rect outer = *framed;
    const Rect inside = *x.InsideOf(XWindowOf(*frame));
    const TRect read = frame->GetWindowRect();
    EXPECT_TRUE(settled) << "the program's window is not where the window manager has it: " << outer
                         << " on the screen, " << Rect{read.left, read.top, read.Width(), read.Height()}
                         << " as the program reads it";
    EXPECT_GE(outer.y, 0) << "title bar above the screen: " << outer;
    EXPECT_GE(outer.x, 0) << outer;
    EXPECT_GT(inside.y, outer.y) << "no title bar: " << outer << " round " << inside;
    EXPECT_EQ(outer, c.expected);
  }
}

}  // namespace
