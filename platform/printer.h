// Printing: TPrinter sends the pages of a TPrintout to the default printer,
// or into a PDF file when the machine has no printer or when the program (or
// a test) asks for PDF files. The printout draws each page through the TDC
// it is given, exactly as a window draws its paint.
#pragma once

#include "platform/win_types.h"

#include <memory>
#include <string>
#include <vector>

class TDC;
class TWindow;

// Paper and orientation of a print job, as the forms choose them.
enum : short { DMPAPER_A4 = 9, DMPAPER_A5 = 11, DMPAPER_B5 = 13 };  // B5 is the JIS size
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };

// The job settings of a printer.
struct DEVMODE {
  short dmPaperSize = DMPAPER_A4;
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmPrintQuality = 0;  // dots per inch; 0 or less: the printer's own
};

class TPrintout {
public:
  explicit TPrintout(const char* title);
  virtual ~TPrintout();
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  const char* GetTitle() const { return title_.c_str(); }
  // Whether there is a page of this number (from 1); the default prints
  // one page.
  virtual bool HasPage(int pageNumber);
  // Draws one page on DC; rect is the page in device units.
  virtual void PrintPage(int page, TRect& rect, unsigned flags) = 0;
  // The printer's DC and page size while the printer runs the printout;
  // null outside a print (a test hands it a recording DC the same way).
  void SetPrintParams(TDC* dc, TSize pageSize);
  TDC* GetDC() const { return DC; }
  TSize GetPageSize() const { return PageSize; }

protected:
  TDC* DC = nullptr;
  TSize PageSize;

private:
  std::string title_;
};

class TPrinter {
public:
  // The default printer with its job settings (or the PDF destination).
  TPrinter();
  virtual ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The printer's own job settings; a change holds for the next prints.
  DEVMODE* GetSetup() { return &setup_; }
  void SetSetup(const DEVMODE& setup) { setup_ = setup; }

  // Prints the printout's pages as one job. With prompt the print dialog
  // asks first (through the modal seam); false when it was cancelled or the
  // job could not be started.
  [[nodiscard]] virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);

  // The PDF file the last job of this printer wrote, or "" (a Linux path).
  const std::string& LastPdfFile() const { return lastPdf_; }

  // Where jobs go when they do not go to a printer: PDF files named
  // "mokprint001.pdf", "mokprint002.pdf", ... (the first free number, see
  // NextPdfName) in this folder (a Linux path). While a folder is set every
  // job goes there;
  // empty sets it back to the default printer. Without a printer and
  // without a folder, jobs go into the current folder. The environment
  // variable MOK_PRINT_PDF sets the folder at start.
  static void SetPdfFolder(const std::string& linuxFolder);
  static std::string PdfFolder();

  // The name the next PDF job writes: the first free number from the one
  // the last job took (from 1 for the process's first job into a folder),
  // so a job looks up a few names however many files the folder holds.
  // PdfNameLookups counts the names looked up so far.
  static std::string NextPdfName();
  static long PdfNameLookups();

  // A job writes its PDF file as "mokprintNNN.pdf.part", held locked, and
  // renames it when whole; a job killed midway leaves the part behind.
  // Removes the parts that no live job holds from the folder jobs go to
  // (the current folder when none is set); the first job into a folder
  // does so before it begins, and the program at start. The Linux paths
  // removed.
  static std::vector<std::string> RemoveLeftoverPdfParts();

  // Platform internals: the Qt printer of the job being set up.
  struct Job;
  Job* CurrentJob() const { return job_; }

private:
  DEVMODE setup_;
  std::string lastPdf_;
  Job* job_ = nullptr;
};
