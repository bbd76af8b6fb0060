// The client of the claim window: it owns the receipt engine and shows the
// engine's page; everything else it keeps is the window's own (the first
// question of the claim month, the printing switch to put back, the browse
// bar's place, the preview's bitmap and scrolling). The claim commands of
// the tool bar come here and run on the engine.
#pragma once

#include "platform/dc.h"
#include "platform/progress.h"
#include "platform/window.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/one_by_one.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/modal_receipt_host.h"

#include <memory>
#include <string>


// The run of "電算レセ" belongs to the claim writer, a folder above this one,
// which installs it at start-up; without one the command says it is not
// there yet. It runs on the window's own engine and printing, so the claim
// and the paper run of a month are one run with one set of rules.
using ElectronicClaimHandler = void (*)(TWindow* owner, ReceiptEngine& engine, ReceiptPrinting& printing);
ElectronicClaimHandler SetElectronicClaimHandler(ElectronicClaimHandler handler);
// So are "電算書込" and "電算点検", which work on the file the run wrote.
using ElectronicFileCommand = void (*)(TWindow* owner);
void SetElectronicFileCommands(ElectronicFileCommand media, ElectronicFileCommand check);

class RpWindowCl : public TWindow {
  DECLARE_RESPONSE_TABLE(RpWindowCl);

public:
  explicit RpWindowCl(const char* title, TWindow* parent = nullptr);
  // Puts back the printing switch as it was when the window opened.
  ~RpWindowCl() override;

  // Without its page template the window closes at once, asking nothing;
  // else the claim month is asked as soon as the window is up.
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  // Draws the engine's page as the preview shows it: while the closing
  // pass, the monthly run's collect phase or the continuous check shows a
  // receipt (ClosingMode or CheckMode), in the receipt font chosen by
  // フォント; otherwise in the forms' own faces (the drawing puts the
  // program's face back to ＭＳ ゴシック and the colour to black).
  virtual void DrawPreview(TDC& dc);

  // The receipt font: face (Shift-JIS; empty until one is chosen: the
  // program's face as it stands), colour and height in screen pixels.
  // Kept here, not only on the page, so that a print in between, which
  // draws in the default style, does not lose it.
  void TakeReceiptFont(const std::string& face, COLORREF color, int height);
  // The face the font dialog starts from.
  std::string ReceiptFontFace() const;
  // The main window's client takes the focus back.
  void CloseWindow(int retVal = 0) override;

  // The first question of the window: the claim month (and whether charts
  // without a visit are printed). Cancel closes the window. Asked once.
  void AskClaimMonth();

  ReceiptEngine& Engine() { return engine_; }
  ReceiptPrinting& Printing() { return printing_; }
  // The engine's page is to be shown anew: drawn into the preview bitmap
  // when the window next paints, however many receipts went by meanwhile.
  void RenderPage();
  // A long run's place in the status line, and the screen let catch up.
  void ShowProgress(const std::string& where);

  // ---- commands
  void CmPrintEach();
  void CmPrintAll();
  void CmCloseClaims();
  void CmListUnclosed();
  void CmCheckContinuous();
  void CmElectronicClaim();
  void CmElectronicCheck();
  void CmElectronicMedia();
  void CmScrollUp();
  void CmScrollDown();
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;

  // 連続ﾁｪｯｸ: every receipt of the folders the user picks, one after the
  // other under the browse bar. -1 when the user ended it, else 0.
  int CheckContinuous();
  // Shows the chart's receipt (or its next continuation sheet) under the
  // browse bar: the bar's result (1 next, 7 back, 2 end), or -1 when the
  // receipt could not be shown.
  int CheckOneChart(const std::string& path, int back);
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;

  // ---- window state
  int AskMonthOnPaint = 0;
  int SavedNoPrint = 0;
  TRect NextBackRect{};
  int BrowseIndex = 0;
  int BrowseBack = 0;
  int BrowseLetter = 0;
  int PrinterDialogNow = 0;
  unsigned char PrinterDialogShown = 0;
  COLORREF TextColor = 0;
  int FontHeight = 13;
  int ScrollPos = 0;
  int RightClickToggle = 0;
  std::string ReceiptFace;

private:
  LRESULT EvAskMonth(WPARAM, LPARAM);
  void Close();
  void EndCheck();

  // The window's host shows each new page as the engine lays it out.
  class WindowHost : public ModalReceiptHost {
  public:
    explicit WindowHost(RpWindowCl* window) : ModalReceiptHost(window), window_(window) {}
    void PageChanged() override { window_->RenderPage(); }
    bool ProgressDue() override;
    void Progress(const std::string& where) override { window_->ShowProgress(where); }

  private:
    RpWindowCl* window_;
  };

  WindowHost host_;
  ReceiptEngine engine_;
  SystemReceiptPrinter printer_;
  ReceiptPrinting printing_;
  ChartByChart byChart_;
  unsigned char passFlag_ = 0;
  // While a run goes: its place in the status line, whose own text comes
  // back when the run is over.
  std::unique_ptr<progress::StatusLine> runStatus_;

  std::unique_ptr<TMemoryDC> pageDC_;
  std::unique_ptr<TBitmap> pageBitmap_;
  bool pageStale_ = true;  // the bitmap is not the engine's page
};
