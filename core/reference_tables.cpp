#include "core/reference_tables.h"

#include "core/claim_mode.h"
#include "core/const_table.h"
#include "core/era_date.h"
#include "core/item_record.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/table_values.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

ItemTable ItemTables[kTableSlotCount];
char YakList[kTableSlotCount][kYakEntryWidth];
int RecordWidth = kItemRecordWidth;
UnitTable Units;
DiseaseList DiseaseNameList[2];

namespace {

using Record41 = char[kItemRecordWidth];
using ClaimCode = char[kClaimCodeSize];

constexpr int kYakListCapacity = kTableSlotCount + 1;  // 27 lines and the end record
constexpr int kWideHeaderLength = 43;
constexpr const char* kDrugTableFile = "peros.yak";

std::string OwnFolderPath(const char* name) { return std::string(Settings.wpath[0]) + name; }

void ShowError(TWindow* owner, const char* text) { MessageBox(owner, text, "エラー", MB_OK); }

void ReleaseSlot(ItemTable& t) {
  if (t.ownsArrays) {
    delete[] t.records;
    delete[] t.codes;
  }
  t = ItemTable{};
}

// Reads one item table: its lines as 41-wide records, and the claim code
// that columns 41 to 49 hold when the line is read 51 wide. bytes is the
// file when the caller has read it already (else null). A file that cannot
// be read is reported twice, once for each width it is read at, and gives
// an empty table (just the end record); so does a file with a damaged price,
// points or quantity, or one cut short, with a stray 0x1A or a byte that is
// no Shift-JIS, after the message that names its line. False only when
// memory ran out.
bool ReadItemTable(TWindow* owner, char letter, const char* file, const std::string* bytes, ItemTable& t) {
  std::string path = OwnFolderPath(file);
  std::string read;
  if (!bytes) {
    if (!files::ReadFile(path, read)) {
      ReportMissingTableFile(owner, path.c_str());
      ReportMissingTableFile(owner, path.c_str());
      read.clear();
    }
    bytes = &read;
  }
  // Each line is walked once for both widths, straight into arrays of the
  // table's own size: start-up reads every table, so this is most of its work.
  std::string_view body = TableTextBody(*bytes);
  size_t lines = CountTableLines(body);
  const size_t kept = std::min(lines, static_cast<size_t>(kTableFileCapacity - 1));
  if (lines > kept) ReportTooManyTableLines(owner, path.c_str(), kTableFileCapacity);
  const int count = static_cast<int>(kept) + 1;
  t.records = new (std::nothrow) Record41[count];
  t.codes = new (std::nothrow) ClaimCode[count];
  t.ownsArrays = true;
  if (!t.records || !t.codes) return false;

  TableLines each(body);
  std::string_view line;
  TableLineChecker values(letter);
  int damagedLine = 0;  // the first line whose numbers would be misread
  int brokenLine = 0;   // the first line that is no table text at all
  for (size_t i = 0; i < kept && each.Next(line); ++i) {
    if (!damagedLine && !values.Next(line)) damagedLine = static_cast<int>(i) + 1;
    if (!brokenLine && FirstByteBeyondShiftJis(line) != std::string_view::npos) brokenLine = static_cast<int>(i) + 1;
    TableLineCut cut;
    TableLineCut wide;
    CutTableLine(line, kItemRecordWidth, kWideRecordWidth, cut, wide);
    char* rec = t.records[i];
    std::memcpy(rec, line.data(), cut.length);
    std::memset(rec + cut.length, 0, kItemRecordWidth - cut.length);
    if (cut.blank) rec[cut.blank] = '\0';

    char* code = t.codes[i];
    std::memset(code, ' ', kClaimCodeSize - 1);
    code[kClaimCodeSize - 1] = '\0';
    // The 51-wide record's word ends at its cut blank, or where the line was cut.
    size_t wordEnd = wide.blank ? wide.blank : wide.length;
    if (wordEnd > static_cast<size_t>(ItemRecord::kClaimCodeColumn)) continue;  // word ran past column 40
    for (size_t k = 0; k < kClaimCodeSize - 1; ++k) {
      size_t column = ItemRecord::kClaimCodeColumn + k;
      if (column >= wide.length || column == wide.blank) break;
      code[k] = line[column];
    }
  }
  if (!brokenLine) brokenLine = TableEndDamageLine(*bytes);
  // A damaged table is not used at all: an empty table is what every
  // reader already meets when a file is missing. The first damage in the
  // file is named.
  const size_t end = damagedLine || brokenLine ? 0 : kept;
  if (brokenLine && (!damagedLine || brokenLine <= damagedLine))
    ReportBrokenTableLine(owner, path.c_str(), brokenLine);
  else if (damagedLine)
    ReportDamagedTableLine(owner, path.c_str(), damagedLine);
  std::memset(t.records[end], 0, kItemRecordWidth);
  t.records[end][0] = 0x1A;
  std::memset(t.codes[end], ' ', kClaimCodeSize - 1);
  t.codes[end][kClaimCodeSize - 1] = '\0';
  t.count = static_cast<int>(end) + 1;
  return true;
}

// Records 2 to 13 of the month table keep their whole line.
void RestoreMonthLines(ItemTable& t) {
  for (int i = 2; i <= 13 && i < t.count - 1; ++i) RestoreWholeLine(t.records[i], kItemRecordWidth);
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
// bytes keeps the file for the slot that names it.
bool ProbeRecordWidth(TWindow* owner, std::string& bytes) {
  if (!files::ReadFile(OwnFolderPath(kDrugTableFile), bytes)) {
    ShowError(owner, "peros.yak ファイルがありません。");
    return false;
  }
  size_t end = bytes.find_first_of("\r\n\x1A");
  size_t len = end == std::string::npos ? bytes.size() : end;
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

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Orders the name entries of a list just read by their text.
void IndexDiseaseNames(DiseaseList& list) {
  list.nameIndex.clear();
  for (int i = list.NameBegin(); i < list.NameEnd(); ++i)
    if (DiseaseRecordCode(list.records[i]) > 0) list.nameIndex.push_back(i);
  // An entry's text ends in front of the code column, so it is NUL-ended.
  std::sort(list.nameIndex.begin(), list.nameIndex.end(), [&list](int a, int b) {
    const int order = std::string_view(list.records[a]).compare(list.records[b]);
    return order != 0 ? order < 0 : a < b;
  });
}

// Reads diag.ref or diag.sub; false when the file is missing (the list stays
// empty). previousStart is the modifier start to take when the file has no
// "%sy" line (0: the list's own count).
bool LoadDiseaseList(TWindow* owner, const char* name, DiseaseList& list, int previousStart) {
  list = DiseaseList{};
  std::string path = OwnFolderPath(name);
  std::string bytes;
  if (!files::ReadFile(path, bytes)) return false;
  std::string_view text = TableTextBody(bytes);
  int lines = static_cast<int>(CountTableLines(text));
  // The line (from 1) of the last "%sy"; the marker never spans a line break.
  int lastMarker = 0;
  size_t marker = text.rfind("%sy");
  if (marker != std::string_view::npos) {
    lastMarker = static_cast<int>(CountLineBreaks(text.substr(0, marker))) + 1;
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
  IndexDiseaseNames(list);
  return true;
}

}  // namespace

bool HasDiseaseEntryText(const char* record) {
  size_t length = strnlen(record, kItemRecordWidth);
  return length > 0 && length < size_t(kDiseaseCodeColumn) && record[0] != '%';
}

long DiseaseRecordCode(const char* record) {
  if (!HasDiseaseEntryText(record)) return 0;
  const char* p = record + kDiseaseCodeColumn;
  const char* end = record + kItemRecordWidth - 1;
  while (p < end && *p == ' ') ++p;
  long code = 0;
  bool digits = false;
  for (; p < end && IsDigitChar(*p); ++p) {
    code = code * 10 + (*p - '0');
    digits = true;
  }
  return digits ? code : 0;
}

ItemTable& TableOfKind(char letter) {
  if (letter >= 'a' && letter <= 'z') return ItemTables[letter - 'a'];
  return ItemTables[kSpareSlot];
}

int LoadReferenceTables(TWindow* owner, TableList list) {
  // What a previous load left is released here rather than leaked.
  for (ItemTable& t : ItemTables) ReleaseSlot(t);
  if (list == TableList::Read) ReadYakList(owner);

  std::string drugTable;
  if (!ProbeRecordWidth(owner, drugTable)) return kTablesMissingDrugTable;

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
    // The drug table was read a moment ago for the record width; the lines
    // of const.cst are read again whole after its records.
    const std::string* bytes = std::strcmp(file, kDrugTableFile) == 0 ? &drugTable : nullptr;
    std::string constText;
    if (letter == 'u' && !bytes && files::ReadFile(OwnFolderPath(file), constText)) bytes = &constText;
    if (!ReadItemTable(owner, letter, file, bytes, t)) {
      char msg[128];
      std::snprintf(msg, sizeof msg, "メモリー取得できませんでした。  %s", file);
      ShowError(owner, msg);
      return kTablesMissingDrugTable;
    }
    if (letter == 'k') RestoreMonthLines(t);
    if (letter == 'u') DeriveConstValues(owner, t, bytes ? std::string_view(*bytes) : std::string_view());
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
  int loaded = LoadReferenceTables(owner, TableList::Keep);
  if (loaded != kTablesLoaded) return loaded;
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

long ConstCstRevision() {
  const ItemTable& u = TableOfKind('u');
  if (!u.records || u.count < 2) return 0;
  return std::strtol(u.records[1], nullptr, 10);  // saturates on a damaged record
}

int MonthTableLength(int month) {
  if (month < 1 || month > 12) return 0;
  const ItemTable& table = TableOfKind('k');
  if (month + 1 >= table.count) return 0;
  DateYmd numbers;
  if (ParseEraDate(table.Record(month + 1), numbers, 0, 0) <= 0) return 0;
  return numbers.year >= 28 && numbers.year <= 31 ? numbers.year : 0;
}
