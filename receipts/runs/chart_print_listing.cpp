// The treatment listing of chart printing: the month's first visit, group
// by group as the record lines hold them.
#include "receipts/runs/chart_print.h"

#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "core/visit_totals.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string_view>

namespace {

// Counted in bytes, with the two blanks between pieces: a line of 36 still takes a piece of 6 (36
// + 2 + 6 = 44), while a piece of 7 starts a new line.
constexpr size_t kItemWrapColumn = 44;
// The 28th wrap ends the item list, so wrapping adds 27 lines at most.
constexpr size_t kItemLinesMax = 28;

// An empty line counts as blank too, so an unused table entry ends a scan just as a points line
// does.
bool StartsWithBlank(const char* line) { return line[0] == ' ' || line[0] == '\0'; }

std::string_view LineText(const char* line) { return {line, ::strnlen(line, kRecordLineWidth)}; }

// Appends to the caller's vector under two limits: Add refuses lines past kChartPrintLines, and
// FormatEntry stops once index kLastGroupLine is filled, which leaves room below the groups. It
// holds references, so chart and vector must outlive it.
class ListingBuilder {
public:
  ListingBuilder(const ChartBuffers& chart, std::vector<std::string>& lines) : chart_(chart), lines_(lines) {}

  // One line more, cut to the line's width; none past the last line.
  bool Add(const std::string& line) {
    if (lines_.size() >= size_t(kChartPrintLines)) return false;
    lines_.push_back(sjis::Cut(line, kChartPrintWidth - 1));
    return true;
  }

