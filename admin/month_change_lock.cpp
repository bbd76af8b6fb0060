#include "admin/month_change_lock.h"

#include "admin/archive_staging.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdio>

namespace month_change_lock {

namespace {

const char kLockName[] = ".month-change";
const char kHead[] = "mok month change 2";
// The lock of the program before PCs had an id: read, never written.
const char kOldHead[] = "mok month change 1";
// Two programs of this PC taking over one left-over lock do it one after
// the other.
const char kTakeOverLock[] = "month-change-takeover";

// Month changes of this program that hold the lock now.
int& RunsHere() {
  static int runs = 0;
  return runs;
}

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

// An id as process::ThisPcId gives it; empty for none.
bool PlainPcId(std::string_view id) {
  if (id.size() > 64) return false;
  for (char c : id)
    if (!IsDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

// YYMM of a month (01 to 12), or 0000 for a start's repair.
bool PlainMonth(std::string_view month) {
  if (!AllDigits(month, 4, 4)) return false;
  const int mm = (month[2] - '0') * 10 + (month[3] - '0');
  return month == "0000" || (mm >= 1 && mm <= 12);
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

const Holder*& StandIn() {
  static const Holder* other = nullptr;
  return other;
}

bool SameRun(const Holder& a, const Holder& b) {
  return a.pc == b.pc && a.pcId == b.pcId && a.pid == b.pid && a.started == b.started;
}

// Whether the lock's holder is known to be a run of this PC: an id, and
// this PC's, under this PC's name. A name alone tells nothing (two PCs may
// share one), and nor does an id alone: PCs cloned from one disk image and
// then renamed keep one machine id.
bool OfThisPc(const Holder& h, const Holder& me) {
  return !h.pcId.empty() && h.pcId == me.pcId && h.pc == me.pc;
}

// Whether the holder's own start takes a lock of its left over: not one
// without an id (an older program's, or a PC that has none), which no
// start takes over.
bool ItsStartTakesItOver(const Holder& h) { return !h.pcId.empty(); }

// Who the lock names, as the clerk is told.
std::string WhoText(const Holder& h) {
  const Holder me = ThisRun();
  std::string who;
  if (OfThisPc(h, me))
    who = "この PC のプログラム";
  else if (h.pc == me.pc && !h.pcId.empty())
    who = "PC " + h.pc + " (この PC と同じ名前の別の PC、id " + h.pcId.substr(0, 8) + ") のプログラム";
  else if (h.pc == me.pc)
    who = "PC " + h.pc + " (この PC か同じ名前の別の PC) のプログラム";
  else if (!h.pcId.empty() && h.pcId == me.pcId)
    who = "PC " + h.pc + " (この PC と同じ id) のプログラム";
  else
    who = "PC " + h.pc + " のプログラム";
  return who + " (プロセス " + std::to_string(h.pid) + ")";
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
  return std::string(kHead) + "\r\npc=" + h.pc + "\r\npcid=" + h.pcId + "\r\npid=" + std::to_string(h.pid) +
         "\r\nstarted=" + std::to_string(h.started) + "\r\nmonth=" + month + "\r\nsince=" + h.since + "\r\n";
}

bool ParseLock(std::string_view text, Holder& holder) {
  size_t at = 0;
  std::string_view head, pc, pcId, pid, started, month, since;
  if (!TakeLine(text, at, "", head) || (head != kHead && head != kOldHead) || !TakeLine(text, at, "pc", pc))
    return false;
  if (head == kHead && !TakeLine(text, at, "pcid", pcId)) return false;
  if (!TakeLine(text, at, "pid", pid) || !TakeLine(text, at, "started", started) ||
      !TakeLine(text, at, "month", month) || !TakeLine(text, at, "since", since) || at != text.size())
    return false;
  if (!PlainPcName(pc) || !PlainPcId(pcId) || !AllDigits(pid, 1, 9) || !AllDigits(started, 1, 19) ||
      !PlainMonth(month) || !PlainSince(since))
    return false;
  Holder h;
  h.pc = std::string(pc);
  h.pcId = std::string(pcId);
  h.pid = std::stol(std::string(pid));
  h.started = std::stoull(std::string(started));
  h.month = std::stoi(std::string(month));
  h.since = std::string(since);
  if (h.pid <= 0) return false;
  holder = std::move(h);
  return true;
}

Holder ThisRun() {
  if (const Holder* other = StandIn()) {
    Holder h = *other;
    h.month = 0;
    h.since.clear();
    return h;
  }
  const process::ProcessTag me = process::ThisProcess();
  Holder h;
  h.pc = me.pc;
  h.pcId = process::ThisPcId();
  h.pid = me.pid;
  h.started = me.started;
  return h;
}

void StandInFor(const Holder* other) { StandIn() = other; }

std::string LockPath() { return std::string(Settings.spath) + kLockName; }

MonthChangeLock::~MonthChangeLock() {
  if (!held_) return;
  --RunsHere();
  if (keep_) return;
  // Only the file this run made: never one another took over meanwhile.
  std::string now;
  Holder mine;
  if (files::ReadFile(LockPath(), now) && ParseLock(now, mine) && SameRun(mine, ThisRun()))
    (void)files::DeleteFile(LockPath());
}

bool MonthChangeLock::LeftOver(const Holder& h, bool readable, bool young) const {
  if (!readable) return !young;
  const Holder me = ThisRun();
  if (!OfThisPc(h, me)) return false;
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
  Holder mine = ThisRun();
  mine.month = month_;
  mine.since = Now();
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
    // An age that cannot be had counts as young: held, never taken.
    int64_t age = 0;
    const bool young = !readable && (!files::SecondsSinceWritten(path, age) || age < kUnreadableLockSeconds);
    if (!LeftOver(h, readable, young)) {
      other_ = readable ? h : Holder();
      otherReadable_ = readable;
      return Result::kHeld;
    }
    files::FolderLock oneAtATime(Settings.spath, kTakeOverLock);
    std::string again;
    if (!files::ReadFile(path, again) || again != found) continue;  // another took it over first
    if (!readable && told)
      told->push_back(path + " は読めないまま " + std::to_string(kUnreadableLockSeconds / 60) +
                      " 分以上たっていましたので、止まった月変わりの印として引き継ぎました。");
    if (!RepairLeftOver(h, readable, told) || !files::DeleteFile(path)) return Result::kFailed;
    tookOver_ = true;
    leftOverMonth_ = readable ? h.month : -1;
  }
  // Taken by others as fast as it was freed: told as held.
  std::string found;
  otherReadable_ = files::ReadFile(path, found) && ParseLock(found, other_);
  if (!otherReadable_) other_ = Holder();
  return Result::kHeld;
}

std::string HeldText(const Holder& h) {
  const std::string since = h.since.empty() ? std::string() : h.since + " から ";
  const std::string wayOut =
      ItsStartTakesItOver(h)
          ? "その月変わりが止まっているときは、その PC でプログラムを起動し直すか、" + LockPath() +
                " を消してからやり直して下さい。"
          : "その月変わりが止まっているときは、その PC で月変わりが動いていないことを確かめてから、" + LockPath() +
                " を消してやり直して下さい。この印はプログラムを起動し直しても消えません。";
  return WhoText(h) + " が " + since + (h.month != 0 ? MonthText(h.month) : std::string()) +
         "月変わりをしています。終わってからやり直して下さい。何も変えていません。\n" + wayOut;
}

std::string MonthChangeLock::HeldText() const {
  if (otherReadable_) return month_change_lock::HeldText(other_);
  return "月変わりの印 " + LockPath() +
         " が読めません。ほかの PC の月変わりが書いているところかもしれません。何も変えていません。"
         "しばらくしてからやり直して下さい。\n" +
         std::to_string(kUnreadableLockSeconds / 60) +
         " 分たっても読めないときは、止まった月変わりの印として引き継ぎます。";
}

namespace {

// The letter folders missing from the month another PC's run closes, each
// named with the way out.
void NameMissingLetters(const Holder& h, std::vector<std::string>& told) {
  if (h.month == 0) return;
  char month[8];
  std::snprintf(month, sizeof month, "%04d", h.month);
  const std::string archive = std::string(Settings.spath) + month;
  for (char letter : LettersMissing(archive)) {
    const std::string again = "この PC でもう一度" + MonthText(h.month) + "月変わりをして下さい。";
    told.push_back(archive + "\\" + std::string(1, letter) + " がありません。" + WhoText(h) + " の " +
                   MonthText(h.month) + "月変わりがパックの入れ替えの途中で止まっています。" +
                   (ItsStartTakesItOver(h) ? "その PC でプログラムを起動し直して下さい。その PC が使えないときは、" +
                                                 LockPath() + " を消してから、" + again
                                           : "その PC で月変わりが動いていないことを確かめてから、" + LockPath() +
                                                 " を消して、" + again));
  }
}

}  // namespace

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
  if (result == MonthChangeLock::Result::kHeld && lock.OtherReadable()) NameMissingLetters(lock.Other(), repaired);
}

}  // namespace month_change_lock
