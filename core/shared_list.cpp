#include "core/shared_list.h"

#include "core/chart_place.h"
#include "core/chart_buffers.h"
#include "core/chart_folders.h"
#include "core/journal_fields.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using journal_fields::GetField;
using journal_fields::PutField;

// The journal of the own work folder: hidden, so that no listing of the
// program takes it for data, and almost always absent (a store clears its
// note as it ends).
const char kJournalName[] = ".pending-lines";
const char kLockName[] = "pending-lines";
const char kJournalHead[] = "mok pending lines 1\n";

// One store's note: the chart's place, what the own folder's chart was
// before the store and what the store writes, the line and its list, and
// how often the own list held the line when the store began.
struct Note {
  std::string place, before, after, listName, heading, line;
  long count = 0;
};

// The lists a store notes lines of: the month's money list "monyYYMM.csv".
bool IsSharedListName(std::string_view name) {
  const std::string_view head = "mony", tail = ".csv";
  if (name.size() != head.size() + 4 + tail.size() || name.substr(0, head.size()) != head ||
      name.substr(head.size() + 4) != tail)
    return false;
  for (char c : name.substr(head.size(), 4))
    if (c < '0' || c > '9') return false;
  return journal_fields::IsNotedFileName(name);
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

std::string ChartFingerprint(const std::string& place) {
  std::string bytes;
  return files::ReadFile(OwnPath(place), bytes) ? Fingerprint(&bytes) : Fingerprint(nullptr);
}

// How often the list holds the line as a line of its own.
long CountLine(std::string_view list, std::string_view line) {
  if (line.empty()) return 0;
  long count = 0;
  for (size_t at = list.find(line); at != std::string_view::npos; at = list.find(line, at + 1)) {
    if (at == 0 || list[at - 1] == '\n') ++count;
  }
  return count;
}

// The own folder's list as it stands, or its heading when it is not there;
// without the 0x1A that an older program ended it with. False when a list
// that is there cannot be read: a list begun anew over it would lose every
// line it holds.
bool OwnList(const SharedListLine& line, std::string& list) {
  if (!files::ReadFile(OwnPath(line.listName), list)) {
    if (files::LastError() != ENOENT) return false;
    list = line.heading;
  }
  while (!list.empty() && list.back() == kEofByte) list.pop_back();
  return true;
}

void CopyToMirrors(TWindow* owner, const std::string& name, const std::string& list) {
  for (int i = 1, n = WorkFolderCount(); i < n; ++i) {
    std::string path = std::string(Settings.wpath[i]) + name;
    if (!files::ReplaceFile(path, list)) ShowCannotWrite(owner, path);
  }
}

// Appends the line unless the own list already holds it more often than
// when the store began (an append that was done before the cut), and brings
// the mirrors' lists level. False when the own list cannot be written.
bool AppendOnce(TWindow* owner, const Note& note) {
  SharedListLine line{note.listName, note.heading, note.line};
  std::string list;
  if (!OwnList(line, list)) {
    ShowCannotWrite(owner, OwnPath(note.listName));
    return false;
  }
  if (CountLine(list, note.line) > note.count) {
    CopyToMirrors(owner, note.listName, list);
    return true;
  }
  return AppendSharedListLine(owner, line);
}

std::string JournalText(const std::vector<Note>& notes) {
  std::string out = kJournalHead;
  for (const Note& n : notes) {
    for (const std::string* field : {&n.place, &n.before, &n.after, &n.listName, &n.heading, &n.line}) {
      PutField(out, *field);
    }
    PutField(out, std::to_string(n.count));
  }
  return out;
}

bool ParseJournal(std::string_view text, std::vector<Note>& notes) {
  std::string_view head = kJournalHead;
  if (text.substr(0, head.size()) != head) return false;
  for (size_t at = head.size(); at < text.size();) {
    Note n;
    std::string count;
    for (std::string* field : {&n.place, &n.before, &n.after, &n.listName, &n.heading, &n.line, &count}) {
      if (!GetField(text, at, *field)) return false;
    }
    if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos) return false;
    // The chart is only read, but the list is written in every work folder:
    // a name with a folder in it ("..\evil") would write outside them, and
    // any other file of the folder (chart.hed) would be overwritten.
    if (!IsChartPlace(n.place) || !IsSharedListName(n.listName)) return false;
    n.count = std::stol(count);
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
  const std::string message = journal_fields::SetAside(path, "金額の一覧を確かめて下さい。");
  if (repaired) repaired->push_back(message);
  else MessageBox(owner, message.c_str(), "エラー", MB_OK);
  return notes;
}

bool WriteJournal(const std::vector<Note>& notes) {
  std::string path = OwnPath(kJournalName);
  if (notes.empty()) return files::DeleteFile(path) || !files::FileExists(path);
  return files::ReplaceFile(path, JournalText(notes));
}

std::string VisitLine(const Note& note) { return note.line.substr(0, note.line.find_first_of("\r\n")); }


// Named to the clerk: in the start's box, or in a box of its own.
void Tell(TWindow* owner, const std::string& text, std::vector<std::string>* repaired) {
  if (repaired) repaired->push_back(text);
  else MessageBox(owner, text.c_str(), "エラー", MB_OK);
}

// The store wrote the own folder's chart and was cut short before it had
// written every mirror's: each mirror's copy is brought level before the
// line goes into the lists, so that no PC shows a money line whose visit
// its chart lacks. A mirror that cannot be written is named with the way
// out: this PC's "送信" of the chart (and of the list, where the mirror
// cannot be read at all) once the mirror can be written, and no
// store of that chart on another PC before then (it would put the chart
// without the visit back into every folder).
void LevelMirrors(TWindow* owner, const Note& note, std::vector<std::string>* repaired) {
  std::string ownFile;
  if (!files::ReadFile(OwnPath(note.place), ownFile)) return;
  const std::string name = note.place.substr(2);  // as "送信" asks for it
  const std::string wait = "それまでは、ほかの PC で " + name + " を保存しないで下さい。";
  const auto leftBehind = [&](const std::string& bytes) { return Fingerprint(&bytes) == note.before; };
  for (const MirrorCopyResult& copy : LevelMirrorCopies(note.place, ownFile, note.before == "-", leftBehind)) {
    const std::string& mirror = copy.mirror;
    const std::string path = mirror + note.place;
    switch (copy.result) {
      case MirrorCopy::kWritten:
        if (repaired) repaired->push_back(note.place + " のカルテを " + mirror + " にも書き込みました。");
        break;
      case MirrorCopy::kUnreachable:
        // Nor can the list be copied there.
        Tell(owner,
             mirror + " が読めないので、" + note.place + " のカルテと " + note.listName +
                 " をそこに書き込めませんでした。" + mirror + " が使えるようになったら、この PC の「送信」で " + name +
                 " と " + note.listName + " を送って下さい。" + wait,
             repaired);
        break;
      case MirrorCopy::kOutOfStep:
        Tell(owner,
             mirror + "chart.hed がこの PC のものと合わないので、" + note.place +
                 " のカルテをそこに書き込めませんでした。この PC の「送信」で chart.hed を送ってから、" + name +
                 " を送って下さい。" + wait,
             repaired);
        break;
      case MirrorCopy::kNotWritten:
        Tell(owner,
             path + " ファイルに書き込めませんでした。書き込めるようになったら、この PC の「送信」で " + name +
                 " を送って下さい。" + wait,
             repaired);
        break;
      case MirrorCopy::kDiffers:
        Tell(owner,
             path + " のカルテはこの PC のものと違い、どちらが新しいか分からないので書き換えていません。両方を"
                    "見比べて、正しい方の PC の「送信」で " + name + " を送って下さい。",
             repaired);
        break;
    }
  }
}

void NameToTheClerk(TWindow* owner, const Note& note, std::vector<std::string>* repaired) {
  Tell(owner,
       note.place + " の来院 (" + VisitLine(note) + ") が " + note.listName +
           " に入っているか確かめて下さい。カルテが記録の途中で書き換えられています。",
       repaired);
}

// Finishes the notes of stores cut short, in the order they were made; the
// notes whose list cannot be written yet stay.
std::vector<Note> FinishNotes(TWindow* owner, std::vector<Note> notes, std::vector<std::string>* repaired) {
  std::vector<Note> kept;
  for (const Note& note : notes) {
    std::string now = ChartFingerprint(note.place);
    if (now == note.after) {
      LevelMirrors(owner, note, repaired);
      if (!AppendOnce(owner, note)) kept.push_back(note);
      else if (repaired)
        repaired->push_back(note.place + " の来院 (" + VisitLine(note) + ") を " + note.listName + " に入れました。");
    } else if (now != note.before) {
      NameToTheClerk(owner, note, repaired);
    }
    // Else the chart is as it was before the store: it was never stored.
  }
  return kept;
}

// Finishes what the journal holds and writes back what stays; the notes
// that stay.
std::vector<Note> FinishJournal(TWindow* owner, std::vector<std::string>* repaired = nullptr) {
  std::vector<Note> notes = ReadJournal(owner, repaired);
  if (notes.empty()) return notes;
  std::vector<Note> kept = FinishNotes(owner, notes, repaired);
  if (kept.size() != notes.size() && !WriteJournal(kept)) ShowCannotWrite(owner, OwnPath(kJournalName));
  return kept;
}

}  // namespace

