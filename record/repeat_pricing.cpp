/*
 * Works out which items of an examination group cost ninety percent when used again in the same
 * month, and how many points that takes off. RepeatPricingOf reads a group's record lines, from
 * its first line to the summary line, against the item table. MonthsFirstRepeatUses takes the
 * groups used in the record text in day order, prices each group once and keeps the first use of
 * each item; RepeatItemsUsed reduces that to the names LoweringAfter compares. MarkWithoutItemText
 * words the message for a lowered group whose item has no "t" in the table. The chart is only
 * read.
 */
#include "record/repeat_pricing.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "record/month_parts.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The width bounds the view when a line fills its record without a NUL.
std::string_view LineText(const char* line) { return std::string_view(line, strnlen(line, kRecordLineWidth)); }

// The item names of a group's record line: words between blanks and "/",
// without a multiplied item's "(2回)" count. A comment line ("*") names none.
std::vector<std::string> ItemWords(std::string_view text) {
  std::vector<std::string> words;
  if (text.empty() || text[0] == '*') return words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '/')) ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '/') ++end;
    std::string word(text.substr(i, end - i));
    i = end;
    if (word.empty() || (word[0] == '(' && word.size() > 1 && IsDigit(word[1]))) continue;
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

// Rounds half up in whole numbers: 25 points give 230 / 10 = 23, and 21 give 194 / 10 = 19.
long NinetyPercent(long points) { return (points * 9 + 5) / 10; }

bool IsRepeatPricedRecord(const char* record) {
  return record && ItemRecord::OfTable(record).Class() == 't';
}

RepeatPricing RepeatPricingOf(const ChartBuffers& chart, int first, int variant) {
  RepeatPricing pricing;
  // FindPointer's -1 for an unknown group ends here with an unmarked result, so callers may pass
  // it on unchecked.
  if (first < 0 || first >= kRecordLineCount) return pricing;
  int line = first;
  while (line < kRecordLineCount && chart.recordLines[line][0] != ' ' && chart.recordLines[line][0] != '\0') ++line;
  // A group without its summary line is priced as it stands.
  if (line >= kRecordLineCount || chart.recordLines[line][0] != ' ') return pricing;
  // marked is set from the summary line alone. It stays true when no item below qualifies, which
  // tells a marked group without a "t" item from an unmarked one.
  pricing.marked = LineText(chart.recordLines[line]).find('t') != std::string_view::npos;
  if (!pricing.marked) return pricing;

  const ItemTable& table = TableOfKind('i');
  std::vector<std::string> found;
  std::vector<long> foundPoints;
  for (int at = first; at < line; ++at) {
    for (const std::string& word : ItemWords(LineText(chart.recordLines[at]))) {
      const int index = FindTableItem(word.c_str(), table, variant, 0);
      if (index <= 0) continue;
      const long points = ItemRecord::OfTable(table.Record(index)).Number(ItemRecord::kPointsColumn);
      found.push_back(word);
      foundPoints.push_back(points);
      if (!IsRepeatPricedRecord(table.Record(index))) continue;
      pricing.items.push_back(word);
      pricing.points.push_back(points);
      // Each item is rounded by itself before adding: two items of 25 points lower the group by 2
      // + 2 = 4, while 50 points taken together would give 5.
      pricing.lowering += points - NinetyPercent(points);
    }
  }
  // With two or more known items it cannot be told which one was lowered, so the list stays empty
  // then.
  if (pricing.items.empty() && found.size() == 1) {
    // The group's only item is the one its stored uses lowered.
    pricing.items = found;
    pricing.points = foundPoints;
    pricing.lowering = foundPoints[0] - NinetyPercent(foundPoints[0]);
    pricing.fromStoredVisit = true;
  }
  return pricing;
}

