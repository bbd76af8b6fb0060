// The month change's lock file on arbitrary bytes: read as a lock, written
// again and read back the same; then lying in the system folder as a second
// month change finds it, with archive month folders holding the hidden
// folders a cut-short run leaves, and taken over, told as held or refused.
// "@PC@" in an input stands for this PC's name and "@ID@" for its id, so
// that seeds reach the paths of a lock of this PC. A lock that does not
// read is held while young: the input's first byte, odd, ages the file
// beyond that.
#include "admin/archive_staging.h"
#include "admin/month_change_lock.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"
#include "platform/process.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string pc = process::ThisProcess().pc;
  static const std::string id = process::ThisPcId();
  using month_change_lock::Holder;
  using month_change_lock::MonthChangeLock;
  using month_change_lock::ParseLock;

  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("@PC@"); at != std::string::npos; at = text.find("@PC@", at + pc.size()))
    text.replace(at, 4, pc);
  for (size_t at = text.find("@ID@"); at != std::string::npos; at = text.find("@ID@", at + id.size()))
    text.replace(at, 4, id);

  Holder holder;
  if (month_change_lock::ParseLock(text, holder)) {
    Holder again;
    const std::string written = month_change_lock::LockText(holder);
    if (!month_change_lock::ParseLock(written, again) || month_change_lock::LockText(again) != written ||
        again.pc != holder.pc || again.pcId != holder.pcId || again.pid != holder.pid ||
        again.started != holder.started ||
        again.month != holder.month || again.since != holder.since)
      __builtin_trap();
    (void)month_change_lock::HeldText(holder);
    // A month that is none never reads.
    if (holder.month != 0 && (holder.month % 100 < 1 || holder.month % 100 > 12)) __builtin_trap();
  }

  // A month folder with a letter swapped halfway and one with new packs
  // half written, as a killed run leaves them.
  const std::string& system = clinic.folder();
  (void)files::RemoveFolderTree(system + "2405");
  (void)files::MakeFolder(system + "2405\\.a.retired");
  (void)files::MakeFolder(system + "2405\\.a.packing");
  (void)files::MakeFolder(system + "2405\\b");
  (void)files::MakeFolder(system + "2405\\.b.packing");
  const std::string lockFile = files::LinuxPath(month_change_lock::LockPath());
  if (!WriteInputFile(lockFile, text)) return 0;
  const bool aged = size > 0 && data[0] % 2 == 1;
  if (aged) {
    std::error_code ec;
    const auto old = std::filesystem::last_write_time(lockFile, ec) -
                     std::chrono::seconds(month_change_lock::kUnreadableLockSeconds + 1);
    std::filesystem::last_write_time(lockFile, old, ec);
  }

  MonthChangeLock lock(2406);
  std::vector<std::string> told;
  const MonthChangeLock::Result result = lock.Take(&told);
  if (result == MonthChangeLock::Result::kTaken) {
    // Taken: whatever a left-over lock of this PC named was put right first.
    if (lock.TookOver() && (lock.LeftOverMonth() == 2405 || lock.LeftOverMonth() < 0) &&
        (HasStaging(system + "2405") || !files::FolderExists(system + "2405\\a")))
      __builtin_trap();
    // Only a lock of this PC's id, or one that does not read and is old.
    if (lock.TookOver() && !(ParseLock(text, holder) && holder.pcId == id && !id.empty()) &&
        !(lock.LeftOverMonth() < 0 && aged))
      __builtin_trap();
  } else if (result == MonthChangeLock::Result::kHeld) {
    (void)lock.HeldText();
    // A lock that does not read is held only while it may be written.
    if (!lock.OtherReadable() && aged) __builtin_trap();
  }
  return 0;
}
