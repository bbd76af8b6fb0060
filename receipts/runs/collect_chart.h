// One chart as the monthly run collects it: read, built and kept on the
// run's engine or on a worker's. Shared by the run's own files only.
#pragma once

#include "platform/files.h"
#include "receipts/runs/chart_listing.h"
#include "receipts/runs/print_order.h"

#include <functional>
#include <string>
#include <vector>

class ReceiptEngine;
struct ChartBuffers;

// One chart of a folder as the collect phase took it.
struct Collected {
  bool read = false;    // the chart read; chartName and patient are its own
  int result = 0;       // the build's warning bits, 1 a later month's (passed), -1 not built
  bool built = false;   // row holds its receipt
  std::string problem;
  std::string chartName;
  std::string patient;
  RunRow row;
  std::string ownLine;  // the chart's header line 10, shown where the label goes
  // Of a build on a worker thread: whether it stands (else the chart is
  // taken again on the run's own engine, where the user can be asked), and
  // the form it laid the receipt out on ("" for none chosen).
  bool stands = false;
  std::string templatePath;
  // Not built for want of a visit in the month: no receipt is missing.
  bool noVisit = false;
  // The notes of a claim's missing items the worker's build left, for the
  // run's own engine to pass on in the run's order.
  std::vector<std::string> notes;
};

// Reads the chart into the engine from the bytes kept of it while the file
// is as they were read, else from the file. Fresh bytes (those the folder's
// listing read, for a folder collected without stopping) are taken as they
// are: the print phase looks at the file again before it prints what they
// built, and builds a changed chart afresh.
bool ReadRunChart(ReceiptEngine& engine, const std::string& path, const std::string& bytes,
                  const files::FileStamp& stamp, bool kept, bool fresh);

// Reads the listed chart for the collect phase: its names, and a later
// month's chart or one that does not read told in c. True when it is to be
// built.
bool ReadToCollect(ReceiptEngine& engine, const ListedChart& listed, bool fresh, Collected& c);

// Builds the chart just read and keeps its receipt when it can be printed
// later as it was laid out: the chart is the listing's bytes and the build
// asked the user nothing.
void BuildToCollect(ReceiptEngine& engine, const std::function<bool(KeptReceipt&)>& keepReceipt,
                    const ListedChart& listed, char letter, bool keepable, Collected& c);
