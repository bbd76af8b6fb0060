// The pricing of one item of the record text into its section list: the
// group's points and times, the fee-table additions of injections, and the
// groups that the record asks to price again from the item tables (the
// first line of a treatment, operation or guidance group; the drugs,
// materials and films of a continuation group).
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "record/drug_points.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int64_t kTenMillionths = 10000000;  // of a yen, as the drug pricing sums

std::string_view LineText(const char* line) { return std::string_view(line, strnlen(line, kRecordLineWidth)); }

// A record line read by the item columns it keeps, every byte of it as it is.
ItemRecord LineItem(const char* line) { return ItemRecord(std::string_view(line, kRecordLineWidth)); }

// The number written from column 1 of a summary line.
int SummaryNumber(const char* line) {
  std::string_view text = LineText(line);
  size_t at = 1;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  long value = ReadDigits(text, at, 99999999);
  return static_cast<int>(negative ? -value : value);
}

// The summary line of the group whose lines begin at first: the first
// line from there that begins with a blank; -1 when none does.
int SummaryLine(const ChartBuffers& chart, int first) {
  for (int i = first; i >= 0 && i < kRecordLineCount; ++i)
    if (chart.recordLines[i][0] == ' ') return i;
  return -1;
}

// A number of a table record, in ten-thousandths; 0 when none.
int64_t RecordNumber(std::string_view text) { return std::max<int64_t>(0, DecimalTenThousandths(text)); }

// Ten-thousandths times ten-thousandths, as ten-millionths of a yen.
int64_t Product(int64_t priceTenThousandths, int64_t quantityTenThousandths) {
  __int128 p = static_cast<__int128>(priceTenThousandths) * quantityTenThousandths / 10;
  return static_cast<int64_t>(std::min<__int128>(p, INT64_C(1) << 60));
}

}  // namespace

