#include "record/visit_repeat.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_drug_groups.h"
#include "record/visit_entries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The items the fee computation writes: the copy stops at the first.
constexpr std::string_view kComputedKinds = "rfablL";

int OrdinalAt(const char* text, int end, int position) {
  int value = 0;
  while (position < end && IsDigit(text[position])) value = (value * 10 + (text[position++] - '0')) % 100000;
  return value;
}

int NextItem(const char* text, int from, int end) {
  for (int i = from; i < end; ++i)
    if (text[i] == '#') return i;
  return end;
}

char ColumnOf(const ChartBuffers& chart, int line, size_t column) {
  std::string_view text = RecordLine(chart, line);
  return column < text.size() ? text[column] : ' ';
}

// References to treatment group n ("t" and the ordinal, as an item or a
// further group of one) in text[0, upTo].
int CountTreatmentReferences(const char* text, int upTo, int n) {
  int count = 0;
  for (int i = 1; i <= upTo; ++i) {
    if (text[i] != 't' || !(text[i - 1] == '#' || text[i - 1] == 't' || IsDigit(text[i - 1]))) continue;
    int at = i + 1;
    if (!IsDigit(text[at])) continue;
    int value = 0;
    while (IsDigit(text[at])) value = (value * 10 + (text[at++] - '0')) % 100000;
    count += value == n;
  }
  return count;
}

}  // namespace

bool ItemHasNarcotic(const ChartBuffers& chart, int position) {
  if (position < 0 || position + 1 >= kRecordTextSize) return false;
  const char kind = chart.recordText[position];
  const int first = FindPointer(kind, OrdinalAt(chart.recordText, kRecordTextSize, position + 1), chart.pointers);
  if (first < 0) return false;
  for (int line = first; line < kRecordLineCount; ++line)
    if (chart.recordLines[line][0] == ' ') return RecordLine(chart, line).find('w', 1) != std::string_view::npos;
  return false;
}

