// Printing a page window: RpPrinter chooses paper and orientation from the
// page's paper kind and runs the job; RpPrintout draws the page on the
// printer in 0.01-inch units, from the paper's corner moved by the print
// origin of the settings and the template, and 10 page units (1/300 inch)
// right and down on each page of a cycle of four so that a stack of forms does
// not wear the same spot.
#pragma once

#include "platform/printer.h"

class PpWdw;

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
  [[nodiscard]] int PrintWindow(PpWdw* page, TPrintout& printout, int showDialog);

  DEVMODE SetupCopy;
};

class RpPrintout : public TPrintout {
public:
  RpPrintout(const char* title, PpWdw* page);
  ~RpPrintout() override;

  void PrintPage(int page, TRect& rect, unsigned flags) override;

  PpWdw* Page;
  int Counter = 0;  // the page of the cycle, 0 to 3
};

// Paper and orientation of a paper kind.
DEVMODE PaperSetup(DEVMODE setup, int paperKind);
