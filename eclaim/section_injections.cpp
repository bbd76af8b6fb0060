// The injection sections: intramuscular "m" (31), intravenous "v" (32) and
// other injections "q" (33). Each group of the month gives its technique
// line with its additions, its drugs (IY) and materials (TO), and the
// comments of its "*" lines. A group's record lines run from its first line
// to its summary line (the first line that begins with a blank); for "q"
// the technique stands on the line after the summary.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "eclaim/section_drugs_comments.h"
#include "eclaim/section_fee.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"
#include "record/drug_points.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view LineText(const char* line) { return std::string_view(line, strnlen(line, kRecordLineWidth)); }

// The number from column 1 of a summary line.
long SummaryNumber(const char* line) {
  const std::string_view text = LineText(line);
  size_t at = 1;
  while (at < text.size() && text[at] == ' ') ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const long value = ReadDigits(text, at, 99999999);
  return negative ? -value : value;
}

// A number of a table record from a column, leading blanks skipped, in
// hundredths (a price of 12.30 yen is 1230).
long RecordHundredths(const char* record, size_t column) {
  const std::string_view text = ItemRecord::OfTable(record).Tail(column);
  const size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  const int64_t tenThousandths = DecimalTenThousandths(text.substr(at));
  return tenThousandths < 0 ? 0 : static_cast<long>(tenThousandths / 100);
}

// One item line of a group, looked up in the kind's table.
struct GroupItem {
  int record = 0;
  long quantity = 0;  // thousandths
  bool material = false;
};

// The quantity after an item's name, in thousandths ("1.5" is 1500).
long QuantityAfterName(std::string_view text) {
  size_t at = text.find(' ');
  if (at == std::string_view::npos) return 0;
  at = text.find_first_not_of(' ', at);
  if (at == std::string_view::npos) return 0;
  const int64_t tenThousandths = DecimalTenThousandths(text.substr(at));
  return tenThousandths < 0 ? 0 : static_cast<long>(tenThousandths / 10);
}

long ClaimCodeOf(const ItemTable& table, int record) { return std::atol(table.ClaimCode(record)); }

// Points of a yen amount in hundredths, a point for every 10 yen. A drug
// rounds up above the half (its running sum is priced so); a material from
// the half.
long DrugPoints(long yenHundredths) { return yenHundredths / 1000 + (yenHundredths % 1000 > 500 ? 1 : 0); }
long MaterialPoints(long yenHundredths) { return yenHundredths / 1000 + (yenHundredths % 1000 >= 500 ? 1 : 0); }

class InjectionWriter {
public:
  InjectionWriter(ClaimWriter& w, char kind) : w_(w), s_(w.State()), kind_(kind) {}

  int Run() {
    const char entry = w_.BurdenClass;
    w_.ClaimLineTable.clear();
    if (!AnyTimes()) return 0;
    std::vector<CollectedItem> items;
    w_.CollectItems(kind_, items);
    for (const CollectedItem& item : items) {
      if (item.id.empty() || item.id[0] == ' ') continue;
      w_.BurdenClass = item.burden;
      if (WriteGroup(item) != 0) {
        // The section is not written: its lines stay out of the file, the
        // item is named there, and the run ends with its ".err" copy.
        return w_.DropSection(entry);
      }
    }
    return w_.EndSection(entry);
  }

private:
  int Section() const { return kind_ == 'm' ? 31 : kind_ == 'v' ? 32 : 33; }

  bool AnyTimes() const {
    SectionKind section;
    if (!SectionOfLetter(kind_, section)) return false;
    const SectionList& list = s_.Sections[section];
    for (int i = 0; i < kSectionEntries; ++i)
      if (list[i].Times != 0) return true;
    return false;
  }

