/*
 * Drives a small dialog through scripted modal runs to check which key presses the key hook
 * reports to it, and when. The dialog installs the hook during setup, records each WM_HOOKKEY code
 * and turns Ctrl followed by E into a posted OK. Each script ends by returning IDCANCEL, so a
 * result of IDOK means the dialog closed itself through a key.
 */
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/key_filter.h"
#include "tests/common/modal_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kKeyDialog = 9002;
const DialogTemplateRegistrar kKeyTemplate{{kKeyDialog, 200, 60, "ＭＳ ゴシック", 9, "",
    {
        {101, ControlKind::Edit, "", 10, 10, 120, 12, 0},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 150, 22, 36, 14, 0},
        {1, ControlKind::Button, "OK", 150, 40, 36, 14, 0},
    }}};

// A dialog that takes keys through the hook, as the program's entry dialogs
// do: Ctrl then E posts OK.
class HookDialog : public TDialog {
  DECLARE_RESPONSE_TABLE(HookDialog);

public:
  explicit HookDialog(bool swallowEnter = false, bool installHook = true)
      : TDialog(nullptr, kKeyDialog), swallow_(swallowEnter), install_(installHook) {
    edit = new TEdit(this, 101, 40);
  }
  // hook_ is still 0 here when the hook was not installed or the dialog never ran.
  ~HookDialog() override { RemoveKeyHook(hook_); }
  void SetupWindow() override {
    TDialog::SetupWindow();
    if (install_) hook_ = InstallKeyHook();
    edit->SetFocus();
  }
  bool SwallowsEnter() const override { return swallow_; }

  LRESULT EvHookKey(WPARAM vk, LPARAM) {
    keys.push_back(unsigned(vk));
    // The flag is cleared before the Ctrl test below sets it, so it covers just the next key:
    // Ctrl, X, E posts nothing, while Ctrl, Ctrl, E still posts OK.
    if (ctrlSeen_) {
      ctrlSeen_ = false;
      if (vk == 'E') PostMessage(WM_COMMAND, IDOK);
    }
    if (vk == VK_CONTROL) ctrlSeen_ = true;
    return 0;
  }
  void CmOk() {
    okRan = true;
    CloseWindow(IDOK);
  }

  TEdit* edit;
  std::vector<unsigned> keys;
  bool okRan = false;

private:
  bool swallow_, install_;
  bool ctrlSeen_ = false;
  KeyHookHandle hook_ = 0;
};

DEFINE_RESPONSE_TABLE(HookDialog, TDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

TEST(KeyHook, PressesReachTheDialogBeforeTheControlAndReleasesDoNot) {
  HookDialog d;
  ScopedModals modals;
  modals.OnDialog(kKeyDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("ab");
    EXPECT_EQ(dd.GetText(101), "ab");  // the edit still got its keys
    dd.SendKey(VK_DOWN);
    dd.SendKey('E', MK_CONTROL);  // Ctrl press, E press (and two releases)
    return IDCANCEL;
  });
  // The posted IDOK wins over the script's IDCANCEL.
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_TRUE(d.okRan);
  // Codes are virtual keys, so typed "ab" arrives as 'A', 'B'. A reported release would add
  // further entries.
  EXPECT_EQ(d.keys, (std::vector<unsigned>{'A', 'B', VK_DOWN, VK_CONTROL, 'E'}));
}

TEST(KeyHook, NothingIsReportedWithoutTheHook) {
  HookDialog d(false, /*installHook=*/false);
  ScopedModals modals;
  modals.OnDialog(kKeyDialog, [](TDialog& dialog) {
    DialogDriver(dialog).Type("a");
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_TRUE(d.keys.empty());
  // Also depends on earlier dialogs having removed their hooks in their destructors.
  EXPECT_FALSE(KeyHookInstalled());
}

TEST(KeyHook, SwallowEnterFlagKeepsEnterFromTheDialog) {
  struct Case {
    bool swallow;
    int result;
  } cases[] = {{false, IDOK}, {true, IDCANCEL}};
  for (const Case& c : cases) {
    // A fresh dialog per case keeps the recorded keys from adding up.
    HookDialog d(c.swallow);
    ScopedModals modals;
    modals.OnDialog(kKeyDialog, [](TDialog& dialog) {
      DialogDriver(dialog).SendKey(VK_RETURN);
      return IDCANCEL;
    });
    EXPECT_EQ(d.Execute(), c.result) << c.swallow;
    EXPECT_EQ(d.keys, std::vector<unsigned>{VK_RETURN}) << "the hook saw Enter either way";
  }
}

TEST(KeyHook, CurrentDialogIsTheInnerOneWhileNestedAndTheOuterOneAfter) {
  HookDialog outer;
  HookDialog* inner = nullptr;
  ScopedModals modals;
  // Both dialogs share one template id, so the scripts are taken in order: this one for the outer,
  // the next for the inner.
  modals.OnDialog(kKeyDialog, [&](TDialog& dialog) {
    EXPECT_EQ(CurrentDialog, &outer);
    inner = new HookDialog;
    CurrentDialog = inner;  // as openers do
    EXPECT_EQ(inner->Execute(), IDCANCEL);
    EXPECT_EQ(CurrentDialog, &outer);
    delete inner;
    DialogDriver(dialog).SendKey('Z');  // goes to the outer dialog, not to freed memory
    return IDCANCEL;
  });
  modals.OnDialog(kKeyDialog, [&](TDialog& dialog) {
    EXPECT_EQ(CurrentDialog, inner);
    DialogDriver(dialog).SendKey('X');
    return IDCANCEL;
  });
  outer.Execute();
  EXPECT_EQ(CurrentDialog, nullptr);
  // The absence of 'X' shows that the nested key did not reach the outer dialog.
  EXPECT_EQ(outer.keys, std::vector<unsigned>{'Z'});
}

}  // namespace
