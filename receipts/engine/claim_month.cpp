/*
 * Turns typed text into a claim month, or takes the month from today's date when only blanks were
 * typed.
 */
#include "receipts/engine/claim_month.h"

#include "core/text_convert.h"
#include "platform/sjis.h"

#include <cstring>
#include <string>

namespace {
constexpr size_t kTypedBytes = 14;
}

bool ClaimMonthFromText(const char* typed, const TodayInfo& today, int& year, int& month) {
  const std::string cut = sjis::Cut(typed ? typed : "", kTypedBytes);
  char half[2 * kTypedBytes + 2] = {};
  ToHalfWidth(cut.c_str(), half, sizeof half, false);
  if (std::string(half).find_first_not_of(' ') == std::string::npos) {
    year = today.year;
    month = today.month;
    // January 5, 2024 gives December 2023; from the 10th on the current month stands.
    if (today.day < 10) {
      if (--month == 0) {
        month = 12;
        --year;
      }
    }
    return true;
  }
  DateYmd date;
  // On failure year and month keep their old values.
  if (ParseEraDate(half, date, today.year, 1) < 0) return false;
  year = date.year;
  month = date.month;
  return true;
}