  int WriteGroup(const CollectedItem& item) {
    const ChartBuffers& chart = s_.Chart;
    const int group = std::atoi(item.id.c_str());
    const int n = item.count;
    const int first = FindPointer(kind_, group, chart.pointers);
    int summary = -1;
    for (int i = first; i >= 0 && i < kRecordLineCount; ++i)
      if (chart.recordLines[i][0] == ' ') {
        summary = i;
        break;
      }
    if (first < 0 || summary < 0) {
      // The record lines of the group are gone: nothing can be claimed for
      // it, and the file says which.
      w_.WriteMissingNote(std::string(1, kind_) + item.id);
      return 0;
    }
    days_ = w_.GroupLineDays(kind_, group);

    // The technique and its additions.
    bool lineOpen = false;  // a technique line the additions carry on
    if (kind_ == 'q') {
      const int line = summary + 1;
      const std::string_view text = line < kRecordLineCount ? LineText(chart.recordLines[line]) : std::string_view();
      if (!text.empty() && text[0] == '*') return 0;  // a comment there: the group claims nothing
      if (text.empty() || text[0] != '[') {
        const std::string word(text.substr(0, text.find(' ')));
        lineOpen = WriteSpecialTechnique(word.empty() ? std::string(1, kind_) + item.id : word, line, n);
      }
    } else {
      const SectionFee fee = LookUpSectionFee(w_, kind_ == 'v' ? "JIV" : "JIM");
      if (fee.found) {
        w_.AppendDetail(DetailLineOf(Section(), fee.code, 0, fee.points, n, kMergeNone, days_));
        w_.jsum += n * fee.points;
        lineOpen = true;
      }
      if (kind_ == 'v' && lineOpen && Infant()) AddAddition("JVJ", n, lineOpen);
    }
    // The marks where the receipt reads them, so both claim the same.
    const char* summaryLine = chart.recordLines[summary];
    auto marked = [&](char mark) { return ItemRecord(std::string_view(summaryLine, kRecordLineWidth)).HasMark(mark); };
    if (marked('w')) AddAddition("JMI", n, lineOpen);
    if (marked('b')) AddAddition("JMB", n, lineOpen);

    std::vector<std::string> comments;
    if (WriteItems(first, summary, n, lineOpen, comments) != 0) return -1;
    WriteDrugComments(w_, comments, kMaxInjectionComments);
    return 0;
  }

  // The infant's addition of an intravenous injection, as the receipt
  // prices it: by the age on the 28th of the month.
  bool Infant() const {
    const int month = s_.Totals.TreatmentYearMonth;
    return InfantAgeClass(ChartHeader(s_.Chart).BirthDate(), DateYmd{month / 100, month % 100, 28}) != 0;
  }

  // An addition carries the points of the lines before it and keeps the
  // group's count (the count of a line is the group's times, never a sum
  // of its lines'). Without a technique line it opens a line of its own,
  // so it never takes the points of another group.
  void AddAddition(const char* code, int n, bool& lineOpen) {
    const SectionFee fee = LookUpSectionFee(w_, code);
    if (!fee.found) return;
    w_.AppendDetail(
        DetailLineOf(Section(), fee.code, 0, fee.points, n, lineOpen ? kMergeCarryPoints : kMergeNone, days_));
    w_.jsum += n * fee.points;
    lineOpen = true;
  }

  // The special injection named on the line after the summary: its points
  // and code from the table. An infant's addition, which the record writes
  // on the next line, is claimed as the line that ends the technique.
  bool WriteSpecialTechnique(const std::string& word, int line, int n) {
    const ItemTable& table = TableOfKind('q');
    const int found = word.empty() ? -1 : FindTableItem(word.c_str(), table, s_.ElderlyRates, 0);
    if (found <= 0) {
      w_.WriteMissingNote(word);
      return false;
    }
    long points = RecordHundredths(table.Record(found), ItemRecord::kPointsColumn) / 100;
    w_.AppendDetail(DetailLineOf(Section(), ClaimCodeOf(table, found), 0, points, n, kMergeNone, days_));
    const char* text = s_.Chart.recordLines[line];
    const bool addition = ItemRecord(LineText(text)).At(ItemRecord::kTypeColumn) == 'j' &&
                          line + 1 < kRecordLineCount &&
                          s_.Chart.recordLines[line + 1][0] != ' ' && s_.Chart.recordLines[line + 1][0] != '\0' &&
                          found + 1 < table.count - 1;
    if (addition) {
      points += RecordHundredths(table.Record(found + 1), ItemRecord::kPointsColumn) / 100;
      w_.AppendDetail(DetailLineOf(0, ClaimCodeOf(table, found + 1), 0, points, n, kMergeGroupEnd, days_));
    }
    w_.jsum += n * points;
    return true;
  }

