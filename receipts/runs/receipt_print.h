// Printing a built receipt: its page, the variant some prefectures' welfare
// payers want, its continuation sheets and its tally line. The page goes to
// a page printer: the system's printer (or a PDF file, as the platform's
// printer decides), or a recording one that keeps each page's texts for the
// tests and the benchmarks. Nothing here knows the claim window; the window
// and the runs own a ReceiptPrinting over their engine.
#pragma once

#include "core/page_sheet.h"
#include "platform/background_queue.h"
#include "platform/files.h"
#include "platform/recording_dc.h"
#include "receipts/engine/page_printer.h"
#include "receipts/engine/tally_line.h"

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PageSheet;
class ReceiptEngine;
class TPrinter;
class TWindow;

// The system's printer, or the PDF file the platform makes where there is
// none. Paper and orientation follow the page's paper kind; the page is
// drawn from the paper's corner moved by the print origin of the settings
// and the form; each page is a printout of its own, so every receipt of a
// run stands at the same place.
class SystemReceiptPrinter : public ReceiptPagePrinter {
public:
  explicit SystemReceiptPrinter(TWindow* owner);
  ~SystemReceiptPrinter() override;
  bool PrintPage(PageSheet& page, const char* title, bool showDialog) override;
  void SetOwner(TWindow* owner) { owner_ = owner; }

private:
  TWindow* owner_;
  std::unique_ptr<TPrinter> printer_;
};

// Keeps every page it is given: its title and the texts drawn on it, as a
// printer would have drawn them (0.01 inch a unit).
class RecordingReceiptPrinter : public ReceiptPagePrinter {
public:
  struct Job {
    std::string title;
    RecordedTexts texts;
  };
  bool PrintPage(PageSheet& page, const char* title, bool showDialog) override;
  const std::vector<Job>& Jobs() const { return jobs_; }
  // How many print dialogs the jobs asked for.
  int DialogsAsked() const { return dialogs_; }
  void Clear() { jobs_.clear(), dialogs_ = 0; }
  // Keep the titles only (a long run in a benchmark).
  bool KeepTexts = true;

private:
  std::vector<Job> jobs_;
  int dialogs_ = 0;
  size_t textsPerPage_ = 0;  // the most a page has held: room made at once
  size_t bytesPerPage_ = 0;
};

// Lays out the next continuation sheet of the receipt on the engine's page:
// the header items the form marks for continuation sheets and the next
// remark lines. Returns PendingSheets: 1 while remark lines remain. A form
// with no remark rows for its continuation sheets places none, so the sheet
// ends the remarks there (told in the engine's problems) rather than
// printing empty sheets for ever.
int DrawContinuationSheet(ReceiptEngine& engine);

// A receipt as printing it would put it on paper and into the tally file,
// kept by a long run so that it prints later without being built again.
// The run's label is not known when the receipt is built: the build places
// a marker in its stead, and each sheet's texts that hold it get the label
// when the receipt prints.
struct KeptReceipt {
  // A page's texts as a long run keeps them: each item's place in a few
  // bytes and every text in one string, about a third of the page's own
  // items. Put back on a page, they are the page's items again.
  struct Sheet {
    struct Place {
      int16_t y, x;
      int8_t pitch, size;
    };
    std::vector<Place> places;     // the page's items in their slots, then the two OCR places
    std::vector<bool> hasText;     // an empty slot has none
    // Every text with its NUL, in slot order, but the blank ones; then the
    // two OCR lines, each with its NUL.
    std::string texts;
    // The texts of nothing but blanks (a form's empty rows), kept as their
    // length: each a slot's (in places) and how many blanks it holds.
    struct Blank {
      uint16_t slot, length;
    };
    std::vector<Blank> blanks;
    std::vector<int> marked;  // the page slots of the items that end with the marker
    // What the sheet holds on the heap, the allocator's own share included.
    size_t HeapBytes() const;
  };
  std::vector<Sheet> sheets;  // the receipt, then its continuation sheets
  std::string templatePath;   // the form they were laid out on
  unsigned char continuous = 0;
  std::string marker;
  std::string tallyLine;      // with its CR LF
  std::string tallyProblems;
  bool printed = false;       // printing hands the sheets to the page: once
  // What the claim writer keeps of the receipt (its records, held), for a
  // claim run; empty otherwise. claimBytes: about what it holds in memory.
  std::any claim;
  size_t claimBytes = 0;
  // About what the receipt holds in memory, the allocator's own share
  // included (a receipt is many small blocks).
  size_t Bytes() const;
};

// The receipt's tally line (and its problems), kept.
void KeepTallyLine(const ReceiptEngine& engine, KeptReceipt& kept);

class ReceiptPrinting {
public:
  ReceiptPrinting(ReceiptEngine& engine, ReceiptPagePrinter& printer);
  // The pages go to printer from now on (a recording printer in place of
  // a window's own, for the tests).
  void UsePrinter(ReceiptPagePrinter& printer) { printer_ = &printer; }

