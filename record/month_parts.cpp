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

// The bytes a visit's reading stops at: the next visit's "!", the 0x04 of a
// month's end or of a cut, the 0x1A and the 0.
constexpr struct MayEndVisit {
  bool stops[256] = {};
  constexpr MayEndVisit() {
    stops[static_cast<unsigned char>('!')] = true;
    stops[static_cast<unsigned char>(kEndMarker)] = true;
    stops[static_cast<unsigned char>(kEofByte)] = true;
    stops[0] = true;
  }
  bool operator[](unsigned char c) const { return stops[c]; }
} kMayEndVisit;

// The 0x04 of a "#G" cut stands at i, with the cut whole before end.
bool CutAt(const char* text, int i, int end) {
  return i + 2 < end && text[i] == kEndMarker && text[i + 1] == '#' && text[i + 2] == 'G';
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

int PartCutOf(const char* text, int visit, int end) {
  for (int i = std::max(visit, 0); i + 2 < end; ++i)
    if (CutAt(text, i, end)) return i;
  return -1;
}

MonthParts ReadMonthParts(const char* text, int start, int limit) {
  MonthParts month;
  limit = std::min(limit, kRecordTextSize);
  int pos = std::max(start, 0);
  // The 0x04 that ends the month before belongs to neither month.
  if (pos + 1 < limit && text[pos] == kEndMarker && text[pos + 1] == '?') ++pos;
  while (!MonthEndsAt(text, pos, limit) && text[pos] != '!') ++pos;
  month.firstVisit = pos;
  month.spans.reserve(16);
  while (!MonthEndsAt(text, pos, limit)) {
    // The visit runs to the next "!" or the month's end; its cut, if any,
    // is found on the way (neither "#" nor "G" ends a visit).
    int next = pos + 1;
    int cut = -1;
    for (;; ++next) {
      while (next < limit && !kMayEndVisit[static_cast<unsigned char>(text[next])]) ++next;
      if (MonthEndsAt(text, next, limit) || text[next] == '!') break;
      if (cut < 0 && CutAt(text, next, limit)) cut = next;
    }
    const bool opens = VisitOpensPart(text, pos, next);
    month.holdsPart = month.holdsPart || opens;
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
