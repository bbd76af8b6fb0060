// Lists that every work folder shares (the month's money list) and the
// journal of the chart stores into the work folders.
//
// Each PC holds the whole month: a list holds every PC's lines. A line is
// never copied whole over another folder's list; each folder's list is
// brought level by merging, under a lock of that folder, what it holds with
// what the others hold, so that no store, start or "送信" of one PC removes
// a line another PC wrote. A line a store adds gets an id of its own, kept
// beside the list in "<list>.ids" ("mony2612.ids": one "id,line" a line, in
// the list's order): the same store's line met twice (a store finished
// again after a cut) is held once, and two visits with equal lines stay two
// lines. A line without an id (a list written before the ids were kept, or
// one whose ids file went missing) is matched against an equal line with an
// id, or against the line at its place in another folder's lines without
// one, before it counts as new; a folder whose ids file is there but does
// not read or makes no sense is left out and named. Where a folder does not
// lock between PCs, what was written is read back until it holds every
// line, and the clerk is told once; a folder another PC holds locked
// longer than a few seconds is left out and named. The list itself
// keeps the bytes its readers expect (no id, no final 0x1A). A folder that
// cannot be written is named; it gets the lines it missed at the next store
// after it is back.
//
// Every store of a chart into the work folders is noted in a small journal
// in the own work folder before the own folder's chart is written, and the
// note goes once every mirror holds what the store wrote (and its line, if
// any, is in the list). A store cut short anywhere (a crash, a killed
// program, a power cut) leaves its note behind; so does a store that could
// not reach a mirror. The next store and the next start finish them: when
// the own folder's chart is the one the store wrote, every mirror's copy
// that is still one this PC replaced is brought level with it
// (LevelMirrorCopies, core/chart_folders.h; a mirror that cannot be is named
// with the way out) and the line goes into the lists; when the chart is
// still the one it replaced, the store never happened and the note goes. A
// chart that someone else changed since is named to the clerk with what to
// do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

struct SharedListLine {
  std::string listName;  // below every work folder: the money list "monyYYMM.csv" alone
  std::string heading;   // the first lines of a list that is not there yet
  std::string line;      // the line, with its CR LF
};

// The month's money list "monyYYMM.csv": the one shared list.
bool IsSharedListName(std::string_view name);

// Adds the line (an id of its own) to the list in every work folder and
// brings each folder's list level with the others'. False (after "%s
// ファイルに書き込めません。") when the own list cannot be written; a mirror
// that cannot be written is named and skipped.
[[nodiscard]] bool AppendSharedListLine(TWindow* owner, const SharedListLine& line);

// How long a store waits for another PC that holds a folder's list (5
// seconds; tests shorten it). Past it, that folder is left out of the
// store and named; it gets the line at the next store.
void SetSharedListLockWait(int milliseconds);

// "送信" of a list: every reachable folder's list gets the lines any other
// holds, none loses one. False (after its message) when the own list cannot
// be read or written.
[[nodiscard]] bool BringSharedListLevel(TWindow* owner, const std::string& listName);

// The note of one chart store (and its line, if any), held for the length
// of the store (by the chart store; see SendFile). It holds the own folder's
// journal lock, so one store at a time notes and finishes, and the notes it
// finds when it begins are those of stores cut short or left behind: it
// finishes them first.
class PendingStore {
public:
  PendingStore(TWindow* owner, const SharedListLine* line);
  ~PendingStore();  // a store that never reached Stored(): the note goes
  PendingStore(const PendingStore&) = delete;
  PendingStore& operator=(const PendingStore&) = delete;

  // Notes the store before the own folder's chart at place is written:
  // chartBefore is the chart file there now (null when there is none),
  // chartAfter the bytes the store writes. False when the note cannot be
  // written (the own folder cannot be): the store must not go on, and names
  // the chart it could not store.
  [[nodiscard]] bool Begin(std::string_view place, const std::string* chartBefore, std::string_view chartAfter);
  // Whether a mirror's copy of the chart is one this PC's stores replaced
  // (the copy this store started from, or one an earlier store left in a
  // mirror it could not reach), so that the store may write over it.
  bool Replaces(const std::string& mirrorCopy) const;
  // The chart is stored: the line goes into the lists, and the note goes
  // unless a mirror was left behind (then it stays, for the next store or
  // start to bring that mirror level).
  void Stored(bool mirrorLeftBehind);

private:
  struct Held;
  TWindow* owner_;
  std::unique_ptr<SharedListLine> line_;
  std::unique_ptr<Held> held_;
  bool noted_ = false;
};

// At start-up: finishes the notes that stores cut short left (see above).
// repaired, when given, gains a line for each chart and visit put right and
// for each one named to the clerk, in place of a box of its own.
// caughtUp, when given, gains the number of those lines that tell of
// stores that had ended (a mirror or a list they could not reach then).
void FinishCutShortStores(TWindow* owner, std::vector<std::string>* repaired = nullptr, size_t* caughtUp = nullptr);
