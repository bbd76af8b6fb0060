// Small steps the labour-accident section writers share: the record lines
// of a group, the numbers written in them, the look-ups of fees and items
// with their claim codes, and the full-width text of a comment.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>

struct CollectedItem;
struct ReceiptState;
struct ItemTable;

namespace labour_lines {

// Record line i of the chart as text without its trailing blanks; "" for an
// index outside the lines.
std::string Line(const ReceiptState& s, int i);
// The first line from first that begins with a blank (the group's summary
// line), or -1.
int SummaryLine(const ReceiptState& s, int first);
// The first line of group n of kind (ordinal from the id), or -1.
int GroupFirstLine(const ReceiptState& s, char kind, const std::string& id);
// The item's name: the line up to its first blank.
std::string NameOf(std::string_view line);
// The number after the name in thousandths ("1.5" gives 1500); 0 for none.
long QuantityAfterName(std::string_view line);
// The whole number at the start of text (after blanks), 0 for none.
long LeadingNumber(std::string_view text);
// A fee code's points (or yen), with its claim code; false when the fee is
// missing (the look-up told).
bool Fee(const ReceiptState& s, const char* code, long& points, long& claimCode);
// The claim code of row of a table, 0 when it has none.
long RowCode(const ItemTable& table, int row);
// The record text up to its end byte.
std::string_view RecordText(const ReceiptState& s);
// True when any entry of the kind's section list was done at least once.
bool AnyTimes(const ReceiptState& s, char kind);
// The IY and TO quantity in thousandths: "2", "1.500"; "" for 0.
std::string Thousandths(long q);
// Whether a collected id names a group of its own (a blank first character
// marks one merged into an earlier id).
bool Usable(const CollectedItem& item);

}  // namespace labour_lines
