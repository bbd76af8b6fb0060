// The layers every dialog of the program stands on.
//
// MoDialog gives a dialog its help context and its Help button (id 9), and
// carries the swallow-Enter flag that the key hook reads. SyohDialog, the
// base of nearly every dialog, keeps the window that opened it and turns
// Ctrl+E and Ctrl+Z, reported through the key hook, into OK and Cancel.
// MoToolDialog is the layer the one-line input and the tool dialogs build
// on.
//
// CurrentDialog is kept by TDialog::Execute: it points at the innermost
// dialog being run and is put back to the outer one when a nested run ends,
// so nothing here saves or restores it.
#pragma once

#include "platform/dialog.h"
#include "platform/key_filter.h"
#include "platform/modal.h"
#include "resources/common_ids.h"


class MoDialog : public TDialog {
  DECLARE_RESPONSE_TABLE(MoDialog);

public:
  MoDialog(TWindow* parent, int resourceId) : TDialog(parent, resourceId) {}

  // Opens the help page of HelpContext, owned by the dialog.
  void CmHelp();

  // Non-zero: while the key hook is installed, Enter never reaches the
  // dialog or its controls.
  bool SwallowsEnter() const override { return SwallowEnter != 0; }

  int HelpContext = 0;
  int SwallowEnter = 0;
};

class SyohDialog : public MoDialog {
  DECLARE_RESPONSE_TABLE(SyohDialog);

public:
  SyohDialog(TWindow* parent, int resourceId);
  // Removes the key hook when this dialog installed it.
  ~SyohDialog() override;

  void CmOk();
  void CmCancel();

  // A key press reported by the hook. A Ctrl press arms the Ctrl-seen flag;
  // the next press disarms it, and when that key is E or Z the hook is
  // removed and the dialog runs OK or Cancel. Only presses are reported, so
  // after Ctrl+D (which a subclass may act on) a plain "e" is an "e" again.
  // A subclass that takes more Ctrl keys handles the message itself, looks
  // at CtrlSeen() and then calls this.
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  TWindow* GetOpener() const { return opener_; }
  bool CtrlSeen() const { return ctrlSeen_ != 0; }
  KeyHookHandle GetHookHandle() const { return hook_; }

protected:
  // For dialogs that take keys through the hook; installing twice keeps the
  // first installation.
  void InstallHook();
  // Does nothing unless this dialog's own installation is still in force.
  void RemoveHook();

private:
  TWindow* opener_;
  int ctrlSeen_ = 0;
  KeyHookHandle hook_ = 0;
};

class MoToolDialog : public SyohDialog {
public:
  MoToolDialog(TWindow* parent, int resourceId) : SyohDialog(parent, resourceId) {}
};
