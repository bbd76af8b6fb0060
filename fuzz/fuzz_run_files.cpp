// The start's journal of a claim run's end (".pending-run-files" of the own
// work folder) on arbitrary bytes. The start finishes or sets it aside;
// whatever it says, it writes no file outside the own work folder and none
// in it but the claim files and the tally files, and no journal is left for
// the next start to read again.
#include "core/program_start.h"
#include "core/run_files.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The files a journal may put in place, and what the start sets aside.
bool MayChange(const std::string& name) {
  static const char* const names[] = {"jcsv",      "jcsvs.uke", "jcsvk.uke",   "jcsvkou.uke", "jcsvkk.uke", "jcsv.err",
                                      "jcsvs.err", "jcsvk.err", "jcsvkou.err", "jcsvkk.err", "zsyukei",    "zsyukei.zai"};
  for (const char* n : names)
    if (name == n) return true;
  return name.rfind(".pending-run-files.damaged", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  const std::string root = clinic.folder();
  static const std::string own = [&root] {
    const std::string folder = root + "x/own/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !WriteExactFile(folder + "chart.hed", "kept as it is")) std::abort();
    FuzzClinic::SetFolder(Settings.wpath[0], folder);
    return folder;
  }();
  for (const auto& entry : std::filesystem::directory_iterator(own)) {
    const std::string name = entry.path().filename().string();
    if (MayChange(name)) {
      std::error_code ec;
      std::filesystem::remove_all(entry.path(), ec);
    }
  }
  if (!WriteInputFile(own + ".pending-run-files", std::string_view(reinterpret_cast<const char*>(data), size)))
    return 0;

  (void)RepairAfterCutShortStores(nullptr);

  // Only the files a claim run puts in place, in the own work folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (path + "/" == root + "x/" || path + "/" == own) continue;
    Check(path.rfind(own, 0) == 0);
    const std::string name = path.substr(own.size());
    Check(name == "chart.hed" || MayChange(name) || name.rfind(".", 0) == 0);
  }
  std::string kept;
  Check(files::ReadFile(own + "chart.hed", kept) && kept == "kept as it is");
  Check(!files::FileExists(own + ".pending-run-files"));
  return 0;
}
