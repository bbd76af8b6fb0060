/*
 * Turns hand-kept lists into the fixed-column tables the program loads. For an item table, yak.csv
 * is parsed into a master list, each manuscript line is formatted against it in comma or blank
 * form, ComposeRow checks the widths, and InsertRow puts the row in byte order below a heading
 * row. The result is written as a ".new" file for checking, while StoreItemTable sends finished
 * rows out and reloads the tables. The disease name table takes a separate path: two CSV files are
 * checked, sorted by name length and joined into diag.ref. A faulty line stops either build with a
 * message naming its file and line.
 */
#include "admin/reference_table_build.h"

#include "core/chart_store.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/table_values.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kValueColumns = 10;
constexpr int kCodeLength = 9;
// Names in comma form are cut to this many bytes without a message; names in blank form are not
// cut and are refused by ComposeRow when they pass the name column.
constexpr size_t kCommaNameLimit = 28;
constexpr int kUnitLimit = 7;
// A name is at most 32 bytes and fills columns 0 to 31, so column 32 is always blank and parts it
// from the code.
constexpr int kDiagCodeColumn = 33;
constexpr int kDiagNameLimitBytes = 32;
constexpr int kDiseaseCodeLength = 7;
constexpr int kModifierCodeLength = 4;
constexpr size_t kConvertBuffer = 512;

void Show(TWindow* owner, const std::string& text) { MessageBox(owner, text.c_str(), "", MB_OK); }

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The text with every half-width blank and tab removed (never the second
// byte of a double-byte character).
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t n = sjis::CharLength(text, i);
    if (!(n == 1 && (text[i] == ' ' || text[i] == '\t'))) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

// Only the first 511 bytes take part in the conversion; what follows them is dropped.
std::string HalfWidth(std::string_view text, bool lowerCase) {
  std::string source(text.substr(0, kConvertBuffer - 1));
  char out[kConvertBuffer];
  ToHalfWidth(source.c_str(), out, sizeof out, lowerCase);
  return out;
}

// Splits on the first single-byte comma at or after from (a comma is never
// a second byte in Shift-JIS, but the walk keeps to characters anyway).
size_t FindComma(std::string_view text, size_t from = 0) { return sjis::FindChar(text, ',', from); }

// The limit counts characters, not bytes: nine double-byte characters are 18 bytes. A caller with
// a column to fill still has to check the size in bytes, as ComposeRow does.
std::string CharacterLimitCut(std::string_view text, int characters) {
  size_t at = 0;
  for (int k = 0; k < characters && at < text.size(); ++k) at = sjis::NextChar(text, at);
  return std::string(text.substr(0, at));
}

int CharacterCount(std::string_view text) {
  int n = 0;
  for (size_t at = 0; at < text.size(); at = sjis::NextChar(text, at)) ++n;
  return n;
}

// Accepts one run of digits with blanks before or after it, so " 1234 " gives 1234. An empty text,
// a letter or a blank between digits gives false, and code then keeps its old value.
bool ParseCode(std::string_view text, long& code) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;
  size_t start = i;
  long value = 0;
  while (i < text.size() && IsDigitChar(text[i]) && i - start < 10) value = value * 10 + (text[i++] - '0');
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size() || i == start) return false;
  code = value;
  return true;
}

// The first item with the code wins if it occurs twice. The pointer leads into the vector and is
// good only until the vector changes.
const MasterItem* FindByCode(const std::vector<MasterItem>& master, long code) {
  for (const MasterItem& item : master)
    if (item.code == code) return &item;
  return nullptr;
}

