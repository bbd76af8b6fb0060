// The miscellany window "いろいろ": it opens the check-rule window and the
// blank-form window "用紙の印刷", which prints a form's template with its
// lines, boxes and fixed texts but no filled-in values.
#pragma once

#include "core/pp_wdw.h"
#include "platform/frame_window.h"

#include <string>

class MokWindow;

enum : int {
  CM_MISC_CHECK_RULES = 297,
  CM_MISC_FORMS = 305,
  CM_MISC_CLOSE = 222,
  CM_MISC_HELP = 276,
  CM_FORM_RECEIPT = 306,
  CM_FORM_WELFARE = 288,
  CM_FORM_SHAHO = 289,
  CM_FORM_KOKUHO = 290,
  CM_FORM_KOKUHO_SUMMARY = 291,
  CM_FORM_HEALTH_CENTRE = 233,
  CM_FORM_PRESCRIPTION = 234,
  CM_FORM_OTHER = 274,
};

// Keys: the miscellany window and the chart printing share table 11, the
// blank forms have table 12.
enum : int { kPageWindowAccelerators = 11, kBlankFormAccelerators = 12 };
inline constexpr unsigned kMiscHelpContext = 115;
inline constexpr unsigned kBlankFormHelpContext = 116;

class MiscelWindowCl : public PpWdw {
public:
  MiscelWindowCl() : PpWdw("") {}
};

class MiscelWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(MiscelWindow);

public:
  MiscelWindow(TWindow* parent, MiscelWindowCl* client);

  void CmCheckRules();
  void CmForms();
  void CmClose();
  void CmHelp();
};

// The blank-form page: each command loads its template, empties the page
// and prints it at once (nothing is printed from a repaint).
class FormWindowCl : public PpWdw {
public:
  FormWindowCl() : PpWdw("") {}
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  // Loads the template of path (a path of the program, "C:\MOK\rp.tmp"),
  // shows it without values and prints it on paper paperKind. False after
  // "%s が開けません。" when the template cannot be read (nothing printed).
  bool PrintBlankForm(const std::string& path, int paperKind);
  // The number of sheets sent to the printer so far.
  int SheetsPrinted = 0;
};

class FormWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(FormWindow);

public:
  FormWindow(TWindow* parent, FormWindowCl* client);

  void CmReceipt();
  void CmWelfare();
  void CmShaho();
  void CmKokuho();
  void CmKokuhoSummary();
  void CmHealthCentre();
  void CmPrescription();
  void CmOther();
  void CmHelp();
  void CmClose();

private:
  void Print(const char* name, int paperKind);
  // A form of two sheets: the first, a pause for the paper, the second.
  void PrintTwo(const char* first, const char* second, int paperKind);
  FormWindowCl* client_;
};

void OpenMiscWindow(MokWindow& frame);
