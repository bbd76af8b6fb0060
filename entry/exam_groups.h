// What OK of the examination dialog does with its do-number boxes and rows:
// the groups named by do-numbers are priced again and named once more, and
// the rows become new examination groups, each priced from its items with
// the step prices of table "n" and carrying its judgment bits.
//
// Everything that can refuse is checked, or undone, before anything is
// listed or appended, so a refusal leaves the chart and the visit as they
// were.
#pragma once

#include "core/reference_tables.h"
#include "record/repeat_pricing.h"

#include <string>
#include <vector>

class DwWindowCl;
class TWindow;

// One row of the dialog as OK reads it.
struct ExamRow {
  std::string text;      // an item's name, "*" and a comment, or "/"
  std::string quantity;  // empty for a plain item
  int tableIndex = 0;    // the kind-table record picked into the row
  unsigned char mark = 0;  // 0 an item, 1 a drug, 255 a comment
};

struct ExamEntry {
  std::vector<std::string> doBoxes;  // as typed, each at most 5 bytes
  std::vector<ExamRow> rows;
};

enum class ExamOk {
  kWritten,  // every group stored and appended: the dialog closes
  kRefused,  // a message was shown and nothing was written: the dialog stays open
};

// The highest ordinal an examination group may have: its judgment bits have
// an entry of their own only up to it.
inline constexpr int kLastExamOrdinal = 39;

// owner owns the messages (the dialog).
[[nodiscard]] ExamOk WriteExamGroups(DwWindowCl& window, TWindow* owner, const ExamEntry& entry);

// ---- the arithmetic, on its own for the tests

// The points that count items of step class block (0 "m" to 5 "r") add:
// the step of that count (the last step for more items than steps), or
// ownSum when that step is 0 or the table has no such block.
long StepPoints(const ItemTable& steps, int block, int count, long ownSum);

// Nine tenths of points, rounded half up: NinetyPercent (the repeat rule's).