// The key under which a blank-form name is looked up in the master: its
// strength digits kept, the unit letters and stray dots dropped.
std::string SearchKey(std::string_view name) {
  std::string key;
  for (size_t i = 0; i < name.size();) {
    size_t n = sjis::CharLength(name, i);
    char c = name[i];
    bool digitNext = i + 1 < name.size() && IsDigitChar(name[i + 1]);
    // The first m without a digit after it ends the key, so "ABC10mg" is searched as "ABC10". A
    // name that begins with such an m leaves the key empty, and the caller then looks for nothing.
    if (n == 1 && c == 'm' && !digitNext) break;
    // A dot stays only before a digit: "0.5" keeps its dot, while "A.B" becomes "AB".
    if (n == 1 && c == '.' && !digitNext) {
      ++i;
      continue;
    }
    // In single-byte Shift-JIS these are the small and the full-size katakana u, so a name typed
    // with either one gives the same key.
    if (n == 1 && static_cast<unsigned char>(c) == 0xA9) c = static_cast<char>(0xB3);
    if (n == 1)
      key.push_back(c);
    else
      key.append(name.substr(i, n));
    i += n;
  }
  // The key is widened because it is compared with the names of the master as they stand there. If
  // the conversion fails, the narrow key is used as it is.
  char buffer[kConvertBuffer];
  std::snprintf(buffer, sizeof buffer, "%s", key.c_str());
  if (ToFullWidth(buffer, sizeof buffer) != 0) return key;
  return buffer;
}

// The row from its fields: the value right-aligned in columns 30 to 39,
// the unit over the value's leading blanks.
RowError ComposeRow(const std::string& name, const std::string& unit, const std::string& value,
                    const std::string& code, int width, char letter, std::string& row) {
  // These checks must precede the formatting: they keep the row at 50 bytes or less in the 64-byte
  // buffer, and the unit inside the value's columns. The code is measured in both widths, though
  // only the wide row holds it.
  if (name.size() > size_t(ItemRecord::kNameEnd)) return RowError::kNameTooLong;
  if (value.size() > size_t(kValueColumns)) return RowError::kValueTooLong;
  if (code.size() > size_t(kCodeLength)) return RowError::kCodeTooLong;
  // Unit and value share ten bytes: "mg" and "12.5" take six and become "mg    12.5", while a unit
  // of six bytes with a value of five is refused. The limit of seven counts characters, so it
  // applies beside the limit in bytes.
  if (CharacterCount(unit) > kUnitLimit || unit.size() + value.size() > size_t(kValueColumns))
    return RowError::kUnitTooLong;
  char text[64];
  if (width == kWideRecordWidth)
    std::snprintf(text, sizeof text, "%-30s%10s %s", name.c_str(), value.c_str(), code.c_str());
  else
    std::snprintf(text, sizeof text, "%-30s%10s", name.c_str(), value.c_str());
  // Copied without a closing zero, which would end the row right after the unit and lose the
  // value.
  std::memcpy(text + ItemRecord::kNameEnd, unit.data(), unit.size());
  row = text;
  // The daily record reads the number from fixed columns: a unit that
  // reaches them would be billed as part of the value.
  if (!TableLineValuesOk(letter, row)) {
    // The row is emptied so that a refused one cannot be stored by mistake. With no unit present
    // the fault can only lie in the value; otherwise the unit is named as the cause.
    row.clear();
    return unit.empty() ? RowError::kValueDamaged : RowError::kUnitTooLong;
  }
  return RowError::kNone;
}

RowError FormatCommaRow(std::string_view line, const std::vector<MasterItem>& master, int width, char letter,
                        std::string& row) {
  // The line must read name, unit, value, code. A comma that is not found hands its npos on to the
  // next search, so the one test of c3 covers all three.
  size_t c1 = FindComma(line);
  size_t c2 = c1 == std::string_view::npos ? c1 : FindComma(line, c1 + 1);
  size_t c3 = c2 == std::string_view::npos ? c2 : FindComma(line, c2 + 1);
  if (c3 == std::string_view::npos) return RowError::kNotItemLine;
  std::string name = WithoutBlanks(HalfWidth(line.substr(0, c1), true));
  name = sjis::Cut(name, kCommaNameLimit);
  std::string unit = HalfWidth(line.substr(c1 + 1, c2 - c1 - 1), true);
  for (size_t i = 0; i < unit.size(); i = sjis::NextChar(unit, i))
    if (unit[i] >= 'A' && unit[i] <= 'Z') unit[i] = static_cast<char>(unit[i] - 'A' + 'a');
  std::string value = WithoutBlanks(line.substr(c2 + 1, c3 - c2 - 1));
  std::string code(line.substr(c3 + 1));
  long number = 0;
  if (ParseCode(code, number)) {
    const MasterItem* item = FindByCode(master, number);
    // The price of the master replaces the typed value only for an item without points. An item
    // that has points, or a code the master does not know, keeps the value of the manuscript.
    if (item && item->points == 0 && !item->price.empty()) value = item->price;
  }
  return ComposeRow(name, unit, value, code, width, letter, row);
}

