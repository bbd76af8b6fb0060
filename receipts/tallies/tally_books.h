// The tally books of one claim month: the rows of the month's tally file,
// the class titles of bunrui.f, the modes of the returned and home-care
// receipts, and the tally books, claim lists and claim forms of every kind
// of payer made from them, with the figures each tally leaves for its forms.
// No window here: the books place their forms on the page they are given
// and reach the screen only through what a subclass implements (the text
// pages' lines and question, the owner of message boxes, the preview and
// the printer of a form page). The tally window is such a subclass.
#pragma once

#include "receipts/engine/receipt_state.h"
#include "receipts/tallies/tally_file_read.h"
#include "receipts/tallies/tally_kokuho.h"
#include "receipts/tallies/tally_shaho.h"

#include <memory>
#include <string>
#include <vector>

class ChartBuffers;
class PageSheet;
class ReceiptPagePrinter;
class TWindow;
struct DateYmd;

class TallyBooks {
public:
  // page: where the lines and forms are placed (the window's own page).
  TallyBooks(PageSheet& page, const char* workFolder);
  virtual ~TallyBooks();
  TallyBooks(const TallyBooks&) = delete;
  TallyBooks& operator=(const TallyBooks&) = delete;

  // ---- what the books ask of whoever shows them
  // The one way the tallies add a line to the text pages: a full page is
  // closed, shown and offered for printing.
  virtual void AddLine(const char* text) = 0;
  // Blank lines until the page is closed and printed.
  virtual void FinishPages() = 0;
  // The page question: 1 続行, 2 中止, 0 パス or 連続.
  virtual int AskPage(const char* text) = 0;
  // The window that owns the message boxes and the chart reader's questions.
  virtual TWindow* BoxOwner() = 0;
  // Shows the form page as placed so far.
  virtual void PreviewPage() = 0;
  // Prints the page through the window's own printer (FormPrinter null).
  virtual bool PrintPageSheet(const char* title, bool showDialog) = 0;
  // The page took the form of the template at path; "" when it holds no
  // form any more.
  virtual void FormLoaded(const std::string& path) = 0;

  PageSheet& TallyPage() { return page_; }
  const PageSheet& TallyPage() const { return page_; }
  // A message box with text, OK only.
  void Tell(const std::string& text);

  // ---- reading (tally_books.cpp)
  // Reads bunrui.f; a missing file is told and leaves no titles.
  void ReadClassification();
  // Reads the mode's tally file into the rows. 0, or -1 after the message
  // that names the faulty line (the rows before it stay, and the tally
  // commands refuse to print from them until the file is read whole).
  int ReadTally();
  // The tally file of the mode.
  std::string TallyFilePath() const;
  // The insurer number of CurrentRow when it is a national-insurance one
  // (retirees less 67000000), else 0.
  long KokuhoInsurer() const;
  // The receipt line of CurrentRow, added with AddLine.
  void FormatReceiptLine();

  // ---- the tally commands; each runs the tallies a form needs first
  void TallyShaho();
  void TallyKokuho();
  void TallyKouki();
  void WelfareClaim();
  void ShahoClaim();
  void KokuhoClaim();
  void KoukiClaim();
  void KokuhoSummary();

  // ---- the employees' insurance tally (tally_shaho_book.cpp) and its
  // forms (tally_shaho_forms.cpp)
  // The tally book of the classes and public-expense programmes.
  void TallyShahoBook();
  // The claim list of the book's sums.
  void ListShahoClaim();
  // Adds CurrentRow to its welfare list when it is a welfare receipt.
  void AddWelfareRecord();
  // The list of the welfare receipts, grouped by payer.
  void ListWelfareClaim();
  // The two sheets of the claim form.
  void PrintShahoClaim();
  // The welfare claim forms of the receipts the last welfare list listed.
  void PrintWelfareClaim();
  // Entries of the three welfare lists whose first payer's programme lies
  // from low to high.
  int CountProgrammeRange(int low, int high) const;
  // The figures of row i into a line of 79 columns (buffer of 124).
  void FormatShahoRow(int i, char* buffer);
  // Adds the rows from first to target - 1 into row target.
  void SumRows(int first, int target);
  // The name a welfare payer key is printed under.
  std::string WelfarePayerName(const std::string& key) const;
  // The birth date of a chart named as in a tally line; false after the
  // chart reader told why it could not be read.
  bool ReadBirthDate(const char* chartNumber, DateYmd& birth);
  TallyTotals ShahoRows[kShahoRowCount] = {};
  WelfareList WelfareLists[kWelfareListCount];

  // Where the forms print (tally_form_page.h); the window's printer when
  // null (the tests record the placed texts through their own).
  ReceiptPagePrinter* FormPrinter = nullptr;

  // ---- the 国保 and 後期高齢者 forms (tally_kokuho_forms.cpp, tally_kouki.cpp)
  void PrintKokuhoClaim();            // paper claims
  void PrintKokuhoClaimElectronic();  // with electronic claims
  void PrintKokuhoSummary();
  void PrintKoukiClaim();
  // The question of the claim commands: the variant for electronic claims?
  bool AskElectronicVariant();

  // ---- rows (numbered from 0 here)
  std::vector<TallyRow> ReceiptRows;
  int CurrentRow = 0;
  ClassificationFile Classification;
  int ReadFault = 0;  // the last reading stopped at a faulty line
  std::string FaultChart;
  int FaultLine = 0;  // counted from 1; 0 when the file could not be read

  ClaimPeriod Claim;
  int ReturnsMode = 0;
  int HomeCareMode = 0;
  int FileMode = 0;  // the tally-book file takes the lines: no question, nothing printed
  unsigned char QuietPages = 0;
  unsigned char ShahoTallied = 0, KokuhoTallied = 0, KoukiTallied = 0;
  int PageNumber = 0;
  int PrinterDialogNow = 0;
  unsigned char PrinterDialogShown = 0;
  unsigned char PassFlag = 0;
  unsigned char PagePassed = 0;
  std::string WorkFolder;
  // The figures the 国保 and 後期高齢者 tallies leave for their forms.
  std::unique_ptr<KokuhoBooks> Books;

protected:
  // The tallies of each kind of payer and their claim forms; each tally
  // returns true when it ran (and its figures may be used).
  virtual bool RunShahoTally();
  virtual bool RunKokuhoTally();
  virtual bool RunKoukiTally();
  virtual void RunWelfareClaim();
  virtual void RunShahoClaim();
  virtual void RunKokuhoClaim();
  virtual void RunKoukiClaim();
  virtual void RunKokuhoSummary();

  // A tally or claim command after a reading that stopped at a faulty line
  // tells it again and does nothing: no book or form from half the rows.
  bool RefuseAfterFault();

private:
  // The start of every tally and claim command: false after a faulty
  // reading (told); else the print dialog comes again at the first print.
  bool BeginCommand();
  // Runs a tally that a claim form needs unless it ran already, its pages
  // neither shown nor printed; whether its figures are there.
  bool NeedTally(const unsigned char& tallied, void (TallyBooks::*tally)());

  PageSheet& page_;
  std::unique_ptr<ChartBuffers> chart_;
};
