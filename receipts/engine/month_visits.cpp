/*
 * Splits a month's record text into visits in one forward scan; each visit ends where the next
 * begins, so the spans leave no gaps.
 */
#include "receipts/engine/month_visits.h"

#include "core/chart_buffers.h"

#include <cstring>

namespace {

constexpr char kEndMarker = 0x04;

}  // namespace

int MonthVisits(const char* text, int start, std::vector<MonthVisit>& visits) {
  visits.clear();
  // A 0x04 ends the month only before "?"; one before "#G" just cuts a visit's part.
  auto monthEnds = [text](int pos) {
    return pos >= kRecordTextSize || text[pos] == kEofByte ||
           (text[pos] == kEndMarker && pos + 1 < kRecordTextSize && text[pos + 1] == '?');
  };
  int pos = start;
  while (!monthEnds(pos) && text[pos] != '!') ++pos;
  const int header = pos;
  while (!monthEnds(pos)) {
    MonthVisit v{pos, pos + 1, false, 0};
    while (!monthEnds(v.end) && text[v.end] != '!') ++v.end;
    const char* first = static_cast<const char*>(std::memchr(text + pos, '#', static_cast<size_t>(v.end - pos)));
    // Only the visit's first "#" counts: a "#K" behind another item opens nothing.
    v.opensPart = first && first + 1 < text + v.end && first[1] == 'K';
    v.partEnd = v.end;
    for (int i = pos; i + 2 < v.end; ++i) {
      if (text[i] == kEndMarker && text[i + 1] == '#' && text[i + 2] == 'G') {
        v.partEnd = i;
        break;
      }
    }
    visits.push_back(v);
    pos = v.end;
  }
  // Without a visit this is the month's end.
  return header;
}
