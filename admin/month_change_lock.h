// One month change of a system folder at a time. Two PCs of a clinic may
// share the system folder over the network, where a lock held by one
// program is not always seen by the other, so the month change holds a
// file of its own: ".month-change" in the system folder, created only where
// none is (never over another's), naming who holds it (the PC by its name
// and by an id no other PC has, the process and when it began) and which
// month it closes. A second month change finds it, is told who holds it and
// changes nothing.
//
// The file stays while the run has anything half done, and so tells the
// next start that the archive month it names may hold hidden folders of a
// cut-short run. A lock is left over, and taken over, when:
// - it names this PC's id and this PC's name, and no process of that number
//   and start runs here (the program was killed, the PC was switched off);
//   or
// - it names this very program and no month change of it runs now (a run
//   that stopped on an error with a folder it could not put right); or
// - it does not read as a lock and was last written longer ago than a lock
//   takes to be written. On a share without hard links the file is created
//   empty and written after; a lock found unreadable and younger than that
//   may be one being written, and is held.
// Two PCs may have one name (left at the installer's, or cloned), and PCs
// cloned from one disk image and then renamed have one id: neither alone
// tells that a lock is this PC's, and the process table is asked only for
// a lock of this PC's id and name. A lock of another PC is never taken over
// from here: that PC's program puts it right when it next starts, or the
// clerk removes the file once that PC is known to be off; the message says
// which file. A lock without an id (an older program's, or a PC that has
// none) is taken over by no start at all: the message says to remove the
// file once no month change runs on that PC. Before a left-over lock
// goes, what its run left in the archive month is put right, so a kill
// during that repair leaves the lock for the next try.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

namespace month_change_lock {

struct Holder {
  std::string pc;
  std::string pcId;   // empty: an older program's lock, or a PC without an id
  long pid = 0;
  uint64_t started = 0;
  int month = 0;      // YYMM being closed; 0 for a start putting things right
  std::string since;  // "2026-12-03 10:15"
};

std::string LockText(const Holder& holder);
// False when text is not a lock as LockText writes it, or as the program
// wrote it before PCs had an id (pcId then empty), or names a month that is
// none.
[[nodiscard]] bool ParseLock(std::string_view text, Holder& holder);

// An unreadable lock last written less than this long ago may be one being
// written, and is held.
constexpr int64_t kUnreadableLockSeconds = 10 * 60;

// Who takes the lock here: this PC and this process, month 0 and no time.
Holder ThisRun();
// Tests stand in for a run of another PC (its name, id and process), as
// this program writes and judges the lock; null gives this program back.
void StandInFor(const Holder* other);

// The lock file of the system folder of the settings.
std::string LockPath();

class MonthChangeLock {
public:
  enum class Result { kTaken, kHeld, kFailed };
  explicit MonthChangeLock(int month) : month_(month) {}
  // Removes the file unless Keep was called.
  ~MonthChangeLock();
  MonthChangeLock(const MonthChangeLock&) = delete;
  MonthChangeLock& operator=(const MonthChangeLock&) = delete;

  // Takes the lock, first putting right what a left-over lock's run left
  // (told gains a line for each thing done). kHeld: Other() holds it.
  // kFailed: the file cannot be written, or a left-over run's folders
  // could not be put right (told says which).
  Result Take(std::vector<std::string>* told);
  const Holder& Other() const { return other_; }
  // Whether the lock that holds it read as one (Other() names its holder).
  bool OtherReadable() const { return otherReadable_; }
  // What a second month change is told.
  std::string HeldText() const;
  // Whether Take found a left-over lock, and the month it named (0: a
  // start's, -1: one that did not read).
  bool TookOver() const { return tookOver_; }
  int LeftOverMonth() const { return leftOverMonth_; }
  // The file stays for the next start: the run leaves something half done.
  void Keep() { keep_ = true; }

private:
  bool LeftOver(const Holder& holder, bool readable, bool young) const;
  bool RepairLeftOver(const Holder& holder, bool readable, std::vector<std::string>* told);

  int month_;
  bool held_ = false, keep_ = false, tookOver_ = false, otherReadable_ = true;
  int leftOverMonth_ = 0;
  Holder other_;
};

// What a second month change is told: who holds the lock and since when.
std::string HeldText(const Holder& holder);

// At start: a lock a killed month change of this PC left is taken over, its
// archive month put right and the lock removed, each thing in repaired. A
// lock another PC holds is left alone; a letter folder missing from the
// month it closes (that run stopped between its two moves) is named, with
// the way out.
void FinishCutShortMonthChange(TWindow* owner, std::vector<std::string>& repaired);

}  // namespace month_change_lock
