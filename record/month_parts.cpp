#include "record/month_parts.h"

#include "core/chart_buffers.h"
#include "record/visit_record_stream.h"

#include <algorithm>

namespace {

using visit_stream::kEndMarker;

// The month ends at the 0x04 before the next month's "?", at the 0x1A, or
// where the reading stops.
bool MonthEndsAt(const char* text, int pos, int limit) {
  return pos >= limit || text[pos] == kEofByte || text[pos] == '\0' ||
         (text[pos] == kEndMarker && pos + 1 < limit && text[pos + 1] == '?');
}

}  // namespace

bool MonthParts::Separate() const {
  return std::any_of(spans.begin(), spans.end(), [](const PartSpan& s) { return s.side != PartSide::kInside; });
}

bool VisitOpensPart(const char* text, int visit, int limit) {
  limit = std::min(limit, kRecordTextSize);
  for (int i = std::max(visit, 0) + 1; i + 1 < limit; ++i) {
    const char c = text[i];
    if (c == '\0' || c == kEofByte || c == '?' || c == '!' || c == kEndMarker) return false;
    if (c == '#') return text[i + 1] == 'K';
  }
  return false;
}

MonthParts ReadMonthParts(const char* text, int start, int limit) {
  MonthParts month;
  limit = std::min(limit, kRecordTextSize);
  int pos = std::max(start, 0);
  // The 0x04 that ends the month before belongs to neither month.
  if (pos + 1 < limit && text[pos] == kEndMarker && text[pos + 1] == '?') ++pos;
  while (!MonthEndsAt(text, pos, limit) && text[pos] != '!') ++pos;
  month.firstVisit = pos;
  while (!MonthEndsAt(text, pos, limit)) {
    int next = pos + 1;
    while (!MonthEndsAt(text, next, limit) && text[next] != '!') ++next;
    const bool opens = VisitOpensPart(text, pos, next);
    month.holdsPart = month.holdsPart || opens;
    int cut = -1;
    for (int i = pos; i + 2 < next && cut < 0; ++i)
      if (text[i] == kEndMarker && text[i + 1] == '#' && text[i + 2] == 'G') cut = i;
    const PartSide side = opens ? PartSide::kInside : PartSide::kOutside;
    if (cut < 0) {
      month.spans.push_back({pos, pos, next, side});
    } else {
      month.spans.push_back({pos, pos, cut, side});
      month.spans.push_back({pos, cut, next, PartSide::kAfterCut});
    }
    pos = next;
  }
  month.end = pos;
  return month;
}

MonthParts ReadMonthPartsAt(const char* text, int at, int limit) {
  return ReadMonthParts(text, visit_stream::LastMonthBlock(text, std::min(at, limit)), limit);
}