  // The drugs and materials of the group, and its comments kept for later.
  // Without a line of the group before them ("[" for no technique, or a
  // technique the tables lack) the first opens the section.
  int WriteItems(int first, int summary, int n, bool lineOpen, std::vector<std::string>& comments) {
    const ChartBuffers& chart = s_.Chart;
    const ItemTable& table = TableOfKind(kind_);
    std::vector<GroupItem> drugs, materials;
    for (int i = first; i < summary; ++i) {
      const std::string_view text = LineText(chart.recordLines[i]);
      if (!text.empty() && text[0] == '*') {
        comments.emplace_back(text.substr(1));
        continue;
      }
      const std::string name(text.substr(0, text.find(' ')));
      const int record = name.empty() ? -1 : FindTableItem(name.c_str(), table, s_.ElderlyRates, 0);
      if (record <= 0) {
        w_.WriteMissingNote(name);
        return -1;
      }
      const char type = ItemRecord::OfTable(table.Record(record)).At(ItemRecord::kClassColumn);
      GroupItem item{record, QuantityAfterName(text), type == 's' || (type >= '0' && type <= '9')};
      (item.material ? materials : drugs).push_back(item);
    }
    const long p = SummaryNumber(chart.recordLines[summary]);
    // With both kinds each line carries its kind's running total, drugs
    // first: the last line of each kind then holds that kind's points.
    const bool running = drugs.empty() == materials.empty();
    long drugSum = 0, drugPoints = 0, materialPoints = 0;
    bool anyLine = false;
    for (const GroupItem& item : drugs) {
      drugSum += item.quantity / 100 * RecordHundredths(table.Record(item.record), ItemRecord::kPointsColumn) / 10;
      drugPoints = DrugPoints(drugSum);
      DetailLine line = DetailLineOf(Section(), ClaimCodeOf(table, item.record), 0, running ? drugPoints : p, n,
                                     anyLine ? kMergeGroupEnd : lineOpen ? kMergeSameSection : kMergeNone, days_);
      line.tag = "IY";
      line.quantity = item.quantity;
      w_.AppendDetail(line);
      anyLine = true;
    }
    bool materialBefore = false;
    for (const GroupItem& item : materials) {
      const char* record = table.Record(item.record);
      materialPoints += MaterialPoints(item.quantity * RecordHundredths(record, ItemRecord::kPointsColumn) / 1000);
      DetailLine line = DetailLineOf(Section(), ClaimCodeOf(table, item.record), 0, running ? materialPoints : p, n,
                                     materialBefore ? kMergeGroupEnd : anyLine ? kMergeSameSection : kMergeNone, days_);
      line.tag = "TO";
      line.quantity = item.quantity;
      const ItemRecord view = ItemRecord::OfTable(record);
      if (view.At(ItemRecord::kClassColumn) != 's') {
        size_t at = ItemRecord::kClassColumn;
        line.unitCode = static_cast<int>(ReadDigits(view.Text(0, ItemRecord::kValueEnd), at, 999));
        line.toText2 = FullWidthName(record);
      }
      w_.AppendDetail(line);
      materialBefore = anyLine = true;
    }
    if (!drugs.empty() && !materials.empty() && drugPoints + materialPoints != p) {
      TellPointSplitMismatch(w_, p, materialPoints, drugPoints);
    }
    w_.jsum += n * p;
    return 0;
  }

  static std::string FullWidthName(const char* record) {
    char name[kItemRecordWidth * 2 + 1];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(strnlen(record, kItemRecordWidth - 1)), record);
    const size_t blank = std::strcspn(name, " ");
    name[blank] = '\0';
    std::string text = name;
    if (ToFullWidth(name, sizeof name) == 0) text = name;
    return text;
  }

  ClaimWriter& w_;
  const ReceiptState& s_;
  const char kind_;
  LineDays days_;
};

}  // namespace

int WriteInjectionSection(ClaimWriter& writer, char kind) {
  if (kind != 'm' && kind != 'v' && kind != 'q') return 0;
  return InjectionWriter(writer, kind).Run();
}
