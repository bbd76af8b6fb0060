// The chart printing window: its input, its page and its frame.
#include "receipts/runs/chart_print.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/input_file.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/scroller.h"
#include "platform/sjis.h"
#include "resources/chart_print_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Size in bytes of the buffer the typed name goes into, closing null included, so at most 49 bytes
// of name fit.
constexpr int kNameLength = 50;
constexpr int kGlyph = 226;
constexpr int kShownFrom = 30;  // the first column of the page the window shows

}  // namespace

// ---- the input

DEFINE_RESPONSE_TABLE(ChprDialog, MoInputDialog,
  EV_COMMAND(IDOK, CmOk));

// The dialog keeps headerOnly as a reference, so the caller's variable has to outlive the dialog.
ChprDialog::ChprDialog(TWindow* parent, char* buffer, int maxLength, bool& headerOnly)
    : MoInputDialog(parent, chart_print::kDialogId, "カルテのプリント", "ファイル名を入れて下さい。", buffer, maxLength,
                    chart_print::kHelpContext),
      box_(new TCheckBox(this, chart_print::kHeaderOnlyBox)),
      headerOnly_(headerOnly) {}

// The flag is only ever raised here, never lowered, so the caller must start it at false. The box
// is read before the base handler takes over the OK.
void ChprDialog::CmOk() {
  if (box_->GetCheck() == BF_CHECKED) headerOnly_ = true;
  MoInputDialog::CmOk();
}

// ---- the page

ChprWindowCl::ChprWindowCl() : PpWdw("") {
  Attr.Style |= WS_VSCROLL;
  delete Scroller;
  // The scroller moves in units of 10 pixels over a range of 100 units, which gives 10 x 100 =
  // 1000 pixels each way. The one set by the base class is deleted first because the window holds
  // a single pointer to it.
  Scroller = new TScroller(this, 10, 10, 100, 100);
  ClearChartBuffers(Chart);
}

ChprWindowCl::~ChprWindowCl() = default;

void ChprWindowCl::SetupWindow() {
  HeaderOnly = false;
  PpWdw::SetupWindow();
  Listing = ChartListing();
}

// Nothing is drawn until there is a valid page bitmap. The width is reduced by the same 30 columns
// as the source offset, so the copy ends at the bitmap's right edge: a bitmap 630 wide gives
// columns 30 to 629.
void ChprWindowCl::Paint(TDC& dc, bool, const TRect&) {
  // The window shows the page from its x 30 onward.
  if (PageDC && PageBitmap && PageBitmap->IsValid())
    dc.BitBlt(0, 0, PageBitmap->Width() - kShownFrom, PageBitmap->Height(), *PageBitmap, kShownFrom, 0);
}

// A click drops the last chart's listing and flag and asks for the next chart. Only kClose ends
// the window; after kShown or kPrinted it stays up for another click. WM_CLOSE is posted, not
// sent, so this handler returns before the frame and this client go away.
void ChprWindowCl::EvLButtonDown(unsigned, const TPoint&) {
  Listing = ChartListing();
  HeaderOnly = false;
  if (AskAndPrint() == Outcome::kClose) {
    if (MainClient) MainClient->SetFocus();
    if (TWindow* frame = GetParent()) frame->PostMessage(WM_CLOSE);
  }
}

// The answer is gathered in a local flag and copied to HeaderOnly only after OK, because
// PrintChart reads the member.
ChprWindowCl::Outcome ChprWindowCl::AskAndPrint() {
  char name[kNameLength] = "";
  bool headerOnly = false;
  ChprDialog dialog(this, name, kNameLength, headerOnly);
  if (dialog.Execute() != IDOK) return Outcome::kClose;
  HeaderOnly = headerOnly;
  return PrintChart(name);
}

