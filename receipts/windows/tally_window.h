// The tally window: the month's tally file read into rows, from which the
// tally books, claim lists and claim forms of each kind of payer are made.
// The frame (SkWindow) carries the tool bar and the keys and sends each
// command to the client (SkWindowCl), which keeps the rows, the class
// titles of bunrui.f, the modes of the returned and home-care receipts and
// the text pages the books are printed on.
#pragma once

#include "core/chart_buffers.h"
#include "core/pp_wdw.h"
#include "platform/frame_window.h"
#include "receipts/engine/receipt_state.h"
#include "receipts/tallies/tally_file_read.h"
#include "receipts/windows/tally_shaho.h"

#include <memory>
#include <string>
#include <vector>

class ReceiptPagePrinter;
class SkWindowCl;
struct KokuhoBooks;

class SkWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(SkWindow);

public:
  // The 在総 button only when zsyukei.zai exists now; 返戻 only while
  // electronic claims are enabled.
  SkWindow(TWindow* parent, const char* caption, SkWindowCl* client);
  ~SkWindow() override;

  void CmHomeCare();
  void CmReturned();
  void CmTallyShaho();
  void CmTallyKokuho();
  void CmTallyKouki();
  void CmWriteFile();
  void CmWelfareClaim();
  void CmShahoClaim();
  void CmKokuhoClaim();
  void CmKoukiClaim();
  void CmKokuhoSummary();
  void CmHelp();
  // The main client takes the focus, the window closes.
  void CmClose();

private:
  void SetStatus(const char* text);
  SkWindowCl* client_;
};

class SkWindowCl : public PpWdw {
public:
  SkWindowCl(TWindow* parent, const char* title, const char* workFolder);
  // Puts back the printing switch as it was when the window opened (the
  // page question's box may have switched it off).
  ~SkWindowCl() override;

  void SetupWindow() override;
  // The page, less the first 30 columns of the bitmap.
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  // The first question of the window, asked once it is up: the claim month.
  // Cancel closes the window; else the titles and the rows are read.
  void AskClaimMonth();

  // ---- reading (tally_window.cpp)
  // The status line: text and the number of receipts read, so that the
  // user sees what the tallies will count.
  void ShowRowCount(const char* text);
  // Reads bunrui.f; a missing file is told and leaves no titles.
  void ReadClassification();
  // Reads the mode's tally file into the rows. 0, or -1 after the message
  // that names the faulty line (the rows before it stay, and the tally
  // commands refuse to print from them until the file is read whole).
  int ReadTally();
  // The tally file of the window's mode.
  std::string TallyFilePath() const;
  // The insurer number of CurrentRow when it is a national-insurance one
  // (retirees less 67000000), else 0.
  long KokuhoInsurer() const;

  // ---- returned receipts (returned_receipts.cpp)
  // Offers to empty the mode's file, then takes returned receipts one a
  // dialog until the user stops.
  void EnterReturns();

  // ---- the tally commands; the books themselves are the tallies' own
  void TallyShaho();
  void TallyKokuho();
  void TallyKouki();
  void WelfareClaim();
  void ShahoClaim();
  void KokuhoClaim();
  void KoukiClaim();
  void KokuhoSummary();

  // ---- text pages (tally_pages.cpp)
  // Places text as the next line of the page.
  void PutLine(const char* text, int size);
  // The one way the tallies add a line: with the tally-book file open it
  // goes there too; a full page gets its footer and is printed.
  void AddLine(const char* text);
  // Blank lines until the page is closed and printed.
  void FinishPages();
  // The page question: 1 続行, 2 中止, 0 パス or 連続.
  int AskPage(const char* text);
  // The receipt line of CurrentRow, added with AddLine.
  void FormatReceiptLine();
  // ファイル: the 社保 and 国保 commands into syukeibo, nothing printed.
  void WriteTallyBook();
  // The tally-book file of the claim month.
  std::string TallyBookPath() const;

  // ---- the employees' insurance tally (tally_shaho.cpp) and its forms
  // (tally_shaho_forms.cpp)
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

  // ---- the claim forms' printing (tally_form_common.cpp)
  // Loads the form's template from the work folder; a missing or broken
  // one is told and nothing is loaded.
  [[nodiscard]] bool LoadFormTemplate(const char* fileName);
  // Prints the page as one job on A4 portrait, offering the print dialog
  // at the first print of the command (or at every print).
  bool PrintFormPage(const char* title, bool dialogAtEveryPrint = false);
  // Drops the form's template and texts, so that text pages follow.
  void EndForm();
  // Where the forms print; the system's printer when null (the tests
  // record the placed texts through their own).
  ReceiptPagePrinter* FormPrinter = nullptr;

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
  int FileMode = 0;
  unsigned char QuietPages = 0;
  unsigned char ShahoTallied = 0, KokuhoTallied = 0, KoukiTallied = 0;
  int PageNumber = 0;
  int PrinterDialogNow = 0;
  unsigned char PrinterDialogShown = 0;
  unsigned char PassFlag = 0;
  unsigned char PagePassed = 0;
  int BlankRun = 0;
  int AskMonthOnShow = 0;
  int SavedNoPrint = 0;
  std::string WorkFolder;
  // The figures the 国保 and 後期高齢者 tallies leave for their forms.
  std::unique_ptr<KokuhoBooks> Books;

protected:
  // The tallies of the other kinds of payer and their claim forms fill
  // these; each returns true when it ran (and its figures may be used).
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
  void ClosePage();
  void PrintPage();
  void Close();

  std::unique_ptr<ChartBuffers> chart_;
  std::string book_;  // the tally-book file as it is written
};