// Fields are split at runs of blanks, so a name in this form cannot contain one. Name, unit and
// value are required, the code is optional, and anything after the fourth field is ignored.
RowError FormatBlankRow(std::string_view line, const std::vector<MasterItem>& master, int width, char letter,
                        std::string& row) {
  std::string half = HalfWidth(line, false);
  std::vector<std::string> fields;
  for (size_t i = 0; i < half.size();) {
    while (i < half.size() && half[i] == ' ') ++i;
    if (i >= half.size()) break;
    size_t start = i;
    while (i < half.size() && half[i] != ' ') i = sjis::NextChar(half, i);
    fields.emplace_back(half.substr(start, i - start));
  }
  if (fields.size() < 3) return RowError::kNotItemLine;
  const std::string& name = fields[0];
  std::string value = fields[2];
  std::string code;
  if (fields.size() > 3) {
    code = CharacterLimitCut(fields[3], kCodeLength);
  } else {
    // Nine blanks keep the code column at its full width when no item of the master matches.
    code.assign(kCodeLength, ' ');
    std::string key = SearchKey(name);
    for (const MasterItem& item : master) {
      // The first item whose name contains the key is taken, so the order of yak.csv decides
      // between several matches. Its code is written with leading zeros, 12345 as "000012345", and
      // its points or price take the place of the typed value.
      if (key.empty() || !sjis::Contains(item.name, key)) continue;
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%09ld", item.code);
      code = buffer;
      if (item.points != 0) {
        std::snprintf(buffer, sizeof buffer, "%ld", item.points);
        value = buffer;
      } else {
        value = item.price;
      }
      break;
    }
  }
  return ComposeRow(name, fields[1], value, code, width, letter, row);
}

// On a heading row this gives the file name of the table; a row without a blank is returned whole.
std::string FirstWord(std::string_view row) {
  size_t end = row.find(' ');
  return std::string(row.substr(0, end));
}

// A line of bb.csv or zz.csv as diag.ref holds it.
struct DiagRecord {
  std::string text;
  // Length in bytes before padding. It is kept apart because every name in text is filled up to
  // the same column, which hides its length from the sort.
  size_t nameLength;
};

// total is carried from one source to the next, so the limit on names holds for both files
// together. Lines left empty once the quotes are gone are skipped but still counted, which keeps
// the line number of a message true to the file.
bool ReadDiagSource(std::string_view text, const char* file, size_t codeLength, size_t& total,
                    std::vector<DiagRecord>& records, std::string& message) {
  TableLines lines(TableTextBody(text));
  std::string_view line;
  int number = 0;
  while (lines.Next(line)) {
    ++number;
    std::string clean;
    for (size_t i = 0; i < line.size();) {
      size_t n = sjis::CharLength(line, i);
      if (!(n == 1 && line[i] == '"')) clean.append(line.substr(i, n));
      i += n;
    }
    if (clean.empty()) continue;
    size_t comma = FindComma(clean);
    std::string name = sjis::Cut(clean.substr(0, comma), kDiagNameLimitBytes);
    std::string code = comma == std::string::npos ? std::string() : clean.substr(comma + 1);
    char buffer[200];
    // A control byte or one that is no Shift-JIS is damage the disease
    // coder would store in charts.
    bool text = FirstByteBeyondShiftJis(clean) == std::string::npos;
    for (char c : clean) text = text && static_cast<unsigned char>(c) >= 0x20;
    // A line without a comma has an empty code and fails here. The code is all that follows the
    // first comma, so a third field would count towards its length. A name with a blank is refused
    // as well, since blanks fill the space up to the code column.
    if (!text || code.empty() || code.size() > codeLength || name.empty() || name.find(' ') != std::string::npos) {
      std::snprintf(buffer, sizeof buffer, "%s の %d 行に誤りがあります。", file, number);
      message = buffer;
      return false;
    }
    if (++total > size_t(kDiagNameLimit)) {
      std::snprintf(buffer, sizeof buffer, "%s の %d 行：名前は %d までしか入りません。", file, number,
                    kDiagNameLimit);
      message = buffer;
      return false;
    }
    std::string record = name;
    record.resize(kDiagCodeColumn, ' ');
    record += code;
    records.push_back({record, name.size()});
  }
  // Longest names first; names of equal length keep their order.
  std::stable_sort(records.begin(), records.end(),
                   [](const DiagRecord& a, const DiagRecord& b) { return a.nameLength > b.nameLength; });
  return true;
}

}  // namespace

