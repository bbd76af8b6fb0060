// The files a claim run puts in place at its end, all of them or none as a
// kill would leave them: the claim file (or its ".err" copy, the file
// itself deleted) and the run's lines of the tally files. They are noted
// first in a small journal of the own work folder, then written one after
// the other, and the journal goes; a start that finds the journal writes
// them all again. Every step gives the same file however often it is done:
// a tally file gets the run's lines once, after what it holds then (lines
// another run added after the kill stay), never a second time where they
// already stand after its length before the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TWindow;

namespace run_files {

class Commit {
public:
  // Paths of the own work folder; only the claim files and the tally files
  // are put in place this way.
  void Replace(const std::string& path, std::string bytes);
  void Delete(const std::string& path);
  // The lines after the file's present end (a final 0x1A dropped).
  void Append(const std::string& path, std::string lines);
  bool Empty() const { return steps_.empty(); }

  // Does the steps in the order given, noted in the journal first when
  // there is more than one; whether each succeeded, in that order.
  std::vector<bool> Put();

  struct Step {
    enum Kind { kReplace, kDelete, kAppend } kind = kReplace;
    std::string name;  // in the own work folder
    std::string bytes;
    int64_t base = 0;  // kAppend: where the lines go
  };

private:
  std::vector<Step> steps_;
};

// The journal's text for the steps, and its reading back: false for text
// that is not a whole journal of this program (damaged, or naming a file
// the program never puts in place this way).
std::string JournalText(const std::vector<Commit::Step>& steps);
bool ParseJournal(const std::string& text, std::vector<Commit::Step>& steps);

// At start: a journal left by a run cut short is finished (every step done
// again) and removed, one line in repaired; one that does not read is set
// aside and named.
void FinishCutShortRunFiles(TWindow* owner, std::vector<std::string>* repaired);

}  // namespace run_files
