// 電算レセ in the claim window: the claim run lays out a receipt for every
// chart without showing it, so the window draws its page again for the
// run's boxes alone, and never shows a receipt that an earlier run left on
// the page.
#include "core/chart_header.h"
#include "platform/modal.h"
#include "platform/progress.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/eclaim/claim_test_support.h"

#include <QCoreApplication>

#include <set>
#include <string>
#include <vector>

namespace {

// The claim window's client, counting the pages it draws and noting the
// charts whose receipt the last one held.
class CountingClient : public RpWindowCl {
public:
  CountingClient() : RpWindowCl("RP") {}
  void DrawPreview(TDC& dc) override {
    ++draws;
    drawn.clear();
    const PageSheet& page = Engine().Page();
    if (page.PageReady)
      for (int i = 0; i < page.ItemCount && i < kMaxPageItems; ++i)
        if (page.Items[i].text) drawn.insert(page.Items[i].text.get());
    RpWindowCl::DrawPreview(dc);
  }
  int draws = 0;
  std::set<std::string> drawn;  // the texts of the receipt drawn last
};

// Answers every box of the run (Yes to a question), noting at each what
// the window shows behind it.
class AnsweringRunner : public ModalRunner {
public:
  explicit AnsweringRunner(CountingClient& client) : client_(client), before_(InstallModalRunner(this)) {}
  ~AnsweringRunner() override { InstallModalRunner(before_); }
  int Box(TWindow*, const char* text, const char*, unsigned flags) override {
    client_.UpdateWindow();
    boxes.push_back({text, client_.drawn});
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  int Run(TDialog& dialog) override {
    ADD_FAILURE() << "no dialog was expected: " << dialog.GetCaption();
    return IDCANCEL;
  }
  struct Seen {
    std::string text;
    std::set<std::string> behind;
  };
  std::vector<Seen> boxes;

private:
  CountingClient& client_;
  ModalRunner* before_;
};

class ClaimWindowRun : public ClaimTest {};

TEST_F(ClaimWindowRun, DrawsThePageForItsBoxesAloneAndNeverAnEarlierRunsReceipt) {
  CopyEveryChart(dir_.folder(), 15);
  if (HasFatalFailure()) return;
  ScopedProgramState state;
  auto* client = new CountingClient;
  std::unique_ptr<RpWindow> frame(new RpWindow(nullptr, "プリント", client));
  {
    ScopedModals modals;
    ASSERT_TRUE(frame->Create());
    frame->Show();
    modals.OnDialog(claim_window::kMonthDialogId, [](TDialog& d) {
      DialogDriver(d).Press(IDOK);
      return IDOK;
    });
    client->AskClaimMonth();
  }
  // A paper receipt on the page, as 1枚毎 leaves it.
  ReceiptEngine& engine = client->Engine();
  ASSERT_TRUE(engine.ReadChart("a\\a2", true));
  std::string out;
  ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
  QCoreApplication::processEvents();
  client->UpdateWindow();
  const std::set<std::string> paperReceipt = client->drawn;
  ASSERT_FALSE(paperReceipt.empty());

  static int claimed = 0;
  const ElectronicClaimHandler before =
      SetElectronicClaimHandler([](TWindow*, ReceiptEngine& engine, ReceiptPrinting& printing) {
        ElectronicClaimRun run(engine, printing);
        ASSERT_EQ(run.Run(kClaimKokuho, 1), 0);
        ASSERT_NE(run.Continuous(), nullptr);
        claimed = run.Continuous()->PrintedAsKept();
      });
  const progress::ScopedPace everyChart(0);
  AnsweringRunner runner(*client);
  const int drawsBefore = client->draws;
  frame->SendMessage(WM_COMMAND, claim_window::CM_ELECTRONIC_CLAIM);
  SetElectronicClaimHandler(before);

  const int draws = client->draws - drawsBefore;
  const int boxes = static_cast<int>(runner.boxes.size());
  EXPECT_GE(claimed, 60) << "a few hundred charts, of which the 国保 ones are claimed";
  ASSERT_GE(boxes, 5);
  EXPECT_EQ(runner.boxes.back().text, "jcsv ファイルは出来ました。");
  // Near one a box: the run starts on an empty form, and each box leaves
  // the page to be drawn again where it stood.
  EXPECT_LE(draws, boxes + 2) << boxes << " boxes";
  // The first boxes stand over the empty form, the later ones over what
  // this run laid out: never over the paper run's receipt.
  EXPECT_TRUE(runner.boxes.front().behind.empty());
  for (const AnsweringRunner::Seen& box : runner.boxes)
    EXPECT_TRUE(box.behind != paperReceipt) << "the paper run's receipt behind " << sjis::ToUtf8(box.text);
}

}  // namespace
