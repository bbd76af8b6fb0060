// What a clerk types to choose a chart and to repeat a group, on the demo
// clinic with a closed month's pack: the first line of the input is the
// chart-number input's text (a chart name and its options after "/"), read
// and opened as the daily record opens it, this month's chart first and then
// the year's closed months; the second line is a do-number as typed into a
// do box. The do-number picker's rows of the chart opened are read back as
// do-numbers too.
//
// The chart's name comes back within its buffer (empty when nothing was
// read), a chart read keeps every line within its width, a do-number read is
// one that is written back the same, and every code row of the picker names
// one of its kind's groups. (Full paths are read as typed, but never one
// of the machine's devices.)
#include "core/chart_file.h"
#include "core/input_file.h"
#include "entry/do_list.h"
#include "entry/getn_dialog.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/sjis.h"
#include "record/chart_opening.h"
#include "record/visit_entry_state.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "chart choice: %s\n", what);
  std::abort();
}

// The input box and the path buffer of the daily record's chart choice.
constexpr size_t kSelectionSize = 50;
constexpr size_t kChartPathSize = 256;

// A full path is read as typed: the machine's devices and the kernel's
// files are no charts, and reading one whole could take the machine.
bool NamesTheSystem(const std::string& name) {
  std::string path = name;
  for (char& c : path) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* system : {"/dev", "/proc", "/sys", "/run"})
    if (path.find(system) != std::string::npos) return true;
  return false;
}

template <size_t Count, size_t Width>
void CheckEnded(const char (&lines)[Count][Width], const char* what) {
  for (const auto& line : lines) Check(strnlen(line, Width) < Width, what);
}

bool Open(char (&path)[kChartPathSize], ChartBuffers& chart) {
  InputFile reader(nullptr, path, chart, false, true);
  Check(strnlen(path, sizeof path) < sizeof path, "a chart name past its buffer");
  Check(reader.ok() == (path[0] != '\0'), "a chart read without its name, or a name without its chart");
  return reader.ok();
}

void CheckDoCode(const char* text) {
  DoCodeParts parts;
  if (!ParseDoCode(text, parts)) return;
  Check(parts.ordinal >= 1 && parts.ordinal <= 9999, "a group number no do box holds");
  char written[16];
  Check(FormatDoCode(parts, written, sizeof written), "a do-number that cannot be written");
  DoCodeParts again;
  Check(ParseDoCode(written, again) && again.kind == parts.kind && again.ordinal == parts.ordinal &&
            again.priced == parts.priced,
        "a do-number written back reads otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const bool laidOut = [] {
    std::error_code ec;
    std::filesystem::copy(MOK_DEMO, clinic.folder(), std::filesystem::copy_options::recursive, ec);
    std::filesystem::create_directories(clinic.folder() + "2405/k", ec);
    std::filesystem::copy(MOK_FIXTURES "/fuzz/packs/three_charts", clinic.folder() + "2405/k/k100", ec);
    return true;
  }();
  (void)laidOut;
  static auto chart = std::make_unique<ChartBuffers>();

  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t lineEnd = input.find('\n');
  std::string_view typed = input.substr(0, lineEnd);
  std::string_view doText = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

  char text[kSelectionSize] = "";
  (void)sjis::CopyBounded(text, sizeof text, typed);  // the box takes no more
  PatientSelection selection = ReadPatientSelection(text);
  Check(selection.name.size() < kSelectionSize, "a chart name longer than was typed");
  if (NamesTheSystem(selection.name)) return 0;

  ClearChartBuffers(*chart);
  char path[kChartPathSize];
  (void)sjis::CopyBounded(path, sizeof path, selection.name);
  bool read = Open(path, *chart);
  if (!read && (selection.name.empty() || selection.name[0] < '0' || selection.name[0] > '9')) {
    std::snprintf(path, sizeof path, "%02d%s", 24, selection.name.c_str());
    read = Open(path, *chart);
  }
  if (read) {
    CheckEnded(chart->header, "a header line without its end");
    CheckEnded(chart->diseases, "a disease without its end");
    CheckEnded(chart->recordLines, "a record line without its end");
    CheckEnded(chart->pointers, "a pointer entry without its end");
    if (!selection.tidy) StartNewMonth(*chart);
    for (char kind : {'p', 's', 'c', 'v', 'q', 't', 'h', 'i', 'x'}) {
      int groups = -1;
      for (const std::string& row : DoNumberRows(*chart, kind, groups)) {
        if (row.empty() || row[0] == ' ') continue;
        Check(IsCodeRow(row), "a picker row that is neither a code nor a line");
        DoCodeParts parts;
        Check(ParseDoCode(row.c_str(), parts) && parts.kind == kind && parts.ordinal <= groups,
              "a code row that names no group");
      }
    }
  }

  std::string code(doText.substr(0, kDoCodeBytes));
  CheckDoCode(code.c_str());
  CheckDoCode(std::string(doText).c_str());
  return 0;
}
