// The employees' insurance (社保) tally: the tally book of every class of
// receipt and of every public-expense programme, the claim list of their
// sums, and the list of the receipts charged to local welfare programmes.
#include "core/insurance_number.h"
#include "core/page_sheet.h"
#include "platform/sjis.h"
#include "receipts/tallies/tally_books.h"
#include "receipts/tallies/tally_kokuho.h"
#include "receipts/tallies/tally_shaho.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLineWidth = 79;
constexpr int kBufferWidth = 124;
// A class title stops before the count's columns.
constexpr size_t kTitleBytes = 31;

bool Holds(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// A line of blanks with text from column (counted from 1), cut on a
// character boundary at the end of the buffer.
void PutAt(char* line, int column, std::string_view text) {
  if (column < 1 || column >= kBufferWidth) return;
  const size_t at = static_cast<size_t>(column - 1);
  const size_t n = sjis::SafeCutLength(text, kBufferWidth - 1 - at);
  std::memcpy(line + at, text.data(), n);
}

// A number right-aligned to end at column last (counted from 1); a number
// wider than its columns runs on to the left, never cut or clamped.
void PutNumberTo(char* line, int last, long value, int width) {
  char number[24];
  std::snprintf(number, sizeof number, "%*ld", width, value);
  const int length = static_cast<int>(std::strlen(number));
  PutAt(line, std::max(1, last - length + 1), number);
}

bool IsInsurerExpenseClass(int kind) { return kind == 2 || kind == 14 || kind == 26 || kind == 38 || kind == 50; }

}  // namespace

// ---- the commands

bool TallyBooks::RunShahoTally() {
  TallyShahoBook();
  ListShahoClaim();
  ListWelfareClaim();
  // The 国保 summary adds the grand total of the 社保 claim list.
  const TallyTotals& grand = ShahoRows[kShahoGrandTotal];
  Books->shaho.grandTotal = {grand.count, grand.days, grand.points, grand.publicPoints, 0};
  return true;
}

void TallyBooks::RunShahoClaim() { PrintShahoClaim(); }
void TallyBooks::RunWelfareClaim() { PrintWelfareClaim(); }

// ---- the tally book

namespace {

// The receipt class of a row, as the claim side codes it.
int KindOf(const TallyRow& row) { return ReceiptKindCode(ToReceiptRow(row)); }

}  // namespace

void TallyBooks::TallyShahoBook() {
  PageNumber = 0;
  ClearTallyRows(ShahoRows, kShahoRowCount);
  TallyPage().ClearItems();
  for (WelfareList& list : WelfareLists) list.Clear();

  char line[160];
  std::snprintf(line, sizeof line, "                              %d 年 %d 月分　社保", Claim.YearMonth / 100,
                Claim.YearMonth % 100);
  AddLine(line);
  AddLine(" ");

  const int rowCount = static_cast<int>(ReceiptRows.size());
  auto receiptLine = [this](int r) {
    CurrentRow = r;
    FormatReceiptLine();
  };
  auto subtotal = [this](int i) {
    char buffer[kBufferWidth];
    std::memset(buffer, ' ', sizeof buffer);
    PutAt(buffer, 11, "小計");
    FormatShahoRow(i, buffer);
    AddLine(buffer);
  };

  for (int i = 2; i <= 69; ++i) {
    const char* title = Classification.titles[i];
    if (!title[0] || Holds(title, "小計") || i == 62) continue;
    int listed = 0, hashCount = 0;
    long hashPoints = 0, hashPublic = 0;
    for (int r = 0; r < rowCount; ++r) {
      const TallyRow& row = ReceiptRows[static_cast<size_t>(r)];
      if (KindOf(row) != i) continue;
      if (listed++ == 0) AddLine(title);
      receiptLine(r);
      TallyTotals& t = ShahoRows[i];
      ++t.count;
      t.days += row.realDays;
      t.points += row.points;
      t.publicPoints += row.publicPoints;
      if (std::strchr(row.chartNumber, '#')) {
        ++hashCount;
        hashPoints += row.points;
        hashPublic += row.publicPoints;
      }
    }
    if (listed > 1) {
      AddLine(" ");
      subtotal(i);
      if (hashCount) {
        std::snprintf(line, sizeof line,
                      "          #              (%4d)                   (%6ld)    (%6ld)  (%6ld)", hashCount,
                      hashPoints, 0L, hashPublic);
        AddLine(line);
      }
    }
    AddLine(" ");
  }

  // Every receipt with a public payer takes the row of its programme in its
  // range before any is listed, so that a range too small is told once.
  std::vector<int> expenseRow(static_cast<size_t>(rowCount), 0);
  std::string left;
  for (int r = 0; r < rowCount; ++r) {
    const TallyRow& row = ReceiptRows[static_cast<size_t>(r)];
    const int kind = KindOf(row);
    int target = 0;
    bool freeRows = false;
    if (IsInsurerExpenseClass(kind)) {
      target = ExpenseRow(ShahoRows, kInsurerWithExpense, row.firstPayer);
    } else if (kind == 63 || kind == 66) {
      target = ExpenseRow(ShahoRows, kInsurerWithExpense, row.secondPayer);
    } else if (kind == -4) {
      target = ExpenseRow(ShahoRows, kTwoExpenses, row.firstPayer);
      freeRows = true;
    } else if (kind == -2) {
      target = kLivelihoodRow;
    } else if (kind == -3) {
      target = ExpenseRow(ShahoRows, kSingleExpense, row.firstPayer);
      freeRows = true;
    }
    expenseRow[static_cast<size_t>(r)] = target;
    // Programmes beyond the fixed rows of the first range have no row on
    // the form by design; in the other ranges a programme left out for
    // want of a free row is a claim missing from it.
    if (freeRows && target == 0) left += std::string(" ") + row.chartNumber + "(" + row.firstPayer + ")";
  }
  if (!left.empty()) {
    const std::string message = "公費の欄が足りないため、次の公費は集計されません。" + left;
    Tell(message);
  }

  for (int i = kInsurerWithExpense.start; i <= 88; ++i) {
    int listed = 0;
    for (int r = 0; r < rowCount; ++r) {
      if (expenseRow[static_cast<size_t>(r)] != i) continue;
      const TallyRow& row = ReceiptRows[static_cast<size_t>(r)];
      if (listed++ == 0) {
        if (Classification.titles[i][0]) {
          AddLine(Classification.titles[i]);
        } else {
          std::snprintf(line, sizeof line, "     (%d)", ShahoRows[i].programme);
          AddLine(line);
        }
      }
      receiptLine(r);
      TallyTotals& t = ShahoRows[i];
      ++t.count;
      t.points += row.points;
      t.publicPoints += row.publicPoints;
    }
    if (listed > 1) {
      AddLine(" ");
      subtotal(i);
    }
  }
  FinishPages();
  ShahoTallied = 1;
}