// Each line is name, a field that is not used, value, code. One bad line empties the whole list
// and gives -1 with its number in badLine, so no caller works with half a master. Reading stops
// without an error once kMasterCapacity items are held.
int ParseYakCsv(std::string_view text, std::vector<MasterItem>& items, int* badLine) {
  items.clear();
  TableLines lines(TableTextBody(text));
  std::string_view line;
  int number = 0;
  auto bad = [&] {
    if (badLine) *badLine = number;
    items.clear();
    return -1;
  };
  while (items.size() < size_t(kMasterCapacity) && lines.Next(line)) {
    ++number;
    if (line.size() > size_t(kMasterLineLimit) || FirstByteBeyondShiftJis(line) != std::string_view::npos) return bad();
    size_t c1 = FindComma(line);
    if (c1 == std::string_view::npos) return bad();
    size_t c2 = FindComma(line, c1 + 1);
    if (c2 == std::string_view::npos) return bad();
    size_t c3 = FindComma(line, c2 + 1);
    if (c3 == std::string_view::npos) return bad();
    MasterItem item;
    std::string_view name = line.substr(0, c1);
    for (size_t i = 0; i < name.size();) {
      size_t n = sjis::CharLength(name, i);
      // Drops the double-byte blank from the name, so that a search key, which is typed without
      // blanks, can be found in it.
      if (!(n == 2 && static_cast<unsigned char>(name[i]) == 0x81 && name[i + 1] == 0x40))
        item.name.append(name.substr(i, n));
      i += n;
    }
    std::string_view value = line.substr(c2 + 1, c3 - c2 - 1);
    // The decimal point decides the kind of value: "12.50" is kept as text in price, while "15" is
    // read as 15 points.
    if (value.find('.') != std::string_view::npos) {
      if (value.size() > size_t(kMasterPriceLimit)) return bad();
      item.price = std::string(value);
    } else {
      size_t at = 0;
      while (at < value.size() && value[at] == ' ') ++at;
      item.points = ReadDigits(value, at);
    }
    if (!ParseCode(line.substr(c3 + 1), item.code)) return bad();
    items.push_back(std::move(item));
  }
  return static_cast<int>(items.size());
}

// A missing yak.csv is reported but gives 0, and a table can still be made from the manuscript's
// own values. A damaged one gives -1, which stops the caller.
int ReadYakCsv(TWindow* owner, std::vector<MasterItem>& items) {
  items.clear();
  std::string bytes;
  if (!files::ReadFile("yak.csv", bytes)) {
    Show(owner, "yak.csv がありません。");
    return 0;
  }
  int badLine = 0;
  int count = ParseYakCsv(bytes, items, &badLine);
  if (count < 0) {
    char message[100];
    std::snprintf(message, sizeof message, "yak.csv の %d 行に誤りがあります。", badLine);
    Show(owner, message);
  }
  return count;
}

RowError FormatRow(std::string_view line, const std::vector<MasterItem>& master, int width, char letter,
                   std::string& row) {
  row.clear();
  // The loader refuses a table holding a byte that is no Shift-JIS, and a
  // control byte would split the row in an editor: such a row is never
  // stored.
  if (FirstByteBeyondShiftJis(line) != std::string_view::npos) return RowError::kNotItemLine;
  for (char c : line)
    if (static_cast<unsigned char>(c) < 0x20) return RowError::kNotItemLine;
  // One comma anywhere selects the comma form, which needs three. A blank-form line with a value
  // typed as "1,5" is therefore refused and not read as two fields.
  if (sjis::FindChar(line, ',') != std::string_view::npos) return FormatCommaRow(line, master, width, letter, row);
  return FormatBlankRow(line, master, width, letter, row);
}

