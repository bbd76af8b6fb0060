// The do-list of an entry dialog and its do-number boxes: this month's groups
// of the kind, each under a code row (the kind letter and the group's
// ordinal, its DoCode), and the boxes into which the codes of the groups to
// repeat go.
//
// A group whose item has left both the kind's loaded table and the kind's
// item text file is stale: it keeps its ordinal but is not listed, so the
// codes of the groups listed keep their gaps.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

class TEdit;
class TListBox;
class TWindow;

// Whether an item name still stands in the kind's tables: the loaded table
// first, then the kind's item text file, read once, whose names are compared
// with the name up to a body part or a date. A kind without a file, or a
// file that cannot be read, lets every name pass.
class KnownItems {
public:
  KnownItems(char kind, int lateElderly);
  // The same over a file of table lines named here (a drug kind's other
  // table file), whose names are compared whole.
  KnownItems(char kind, int lateElderly, std::string fileName);
  bool Knows(const std::string& name);

private:
  char kind_;
  int lateElderly_;
  std::string fileName_;  // empty: the kind's item text file
  bool fileRead_ = false;
  bool fileOpened_ = false;
  std::vector<std::string> names_;
};

// How a group's summary line is listed, given with linePrefix in front.
using SummaryRow = std::string (*)(const std::string& prefixedLine);

// Lists the kind's groups in pointer order: the code row "%c%d", then each
// line of the group up to its summary line, linePrefix in front, the
// summary line with "点" after it (or as summaryRow lists it). Returns the
// number of the kind's groups, stale ones included: the ordinal the next new
// group follows.
int FillDoList(TListBox& list, const ChartBuffers& chart, char kind, KnownItems& known, const char* linePrefix,
               SummaryRow summaryRow = nullptr);

// A code row: a letter and a group number of one to three digits (up to
// the 150 pointer entries).
bool IsCodeRow(std::string_view row);
// The code row at or above row `from`, or -1.
int FindCodeRow(const TListBox& list, int from);

// The longest code a do box holds: "y", the kind letter and three digits.
inline constexpr size_t kDoCodeBytes = 5;

class DoNumberBoxes {
public:
  DoNumberBoxes(TWindow* dialog, const int* ids, int count, unsigned textLimit);

  int Count() const { return static_cast<int>(boxes_.size()); }
  // The box's text, at most limit bytes.
  std::string Text(int box, size_t limit) const;
  // Into the first empty box; false (nothing entered) when all are filled.
  bool PutCode(const std::string& code);
  // Empties the last filled box; false when all are empty.
  bool ClearLast();
  TEdit* Box(int box) const { return boxes_[static_cast<size_t>(box)]; }

private:
  std::vector<TEdit*> boxes_;
};
