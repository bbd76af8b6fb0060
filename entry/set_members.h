// What a picked set stands for: its members, each found by its whole name
// among the records of the kind's table, with the quantity the set gives it
// (columns 27 to 29 of the member's record). The entry dialogs and the
// standing-order dialogs walk a set through this one place.
#pragma once

#include "core/reference_tables.h"

#include <string>
#include <vector>

// A table record's name: its text up to the NUL the loader puts at its
// first blank (all 41 bytes when it has none).
std::string RecordName(const char* record);

// The index of the item record (neither the heading record nor the end
// record) whose name is exactly name, or -1; an empty name, or one as long
// as a whole record, names nothing.
int FindItemNamed(const ItemTable& table, const std::string& name);

// The non-blank characters of a set member record's columns 27 to 29, the
// quantity the set gives it; with uptoNul, only those before a NUL among
// them, as the standing-order drug list reads them.
std::string SetQuantity(const char* member, bool uptoNul = false);

// A drug's record holds a price in its value (from column 33): a ".".
bool IsDrugRecord(const char* record);

struct SetMember {
  int record = 0;              // index in the kind's table
  const char* text = nullptr;  // the member's own record in the ratio sub-table
  std::string quantity;        // SetQuantity of the member's own record
};

enum class SetFault {
  kNone,
  kTable,     // the set's sub-table is unusable, or a member is not in the kind's table
  kNotADrug,  // drugs only were asked for and a member is no drug
};

// Where a member's name is looked for. Both compare the same bytes (the
// name up to its NUL, at most a record's width); they differ only on a
// damaged table, in the records they look at: the entry dialogs take any
// record, the heading and the end record included, while the standing-order
// dialogs take item records only and refuse an empty name (FindItemNamed).
enum class MemberLookup { kAnyRecord, kItemRecords };

// The members of the set record `setRecord`, in order, up to the first that
// fails; the fault says why the list stops early.
SetFault ExpandSetMembers(const ItemTable& kindTable, const char* setRecord, MemberLookup lookup, bool drugsOnly,
                          std::vector<SetMember>& members);
// The same for the set record `index` of the kind's table, as the entry
// dialogs look members up.
inline SetFault ExpandSetMembers(const ItemTable& kindTable, int index, bool drugsOnly,
                                 std::vector<SetMember>& members) {
  return ExpandSetMembers(kindTable, kindTable.records[index], MemberLookup::kAnyRecord, drugsOnly, members);
}