std::string RowErrorMessage(RowError error, const char* file, int line) {
  const char* what = "";
  switch (error) {
    case RowError::kNone: return "";
    case RowError::kNotItemLine: what = "名前・単位・値の形になっていません。"; break;
    case RowError::kNameTooLong: what = "名前が 30 字を越えています。"; break;
    case RowError::kUnitTooLong: what = "単位が値の欄に入りません。"; break;
    case RowError::kValueTooLong: what = "値が 10 字を越えています。"; break;
    case RowError::kCodeTooLong: what = "コードが 9 字を越えています。"; break;
    case RowError::kValueDamaged: what = "値が数字になっていません。"; break;
  }
  char message[300];
  // The file name is cut to 100 bytes so that a long path leaves room in the buffer for the line
  // number and the reason.
  std::snprintf(message, sizeof message, "%s の %d 行：%s", sjis::Cut(file ? file : "", 100).c_str(), line, what);
  return message;
}

// rows must already hold its heading, which is never compared, and the rest in byte order. With a
// heading, "A" and "C", the row "B" returns 2 and "C" returns -2. Equality is found before the
// room is tested, so a duplicate is reported as one even in a full table, where a new row returns
// 0. With probe set the place is only told and nothing changes.
int InsertRow(std::vector<std::string>& rows, const std::string& row, bool probe) {
  size_t position = 1;
  for (; position < rows.size(); ++position) {
    int order = CompareBytes(row.c_str(), rows[position].c_str());
    if (order == 0) return -static_cast<int>(position);
    if (order < 0) break;
  }
  if (rows.size() >= size_t(kItemTableRows)) return 0;
  if (!probe) rows.insert(rows.begin() + static_cast<long>(position), row);
  return static_cast<int>(position);
}

// The heading is brought to the length of the rows below it. In the wide form nine digits stand
// where those rows have their code. Its first word is the table name that StoreItemTable later
// uses as the file name.
std::string HeaderRow(std::string_view tableName, int width) {
  std::string header = sjis::Cut(tableName, ItemRecord::kNameEnd);
  if (width == kWideRecordWidth) {
    header.resize(ItemRecord::kClaimCodeColumn, ' ');
    header += "123456789";
  } else {
    header.resize(kItemRecordWidth - 1, ' ');
  }
  return header;
}

std::string TableText(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    text += row;
    text += "\r\n";
  }
  return text;
}

bool BuildItemTable(TWindow* owner, std::string_view manuscript, const char* manuscriptName,
                    std::string_view tableName, char letter, int width, const std::vector<MasterItem>& master,
                    const ReplaceQuestion& replace, std::vector<std::string>& rows) {
  rows.assign(1, HeaderRow(tableName, width));
  std::string_view body = TableTextBody(manuscript);
  // A last line without its line end was cut short: it is not taken.
  size_t lastEnd = body.rfind('\n');
  body = lastEnd == std::string_view::npos ? std::string_view() : body.substr(0, lastEnd + 1);
  TableLines lines(body);
  std::string_view line;
  int number = 0;
  std::string lastTaken;
  // The count is of manuscript lines, skipped and repeated ones included, not of rows stored. One
  // line beyond kItemTableRows is let in so that the test after the loop can see there were more.
  while (number < kItemTableRows + 1 && lines.Next(line)) {
    ++number;
    // Such a line is the manuscript's own heading; the table already has one made from tableName.
    if (line.find(".yak") != std::string_view::npos) continue;
    std::string row;
    RowError error = FormatRow(line, master, width, letter, row);
    if (error != RowError::kNone) {
      Show(owner, RowErrorMessage(error, manuscriptName, number));
      rows.clear();
      return false;
    }
    int place = InsertRow(rows, row, false);
    if (place < 0) {
      // Equal in every character: the later one is the same row.
      if (replace) replace();
      continue;
    }
    // This is the last row taken in the order of the manuscript, not of the sorted table, so the
    // message shows the clerk where in the list the table filled up.
    if (place > 0) lastTaken = row;
  }
  if (number > kItemTableRows) {
    std::string name = FirstWord(lastTaken);
    char message[200];
    std::snprintf(message, sizeof message, "行数がオーバーしました。\n%s  までしか入りません。", name.c_str());
    Show(owner, message);
  }
  return true;
}