void TallyBooks::FormatShahoRow(int i, char* buffer) {
  const TallyTotals& t = ShahoRows[i];
  PutNumberTo(buffer, 35, t.count, 4);
  if (i < 68 && i != 62 && i != 65) PutNumberTo(buffer, 46, t.days, 4);
  PutNumberTo(buffer, 57, t.points, 6);
  PutNumberTo(buffer, 69, t.publicPoints, 6);
  for (int c = 0; c < kLineWidth; ++c)
    if (buffer[c] == '\0') buffer[c] = ' ';
  buffer[kLineWidth] = '\0';
}

void TallyBooks::SumRows(int first, int target) {
  TallyTotals& t = ShahoRows[target];
  for (int i = first; i < target; ++i) {
    t.count += ShahoRows[i].count;
    t.days += ShahoRows[i].days;
    t.points += ShahoRows[i].points;
    t.publicPoints += ShahoRows[i].publicPoints;
  }
}

// ---- the claim list

void TallyBooks::ListShahoClaim() {
  if (!ShahoTallied) {
    const unsigned char quiet = QuietPages;
    QuietPages = 1;
    TallyShahoBook();
    QuietPages = quiet;
  }
  AddLine("                    社保診療報酬請求書");
  AddLine(" ");

  // The sums are made afresh, so that a second list shows the same figures.
  auto clear = [this](int i) {
    const int programme = ShahoRows[i].programme;
    ShahoRows[i] = TallyTotals();
    ShahoRows[i].programme = programme;
  };
  for (int i : {13, 25, 37, 49, 61, 62, 65, 68, 69, 88, 89}) clear(i);
  SumRows(3, 13);
  SumRows(15, 25);
  SumRows(27, 37);
  SumRows(39, 49);
  SumRows(51, 61);
  SumRows(63, 65);
  SumRows(66, 68);
  SumRows(70, 88);
  auto add = [this](int target, std::initializer_list<int> rows) {
    TallyTotals& t = ShahoRows[target];
    for (int i : rows) {
      t.count += ShahoRows[i].count;
      t.days += ShahoRows[i].days;
      t.points += ShahoRows[i].points;
      t.publicPoints += ShahoRows[i].publicPoints;
    }
  };
  add(69, {65, 68});
  add(62, {2, 13, 14, 25, 26, 37, 38, 49, 50, 61});
  add(89, {62, 69, 88});

  for (int i = 2; i <= 89; ++i) {
    if (i >= 63 && i <= 87 && ShahoRows[i].count == 0) continue;
    char buffer[kBufferWidth];
    std::memset(buffer, ' ', sizeof buffer);
    std::string title = Classification.titles[i];
    if (i >= 63 && i <= 87 && title.empty() && ShahoRows[i].programme)
      title = "     (" + std::to_string(ShahoRows[i].programme) + ")";
    PutAt(buffer, 1, std::string_view(title).substr(0, sjis::SafeCutLength(title, kTitleBytes)));
    FormatShahoRow(i, buffer);
    AddLine(buffer);
    switch (i) {
      case 13: case 14: case 25: case 26: case 37: case 38: case 49: case 50:
      case 61: case 62: case 69: case 88: case 89:
        AddLine(" ");
        break;
      default:
        break;
    }
  }
  FinishPages();
}

// ---- the welfare list