void ReceiptEngine::PriceRecordEntry(SectionList& list) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  const char* text = chart.recordText;
  const char kind = static_cast<char>(s.CurrentKind);
  int pos = s.StreamPos;
  auto finish = [&](int at) {
    while (at < kRecordTextSize && text[at] != '#' && text[at] != '?' && text[at] != '!' && text[at] != 0x04 &&
           text[at] != kEofByte)
      ++at;
    s.StreamPos = at;
  };
  if (pos >= kRecordTextSize || text[pos] == '#') return;
  if (text[pos] == kind) {
    s.StreamPos = pos;
    PriceContinuation(list, kind);
    finish(s.StreamPos);
    return;
  }
  // The signed ordinal of the item.
  bool negative = text[pos] == '-';
  if (negative) ++pos;
  std::string_view rest(text + pos, static_cast<size_t>(kRecordTextSize - pos));
  size_t used = 0;
  const int n = static_cast<int>(ReadDigits(rest, used, 99999));
  pos += static_cast<int>(used);
  const int v = negative ? -n : n;

  if (kind == 'i' && n > 40) {
    if (n == kBloodCollectionEntry) {
      SectionEntry& entry = list[kBloodCollectionEntry];
      int at = pos;
      if (at < kRecordTextSize && text[at] == ':') ++at;
      std::string_view points(text + at, static_cast<size_t>(kRecordTextSize - at));
      size_t read = 0;
      entry.Points = static_cast<int>(ReadDigits(points, read, 99999999));
      entry.FirstLine = 0;
      entry.Times += 1;
      if (s.PublicPart != 0) s.PublicMarks[s.PublicPart > 0 ? 0 : 1][kMarkBloodCollection] = 1;
    }
    finish(pos);
    return;
  }
  if (n < 1 || n > kLastGroupEntry) {
    char line[96];
    std::snprintf(line, sizeof line, "#%c%d は区分の表に入らないので点数に数えません。", kind, v);
    Report(line);
    finish(pos);
    return;
  }
  SectionEntry& entry = list[n];
  const int first = FindPointer(kind, n, chart.pointers);
  const int summary = first < 0 ? -1 : SummaryLine(chart, first);
  if (first < 0 || summary < 0) {
    char line[96];
    std::snprintf(line, sizeof line, "#%c%d の記録行がないので点数に数えません。", kind, n);
    Report(line);
    finish(pos);
    return;
  }
  entry.FirstLine = first;
  const char* firstLine = chart.recordLines[first];

  // Treatments, operations and plain guidance are priced again from their
  // table: the table's points stand in the summary line unless the name
  // carries an annotation ("<") or a part ("/") of its own.
  if ((kind == 'o' || kind == 't' || (kind == 'a' && !std::strchr(firstLine, '.'))) &&
      !std::strstr(firstLine, "特例")) {
    std::string name(LineText(firstLine));
    if (kind != 'a' && kind != 'h') name = name.substr(0, name.find('<'));
    name = name.substr(0, name.find('/'));
    const int found = FindTableItem(name.c_str(), TableOfKind(kind), s.ElderlyRates, 0);
    // A group the table does not know (the guidance the fee computation
    // makes, an item dropped from the table) keeps the points it was
    // stored with.
    if (found > 0 && !std::strchr(firstLine, '<') && !std::strchr(firstLine, '/')) {
      const ItemRecord record = ItemRecord::OfTable(TableOfKind(kind).Record(found));
      const int64_t points = RecordNumber(record.NumberText(ItemRecord::kPointsColumn));
      WriteSummaryPoints(chart.recordLines[summary], static_cast<int>(points / 10000));
    }
  }
  if (kind == 'h') {
    for (int i = first; i < summary; ++i)
      if (LineItem(chart.recordLines[i]).Class() == 'j') s.Counters.HomeCareJLines += 1;
  }
  bool markW = false, markB = false;
  if (kind == 'm' || kind == 'v' || kind == 'q') {
    const ItemRecord line = LineItem(chart.recordLines[summary]);
    markW = line.HasMark('w');
    markB = line.HasMark('b');
    if (s.PublicPart != 0) {
      unsigned char* marks = s.PublicMarks[s.PublicPart > 0 ? 0 : 1];
      if (markW) marks[kMarkInjectionW] = 1;
      if (markB) marks[kMarkInjectionB] = 1;
    }
  }

  if (entry.UnitPoints == 0 && entry.Points == 0) {
    entry.UnitPoints = SummaryNumber(chart.recordLines[summary]);
    const int rates = s.ElderlyRates;
    switch (kind) {
      case 'm':
        entry.Points = FeePoints("JIM", rates);
        break;
      case 'v': {
        entry.Points = FeePoints("JIV", rates);
        const int month = s.Totals.TreatmentYearMonth;
        if (InfantAgeClass(ChartHeader(chart).BirthDate(), DateYmd{month / 100, month % 100, 28}) != 0)
          entry.Points += FeePoints("JVJ", rates);
        break;
      }
      case 'q':
      case 'x': {
        const int second = summary + 1 < kRecordLineCount ? SummaryLine(chart, summary + 1) : -1;
        entry.Points = second < 0 ? 0 : SummaryNumber(chart.recordLines[second]);
        break;
      }
      case 'h': {
        entry.Points = entry.UnitPoints;
        entry.UnitPoints = 0;
        // The home-care type: the digit in the last item line of the group.
        for (int i = summary - 1; i >= first; --i) {
          const char c = chart.recordLines[i][0];
          if (c == ' ' || c == '*') continue;
          const char type = LineItem(chart.recordLines[i]).Type();
          entry.UnitPoints = IsDigit(type) ? type - '0' : 0;
          break;
        }
        break;
      }
      case 'i':
      case 'o':
      case 't':
      case 'a':
        entry.Points = entry.UnitPoints;
        entry.UnitPoints = 0;
        break;
      default:  // the drugs keep their points a day in UnitPoints
        break;
    }
    if (kind == 'm' || kind == 'v' || kind == 'q') {
      if (markW) entry.Points += FeePoints("JMI", rates);
      if (markB) entry.Points += FeePoints("JMB", rates);
    }
  }

  // Times of the group; a reduced group counts its days apart. Every use
  // counts, inside a public-expense part or outside it: the claim divides
  // a group's uses between its payers by the days they fall on.
  if (v < 1) entry.Points += 1;
  else entry.Times += 1;

  if (pos < kRecordTextSize && text[pos] == '*') {
    ++pos;
    std::string_view days(text + pos, static_cast<size_t>(kRecordTextSize - pos));
    size_t read = 0;
    const int d = static_cast<int>(ReadDigits(days, read, 99999));
    pos += static_cast<int>(read);
    if (v > 0) entry.Times += d - 1;
    else if (v < 0) entry.Points += d - 1;
    int at = pos;
    while (at < kRecordTextSize && text[at] != ':' && text[at] != '#' && text[at] != '?' && text[at] != '!') ++at;
    if (at + 1 < kRecordTextSize && text[at] == ':' && text[at + 1] != '0' && IsDigit(text[at + 1])) {
      list[kSectionTotals].FirstLine += 1;
      if (kind == 's') s.Sections[SectionKind::Oral][kSectionTotals].FirstLine += 1;
    }
  }
  while (pos < kRecordTextSize && (text[pos] == ':' || text[pos] == ';' || text[pos] == '_' || text[pos] == '-' ||
                                   IsDigit(text[pos])))
    ++pos;
  s.StreamPos = pos;
  if (pos < kRecordTextSize && text[pos] == kind) PriceContinuation(list, kind);
  finish(s.StreamPos);
}

