// Where a month's visits, and the items of each, stand against the month's
// public-expense part: the one reading of the record text's parts for the
// co-payment, the receipt and the claim.
//
// A visit whose first item is "#K" opens the part: its items stand inside
// it up to a "#G" (0x04 "#G" after the closing block of its public part);
// the items after the "#G" stand outside. A visit without "#K" stands
// outside the part as a whole. A month where no visit opens the part has no
// part of its own: it is public throughout, each of its visits covered by
// every payer of the chart, a payer whose law opens the part included.
#pragma once

#include <vector>

enum class PartSide : unsigned char {
  kInside,    // a visit that opens the part, up to its "#G"
  kAfterCut,  // a visit's items after its "#G"
  kOutside,   // a visit that does not open the part
};

// A run of one visit's items on one side.
struct PartSpan {
  int visit = 0;  // the visit's "!"
  int begin = 0;  // its first byte: the "!", or the 0x04 before the "#G"
  int end = 0;    // the 0x04 before the visit's "#G", the next visit's "!" or the month's end
  PartSide side = PartSide::kOutside;
};

struct MonthParts {
  int firstVisit = 0;           // the first visit's "!": the month's header ends there
  int end = 0;                  // the month's end: the 0x04 before the next month, the 0x1A or the limit read to
  bool holdsPart = false;       // a visit of the month opens the part
  std::vector<PartSpan> spans;  // in the text's order: one a visit, two a visit cut at "#G"

  // Some items stand outside the part (every item of a month without one):
  // a part the month holds is then a receipt of its own beside the month's.
  bool Separate() const;
  // Whether a payer whose law opens the part covers the span: a span
  // inside the part, or any span of a month without a part.
  bool CoveredByPartPayer(const PartSpan& span) const { return !holdsPart || span.side == PartSide::kInside; }
};

// The month whose text begins at start (its "?", or the 0x04 before it),
// read up to its end and never at or past limit.
MonthParts ReadMonthParts(const char* text, int start, int limit);

// The month that holds position at, read up to limit.
MonthParts ReadMonthPartsAt(const char* text, int at, int limit);

// The 0x04 before the "#G" that cuts the visit whose "!" stands at visit,
// searched before end (the next visit's "!" or the month's end), or -1.
int PartCutOf(const char* text, int visit, int end);

// Whether the visit whose "!" stands at visit opens the part: its first
// item, before its closing block and before limit, is "#K".
bool VisitOpensPart(const char* text, int visit, int limit);
