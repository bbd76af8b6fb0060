#include "receipts/windows/rp_window_cl.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/claim_mode.h"
#include "core/mok_client.h"
#include "core/pp_wdw.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/frame_window.h"
#include "platform/modal.h"
#include "platform/progress.h"
#include "platform/scroller.h"
#include "platform/sjis.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/windows/rp_dialog.h"
#include "resources/claim_window_ids.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace claim_window;

namespace {
// Asks the claim month once the window is up, never from inside a repaint.
constexpr unsigned kAskMonthMessage = WM_USER + 61;
constexpr int kChartNameX = 50;
constexpr int kChartNameY = 100;
ElectronicClaimHandler ClaimHandler = nullptr;
ElectronicFileCommand MediaCommand = nullptr;
ElectronicFileCommand CheckCommand = nullptr;
}  // namespace

void SetElectronicFileCommands(ElectronicFileCommand media, ElectronicFileCommand check) {
  MediaCommand = media;
  CheckCommand = check;
}

ElectronicClaimHandler SetElectronicClaimHandler(ElectronicClaimHandler handler) {
  ElectronicClaimHandler before = ClaimHandler;
  ClaimHandler = handler;
  return before;
}

DEFINE_RESPONSE_TABLE(RpWindowCl, TWindow,
  EV_COMMAND(CM_PRINT_EACH, CmPrintEach),
  EV_COMMAND(CM_PRINT_ALL, CmPrintAll),
  EV_COMMAND(CM_CLOSE_CLAIMS, CmCloseClaims),
  EV_COMMAND(CM_LIST_UNCLOSED, CmListUnclosed),
  EV_COMMAND(CM_CHECK_CONTINUOUS, CmCheckContinuous),
  EV_COMMAND(CM_ELECTRONIC_CLAIM, CmElectronicClaim),
  EV_COMMAND(CM_ELECTRONIC_CHECK, CmElectronicCheck),
  EV_COMMAND(CM_ELECTRONIC_MEDIA, CmElectronicMedia),
  EV_COMMAND(CM_SCROLL_UP, CmScrollUp),
  EV_COMMAND(CM_SCROLL_DOWN, CmScrollDown),
  EV_MESSAGE(kAskMonthMessage, EvAskMonth));

RpWindowCl::RpWindowCl(const char* title, TWindow* parent)
    : TWindow(parent, title),
      host_(this),
      engine_(host_),
      printer_(this),
      printing_(engine_, printer_),
      byChart_(engine_, printing_) {
  SavedNoPrint = Settings.printerdisable;
  Attr.Style |= WS_VSCROLL | WS_HSCROLL;
  Scroller = new TScroller(this, 10, 10, 15, 100);
}

RpWindowCl::~RpWindowCl() {
  if (pageDC_) pageDC_->ReleaseBitmap();
  Settings.printerdisable = SavedNoPrint;
}

void RpWindowCl::SetupWindow() {
  TWindow::SetupWindow();
  PageSheet& page = engine_.Page();
  page.DisplayUnit = DisplayRateScale();
  // A receipt cannot be drawn without its form: the window goes, asking
  // nothing (a broken form has been told).
  if (engine_.LoadTemplate() != TemplateLoad::kLoaded) {
    Close();
    return;
  }
  pageDC_.reset(new TMemoryDC);
  const int side = kPageHeight / page.DisplayUnit;
  pageBitmap_.reset(new TBitmap(side, side));
  if (!pageBitmap_->IsValid()) MessageBox(this, "Can't allocate bitmap memories", ApplicationBoxCaption(), MB_OK);
  page.ClosingMode = 0;
  page.CheckMode = 0;
  page.PageReady = 0;
  engine_.State().OptionH = 0;
  BrowseLetter = 0;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  printing_.PrinterDialogShown = 0;
  (void)engine_.CheckRules.LoadReceptCk();
  (void)ReadChartHed();
  RenderPage();
  AskMonthOnPaint = 1;
}

void RpWindowCl::RenderPage() {
  pageStale_ = true;
  Invalidate();
}

bool RpWindowCl::WindowHost::ProgressDue() { return progress::Due(); }

void RpWindowCl::ShowProgress(const std::string& where) {
  // The page is painted at once; the place and the rest of the screen (a
  // box's leftovers the window system reports) as the status line shows it.
  UpdateWindow();
  if (runStatus_)
    runStatus_->Show(where);
  else
    progress::LetWindowsRepaint();
}

LRESULT RpWindowCl::EvAskMonth(WPARAM, LPARAM) {
  AskClaimMonth();
  return 0;
}

void RpWindowCl::AskClaimMonth() {
  if (!AskMonthOnPaint) return;
  AskMonthOnPaint = 0;
  RpDialog dialog(this, engine_.State().Claim, &engine_.Page().PrintChartsWithoutRecord);
  CurrentDialog = &dialog;
  if (dialog.Execute() != IDOK) {
    Close();
    return;
  }
  // The month chosen stays in view beside the window's own line.
  const ClaimPeriod& claim = engine_.State().Claim;
  char text[96];
  std::snprintf(text, sizeof text, "レセプトの印刷をします。  (%d年%d月分)", claim.Year, claim.Month);
  if (TMessageBar* bar = FindMessageBar(this)) bar->SetText(text);
}