// The outcome tells how far the run came: kClose when the name, the chart or its template fails,
// kShown when the page is rendered but not sent to the printer, and kPrinted once the print step
// is reached.
ChprWindowCl::Outcome ChprWindowCl::PrintChart(const char* typedName) {
  const std::string typed = typedName ? typedName : "";
  char name[256];
  if (!sjis::CopyBounded(name, sizeof name, typed)) return Outcome::kClose;
  // A chart is printed as it is stored: a month read in the next one keeps
  // its visits.
  InputFile read(this, name, Chart, true, /*keepRecord=*/true);
  if (!read.ok() || name[0] == '\0') return Outcome::kClose;

  std::string chartMok;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "chart.mok", chartMok)) return Outcome::kClose;
  const std::string templateName = ChartTemplateName(chartMok, typed);
  if (templateName.empty()) return Outcome::kClose;
  const std::string path = std::string(Settings.wpath[0]) + templateName;
  // The window serves one chart after another, so the items and template of the previous page are
  // dropped before the new template is loaded.
  ClearItems();
  FreeTemplate();
  if (!sjis::CopyBounded(TemplatePath, sizeof TemplatePath, path) || LoadTemplate() != kTemplateLoaded)
    return Outcome::kClose;

  Listing = ChartListing();
  PrintRequested = 1;
  // With HeaderOnly the listing stays empty and the question about missing visits is not asked.
  // Any answer but Yes clears PrintRequested, yet the page is still filled and rendered, so the
  // user sees it without a print.
  if (!HeaderOnly) {
    Listing = BuildChartListing(Chart);
    if (!Listing.hasVisit &&
        MessageBox(this, "診療記録がありませんが、プリントしますか？", "", MB_YESNO) != IDYES)
      PrintRequested = 0;
  }
  FillChartPage(*this, Chart, Listing.lines, HeaderOnly);
  RenderPage(PageHeight / DisplayUnit, PageHeight / DisplayUnit);

  std::string text;
  // The template is read again as plain text because ChartPaperKind takes its text. A failure here
  // comes after rendering, hence kShown and not kClose.
  if (!files::ReadFile(TemplatePath, text)) {
    MessageBox(this, "Can't open tmp file", ApplicationBoxCaption(), MB_OK);
    return Outcome::kShown;
  }
  PaperKind = ChartPaperKind(text);
  if (!PrintRequested) return Outcome::kShown;
  char title[128];
  const ChartHeader header(Chart);
  // The std::string copies live until the call ends, so their c_str pointers hold for its
  // duration. A title longer than 127 bytes is cut.
  std::snprintf(title, sizeof title, "%s %s", std::string(header.ChartName()).c_str(),
                std::string(header.PatientName()).c_str());
  RpPrintout printout(title, this);
  if (Printer && Printer->PrintWindow(this, printout, PrintDialogWanted) == 1) ++SheetsPrinted;
  return Outcome::kPrinted;
}

// ---- the frame

DEFINE_RESPONSE_TABLE(ChprWindow, TDecoratedFrame,
  EV_COMMAND(222, CmClose),
  EV_COMMAND(276, CmHelp));

ChprWindow::ChprWindow(TWindow* parent, ChprWindowCl* client) : TDecoratedFrame(parent, "カルテのプリント", client) {
  // Where every frame of the program stands, at its size: the page is
  // shown in it, and clicked for the next chart.
  PlaceAtFrameGeometry(Attr);
  SetAcceleratorTable(11);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->Insert(new TModButtonGadget(kGlyph, 222, TButtonGadget::Command, true, TButtonGadget::Up, false, "中止^e"));
  bar->Insert(new TSeparatorGadget(20));
  bar->Insert(new TModButtonGadget(kGlyph, 276, TButtonGadget::Command, true, TButtonGadget::Up, false, "ヘルプ"));
  Insert(*bar, Top);
}

// The focus is handed over while this window still exists; the posted message closes it after the
// handler has returned.
void ChprWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

void ChprWindow::CmHelp() { ShowHelp(this, chart_print::kWindowHelpContext); }

void OpenChartPrintWindow(MokWindow& frame) {
  auto* client = new ChprWindowCl();
  auto* window = new ChprWindow(&frame, client);
  if (!window->Create()) return;
  // The window must be created and shown before AskAndPrint, which uses the client as the parent
  // of its dialog.
  window->Show(SW_SHOWNORMAL);
  // The first chart is asked once the window stands.
  if (client->AskAndPrint() == ChprWindowCl::Outcome::kClose) window->CmClose();
}
