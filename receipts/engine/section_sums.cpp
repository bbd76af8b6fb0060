// The totals of a section list, and the package fees that take whole
// sections (or single groups) into their own points.
#include "core/item_record.h"
#include "receipts/engine/receipt_engine.h"

#include "receipts/engine/package_fee.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool Includes(const char* kinds, char kind) { return kind != 0 && kinds && std::strchr(kinds, kind); }

// Whether a guidance group is a package fee itself: the package takes the
// other fees into these points, so it never takes them away.
bool IsPackageFeeGroup(const char* firstLine) {
  std::string_view line(firstLine, ::strnlen(firstLine, kRecordLineWidth));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return PackageFeeRecord(line, -1) >= 0;
}

}  // namespace

namespace {

// The fee table's record of a code, looked up without a word: a clinic's
// table need not hold every package fee.
int QuietFeeRecord(const char* code) {
  const ItemTable& table = TableOfKind('u');
  const size_t length = std::strlen(code);
  for (int i = 1; i < table.count; ++i) {
    const char* record = table.Record(i);
    if (std::strncmp(record, code, length) == 0 && (record[length] == ' ' || record[length] == '\0')) return i;
  }
  return -1;
}

std::string NameOfRecord(int index, size_t codeLength) {
  const std::string_view text(TableOfKind('u').Record(index), kItemRecordWidth - 1);
  size_t at = codeLength;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\0')) ++at;
  size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != '\0') ++end;
  return std::string(text.substr(at, end - at));
}

}  // namespace

int PackageFeeRecord(std::string_view name, long points) {
  if (name.empty()) return -1;
  int found = -1;
  for (const char* code : {"JCKF", "JCKR", "JSCR"}) {
    const int index = QuietFeeRecord(code);
    if (index < 0 || NameOfRecord(index, std::strlen(code)) != name) continue;
    if (found < 0) found = index;
    if (ItemRecord::OfTable(TableOfKind('u').Record(index)).Number(ItemRecord::kFeePointsColumn) == points) return index;
  }
  return found;
}

void ReceiptEngine::ApplyPackageExclusion(SectionList& list, char kind) {
  ReceiptState& s = state_;
  const char package = s.Totals.PackageKind;
  const char mark = s.Totals.PackageMark;
  if (!((package != 0 && package != '2' && package != '0') || mark != 0)) return;

  const char* included = nullptr;
  if (package & 1) {
    // The infant package takes the fees of treatment, drugs, injections,
    // examinations and imaging, and the revisit additions it includes.
    included = "toepscmvqixbBw";
    MonthCounters& c = s.Counters;
    for (int d : {1, 5, 6, 7, 8, 9}) c.RevisitDigitCount[d] = 0;
    for (int d : {2, 3, 4}) {
      c.RevisitDigit6Count[d] = 0;
      c.RevisitNCount[d] = 0;
    }
    c.RevisitLetterCount[kRevisitK] = c.RevisitLetterCount[kRevisitJ] = c.RevisitLetterCount[kRevisitN] = 0;
    // An infant's first visit stays one for its time additions.
    c.PackagedInfantFirstVisits += c.FirstVisitDigitCount[5];
    for (int d : {0, 4, 5}) c.FirstVisitDigitCount[d] = 0;
    // Digits 5 and 6 of a revisit that also holds an 8 stay counted.
    const char* text = s.Chart.recordText;
    for (int i = 0; i + 1 < kRecordTextSize && text[i] != kEofByte; ++i) {
      if (text[i] != '#' || text[i + 1] != 'r') continue;
      int end = i + 2;
      while (end < kRecordTextSize && text[end] != ':' && text[end] != '#' && text[end] != '?' && text[end] != '!' &&
             text[end] != kEofByte && text[end] != 0x04)
        ++end;
      if (!std::memchr(text + i + 2, '8', static_cast<size_t>(end - i - 2))) continue;
      for (int j = i + 2; j < end; ++j)
        if (text[j] == '5' || text[j] == '6') c.RevisitDigitCount[text[j] - '0'] += 1;
    }
  }
  if (package & 4) included = "ipscmvqbBw";
  if (package == '0' || package == '8') included = nullptr;
  if (mark & 1) {
    s.HomePackageActive = 1;
    included = "pscbBw";
  }
  if (Includes(included, kind)) {
    std::memset(&list, 0, sizeof list);
    return;
  }
  if (kind != 'a') return;
  for (int n = 1; n < kSectionEntries; ++n) {
    const SectionEntry& seen = list.At(n);
    if (seen.Times == 0 && seen.Points == 0 && seen.UnitPoints == 0) continue;
    SectionEntry& entry = list[n];
    const char* line = s.Chart.recordLines[entry.FirstLine];
    if (IsPackageFeeGroup(line)) continue;
    bool clear = false;
    if (!std::strchr(line, '.')) {
      clear = ((package & 1) || (package & 4)) && !std::strstr(line, "生活習慣");
    } else {
      clear = package < '1';
    }
    if ((mark & 1) && std::strstr(line, "(特)")) clear = true;
    if (clear) entry = SectionEntry{};
  }
}

void ReceiptEngine::SumSection(SectionKind section) {
  ReceiptState& s = state_;
  SectionList& list = s.Sections[section];
  const char kind = SectionLetter(section);
  ApplyPackageExclusion(list, kind);
  // The totals are made afresh, so the drawing and the claim writer may
  // both ask for them.
  SectionEntry& totals = list[kSectionTotals];
  SectionEntry& priced = list[kTablePricedTotals];
  totals.UnitPoints = totals.Points = totals.Times = 0;
  priced = SectionEntry{};
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = list.At(i);
    if (e.Times == 0 && e.Points == 0) continue;
    const int times = std::abs(e.Times);
    const int points = std::abs(e.Points);
    if (e.UnitPoints >= 0) {
      totals.UnitPoints += times * e.UnitPoints;
      if (kind != 'p' && kind != 's' && kind != 'c') totals.Points += points * times;
      if (!(kind == 'i' && i == kBloodCollectionEntry)) totals.Times += times;
      if (kind == 'p') {
        // Reduced oral groups count their days in Points.
        totals.UnitPoints += e.UnitPoints * points;
        totals.Times += points;
      }
    } else if (e.Times != 0) {
      priced.UnitPoints += -e.UnitPoints * times;
      priced.Times += times;
    }
  }
  if (kind == 'p') totals.Points = FeePoints("JDP", s.ElderlyRates) * totals.FirstLine;
  if (kind == 'c') totals.Points = FeePoints("JDC", s.ElderlyRates) * totals.FirstLine;
}
