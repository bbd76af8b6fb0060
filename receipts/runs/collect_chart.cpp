#include "receipts/runs/collect_chart.h"

#include "core/chart_buffers.h"
#include "core/chart_header.h"
#include "core/era_date.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/receipt_print.h"

#include <memory>

namespace {

// Stands in header line 10 for the run's label while a receipt to be kept
// is built: no chart text holds these bytes.
constexpr char kLabelMarker[] = "\x01\x01";

// The year and month of the record text's month header ("?" and eight flag
// digits, then "yy mm"), as year * 100 + month; -1 when it reads as none.
long StreamYearMonth(const ChartBuffers& chart) {
  const char* text = chart.recordText;
  const int start = text[0] == 0x04 ? 1 : 0;
  std::string header;
  for (int i = start + 9; i < kRecordTextSize && i < start + 20; ++i) {
    const char c = text[i];
    if (c == '!' || c == '\x1A' || c == '\0' || c == '\r' || c == '\n') break;
    header += c;
  }
  return ParseYearMonth(header.c_str());
}

// Whether the record text holds a visit ("!") before its end.
bool HoldsVisit(const ChartBuffers& chart) {
  const char* text = chart.recordText;
  const size_t start = text[0] == 0x04 ? 1 : 0;
  for (size_t i = start; i < sizeof chart.recordText && text[i] != kEofByte && text[i] != '\0'; ++i)
    if (text[i] == '!') return true;
  return false;
}

}  // namespace

// Reads the chart into the engine from the bytes kept of it while the file
// is as they were read, else from the file. Fresh bytes (those the folder's
// listing read, for a folder collected without stopping) are taken as they
// are: the print phase looks at the file again before it prints what they
// built, and builds a changed chart afresh.
bool ReadRunChart(ReceiptEngine& engine, const std::string& path, const std::string& bytes,
                  const files::FileStamp& stamp, bool kept, bool fresh) {
  files::FileStamp now;
  const bool same = kept && (fresh || (files::StampOf(path, now) && now == stamp));
  if (!(same ? engine.ReadChart(path.c_str(), false, bytes) : engine.ReadChart(path.c_str(), false))) return false;
  SplitThirdPayer(engine.State().Chart);
  return true;
}

// Reads the listed chart for the collect phase: its names, and a later
// month's chart or one that does not read told in c. True when it is to be
// built.
bool ReadToCollect(ReceiptEngine& engine, const ListedChart& listed, bool fresh, Collected& c) {
  c.chartName = listed.path;
  if (!ReadRunChart(engine, listed.path, listed.bytes, listed.stamp, listed.read, fresh)) {
    c.problem = "カルテが読めません。プリントしません。";
    c.result = -1;
    return false;
  }
  c.read = true;
  const ReceiptState& s = engine.State();
  const ChartHeader header(s.Chart);
  c.chartName = std::string(header.ChartName());
  c.patient = std::string(header.PatientName());
  if (StreamYearMonth(s.Chart) > s.Claim.YearMonth) {
    c.problem = "翌月分パス";
    c.result = 1;
    return false;
  }
  return true;
}

// Builds the chart just read and keeps its receipt when it can be printed
// later as it was laid out: the chart is the listing's bytes and the build
// asked the user nothing.
void BuildToCollect(ReceiptEngine& engine, const std::function<bool(KeptReceipt&)>& keepReceipt,
                    const ListedChart& listed, char letter, bool keepable, Collected& c) {
  ReceiptState& s = engine.State();
  s.MonthSegment = 1;
  // The run's label goes into header line 10 when the receipt prints; a
  // receipt kept for that print holds a marker there.
  const bool keep = keepable && listed.read;
  if (keep) {
    c.ownLine = std::string(ChartHeader(s.Chart).CardValidity());
    (void)WritableChartHeader(s.Chart).Set(HeaderLine::CardValidity, kLabelMarker);
  }
  const int callsBefore = engine.HostCalls();
  const int modalsBefore = ModalsRun();
  c.result = engine.BuildReceipt(c.problem, 0, 0);
  c.templatePath = engine.TemplatePath;
  if (c.result < 0) {
    c.problem += "プリントしません。";
    c.noVisit = !HoldsVisit(s.Chart);
    return;
  }
  c.built = true;
  c.row = RowOfReceipt(s, listed.path, letter);
  c.row.chartName = c.chartName;
  if (keep && engine.HostCalls() == callsBefore && ModalsRun() == modalsBefore) {
    auto kept = std::make_shared<KeptReceipt>();
    kept->marker = kLabelMarker;
    if (keepReceipt(*kept)) c.row.kept = std::move(kept);
  }
}
