#include "core/fee_lookup.h"

#include "core/claim_mode.h"
#include "core/item_record.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxCodeLength = 15;
constexpr int kMaxItemName = 63;

// The key of a const.cst record: its text up to the first blank (the records
// from the category lines on keep their blanks).
bool KeyEquals(const char* record, std::string_view code) {
  const size_t n = code.size();
  if (n > static_cast<size_t>(kItemRecordWidth) || std::memcmp(record, code.data(), n) != 0) return false;
  // The record's key ends where the code does; a code holding a blank or a
  // NUL is no record's key.
  if (n < static_cast<size_t>(kItemRecordWidth) && record[n] != ' ' && record[n] != '\0') return false;
  return code.find_first_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

int FindKey(const ItemTable& u, std::string_view code) {
  // Most records differ in their first byte, and most fee codes share
  // "J": the second byte sorts those out before a record is measured.
  const char first = code.empty() ? ' ' : code[0];
  for (int i = 1; i < u.count; ++i) {
    const char* record = u.records[i];
    const char c = record[0];
    if (c != first && !(code.empty() && c == '\0')) continue;
    if (code.size() >= 2 && record[1] != code[1]) continue;
    if (KeyEquals(record, code)) return i;
  }
  return -1;
}

bool IsDrugTable(const char* header) {
  static const char* const kDrugNames[] = {"ointment", "peros", "inject", "OINTMENT", "PEROS", "INJECT"};
  for (const char* n : kDrugNames) {
    if (std::strstr(header, n)) return true;
  }
  return false;
}

}  // namespace

int FindConstCode(const char* code, int variant) {
  const ItemTable& u = TableOfKind('u');
  std::string_view c(code ? code : "");
  if (u.records && c.size() <= static_cast<size_t>(kMaxCodeLength)) {
    if (variant && c != "JRP") {
      // The code and its "X": the size checked above leaves room for both.
      char x[kMaxCodeLength + 1];
      std::memcpy(x, c.data(), c.size());
      x[c.size()] = 'X';
      int i = FindKey(u, std::string_view(x, c.size() + 1));
      if (i >= 0) return i;
    }
    int i = FindKey(u, c);
    if (i >= 0) return i;
  }
  char msg[128];
  std::snprintf(msg, sizeof msg, "%s は CONST.CST にありません。", sjis::Cut(c, 64).c_str());
  MessageBox(nullptr, msg, "consl", MB_OK);
  return -1;
}

int ConstPoints(const char* code, int variant) {
  int i = FindConstCode(code, variant);
  if (i < 0) return -1;
  const ItemTable& u = TableOfKind('u');
  if (ElectronicClaimMode) LastClaimCode = std::atoi(u.ClaimCode(i));
  return static_cast<int>(ItemRecord::OfTable(u.records[i]).Number(ItemRecord::kFeePointsColumn));
}

int JtPoints(int index, int variant) {
  static const char* const kJudgementCodes[] = {"JTU", "JTB", "JTC", "JTH", "JTI", "JTV", "JTP"};
  if (index < 0 || index > 6) return 0;
  return ConstPoints(kJudgementCodes[index], variant);
}

int FindTableItem(const char* name, const char (*records)[kItemRecordWidth], int count, int variant,
                  int showMessage) {
  std::string_view full(name ? name : "");
  char key[kMaxItemName + 1];
  (void)sjis::CopyBounded(key, sizeof key, full);  // a longer name is looked up by what fits
  if (records && count > 0) {
    // A drug name keeps its "/" ("…錠100mg/1錠"); other items drop what follows.
    std::string_view text(key);
    for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) {
      char c = text[i];
      if (sjis::CharLength(text, i) == 1 && (c == ' ' || c == '<' || (c == '/' && !IsDrugTable(records[0])))) {
        key[i] = '\0';
        break;
      }
    }
    if (variant) {
      char elderly[sizeof key + 8];
      std::snprintf(elderly, sizeof elderly, "%s老人", key);
      int i = FindInTable41(elderly, records, count, 0);
      if (i >= 0) return i;
    }
    int i = FindInTable41(key, records, count, 0);
    if (i >= 0) return i;
  }
  if (showMessage) {
    // The name as the caller gave it: the cut key could name another item.
    std::string msg = std::string(full) + " はありません。";
    MessageBox(nullptr, msg.c_str(), "エラー", MB_OK);
  }
  return -1;
}

int FindInTable41(const char* text, const char (*records)[kItemRecordWidth], int count, int start) {
  if (!records || !text) return -1;
  // Most records differ from the name in their first byte: only the others
  // are compared whole.
  const char first = text[0];
  for (int i = start < 0 ? 0 : start; i < count; ++i) {
    if (records[i][0] == first && std::strncmp(records[i], text, kItemRecordWidth) == 0) return i;
  }
  return -1;
}

int FindByPrefix(const char (*records)[kItemRecordWidth], int count, const char* key, int endKey) {
  if (!records || !key || count < 2) return -1;
  int first = 1;
  int end = count - 1;  // the end record closes the range
  for (int i = 0; key[i]; ++i) {
    if (i >= kItemRecordWidth - 1) return -1;
    int r = first;
    while (r < end && records[r][i] != key[i]) ++r;
    if (r >= end) return -1;
    first = r;
    for (int k = first + 1; k < end; ++k) {
      if (records[k][i] != key[i]) {
        end = k;
        break;
      }
    }
    if (end - first == 1) return first;
  }
  if (endKey == '\r') return first;
  if (endKey == ' ') return first + 1 < count - 1 ? first + 1 : first;
  return 0;
}

int RatioCodeIndex(char classLetter) {
  switch (classLetter) {
    case ' ':
    case '0': return 'y' - 'a';
    case '1': return 'f' - 'a';
    case '2': return 'g' - 'a';
    default: return -1;
  }
}

bool IsSetRecord(const char* record) {
  return record && ItemRecord::OfTable(record).At(ItemRecord::kTypeColumn) == 'y';
}

bool ExpandSet(const char* record, ItemSet* set) {
  if (!IsSetRecord(record) || !set) return false;
  const ItemRecord view = ItemRecord::OfTable(record);
  int slot = RatioCodeIndex(view.At(ItemRecord::kClassColumn));
  if (slot < 0) return false;
  const ItemTable& t = ItemTables[slot];
  int first = static_cast<int>(view.Number(ItemRecord::kSetIndexColumn));
  if (!t.records || first < 1 || first >= t.count - 1) return false;
  int end = first;
  while (end < t.count - 1 && t.records[end][0] != ' ') ++end;
  set->table = &t;
  set->first = first;
  set->end = end;
  return true;
}