// The continuation groups at StreamPos ("t6;30" after a treatment): each
// priced from the item tables. Returns the points of the last one.
int ReceiptEngine::PriceContinuation(SectionList& list, char kind) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  const char* text = chart.recordText;
  int points = 0;
  int pos = s.StreamPos;
  while (pos < kRecordTextSize && text[pos] == kind) {
    ++pos;
    std::string_view rest(text + pos, static_cast<size_t>(kRecordTextSize - pos));
    size_t read = 0;
    const int m = static_cast<int>(ReadDigits(rest, read, 99999));
    pos += static_cast<int>(read);
    while (pos < kRecordTextSize && (text[pos] == ':' || text[pos] == ';' || text[pos] == '_' || text[pos] == '-' ||
                                     IsDigit(text[pos])))
      ++pos;
    s.StreamPos = pos;
    if (m < 1 || m > kLastGroupEntry) {
      char line[96];
      std::snprintf(line, sizeof line, "#%c%d は区分の表に入らないので点数に数えません。", kind, m);
      Report(line);
      continue;
    }
    const int first = FindPointer(kind, m, chart.pointers);
    if (first < 0) {
      char line[96];
      std::snprintf(line, sizeof line, "#%c%d の記録行がないので点数に数えません。", kind, m);
      Report(line);
      continue;
    }
    int summary = -1;
    points = PriceGroupLines(kind, first, &summary);
    if (points < 0 || summary < 0) continue;  // an item in no table: the group is left out
    WriteSummaryPoints(chart.recordLines[summary], points);
    if (points > 0) {
      SectionEntry& entry = list[m];
      entry.FirstLine = first;
      entry.UnitPoints = -points;
      entry.Times += 1;
    }
  }
  return points;
}

// The points of the continuation group whose lines begin at first, from
// the prices of its items; -1 when an item is in neither of the kind's
// tables.
int ReceiptEngine::PriceGroupLines(char kind, int first, int* summaryLine) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  int64_t drugs = 0;      // ten-millionths of a yen
  int64_t materials = 0;  // ten-millionths of a yen
  int films = 0;
  int line = first;
  for (; line < kRecordLineCount; ++line) {
    std::string_view item = LineText(chart.recordLines[line]);
    if (item.empty() || item[0] == ' ') break;
    if (item[0] == '*') continue;
    const size_t blank = item.find(' ');
    std::string name(item.substr(0, blank));
    const bool oxygen = name.find("酸素") != std::string::npos;
    // The quantity: the number after the blanks behind the name (an oxygen
    // line carries its price there first). None for a film named alone.
    int64_t quantity = -1;
    if (blank != std::string_view::npos) {
      size_t at = item.find_first_not_of(' ', blank);
      if (oxygen && at != std::string_view::npos) {
        size_t next = item.find(' ', at);
        at = next == std::string_view::npos ? next : item.find_first_not_of(' ', next);
      }
      if (at != std::string_view::npos) quantity = DecimalTenThousandths(item.substr(at));
    }
    char record[kItemRecordWidth];
    if (!FindPricedRecord(kind, name, record)) return -1;
    const ItemRecord columns = ItemRecord::OfTable(record);
    if (kind == 'x' && quantity < 0) {
      const int64_t count = RecordNumber(columns.NumberText(ItemRecord::kPriceColumn));
      films += static_cast<int>(std::min<int64_t>(count / 10000, 9999));
      continue;
    }
    quantity = std::max<int64_t>(quantity, 0);
    if (columns.PricedApart()) {
      // A drug with a price cap: at most ten yen times its cap number.
      const int64_t cap = static_cast<int64_t>(columns.CapDigit()) * 10 * kTenMillionths;
      drugs += std::min(Product(RecordNumber(columns.PriceText()), quantity), cap);
    } else if (IsDigit(columns.Class())) {
      materials += Product(RecordNumber(columns.NumberText(ItemRecord::kPointsColumn)), quantity);
    } else {
      const int64_t yen = Product(RecordNumber(columns.PriceText()), quantity);
      // Oxygen is priced at 1.3 times.
      drugs += oxygen ? yen * 13 / 10 : yen;
    }
  }
  *summaryLine = line < kRecordLineCount ? line : -1;
  return DrugGroupPoints(drugs, materials) + films;
}

// The record of an item of the kind, copied into record: from the kind's
// table, else from its other file (".sub"), the tables switched back after.
bool ReceiptEngine::FindPricedRecord(char kind, const std::string& name, char (&record)[kItemRecordWidth]) {
  const int rates = state_.ElderlyRates;
  int found = FindTableItem(name.c_str(), TableOfKind(kind), rates, 0);
  if (found > 0) {
    std::memcpy(record, TableOfKind(kind).Record(found), sizeof record);
    return true;
  }
  const int switched = SwitchTableVariant(host_.Owner(), kind);
  if (switched < 0) {
    Report("表が読めなくなりました。");
    return false;
  }
  found = switched == 1 ? FindTableItem(name.c_str(), TableOfKind(kind), rates, 0) : -1;
  if (found > 0) std::memcpy(record, TableOfKind(kind).Record(found), sizeof record);
  // The other pricings read the kind's own table.
  if (switched == 1 && SwitchTableVariant(host_.Owner(), kind) < 0) Report("表が読めなくなりました。");
  if (found > 0) return true;
  Report(name + " はどの表にもないので点数に数えません。");
  return false;
}
