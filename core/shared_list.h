// Lists that every work folder shares (the month's money list): the own
// folder's list is the master, a line is appended to it and the whole list
// is then copied over every mirror's.
//
// A line that belongs to a stored chart (a visit's money line) is stored
// with the chart (SendFile with a SharedListLine): the store notes the line
// in a small journal in the own work folder before the chart is written and
// clears it once the line is in the list. A store cut short anywhere (a
// crash, a killed program, a power cut) leaves the note behind; the next
// store and the next start finish it: when the own folder's chart is the one
// the store wrote, every mirror's copy the store had not reached yet is
// brought level with it (LevelMirrorCopies, core/chart_folders.h; a mirror
// that cannot be is named with the way out), then the line is appended
// unless the list holds it already, so a stored visit is in the list once,
// never missing and never twice, and in every folder's chart; when
// the chart is still the one it replaced, the store never happened and the
// note goes. A chart that someone else has changed since (another PC, the
// receive link) cannot tell, and the visit is named to the clerk.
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

// Appends the line to the own folder's list (made with its heading when it
// is not there; a final 0x1A of an older program taken off first), then
// copies the own list over every other work folder's. False (after "%s
// ファイルに書き込めません。") when the own list cannot be written; a mirror
// that cannot be written is reported and skipped.
[[nodiscard]] bool AppendSharedListLine(TWindow* owner, const SharedListLine& line);

// The note of one chart store with its line, held for the length of the
// store (by the chart store; see SendFile). It holds the own folder's
// journal lock, so one store at a time notes and finishes lines, and the
// notes it finds when it begins are those of stores cut short: it finishes
// them first.
class PendingListLine {
public:
  PendingListLine(TWindow* owner, const SharedListLine& line);
  ~PendingListLine();  // a store that never reached Stored(): the note goes
  PendingListLine(const PendingListLine&) = delete;
  PendingListLine& operator=(const PendingListLine&) = delete;

  // Notes the line before the own folder's chart at place is written:
  // chartBefore is the chart file there now (empty when there is none),
  // chartAfter the bytes the store writes. False (after a message) when the
  // note cannot be written: the store must not go on.
  [[nodiscard]] bool Begin(std::string_view place, const std::string* chartBefore, std::string_view chartAfter);
  // The chart is stored: the line is appended and the note cleared. A list
  // that cannot be written keeps the note, for the next store or start.
  void Stored();

private:
  struct Held;
  TWindow* owner_;
  SharedListLine line_;
  std::unique_ptr<Held> held_;
  bool noted_ = false;
};

// At start-up: finishes the notes that stores cut short left (see above).
// repaired, when given, gains a line for each visit whose line went into its
// list and for each visit named to the clerk, in place of a box of its own.
void FinishCutShortStores(TWindow* owner, std::vector<std::string>* repaired = nullptr);