bool AppendSharedListLine(TWindow* owner, const SharedListLine& line) {
  std::string list;
  std::string ownPath = OwnPath(line.listName);
  bool read = OwnList(line, list);
  list += line.line;
  if (!read || !files::ReplaceFile(ownPath, list)) {
    ShowCannotWrite(owner, ownPath);
    return false;
  }
  CopyToMirrors(owner, line.listName, list);
  return true;
}

struct PendingListLine::Held {
  explicit Held(const char* folder) : lock(folder, kLockName) {}
  files::FolderLock lock;
  std::vector<Note> notes;  // the journal as it stands, ours last once noted
};

PendingListLine::PendingListLine(TWindow* owner, const SharedListLine& line)
    : owner_(owner), line_(line), held_(std::make_unique<Held>(Settings.wpath[0])) {
  held_->notes = FinishJournal(owner_);
}

PendingListLine::~PendingListLine() {
  if (!noted_) return;
  // The store did not happen: its note goes.
  held_->notes.pop_back();
  (void)WriteJournal(held_->notes);
}

bool PendingListLine::Begin(std::string_view place, const std::string* chartBefore, std::string_view chartAfter) {
  Note note;
  note.place = std::string(place);
  note.before = Fingerprint(chartBefore);
  std::string after(chartAfter);
  note.after = Fingerprint(&after);
  note.listName = line_.listName;
  note.heading = line_.heading;
  note.line = line_.line;
  std::string list;
  note.count = OwnList(line_, list) ? CountLine(list, line_.line) : 0;
  held_->notes.push_back(std::move(note));
  if (WriteJournal(held_->notes)) {
    noted_ = true;
    return true;
  }
  held_->notes.pop_back();
  ShowCannotWrite(owner_, OwnPath(kJournalName));
  return false;
}

void PendingListLine::Stored() {
  if (!noted_) return;
  noted_ = false;
  if (!AppendOnce(owner_, held_->notes.back())) return;  // the note stays for the next store or start
  held_->notes.pop_back();
  (void)WriteJournal(held_->notes);
}

void FinishCutShortStores(TWindow* owner, std::vector<std::string>* repaired) {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(Settings.wpath[0], kLockName);
  (void)FinishJournal(owner, repaired);
}
