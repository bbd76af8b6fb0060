// The monthly receipt run of the claim window's 連続: every receipt of the
// claim month, printed in the order the payers' claim forms are made up,
// each printed receipt a line of the tally file.
//
// The run has two phases. The collect phase goes through the chart folders
// letter by letter, builds every receipt without printing, writes each
// folder's lists rp.grp (what was to be made and what was made) and rp.chk
// (every problem with its chart) and keeps a row per good receipt. The
// print phase prints the kept receipts block by block: 社保 by the classes
// of bunrui.f, 国保 by insurer (other prefectures first) and category,
// 後期高齢者 by insurer; the home-care package receipts (tallied into
// zsyukei.zai) first in each class of 社保 and in each other block. Each receipt carries its place in the run,
// known only then. A receipt is printed as the collect phase laid it out,
// with that place put in, while its chart is as it was and its build asked
// the user nothing; any other is read and built again for its print.
//
// A chart that cannot be read or rebuilt in the print phase is listed in
// its folder's rp.chk and left out: it is never printed with what the
// engine held from the chart before it.
#pragma once

#include "platform/files.h"
#include "receipts/engine/tally_line.h"
#include "receipts/runs/chart_listing.h"
#include "receipts/runs/print_order.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/runs/receipt_sink.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ReceiptEngine;
struct Collected;
struct KeptReceipt;
struct RunWorker;
struct ChartBuffers;
struct ReceiptState;

class MonthlyRun {
public:
  MonthlyRun(ReceiptEngine& engine, ReceiptPrinting& printing);
  ~MonthlyRun();

  enum class Result {
    kDone,
    kNoList,  // rp.grp could not be made: the window closes
  };
  // The whole run: the tally files reset, the collect phase, the print
  // phase and the closing message "終わりました。%d/%d".
  Result Run();

  // The flags of the run's questions: パス over a folder, and 連続 (kept
  // between runs of the same window, in the engine's page).
  unsigned char PassFlag = 0;
  // How the run asks 続行 (IDOK), 中止 (IDCANCEL), パス and 連続 (0 with the
  // flag set): the claim window's question unless a caller sets another.
  std::function<int(const std::string& text, unsigned char& pass, unsigned char& continuous)> AskContinue;

  // Where each receipt of the print phase goes, in turn: by default the
  // printer and then the tally file. A sink that stops the run ends the
  // print phase at once, without the closing message.
  void SetSinks(std::vector<ReceiptSink*> sinks);
  // The payer kind of an electronic claim run (with ElectronicClaimMode
  // set): only the folders and blocks of that kind are taken, nothing is
  // asked about a folder or a chart, and the closing message names the
  // kind. kClaimNone (0) for the paper run.
  int ClaimKind = 0;
  bool IsClaimRun() const;

  // Off: every receipt is read and built again for its print (the way to
  // compare the two).
  bool KeepBuiltReceipts = true;
  // The most the run keeps of its receipts (and of the charts it will
  // build again) for the print phase: beyond it a receipt is built again
  // from its file, so a clinic of any size runs in bounded memory.
  size_t KeptBytesLimit = size_t{5} << 20;
  // Off: the collect phase builds every receipt on the run's own engine,
  // one after another, where it would otherwise build a continuous run's
  // receipts a few at once on threads of their own (the way to compare).
  bool BuildOnThreads = true;