  // The receipt built on the engine's page: printed (twice, or only in its
  // variant, for the welfare payers of prefecture 40) and tallied into the
  // file. Nothing is printed while the setting printerdisable is on; the
  // tally line is written all the same, except while the page is in
  // ClosingMode (the collect phase and the closing pass tally nothing).
  // Problems of the tally line are appended to problems. The number of
  // pages printed.
  int PrintReceipt(const char* title, TallyFile file, std::string& problems);
  // The two halves of PrintReceipt, for a run that hands the receipt to
  // its printer and its tally file apart: the pages (the welfare variant
  // built here, so the tally line is taken after them), and the line.
  int PrintReceiptPages(const char* title, std::string& problems);
  void TallyReceipt(TallyFile file, std::string& problems);
  // Prints the continuation sheets of the receipt on the page while any are
  // pending, each titled by the chart's name; every one offers the print
  // dialog when the setting printerDLG is on. countSheets adds each to
  // SheetCount. The number printed.
  int PrintContinuationSheets(bool countSheets);
  // Keeps the receipt just built on the engine's page, for PrintKept: its
  // page, its tally line and its continuation sheets (drawn now, so the
  // engine's remark lines are used up). The page's texts go with it and
  // the page is left empty: the next build fills it, and ShowKept puts the
  // receipt back on it where the user is to see it first. False where
  // printing it would do more than that: the welfare variant of prefecture
  // 40, an electronic claim run (its writer reads the engine after the
  // print).
  [[nodiscard]] bool KeepForLater(KeptReceipt& kept, const std::string& marker);
  // The page part of KeepForLater: the sheets, with kept.marker in the
  // label's place, and the form and mode they were laid out in. False (the
  // page left as it is) where a place does not fit the kept form.
  [[nodiscard]] bool KeepPages(KeptReceipt& kept);
  // The kept receipt's page on the engine's page, shown in the marker's
  // place.
  void ShowKept(const KeptReceipt& kept, const std::string& shown);
  bool CanKeep() const;
  // Whether the engine's page can print a kept receipt as it was laid out:
  // the same form, the same continuous mode, not printed yet.
  bool CanPrintKept(const KeptReceipt& kept) const;
  // Prints a kept receipt as PrintReceipt and PrintContinuationSheets would
  // have printed it, the marker replaced by label, and tallies it into the
  // file. Problems of the tally line are appended to problems. The number
  // of pages printed.
  int PrintKept(KeptReceipt& kept, const char* title, const std::string& label, TallyFile file,
                std::string& problems);
  // Its two halves, as for PrintReceipt.
  int PrintKeptPages(KeptReceipt& kept, const char* title, const std::string& label);
  void TallyKept(const KeptReceipt& kept, TallyFile file, std::string& problems);
  // One page: nothing while printing is switched off.
  int PrintPage(const char* title, bool showDialog);
  // While held, the tally files stay open from one receipt to the next (a
  // run of many receipts) and their lines are written on a thread of their
  // own, in order, a few dozen at a time (a thread woken for every line
  // would cost the run more than writing it); a line that could not be
  // written is told at a later receipt. Letting go writes and waits for
  // every line, telling those that failed.
  void HoldTallyFiles(bool hold);
  // While staged (a claim run), the tally lines are kept here in place of
  // being written: they go to the files together with the claim file, so
  // that a run cut short leaves neither. StageTally(false) lets go of any
  // not taken.
  void StageTally(bool stage);
  // The lines staged so far, taken: those of zsyukei, then zsyukei.zai.
  std::array<std::string, 2> TakeStagedTally();

  // The print dialog is offered with the first receipt of a window only.
  unsigned char PrinterDialogShown = 0;
  int SheetCount = 0;
  int PagesPrinted = 0;

private:
  ReceiptEngine& engine_;
  ReceiptPagePrinter* printer_;
  bool AppendTally(TallyFile file, const std::string& line);
  bool ShowDialogOnce();

  // Hands the held lines of the file (0 ordinary, 1 home care) to fileWork_.
  void PassOnTally(int file);

  std::unique_ptr<files::HeldAppendFile> heldTally_[2];  // ordinary, home care
  // The lines of each held file not yet handed to fileWork_.
  struct HeldLines {
    std::string text;
    int count = 0;
  };
  static constexpr size_t kTallyBatchBytes = 8 * 1024;
  HeldLines heldLines_[2];
  bool staging_ = false;
  std::array<std::string, 2> staged_;  // ordinary, home care
  std::atomic<int> tallyFailed_{0};  // lines fileWork_ could not write, not yet told
  // Writes the held files' lines; goes before them.
  std::unique_ptr<BackgroundQueue> fileWork_;
};
