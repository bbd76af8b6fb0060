// The order in which a run's receipts print and are claimed: the order the
// payers' claim forms are made up, and which payers a claim run takes.
#pragma once

#include "platform/files.h"

#include <memory>
#include <string>
#include <vector>

struct KeptReceipt;
struct ReceiptState;

// One kept receipt of the run.
struct RunRow {
  std::string path;      // the chart's path as the folder list made it
  bool homeCare = false; // the home-care package mark: printed first, tallied apart
  char folder = 0;
  int category = 0;      // the burden class
  long insurerNumber = 0;
  int benefit = 0;       // the benefit line's number modulo 10
  std::string firstPayer;
  std::string secondPayer;
  std::string label;     // " position/count" among the folder's good receipts
  bool taken = false;    // a block of the print phase took it
  // The chart file as the listing read it, for a receipt not kept: read
  // again only when it has changed since. A kept receipt's chart is read
  // again only to build it anew (its file changed, its form changed).
  std::string bytes;
  files::FileStamp stamp;
  // The receipt as the collect phase built it, printed from here while the
  // chart is as it was then; null where it must be built again.
  std::shared_ptr<KeptReceipt> kept;
  std::string chartName;
};

// The row of the receipt the engine has just built from the chart at path
// in folder.
RunRow RowOfReceipt(const ReceiptState& state, const std::string& path, char folder);
// The lines of bunrui.f (from line 0), the classes of the 社保 block; false
// when the file is not there.
bool ReadClassification(std::vector<std::string>& lines);
// The payers' blocks an order takes.
struct PrintBlocks {
  bool shaho = true;
  bool kokuho = true;
  bool kouki = true;
};
// The payer kind of a chart for the electronic claim runs (1 social
// insurance, 2 national, 4 late elderly; 0 none) by its insurer and first
// recipient, and whether a chart of that kind belongs to a claim of
// claimKind.
int ChartClaimKind(const char* insurerNumber, const char* firstRecipient);
bool KindFitsClaim(int chartKind, int claimKind);
// The blocks a claim of claimKind prints (all three for a paper run, kind 0).
PrintBlocks BlocksOfClaim(int claimKind);

// The rows in the order the payers' claim forms are made up: 社保 by the
// classes of bunrui.f, 国保 by insurer (other prefectures first) and
// category, 後期高齢者 by insurer; the home-care package receipts first in
// each class of 社保 and in each other block. Marks each row taken; a row
// no block takes is left out.
std::vector<size_t> PrintOrder(std::vector<RunRow>& rows, const std::vector<std::string>& classification,
                               PrintBlocks blocks = {});
