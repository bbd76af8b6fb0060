// The rows of the employees' insurance tally and its welfare lists: the
// fixed programmes of the public-expense rows, the row of a programme, and
// which receipts are welfare receipts and of which list.
#include "receipts/tallies/tally_shaho.h"

#include <cstdlib>

namespace {

constexpr int kFixedProgrammes[][2] = {{70, 12}, {71, 10}, {72, 41}, {73, 80}, {74, 85}, {75, 86},
                                       {76, 12}, {77, 10}, {82, 12}, {83, 11}, {84, 20}};

}  // namespace

void ClearTallyRows(TallyTotals* rows, int count) {
  for (int i = 0; i < count; ++i) rows[i] = TallyTotals();
  for (const auto& fixed : kFixedProgrammes)
    if (fixed[0] < count) rows[fixed[0]].programme = fixed[1];
}

int ProgrammeOf(const char* payer) {
  if (!payer || payer[0] < '0' || payer[0] > '9' || payer[1] < '0' || payer[1] > '9') return 0;
  return (payer[0] - '0') * 10 + (payer[1] - '0');
}

int ExpenseRow(TallyTotals* rows, ExpenseRange range, const char* payer) {
  const int programme = ProgrammeOf(payer);
  if (programme == 0) return 0;
  for (int i = range.start; i < range.end; ++i)
    if (rows[i].programme == programme) return i;
  for (int i = range.start; i < range.end; ++i)
    if (rows[i].programme == 0) {
      rows[i].programme = programme;
      return i;
    }
  return 0;
}

bool IsWelfareReceipt(long a, const char* firstPayer) {
  // The employees' insurers, the 協会けんぽ numbers among them: the
  // receipt kind code counts those as employees' insurers too, and their
  // welfare receipts have to reach a claim like any other.
  const bool employees = (a >= 101 && a <= 9999) || (a >= 1000001 && a <= 7999999) ||
                         (a >= 31000001 && a <= 37999999) || (a >= 63000001 && a <= 63999999) ||
                         (a >= 72000001 && a <= 77999999);
  if (!employees || !firstPayer || !firstPayer[0]) return false;
  return std::atol(firstPayer) / 1000000 > 40;
}

int WelfareListOf(int benefitDigit) {
  switch (benefitDigit) {
    case 9: return 0;
    case 8: return 1;
    case 7: return 2;
    default: return -1;
  }
}

std::string WelfarePayerKey(const char* firstPayer) {
  const std::string payer = firstPayer ? firstPayer : "";
  return payer.size() > 2 ? payer.substr(2, 5) : std::string();
}
