// What a form asks of a printer: a whole page, printed as one job. The
// system's printer, the recording one of the tests and the runs' own stand
// behind it (receipts/runs/receipt_print.h); the tallies print their claim
// forms through it too, so it stands below both.
#pragma once

class PageSheet;

class ReceiptPagePrinter {
public:
  virtual ~ReceiptPagePrinter() = default;
  // Prints the page as one job; false when nothing was printed (the print
  // dialog cancelled, the job failed).
  [[nodiscard]] virtual bool PrintPage(PageSheet& page, const char* title, bool showDialog) = 0;
};