  const std::vector<RunRow>& Rows() const { return rows_; }
  int Printed() const { return printed_; }
  // Of those, the receipts printed as the collect phase kept them.
  int PrintedAsKept() const { return printedAsKept_; }
  // The charts the collect phase took as threads built them.
  int BuiltOnThreads() const { return builtOnThreads_; }
  // The receipts the print phase had threads build ahead of their print
  // (of those the collect phase could not keep).
  int BuiltAhead() const { return builtAheadCount_; }
  // The receipts the run left out for a problem (a failed build, a chart
  // that no longer reads, a row no block takes), each named in its
  // folder's rp.chk.
  int LeftOut() const { return leftOut_; }
  // Whether a sink stopped the run.
  bool Stopped() const { return stopped_; }

private:
  // The collect phase of one folder: false when its lists cannot be made
  // (the run ends); stopCollecting when the user stopped the phase.
  bool CollectFolder(char letter, bool& stopCollecting);
  struct FolderPass;
  // What became of one chart of the folder.
  enum class ChartTurn {
    kTaken,   // collected: built, or its problem noted
    kPassed,  // the user passed it over
    kStop,    // the user ended the folder
  };
  // Starts the folder's lists; take is false for a folder the run leaves
  // (no insurer nor public payer, another payer kind's). False when rp.grp
  // cannot be written.
  bool OpenFolder(FolderPass& pass, bool& take);
  // Whether the folder is to be collected (the claim run takes each folder
  // it opens without asking).
  bool AskForFolder(const FolderPass& pass, bool& stopCollecting);
  ChartTurn CollectChart(FolderPass& pass, int i, Collected& c);
  // Keeps a collected chart's row within the run's bound and notes its
  // problem in the folder's lists.
  void KeepCollected(FolderPass& pass, int i, Collected& c);
  // The rows' labels, the folder's lists and the box that ends the folder.
  bool FinishFolder(FolderPass& pass);
  // Lets every sink keep what it takes of the receipt just built.
  bool KeepForSinks(KeptReceipt& kept);
  // The status line's place of the folder's chart i.
  std::string PlaceInFolder(const FolderPass& pass, size_t i) const;
  // After each chart the run's own thread built while the others build.
  void StepOnOwnThread(const FolderPass& pass, size_t i, const KeptReceipt* built, const std::string& ownLine);
  void PrintPhase();
  // Whether the receipts can be built on the threads' engines and kept for
  // their print: every sink keeps them there, and neither is switched off.
  bool KeepsOnWorkers() const;
  // Builds on the threads, and keeps, the receipts of the print order from
  // first on that the collect phase did not keep, a part at a time ahead of
  // their print. Returns where the part ends. What a thread could not
  // build as the run's engine would (it would ask, or room ran out) is
  // left to be built on the run's engine when it prints.
  size_t BuildAhead(const std::vector<size_t>& order, size_t first);
  // Prints the row: as kept while its chart is as the collect phase read it
  // (looked at just before, in its held folder), else built again.
  // False when a sink stopped the run.
  bool PrintRow(size_t index);
  // Hands the receipt to every sink; false when one stopped the run.
  bool HandToSinks(RunRow& row, RunReceipt& receipt);
  // Whether the listed folder belongs to the claim of ClaimKind: its
  // first chart that reads decides.
  bool FolderFitsClaim(const std::vector<ListedChart>& list);
  // Adds a problem of the print phase to the folder's rp.chk.
  void ReportLater(char folder, const std::string& line);
  bool WriteList(char folder, const char* name, const std::string& text);
  int Ask(const std::string& text, unsigned char& pass);
  // A box of the run; the user sees the receipt last built behind it,
  // under its own place in the status line, and the screen catches up as
  // soon as it is answered.
  int Tell(const std::string& text);
  // The receipt now to be shown and its place in the run (the status
  // line's text), always together: kept is the receipt, or null where the
  // engine's page holds it. The page is shown anew at the next frame.
  void Showing(std::string where, const KeptReceipt* kept, const std::string& ownLine = std::string());
  // Between two charts: the receipt and its place, shown as the screen's
  // pace allows.
  void Step();
  // The print phase's receipts are printed from the engine's page: where
  // is the place of the one just printed.
  void Step(std::string where);
  void BeforeBox();
  void AfterBox();
  // Puts the receipt last kept back on the page, which keeping emptied.
  void ShowLastReceipt();

  ReceiptEngine& engine_;
  ReceiptPrinting& printing_;
  // The engines of the threads that build a folder's receipts, made at
  // the first folder that needs them and kept for the others.
  std::vector<std::unique_ptr<RunWorker>> workers_;
  std::vector<RunRow> rows_;
  std::map<char, std::string> checks_;       // the rp.chk text of each folder
  // The folders held while the print phase looks at each chart before it
  // prints it.
  std::map<char, std::unique_ptr<files::HeldFolder>> heldFolders_;
  // The rows whose receipts BuildAhead kept, let go once printed; the notes
  // of their builds, written as each prints.
  std::vector<size_t> builtAhead_;
  std::map<size_t, std::vector<std::string>> notesAhead_;
  std::vector<char> readyAhead_;  // the workers that took the run's settings for the print phase
  int printed_ = 0;
  int printedAsKept_ = 0;
  int builtOnThreads_ = 0;
  int builtAheadCount_ = 0;
  int leftOut_ = 0;
  size_t keptBytes_ = 0;
  bool stopped_ = false;
  std::vector<ReceiptSink*> sinks_;
  PrinterSink printerSink_;
  TallySink tallySink_;
  std::string where_;                      // the run's place, as Step showed it
  const KeptReceipt* lastKept_ = nullptr;  // its page not shown since
  std::string lastKeptLine_;               // the chart's own header line 10
};
