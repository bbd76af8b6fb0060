/*
 * Runs the tally window: tool bar commands arrive at the frame, which passes them on to the tally
 * client. AskClaimMonth settles the claim month first, then the classification and the tally are
 * read, and the status line shows how many rows came in. The two mode commands set HomeCareMode or
 * ReturnsMode, take entries and read both again; SetupWindow is where both modes are cleared
 * together. The client also shows and prints the page, and it borrows the shared printing switch,
 * saving it when built and restoring it when destroyed.
 */
#include "receipts/windows/tally_window.h"

#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/windows/rp_dialog.h"
#include "receipts/windows/rp_window.h"
#include "resources/tally_window_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tally_window;

namespace {

constexpr int kPaintFromColumn = 30;

struct TallyButton {
  int command;
  int glyph;
  const char* caption;
};

constexpr TallyButton kHomeCareButton{CM_HOME_CARE, kPlainGlyph, "在総"};
constexpr TallyButton kReturnedButton{CM_RETURNED, kPlainGlyph, "返戻h"};
// The frame inserts these in table order, so a row's place here is its place on the bar. A new
// command also needs an entry in the response table to reach a handler.
constexpr TallyButton kButtons[] = {
    {CM_TALLY_SHAHO, kButtonGlyph, "社保\n集計s"},
    {CM_TALLY_KOKUHO, kButtonGlyph, "国保\n集計k"},
    {CM_TALLY_KOUKI, kButtonGlyph, "後期高齢\n集計"},
    {CM_WRITE_FILE, kButtonGlyph, "ﾌｧｲﾙf"},
    {CM_WELFARE_CLAIM, kButtonGlyph, "社保副趾\n請求書^h"},
    {CM_SHAHO_CLAIM, kButtonGlyph, "社保\n請求書^s"},
    {CM_KOKUHO_CLAIM, kButtonGlyph, "国保\n請求書^k"},
    {CM_KOUKI_CLAIM, kButtonGlyph, "後期高齢\n請求書"},
    {CM_KOKUHO_SUMMARY, kButtonGlyph, "国保\n総括表k"},
    {CM_HELP, kPlainGlyph, "ﾍﾙﾌﾟ"},
    {CM_CLOSE, kPlainGlyph, "終了^e"},
};

void InsertButton(TControlBar& bar, const TallyButton& b) {
  bar.Insert(new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                   b.caption));
}

}  // namespace

// ---- the frame

DEFINE_RESPONSE_TABLE(SkWindow, TDecoratedFrame,
  EV_COMMAND(CM_HOME_CARE, CmHomeCare),
  EV_COMMAND(CM_RETURNED, CmReturned),
  EV_COMMAND(CM_TALLY_SHAHO, CmTallyShaho),
  EV_COMMAND(CM_TALLY_KOKUHO, CmTallyKokuho),
  EV_COMMAND(CM_TALLY_KOUKI, CmTallyKouki),
  EV_COMMAND(CM_WRITE_FILE, CmWriteFile),
  EV_COMMAND(CM_WELFARE_CLAIM, CmWelfareClaim),
  EV_COMMAND(CM_SHAHO_CLAIM, CmShahoClaim),
  EV_COMMAND(CM_KOKUHO_CLAIM, CmKokuhoClaim),
  EV_COMMAND(CM_KOUKI_CLAIM, CmKoukiClaim),
  EV_COMMAND(CM_KOKUHO_SUMMARY, CmKokuhoSummary),
  EV_COMMAND(CM_HELP, CmHelp),
  EV_COMMAND(CM_CLOSE, CmClose));

SkWindow::SkWindow(TWindow* parent, const char* caption, SkWindowCl* client)
    : TDecoratedFrame(parent, caption, client), client_(client) {
  PlacePageFrame(*this, 0);
  SetAcceleratorTable(kAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  // Both conditions are tested once, while the bar is built: a zsyukei.zai that appears later
  // brings no button until the window is opened again. These two go in ahead of the table, so they
  // come first on the bar.
  if (client_ && files::FileExists(client_->WorkFolder + "zsyukei.zai")) InsertButton(*bar, kHomeCareButton);
  if (ElectronicClaimsEnabled) InsertButton(*bar, kReturnedButton);
  for (const TallyButton& b : kButtons) InsertButton(*bar, b);
  Insert(*bar, Top);
  Insert(*new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight), Bottom);
}

SkWindow::~SkWindow() = default;

void SkWindow::SetStatus(const char* text) {
  if (GetMessageBar()) GetMessageBar()->SetText(text);
}

