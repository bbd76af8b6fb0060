/*
 * Reads visits and their drug items out of the record text without changing it. FindOpenVisit
 * gives the "!" position that VisitDay and VisitDrugItems take as visitStart. VisitDrugItems joins
 * each item to its record lines through the pointer table; RecordLine fetches a line by index, and
 * ReadStoredUsage takes a summary line apart. The string views point into the caller's data and
 * hold only while that stays unchanged.
 */
#include "record/visit_drug_groups.h"

#include "core/era_date.h"
#include "core/text_convert.h"
#include "record/record_lines.h"

#include <cstring>

namespace {

bool EndsItem(char c) { return c == '#' || c == '?' || c == '!' || c == 0x04 || c == kEofByte || c == '\0'; }

// Keeps a length within the array, so that the scans cannot run off either end.
int Bounded(int length) { return length < 0 ? 0 : (length > kRecordTextSize ? kRecordTextSize : length); }

}  // namespace

int FindOpenVisit(const ChartBuffers& chart, int length) {
  for (int i = Bounded(length) - 1; i >= 0; --i)
    if (chart.recordText[i] == '!') return i;
  return -1;
}

long VisitYearMonth(const ChartBuffers& chart, int position) {
  int start = position < 0 ? 0 : (position > kRecordTextSize ? kRecordTextSize : position);
  while (start > 0 && chart.recordText[start - 1] != 0x04) --start;
  // "?" and the eight flags, then the year and month up to the first visit.
  int from = start + 9;
  // A block that does not open with "?", or has no room after its flags, gives -1.
  if (from >= kRecordTextSize || chart.recordText[start] != '?') return -1;
  int end = from;
  while (end < kRecordTextSize && chart.recordText[end] != '!' && chart.recordText[end] != 0x04 &&
         chart.recordText[end] != kEofByte && chart.recordText[end] != '\0')
    ++end;
  std::string header(chart.recordText + from, chart.recordText + end);
  return ParseYearMonth(header.c_str());
}

int VisitDay(const ChartBuffers& chart, int visitStart) {
  if (visitStart < 0 || visitStart + 1 >= kRecordTextSize) return 0;
  std::string_view text(chart.recordText, kRecordTextSize);
  size_t position = static_cast<size_t>(visitStart) + 1;
  return static_cast<int>(ReadDigits(text, position, 99));
}

std::string_view RecordLine(const ChartBuffers& chart, int index) {
  if (index < 0 || index >= kRecordLineCount) return {};
  const char* line = chart.recordLines[index];
  return std::string_view(line, ::strnlen(line, kRecordLineWidth));
}

std::vector<DrugItem> VisitDrugItems(const ChartBuffers& chart, int visitStart, int length, char stopKind1,
                                     char stopKind2) {
  std::vector<DrugItem> items;
  if (visitStart < 0) return items;
  const char* text = chart.recordText;
  int end = Bounded(length);
  // The scan does not stop at a "!", so length must end with the visit in hand or later visits'
  // items are taken too.
  for (int i = visitStart + 1; i + 1 < end; ++i) {
    if (text[i] != '#') continue;
    char kind = text[i + 1];
    // A stop kind of 0 never matches, which lets a caller leave it unused. The test comes before
    // the drug kinds, so one of those can be a stop as well.
    if (kind != 0 && (kind == stopKind1 || kind == stopKind2)) break;
    if (kind != 'p' && kind != 's' && kind != 'c') continue;
    DrugItem item;
    item.kind = kind;
    item.position = i + 1;
    int j = i + 2;
    while (j < end && !EndsItem(text[j])) ++j;
    // The view starts at the kind letter, after the "#": "p-12*7" is kind p, ordinal 12, 7 days.
    item.text = std::string_view(text + i + 1, static_cast<size_t>(j - i - 1));
    std::string_view body = item.text;
    size_t at = 1;
    if (at < body.size() && body[at] == '-') ++at;
    item.ordinal = static_cast<int>(ReadDigits(body, at, 999));
    size_t star = body.find('*');
    if (star != std::string_view::npos && star + 1 < body.size() && IsDigit(body[star + 1])) {
      size_t p = star + 1;
      item.days = ReadDigits(body, p, 9999);
    }
    item.firstLine = FindPointer(kind, item.ordinal, chart.pointers);
    if (item.firstLine >= 0) {
      int line = item.firstLine;
      while (line < kRecordLineCount && chart.recordLines[line][0] != ' ') ++line;
      // The group's summary line is the first from firstLine on that begins with a blank; -1 when
      // the lines run out.
      item.summaryLine = line < kRecordLineCount ? line : -1;
    }
    items.push_back(item);
    // The loop's own step then lands on the byte that ended this item, which may be the next
    // item's "#".
    i = j - 1;
  }
  return items;
}

StoredUsage ReadStoredUsage(std::string_view summaryLine) {
  StoredUsage usage;
  // Steps over the leading blank, then the points. " 120wbABC" gives narcotic, afterPoints 5 and
  // the usage "ABC".
  size_t p = summaryLine.empty() ? 0 : 1;
  while (p < summaryLine.size() && IsDigit(summaryLine[p])) ++p;
  // The marks after the points: the narcotic "w" or "x", the home-use "z".
  // A usage follows them all, so a marked group keeps its mark and its usage.
  while (p < summaryLine.size() && (summaryLine[p] == 'w' || summaryLine[p] == 'x' || summaryLine[p] == 'z')) {
    if (summaryLine[p] != 'z') usage.narcotic = true;
    ++p;
  }
  usage.afterPoints = p;
  if (p >= summaryLine.size()) {
    // An empty line counts as nothing after too. Any other text than a "b" sets neither this nor
    // hasUsage.
    usage.nothingAfter = true;
  } else if (summaryLine[p] == 'b') {
    usage.hasUsage = true;
    usage.text = summaryLine.substr(p + 1);
  }
  return usage;
}
