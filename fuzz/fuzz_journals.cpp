// The start's crash journals on arbitrary bytes, in three parts split at a
// line "--8<--": ".pending-lines", ".pending-closings" and
// ".pending-registration" of the own work folder. The start reads and
// finishes them; whatever they say, nothing is written outside the two work
// folders (own and mirror, three folders down in the scratch folder, so
// that a "..\" or two would land where this sees it), and the closings'
// and the registration's journals are finished or set aside.
#include "admin/registration_journal.h"
#include "core/chart_hed.h"
#include "core/program_start.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Folders {
  std::string root, own, mirror;
};

const Folders& LaidOut(const FuzzClinic& clinic) {
  static const Folders folders = [&clinic] {
    Folders f;
    f.root = clinic.folder();
    f.own = f.root + "x/y/own/";
    f.mirror = f.root + "x/y/mirror/";
    for (const std::string& folder : {f.own, f.mirror}) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      std::filesystem::copy(MOK_DEMO, folder, std::filesystem::copy_options::recursive, ec);
      if (ec) std::abort();
    }
    FuzzClinic::SetFolder(Settings.spath, f.own);
    FuzzClinic::SetFolder(Settings.wpath[0], f.own);
    FuzzClinic::SetFolder(Settings.wpath[1], f.mirror);
    AddStartRepair(registration_journal::FinishCutShortRegistration);
    return f;
  }();
  return folders;
}

bool Under(const std::string& path, const std::string& folder) {
  return path.rfind(folder, 0) == 0 || path + "/" == folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  const Folders& f = LaidOut(clinic);
  const std::vector<std::string_view> parts =
      InputParts(std::string_view(reinterpret_cast<const char*>(data), size), 3);
  const char* names[] = {".pending-lines", ".pending-closings", ".pending-registration"};
  for (int i = 0; i < 3; ++i) {
    std::error_code ec;
    std::filesystem::remove(f.own + names[i], ec);
    if (!parts[i].empty() && !WriteInputFile(f.own + names[i], parts[i])) return 0;
  }

  (void)RepairAfterCutShortStores(nullptr);

  // Nothing outside the two work folders, and no journal left that the
  // next start would read again: each was finished, or set aside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.root)) {
    const std::string path = entry.path().string();
    Check(Under(path, f.own) || Under(path, f.mirror) || path + "/" == f.root + "x/" || path + "/" == f.root + "x/y/");
  }
  // A note of lines may stay for a list that cannot be written yet.
  Check(!files::FileExists(f.own + names[1]) && !files::FileExists(f.own + names[2]));
  // The journals set aside would pile up over a run.
  for (const auto& entry : std::filesystem::directory_iterator(f.own)) {
    if (entry.path().filename().string().find(".damaged") != std::string::npos) {
      std::error_code ec;
      std::filesystem::remove(entry.path(), ec);
    }
  }
  return 0;
}
