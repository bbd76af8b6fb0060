// A chart the reader accepts, handed to everything that reads a chart: the
// date check of the diseases, the insurance and burden classes, the marker
// check before a store, the point sums of every visit, the lab item names of
// every examination group, and the opening of the chart by name with its
// reset rule. None may read or write outside the chart's buffers.
#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/input_file.h"
#include "core/insurance_number.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"
#include "record/record_lines.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

void SumEveryVisit(const ChartBuffers& chart) {
  const char* text = chart.recordText;
  for (int end = 0; end < kRecordTextSize; ++end) {
    char c = text[end];
    if (c != '!' && c != 0x04 && c != kEofByte) continue;
    for (SumMode mode : {SumMode::kWholeVisit, SumMode::kAfterPublicPart}) {
      VisitTotals totals;
      SumRecordPoints(totals, chart.header, text, end, mode);
    }
    if (c == kEofByte) break;
  }
}

void ExpandEveryExaminationGroup(const ChartBuffers& chart) {
  char output[30][kLineTableWidth];
  for (int n = 1; n <= kPointerCount; ++n) {
    int first = FindPointer('i', n, chart.pointers);
    if (first < 0) break;
    int written = ExpandLabItems(output, 30, chart.recordLines, kRecordLineCount, first);
    if (written < 0 || written > 30) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string work = [] {
    (void)files::MakeFolder(clinic.folder() + "k");  // without it the store is refused, which is tried too
    return clinic.folder();
  }();
  static auto chart = std::make_unique<ChartBuffers>();

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (ParseChartFile(bytes, *chart) != ChartSection::None) return 0;

  (void)CheckDiseaseDates(chart->header, chart->diseases);  // any result; it must not crash
  InsuranceCategory(chart->header);
  BenefitRatio(chart->header);
  for (int lateElderly : {0, 1}) AgeBurdenClass(chart->header, 202406, lateElderly);
  (void)CheckRecordMarkers(chart->recordText, kRecordTextSize, chart->header);
  SumEveryVisit(*chart);
  ExpandEveryExaminationGroup(*chart);
  CountUsedLines(chart->recordLines);
  for (char kind : {'p', 'i', 'g'}) CountPointers(kind, chart->pointers);

  // Opened by name from the own folder, for a new visit and as stored.
  if (!WriteExactFile(work + "k/k1", bytes)) return 0;
  for (bool keepRecord : {false, true}) {
    char name[kFolderPathSize + 16] = "k1";
    InputFile file(nullptr, name, *chart, true, keepRecord);
    if (file.ok() != (name[0] != '\0')) __builtin_trap();
  }
  return 0;
}