namespace {

// What the group's stored uses after the month's first were lowered by: its
// full points (the summary line's number) less the lowest points a use of
// it stored in the month; 0 when none was lowered or the group is not
// found.
long StoredLowering(const ChartBuffers& chart, int first) {
  int summary = first;
  while (summary < kRecordLineCount && chart.recordLines[summary][0] != ' ' && chart.recordLines[summary][0] != '\0')
    ++summary;
  if (summary >= kRecordLineCount) return 0;
  const std::string_view flags = LineText(chart.recordLines[summary]);
  size_t at = flags.find_first_not_of(' ');
  // A summary line of " 110 t" gives 110. Without a number full stays 0, no use can be lower, and
  // the result is 0.
  long full = 0;
  while (at < flags.size() && IsDigit(flags[at])) full = full * 10 + (flags[at++] - '0');
  int ordinal = 0;
  // Uses in the text name a group by ordinal, not by line, so the ordinal is found by trying each
  // pointer of the kind.
  for (int n = 1; n <= CountPointers('i', chart.pointers); ++n)
    if (FindPointer('i', n, chart.pointers) == first) ordinal = n;
  if (ordinal == 0) return 0;
  const std::string_view stream(chart.recordText, strnlen(chart.recordText, kRecordTextSize));
  // The colon keeps group 1 from matching "#i12:".
  const std::string needle = "#i" + std::to_string(ordinal) + ":";
  // Starting at the full points keeps the result from going negative. Full points of 110 with uses
  // stored at 110 and 99 give 11.
  long lowest = full;
  for (size_t from = stream.find(needle); from != std::string_view::npos; from = stream.find(needle, from + 1)) {
    size_t digit = from + needle.size();
    long points = 0;
    bool any = false;
    while (digit < stream.size() && IsDigit(stream[digit])) points = points * 10 + (stream[digit++] - '0'), any = true;
    // A use without digits after the colon is passed over; counted as 0 points it would become the
    // lowest.
    if (any && points < lowest) lowest = points;
  }
  return full - lowest;
}

}  // namespace

// Only items already in used are lowered; an item used for the first time keeps its full points
// even when others in its group are repeats.
long RepeatPricing::LoweringAfter(const std::vector<std::string>& used) const {
  if (!Applies()) return 0;
  long lowering = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (std::find(used.begin(), used.end(), items[i]) != used.end()) lowering += points[i] - NinetyPercent(points[i]);
  return lowering;
}

namespace {

// One use of an examination group in the month.
struct GroupUse {
  int day = 0;
  int order = 0;  // in the text
  int group = 0;
  bool inPart = false;
};

// The examination groups' uses of the month, in day order.
std::vector<GroupUse> MonthsExaminationUses(const char* text, int start, int limit) {
  std::vector<GroupUse> uses;
  if (!text) return uses;
  limit = std::min(limit, kRecordTextSize);
  const MonthParts month = ReadMonthParts(text, start, limit);
  int order = 0;
  for (const PartSpan& span : month.spans) {
    int day = 0;
    // The day is the number right after the visit's "!", and each span takes it from its own
    // visit.
    for (int at = span.visit + 1; at < span.end && IsDigit(text[at]); ++at) day = day * 10 + (text[at] - '0');
    const bool inPart = month.holdsPart && span.side == PartSide::kInside;
    for (int at = span.begin; at < span.end; ++at) {
      if (text[at] != '#' || at + 1 >= span.end || text[at + 1] != 'i') continue;
      visit_stream::StreamItem item;
      // An item that cannot be read within its span is left out, and the walk goes on at the next
      // byte.
      if (!visit_stream::ReadStreamItem(text, static_cast<size_t>(at), static_cast<size_t>(span.end), item).ok())
        continue;
      const int group = item.Ordinal();
      // 41 and above: the collection fee and the pseudo-groups.
      if (group < 1 || group > 40) continue;
      uses.push_back({day, order++, group, inPart});
    }
  }
  // The text need not be in day order. The stable sort keeps uses of one day as they stand in the
  // text, so the first use found later is the earliest.
  std::stable_sort(uses.begin(), uses.end(), [](const GroupUse& a, const GroupUse& b) { return a.day < b.day; });
  return uses;
}

}  // namespace