void RpWindowCl::Paint(TDC& dc, bool, const TRect&) {
  // A window shown by another opener asks once it is up, never from inside
  // the repaint itself.
  if (AskMonthOnPaint) PostMessage(kAskMonthMessage);
  if (pageStale_ && pageDC_ && pageBitmap_ && pageBitmap_->IsValid()) {
    const int side = pageBitmap_->Height();
    pageDC_->SelectObject(*pageBitmap_);
    pageDC_->FillRect({0, 0, side, side}, TBrush{RGB(255, 255, 255)});
    DrawPreview(*pageDC_);
    pageStale_ = false;
  }
  if (pageBitmap_ && pageBitmap_->IsValid())
    dc.BitBlt(0, 0, pageBitmap_->Width(), pageBitmap_->Height(), *pageBitmap_, Settings.rpscroll[1], 0);
  // The claim run lays its receipts out without showing them: the window
  // names the chart it is at, once the run has read one.
  if (ElectronicClaimMode && engine_.Page().PageReady) {
    const ChartBuffers& chart = engine_.State().Chart;
    dc.TextOut(kChartNameX, kChartNameY, std::string(ChartHeader(chart).ChartName()).c_str());
  }
}

void RpWindowCl::DrawPreview(TDC& dc) {
  PageSheet& page = engine_.Page();
  if (page.ClosingMode || page.CheckMode) {
    if (!ReceiptFace.empty()) (void)sjis::CopyBounded(ProgramFontFace, sizeof ProgramFontFace, ReceiptFace);
    page.ItemTextColor = TextColor;
    page.LastFontHeight = FontHeight;
  }
  page.DrawSheet(dc);
}

void RpWindowCl::TakeReceiptFont(const std::string& face, COLORREF color, int height) {
  // A face too long for the program's face name is not taken: cut, it
  // would name another face or none.
  if (!face.empty() && face.size() < sizeof ProgramFontFace) {
    ReceiptFace = face;
    (void)sjis::CopyBounded(ProgramFontFace, sizeof ProgramFontFace, face);
  }
  TextColor = color;
  if (height != 0) FontHeight = height < 0 ? -height : height;
  RenderPage();
}

std::string RpWindowCl::ReceiptFontFace() const { return ReceiptFace.empty() ? ProgramFontFace : ReceiptFace; }

void RpWindowCl::Close() {
  TWindow* frame = GetParent();
  (frame ? frame : this)->PostMessage(WM_CLOSE);
}

void RpWindowCl::CloseWindow(int retVal) {
  if (MainClient) MainClient->SetFocus();
  TWindow::CloseWindow(retVal);
}

// The continuous check's mode lasts until the window is put to other work:
// a closing pass after a check asks for its marks again, and the receipts
// shown for printing are in the form's own style.
void RpWindowCl::EndCheck() { engine_.Page().CheckMode = 0; }

void RpWindowCl::CmPrintEach() {
  EndCheck();
  engine_.Page().ClosingMode = 0;
  byChart_.PrintClaims();
}

void RpWindowCl::CmPrintAll() {
  EndCheck();
  runStatus_ = std::make_unique<progress::StatusLine>(this);
  MonthlyRun run(engine_, printing_);
  run.PassFlag = passFlag_;
  const MonthlyRun::Result result = run.Run();
  passFlag_ = run.PassFlag;
  RenderPage();
  runStatus_.reset();
  // Without its list the run cannot be followed: the window goes.
  if (result == MonthlyRun::Result::kNoList) Close();
}

void RpWindowCl::CmCloseClaims() {
  EndCheck();
  byChart_.CloseClaims();
}
void RpWindowCl::CmListUnclosed() { byChart_.ListUnclosedCharts(); }
void RpWindowCl::CmCheckContinuous() {
  (void)CheckContinuous();
  BrowseLetter = 0;
}
void RpWindowCl::CmElectronicClaim() {
  ScopedElectronicClaimMode mode;
  // The claim side installs the three electronic-claim commands as the
  // program starts; a window tested without it leaves them doing nothing.
  if (!ClaimHandler) return;
  // The receipt an earlier run left on the page is not the claim's: the
  // run's boxes stand over the empty form.
  engine_.Page().PageReady = 0;
  RenderPage();
  runStatus_ = std::make_unique<progress::StatusLine>(this);
  ClaimHandler(this, engine_, printing_);
  RenderPage();
  runStatus_.reset();
}
void RpWindowCl::CmElectronicCheck() {
  if (CheckCommand) CheckCommand(this);
}
void RpWindowCl::CmElectronicMedia() {
  if (MediaCommand) MediaCommand(this);
}

void RpWindowCl::CmScrollUp() { ScrollPageUp(*Scroller, ScrollPos); }
void RpWindowCl::CmScrollDown() { ScrollPageDown(*Scroller, ScrollPos); }

void RpWindowCl::EvLButtonDown(unsigned, const TPoint&) {
  // Outside the closing pass a click on the receipt does nothing.
  if (byChart_.ClickReceipt() == ChartByChart::Click::kAskNext) byChart_.PrintClaims();
}

void RpWindowCl::EvRButtonDown(unsigned, const TPoint&) { ToggleRpscrollPlace(*Scroller, ScrollPos, RightClickToggle); }
