// The claim window's closing of a chart (a click on its receipt page in
// closing mode), kept beside the store it writes through: the claim window
// itself is the receipts side's.
#pragma once

class TWindow;

// The closing message "xsime" + place + CR LF + 0x1A goes to the mirrors
// through SendClosingMark, then one "*" is appended to the own work
// folder's chart. 0 when the own chart was marked; -1 (after "%s
// ファイルはありません。") when it does not exist or cannot be appended to.
[[nodiscard]] int MarkChartClosed(TWindow* owner, const char* place);

#include <string>
#include <vector>

// A chart closed in one folder and open in another would be claimed from
// one PC and not from the next. Closing writes one folder after the other
// (and a chart written back during a receipt build is stored without its
// mark, then marked again), so a closing is noted in a small journal of the
// own work folder for as long as it lasts: the note is written when this is
// made and removed when it goes. A closing cut short (a crash, a kill)
// leaves the note, and the next start closes the chart in every folder
// whose copy has no mark (FinishCutShortClosings).
class ClosingNote {
public:
  ClosingNote(TWindow* owner, std::string place);
  ~ClosingNote();
  ClosingNote(const ClosingNote&) = delete;
  ClosingNote& operator=(const ClosingNote&) = delete;
  // False (after "%s ファイルに書き込めません。", or "%s ファイル名に間違いが
  // あります。" for a place not shaped as the program numbers charts) when
  // the note could not be written: the closing must not begin.
  bool Noted() const { return noted_; }

private:
  std::string place_;
  bool noted_ = false;
};

// At start: every chart a closing cut short left noted gets its mark in
// each work folder (in step) whose copy has none; one line in repaired for
// each chart so marked, naming the folders. A journal that does not read
// back (damaged, or naming a place that is no numbered chart's) is set
// aside, named in repaired, and nothing it names is touched.
void FinishCutShortClosings(TWindow* owner, std::vector<std::string>* repaired);
