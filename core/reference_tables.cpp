#include "core/reference_tables.h"

#include "core/claim_mode.h"
#include "core/const_table.h"
#include "core/era_date.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

ItemTable ItemTables[kTableSlotCount];
char YakList[kTableSlotCount][kYakEntryWidth];
int RecordWidth = kItemRecordWidth;
UnitTable Units;
DiseaseList DiseaseNameList[2];

namespace {

using Record41 = char[kItemRecordWidth];
using Record51 = char[kWideRecordWidth];
using ClaimCode = char[kClaimCodeSize];

constexpr int kYakListCapacity = kTableSlotCount + 1;  // 27 lines and the end record
constexpr int kDrugHeaderProbe = 52;
constexpr int kWideHeaderLength = 43;

std::string OwnFolderPath(const char* name) { return std::string(Settings.wpath[0]) + name; }

void ShowError(TWindow* owner, const char* text) { MessageBox(owner, text, "エラー", MB_OK); }

void ReleaseSlot(ItemTable& t) {
  if (t.ownsArrays) {
    delete[] t.records;
    delete[] t.codes;
  }
  t = ItemTable{};
}

// A slot whose file could not be read: just the end record, so that every
// reader sees an empty table.
bool MakeEmptyTable(ItemTable& t) {
  t.records = new (std::nothrow) Record41[1];
  t.codes = new (std::nothrow) ClaimCode[1];
  t.ownsArrays = true;
  if (!t.records || !t.codes) return false;
  std::memset(t.records[0], 0, kItemRecordWidth);
  t.records[0][0] = 0x1A;
  std::memset(t.codes[0], ' ', kClaimCodeSize - 1);
  t.codes[0][kClaimCodeSize - 1] = '\0';
  t.count = 1;
  return true;
}

// The scratch buffers of one load: a table file is read into them and then
// copied into arrays of its own size.
struct Scratch {
  std::unique_ptr<Record41[]> narrow{new (std::nothrow) Record41[kTableFileCapacity]};
  std::unique_ptr<Record51[]> wide{new (std::nothrow) Record51[kTableFileCapacity]};
  bool ok() const { return narrow && wide; }
};

// Reads one item table as 41-wide records, and as 51-wide lines for the
// claim codes in columns 41 to 49. False only when memory ran out.
bool ReadItemTable(TWindow* owner, const char* file, ItemTable& t, Scratch& s) {
  std::string path = OwnFolderPath(file);
  std::string bytes;
  if (!files::ReadFile(path, bytes)) {
    // The table is read once for its records and once for its codes, and
    // each reading reports the missing file.
    InputTableFile(owner, path.c_str(), s.narrow[0], kTableFileCapacity, kItemRecordWidth, nullptr);
    InputTableFile(owner, path.c_str(), s.wide[0], kTableFileCapacity, kWideRecordWidth, nullptr);
    return MakeEmptyTable(t);
  }
  int count = 0;
  int wideCount = 0;
  ParseTableText(owner, path.c_str(), bytes, s.narrow[0], kTableFileCapacity, kItemRecordWidth, &count);
  ParseTableText(owner, path.c_str(), bytes, s.wide[0], kTableFileCapacity, kWideRecordWidth, &wideCount,
                 TableMessages::Quiet);
  t.records = new (std::nothrow) Record41[count];
  t.codes = new (std::nothrow) ClaimCode[count];
  t.ownsArrays = true;
  if (!t.records || !t.codes) return false;
  std::memcpy(t.records, s.narrow.get(), sizeof(Record41) * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    char* code = t.codes[i];
    std::memset(code, ' ', kClaimCodeSize - 1);
    code[kClaimCodeSize - 1] = '\0';
    if (i >= wideCount - 1) continue;  // no such line, or the end record
    const char* line = s.wide[i];
    if (std::strlen(line) > static_cast<size_t>(kClaimCodeColumn)) continue;  // word ran past column 40
    for (int k = 0; k < kClaimCodeSize - 1; ++k) {
      char c = line[kClaimCodeColumn + k];
      if (c == '\0') break;
      code[k] = c;
    }
  }
  t.count = count;
  return true;
}

// Records 2 to 13 of the month table keep their whole line.
void RestoreMonthLines(ItemTable& t) {
  for (int i = 2; i <= 13 && i < t.count - 1; ++i) {
    char* rec = t.records[i];
    for (int j = 1; j < kItemRecordWidth - 1; ++j) {
      if (rec[j] != '\0') continue;
      for (int k = j + 1; k < kItemRecordWidth - 1; ++k) {
        if (rec[k] != '\0') {
          rec[j] = ' ';
          break;
        }
      }
      break;
    }
  }
}

void ShareSlot(ItemTable& to, const ItemTable& from) {
  to.records = from.records;
  to.count = from.count;
  to.codes = ElectronicClaimMode ? from.codes : nullptr;
  to.ownsArrays = false;
}

void ReadYakList(TWindow* owner) {
  std::memset(YakList, 0, sizeof YakList);
  char lines[kYakListCapacity][kYakEntryWidth];
  int count = 0;
  std::string path = OwnFolderPath("yak");
  if (InputTableFile(owner, path.c_str(), lines[0], kYakListCapacity, kYakEntryWidth, &count) == kTableMissing)
    return;
  for (int i = 0; i < count - 1 && i < kTableSlotCount; ++i) {
    // An entry that begins with a blank names no file.
    if (lines[i][0] == ' ') continue;
    std::memcpy(YakList[i], lines[i], kYakEntryWidth);
  }
}

// 51 when the first line of peros.yak is long enough to carry a claim code.
bool ProbeRecordWidth(TWindow* owner) {
  std::string bytes;
  if (!files::ReadFile(OwnFolderPath("peros.yak"), bytes)) {
    ShowError(owner, "peros.yak ファイルがありません。");
    return false;
  }
  size_t end = bytes.find_first_of("\r\n\x1A");
  size_t len = end == std::string::npos ? bytes.size() : end;
  if (len > static_cast<size_t>(kDrugHeaderProbe)) len = kDrugHeaderProbe;
  RecordWidth = len >= static_cast<size_t>(kWideHeaderLength) ? kWideRecordWidth : kItemRecordWidth;
  return true;
}

void LoadUnits() {
  Units = UnitTable{};
  char value[kExtraBlockSize];
  if (!GetExtraSetting("unit", value, sizeof value)) return;
  std::string_view v(value);
  size_t semi = v.find(';');
  if (semi == std::string_view::npos) return;
  std::string_view letters = v.substr(0, semi);
  std::string_view texts = v.substr(semi + 1);
  int n = 0;
  // At most 24 letters; further ones are dropped.
  for (size_t pos = 0; pos <= letters.size() && n < kUnitCapacity;) {
    size_t comma = letters.find(',', pos);
    if (comma == std::string_view::npos) comma = letters.size();
    if (comma > pos) Units.letters[n++] = letters[pos];
    pos = comma + 1;
  }
  int t = 0;
  for (size_t pos = 0; pos <= texts.size() && t < n;) {
    size_t comma = texts.find(',', pos);
    if (comma == std::string_view::npos) comma = texts.size();
    Units.texts[t++] = std::string(texts.substr(pos, comma - pos));
    pos = comma + 1;
  }
  // A letter without its text would turn "2t" into "2": keep only the pairs.
  Units.count = t;
  Units.letters[t] = '\0';
}

// Reads diag.ref or diag.sub; false when the file is missing (the list stays
// empty). previousStart is the modifier start to take when the file has no
// "%sy" line (0: the list's own count).
bool LoadDiseaseList(TWindow* owner, const char* name, DiseaseList& list, int previousStart) {
  list = DiseaseList{};
  std::string path = OwnFolderPath(name);
  std::string bytes;
  if (!files::ReadFile(path, bytes)) return false;
  std::string_view text(bytes);
  size_t stop = text.find('\x1A');
  if (stop != std::string_view::npos) text = text.substr(0, stop);
  int lines = 0;
  int lastMarker = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++lines;
    if (text.substr(pos, end - pos).find("%sy") != std::string_view::npos) lastMarker = lines;
    pos = end + 1;
  }
  int capacity = lines + 1;
  list.records = new (std::nothrow) Record41[capacity];
  if (!list.records) return false;
  int count = 0;
  ParseTableText(owner, path.c_str(), text, list.records[0], capacity, kItemRecordWidth, &count);
  list.count = count;
  if (lastMarker > 0) {
    list.modifierStart = lastMarker;
  } else {
    list.modifierStart = previousStart > 0 ? previousStart : count;
  }
  return true;
}

}  // namespace