  // The group n of kind k: its record lines, the item names alone for the
  // kinds whose lines carry more than a name (unless whole), its points on
  // its last line and, for drugs, the days.
  void FormatEntry(char k, int n, std::string_view days, bool whole) {
    if (lines_.size() > size_t(kLastGroupLine)) return;
    const int first = FindPointer(k, n, chart_.pointers);
    if (first < 0) return;
    for (int l = first; l < kRecordLineCount; ++l) {
      // A line starting with a blank closes the group before it; the group's first line is exempt
      // from the test.
      if (l > first && StartsWithBlank(chart_.recordLines[l])) break;
      std::string_view text = LineText(chart_.recordLines[l]);
      if (!whole && std::strchr("otahe", k)) {
        // Searching from 1 keeps a text that begins with a blank from being cut to nothing.
        size_t blank = text.find(' ', 1);
        if (blank != std::string_view::npos) text = text.substr(0, blank);
      }
      char head[8];
      std::string line;
      if (l == first) {
        // Letter and number fill four columns ("p2  "), as wide as the blanks before the group's
        // later lines.
        std::snprintf(head, sizeof head, "%c%-3d", k, n);
        line = head;
      } else {
        line = "    ";
      }
      line.append(text.data(), text.size());
      // The closing line carries the points, so it is looked at before this line is added. A group
      // that runs to the table's end has none and shows no points.
      const bool last = l + 1 < kRecordLineCount && StartsWithBlank(chart_.recordLines[l + 1]);
      if (last) {
        long points = std::atol(chart_.recordLines[l + 1] + 1);
        if (k == 'm') points += ConstPoints("JIM", 0);
        if (k == 'v') points += ConstPoints("JIV", 0);
        // The second amount is counted from the group's last text line l: l + 3 for q, l + 2 for
        // x.
        if (k == 'q' && l + 3 < kRecordLineCount) points += std::atol(chart_.recordLines[l + 3] + 1);
        if (k == 'x' && l + 2 < kRecordLineCount) points += std::atol(chart_.recordLines[l + 2] + 1);
        char tail[32];
        std::snprintf(tail, sizeof tail, "    %ld 点", points);
        line += tail;
        if ((k == 'p' || k == 's') && !days.empty()) line += " x " + std::string(days);
      }
      if (!Add(line) || lines_.size() > size_t(kLastGroupLine)) return;
      if (last) break;
    }
    (void)Add(" ");
  }

private:
  const ChartBuffers& chart_;
  std::vector<std::string>& lines_;
};

// The digits after the item's "*": the days of a drug group.
std::string_view DaysOf(std::string_view item) {
  // "p2*7" gives "7"; "p2" and "p2*" give an empty view, for which FormatEntry prints no days.
  size_t star = item.find('*');
  if (star == std::string_view::npos) return {};
  size_t end = star + 1;
  while (end < item.size() && item[end] >= '0' && item[end] <= '9') ++end;
  return item.substr(star + 1, end - star - 1);
}

int NumberAt(std::string_view text, size_t at, size_t* end = nullptr) {
  // Stays 0 when no digit stands at the position. "p12*5" read from 1 gives 12 and end 3.
  int n = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') n = n * 10 + (text[at++] - '0');
  if (end) *end = at;
  return n;
}

// The items of a visit ("#" to the next "#"), after the visit's day.
std::vector<std::string_view> ItemsOf(std::string_view visit) {
  std::vector<std::string_view> items;
  size_t at = visit.find('#');
  while (at != std::string_view::npos) {
    size_t next = visit.find('#', at + 1);
    // "##" yields an empty item, so callers test for that before reading its first byte. The views
    // point into the chart's record text.
    items.push_back(visit.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
    at = next;
  }
  return items;
}

}  // namespace

ChartListing BuildChartListing(const ChartBuffers& chart) {
  ChartListing listing;
  std::string_view text(chart.recordText, ::strnlen(chart.recordText, kRecordTextSize));
  size_t eof = text.find(kEofByte);
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  const size_t bang = text.find('!');
  if (bang == std::string_view::npos) return listing;  // a month without visits
  listing.hasVisit = true;
  size_t end = text.find('?', bang);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view visit = text.substr(bang, end - bang);
  const std::vector<std::string_view> items = ItemsOf(visit);
  bool firstVisit = false, revisit = false;
  for (std::string_view item : items) {
    if (!item.empty() && item[0] == 'f') firstVisit = true;
    if (!item.empty() && item[0] == 'r') revisit = true;
  }
  // With neither an f nor an r item, hasVisit is true but the listing stays empty, without totals.
  if (!firstVisit && !revisit) return listing;

  ListingBuilder out(chart, listing.lines);
  // An f item decides the form even when an r item is there as well.
  if (firstVisit) {
    for (std::string_view item : items) {
      if (item.empty() || item[0] == 'Z') continue;
      const char k = item[0];
      if (k == 'B') {
        out.Add("処方せん");
        continue;
      }
      size_t at = 1;
      const int n = NumberAt(item, 1, &at);
      if (n > 0) out.FormatEntry(k, n, DaysOf(item), false);
      // Further groups of the same kind in the item are listed whole.
      for (; at < item.size(); ++at) {
        // In "p1*7p2*3" the scan goes on from the "*", finds the second p at 4 and lists group 2
        // with the days "3", searched from that p on.
        if (item[at] != k || at + 1 >= item.size() || item[at + 1] < '0' || item[at + 1] > '9') continue;
        size_t after = at + 1;
        const int more = NumberAt(item, at + 1, &after);
        if (more > 0) out.FormatEntry(k, more, DaysOf(item.substr(at)), true);
        at = after - 1;
      }
    }
  } else {
    // The pointer table gives only kinds in order, so a group's number is its count within its
    // kind: p, p, t become p1, p2, t1. The unsigned index keeps bytes from 0x80 up from going
    // negative.
    int ordinals[256] = {};
    for (int i = 0; i < kPointerCount; ++i) {
      const char* pointer = chart.pointers[i];
      if (StartsWithBlank(pointer)) break;
      const unsigned char k = static_cast<unsigned char>(pointer[0]);
      out.FormatEntry(static_cast<char>(k), ++ordinals[k], {}, false);
    }
    // The month, the day and the visit's items, wrapped at column 44.
    std::string line(text.substr(std::min<size_t>(9, bang), bang - std::min<size_t>(9, bang)));
    // The day stands between "!" and the first blank; without a blank the rest of the visit is
    // taken.
    size_t dayEnd = visit.find(' ', 1);
    line += " " + std::string(visit.substr(1, (dayEnd == std::string_view::npos ? visit.size() : dayEnd) - 1));
    size_t itemLines = 0;
    for (std::string_view item : items) {
      size_t cut = item.find_first_of(";:?");
      std::string piece(item.substr(0, cut));
      if (line.size() + 2 + piece.size() > kItemWrapColumn && !line.empty()) {
        if (++itemLines >= kItemLinesMax || !out.Add(line)) {
          // Cleared so that the line is not added again after the loop.
          line.clear();
          break;
        }
        line = piece;
      } else {
        line += "  " + piece;
      }
    }
    if (!line.empty()) (void)out.Add(line);
  }

  VisitTotals totals;
  // end is an offset in the view, which starts where recordText does, so it bounds the sum at the
  // same "?" as the listing.
  SumRecordPoints(totals, chart.header, chart.recordText, static_cast<int>(end));
  const std::string_view benefit = ChartHeader(chart).Text(HeaderLine::Benefit);
  const size_t open = benefit.find('(');
  // The number after "(" multiplies the points: with "(3", 500 points show 1500円. Without a "("
  // the share is 0.
  const long share = open == std::string_view::npos ? 0 : std::atol(std::string(benefit.substr(open + 1)).c_str());
  char totalLine[80];
  std::snprintf(totalLine, sizeof totalLine, "                         %5d点 %6ld円", totals[kTotalPoints],
                totals[kTotalPoints] * share);
  (void)out.Add("");
  (void)out.Add(totalLine);
  return listing;
}