void TallyBooks::AddWelfareRecord() {
  if (CurrentRow < 0 || static_cast<size_t>(CurrentRow) >= ReceiptRows.size()) return;
  const TallyRow& row = ReceiptRows[static_cast<size_t>(CurrentRow)];
  if (!IsWelfareReceipt(row.insurerNumber, row.firstPayer)) return;
  const int l = WelfareListOf(row.benefitDigit);
  if (l < 0) return;
  WelfareList& list = WelfareLists[l];
  auto payerOf = [this](int entry) { return ReceiptRows[static_cast<size_t>(std::abs(entry) - 1)].firstPayer; };
  // In ascending order of the payer number as text, a new entry after the
  // equal ones.
  size_t at = 0;
  while (at < list.entries.size() && std::strcmp(payerOf(list.entries[at]), row.firstPayer) <= 0) ++at;
  list.entries.insert(list.entries.begin() + static_cast<long>(at), CurrentRow + 1);
  list.payerNames.insert(list.payerNames.begin() + static_cast<long>(at), std::string());
}

std::string TallyBooks::WelfarePayerName(const std::string& key) const {
  const long value = std::atol(key.c_str());
  if (!key.empty() && value == Classification.foldedInsurer) return Classification.titles[0];
  // The national-insurance insurer of that number, as its receipts name it.
  for (const TallyRow& row : ReceiptRows) {
    long n = row.insurerNumber;
    if (n >= 67000001 && n <= 67999999) n -= 67000000;
    if (n > 10000 && n < 480000 && n / 10 == value && row.insurerName[0]) return row.insurerName;
  }
  return key;
}

void TallyBooks::ListWelfareClaim() {
  if (!ShahoTallied) {
    const unsigned char quiet = QuietPages;
    QuietPages = 1;
    TallyShahoBook();
    ListShahoClaim();
    QuietPages = quiet;
  }
  for (WelfareList& list : WelfareLists) list.Clear();
  const int rowCount = static_cast<int>(ReceiptRows.size());
  for (CurrentRow = 0; CurrentRow < rowCount; ++CurrentRow) {
    const TallyRow& row = ReceiptRows[static_cast<size_t>(CurrentRow)];
    const int l = WelfareListOf(row.benefitDigit);
    if (l < 0 || !IsWelfareReceipt(row.insurerNumber, row.firstPayer)) continue;
    if (WelfareLists[l].entries.size() >= static_cast<size_t>(kWelfareListCapacity)) {
      // No claim from a list that lacks receipts: nothing is left to print.
      for (WelfareList& list : WelfareLists) list.Clear();
      char message[160];
      std::snprintf(message, sizeof message, "福祉医療費の請求は %d 割で %d 件までです。", l + 1,
                    kWelfareListCapacity);
      Tell(message);
      FinishPages();
      return;
    }
    AddWelfareRecord();
  }

  char line[200];
  for (int l = 0; l < kWelfareListCount; ++l) {
    WelfareList& list = WelfareLists[l];
    for (;;) {
      std::string key;
      int count = 0, days = 0;
      long points = 0, publicPoints = 0;
      for (size_t e = 0; e < list.entries.size(); ++e) {
        if (list.entries[e] < 0) continue;
        const TallyRow& row = ReceiptRows[static_cast<size_t>(list.entries[e] - 1)];
        if (count == 0) {
          key = WelfarePayerKey(row.firstPayer);
          const std::string name = WelfarePayerName(key);
          list.payerNames[e] = name.substr(0, sjis::SafeCutLength(name, 40));
          AddLine(" ");
          std::snprintf(line, sizeof line, "        %s  福祉医療費請求書 %d 割", list.payerNames[e].c_str(), l + 1);
          AddLine(line);
          AddLine(" ");
        } else if (WelfarePayerKey(row.firstPayer) != key) {
          continue;
        }
        std::snprintf(line, sizeof line, "     %-14s%10s%10s%7d%7d%10d%10d", row.patientName, row.firstPayer,
                      row.firstRecipient, row.treatmentYearMonth % 100, row.realDays, row.points,
                      row.publicPoints);
        AddLine(line);
        list.entries[e] = -list.entries[e];
        ++count;
        days += row.realDays;
        points += row.points;
        publicPoints += row.publicPoints;
      }
      if (count == 0) break;
      if (list.entries.size() > 1) {
        AddLine(" ");
        std::snprintf(line, sizeof line, "               小計        %2d件               %7d%10ld%10ld", count, days,
                      points, publicPoints);
        AddLine(line);
        AddLine(" ");
      }
    }
  }
  FinishPages();
}

int TallyBooks::CountProgrammeRange(int low, int high) const {
  int n = 0;
  for (const WelfareList& list : WelfareLists)
    for (int entry : list.entries) {
      // Lists left from rows read before are no receipts of these rows.
      const size_t row = static_cast<size_t>(std::abs(entry)) - 1;
      if (entry == 0 || row >= ReceiptRows.size()) continue;
      const int programme = ProgrammeOf(ReceiptRows[row].firstPayer);
      if (programme >= low && programme <= high) ++n;
    }
  return n;
}
