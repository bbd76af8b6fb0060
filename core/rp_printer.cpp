#include "core/rp_printer.h"

#include "core/page_sheet.h"
#include "core/settings.h"
#include "platform/dc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

DEVMODE PaperSetup(DEVMODE setup, int paperKind) {
  switch (paperKind) {
    case kPaperA4Landscape: setup.dmPaperSize = DMPAPER_A4, setup.dmOrientation = DMORIENT_LANDSCAPE; break;
    case kPaperA5Portrait: setup.dmPaperSize = DMPAPER_A5, setup.dmOrientation = DMORIENT_PORTRAIT; break;
    case kPaperB5Portrait: setup.dmPaperSize = DMPAPER_B5, setup.dmOrientation = DMORIENT_PORTRAIT; break;
    default: setup.dmPaperSize = DMPAPER_A4, setup.dmOrientation = DMORIENT_PORTRAIT; break;
  }
  return setup;
}

RpPrinter::RpPrinter() : SetupCopy(*GetSetup()) {}
RpPrinter::~RpPrinter() = default;

int RpPrinter::PrintWindow(PrintedPage* page, TPrintout& printout, int showDialog) {
  if (Settings.printerdisable || !page) return 0;
  SetupCopy = PaperSetup(SetupCopy, page->PrintedSheet().PaperKind);
  SetSetup(SetupCopy);
  return Print(page->PrintDialogOwner(), printout, showDialog != 0) ? 1 : 0;
}

RpPrintout::RpPrintout(const char* title, PrintedPage* page) : TPrintout(title), Page(page) {}
RpPrintout::~RpPrintout() = default;

void RpPrintout::PrintPage(int, TRect&, unsigned) {
  if (!DC || !Page) return;
  if (Counter > 3) Counter = 0;

  char value[32];
  int dpi = 0;
  if (GetExtraSetting("dpi", value, sizeof value)) dpi = std::atoi(value);
  const RpPrinter* printer = Page->PagePrinter();
  if (dpi <= 0 && printer && printer->SetupCopy.dmPrintQuality >= 1) dpi = printer->SetupCopy.dmPrintQuality;
  if (dpi <= 0) dpi = DC->GetDeviceCaps(LOGPIXELSX);
  Page->SetPrintedDpi(dpi);
  PageSheet& sheet = Page->PrintedSheet();

  // 0.01 inch a unit, y upwards: the page is drawn at a third of its units
  // with y negated. The origin is the paper's corner moved by the print
  // origin of the settings and the template (0.1 mm) and by the cycle's
  // shift (page units, 1/300 inch); the device takes it in its own dots, so
  // it is scaled by the device's resolution and means the same on paper at
  // 300 and at 1,200 dots an inch.
  DC->SetMapMode(MM_LOENGLISH);
  long long shift = 10LL * Counter;
  auto toDevice = [](long long pageUnits, int dpi) {
    return int(std::clamp<long long>(pageUnits * dpi / 300, INT_MIN / 2, INT_MAX / 2));
  };
  DC->SetViewportOrg(
      {toDevice((long long)(Settings.porgx + sheet.Template.offsetH) * 300 / 254 + shift, DC->GetDeviceCaps(LOGPIXELSX)),
       toDevice((long long)(Settings.porgy + sheet.Template.offsetV) * 300 / 254 + shift, DC->GetDeviceCaps(LOGPIXELSY))});

  sheet.DisplayUnit = 3;
  sheet.Printing = 1;
  Page->DrawPage(*DC);
  sheet.Printing = 0;
  sheet.DisplayUnit = DisplayRateScale();
  ++Counter;
}