ItemTable& TableOfKind(char letter) {
  if (letter >= 'a' && letter <= 'z') return ItemTables[letter - 'a'];
  return ItemTables[kSpareSlot];
}

int LoadReferenceTables(TWindow* owner, TableList list) {
  // What a previous load left is released here rather than leaked.
  for (ItemTable& t : ItemTables) ReleaseSlot(t);
  if (list == TableList::Read) ReadYakList(owner);

  if (!ProbeRecordWidth(owner)) return kTablesMissingDrugTable;

  Scratch scratch;
  ResetConstValues();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const char* entry = YakList[letter - 'a' + 1];
    if (!entry[0]) continue;
    ItemTable& t = TableOfKind(letter);
    if (letter == 's') {
      ShareSlot(t, TableOfKind('p'));
      continue;
    }
    if (letter == 'q' || letter == 'v') {
      ShareSlot(t, TableOfKind('m'));
      continue;
    }
    char file[kYakEntryWidth];
    std::memcpy(file, entry, kYakEntryWidth);
    file[kYakEntryWidth - 1] = '\0';
    if (!scratch.ok() || !ReadItemTable(owner, file, t, scratch)) {
      char msg[128];
      std::snprintf(msg, sizeof msg, "メモリー取得できませんでした。  %s", file);
      ShowError(owner, msg);
      return kTablesMissingDrugTable;
    }
    if (letter == 'k') RestoreMonthLines(t);
    if (letter == 'u') DeriveConstValues(owner, t);
  }

  LoadUnits();

  ItemTable& spare = ItemTables[kSpareSlot];
  spare.records = new (std::nothrow) Record41[kSpareRecords];
  spare.ownsArrays = true;
  if (!spare.records) {
    ShowError(owner, "予備メモリ不足です。");
    return kTablesNoSpareMemory;
  }
  std::memset(spare.records, 0, sizeof(Record41) * kSpareRecords);
  spare.count = kSpareRecords;

  for (DiseaseList& d : DiseaseNameList) {
    delete[] d.records;
    d = DiseaseList{};
  }
  if (LoadDiseaseList(owner, "diag.ref", DiseaseNameList[kDiagRef], 0)) {
    LoadDiseaseList(owner, "diag.sub", DiseaseNameList[kDiagSub], DiseaseNameList[kDiagRef].modifierStart);
  }
  return kTablesLoaded;
}

