// What the user sees of a run while it goes: its boxes, the receipt last
// built behind them, and where the run is, as the screen's pace allows.
#include "receipts/runs/monthly_run.h"

#include "core/claim_mode.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"

void MonthlyRun::ShowLastReceipt() {
  if (!lastKept_) return;
  printing_.ShowKept(*lastKept_, lastKeptLine_);
  lastKept_ = nullptr;
}

int MonthlyRun::Tell(const std::string& text) {
  BeforeBox();
  const int answer = engine_.Host().Tell(text.c_str(), nullptr, MB_OK);
  AfterBox();
  return answer;
}

int MonthlyRun::Ask(const std::string& text, unsigned char& pass) {
  BeforeBox();
  unsigned char& continuous = engine_.Page().ContinuousFlag;
  int answer;
  if (AskContinue) {
    answer = AskContinue(text, pass, continuous);
  } else {
    answer = engine_.Host().AskToContinue(text, pass, continuous);
  }
  AfterBox();
  return answer;
}

void MonthlyRun::BeforeBox() {
  // The box stands over the receipt last built, the status line naming it,
  // however many went by since the last frame.
  ShowLastReceipt();
  engine_.Host().Progress(where_);
}

void MonthlyRun::AfterBox() {
  // The window is painted over where the box stood before the run goes on.
  engine_.Host().PageChanged();
  engine_.Host().Progress(where_);
}

void MonthlyRun::Showing(std::string where, const KeptReceipt* kept, const std::string& ownLine) {
  where_ = std::move(where);
  // A claim run shows no receipt, as its builds do not: the page is drawn
  // again for its boxes alone, never for each chart it passes.
  if (ElectronicClaimMode) {
    lastKept_ = nullptr;
    return;
  }
  lastKept_ = kept;
  lastKeptLine_ = ownLine;
  // Drawn anew even where nothing was laid out on it (a receipt that did
  // not build): the page shown is the one its place names.
  if (!kept) engine_.Host().PageChanged();
}

void MonthlyRun::Step() {
  ReceiptHost& host = engine_.Host();
  if (!host.ProgressDue()) return;
  ShowLastReceipt();
  host.Progress(where_);
}

void MonthlyRun::Step(std::string where) {
  Showing(std::move(where), nullptr);
  Step();
}

bool MonthlyRun::WriteList(char folder, const char* name, const std::string& text) {
  const std::string path = std::string(Settings.wpath[0]) + folder + name;
  if (files::ReplaceReportFile(path, text)) return true;
  const std::string message = path + " ファイルが開けませんので作りません。";
  (void)Tell(message);
  return false;
}
