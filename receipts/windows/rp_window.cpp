/*
 * Builds the frame around the claim page: its place and size, a button bar, a status line and the
 * accelerators. The frame itself answers the end, font and help commands; its response table
 * leaves the other buttons' commands alone. Font choices go to the client, which holds the face,
 * colour and height in use.
 */
#include "receipts/windows/rp_window.h"

#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/choose_font.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"

using namespace claim_window;

namespace {

// Divided by the display rate before use: a rate of 2 gives a frame of 1350 by 2000.
constexpr int kFrameWidth = 2700;
constexpr int kFrameHeight = 4000;

// One button of the bar; those marked electronic are inserted only when ElectronicClaimsEnabled is
// set.
struct ClaimButton {
  int command;
  int glyph;
  const char* caption;
  bool electronic;
};

constexpr ClaimButton kButtons[] = {
    {CM_PRINT_EACH, kButtonGlyph, "1枚毎e", false},
    {CM_PRINT_ALL, kButtonGlyph, "連続ｃ", false},
    {CM_CLOSE_CLAIMS, kClosingGlyph, "〆S", false},
    {CM_LIST_UNCLOSED, kButtonGlyph, "〆ﾃｽﾄt", false},
    {CM_CHECK_CONTINUOUS, kButtonGlyph, "連続\nﾁｪｯｸr", false},
    {CM_ELECTRONIC_CLAIM, kElectronicGlyph, "電算\nレセm", true},
    {CM_ELECTRONIC_CHECK, kElectronicGlyph, "電算\n点検", true},
    {CM_ELECTRONIC_MEDIA, kElectronicGlyph, "電算\n書込f", true},
    {CM_END, kButtonGlyph, "終了^e", false},
    {CM_FONT, kButtonGlyph, "フォント", false},
    {CM_HELP, kClosingGlyph, "ヘルプ", false},
};

}  // namespace

DEFINE_RESPONSE_TABLE(RpWindow, TDecoratedFrame,
  EV_COMMAND(CM_END, CmEnd),
  EV_COMMAND(CM_FONT, CmFont),
  EV_COMMAND(CM_HELP, CmHelp));

// Fills in the creation attributes, so it has to run before the frame is created, as in the
// constructor below. The left edge comes from FrameGeometry, the top from the caller.
void PlacePageFrame(TWindow& frame, int y) {
  const int rate = DisplayRateScale();
  frame.Attr.X = FrameGeometry.x;
  frame.Attr.Y = y;
  frame.Attr.W = kFrameWidth / rate;
  frame.Attr.H = kFrameHeight / rate;
}

RpWindow::RpWindow(TWindow* parent, const char* caption, RpWindowCl* client)
    : TDecoratedFrame(parent, caption, client), client_(client) {
  PlacePageFrame(*this, 0);
  SetAcceleratorTable(kAccelerators);
  // Starting values for the page's text; CmFont later offers whatever the client holds at that
  // time.
  if (client_) {
    client_->TextColor = 0;
    client_->FontHeight = 13;
  }
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  for (const ClaimButton& b : kButtons) {
    if (b.electronic && !ElectronicClaimsEnabled) continue;
    bar->Insert(new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                     b.caption));
  }
  Insert(*bar, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  status->SetText("レセプトの印刷をします。");
  Insert(*status, Bottom);
}

RpWindow::~RpWindow() = default;

void RpWindow::SetupWindow() {
  TDecoratedFrame::SetupWindow();
}

void RpWindow::CmEnd() {
  // Focus moves to the main client first. The close is posted rather than sent, so this handler
  // returns before the window starts to close.
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

void RpWindow::CmFont() {
  if (!client_) return;
  // The dialog edits this copy, so leaving it without IDOK changes neither the frame's font nor
  // the client's.
  FontChoice choice{client_->ReceiptFontFace(), client_->TextColor, client_->FontHeight};
  TChooseFontDialog dialog(this, choice);
  if (dialog.Execute() != IDOK) return;
  font_ = TFont(choice.face.c_str(), choice.height);
  client_->TakeReceiptFont(choice.face, choice.color, choice.height);
}

void RpWindow::CmHelp() { ShowHelp(this, kWindowHelpContext); }
