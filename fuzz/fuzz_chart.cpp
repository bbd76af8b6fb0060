// The chart reader on arbitrary bytes: it never writes outside the buffers,
// and a chart it accepts is written to bytes that read back and write again
// to the same bytes. (The first write may drop what the format cannot hold,
// such as record lines after one that starts with two blanks, which marks
// the end of the used lines.)
#include "core/chart_buffers.h"
#include "core/chart_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto chart = std::make_unique<ChartBuffers>();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (ParseChartFile(bytes, *chart) != ChartSection::None) return 0;
  std::string written = FormatChartFile(*chart);
  if (ParseChartFile(written, *chart) != ChartSection::None || FormatChartFile(*chart) != written) {
    std::fprintf(stderr, "a stored chart does not read back as it was written\n");
    std::abort();
  }
  return 0;
}
