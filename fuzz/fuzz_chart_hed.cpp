// chart.hed on arbitrary bytes, as the own work folder's and a mirror's:
// read into the table, summed, a counter raised in each, a mirror levelled
// with ours. A counter only ever moves forward, so a raise never makes a
// folder's sum smaller.
#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string own = clinic.folder() + "own/";
  static const std::string mirror = clinic.folder() + "mirror/";
  static const bool made = [] {
    FuzzClinic::SetFolder(Settings.wpath[0], own);
    FuzzClinic::SetFolder(Settings.wpath[1], mirror);
    return files::MakeFolder(own) && files::MakeFolder(mirror);
  }();
  if (!made) return 0;

  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Which counter lines are summed comes from const.cst; here from the data.
  ChartHedLastLine = kChartHedFirstCounterLine - 1 + (size > 0 ? data[size - 1] % 28 : 12);
  if (!WriteExactFile(own + "chart.hed", text) || !WriteExactFile(mirror + "chart.hed", text)) return 0;

  (void)ReadChartHed(ChartHedMessages::kQuiet);  // any result; it must not crash
  ChartHedFileText();
  long ownBefore = ChartCounterSum(own.c_str(), ChartHedMessages::kQuiet);
  long mirrorBefore = ChartCounterSum(mirror.c_str(), ChartHedMessages::kQuiet);

  char header[kHeaderLines][kHeaderWidth] = {};
  char name[kHeaderWidth];
  std::snprintf(name, sizeof name, "%c\\%c%u", 'a' + static_cast<char>(size % 26), 'a' + static_cast<char>(size % 26),
                size > 0 ? data[0] * 17u : 1u);
  (void)WritableChartHeader(header).Set(HeaderLine::ChartName, name);  // it fits
  if (BumpChartCounter(header, ChartHedMessages::kQuiet) == 1) {
    long after = ChartCounterSum(own.c_str(), ChartHedMessages::kQuiet);
    if (ownBefore >= 0 && after < ownBefore) Fault("a raised counter made the own sum smaller");
  }
  ChartCounters mirrorCounters;
  (void)ReadChartCounters(mirror.c_str(), mirrorCounters, ChartHedMessages::kQuiet);
  MirrorHed raised = RaiseMirrorCounter(mirror.c_str(), name, mirrorCounters);
  if (raised.result == MirrorHedResult::kWritten) {
    long after = ChartCounterSum(mirror.c_str(), ChartHedMessages::kQuiet);
    if (mirrorBefore >= 0 && after < mirrorBefore) Fault("a raised mirror counter made its sum smaller");
  }
  (void)RaiseOwnCountersTo(mirror.c_str());
  (void)LevelMirrorChartHed(mirror.c_str());
  return 0;
}
