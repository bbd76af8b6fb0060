/*
 * Prices drug groups in whole-number arithmetic and turns the yen sums into points.
 * ComputeItemPoints walks a group's lines up to its summary line, looks up the items and adds
 * price times quantity. CountVisitDrugs runs it over a visit and keeps the counts that
 * OralDrugKinds and HasLongTermOralGroup read, so the survey has to come before them.
 * ApplyMultiDrugReduction prices the oral groups again and rewrites the record text, which can
 * move the end of the visit.
 */
#include "record/drug_points.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int64_t kTenMillionths = 10000000;
constexpr int64_t kSumCap = INT64_C(1) << 60;  // far above any real sum; no overflow on damaged tables
constexpr int kLongTermDays = 27;

std::string_view LineText(const char* line, size_t width) { return std::string_view(line, strnlen(line, width)); }

// The quantity of an item line: the number after its first blank (further
// blanks and the "(" of a stored oxygen line skipped).
int64_t QuantityOf(std::string_view line) {
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return 0;
  size_t at = line.find_first_not_of(" (", blank);
  if (at == std::string_view::npos) return 0;
  return std::max<int64_t>(0, DecimalTenThousandths(line.substr(at)));
}

// A table record in memory holds its name up to a NUL at the name's first
// blank; the columns after it keep their bytes. The number from a column, up
// to the next blank, in ten-thousandths.
int64_t NumberAt(const char* record, int column) {
  const char* from = record + column;
  std::string_view text(from, strnlen(from, static_cast<size_t>(kItemRecordWidth - column)));
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  return std::max<int64_t>(0, DecimalTenThousandths(text.substr(at)));
}

char TypeLetter(const char* record) { return ItemRecord::OfTable(record).At(ItemRecord::kTypeColumn); }

// The record of an item in the kind's table; when it is in neither of the
// kind's files, -1 (the look-up's message is shown then).
int FindItem(TWindow* owner, DrugPricing& state, char kind, const char* name) {
  // The flag tells of the latest look-up only: a hit at the first try sets it back to 0. After a
  // miss the table may be switched, so an index found earlier must not be used after this call.
  int found = FindTableItem(name, TableOfKind(kind), state.lateElderly, 0);
  if (found >= 0) {
    state.tableVariantSwitched = 0;
    return found;
  }
  state.tableVariantSwitched = SwitchTableVariant(owner, kind) == 1 ? 1 : 0;
  return FindTableItem(name, TableOfKind(kind), state.lateElderly, 1);
}

}  // namespace

// With 105 points " 12b" becomes " 105b". The line must have room for kRecordLineWidth bytes; a
// longer result is cut at its end.
void WriteSummaryPoints(char* line, int points) {
  std::string_view text = LineText(line, kRecordLineWidth);
  size_t at = 1;
  while (at < text.size() && IsDigit(text[at])) ++at;
  std::string rest(at < text.size() ? text.substr(at) : std::string_view());
  char out[kRecordLineWidth];
  std::snprintf(out, sizeof out, " %d%s", points, rest.c_str());
  std::memcpy(line, out, std::strlen(out) + 1);
}

// 25.00 yen leave 1000 hundredths above 15 yen and give 2 points; 25.01 yen leave 1001, which the
// added 999 rounds up to 2 steps, and give 3. The cap keeps the result within an int.
int PointsOfYen(int64_t sumTenMillionths) {
  int64_t d = sumTenMillionths / (kTenMillionths / 100) - 1500;  // hundredths of a yen above 15 yen
  if (d <= 0) return 1;
  int64_t more = (d + 999) / 1000;
  return static_cast<int>(std::min<int64_t>(1 + more, 999999999));
}

// With 12 yen main and 24 yen separate, the main sum gives 1 point, 1000 of the 2400 hundredths
// fall into it, and the other 1400 round to 1 more: 2 points. With 20 yen main nothing is taken
// off, and 2 + 2 gives 4.
int DrugGroupPoints(int64_t mainTenMillionths, int64_t separateTenMillionths) {
  int points = PointsOfYen(mainTenMillionths);
  if (separateTenMillionths == 0) return points;
  int64_t m = separateTenMillionths / (kTenMillionths / 100) - (points == 1 ? 1000 : 0);  // hundredths of a yen
  // Integer division cuts toward zero, so without this exit 499 would give (499 - 500) / 1000 + 1
  // = 1, a point that is not due.
  if (m < 500) return points;
  return static_cast<int>(std::min<int64_t>(points + (m - 500) / 1000 + 1, 999999999));
}

// "4.06" times "1.5" is 406 * 15000 * 10 = 60900000, or 6.09 yen. The product is formed in 128
// bits and capped before it is narrowed to 64.
int64_t PriceTimesQuantity(std::string_view price, std::string_view quantity) {
  int64_t p = DecimalTenThousandths(price);
  int64_t q = DecimalTenThousandths(quantity);
  if (p < 0 || q < 0) return 0;
  // Hundredths of a yen times ten-thousandths of a unit are millionths of a
  // yen; times 10 ten-millionths.
  __int128 product = static_cast<__int128>(p / 100) * q * 10;
  return static_cast<int64_t>(std::min<__int128>(kSumCap, product));
}

