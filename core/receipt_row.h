// One receipt of the monthly claim run, as the receipt kind code reads it.
// Plain data: the claim window that builds the rows is the receipts side's.
#pragma once

#include <cstdint>

struct ReceiptRow {
  char categoryDigit;          // "1" to "7"
  int32_t insurerNumber;
  char firstPayerNumber[9];    // eight digits, empty when none
  char secondPayerNumber[9];   // empty when none
};
