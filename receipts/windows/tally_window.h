// The tally window: the month's tally file read into rows, from which the
// tally books, claim lists and claim forms of each kind of payer are made.
// The frame (SkWindow) carries the tool bar and the keys and sends each
// command to the client (SkWindowCl). The client is the tally books
// (receipts/tallies/tally_books.h) on a page of the window: it asks the
// claim month, shows the status line, takes the returned receipts, and
// gives the books their text pages, page question, preview and printer.
#pragma once

#include "core/pp_wdw.h"
#include "platform/frame_window.h"
#include "receipts/tallies/tally_books.h"

#include <string>

class SkWindowCl;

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

class SkWindowCl : public PpWdw, public TallyBooks {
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

  // The status line: text and the number of receipts read, so that the
  // user sees what the tallies will count.
  void ShowRowCount(const char* text);

  // ---- returned receipts (returned_receipts_dialog.cpp)
  // Offers to empty the mode's file, then takes returned receipts one a
  // dialog until the user stops.
  void EnterReturns();

  // ---- text pages (tally_pages.cpp)
  // Places text as the next line of the page.
  void PutLine(const char* text, int size);
  // With the tally-book file open the line goes there too; a full page
  // gets its footer and is printed.
  void AddLine(const char* text) override;
  void FinishPages() override;
  int AskPage(const char* text) override;
  // ファイル: the 社保 and 国保 commands into syukeibo, nothing printed.
  void WriteTallyBook();
  // The tally-book file of the claim month.
  std::string TallyBookPath() const;

  // ---- the books' page on this window
  TWindow* BoxOwner() override { return this; }
  void PreviewPage() override;
  bool PrintPageSheet(const char* title, bool showDialog) override;
  // Kept as the page's template path (one too long for it is not kept).
  void FormLoaded(const std::string& path) override;

  int BlankRun = 0;
  int AskMonthOnShow = 0;
  int SavedNoPrint = 0;

private:
  void ClosePage();
  void PrintPage();
  void Close();

  std::string book_;  // the tally-book file as it is written
};
