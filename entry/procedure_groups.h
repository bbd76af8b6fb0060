// What OK of the procedure dialog does with its do-number boxes and rows:
// the groups named by do-numbers are repeated, and the rows become new
// groups of the visit (single items with their age and time additions,
// home-care set runs, time-addition rows and priced groups of drugs and
// materials), each stored in the chart of the daily-record window and named
// by an item of the visit.
//
// Everything that can refuse is checked before anything is written, so a
// refusal leaves the chart and the visit as they were and the next OK
// cannot write a group twice. Yen are summed exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DwWindowCl;
class TWindow;

// A pick puts at most this much of an item's name into its row.
inline constexpr size_t kPickedNameBytes = 32;

// One row of the dialog as OK reads it.
struct ProcedureRow {
  std::string text;      // an item's name, or "*" and a comment
  std::string quantity;  // empty for a plain item
  int tableIndex = 0;    // the kind-table record picked into the row; -1 a comment row
};

struct ProcedureEntry {
  std::vector<std::string> doBoxes;  // as typed, each at most 4 bytes
  std::vector<ProcedureRow> rows;
};

enum class ProcedureOk {
  kWritten,  // every group stored and appended: the dialog closes
  kRefused,  // a message was shown and nothing was written: the dialog stays open
};

// owner owns the messages (the dialog). The kind is the window's CurrentKind.
[[nodiscard]] ProcedureOk WriteProcedureGroups(DwWindowCl& window, TWindow* owner, const ProcedureEntry& entry);

// ---- the arithmetic, on its own for the tests

// The addition of a percentage of points: the hundredth part, one more when
// what is left over is more than 50 hundredths (exactly 50 is dropped).
int PercentAddition(int points, int percent);

// The points of a priced group from its yen sum and its flagged sum (items
// of a class of their own), both in whole yen: 1 point up to 15 yen and one
// more for each started 10 yen above; the flagged sum counts per 10 yen
// rounded half up, its first 10 yen falling into a lone first point.
int PricedGroupPoints(int64_t yen, int64_t flaggedYen);

// Whole yen of a price times a quantity, both as written ("0.19", "600"),
// truncated; the oxygen price is 1.3 times, rounded half up to whole yen.
int64_t WholeYen(const std::string& price, const std::string& quantity);
int64_t OxygenYen(const std::string& price, const std::string& quantity);

// A home-care set run: the base points of its first row and the number of
// its last row; a number of 300 or more is added as points, a smaller one as
// a percentage of the base (truncated). A run of one row is its base.
int HomeCareSetPoints(int base, int lastNumber, int runLength);

// A time-addition row: its points for up to 60 minutes, and for each minute
// beyond them a thirtieth of the points (truncated over the whole).
int TimeAdditionPoints(int points, const std::string& minutes);
