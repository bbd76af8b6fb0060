#include "core/const_table.h"

#include "core/item_table.h"
#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/modal.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The last line of a program without categories: the line before the first
// counter, so that no counter is summed.
constexpr int kLastLineWithoutCategories = kChartHedFirstCounterLine - 1;

// Used when const.cst has no "*" line.
int g_builtinLawNumbers[] = {41, 42, 80, 81, 82, 83, 85, 86, 90, 0};
int* g_ownedLawNumbers = nullptr;

int32_t Clamp32(long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Reads up to n integers the way a scanf of "%ld%d..." does: each after
// optional blanks, stopping at the first that does not begin a number. The
// second is read in base secondBase. Returns how many were read.
int ScanNumbers(const char* text, int secondBase, long* out, int n) {
  const char* p = text;
  for (int k = 0; k < n; ++k) {
    char* end = nullptr;
    long v = std::strtol(p, &end, k == 1 ? secondBase : 10);
    if (end == p) return k;
    out[k] = v;
    p = end;
  }
  return n;
}

void SetLawNumbersFrom(std::string_view text) {
  // Every run of digits up to the line's end, whatever stands between them:
  // a trailing blank or remark can never run the scan past the line.
  int runs = 0;
  for (size_t p = 0; p < text.size();) {
    if (IsDigit(text[p])) {
      ++runs;
      while (p < text.size() && IsDigit(text[p])) ++p;
    } else {
      ++p;
    }
  }
  int* numbers = new (std::nothrow) int[runs + 1];
  if (!numbers) {
    WelfareLawNumbers = g_builtinLawNumbers;
    return;
  }
  int k = 0;
  for (size_t p = 0; p < text.size();) {
    if (IsDigit(text[p])) {
      numbers[k++] = static_cast<int>(ReadDigits(text, p));
    } else {
      ++p;
    }
  }
  numbers[k] = 0;
  g_ownedLawNumbers = numbers;
  WelfareLawNumbers = numbers;
}

void InsertWelfareRow(const WelfareBurdenRow& row) {
  WelfareBurdenTable& t = WelfareBurdenRows;
  int at = 0;
  while (at < t.count && t.rows[at].programme > row.programme) ++at;
  for (int i = t.count; i > at; --i) t.rows[i] = t.rows[i - 1];
  t.rows[at] = row;
  ++t.count;
}

// The lines of const.cst by number, as the table's records were cut from
// them; each ends at its first NUL as a record does.
class WholeLines {
public:
  explicit WholeLines(std::string_view fileText) {
    TableLines each(TableTextBody(fileText));
    std::string_view line;
    while (each.Next(line)) lines_.push_back(line.substr(0, line.find('\0')));
  }
  // Line i, or the record's own text when the file has no such line.
  std::string_view Line(int i, const char* record) const {
    if (i >= 0 && static_cast<size_t>(i) < lines_.size()) return lines_[static_cast<size_t>(i)];
    return std::string_view(record, ::strnlen(record, kItemRecordWidth));
  }

private:
  std::vector<std::string_view> lines_;
};

void ReadWelfareRows(TWindow* owner, ItemTable& table, const WholeLines& lines, int first, int last) {
  for (int i = first; i <= last && WelfareBurdenRows.count < kWelfareRowCapacity; ++i) {
    const char* rec = table.records[i];
    if (rec[0] != '$') break;
    // A limit of 4000000 must not end at the record's 40th byte as 4000.
    const std::string line(lines.Line(i, rec));
    long v[9] = {};
    int n = ScanNumbers(line.c_str() + 1, 16, v, 9);
    // The burden is written in hexadecimal ("a" for the chart's ratio) up to
    // 16; a larger value is a yen amount written in decimal.
    if (n >= 2 && v[1] > 16) {
      long w[9] = {};
      n = ScanNumbers(line.c_str() + 1, 10, w, 9);
      std::memcpy(v, w, sizeof v);
    }
    if (n < 9) {
      // Fields not written stay 0: taking them from the row before would
      // give this programme another programme's visit count and limits.
      MessageBox(owner, "const.cst の福祉一部負担に誤りがあります。", "エラー", MB_OK);
    }
    WelfareBurdenRow row{};
    row.programme = Clamp32(v[0]);
    row.burden = Clamp32(v[1]);
    row.rounding = Clamp32(v[2]);
    row.visitLimit = Clamp32(v[3]);
    row.receiptValue = Clamp32(v[4]);
    for (int k = 0; k < 4; ++k) row.monthlyLimits[k] = Clamp32(v[5 + k]);
    InsertWelfareRow(row);
  }
}

}  // namespace

int ChartHedLastLine = kLastLineWithoutCategories;
int LabourAccidentCategoryLetter = -1;
WelfareBurdenTable WelfareBurdenRows{};
int* WelfareLawNumbers = g_builtinLawNumbers;

void ResetConstValues() {
  delete[] g_ownedLawNumbers;
  g_ownedLawNumbers = nullptr;
  WelfareLawNumbers = g_builtinLawNumbers;
  ChartHedLastLine = kLastLineWithoutCategories;
  LabourAccidentCategoryLetter = -1;
  WelfareBurdenRows = WelfareBurdenTable{};
}

void DeriveConstValues(TWindow* owner, ItemTable& table, std::string_view fileText) {
  ResetConstValues();
  const int last = table.count - 2;  // the last line; the end record follows it
  int first = -1;
  for (int i = 1; i <= last; ++i) {
    if (table.records[i][0] == '#') {
      first = i;
      break;
    }
  }
  if (first < 0) {
    if (last >= 0) {
      MessageBox(owner, "const.cst に分類(#)の行がありません。", "エラー", MB_OK);
    }
    return;
  }

  int hashes = 0;
  int lawRecord = -1;
  int welfareRecord = -1;
  for (int i = first; i <= last; ++i) {
    char* rec = table.records[i];
    RestoreWholeLine(rec, kItemRecordWidth);
    for (int j = 0; rec[j]; ++j) {
      if (rec[j] != '#') continue;
      ++hashes;
      if (j + 3 < kItemRecordWidth && rec[j + 1] && rec[j + 2] == '1' && rec[j + 3] == '\0') {
        LabourAccidentCategoryLetter = 96 + hashes;
      }
    }
    if (std::strchr(rec, '*')) lawRecord = i;
    if (welfareRecord < 0 && std::strchr(rec, '$')) welfareRecord = i;
  }
  ChartHedLastLine = hashes + kLastLineWithoutCategories;
  const WholeLines lines(fileText);
  if (lawRecord >= 0) SetLawNumbersFrom(lines.Line(lawRecord, table.records[lawRecord]));
  if (welfareRecord >= 0) ReadWelfareRows(owner, table, lines, welfareRecord, last);
}
