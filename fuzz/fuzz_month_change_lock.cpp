// The month change's lock file on arbitrary bytes: read as a lock, written
// again and read back the same; then lying in the system folder as a second
// month change finds it, with archive month folders holding the hidden
// folders a cut-short run leaves, and taken over, told as held or refused.
// "@PC@" in an input stands for this PC's name, so that seeds reach the
// paths of a lock of this PC.
#include "admin/archive_staging.h"
#include "admin/month_change_lock.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string pc = process::ThisProcess().pc;
  using month_change_lock::Holder;
  using month_change_lock::MonthChangeLock;

  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("@PC@"); at != std::string::npos; at = text.find("@PC@", at + pc.size()))
    text.replace(at, 4, pc);

  Holder holder;
  if (month_change_lock::ParseLock(text, holder)) {
    Holder again;
    const std::string written = month_change_lock::LockText(holder);
    if (!month_change_lock::ParseLock(written, again) || month_change_lock::LockText(again) != written ||
        again.pc != holder.pc || again.pid != holder.pid || again.started != holder.started ||
        again.month != holder.month || again.since != holder.since)
      __builtin_trap();
    (void)month_change_lock::HeldText(holder);
  }

  // A month folder with a letter swapped halfway and one with new packs
  // half written, as a killed run leaves them.
  const std::string& system = clinic.folder();
  (void)files::RemoveFolderTree(system + "2405");
  (void)files::MakeFolder(system + "2405\\.a.retired");
  (void)files::MakeFolder(system + "2405\\.a.packing");
  (void)files::MakeFolder(system + "2405\\b");
  (void)files::MakeFolder(system + "2405\\.b.packing");
  if (!WriteInputFile(files::LinuxPath(month_change_lock::LockPath()), text)) return 0;

  MonthChangeLock lock(2406);
  std::vector<std::string> told;
  const MonthChangeLock::Result result = lock.Take(&told);
  if (result == MonthChangeLock::Result::kTaken) {
    // Taken: whatever a left-over lock of this PC named was put right first.
    if (lock.TookOver() && (lock.LeftOverMonth() == 2405 || lock.LeftOverMonth() < 0) &&
        (HasStaging(system + "2405") || !files::FolderExists(system + "2405\\a")))
      __builtin_trap();
  } else if (result == MonthChangeLock::Result::kHeld) {
    (void)month_change_lock::HeldText(lock.Other());
  }
  return 0;
}