// "4.06" reads as whole 4 and fraction 6 at two places, padded to 600: 40600. Reading stops at the
// first character that does not fit, so "1.5T" gives 15000, while ".5" gives -1.
int64_t DecimalTenThousandths(std::string_view text) {
  if (text.empty() || !IsDigit(text[0])) return -1;
  int64_t whole = 0;
  size_t i = 0;
  // The cap leaves room for the later times 10000, however many digits the text has.
  for (; i < text.size() && IsDigit(text[i]); ++i) whole = std::min<int64_t>(whole * 10 + (text[i] - '0'), INT64_C(99999999999));
  int64_t fraction = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      if (places < 4) {
        fraction = fraction * 10 + (text[i] - '0');
        ++places;
      }
    }
  }
  for (; places < 4; ++places) fraction *= 10;
  return whole * 10000 + fraction;
}

// Relies on currentKind and the flags that ComputeItemPoints resets for each group. In kind 'c'
// each item counts, whatever its type; in the others, three items of type "g" count as one kind.
void DrugPricing::CountTechnique(char typeLetter) {
  if (currentKind == 'c') {
    ++techniqueKinds;
  } else if (typeLetter == 'g') {
    if (!countedG) ++techniqueKinds;
    countedG = true;
  } else if (typeLetter == 'm') {
    if (!countedM) ++techniqueKinds;
    countedM = true;
  } else {
    ++techniqueKinds;
  }
}

// techniqueKinds is the group's count only with countKinds; without it the call leaves 0 or 1
// there. externalOverLimit is not reset here and adds up over calls, whatever countKinds is.
int DrugPricing::ComputeItemPoints(TWindow* owner, ChartBuffers& chart, char kind, int n, bool countKinds) {
  currentKind = kind;
  techniqueKinds = 0;
  countedG = countedM = false;
  int first = FindPointer(kind, n, chart.pointers);
  if (first < 0) return -1;
  int64_t sum = 0;  // ten-millionths of a yen
  int extra = 0;
  int line = first;
  for (; line < kRecordLineCount; ++line) {
    std::string_view text = LineText(chart.recordLines[line], kRecordLineWidth);
    if (text.empty() || text[0] == ' ') break;  // the summary line
    if (text[0] == '*') continue;              // a comment
    std::string name(text.substr(0, text.find(' ')));
    int found = FindItem(owner, *this, kind, name.c_str());
    if (found < 0) return -1;
    // Fetch the record only after FindItem, which may have switched the kind's table.
    const char* record = TableOfKind(kind).Record(found);
    char type = TypeLetter(record);
    // Such an item carries points instead of yen: they are added after the conversion, and it has
    // no part in the sum or the kinds. A second one replaces the first one's points.
    if (kind == 'x' && type == 'z') {
      extra = static_cast<int>(std::min<int64_t>(NumberAt(record, ItemRecord::kPointsColumn) / 10000, 999999));
      continue;
    }
    int64_t quantity = QuantityOf(text);
    if (kind == 'c' && IsDigit(ItemRecord::OfTable(record).At(ItemRecord::kThresholdColumn)) &&
        quantity >= NumberAt(record, ItemRecord::kThresholdColumn)) {
      ++externalOverLimit;
    }
    if (countKinds) CountTechnique(type);
    int64_t price = NumberAt(record, ItemRecord::kPriceColumn);  // ten-thousandths of a yen
    bool oxygen = LineText(record, kItemRecordWidth).find("酸素") != std::string_view::npos;
    // Hundredths of a yen times ten-thousandths of a unit are millionths of
    // a yen; times 10 (13 for oxygen, priced at 1.3 times) ten-millionths.
    __int128 product = static_cast<__int128>(price / 100) * quantity * (oxygen ? 13 : 10);
    sum = static_cast<int64_t>(std::min<__int128>(kSumCap, sum + std::min<__int128>(kSumCap, product)));
  }
  int points = PointsOfYen(sum) + extra;
  if (countKinds && line < kRecordLineCount) WriteSummaryPoints(chart.recordLines[line], points);
  if (ConstPoints("JEF", lateElderly) >= points) techniqueKinds = 1;  // a cheap group is one kind
  return points;
}

