// The visits of one month's record text, each with the public-expense part
// it opens: the part's own receipt is built from them, and a programme of a
// fixed amount a visit is claimed over them.
#pragma once

#include <vector>

struct MonthVisit {
  int begin;       // its "!"
  int end;         // the next visit's "!", or the month's end
  bool opensPart;  // its first item is "#K"
  int partEnd;     // the 0x04 before a "#G" that cuts its part, else end
};

// The visits of the month whose text begins at start (past a leading 0x04),
// up to its 0x1A or to the next month's block; returns where the first
// visit begins (the month's header ends there).
int MonthVisits(const char* text, int start, std::vector<MonthVisit>& visits);
