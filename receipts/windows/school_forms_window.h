// The health-centre window: its client is a claim window's client whose page
// is the form, and the run of the forms asks through the three dialogs and
// prints on the printer.
#pragma once

#include "receipts/runs/school_forms.h"
#include "receipts/windows/rp_window_cl.h"

class KenkoWindowCl : public RpWindowCl {
public:
  KenkoWindowCl();
  ~KenkoWindowCl() override;

  // The form's template must load; the claim month is not asked (each
  // pupil's chart brings its own).
  void SetupWindow() override;
  bool TemplateLoaded() const { return templateLoaded_; }
  // The dialogs: schools and their pupils until the school question ends.
  void RunSession();
  SchoolForms& Forms() { return forms_; }

private:
  class Host;
  std::unique_ptr<Host> host_;
  SchoolForms forms_;
  bool templateLoaded_ = false;
};

// The main frame's command: the window opens, runs its dialogs and closes.
void OpenHealthCentreWindow(TWindow* frame);
