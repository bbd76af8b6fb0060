// Look-ups in the loaded reference tables: the points (and claim code) of a
// fee code of const.cst, the record of an item name in a kind's table, the
// incremental search of the search edits, and the ratio sub-tables of sets.
#pragma once

#include "core/reference_tables.h"

class TWindow;

// The variant flag of the look-ups: set for late-elderly patients, whose
// fee codes may have a line of their own (the code with "X" appended) and
// whose items may have a record of their own (the name with "老人").

// Record index (1 or more) of the fee code in const.cst, preferring its "X"
// line when variant is set (never for "JRP"); -1 after the message
// "%s は CONST.CST にありません。" when neither exists.
int FindConstCode(const char* code, int variant);
// The points of the fee code, or -1 when it is missing (message shown). In
// ElectronicClaimMode it also sets LastClaimCode to the line's claim code.
int ConstPoints(const char* code, int variant);
// The judgement fees by index 0 to 6: JTU, JTB, JTC, JTH, JTI, JTV, JTP;
// 0 for any other index.
int JtPoints(int index, int variant);

// Record index of an item name in a table, or -1 (with the message
// "%s はありません。" with the name as given, when showMessage is set). The
// name is looked for up to a blank or "<" (an annotation), and in tables other
// than the drug tables also up to "/"; with variant set the record "name老人"
// is preferred.
int FindTableItem(const char* name, const char (*records)[kItemRecordWidth], int count, int variant,
                  int showMessage);
inline int FindTableItem(const char* name, const ItemTable& table, int variant, int showMessage) {
  return FindTableItem(name, table.records, table.count, variant, showMessage);
}
// The first index from start whose record text equals text, or -1.
int FindInTable41(const char* text, const char (*records)[kItemRecordWidth], int count, int start);

// The incremental search of a sorted table while the user types key;
// endKey is the key that ended the typing ('\r' Enter, ' ' blank, other).
// Returns the record index, -1 when no record begins with key, or 0 when the
// key is used up and endKey is neither Enter nor blank.
int FindByPrefix(const char (*records)[kItemRecordWidth], int count, const char* key, int endKey);

// The slot of the ratio sub-table of a class letter: blank or "0" y (24),
// "1" f (5), "2" g (6); -1 for any other letter.
int RatioCodeIndex(char classLetter);

// A record whose type letter (column 30) is "y" stands for a set: the records
// of its ratio sub-table from the index at column 33 up to the first record
// that begins with a blank.
struct ItemSet {
  const ItemTable* table = nullptr;
  int first = 0;
  int end = 0;  // one past the last member
};
bool IsSetRecord(const char* record);
// False when the record is no set or its sub-table or index is unusable.
bool ExpandSet(const char* record, ItemSet* set);
