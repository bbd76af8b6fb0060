// The categories of the 国保 tally and the insurers the forms count as the
// clinic's own prefecture's.
#include "receipts/tallies/tally_kokuho.h"

// Sorts a receipt into one of eleven rows by its category digit and insurer number, and tells
// whether an insurer number counts as the clinic's own prefecture's.
const char* const kKokuhoCategoryLabels[kKokuhoCategories] = {
    "一般高齢９割", "一般高齢８割", "一般本人家族", "一般３才",   "退職者本人", "退職者高齢９割",
    "退職者高齢８割", "退職者家族", "退職者３才", "老健９割", "老健８割"};

int KokuhoCategory(int digit, long insurerNumber) {
  const bool retiree = insurerNumber > 48000000;
  switch (digit) {
    case 1: return retiree ? 5 : 0;
    case 2: return retiree ? 6 : 1;
    case 3: return retiree ? 4 : 2;
    case 4: return retiree ? 7 : 2;
    case 5: return retiree ? 8 : 3;
    case 6: return retiree ? -1 : 9;
    case 7: return retiree ? -1 : 10;
    default: return -1;
  }
}

// Number 138057 against folded insurer 13805 matches as 13 == 13; otherwise 13805 is sought among
// the order numbers up to the first zero.
bool OwnPrefectureInsurer(long number, int foldedInsurer, const int* orderNumbers, int orderCount) {
  if (number / 10000 == foldedInsurer / 1000) return true;
  for (int i = 0; i < orderCount && orderNumbers[i] != 0; ++i)
    if (number / 10 == orderNumbers[i]) return true;
  return false;
}
