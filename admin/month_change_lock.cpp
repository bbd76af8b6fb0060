#include "admin/month_change_lock.h"

#include "admin/archive_staging.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdio>

namespace month_change_lock {

namespace {

const char kLockName[] = ".month-change";
const char kHead[] = "mok month change 1";
// Two programs of this PC taking over one left-over lock do it one after
// the other.
const char kTakeOverLock[] = "month-change-takeover";

// Month changes of this program that hold the lock now.
int& RunsHere() {
  static int runs = 0;
  return runs;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text, size_t least, size_t most) {
  if (text.size() < least || text.size() > most) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool PlainPcName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '.' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// "2026-12-03 10:15"
bool PlainSince(std::string_view since) {
  const char shape[] = "0000-00-00 00:00";
  if (since.size() != sizeof shape - 1) return false;
  for (size_t i = 0; i < since.size(); ++i)
    if (shape[i] == '0' ? !IsDigit(since[i]) : since[i] != shape[i]) return false;
  return true;
}

// The value of the line "key=value" at `at`, which moves past its CR LF.
bool TakeLine(std::string_view text, size_t& at, std::string_view key, std::string_view& value) {
  const size_t end = text.find("\r\n", at);
  if (end == std::string_view::npos) return false;
  std::string_view line = text.substr(at, end - at);
  at = end + 2;
  if (key.empty()) {
    value = line;
    return true;
  }
  if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=') return false;
  value = line.substr(key.size() + 1);
  return true;
}

std::string Now() {
  const LocalTime t = clock_source::Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

std::string MonthText(int month) {
  char text[64];
  std::snprintf(text, sizeof text, "%d 年 %d 月分の", month / 100, month % 100);
  return text;
}

}  // namespace

std::string LockText(const Holder& h) {
  char month[8];
  std::snprintf(month, sizeof month, "%04d", h.month);
  return std::string(kHead) + "\r\npc=" + h.pc + "\r\npid=" + std::to_string(h.pid) +
         "\r\nstarted=" + std::to_string(h.started) + "\r\nmonth=" + month + "\r\nsince=" + h.since + "\r\n";
}

bool ParseLock(std::string_view text, Holder& holder) {
  size_t at = 0;
  std::string_view head, pc, pid, started, month, since;
  if (!TakeLine(text, at, "", head) || head != kHead || !TakeLine(text, at, "pc", pc) ||
      !TakeLine(text, at, "pid", pid) || !TakeLine(text, at, "started", started) ||
      !TakeLine(text, at, "month", month) || !TakeLine(text, at, "since", since) || at != text.size())
    return false;
  if (!PlainPcName(pc) || !AllDigits(pid, 1, 9) || !AllDigits(started, 1, 19) || !AllDigits(month, 4, 4) ||
      !PlainSince(since))
    return false;
  Holder h;
  h.pc = std::string(pc);
  h.pid = std::stol(std::string(pid));
  h.started = std::stoull(std::string(started));
  h.month = std::stoi(std::string(month));
  h.since = std::string(since);
  if (h.pid <= 0) return false;
  holder = std::move(h);
  return true;
}

std::string LockPath() { return std::string(Settings.spath) + kLockName; }

MonthChangeLock::~MonthChangeLock() {
  if (!held_) return;
  --RunsHere();
  if (keep_) return;
  // Only the file this run made: never one another took over meanwhile.
  std::string now;
  Holder mine;
  if (files::ReadFile(LockPath(), now) && ParseLock(now, mine)) {
    const process::ProcessTag me = process::ThisProcess();
    if (mine.pc == me.pc && mine.pid == me.pid && mine.started == me.started) (void)files::DeleteFile(LockPath());
  }
}

bool MonthChangeLock::LeftOver(const Holder& h, bool readable) const {
  if (!readable) return true;
  const process::ProcessTag me = process::ThisProcess();
  if (h.pc != me.pc) return false;
  if (h.pid == me.pid && h.started == me.started) return RunsHere() == 0;
  return !process::StillRuns(h.pid, h.started);
}

bool MonthChangeLock::RepairLeftOver(const Holder& h, bool readable, std::vector<std::string>* told) {
  const std::string system = Settings.spath;
  if (readable) {
    if (h.month == 0) return true;  // a start's repair, done before its lock was made
    char month[8];
    std::snprintf(month, sizeof month, "%04d", h.month);
    return RecoverArchiveMonth(system + month, told);
  }
  // No month to go by: every archive month folder.
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(system, entries, false)) return false;
  bool whole = true;
  for (const files::FolderEntry& e : entries)
    if (AllDigits(e.name, 4, 4)) whole = RecoverArchiveMonth(system + e.name, told) && whole;
  return whole;
}

MonthChangeLock::Result MonthChangeLock::Take(std::vector<std::string>* told) {
  const process::ProcessTag me = process::ThisProcess();
  const Holder mine{me.pc, me.pid, me.started, month_, Now()};
  const std::string path = LockPath(), text = LockText(mine);
  for (int attempt = 0; attempt < 4; ++attempt) {
    switch (files::CreateNewFile(path, text)) {
      case files::CreateResult::kCreated:
        held_ = true;
        ++RunsHere();
        return Result::kTaken;
      case files::CreateResult::kFailed:
        return Result::kFailed;
      case files::CreateResult::kExists:
        break;
    }
    std::string found;
    if (!files::ReadFile(path, found)) continue;  // released meanwhile
    Holder h;
    const bool readable = ParseLock(found, h);
    if (!LeftOver(h, readable)) {
      other_ = h;
      return Result::kHeld;
    }
    files::FolderLock oneAtATime(Settings.spath, kTakeOverLock);
    std::string again;
    if (!files::ReadFile(path, again) || again != found) continue;  // another took it over first
    if (!RepairLeftOver(h, readable, told) || !files::DeleteFile(path)) return Result::kFailed;
    tookOver_ = true;
    leftOverMonth_ = readable ? h.month : -1;
  }
  // Taken by others as fast as it was freed: told as held.
  std::string found;
  if (!files::ReadFile(path, found) || !ParseLock(found, other_)) other_ = Holder();
  return Result::kHeld;
}

std::string HeldText(const Holder& h) {
  std::string who;
  if (h.pc.empty()) {
    who = "ほかのプログラム";
  } else {
    who = h.pc == process::ThisProcess().pc ? "この PC のプログラム" : "PC " + h.pc + " のプログラム";
    who += " (プロセス " + std::to_string(h.pid) + ")";
  }
  const std::string since = h.since.empty() ? std::string() : h.since + " から ";
  return who + " が " + since + (h.month != 0 ? MonthText(h.month) : std::string()) +
         "月変わりをしています。終わってからやり直して下さい。何も変えていません。\n" +
         "その月変わりが止まっているときは、その PC でプログラムを起動し直すか、" + LockPath() +
         " を消してからやり直して下さい。";
}

void FinishCutShortMonthChange(TWindow*, std::vector<std::string>& repaired) {
  if (Settings.spath[0] == '\0' || !files::FileExists(LockPath())) return;
  MonthChangeLock lock(0);
  std::vector<std::string> told;
  const MonthChangeLock::Result result = lock.Take(&told);
  if (result == MonthChangeLock::Result::kTaken && lock.TookOver() && lock.LeftOverMonth() != 0) {
    const int month = lock.LeftOverMonth();
    repaired.push_back(month > 0 ? MonthText(month) + "月変わりが途中で終わっていました。もう一度" + MonthText(month) +
                                       "月変わりをして下さい。"
                                 : "月変わりが途中で終わっていました。もう一度月変わりをして下さい。");
  }
  repaired.insert(repaired.end(), told.begin(), told.end());
}

}  // namespace month_change_lock
