#include "core/shared_list.h"

#include "core/chart_place.h"
#include "core/chart_buffers.h"
#include "core/chart_folders.h"
#include "core/journal_fields.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

using journal_fields::GetField;
using journal_fields::PutField;

// The journal of the own work folder: hidden, so that no listing of the
// program takes it for data, and almost always absent (a store clears its
// note as it ends).
const char kJournalName[] = ".pending-lines";
const char kLockName[] = "pending-lines";
const char kListLockName[] = "money-list";
const char kJournalHead[] = "mok pending stores 2\n";
const char kOldJournalHead[] = "mok pending lines 1\n";  // visits' notes only, before every store was noted

// What became of a store a note tells of.
const char kCut[] = "cut";    // begun, not known to have ended
const char kLeft[] = "left";  // ended, a mirror left behind
const char kOver[] = "over";  // a later store of the chart took its place; its line alone may be left

// One store's note: the chart's place, what the own folder's chart was
// before the store (and the copies earlier stores of it left in mirrors
// they could not reach) and what the store writes; the line, its id and its
// list; how often the own list held the line when the store began (notes of
// an older journal, whose lines have no id).
struct Note {
  std::string place, before, olds, after, state = kCut, id, listName, heading, line;
  std::string visit;  // the last bytes the store added to the chart: a chart holding them holds the visit
  long count = 0;
};

// The most a note keeps of the bytes a store added.
constexpr size_t kVisitTail = 160;

