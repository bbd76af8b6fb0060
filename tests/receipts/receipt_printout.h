// One receipt page on the printer for the tests that print to PDF, drawn as
// the claim window prints it: 0.01 inch a unit, y upwards, the page's units
// divided by 3, from the paper's corner (no print origin, no cycle shift).
#pragma once

#include "core/page_sheet.h"
#include "platform/dc.h"
#include "platform/printer.h"

class ReceiptPrintout : public TPrintout {
public:
  ReceiptPrintout(const char* title, PageSheet& page) : TPrintout(title), page_(page) {}
  void PrintPage(int, TRect&, unsigned) override {
    DC->SetMapMode(MM_LOENGLISH);
    const int unit = page_.DisplayUnit;
    page_.DisplayUnit = 3;
    page_.Printing = 1;
    page_.DrawSheet(*DC);
    page_.Printing = 0;
    page_.DisplayUnit = unit;
  }

private:
  PageSheet& page_;
};
