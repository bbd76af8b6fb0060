// Printing a page window: RpPrinter chooses paper and orientation from the
// page's paper kind and runs the job; RpPrintout draws the page on the
// printer in 0.01-inch units, from the paper's corner moved by the print
// origin of the settings and the template, and 10 page units (1/300 inch)
// right and down on each page of a cycle of four so that a stack of forms does
// not wear the same spot.
#pragma once

#include "platform/printer.h"

class PageSheet;
class RpPrinter;

// What a print job needs of the page it prints. The page window (PpWdw) is
// one; the printer reaches its page only through this.
class PrintedPage {
public:
  // The sheet whose paper kind, template offsets and scale the job uses.
  virtual PageSheet& PrintedSheet() = 0;
  // The window the print dialog and the job belong to.
  virtual TWindow* PrintDialogOwner() = 0;
  // The page's own printer, whose job settings may name the resolution; may
  // be null.
  virtual RpPrinter* PagePrinter() = 0;
  // Told the resolution, in dots an inch, the page is being printed at.
  virtual void SetPrintedDpi(int dpi) = 0;
  // Draws the page in page units.
  virtual void DrawPage(TDC& dc) = 0;

protected:
  ~PrintedPage() = default;
};

// Paper kinds of the forms.
enum PaperKindCode : int {
  kPaperA4Landscape = 1,
  kPaperA5Portrait = 2,
  kPaperB5Portrait = 3,
  // any other value: A4 portrait
};

class RpPrinter : public TPrinter {
public:
  // Keeps its own copy of the printer's job settings.
  RpPrinter();
  ~RpPrinter() override;

  // Prints the page with the printout: 0 and nothing printed while the
  // setting printerdisable is not 0; else 1 when printed, 0 when the print
  // dialog was cancelled or the job failed. showDialog asks with the print
  // dialog first (callers pass the setting printerDLG).
  [[nodiscard]] int PrintWindow(PrintedPage* page, TPrintout& printout, int showDialog);

  DEVMODE SetupCopy;
};

class RpPrintout : public TPrintout {
public:
  RpPrintout(const char* title, PrintedPage* page);
  ~RpPrintout() override;

  void PrintPage(int page, TRect& rect, unsigned flags) override;

  PrintedPage* Page;
  int Counter = 0;  // the page of the cycle, 0 to 3
};

// Paper and orientation of a paper kind.
DEVMODE PaperSetup(DEVMODE setup, int paperKind);
