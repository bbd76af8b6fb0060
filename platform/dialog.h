// TDialog: a modal dialog built from the dialog template of its resource id.
// The controls of the template are made when the dialog is created; control
// objects made with the dialog as parent and a control id bind to them.
// Execute goes through the modal seam (platform/modal.h): the program's runner
// shows it, a test's ModalDriver drives it.
#pragma once

#include "platform/modal.h"
#include "platform/window.h"

#include <string>
#include <vector>

struct DialogTemplate;

class TDialog : public TWindow {
  DECLARE_RESPONSE_TABLE(TDialog);

public:
  TDialog(TWindow* parent, int resourceId);
  ~TDialog() override;

  int GetResourceId() const { return resourceId_; }
  const DialogTemplate* GetTemplate() const { return template_; }

  // Creates the dialog, runs it modally and returns the code it closed
  // with (IDOK, IDCANCEL, ...), or -1 when it could not be made (no
  // template of its id). The dialog is CurrentDialog while it runs; the one
  // before is put back afterwards.
  virtual int Execute();
  // Ends the modal run with retVal (the window is kept until the dialog is
  // deleted, so the opener can still read it).
  void CloseWindow(int retVal = 2) override;
  bool HasEnded() const { return ended_; }
  int GetResult() const { return result_; }

  bool Create() override;
  // OK, or each command named by StoresOnCommands, is refused while an edit
  // holds text that cannot be stored (see RefuseUnstorableText), before any
  // handler of the dialog reads it.
  bool Dispatch(const Message& m, LRESULT* result) override;
  // The commands that store what the dialog's edits hold: OK, unless the
  // dialog names its own ("作成", "書込"), which are then refused on the
  // same terms (and an OK that stores nothing is not).
  void StoresOnCommands(std::vector<int> commandIds) { storingCommands_ = std::move(commandIds); }

  // The name the clerk knows a field by: the label the template puts just
  // before the control, without its leader dots and notes; empty when
  // there is none.
  std::string FieldName(int controlId) const;

  // The dialog's swallow-Enter flag, read by the key hook; dialogs that keep
  // Enter from their controls override it.
  virtual bool SwallowsEnter() const { return false; }

  // Places the dialog over the middle of owner's window (of the screen when
  // owner is null or not shown). For a dialog whose set-up changes its own size: the
  // place the layer would give it was found for the template's size.
  void CenterOn(const TWindow* owner);
  // Places the dialog where it covers none of owner's window when the
  // screen has room beside it (to its right), else in the bottom right
  // corner of the screen's free area, away from the top of the window where
  // a page begins. For a question about what the window shows.
  void PlaceClearOf(const TWindow* owner);

  // Dialog units of this dialog's font to pixels.
  TRect MapDialogRect(const TRect& dialogUnits) const;

  // Where a template control stands, in pixels of the dialog's client area
  // (a wheel handler finds the list under the pointer with it); empty when
  // there is no such control.
  TRect GetControlRect(int id) const;

  // The default handlers of OK and Cancel: close with IDOK / IDCANCEL.
  void CmOk();
  void CmCancel();

  // Platform internals.
  struct Controls;
  Controls& GetControls() const { return *controls_; }

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  LRESULT DefaultMessage(const Message& m) override;

private:
  int resourceId_;
  const DialogTemplate* template_;
  bool ended_ = false;
  int result_ = 0;
  std::unique_ptr<Controls> controls_;
  std::vector<int> storingCommands_{IDOK};
};

// The dialog being run (the innermost one when dialogs are nested), or null.
// Openers may store their dialog here before Execute, as they always have;
// Execute sets it too and restores the outer dialog when it returns.
extern TDialog* CurrentDialog;

// Help: opens the help page of a context id (help/<id>.txt of the program's
// resources) in a viewer owned by the window; under a ModalDriver the
// request is only recorded.
void ShowHelp(TWindow* owner, unsigned contextId);