std::string NewTableFromManuscript(TWindow* owner, const char* manuscriptName, std::string_view tableName,
                                   char letter, int width, std::vector<std::string>& rows) {
  std::vector<MasterItem> master;
  // Only a damaged master stops here, before the manuscript is read; a missing one leaves the list
  // empty and the work goes on.
  if (ReadYakCsv(owner, master) < 0) return "";
  std::string manuscript;
  if (!files::ReadFile(manuscriptName, manuscript)) {
    char message[200];
    std::snprintf(message, sizeof message, "%s ファイルがありません。", sjis::Cut(manuscriptName, 100).c_str());
    Show(owner, message);
    return "";
  }
  auto ask = [owner] {
    return MessageBox(owner, "同じ薬名が二度出て来ました。後の方をとりますか。", "", MB_YESNO) == IDYES;
  };
  if (!BuildItemTable(owner, manuscript, manuscriptName, tableName, letter, width, master, ask, rows)) return "";
  std::string newName(manuscriptName);
  // The name is cut at its first dot, so "abc.txt" gives "abc.new". The table in use is not
  // touched: the clerk checks the new file and renames it.
  newName = newName.substr(0, newName.find('.')) + ".new";
  if (!files::ReplaceFile(newName, TableText(rows))) {
    char message[200];
    std::snprintf(message, sizeof message, "%s が開けません。", sjis::Cut(newName, 100).c_str());
    Show(owner, message);
    return "";
  }
  char message[300];
  std::snprintf(message, sizeof message, "%s　ができました。調べ、補って、 new を yak に改名してお使いください。",
                sjis::Cut(newName, 100).c_str());
  Show(owner, message);
  return newName;
}

bool StoreItemTable(TWindow* owner, const std::vector<std::string>& rows, int width, const char* failureText) {
  if (rows.empty()) return false;
  std::string name = FirstWord(rows[0]);
  std::string text = TableText(rows);
  (void)width;
  if (SendTextFile(owner, name.c_str(), text) != kStoreOk) {
    Show(owner, failureText);
    return false;
  }
  // The old tables are freed only after the file was sent, so a failed send leaves them loaded.
  // They must go before the reload, which then reads the new text. A false result can also mean
  // that the file was stored but loading failed.
  FreeReferenceTables();
  return LoadReferenceTables(owner, TableList::Read) == kTablesLoaded;
}

bool BuildDiagRefText(std::string_view bb, std::string_view zz, std::string& out, std::string& message) {
  std::vector<DiagRecord> names;
  std::vector<DiagRecord> modifiers;
  // One counter serves both calls. Since out is first written after both sources have passed, a
  // fault in either leaves it as it was.
  size_t total = 0;
  if (!ReadDiagSource(bb, "bb.csv", kDiseaseCodeLength, total, names, message)) return false;
  if (!ReadDiagSource(zz, "zz.csv", kModifierCodeLength, total, modifiers, message)) return false;
  out = "diag.ref\r\n";
  for (const DiagRecord& r : names) out += r.text + "\r\n";
  if (!modifiers.empty()) {
    // The loader finds the modifier part after the last "%sy" line.
    out += "%sy\r\n";
    for (const DiagRecord& r : modifiers) out += r.text + "\r\n";
  }
  return true;
}

int BuildDiagRef(TWindow* owner) {
  std::string bb;
  std::string zz;
  // Both files must be there, even if one is empty; an empty zz.csv only leaves out the modifier
  // part. Every error returns before the file is replaced, so the old diag.ref stays in use.
  for (auto [name, text] : {std::pair<const char*, std::string*>{"bb.csv", &bb}, {"zz.csv", &zz}}) {
    if (!files::ReadFile(name, *text)) {
      char message[100];
      std::snprintf(message, sizeof message, "%s がありません。", name);
      Show(owner, message);
      return -1;
    }
  }
  std::string text;
  std::string message;
  if (!BuildDiagRefText(bb, zz, text, message)) {
    Show(owner, message);
    return -1;
  }
  std::string path = std::string(Settings.wpath[0]) + "diag.ref";
  if (!files::ReplaceFile(path, text)) {
    Show(owner, "diag.ref が開けません。");
    return -1;
  }
  Show(owner, "新しい diag.ref が出来ました。");
  return 0;
}
