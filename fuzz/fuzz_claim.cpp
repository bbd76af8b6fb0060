// The receipt engine and the claim writer on any chart the chart reader
// takes, with a copy of the demo clinic's tables and forms: the receipt is
// built (the month tallied, priced and laid out on its form) as the claim
// run builds it, its tally line formatted, and its claim records written;
// and the labour claim form's bureau read from the same bytes.
//
// Nothing is read or written past a buffer; a tally line is 99 columns;
// every claim record ends with CR LF; the bureau is at most 8 bytes and no
// half character.
#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/reference_tables.h"
#include "eclaim/claim_run.h"
#include "eclaim/claim_writer.h"
#include "eclaim/labour_claim.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/application.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/tally_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "claim: %s\n", what);
  std::abort();
}

// Every box answered OK (Yes to a question), every one-line question
// cancelled: a build asks nothing it then stores.
class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned flags) override { return (flags & 0xF) == MB_YESNO ? IDYES : IDOK; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The labour receipts ask their details in a dialog, answered here.
  static TApplication* app = new TApplication("fuzz_claim");
  (void)app;
  static FuzzClinic clinic;
  static ScopedElectronicClaimMode claimMode;  // the tables with their claim codes
  static const bool loaded = LoadDemoClinic(clinic);
  (void)loaded;
  static QuietHost host;
  static ReceiptEngine engine(host);
  static auto chart = std::make_unique<ChartBuffers>();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string bureau = ClaimFormBureau(bytes);
  Check(bureau.size() <= 8 && sjis::Cut(bureau, 8) == bureau, "a bureau past its 8 bytes or half a character");

  if (ParseChartFile(bytes, *chart) != ChartSection::None) return 0;
  engine.SetClaimMonth(2024, 6);
  // A chart's name ends in its number.
  const std::string path = clinic.folder() + "a\\a999";
  if (!engine.ReadChart(path.c_str(), false, bytes)) return 0;
  ReceiptState& s = engine.State();
  s.MonthSegment = 1;
  std::string problems;
  if (engine.BuildReceipt(problems, 0, 0) < 0) return 0;

  std::string tallyProblems;
  Check(FormatTallyLine(TallyValuesOf(s), tallyProblems).size() == 99, "a tally line not 99 columns wide");

  const ChartHeader header(s.Chart);
  const int kind = ChartClaimKind(std::string(header.Trimmed(HeaderLine::InsurerNumber)).c_str(),
                                  std::string(header.Trimmed(HeaderLine::FirstRecipient)).c_str());
  ClaimWriter writer(engine);
  writer.ClaimKind = kind == kClaimNone ? kClaimShaho : kind;
  writer.OpenClaimFile();
  if (writer.WriteIrRecord() != 0) return 0;
  (void)writer.WritePatientClaim();
  const std::string& file = writer.Bytes();
  Check(file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0, "a claim record without its line end");
  for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
    Check(at > 0 && file[at - 1] == '\r', "a line feed without its carriage return");
  return 0;
}
