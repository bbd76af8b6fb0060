// 連続ﾁｪｯｸ on the claim window: the receipts of a folder one after the
// other under the browse bar, back to the one before, and the end.
#include "core/chart_header.h"
#include "core/program_state.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/receipts/receipt_test_support.h"

using namespace claim_window;

namespace {

class CheckContinuousTest : public DemoReceipts {
protected:
  void TearDown() override { delete frame; }
  void Open() {
    client = new RpWindowCl("RP");
    frame = new RpWindow(nullptr, "プリント", client);
    ASSERT_TRUE(frame->Create());
    client->Engine().SetClaimMonth(2026, 12);
  }
  // The bar over the receipt: which chart it shows, and its caption.
  void Bar(int button) {
    modals.OnDialog(kBrowseDialogId, [this, button](TDialog& d) {
      shown.push_back(std::string(ChartHeader(client->Engine().State().Chart).Place()) + " " + d.GetCaption());
      DialogDriver(d).Press(button);
      return IDOK;
    });
  }

  ScopedProgramState state;
  ScopedModals modals;
  RpWindow* frame = nullptr;
  RpWindowCl* client = nullptr;
  std::vector<std::string> shown;
};

TEST_F(CheckContinuousTest, BrowsesAFolderForwardAndBackUntilTheUserEnds) {
  Open();
  modals.ExpectBox("a を表示します。", IDYES);
  Bar(kNextButton);
  Bar(kBackButton);
  Bar(kNextButton);
  Bar(kNextButton);
  Bar(kNextButton);
  modals.ExpectBox("b を表示します。", IDCANCEL);
  EXPECT_EQ(client->CheckContinuous(), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"a\\a1 *** 1 ***", "a\\a2 *** 2 ***", "a\\a1 *** 1 ***",
                                             "a\\a2 *** 2 ***", "a\\a3 *** 3 ***"}));
  EXPECT_EQ(client->Engine().Page().CheckMode, 1);
}

}  // namespace