void SkWindow::CmHomeCare() {
  SetStatus("在総などの集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
  // One mode at a time: both together would read a file nobody writes.
  client_->ReturnsMode = 0;
  client_->HomeCareMode = 1;
  // Entries are taken before the reading, so that the rows read below include what the user has
  // just put in.
  client_->EnterReturns();
  client_->ReadClassification();
  (void)client_->ReadTally();
  client_->ShowRowCount("在総などの集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
}

void SkWindow::CmReturned() {
  SetStatus("返戻の集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
  client_->HomeCareMode = 0;
  // The mode stays on after this command ends, which is why the text tells the user to close the
  // window and open it again for the regular tally.
  client_->ReturnsMode = 1;
  client_->EnterReturns();
  client_->ReadClassification();
  (void)client_->ReadTally();
  client_->ShowRowCount("返戻の集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
}

void SkWindow::CmTallyShaho() { client_->TallyShaho(); }
void SkWindow::CmTallyKokuho() { client_->TallyKokuho(); }
void SkWindow::CmTallyKouki() { client_->TallyKouki(); }
void SkWindow::CmWriteFile() { client_->WriteTallyBook(); }
void SkWindow::CmWelfareClaim() { client_->WelfareClaim(); }
void SkWindow::CmShahoClaim() { client_->ShahoClaim(); }
void SkWindow::CmKokuhoClaim() { client_->KokuhoClaim(); }
void SkWindow::CmKoukiClaim() { client_->KoukiClaim(); }
void SkWindow::CmKokuhoSummary() { client_->KokuhoSummary(); }
void SkWindow::CmHelp() { ShowHelp(this, kWindowHelpContext); }

void SkWindow::CmClose() {
  // The focus moves first and the close is only posted, so this handler has returned before the
  // window starts to go.
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

// ---- the client

SkWindowCl::SkWindowCl(TWindow* parent, const char* title, const char* workFolder)
    : PpWdw(title, parent), TallyBooks(*this, workFolder) {
  SavedNoPrint = Settings.printerdisable;
  TemplatePath[0] = '\0';
}

SkWindowCl::~SkWindowCl() { Settings.printerdisable = SavedNoPrint; }

void SkWindowCl::SetupWindow() {
  PpWdw::SetupWindow();
  ReturnsMode = 0;
  HomeCareMode = 0;
  ElectronicClaimsEnabled = 1;
  // Arms AskClaimMonth for one question; without it that call returns at once.
  AskMonthOnShow = 1;
}

void SkWindowCl::Paint(TDC& dc, bool, const TRect&) {
  if (PageBitmap && PageBitmap->IsValid())
    dc.BitBlt(0, 0, PageBitmap->Width(), PageBitmap->Height(), *PageBitmap, kPaintFromColumn, 0);
}

void SkWindowCl::Close() {
  // The close goes to the frame so that the whole window goes, not just the client; a client
  // without a parent closes itself.
  TWindow* frame = GetParent();
  (frame ? frame : this)->PostMessage(WM_CLOSE);
}

void SkWindowCl::AskClaimMonth() {
  if (!AskMonthOnShow) return;
  // Cleared before the dialog runs, because the dialog's message loop could bring the same call
  // again and open a second one.
  AskMonthOnShow = 0;
  RpDialog dialog(this, Claim, nullptr);
  if (dialog.Execute() != IDOK) {
    Close();
    return;
  }
  ReadClassification();
  (void)ReadTally();
  char month[32];
  std::snprintf(month, sizeof month, "%d年%d月分", Claim.Year, Claim.Month);
  ShowRowCount(month);
}

void SkWindowCl::ShowRowCount(const char* text) {
  TDecoratedFrame* frame = dynamic_cast<TDecoratedFrame*>(GetParent());
  if (!frame || !frame->GetMessageBar()) return;
  // With 120 rows, claim year 6 and month 4, the line reads "6年4月分  (120 件)".
  const std::string status = std::string(text) + "  (" + std::to_string(ReceiptRows.size()) + " 件)";
  frame->GetMessageBar()->SetText(status.c_str());
}

// ---- the books' page on this window

void SkWindowCl::PreviewPage() {
  PageReady = 1;
  RenderPage(PageHeight / DisplayUnit, PageHeight / DisplayUnit);
  Invalidate();
}

bool SkWindowCl::PrintPageSheet(const char* title, bool showDialog) {
  RpPrintout printout(title, this);
  // A missing printer counts as failure, and so does any result of PrintWindow other than 1.
  return Printer && Printer->PrintWindow(this, printout, showDialog) == 1;
}

void SkWindowCl::FormLoaded(const std::string& path) {
  // A path as long as the array would leave no room for the NUL. It is dropped whole, since a cut
  // path would name a different file.
  if (path.size() >= sizeof TemplatePath) {
    TemplatePath[0] = '\0';
    return;
  }
  std::snprintf(TemplatePath, sizeof TemplatePath, "%s", path.c_str());
}
