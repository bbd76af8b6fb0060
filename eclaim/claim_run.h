// The electronic claim run: the payer kind asked, the file begun with its
// institution record, every receipt of the month built without printing and
// its records written, the totals record, and the file put on disk (under
// its name when the run ended well, as its ".err" copy when it did not).
//
// The run builds its receipts on an engine of its own, whose host passes the
// boxes and questions to the window's host and writes the notes of the
// receipts that could not be built into the claim file.
#pragma once

#include "eclaim/claim_writer.h"
#include "receipts/monthly_run.h"
#include "receipts/receipt_engine.h"
#include "receipts/receipt_host.h"

#include <string>
#include <vector>

class ReceiptPagePrinter;
class TWindow;

// The charts the continuous run takes, in the order it writes them: the
// monthly receipt run's list of each chart folder, a folder taken when its
// first chart (the first that reads) fits the payer kind. Each with the
// bytes its listing read.
std::vector<ListedChart> ListClaimCharts(int claimKind);

// Whether the charts of a payer kind fit a claim of claimKind: the kind of
// a chart (1 social insurance, 2 national, 4 late elderly; 0 none) by its
// insurer and first recipient.
int ChartClaimKind(const char* insurerNumber, const char* firstRecipient);
bool KindFitsClaim(int chartKind, int claimKind);

class ElectronicClaimRun : private ReceiptHost {
public:
  ElectronicClaimRun(ReceiptHost& outer, const ClaimPeriod& claim);

  // The run after the payer kind is chosen: the file, IR, the question
  // "連続ですか。" and the run it chooses, GO. 0, or -1 when the run ended
  // before any patient.
  [[nodiscard]] int Run(int claimKind, int fullWidthCodes);

  ClaimWriter& Writer() { return writer_; }
  // Where the labour-accident claim form and cover sheet print (null: they
  // are not printed).
  void SetPrinter(ReceiptPagePrinter* printer) { printer_ = printer; }
  ReceiptEngine& Engine() { return engine_; }

private:
  // ReceiptHost
  TWindow* Owner() override { return outer_.Owner(); }
  int Tell(const char* text, const char* caption, unsigned flags) override {
    return outer_.Tell(text, caption, flags);
  }
  int Ask(const OneLineQuestion& question, char* buffer) override { return outer_.Ask(question, buffer); }
  void WriteMissingNote(const std::string& note) override { writer_.WriteMissingNote(note); }

  void RunContinuous();
  void RunChartByChart();
  // Reads a chart into the engine and splits its second and third payers.
  bool Load(const char* name, bool showMessages);
  // The same for a listed chart: from the bytes its listing read while the
  // file is as it was then.
  bool Load(const ListedChart& listed);

  ReceiptHost& outer_;
  ReceiptEngine engine_;
  ClaimWriter writer_;
  ReceiptPagePrinter* printer_ = nullptr;
};

// The whole command "電算レセ": the payer kind asked in its dialog, then the
// run. owner owns the boxes; claim is the claim window's month.
void MakeElectronicClaim(TWindow* owner, const ClaimPeriod& claim);