std::vector<RepeatItemFirstUse> MonthsFirstRepeatUses(const ChartBuffers& chart, const char* text, int start,
                                                      int limit, int variant) {
  std::vector<RepeatItemFirstUse> firsts;
  std::vector<std::pair<int, RepeatPricing>> groups;
  for (const GroupUse& use : MonthsExaminationUses(text, start, limit)) {
    auto known = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == use.group; });
    if (known == groups.end()) {
      // Priced once for each group, however often the month uses it.
      groups.emplace_back(use.group, RepeatPricingOf(chart, FindPointer('i', use.group, chart.pointers), variant));
      known = groups.end() - 1;
    }
    // Taken after emplace_back, which may move the elements and leave an earlier reference
    // dangling.
    const RepeatPricing& repeat = known->second;
    if (!repeat.Applies()) continue;
    for (const std::string& item : repeat.items) {
      // An item shared by two groups is listed once, under the group that used it first.
      const bool seen =
          std::any_of(firsts.begin(), firsts.end(), [&](const RepeatItemFirstUse& f) { return f.item == item; });
      if (!seen) firsts.push_back({item, use.group, use.day, use.inPart});
    }
  }
  return firsts;
}

std::vector<std::string> RepeatItemsUsed(const ChartBuffers& chart, const char* text, int start, int limit,
                                         int variant) {
  std::vector<std::string> used;
  for (const RepeatItemFirstUse& first : MonthsFirstRepeatUses(chart, text, start, limit, variant))
    used.push_back(first.item);
  return used;
}

// Gives 1 when the month's first use falls to the given side, else 0. Both arrays are indexed by
// day, 1 to 31, so they need 32 entries. With month[3] = 2 and side[3] = 1 as the first day used,
// the answer is 1 for the part and 0 for the other side.
int MonthsFirstUses(const int* month, const int* side, bool sideIsPart) {
  if (!month || !side) return 0;
  for (int d = 1; d < 32; ++d) {
    if (month[d] == 0) continue;
    if (side[d] == 0) return 0;
    // Both sides that day: the part's use is the first.
    return side[d] >= month[d] || sideIsPart ? 1 : 0;
  }
  return 0;
}

std::string MarkWithoutItemText(const ChartBuffers& chart, int first, int variant) {
  std::string group;
  if (first >= 0 && first < kRecordLineCount) {
    group = std::string(LineText(chart.recordLines[first]));
    // For an all-blank line npos + 1 wraps to 0, and the whole text is erased.
    group.erase(group.find_last_not_of(' ') + 1);
  }
  // The table's first record names its file.
  const ItemTable& table = TableOfKind('i');
  std::string file = table.count > 0 && table.records ? std::string(table.records[0], strnlen(table.records[0], 30)) : "";
  // erase throws on a position past the end, so a name without a blank is given its own size
  // instead of npos.
  file.erase(std::min(file.find(' '), file.size()));
  if (file.empty()) file = "検査の表";
  // The item whose own lowering is what the stored uses were lowered by.
  std::string item;
  const long lowering = StoredLowering(chart, first);
  if (lowering > 0 && first >= 0 && first < kRecordLineCount) {
    int line = first;
    int matches = 0;
    for (; line < kRecordLineCount && chart.recordLines[line][0] != ' ' && chart.recordLines[line][0] != '\0'; ++line) {
      for (const std::string& word : ItemWords(LineText(chart.recordLines[line]))) {
        const int index = FindTableItem(word.c_str(), table, variant, 0);
        if (index <= 0) continue;
        const long points = ItemRecord::OfTable(table.Record(index)).Number(ItemRecord::kPointsColumn);
        // The last name matched is not counted again when it recurs directly.
        if (points - NinetyPercent(points) == lowering && word != item) {
          item = word;
          ++matches;
        }
      }
    }
    // Different prices can lose the same points: 106 to 115 all lose 11. With several candidates
    // none is named, and the general message is used.
    if (matches != 1) item.clear();
  }
  if (!item.empty())
    return "検査「" + group + "」は " + item + " を２回目以降９０％で記録していますが、" + file + " に " + item +
           " の t がありません。表を直してから作り直してください。";
  return "検査「" + group + "」は２回目以降を９０％で記録していますが、" + file +
         " にその項目の t がありません。表を直してから作り直してください。";
}
