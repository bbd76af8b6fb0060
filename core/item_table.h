// One item table in memory: its 41-byte records and, in claim mode, their
// claim codes. The loader (core/reference_tables.h) fills the slots; the
// readers of a single table need only this.
#pragma once

constexpr int kItemRecordWidth = 41;  // 40 characters and a NUL
constexpr int kWideRecordWidth = 51;  // with the claim code in columns 41 to 49
constexpr int kClaimCodeSize = 10;    // nine digits and a NUL

struct ItemTable {
  char (*records)[kItemRecordWidth] = nullptr;
  char (*codes)[kClaimCodeSize] = nullptr;  // null for a shared slot outside claim mode
  int count = 0;                            // records, the end record included
  bool ownsArrays = false;                  // false for the slots that share another's

  const char* Record(int i) const { return (records && i >= 0 && i < count) ? records[i] : ""; }
  // The nine-character claim code of record i, or "" when the slot has none.
  const char* ClaimCode(int i) const { return (codes && i >= 0 && i < count) ? codes[i] : ""; }
};
