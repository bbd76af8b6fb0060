// What the standing-order dialogs (the drug list and the item sets) share:
// their rows live in multi-line edits, a line each, their items come from
// the kind's table by name, and "same as before" walks a group of the
// opener's chart.
#pragma once

#include "core/chart_buffers.h"
#include "core/reference_tables.h"
#include "entry/set_members.h"

#include <string>
#include <vector>

class TEdit;
class TListBox;
class TWindow;

namespace set_dialog {

// Said when a pick would need a row past the last.
inline constexpr char kNoRoomForRow[] = "行数がオーバーしましたので入りません";

void Tell(TWindow* owner, const char* text);

// A member of a set, found in the kind's table by its name.
using SetMember = ::SetMember;
// The members of the set record, in order, up to the first one that the
// kind's item records lack. False when the set names no usable sub-table or
// a member is missing (the members before it are given all the same).
bool SetMembers(const ItemTable& table, const char* setRecord, std::vector<SetMember>& members);

// Line r of a multi-line edit, cut to at most maxBytes on a character
// boundary; "" for a line it does not have.
std::string EditLine(const TEdit& edit, int line, size_t maxBytes);
// Adds text at the end of the edit, the caret after it.
void AppendToEdit(TEdit& edit, const std::string& text);

// The records of the table, but its heading record and its end record, as
// list rows: row i is record i + 1.
void FillList(TListBox& list, const ItemTable& table);

// The record lines of group n of the kind in the chart, up to the line that
// begins with a blank; none when there is no such group (n below 1
// included).
std::vector<std::string> GroupLines(const ChartBuffers& chart, char kind, int n);

// The group ordinal of the code GetnDialog left (the number after its first
// character), or 0 for an empty code or one without a number.
int ReusedOrdinal(const char* code);

}  // namespace set_dialog
