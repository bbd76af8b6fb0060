// What a picked set stands for in an entry dialog's rows: its members, each
// found by its whole name among the records of the kind's table, with the
// quantity the set gives it (columns 27 to 29 of the member's record).
#pragma once

#include "core/reference_tables.h"

#include <string>
#include <vector>

struct SetMember {
  int record;            // index in the kind's table
  std::string quantity;  // the non-blank characters of the member's columns 27 to 29
};

enum class SetFault {
  kNone,
  kTable,     // the set's sub-table is unusable, or a member is not in the kind's table
  kNotADrug,  // drugs only were asked for and a member is no drug
};

// The members of the set record `index` of the kind's table, in order, up
// to the first that fails; the fault says why the list stops early.
SetFault ExpandSetMembers(const ItemTable& kindTable, int index, bool drugsOnly, std::vector<SetMember>& members);