void FreeReferenceTables() {
  for (ItemTable& t : ItemTables) ReleaseSlot(t);
  ResetConstValues();
  for (DiseaseList& d : DiseaseNameList) {
    delete[] d.records;
    d = DiseaseList{};
  }
  Units = UnitTable{};
}

int SwitchTableVariant(TWindow* owner, char letter) {
  if (letter == 's') letter = 'p';
  if (letter < 'a' || letter > 'z') return 0;
  char* entry = YakList[letter - 'a' + 1];
  char* dot = std::strchr(entry, '.');
  if (!dot) return 0;
  size_t base = static_cast<size_t>(dot - entry);
  if (base + 4 >= static_cast<size_t>(kYakEntryWidth)) return 0;

  bool toSub = dot[1] == 'y';
  if (toSub) {
    char sub[kYakEntryWidth] = {};
    std::memcpy(sub, entry, base);
    std::memcpy(sub + base, ".sub", 4);
    if (!files::FileExists(OwnFolderPath(sub))) {
      char msg[64];
      std::snprintf(msg, sizeof msg, "    %s がありません。", sub);
      ShowError(owner, msg);
      return 0;
    }
    std::memcpy(dot + 1, "sub", 4);
  } else {
    std::memcpy(dot + 1, "yak", 4);
  }
  FreeReferenceTables();
  LoadReferenceTables(owner, TableList::Keep);
  return toSub ? 1 : 0;
}

int NormalizeUnit(char* text, int size) {
  if (Units.count == 0 || !text || size <= 0) return 0;
  char* p = std::strchr(text, ' ');
  if (!p) return 0;
  while (*p == ' ') ++p;
  if (!*p) return 0;
  while ((*p >= '0' && *p <= '9') || *p == '.') ++p;
  if (!*p) return 0;
  if (*p == 'l') {
    *p = 'L';
    return 1;
  }
  if (sjis::IsLeadByte(static_cast<unsigned char>(*p))) return 0;
  for (int i = 0; i < Units.count; ++i) {
    if (Units.letters[i] != *p) continue;
    size_t head = static_cast<size_t>(p - text);
    const std::string& unit = Units.texts[i];
    if (head + unit.size() + 1 > static_cast<size_t>(size)) return 0;
    std::memcpy(p, unit.data(), unit.size());
    p[unit.size()] = '\0';
    return 1;
  }
  return 0;
}

int MonthTableLength(int month) {
  if (month < 1 || month > 12) return 0;
  const ItemTable& table = TableOfKind('k');
  if (month + 1 >= table.count) return 0;
  DateYmd numbers;
  if (ParseEraDate(table.Record(month + 1), numbers, 0, 0) <= 0) return 0;
  return numbers.year >= 28 && numbers.year <= 31 ? numbers.year : 0;
}
