// The claim month as the claim window and the tally window take it from
// what was typed.
#pragma once

#include "core/era_date.h"

// An empty text is the month being claimed now: the month before until the
// 9th (December of the year before in January), from the 10th on this
// month. Any other text is an era date ("r8 12", "26 12", half- or
// full-width) of which the year and month are taken. False, and year and
// month untouched, when the text is no date.
[[nodiscard]] bool ClaimMonthFromText(const char* typed, const TodayInfo& today, int& year, int& month);
