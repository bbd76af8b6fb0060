#include "record/repeat_pricing.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

std::string_view LineText(const char* line) { return std::string_view(line, strnlen(line, kRecordLineWidth)); }

}  // namespace

long NinetyPercent(long points) { return (points * 9 + 5) / 10; }

bool IsRepeatPricedRecord(const char* record) {
  return record && ItemRecord::OfTable(record).Class() == 't';
}

RepeatPricing RepeatPricingOf(const ChartBuffers& chart, int first, int variant) {
  RepeatPricing pricing;
  if (first < 0 || first >= kRecordLineCount) return pricing;
  int line = first;
  while (line < kRecordLineCount && chart.recordLines[line][0] != ' ' && chart.recordLines[line][0] != '\0') ++line;
  // A group without its summary line is priced as it stands.
  if (line >= kRecordLineCount || chart.recordLines[line][0] != ' ') return pricing;
  pricing.marked = LineText(chart.recordLines[line]).find('t') != std::string_view::npos;
  if (!pricing.marked) return pricing;

  const ItemTable& table = TableOfKind('i');
  for (int at = first; at < line; ++at) {
    const std::string_view text = LineText(chart.recordLines[at]);
    if (text.empty() || text[0] == '*') continue;
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '/')) ++i;
      size_t end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '/') ++end;
      const std::string word(text.substr(i, end - i));
      i = end;
      // "(2回)" after a multiplied item is its count, not an item.
      if (word.empty() || (word[0] == '(' && word.size() > 1 && IsDigit(word[1]))) continue;
      const int index = FindTableItem(word.c_str(), table, variant, 0);
      if (index <= 0 || !IsRepeatPricedRecord(table.Record(index))) continue;
      const long points = ItemRecord::OfTable(table.Record(index)).Number(ItemRecord::kPointsColumn);
      pricing.items.push_back(word);
      pricing.points.push_back(points);
      pricing.lowering += points - NinetyPercent(points);
    }
  }
  return pricing;
}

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

std::string MarkWithoutItemText(const ChartBuffers& chart, int first) {
  std::string group;
  if (first >= 0 && first < kRecordLineCount) {
    group = std::string(LineText(chart.recordLines[first]));
    group.erase(group.find_last_not_of(' ') + 1);
  }
  // The table's first record names its file.
  const ItemTable& table = TableOfKind('i');
  std::string file = table.count > 0 && table.records ? std::string(table.records[0], strnlen(table.records[0], 30)) : "";
  file.erase(std::min(file.find(' '), file.size()));
  if (file.empty()) file = "検査の表";
  return "検査「" + group + "」は２回目以降を９０％で記録していますが、" + file +
         " にその項目の t がありません。表を直してから作り直してください。";
}
