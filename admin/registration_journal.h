// A registration that numbers a chart anew writes several files one after
// the other: the new chart (and its counter) in every work folder, its line
// in every number book, and, when the insurance changed in the middle of a
// month, the old chart again without the visits that moved to the new one.
// A crash between two of them would leave a chart without its book line, or
// the later visits in both charts (billed twice). So the registration notes
// what it is about to do in a small journal in the own work folder before
// its first write and removes the note after its last; the next start (or
// the next registration) finds a note left behind and finishes the change
// when the own folder holds the new chart exactly as it was to be stored,
// or drops it when the new chart was never stored. A new chart changed
// since by someone else, or an old chart that is neither as it was nor as
// it was to become, is not touched: both charts are named to the clerk.
#pragma once

#include <string>
#include <vector>

class TWindow;

namespace registration_journal {

struct Change {
  std::string newPlace;   // "k\k5"
  std::string newChart;   // the new chart's file bytes as the store writes them
  int bookYear = 0;       // the year of the number book (four digits)
  std::string bookLine;   // the number-book entry; empty: none
  std::string newName;    // "k5"
  // A month split: the chart that keeps the visits before the change.
  std::string oldPlace;   // empty: no split
  std::string oldBefore;  // its file bytes in the own folder before the change
  std::string oldChart;   // its file bytes after the change
  std::string moved;      // the visits that leave it, as the clerk reads them ("20日")
};

// Notes the change before its first write, after finishing a note an
// earlier registration left. False (after a message) when the note cannot
// be written: nothing may be stored then.
[[nodiscard]] bool Begin(TWindow* owner, const Change& change);
// The change is complete (or nothing of it was stored): the note goes.
void End();

// At start: finishes or drops the note a registration cut short left, one
// line in repaired for what it did or what the clerk is to look at.
void FinishCutShortRegistration(TWindow* owner, std::vector<std::string>& repaired);

}  // namespace registration_journal
