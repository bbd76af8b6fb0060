// Storing a standing order: its block of lines appended to one of the three
// order files promise0.prm to promise2.prm (read as the tables y, f and g),
// and a name row in the kind's table that points at the block's first line.
#pragma once

#include <string>
#include <vector>

class TWindow;

constexpr int kStandingOrderFiles = 3;
constexpr int kStandingOrderNameLimit = 40;

// The block of a set from the lines its dialog returned. Drug kinds end with
// a blank and the price sum to two decimals (further digits dropped); the
// others with " *" blank-filled to 40 columns.
std::vector<std::string> StandingOrderBlock(char kind, const std::vector<std::string>& lines, double priceSum);

// The file (0 to 2) that takes a block of blockLines item lines, given the
// record count (rows and the end row) of tables y, f and g; -1 when none has
// room for it within 501 lines.
int ChooseStandingOrderFile(int blockLines, const int counts[kStandingOrderFiles]);

// The name row: the name in half-width form (no blanks allowed) in columns
// 0 to 29, "y" and the file's digit from column 30, the line number
// right-aligned ending in column 39, and a blank code in a 51-wide table.
// Built directly, so no master look-up can change the line number. Empty
// when the name does not fit or holds a blank, a control byte or a byte that
// is no Shift-JIS.
std::string StandingOrderNameRow(const std::string& name, int file, int line, int width);

// The whole store after the dialog: chooses the file, asks the name,
// appends the block (the own folder first; a failure there ends with
// nothing else written), inserts the name row in the kind's table, stores
// it in every folder and reloads. 0 when stored or refused with a message,
// -1 when abandoned or failed.
int StoreStandingOrder(TWindow* owner, char kind, const std::vector<std::string>& block);