void RepeatPreviousVisit(DwWindowCl& w) {
  const char* text = w.Chart.recordText;
  const int length = w.StreamLength;
  if (length <= 0 || length >= kRecordTextSize) return;
  int current = length - 1;
  while (current > 0 && text[current] != '!') --current;
  int previous = current - 1;
  while (previous > 0 && text[previous] != '!') --previous;
  if (current <= 0 || previous <= 0 || text[previous] != '!') return;  // the month's first visit
  int closing = previous + 1;
  while (closing < current && text[closing] != '?') ++closing;
  const int start = NextItem(text, previous + 1, closing);

  // The copy ends before the first item the computation wrote.
  int stop = closing;
  for (int item = start; item < closing; item = NextItem(text, item + 1, closing))
    if (kComputedKinds.find(text[item + 1]) != std::string_view::npos) {
      stop = item;
      break;
    }

  // The copy, after the visit in progress. It is made first: a copy that
  // does not fit, or stops short, leaves nothing listed or counted that the
  // text does not hold.
  std::string copy;
  int copied = stop;  // the end of what the copy takes of the previous visit
  bool excludesManagement = false;
  int homeVisitsMarked = 0;
  char itemKind = 0;
  const ItemTable& treatments = TableOfKind('t');
  for (int i = start; i < stop;) {
    const char c = text[i];
    if (c == '#') {
      itemKind = text[i + 1];
      // The public-expense mark is the visit's own: a visit of a patient
      // under public expense begins with it, and one of a patient no longer
      // under it must not take it from the visit before.
      if (itemKind == 'K') {
        i = NextItem(text, i + 1, stop);
        continue;
      }
    }
    const bool reference = c == itemKind && i + 1 < stop && IsDigit(text[i + 1]);
    if (reference && c == 'h') {
      const int first = FindPointer('h', OrdinalAt(text, stop, i + 1), w.Chart.pointers);
      if (first >= 0 && ColumnOf(w.Chart, first, 31) == 'j') ++homeVisitsMarked;
    }
    if (reference && c == 't') {
      const int n = OrdinalAt(text, stop, i + 1);
      const int first = FindPointer('t', n, w.Chart.pointers);
      std::string name(first >= 0 ? RecordLine(w.Chart, first).substr(0, ItemRecord::kNameEnd) : std::string_view());
      name = name.substr(0, name.find_first_of("< "));
      const int row = first >= 0 ? FindTableItem(name.c_str(), treatments, w.LateElderly, 1) : -1;
      if (row < 0) {
        // Said so; what was copied stays, without the item left begun.
        copied = i;
        if (!copy.empty() && copy.back() == '#') {
          copy.pop_back();
          --copied;
        }
        break;
      }
      const char mark = ItemRecord::OfTable(treatments.Record(row)).At(ItemRecord::kTypeColumn);
      excludesManagement = excludesManagement || mark == 'g';
      const int allowed = mark == 'p' ? 3 : mark == 'q' ? 5 : -1;
      if (allowed > 0 && CountTreatmentReferences(text, i, n) > allowed && first + 1 < kRecordLineCount) {
        // Repeated too often this month: half the points, an odd number
        // raised by one first.
        const int end = NextItem(text, i + 1, stop);
        const void* colon = std::memchr(text + i, ':', static_cast<size_t>(end - i));
        const int upTo = colon ? static_cast<int>(static_cast<const char*>(colon) - text) + 1 : end;
        int points = std::atoi(w.Chart.recordLines[first + 1] + 1);
        if (points % 2 != 0) ++points;
        copy.append(text + i, text + upTo);
        if (colon) copy += std::to_string(points / 2);
        i = end;
        continue;
      }
    }
    copy += c;
    ++i;
  }
  if (!AppendToRecordText(w.Chart, w.StreamLength, copy)) {
    ShowLineCapacityMessage();
    return;
  }
  if (excludesManagement && w.ManagementExcluded == 0) w.ManagementExcluded = 1;

  // The listing: the groups as the entry of each item listed them.
  for (int item = start; item < copied;) {
    const char kind = text[item + 1];
    const int end = std::min(NextItem(text, item + 1, closing), copied);
    int at = item + 2;
    if (at < end && text[at] == kind) ++at;
    const int ordinalAt = at;
    const int n = OrdinalAt(text, end, ordinalAt);
    const void* star = std::memchr(text + item, '*', static_cast<size_t>(end - item));
    const int days = star ? std::atoi(static_cast<const char*>(star) + 1) : 0;
    w.CurrentKind = kind;
    bool listed = true;
    switch (kind) {
      case 'g':
      case 'K':
      case 'G': listed = false; break;
      case 'B':
        if (w.EntryList) w.EntryList->AddString("処方箋");
        w.OralDispensing = w.ExternalDispensing = w.InjectionDispensing = 0;
        if (w.SlipIssued < 255) ++w.SlipIssued;
        listed = false;
        break;
      case 'p':
      case 's':
      case 'c': {
        // As-needed drugs share the oral drugs' dispensing fee.
        unsigned char& counter = kind == 'c' ? w.ExternalDispensing : w.OralDispensing;
        if (counter == 0) counter = 1;
        if (ItemHasNarcotic(w.Chart, item + 1) && counter < 255) ++counter;
        (void)w.ShowItemLines(n, days);
        break;
      }
      case 't': {
        const int first = FindPointer('t', n, w.Chart.pointers);
        if (first >= 0 && ColumnOf(w.Chart, first, 30) != 'g' && w.ManagementExcluded == 0) w.ManagementExcluded = 1;
        (void)w.ShowItemLines(n, 0);
        break;
      }
      default: (void)w.ShowItemLines(n, 0); break;
    }
    if (listed) {
      for (int i = ordinalAt; i < end; ++i)
        if (text[i] == kind && i + 1 < end && IsDigit(text[i + 1])) (void)w.ShowItemLines(OrdinalAt(text, end, i + 1), 0);
    }
    item = end;
  }

  if (homeVisitsMarked > 0 && std::memchr(text + stop, 'r', static_cast<size_t>(closing - stop)) == nullptr &&
      w.NoFeeLines < 255)
    ++w.NoFeeLines;
}
