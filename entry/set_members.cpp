#include "entry/set_members.h"

#include "core/fee_lookup.h"
#include "entry/procedure_groups.h"

namespace {
constexpr int kSetQuantityColumn = 27;
constexpr int kSetQuantityEnd = 30;
}  // namespace

SetFault ExpandSetMembers(const ItemTable& kindTable, int index, bool drugsOnly, std::vector<SetMember>& members) {
  members.clear();
  ItemSet set;
  if (!ExpandSet(kindTable.records[index], &set)) return SetFault::kTable;
  for (int m = set.first; m < set.end; ++m) {
    const char* member = set.table->records[m];
    int found = FindInTable41(member, kindTable.records, kindTable.count, 0);
    if (found < 0) return SetFault::kTable;
    if (drugsOnly && !IsDrugRecord(kindTable.records[found])) return SetFault::kNotADrug;
    std::string quantity;
    for (int c = kSetQuantityColumn; c < kSetQuantityEnd; ++c)
      if (member[c] != ' ' && member[c] != '\0') quantity.push_back(member[c]);
    members.push_back({found, quantity});
  }
  return SetFault::kNone;
}
