/*
 * Opens the health-centre window, runs the forms session in it and closes it again. The session
 * works on the engine inherited from the claim client and puts its questions to a nested host,
 * which answers with dialogs and message boxes and passes pages to the printer. Creating the
 * window loads the template, so that must come before RunSession, which does nothing without one.
 */
#include "receipts/windows/school_forms_window.h"

#include "core/page_sheet.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/frame_window.h"
#include "platform/modal.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/school_forms_dialogs.h"
#include "resources/health_centre_ids.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kCaption[] = "健康センター";

}  // namespace

class KenkoWindowCl::Host : public SchoolFormsHost {
public:
  explicit Host(TWindow* owner) : owner_(owner), printer_(owner) {}
  // The answer is filled in whichever button ends the dialog, so the caller must go by the
  // returned value. A result other than IDOK or IDCANCEL counts as an abort.
  Answer AskText(const char* prompt, std::string& answer) override {
    KenkoDialog dialog(owner_, prompt, answer);
    const int result = dialog.Execute();
    if (result == IDOK) return Answer::kNext;
    if (result == IDCANCEL) return Answer::kEnd;
    return Answer::kAbort;
  }
  int AskOutcome(const char* record) override {
    // Set beforehand and returned again unless the dialog ends with OK, so a dialog that is closed
    // otherwise never passes on a half-made choice.
    int outcome = kNoOutcome;
    KenDiagDialog dialog(owner_, record, outcome);
    return dialog.Execute() == IDOK ? outcome : kNoOutcome;
  }
  bool AskFigures(std::string& days, std::string& points, std::string& copay) override {
    KenDSDialog dialog(owner_, days, points, copay);
    return dialog.Execute() == IDOK;
  }
  bool Confirm(const char* text) override { return MessageBox(owner_, text, kCaption, MB_OKCANCEL) == IDOK; }
  void Tell(const char* text) override { (void)MessageBox(owner_, text, kCaption, MB_OK); }
  void Print(PageSheet& page, const std::string& title, bool showDialog) override {
    // With printing switched off the page is dropped silently and the session goes on as after a
    // print.
    if (Settings.printerdisable) return;
    // On the form's own paper, from the print origin of the settings and
    // the template, as every other form is printed.
    (void)printer_.PrintPage(page, title.c_str(), showDialog);
  }

private:
  TWindow* owner_;
  SystemReceiptPrinter printer_;
};

// forms_ is given *host_, so host_ must be declared before forms_ in the class: members are built
// in that order, and the other way round a null pointer would be dereferenced.
KenkoWindowCl::KenkoWindowCl()
    : RpWindowCl("KENKO"), host_(std::make_unique<Host>(this)), forms_(Engine(), *host_) {
  forms_.PrinterDialog = PrintDialogWanted != 0;
}

// Defaulted here and not in the header, because unique_ptr can delete Host only where the class is
// complete.
KenkoWindowCl::~KenkoWindowCl() = default;

void KenkoWindowCl::SetupWindow() {
  // Goes past RpWindowCl's own set-up on purpose of order: AskMonthOnPaint stays 0, so Paint posts
  // no month question.
  TWindow::SetupWindow();
  ReceiptEngine& engine = Engine();
  engine.Page().DisplayUnit = DisplayRateScale();
  // The folder is joined to the name without a separator, so wpath[0] must end in one. The path
  // has to be in the engine before LoadTemplate is called.
  std::snprintf(engine.TemplatePath, sizeof engine.TemplatePath, "%skenko.tmp", Settings.wpath[0]);
  const TemplateLoad load = engine.LoadTemplate();
  templateLoaded_ = load == TemplateLoad::kLoaded;
  // A broken form has been told; a missing one is told here.
  if (load == TemplateLoad::kMissing)
    (void)MessageBox(this, (std::string(engine.TemplatePath) + " がありません。").c_str(), kCaption, MB_OK);
}

void KenkoWindowCl::RunSession() {
  if (templateLoaded_) forms_.RunSession();
}

void OpenHealthCentreWindow(TWindow* frame) {
  auto* client = new KenkoWindowCl();
  auto* window = new TFrameWindow(frame, kCaption, client);
  const int scale = DisplayRateScale();
  window->Attr.X = 0;
  window->Attr.Y = 0;
  // Sizes are divided by the display scale: at scale 3 the window is 900 by 1333.
  window->Attr.W = 2700 / scale;
  window->Attr.H = 4000 / scale;
  if (!window->Create()) return;
  window->Show(SW_SHOWNORMAL);
  // The dialogs run once the window is up, never from its paint.
  client->RunSession();
  window->CloseWindow();
}
