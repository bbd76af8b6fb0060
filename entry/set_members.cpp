/*
 * Expands a set record into members, each matched by name to a record of the kind's table and
 * paired with the quantity from its own record. ExpandSet supplies the sub-table and the range to
 * walk; the first member that fails ends the walk, and those before it stay in the list.
 */
#include "entry/set_members.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"

#include <cstring>

std::string RecordName(const char* record) { return std::string(record, strnlen(record, kItemRecordWidth)); }

int FindItemNamed(const ItemTable& table, const std::string& name) {
  if (name.empty() || name.size() >= size_t(kItemRecordWidth)) return -1;
  for (int i = 1; i < table.count - 1; ++i)
    if (RecordName(table.records[i]) == name) return i;
  return -1;
}

std::string SetQuantity(const char* member, bool uptoNul) {
  std::string quantity;
  for (size_t c = ItemRecord::kSetQuantityColumn; c < ItemRecord::kSetQuantityEnd; ++c) {
    // The bytes "1", NUL, "2" give "1" with uptoNul, but "12" without it, where a NUL is skipped
    // like a blank.
    if (member[c] == '\0' && uptoNul) break;
    if (member[c] != ' ' && member[c] != '\0') quantity.push_back(member[c]);
  }
  return quantity;
}

bool IsDrugRecord(const char* record) {
  return ItemRecord::OfTable(record).Tail(ItemRecord::kPointsColumn).find('.') != std::string_view::npos;
}

SetFault ExpandSetMembers(const ItemTable& kindTable, const char* setRecord, MemberLookup lookup, bool drugsOnly,
                          std::vector<SetMember>& members) {
  members.clear();
  ItemSet set;
  if (!ExpandSet(setRecord, &set)) return SetFault::kTable;
  for (int m = set.first; m < set.end; ++m) {
    const char* member = set.table->records[m];
    const int found = lookup == MemberLookup::kAnyRecord
                          ? FindInTable41(member, kindTable.records, kindTable.count, 0)
                          : FindItemNamed(kindTable, RecordName(member));
    if (found < 0) return SetFault::kTable;
    if (drugsOnly && !IsDrugRecord(kindTable.records[found])) return SetFault::kNotADrug;
    // The member's text points into the sub-table's records, so it is valid only as long as they
    // are.
    members.push_back({found, member, SetQuantity(member)});
  }
  return SetFault::kNone;
}
