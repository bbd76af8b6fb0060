// A closed month's pack file on arbitrary bytes: the charts found in it by
// number, each read from where the search put it, and the chart opened by its
// month and name through the pack's folder.
#include "core/archive_pack.h"
#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/input_file.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string system = [] {
    FuzzClinic::SetFolder(Settings.wpath[0], clinic.folder() + "work/");
    (void)files::MakeFolder(clinic.folder() + "2405/k");  // a missing folder is a case too
    return clinic.folder();
  }();
  static auto chart = std::make_unique<ChartBuffers>();

  std::string_view pack(reinterpret_cast<const char*>(data), size);
  for (long number : {100L, 123L, 130L, 5L, 0L}) {
    size_t at = FindChartInPack(pack, number);
    if (at == std::string_view::npos) continue;
    if (at >= size) __builtin_trap();
    ParseChartFile(pack.substr(at), *chart);
  }

  // The first line of the data as a path below the system folder.
  ArchivePlace place;
  (void)ParseArchivePath(system + std::string(pack.substr(0, pack.find_first_of("\r\n"))), system, place);

  if (!WriteExactFile(system + "2405/k/k100", pack)) return 0;
  for (const char* typed : {"2405k123", "24k100"}) {
    char name[kFolderPathSize + 32];
    std::snprintf(name, sizeof name, "%s", typed);
    InputFile file(nullptr, name, *chart, true, false);
    if (file.ok() != (name[0] != '\0')) __builtin_trap();
  }
  return 0;
}