void DrugPricing::CountVisitDrugs(TWindow* owner, ChartBuffers& chart, int start, int end) {
  for (OralGroup& g : oralGroups) g = OralGroup();
  oralGroupCount = 0;
  asNeededKinds = externalKinds = 0;
  size_t stop = static_cast<size_t>(std::clamp(end, 0, kRecordTextSize));
  for (size_t at = static_cast<size_t>(std::max(start, 0)); at < stop; ++at) {
    if (chart.recordText[at] != '#') continue;
    visit_stream::StreamItem item;
    if (!visit_stream::ReadStreamItem(chart.recordText, at, stop, item).ok()) continue;
    char kind = item.kind;
    if ((kind != 'p' && kind != 's' && kind != 'c') || item.Ordinal() < 0) continue;
    ComputeItemPoints(owner, chart, kind, item.Ordinal(), true);
    if (kind == 's') {
      asNeededKinds += techniqueKinds;
    } else if (kind == 'c') {
      externalKinds += techniqueKinds;
    } else if (oralGroupCount < kOralGroupCapacity - 1) {
      // One entry of the array stays free, so groups beyond 39 are priced but not listed.
      int days = static_cast<int>(std::max<long>(0, item.Days()));
      int place = 0;
      while (place < oralGroupCount && oralGroups[place].days <= days) ++place;
      // Makes room at place: with 7, 14 and 28 days listed, a new group of 14 days goes to index
      // 2.
      std::copy_backward(oralGroups + place, oralGroups + oralGroupCount, oralGroups + oralGroupCount + 1);
      oralGroups[place] = OralGroup{techniqueKinds, days};
      ++oralGroupCount;
    }
  }
}

int DrugPricing::OralDrugKinds() const {
  int kinds = 0;
  for (int i = 0; i < oralGroupCount; ++i) kinds += oralGroups[i].kinds;
  return kinds;
}

bool DrugPricing::HasLongTermOralGroup() const {
  // The survey sorts by days, so the last group is the longest; 28 days is the first length that
  // counts.
  return oralGroupCount > 0 && oralGroups[oralGroupCount - 1].days > kLongTermDays;
}

// Builds the new text in out and copies it back only at the end, so a return of -1 leaves the
// record text as it was. visitStart must lie within the text, being also the lower bound for
// visitEnd. 12 points for 7 days and 20 for 14 make 84 + 280 = 364; 90 % is 327.6, stored as 328.
int DrugPricing::ApplyMultiDrugReduction(TWindow* owner, ChartBuffers& chart, int visitStart, int visitEnd) {
  size_t from = static_cast<size_t>(std::clamp(visitStart, 0, kRecordTextSize - 1));
  size_t to = static_cast<size_t>(std::clamp(visitEnd, visitStart, kRecordTextSize - 1));
  std::string out(chart.recordText, from);
  size_t lastOral = std::string::npos;
  long total = 0;
  for (size_t at = from; at < to;) {
    if (chart.recordText[at] != '#') {
      out.push_back(chart.recordText[at++]);
      continue;
    }
    visit_stream::StreamItem item;
    bool read = visit_stream::ReadStreamItem(chart.recordText, at, to, item).ok();
    // A "#" that cannot be read is copied as a single byte, so the loop still moves on.
    size_t length = read && item.length > 0 ? item.length : 1;
    if (!read || item.kind != 'p' || item.groups.empty() || item.Ordinal() < 0) {
      out.append(chart.recordText + at, length);
      at += length;
      continue;
    }
    // The group's own points times its days, before the rewrite.
    long days = std::max<long>(1, item.Days());
    int points = ComputeItemPoints(owner, chart, 'p', item.Ordinal(), false);
    total += std::max(points, 0) * days;
    visit_stream::GroupReference& group = item.groups.front();
    group.reduced = true;
    for (visit_stream::StreamNumber& number : group.numbers) {
      if (number.separator == ';') {
        number.value = 0;
        number.digits = 1;
      }
    }
    // The position counts in out, since a rewritten item can differ in length from its source.
    lastOral = out.size();
    if (!visit_stream::AppendStreamItem(item, out)) return -1;
    at += length;
  }
  if (lastOral != std::string::npos) {
    // The last oral item carries the whole reduced amount.
    visit_stream::StreamItem last;
    std::string tail = out.substr(lastOral);
    tail.push_back(visit_stream::kEofByte);
    if (!visit_stream::ReadStreamItem(tail.data(), 0, tail.size() - 1, last).ok()) return -1;
    long reduced = total * 9 / 10 + ((total * 9) % 10 >= 5 ? 1 : 0);
    for (visit_stream::StreamNumber& number : last.groups.front().numbers) {
      if (number.separator == ';') {
        number.value = reduced;
        number.digits = static_cast<int>(std::to_string(reduced).size());
      }
    }
    // Saved before resize cuts it off; last.length is still the item's length as read, before the
    // new amount.
    std::string rest = out.substr(lastOral + last.length);
    out.resize(lastOral);
    if (!visit_stream::AppendStreamItem(last, out)) return -1;
    out += rest;
  }
  // Two bytes are kept for the closing marks. What stood after visitEnd is not carried over, so
  // the caller goes on from the returned end.
  if (out.size() + 2 > static_cast<size_t>(kRecordTextSize)) return -1;
  std::memcpy(chart.recordText, out.data(), out.size());
  chart.recordText[out.size()] = visit_stream::kEndMarker;
  chart.recordText[out.size() + 1] = visit_stream::kEofByte;
  return static_cast<int>(out.size());
}
