#include "core/mo_dialog.h"

DEFINE_RESPONSE_TABLE(MoDialog, TDialog,
  EV_COMMAND(kHelpButtonId, CmHelp));

void MoDialog::CmHelp() { ShowHelp(this, unsigned(HelpContext)); }

DEFINE_RESPONSE_TABLE(SyohDialog, MoDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

SyohDialog::SyohDialog(TWindow* parent, int resourceId) : MoDialog(parent, resourceId), opener_(parent) {}

SyohDialog::~SyohDialog() { RemoveHook(); }

void SyohDialog::CmOk() { CloseWindow(IDOK); }
void SyohDialog::CmCancel() { CloseWindow(IDCANCEL); }

void SyohDialog::InstallHook() {
  if (!hook_) hook_ = InstallKeyHook();
}

void SyohDialog::RemoveHook() {
  RemoveKeyHook(hook_);
  hook_ = 0;
}

LRESULT SyohDialog::EvHookKey(WPARAM virtualKey, LPARAM) {
  if (ctrlSeen_) {
    ctrlSeen_ = 0;
    // The command runs before the key goes on to the focused control, so the
    // E of "Ctrl, then E" never lands in an edit's text that OK reads.
    if (virtualKey == 'E') {
      RemoveHook();
      SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(IDOK), 0));
    } else if (virtualKey == 'Z') {
      RemoveHook();
      SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(IDCANCEL), 0));
    }
  }
  if (virtualKey == VK_CONTROL) ctrlSeen_ = 1;
  return 0;
}