// The tail of what after adds to before (they differ between a common
// start and a common end): a visit is added at the end of the chart's text,
// so a later store that adds a visit of its own, or edits the header, keeps
// these bytes.
std::string AddedTail(const std::string* before, std::string_view after) {
  if (!before) return std::string(after.substr(after.size() > kVisitTail ? after.size() - kVisitTail : 0));
  size_t head = 0;
  while (head < before->size() && head < after.size() && (*before)[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < before->size() - head && tail < after.size() - head &&
         (*before)[before->size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  std::string_view added = after.substr(head, after.size() - head - tail);
  return std::string(added.substr(added.size() > kVisitTail ? added.size() - kVisitTail : 0));
}

void Tell(TWindow* owner, const std::string& text, std::vector<std::string>* repaired) {
  if (repaired) repaired->push_back(text);
  else MessageBox(owner, text.c_str(), "エラー", MB_OK);
}

void ShowCannotWrite(TWindow* owner, const std::string& path) {
  std::string text = path + " ファイルに書き込めません。";
  MessageBox(owner, text.c_str(), "エラー", MB_OK);
}

std::string OwnPath(std::string_view name) { return std::string(Settings.wpath[0]) + std::string(name); }

// A chart file's bytes told apart from any other by their length and a
// 64-bit hash of them; "-" for no file.
std::string Fingerprint(const std::string* bytes) {
  if (!bytes) return "-";
  uint64_t hash = 14695981039346656037ull;
  for (char c : *bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes->size(), static_cast<unsigned long long>(hash));
  return text;
}

std::string ChartFingerprint(const std::string& folder, const std::string& place) {
  std::string bytes;
  return files::ReadFile(folder + place, bytes) ? Fingerprint(&bytes) : Fingerprint(nullptr);
}

bool IsFingerprint(std::string_view text) {
  if (text == "-") return true;
  size_t colon = text.find(':');
  return colon != std::string_view::npos && colon > 0 && colon <= 9 && text.size() == colon + 17 &&
         text.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos &&
         text.substr(colon + 1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Whether fingerprint is the note's before or one of its olds.
bool Replaced(const Note& note, const std::string& fingerprint) {
  if (fingerprint == note.before) return true;
  for (size_t at = 0; at < note.olds.size();) {
    size_t end = note.olds.find(' ', at);
    if (end == std::string::npos) end = note.olds.size();
    if (note.olds.compare(at, end - at, fingerprint) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A fresh id for a stored line: 16 hex digits no other store draws. The
// process and the moment are mixed into every draw, so that processes that
// share a start (a fork) draw ids of their own.
std::string NewLineId() {
  static std::mt19937_64 random([] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }());
  uint64_t id = random();
  for (uint64_t mix : {static_cast<uint64_t>(::getpid()),
                       static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                       static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())}) {
    id ^= mix + 0x9e3779b97f4a7c15ull + (id << 6) + (id >> 2);
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

bool IsLineId(std::string_view id) {
  return id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// ---- the shared list of every folder, merged

// One line of a list: its text without CR LF, and its id ("" for a line
// written before ids were kept).
struct Entry {
  std::string id, text;
};

// "mony2612.csv" -> "mony2612.ids".
std::string IdsName(const std::string& listName) { return listName.substr(0, listName.size() - 4) + ".ids"; }

std::vector<std::string> SplitLines(std::string text) {
  while (!text.empty() && text.back() == kEofByte) text.pop_back();
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

enum class ListRead { kRead, kMissing, kUnreadable, kIdsUnreadable, kIdsBroken };

// A folder's list: its heading (the first line and the empty lines after
// it) and its lines, each with the id the folder's ids file gives it. An id
// whose line the list lacks is no line: the list is what counts (a line
// taken out of it by hand stays out of it). A write of the two cut between
// them loses nothing: the store that wrote the line finishes its note again,
// and a line from another folder is still there.
//
// A missing ids file (a list written before the ids were kept, or one put
// back from a copy) leaves every line without an id; so does an empty one.
// An ids file that is there but does not read, or that holds a line that is
// no "id,line" (a power cut on a share leaves it zero-filled), tells nothing
// that can be trusted: the folder is left out. An id the file gives to a
// second line of the folder (a damaged or hand-edited file) is no id of that
// line: both lines are kept, the second as one without an id.
ListRead ReadFolderList(const std::string& folder, const std::string& name, std::string& heading,
                        std::vector<Entry>& entries) {
  heading.clear();
  entries.clear();
  std::string text;
  if (!files::ReadFile(folder + name, text)) return files::LastError() == ENOENT ? ListRead::kMissing : ListRead::kUnreadable;
  std::vector<Entry> ids;
  std::string idsText;
  if (files::ReadFile(folder + IdsName(name), idsText)) {
    for (const std::string& line : SplitLines(idsText)) {
      if (line.size() <= 17 || line[16] != ',' || !IsLineId(std::string_view(line).substr(0, 16)))
        return ListRead::kIdsBroken;
      ids.push_back({line.substr(0, 16), line.substr(17)});
    }
  } else if (files::LastError() != ENOENT) {
    return ListRead::kIdsUnreadable;
  }
  std::vector<std::string> lines = SplitLines(text);
  size_t at = 0;
  if (!lines.empty()) {
    heading = lines[0] + "\r\n";
    for (at = 1; at < lines.size() && lines[at].empty(); ++at) heading += "\r\n";
  }
  // Each line takes the first id not yet taken that the file gives its text.
  std::map<std::string, std::vector<size_t>> byText;
  for (size_t i = ids.size(); i-- > 0;) byText[ids[i].text].push_back(i);
  std::set<std::string> given;
  for (; at < lines.size(); ++at) {
    Entry e{"", lines[at]};
    auto found = byText.find(e.text);
    if (found != byText.end() && !found->second.empty()) {
      const std::string& id = ids[found->second.back()].id;
      found->second.pop_back();
      if (given.insert(id).second) e.id = id;
    }
    entries.push_back(std::move(e));
  }
  return ListRead::kRead;
}

// The lines of every folder, each once. A line with an id is the line of
// that id (and that text) whatever folders hold it. A line without one is,
// in this order: the line at its place in another folder's run of lines
// without an id, as far as the two runs begin alike (two lists from before
// the ids were kept hold the same lines up to where they drifted apart, and
// two equal lines after that are two visits); an equal line with an id that
// the folder does not hold (its ids were lost); else a line of its own,
// which gets an id when it is written. A line with an id no folder has met
// yet is, likewise, an equal line that another folder holds without one.
// A folder never gives two of its lines to one line of the merge.
struct MergedList {
  struct Line {
    std::string id, text;
    bool untagged = false;  // no folder has given it an id yet (it may have one drawn for the write)
    bool fresh = false;     // a store's own new line: no folder can hold it without its id
  };
  struct Placed {
    std::string text;
    size_t at;
  };
  std::string heading;
  std::vector<Line> lines;
  std::map<std::string, size_t> byId;     // every id a line has had, the drawn ones too
  std::vector<std::vector<Placed>> runs;  // each folder's lines without an id, in order, and where they went
  bool changed = false;                   // a line came in, or took an id, since this was last cleared

  void Merge(const std::vector<Entry>& theirs, bool fresh = false) {
    const size_t n = theirs.size();
    std::vector<long> to(n, -1);
    std::vector<bool> claimed(lines.size(), false), untagged(n, false);
    auto claim = [&](size_t i, size_t at) {
      to[i] = static_cast<long>(at);
      claimed[at] = true;
    };
    for (size_t i = 0; i < n; ++i) {
      const Entry& e = theirs[i];
      if (e.id.empty() || e.text.empty()) {
        untagged[i] = true;
        continue;
      }
      auto found = byId.find(e.id);
      if (found == byId.end()) continue;  // an id met for the first time
      if (lines[found->second].text == e.text && !claimed[found->second]) claim(i, found->second);
      else untagged[i] = true;  // the id names another line: it is no id of this one
    }
    std::vector<size_t> run;
    for (size_t i = 0; i < n; ++i)
      if (untagged[i]) run.push_back(i);
    std::map<std::string_view, std::vector<size_t>> byText;  // the lines as they stand, in order
    for (size_t at = 0; at < lines.size(); ++at) byText[lines[at].text].push_back(at);
    static const std::vector<size_t> none;
    const auto equal = [&](const std::string& text) -> const std::vector<size_t>& {
      auto found = byText.find(text);
      return found == byText.end() ? none : found->second;
    };
    for (const std::vector<Placed>& other : runs) {
      for (size_t k = 0; k < run.size() && k < other.size() && theirs[run[k]].text == other[k].text; ++k)
        if (to[run[k]] < 0 && !claimed[other[k].at]) claim(run[k], other[k].at);
    }
    for (size_t i : run) {
      if (to[i] >= 0) continue;
      for (size_t at : equal(theirs[i].text)) {
        if (!claimed[at] && !lines[at].untagged && !lines[at].fresh) {
          claim(i, at);
          break;
        }
      }
    }
    for (size_t i = 0; i < n && !fresh; ++i) {
      if (to[i] >= 0 || untagged[i]) continue;
      for (size_t at : equal(theirs[i].text)) {
        if (!claimed[at] && lines[at].untagged) {
          lines[at].id = theirs[i].id;
          lines[at].untagged = false;
          byId[theirs[i].id] = at;
          claim(i, at);
          changed = true;
          break;
        }
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (to[i] >= 0) continue;
      Line line{untagged[i] ? std::string() : theirs[i].id, theirs[i].text, untagged[i], fresh};
      if (!line.id.empty()) byId[line.id] = lines.size();
      lines.push_back(std::move(line));
      claimed.push_back(false);
      claim(i, lines.size() - 1);
      changed = true;
    }
    std::vector<Placed> placed;
    for (size_t i : run) placed.push_back({theirs[i].text, static_cast<size_t>(to[i])});
    if (!placed.empty()) runs.push_back(std::move(placed));
  }
  void Written() {
    for (Line& l : lines) l.fresh = false;
  }
  // Every line that is written has an id (an empty line aside), so that the
  // next merge knows it by its id.
  void DrawIds() {
    for (size_t at = 0; at < lines.size(); ++at) {
      if (!lines[at].id.empty() || lines[at].text.empty()) continue;
      lines[at].id = NewLineId();
      byId[lines[at].id] = at;
    }
  }
  std::string ListBytes() const {
    std::string out = heading;
    for (const Line& l : lines) out += l.text + "\r\n";
    return out;
  }
  std::string IdsBytes() const {
    std::string out;
    for (const Line& l : lines)
      if (!l.id.empty() && !l.text.empty()) out += l.id + "," + l.text + "\r\n";
    return out;
  }
};

bool WriteIfChanged(const std::string& path, const std::string& bytes, bool& wrote) {
  std::string now;
  if (files::ReadFile(path, now) && now == bytes) return true;
  wrote = true;
  return files::ReplaceFile(path, bytes);
}

// How long a store waits for another PC's lock of a folder's list.
int g_listLockWait = 5000;

// Why a folder was left out of a merge.
enum class LeftOut { kNo, kUnwritable, kIdsUnreadable, kIdsBroken, kBusy };

LeftOut LeftOutBy(ListRead read) {
  switch (read) {
    case ListRead::kUnreadable: return LeftOut::kUnwritable;
    case ListRead::kIdsUnreadable: return LeftOut::kIdsUnreadable;
    case ListRead::kIdsBroken: return LeftOut::kIdsBroken;
    default: return LeftOut::kNo;
  }
}

std::string LeftOutText(const std::string& folder, const std::string& name, LeftOut why) {
  const std::string list = folder + name, ids = folder + IdsName(name);
  switch (why) {
    case LeftOut::kIdsUnreadable:
      return ids + " ファイルが読めないので、" + list + " に足りない行を入れていません。読めるようになれば、次の保存で入ります。";
    case LeftOut::kIdsBroken:
      return ids + " ファイルの中身が壊れているので、" + list + " に足りない行を入れていません。" + ids +
             " を消せば、次の保存で入ります。";
    case LeftOut::kBusy:
      return list + " はほかの PC が使ったまま空かないので、足りない行を入れていません。次の保存で入ります。";
    default: return list + " ファイルに書き込めません。書き込めるようになれば、次の保存で足りない行が入ります。";
  }
}

// The folders already told that they do not lock between PCs: once a run.
std::set<std::string>& ToldUnlocked() {
  static std::set<std::string> told;
  return told;
}

// Brings one folder's list level with the merged one, under that folder's
// lock: what the folder holds is read again and merged first, so that a
// write never takes a line from it, whoever wrote it meanwhile. The ids go
// first, then the list. locked tells whether the lock was had, linked
// whether a link in the lock file's place kept it (the clerk is told of the
// link, not of a share that does not lock), wrote whether a file was written.
LeftOut LevelFolderList(const std::string& folder, const std::string& name, MergedList& merged, bool& locked,
                        bool& linked, bool& wrote) {
  files::FolderLock lock(folder, kListLockName, g_listLockWait);
  if (lock.Busy()) return LeftOut::kBusy;
  locked = lock.Locked();
  linked = lock.Linked();
  std::string heading;
  std::vector<Entry> entries;
  ListRead read = ReadFolderList(folder, name, heading, entries);
  if (read != ListRead::kRead && read != ListRead::kMissing) return LeftOutBy(read);
  if (merged.heading.empty()) merged.heading = heading;
  merged.Merge(entries);
  merged.DrawIds();
  if (!WriteIfChanged(folder + IdsName(name), merged.IdsBytes(), wrote) ||
      !WriteIfChanged(folder + name, merged.ListBytes(), wrote))
    return LeftOut::kUnwritable;
  return LeftOut::kNo;
}

// The most rounds of writing and reading back that a merge takes where
// folders do not lock (each round finds lines another PC wrote meanwhile,
// or finds every folder as this store left it).
constexpr int kMostRounds = 8;

// Every folder's list gets what any holds, the added line with it (its
// heading starts a list that no folder holds yet). Every folder is read
// first, so that a line one folder holds without its id is known by the id
// another gives it before anything is written. The own folder goes first:
// false, and nothing written anywhere else, when it cannot be read or
// written. A mirror that cannot be is left out and named with the way out.
// fresh: the added line is a store's new one, which no folder holds yet.
//
// Where a folder cannot be locked between PCs, another PC may write its
// list between this one's read and write: the folders are read back until
// a round finds every one as this store left it, so that a line another PC
// took out by writing over it is put back (the ids keep it from standing
// twice). Such a folder is named to the clerk once.
bool LevelEveryList(TWindow* owner, const std::string& name, const std::string& heading, const Entry* added,
                    std::vector<std::string>* repaired = nullptr, bool logSent = false, bool fresh = false) {
  const int n = WorkFolderCount();
  if (n == 0) return false;
  MergedList merged;
  std::vector<LeftOut> left(n, LeftOut::kNo);
  for (int i = 0; i < n; ++i) {
    std::string theirHeading;
    std::vector<Entry> entries;
    ListRead read = ReadFolderList(Settings.wpath[i], name, theirHeading, entries);
    left[i] = LeftOutBy(read);
    if (left[i] != LeftOut::kNo) continue;
    if (merged.heading.empty()) merged.heading = i == 0 && theirHeading.empty() ? heading : theirHeading;
    merged.Merge(entries);
  }
  // The added line last: a line a folder holds without an id is first the
  // line another folder gives an id.
  if (added && left[0] == LeftOut::kNo) merged.Merge({*added}, fresh);
  const auto ownLeftOut = [&] {
    if (left[0] == LeftOut::kUnwritable) {
      if (repaired) repaired->push_back(OwnPath(name) + " ファイルに書き込めません。");
      else ShowCannotWrite(owner, OwnPath(name));
    } else {
      Tell(owner, LeftOutText(Settings.wpath[0], name, left[0]), repaired);
    }
    return false;
  };
  if (left[0] != LeftOut::kNo) return ownLeftOut();
  std::vector<bool> unlocked(n, false);
  for (int round = 0; round < kMostRounds; ++round) {
    merged.changed = false;
    bool wroteAny = false, allLocked = true;
    for (int i = 0; i < n; ++i) {
      if (left[i] != LeftOut::kNo) continue;
      bool locked = false, linked = false, wrote = false;
      left[i] = LevelFolderList(Settings.wpath[i], name, merged, locked, linked, wrote);
      if (i == 0 && round == 0 && left[0] != LeftOut::kNo) return ownLeftOut();
      // Once written, the store's new line may be met without its id: a
      // folder that does not lock can end up with one PC's list and another's
      // ids.
      if (i == 0 && round == 0) merged.Written();
      if (left[i] != LeftOut::kNo) continue;
      // Told only where a write went through unlocked: a folder that cannot
      // be written (read-only, away) does not lock either, and is named so.
      unlocked[i] = unlocked[i] || (!locked && !linked && wrote);
      allLocked = allLocked && locked;
      wroteAny = wroteAny || wrote;
      if (round == 0 && i > 0 && logSent) LogInMokFil(Settings.wpath[i], name);
    }
    if (!merged.changed && (allLocked || !wroteAny)) break;
  }
  std::string notLocking;
  for (int i = 0; i < n; ++i) {
    if (left[i] != LeftOut::kNo) {
      Tell(owner, LeftOutText(Settings.wpath[i], name, left[i]), repaired);
    } else if (unlocked[i] && ToldUnlocked().insert(Settings.wpath[i]).second) {
      notLocking += (notLocking.empty() ? "" : "、") + std::string(Settings.wpath[i]);
    }
  }
  if (!notLocking.empty()) {
    Tell(owner,
         notLocking + " は PC の間でファイルをロックできない共有です。金額の一覧は書いたものを読み直して確かめて"
                      "いますが、同時に保存する PC のために、共有の設定でロックを使えるようにして下さい。",
         repaired);
  }
  return true;
}

// ---- the journal

std::string JournalText(const std::vector<Note>& notes) {
  std::string out = kJournalHead;
  for (const Note& n : notes) {
    for (const std::string* field :
         {&n.place, &n.before, &n.olds, &n.after, &n.state, &n.id, &n.listName, &n.heading, &n.line, &n.visit}) {
      PutField(out, *field);
    }
    PutField(out, std::to_string(n.count));
  }
  return out;
}

bool ValidNote(const Note& n) {
  // The chart is only read, but the list is written in every work folder:
  // a name with a folder in it ("..\evil") would write outside them, and
  // any other file of the folder (chart.hed) would be overwritten.
  if (!IsChartPlace(n.place)) return false;
  if (!n.listName.empty() && !IsSharedListName(n.listName)) return false;
  if (!n.id.empty() && !IsLineId(n.id)) return false;
  if (n.state != kCut && n.state != kLeft && n.state != kOver) return false;
  if (!IsFingerprint(n.before) || !IsFingerprint(n.after)) return false;
  for (size_t at = 0; at < n.olds.size();) {
    size_t end = n.olds.find(' ', at);
    if (end == std::string::npos) end = n.olds.size();
    if (!IsFingerprint(std::string_view(n.olds).substr(at, end - at))) return false;
    at = end + 1;
  }
  return true;
}

bool ParseCount(const std::string& count, long& value) {
  if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stol(count);
  return true;
}

bool ParseJournal(std::string_view text, std::vector<Note>& notes) {
  const bool old = text.substr(0, std::string_view(kOldJournalHead).size()) == kOldJournalHead;
  std::string_view head = old ? kOldJournalHead : kJournalHead;
  if (text.substr(0, head.size()) != head) return false;
  for (size_t at = head.size(); at < text.size();) {
    Note n;
    std::string count;
    std::vector<std::string*> fields;
    if (old) fields = {&n.place, &n.before, &n.after, &n.listName, &n.heading, &n.line, &count};
    else
      fields = {&n.place, &n.before, &n.olds, &n.after, &n.state, &n.id, &n.listName, &n.heading, &n.line, &n.visit,
                &count};
    for (std::string* field : fields) {
      if (!GetField(text, at, *field)) return false;
    }
    if (!ParseCount(count, n.count) || !ValidNote(n)) return false;
    if (old && n.listName.empty()) return false;
    notes.push_back(std::move(n));
  }
  return true;
}

// The notes the journal holds. A journal that does not read is set aside
// under a name of its own and named to the clerk, so that stores go on.
std::vector<Note> ReadJournal(TWindow* owner, std::vector<std::string>* repaired) {
  std::vector<Note> notes;
  std::string path = OwnPath(kJournalName), text;
  if (!files::ReadFile(path, text) || ParseJournal(text, notes)) return notes;
  notes.clear();
  const std::string message = journal_fields::SetAside(path, "金額の一覧とカルテを確かめて下さい。");
  Tell(owner, message, repaired);
  return notes;
}

bool WriteJournal(const std::vector<Note>& notes) {
  std::string path = OwnPath(kJournalName);
  if (notes.empty()) return files::DeleteFile(path) || !files::FileExists(path);
  return files::ReplaceFile(path, JournalText(notes));
}

std::string VisitLine(const Note& note) { return note.line.substr(0, note.line.find_first_of("\r\n")); }

// The day of a money line (",day,...").
std::string VisitDay(const Note& note) {
  std::string line = VisitLine(note);
  size_t end = line.find(',', 1);
  return line.size() > 1 && end != std::string::npos ? line.substr(1, end - 1) : std::string("?");
}

// How often the own list holds the line (an older journal's note).
long CountLine(std::string_view list, std::string_view line) {
  if (line.empty()) return 0;
  long count = 0;
  for (size_t at = list.find(line); at != std::string_view::npos; at = list.find(line, at + 1)) {
    if (at == 0 || list[at - 1] == '\n') ++count;
  }
  return count;
}

// The note's line goes into every folder's list, once. True when the own
// list holds it (or there is none); the note then holds no line any more.
// fresh: the store is adding it now, and no list can hold it yet.
bool FinishLine(TWindow* owner, Note& note, std::vector<std::string>* repaired, bool fresh = false) {
  if (note.listName.empty()) return true;
  Entry entry{note.id, VisitLine(note)};
  bool held = false;
  if (note.id.empty()) {
    // A line noted without an id: held when the own list holds it more
    // often than when the store began.
    std::string list;
    held = files::ReadFile(OwnPath(note.listName), list) && CountLine(list, note.line) > note.count;
    entry.id = NewLineId();
  }
  if (!LevelEveryList(owner, note.listName, note.heading, held ? nullptr : &entry, repaired, false, fresh)) return false;
  note.listName.clear();
  note.heading.clear();
  note.line.clear();
  note.id.clear();
  return true;
}

// The store wrote the own folder's chart, and a mirror's copy may still be
// one it replaced (cut short before it got there, or the mirror could not be
// reached): each such copy is brought level. A mirror that cannot be
// written is named with the way out: this PC's "送信" of the chart (and of
// the list, where the mirror cannot be read at all) once the mirror can be
// written, and no store of that chart on another PC before then (it would
// put the chart without this PC's change back into every folder). A store
// that ended and told of the mirror then is not told of again. True when a
// mirror is still left behind.
bool LevelMirrors(TWindow* owner, const Note& note, std::vector<std::string>* repaired) {
  std::string ownFile;
  if (!files::ReadFile(OwnPath(note.place), ownFile)) return false;
  const bool told = note.state == kLeft;
  const std::string name = note.place.substr(2);  // as "送信" asks for it
  const std::string wait = "それまでは、ほかの PC で " + name + " を保存しないで下さい。";
  const std::string list = note.listName.empty() ? std::string() : "と " + note.listName;
  const std::string sent = note.listName.empty() ? name : name + " と " + note.listName;
  // What this PC's stores of the chart wrote or replaced is older than the
  // own folder's chart, which is, or holds, what the last of them wrote.
  const auto leftBehind = [&](const std::string& bytes) {
    const std::string fingerprint = Fingerprint(&bytes);
    return Replaced(note, fingerprint) || fingerprint == note.after;
  };
  bool behind = false;
  for (const MirrorCopyResult& copy : LevelMirrorCopies(note.place, ownFile, note.before == "-", leftBehind)) {
    const std::string& mirror = copy.mirror;
    const std::string path = mirror + note.place;
    switch (copy.result) {
      case MirrorCopy::kWritten:
        if (repaired) repaired->push_back(note.place + " のカルテを " + mirror + " にも書き込みました。");
        break;
      case MirrorCopy::kUnreachable:
        behind = true;
        if (!told) {
          Tell(owner,
               mirror + " が読めないので、" + note.place + " のカルテ" + list + " をそこに書き込めませんでした。" + mirror +
                   " が使えるようになったら、この PC の「送信」で " + sent + " を送って下さい。" + wait,
               repaired);
        }
        break;
      case MirrorCopy::kOutOfStep:
        behind = true;
        if (!told) {
          Tell(owner,
               mirror + "chart.hed がこの PC のものと合わないので、" + note.place +
                   " のカルテをそこに書き込めませんでした。この PC の「送信」で chart.hed を送ってから、" + name +
                   " を送って下さい。" + wait,
               repaired);
        }
        break;
      case MirrorCopy::kNotWritten:
        behind = true;
        if (!told) {
          Tell(owner,
               path + " ファイルに書き込めませんでした。書き込めるようになったら、この PC の「送信」で " + name +
                   " を送って下さい。" + wait,
               repaired);
        }
        break;
      case MirrorCopy::kDiffers:
        Tell(owner,
             path + " のカルテはこの PC のものと違い、どちらが新しいか分からないので書き換えていません。両方を"
                    "見比べて、足りない変更を一方の PC で入れ直してから、その PC の「送信」で " + name + " を送って下さい。",
             repaired);
        break;
    }
  }
  return behind;
}

// The own folder's chart is neither what the store wrote nor what it
// replaced: another PC (or the receive link, or a "送信") stored the chart
// since. A chart another PC stored on top of the one this store wrote still
// holds the bytes the store added, and all is well (the visit's line goes
// into the list); where no folder's chart holds them, the clerk is told
// which chart, and that the visit (or the change) is to be entered again.
void NameToTheClerk(TWindow* owner, Note& note, std::vector<std::string>* repaired) {
  bool held = false;
  for (int i = 0, n = WorkFolderCount(); i < n && !held; ++i) {
    std::string bytes;
    if (!files::ReadFile(std::string(Settings.wpath[i]) + note.place, bytes)) continue;
    held = Fingerprint(&bytes) == note.after || (!note.visit.empty() && bytes.find(note.visit) != std::string::npos);
    // The own folder's chart holds this store's change and the other PC's:
    // a mirror still holding the copy this store replaced gets it.
    if (held && i == 0) (void)LevelMirrors(owner, note, repaired);
  }
  if (held) {
    (void)FinishLine(owner, note, repaired);
    return;
  }
  const std::string name = note.place.substr(2);
  if (note.listName.empty()) {
    Tell(owner,
         note.place + " のカルテは、この PC の保存が途中で終わった後にほかの PC で書き換えられ、この PC で保存した"
                      "変更が入っていません。" + name + " を開いて確かめ、その変更をもう一度入れて下さい。",
         repaired);
    return;
  }
  // The visit's line stays out of the list: entering the visit again lists it.
  Tell(owner,
       note.place + " の " + VisitDay(note) + " 日の来院 (" + VisitLine(note) +
           ") はカルテに入っていません。その来院をもう一度入力して下さい。",
       repaired);
}

// Finishes one note; whether it stays (a mirror still left behind, or a
// list that cannot be written yet).
bool FinishNote(TWindow* owner, Note& note, std::vector<std::string>* repaired) {
  const bool hadLine = !note.listName.empty();
  const std::string visit = hadLine ? VisitLine(note) : std::string(), listName = note.listName;
  if (note.state == kOver) return !FinishLine(owner, note, repaired);
  const std::string now = ChartFingerprint(Settings.wpath[0], note.place);
  if (now == note.after) {
    const bool behind = LevelMirrors(owner, note, repaired);
    const bool listed = FinishLine(owner, note, repaired);
    if (listed && hadLine && repaired)
      repaired->push_back(note.place + " の来院 (" + visit + ") を " + listName + " に入れました。");
    note.state = kLeft;
    return behind || !listed;
  }
  // Else, as it was before the store: the store never happened. A store
  // that ended had told of what it could not do; another PC stored since.
  // A visit store cut before the own folder's chart was written stored
  // nothing: the clerk, who saw no end of it, is told to enter the visit
  // again (unless a folder holds it after all).
  if (Replaced(note, now)) {
    if (note.state == kCut && !note.listName.empty()) NameToTheClerk(owner, note, repaired);
    return false;
  }
  if (note.state == kCut) NameToTheClerk(owner, note, repaired);
  else return !FinishLine(owner, note, repaired);
  return false;
}

// Finishes the notes of stores cut short or left behind, in the order they
// were made; the notes that stay.
// caughtUp, when given, counts the lines added to repaired for stores that
// had ended (a mirror or a list left behind), not been cut short.
std::vector<Note> FinishNotes(TWindow* owner, std::vector<Note> notes, std::vector<std::string>* repaired,
                              size_t* caughtUp = nullptr) {
  std::vector<Note> kept;
  for (Note& note : notes) {
    const bool ended = note.state == kLeft;
    const size_t told = repaired ? repaired->size() : 0;
    if (FinishNote(owner, note, repaired)) kept.push_back(std::move(note));
    if (ended && repaired && caughtUp) *caughtUp += repaired->size() - told;
  }
  return kept;
}

// Finishes what the journal holds and writes back what stays; the notes
// that stay.
std::vector<Note> FinishJournal(TWindow* owner, std::vector<std::string>* repaired = nullptr,
                                size_t* caughtUp = nullptr) {
  std::vector<Note> notes = ReadJournal(owner, repaired);
  if (notes.empty()) return notes;
  std::string before = JournalText(notes);
  std::vector<Note> kept = FinishNotes(owner, notes, repaired, caughtUp);
  if (JournalText(kept) != before && !WriteJournal(kept)) ShowCannotWrite(owner, OwnPath(kJournalName));
  return kept;
}

}  // namespace

void SetSharedListLockWait(int milliseconds) { g_listLockWait = milliseconds < 0 ? 0 : milliseconds; }

bool IsSharedListName(std::string_view name) {
  const std::string_view head = "mony", tail = ".csv";
  if (name.size() != head.size() + 4 + tail.size() || name.substr(0, head.size()) != head ||
      name.substr(head.size() + 4) != tail)
    return false;
  for (char c : name.substr(head.size(), 4))
    if (c < '0' || c > '9') return false;
  return journal_fields::IsNotedFileName(name);
}

bool AppendSharedListLine(TWindow* owner, const SharedListLine& line) {
  Entry entry{NewLineId(), line.line.substr(0, line.line.find_first_of("\r\n"))};
  return LevelEveryList(owner, line.listName, line.heading, &entry, nullptr, false, true);
}

bool BringSharedListLevel(TWindow* owner, const std::string& listName) {
  if (WorkFolderCount() == 0 || !IsSharedListName(listName)) return false;
  std::string heading;
  std::vector<Entry> entries;
  const ListRead read = ReadFolderList(Settings.wpath[0], listName, heading, entries);
  if (read == ListRead::kMissing || read == ListRead::kUnreadable) {
    std::string text = OwnPath(listName) + " ファイルは開けません。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK);
    return false;
  }
  return LevelEveryList(owner, listName, heading, nullptr, nullptr, true);
}

struct PendingStore::Held {
  explicit Held(const char* folder) : lock(folder, kLockName) {}
  files::FolderLock lock;
  std::vector<Note> notes;   // the journal as it stands, ours last once noted
  std::vector<Note> before;  // as it stood before ours was noted
};

PendingStore::PendingStore(TWindow* owner, const SharedListLine* line)
    : owner_(owner), line_(line ? std::make_unique<SharedListLine>(*line) : nullptr),
      held_(std::make_unique<Held>(Settings.wpath[0])) {
  held_->notes = FinishJournal(owner_);
}

PendingStore::~PendingStore() {
  if (!noted_) return;
  // The store did not happen: its note goes, and the notes it took the
  // place of are as they were.
  (void)WriteJournal(held_->before);
}

bool PendingStore::Begin(std::string_view place, const std::string* chartBefore, std::string_view chartAfter) {
  Note note;
  note.place = std::string(place);
  note.before = Fingerprint(chartBefore);
  std::string after(chartAfter);
  note.after = Fingerprint(&after);
  if (line_) {
    note.id = NewLineId();
    note.listName = line_->listName;
    note.heading = line_->heading;
    note.line = line_->line;
  }
  note.visit = AddedTail(chartBefore, chartAfter);
  held_->before = held_->notes;
  // A note of an earlier store of the chart that this one starts from: the
  // copies it replaced are this store's to replace too.
  std::vector<Note> notes;
  for (Note& old : held_->notes) {
    if (old.place == note.place && old.state != kOver && old.after == note.before) {
      note.olds += (note.olds.empty() ? "" : " ") + old.before;
      if (!old.olds.empty()) note.olds += " " + old.olds;
      old.state = kOver;
      if (old.listName.empty()) continue;
    }
    notes.push_back(old);
  }
  notes.push_back(std::move(note));
  if (WriteJournal(notes)) {
    held_->notes = std::move(notes);
    noted_ = true;
    return true;
  }
  return false;
}

bool PendingStore::Replaces(const std::string& mirrorCopy) const {
  return noted_ && Replaced(held_->notes.back(), Fingerprint(&mirrorCopy));
}

void PendingStore::Stored(bool mirrorLeftBehind) {
  if (!noted_) return;
  noted_ = false;
  Note& ours = held_->notes.back();
  const bool listed = FinishLine(owner_, ours, nullptr, true);  // else the note stays for the next store or start
  if (listed && !mirrorLeftBehind) {
    held_->notes.pop_back();
  } else {
    ours.state = kLeft;
  }
  if (!WriteJournal(held_->notes)) ShowCannotWrite(owner_, OwnPath(kJournalName));
}

void FinishCutShortStores(TWindow* owner, std::vector<std::string>* repaired, size_t* caughtUp) {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(Settings.wpath[0], kLockName);
  (void)FinishJournal(owner, repaired, caughtUp);
}
