// The figures of the employees' insurance (社保) tally that outlive its
// pages: the accumulator rows behind its claim list and claim sheets, and
// the welfare lists of the receipts charged to local welfare programmes.
// The tally books hold one of each; the national-insurance summary reads
// them too.
#pragma once

#include <string>
#include <vector>

// One accumulator row, its fields in the order the claim list prints them.
struct TallyTotals {
  int first = 0;  // left 0
  int count = 0;
  int days = 0;
  long points = 0;
  long publicPoints = 0;
  int sixth = 0;      // not set by the employees' tally
  int programme = 0;  // public-expense rows: the programme number
};

// Rows 2 to 69 the receipt classes (with their subtotals), 62 the total of
// the employees' insurance, 70 to 87 the public-expense programmes, 88 their
// total, 89 the grand total; 93 the page sums of a welfare sheet.
inline constexpr int kShahoRowCount = 94;
inline constexpr int kShahoGrandTotal = 89;
inline constexpr int kWelfareSheetSums = 93;

// The first row of each range of public-expense rows and the row after it.
struct ExpenseRange {
  int start;
  int end;
};
inline constexpr ExpenseRange kInsurerWithExpense{70, 76};   // with an employees' insurer
inline constexpr ExpenseRange kTwoExpenses{76, 82};          // two public payers, no insurer
inline constexpr ExpenseRange kSingleExpense{83, 88};        // one public payer, no insurer
inline constexpr int kLivelihoodRow = 82;                    // livelihood protection alone

// Sets every field to 0 and gives the public-expense rows 70 to 84 their
// fixed programmes.
void ClearTallyRows(TallyTotals* rows, int count);

// The row of range for the programme of payer (its first two digits): the
// row that has it, else the first free row of the range, which takes it;
// 0 when the range is full or the payer has no programme.
int ExpenseRow(TallyTotals* rows, ExpenseRange range, const char* payer);

// The programme of a payer number: its first two digits, 0 when it has none.
int ProgrammeOf(const char* payer);

// A welfare receipt: an employees' insurer, a first public payer whose law
// number is above 40.
bool IsWelfareReceipt(long insurerNumber, const char* firstPayer);

// The receipts charged to welfare programmes, one list for each co-payment
// of 1, 2 and 3 割 (benefit digits 9, 8 and 7). An entry is a row of the
// tally books counted from 1; it is marked (negative) once the welfare
// list has listed it and unmarked again when its claim form took it.
inline constexpr int kWelfareListCount = 3;
inline constexpr int kWelfareListCapacity = 200;
struct WelfareList {
  std::vector<int> entries;
  std::vector<std::string> payerNames;  // per entry: the name the list printed for its payer
  void Clear() { entries.clear(), payerNames.clear(); }
};

// The payer key of a welfare receipt: five characters of its first payer
// number from the third on.
std::string WelfarePayerKey(const char* firstPayer);

// The list of a benefit digit (9, 8, 7 give 0, 1, 2); -1 for any other.
int WelfareListOf(int benefitDigit);
