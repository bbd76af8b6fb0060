// The claim window's frame: the tool bar of the claim commands (the three
// electronic-claim buttons only while electronic claims are enabled), the
// status line, the keys of accelerator table 5, and the client that owns
// the receipt engine.
#pragma once

#include "platform/dc.h"
#include "platform/frame_window.h"

class RpWindowCl;

// The size and place of the receipts' page windows (the claim window, the
// tally window, the blank forms): as wide as the main frame's place allows,
// scaled to the display, at y.
void PlacePageFrame(TWindow& frame, int y);

class RpWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(RpWindow);

public:
  RpWindow(TWindow* parent, const char* caption, RpWindowCl* client);
  ~RpWindow() override;

  void SetupWindow() override;
  // 終了: the main client takes the focus, the window closes.
  void CmEnd();
  // フォント: the receipt's face, colour and height for the preview of the
  // closing pass and the checks; Cancel changes nothing.
  void CmFont();
  void CmHelp();

  // The font made from the last choice of フォント.
  const TFont& ReceiptFont() const { return font_; }

private:
  RpWindowCl* client_;
  TFont font_;
};
