#include "record/item_deletion.h"

#include "core/fee_lookup.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "record/dw_window.h"
#include "record/month_parts.h"
#include "record/past_visits.h"
#include "record/record_lines.h"
#include "record/visit_drug_groups.h"
#include "record/visit_fees.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The number of the digits at position (none: -1), and where they end.
long DigitsAt(const char* text, int length, int& position) {
  if (position >= length || !IsDigit(text[position])) return -1;
  long value = 0;
  while (position < length && IsDigit(text[position])) value = (value * 10 + (text[position++] - '0')) % 100000;
  return value;
}

// The end of the item that position lies in: the next "#", or length.
int ItemEnd(const char* text, int length, int position) {
  for (int i = position + 1; i < length; ++i)
    if (text[i] == '#') return i;
  return length;
}

int SummaryLine(const ChartBuffers& chart, int first) {
  if (first < 0) return -1;
  for (int line = first; line < kRecordLineCount; ++line)
    if (chart.recordLines[line][0] == ' ') return line;
  return -1;
}

void LowerManagement(VisitEntryState& state) {
  if (state.ManagementExcluded > 0) --state.ManagementExcluded;
}

// The acts of a procedure group that ruled out the outpatient-management
// addition no longer do.
void TakeBackProcedureLines(const ChartBuffers& chart, VisitEntryState& state, char kind, int n) {
  const int first = FindPointer(kind, n, chart.pointers);
  const int summary = SummaryLine(chart, first);
  if (summary < 0) return;
  for (int line = first; line < summary; ++line) {
    std::string_view text = RecordLine(chart, line);
    const bool from31 = text.size() > 31;
    bool counts = kind == 'o' || (kind == 't' && (text.size() <= 30 || text[30] != 'g')) ||
                  (kind == 'h' && from31 && text.substr(31).find('h') != std::string_view::npos) ||
                  (kind == 'i' && from31 && text.substr(31).find('t') != std::string_view::npos);
    if (counts) LowerManagement(state);
    if (text.find("(時間外)") != std::string_view::npos) state.ImagingAfterHoursTaken = 0;
  }
}

unsigned char* DispensingCounter(VisitEntryState& state, char kind) {
  return kind == 'c' ? &state.ExternalDispensing : &state.OralDispensing;
}

// The dispensing counters as the drug items of the visit give them: the
// first group of a class takes the fee, each narcotic group adds one.
void RecountDispensing(const ChartBuffers& chart, const char* text, int length, int visitStart, VisitEntryState& state) {
  state.OralDispensing = state.ExternalDispensing = state.InjectionDispensing = 0;
  for (int i = visitStart; i + 1 < length; ++i) {
    const char kind = text[i + 1];
    if (text[i] != '#' || (kind != 'p' && kind != 's' && kind != 'c')) continue;
    int at = i + 2;
    long n = DigitsAt(text, length, at);
    if (n < 0) continue;
    unsigned char* counter = DispensingCounter(state, kind);
    if (*counter == 0) *counter = 1;
    int summary = SummaryLine(chart, FindPointer(kind, static_cast<int>(n), chart.pointers));
    if (summary >= 0 && RecordLine(chart, summary).find('w', 1) != std::string_view::npos && *counter < 255) ++*counter;
  }
}

// Replaces text [from, to) by with; false when the text would not fit.
bool ReplaceText(ChartBuffers& chart, int& length, int from, int to, std::string_view with) {
  const int grown = length - (to - from) + static_cast<int>(with.size());
  if (grown + 2 > kRecordTextSize) return false;
  char* text = chart.recordText;
  std::memmove(text + from + with.size(), text + to, static_cast<size_t>(length - to));
  if (!with.empty()) std::memcpy(text + from, with.data(), with.size());
  length = grown;
  text[length] = kEofByte;
  return true;
}

// The fee field of a drug item: the digits after its last ":" when they
// begin with a digit other than "0".
std::string DispensingFee(const char* text, int from, int to) {
  int colon = -1;
  for (int i = from; i < to; ++i)
    if (text[i] == ':') colon = i;
  if (colon < 0 || colon + 1 >= to || text[colon + 1] < '1' || text[colon + 1] > '9') return std::string();
  int end = colon + 1;
  while (end < to && IsDigit(text[end])) ++end;
  return std::string(text + colon + 1, text + end);
}

void PassDispensingFee(ChartBuffers& chart, int& length, int from, char kind, const std::string& fee) {
  const char* text = chart.recordText;
  for (int i = from; i + 1 < length; ++i) {
    const char next = text[i + 1];
    if (text[i] != '#' || !(kind == 'c' ? next == 'c' : next == 'p' || next == 's')) continue;
    const int end = ItemEnd(text, length, i);
    const void* colon = std::memchr(text + i, ':', static_cast<size_t>(end - i));
    const int at = colon ? static_cast<int>(static_cast<const char*>(colon) - text) + 1 : end;
    if (!ReplaceText(chart, length, at, end, colon ? fee : ":" + fee)) ShowLineCapacityMessage();
    return;
  }
}

}  // namespace

GroupRemoval RemoveGroupFromVisit(ChartBuffers& chart, int& length, VisitEntryState& state, char kind, int n) {
  GroupRemoval out;
  char* text = chart.recordText;
  if (length <= 0 || length >= kRecordTextSize) return out;
  int visitStart = length - 1;
  while (visitStart > 0 && text[visitStart] != '!') --visitStart;

  // The last reference of the visit: "p1" is not the start of "p12".
  int letter = -1;
  for (int i = length - 2; i > visitStart; --i) {
    if (text[i] != kind) continue;
    int at = i + 1;
    if (DigitsAt(text, length, at) == n) {
      letter = i;
      break;
    }
  }
  if (letter < 0) return out;
  int start = 0;
  const char before = text[letter - 1];
  if (before == '#') {
    start = letter - 1;
  } else if (IsDigit(before)) {
    start = letter;
    out.inner = true;
  } else if (before == kind && letter >= 2 && text[letter - 2] == '#') {
    // The doubled form (#ii3;120i4;80): the group heads its item, which
    // goes whole, with its judgment bits and its further group's lines.
    start = letter - 2;
  } else {
    return out;
  }
  out.found = true;
  const int end = ItemEnd(text, length, letter);

  std::string fee;
  if (kind == 'p' || kind == 's' || kind == 'c') fee = DispensingFee(text, start, end);
  if (kind == 'o' || kind == 't' || kind == 'h' || kind == 'x') TakeBackProcedureLines(chart, state, kind, n);
  if (kind == 'i' && !out.inner) {
    if (n >= 0 && n < kExamFlagCount) state.ExamFlags[n] = 0;
    const void* underscore = std::memchr(text + start, '_', static_cast<size_t>(end - start));
    if (underscore) {
      int at = static_cast<int>(static_cast<const char*>(underscore) - text) + 1;
      long type = DigitsAt(text, end, at);
      if (type >= 0 && (type & 256) != 0) LowerManagement(state);
    }
  }
  for (int i = letter + 1; i < end; ++i) out.further += text[i] == kind;

  (void)ReplaceText(chart, length, start, end, std::string_view());
  if (kind == 'p' || kind == 's' || kind == 'c') {
    if (!fee.empty()) PassDispensingFee(chart, length, start, kind, fee);
    RecountDispensing(chart, text, length, visitStart, state);
  }
  return out;
}

namespace {

bool IsProcedureKind(char kind) { return std::string_view("othxi").find(kind) != std::string_view::npos; }

// The "#" or "!" at or before position, or -1.
int ItemStartBefore(const char* text, int position) {
  for (int i = position; i >= 0; --i)
    if (text[i] == '#' || text[i] == '!') return i;
  return -1;
}

// The visit from its opener to cut with the dispensing fees written back
// after each drug item's body; the counters counted as they go.
std::string WithDispensingFees(const ChartBuffers& chart, const char* text, int opener, int cut, VisitEntryState& state) {
  std::string out;
  bool firstOral = true, firstExternal = true;
  for (int i = opener; i < cut;) {
    int end = i + 1;
    while (end < cut && text[end] != '#') ++end;
    out.append(text + i, text + end);
    const char kind = i + 1 < cut && text[i] == '#' ? text[i + 1] : 0;
    if (kind == 'p' || kind == 's' || kind == 'c') {
      bool& first = kind == 'c' ? firstExternal : firstOral;
      // A fee code missing from the table has been reported; 0 keeps the
      // item readable.
      const int fee = first ? ConstPoints(kind == 'c' ? "JDC" : "JDP", state.LateElderly) : 0;
      out += ":" + std::to_string(fee < 0 ? 0 : fee);
      first = false;
    }
    i = end;
  }
  RecountDispensing(chart, out.c_str(), static_cast<int>(out.size()), 0, state);
  return out;
}

}  // namespace

LastItemRemoval RemoveLastItem(ChartBuffers& chart, int& length, VisitEntryState& state) {
  LastItemRemoval out;
  char* text = chart.recordText;
  if (length <= 0 || length >= kRecordTextSize) return out;
  const VisitEntryState before = state;
  int p = ItemStartBefore(text, length - 1);
  if (p >= 0 && text[p] == '#' && (text[p + 1] == 'K' || text[p + 1] == 'l')) p = ItemStartBefore(text, p - 1);
  state.OralDispensing = state.ExternalDispensing = state.InjectionDispensing = 0;
  if (p < 0) return out;
  if (text[p] == '!') {
    out.opener = p;
    return out;
  }
  int opener = ItemStartBefore(text, p);
  while (opener > 0 && text[opener] != '!') opener = ItemStartBefore(text, opener - 1);
  out.removed = true;
  const char kind = text[p + 1];
  out.kind = kind;
  int at = p + 2;
  if (kind == 'i' && at < length && text[at] == 'i') ++at;  // the doubled form
  const int ordinalAt = at;
  const long n = DigitsAt(text, length, at);
  if (kind == 'i' && n >= 0 && n < kExamFlagCount) state.ExamFlags[n] = 0;
  state.CurrentKind = kind;

  int cut = p;
  int further = 0;
  if (IsProcedureKind(kind)) {
    for (int i = ordinalAt + 1; i < length; ++i) further += text[i] == kind;
    TakeBackProcedureLines(chart, state, kind, static_cast<int>(n));
  }
  if (kind == 'G') {
    // Taking the close back makes the visit one again: the closed part's
    // computed tail (its consultation item, fees, "#l", closing block and
    // the 0x04 before "#G") goes with it, and the next computation prices
    // the whole visit as one public-expense visit, consultation included.
    const int partCut = PartCutOf(text, opener, p + 2);
    const int publicEnd = partCut >= 0 ? partCut : p;
    int closing = opener;
    while (closing < publicEnd && text[closing] != '?') ++closing;
    cut = VisitCut(text, opener, closing);
    state.PublicExpenseMode = VisitOpensPart(text, opener, cut) ? kPublicExpenseVisit : kNoPublicExpense;
    state.FeeInNonPublicPart = 0;
  }
  if (kind == 'K') state.PublicExpenseMode = kNoPublicExpense;

  std::string rebuilt = WithDispensingFees(chart, text, opener, cut, state);
  if (kind == 'B' && opener + rebuilt.size() + 2 > static_cast<size_t>(kRecordTextSize)) {
    state = before;
    out.removed = false;
    out.noRoom = true;
    return out;
  }
  if (kind == 'B') {
    std::memcpy(text + opener, rebuilt.data(), rebuilt.size());
    cut = opener + static_cast<int>(rebuilt.size());
    state.SlipIssued = 0;
    state.OralDrugKinds = 0;
    out.slipRemoved = true;
  }
  length = cut;
  text[length] = kEofByte;
  out.listedGroups = further + 1;
  return out;
}

namespace {

bool IsContinuation(const TListBox& list, int index) {
  std::string line = list.StringAt(index);
  return line.empty() || line[0] == ' ';
}

// Deletes the group whose head line stands at index: it and the
// continuation lines after it.
void DeleteListedGroup(TListBox& list, int index) {
  if (index >= list.GetCount()) return;
  list.DeleteString(index);
  while (index < list.GetCount() && IsContinuation(list, index)) list.DeleteString(index);
}

}  // namespace

void DwWindowCl::DeleteSelectedItem() {
  VisitChanged();
  if (!EntryList) return;
  int head = EntryList->GetSelIndex();
  while (head >= 0 && IsContinuation(*EntryList, head)) --head;
  if (head < 0) return;
  const std::string line = EntryList->StringAt(head);
  const char kind = line[0];
  const bool named = ((kind >= 'a' && kind <= 'z') || (kind >= 'A' && kind <= 'Z')) && line.size() > 1 &&
                     IsDigit(line[1]);
  GroupRemoval removal;
  if (named) removal = RemoveGroupFromVisit(Chart, StreamLength, *this, kind, std::atoi(line.c_str() + 1));
  if (!removal.found) {
    MessageBox(this, "該当する診療なし ファイルが異常です", ApplicationBoxCaption(), MB_OK);
    return;
  }
  CurrentKind = kind;
  DeleteListedGroup(*EntryList, head);
  if (!removal.inner && removal.further > 0 && std::string_view("othix").find(kind) != std::string_view::npos)
    DeleteListedGroup(*EntryList, head);
}

void DeleteLastItem(DwWindowCl& w) {
  LastItemRemoval removal = RemoveLastItem(w.Chart, w.StreamLength, w);
  if (removal.noRoom) {
    ShowLineCapacityMessage();
    return;
  }
  if (!removal.removed) {
    ReopenPreviousVisit(w, removal.opener);
    return;
  }
  w.ShowMonthlyFlags();
  if (removal.kind == 'G') {
    // Nothing of the closed part's money stays: the visit is priced anew.
    w.Money.PublicPart = PublicPartTotals();
    w.Money.BloodTakenInPublicPart = false;
  }
  if (removal.slipRemoved) w.Pricing.oralGroupCount = 0;
  if (!w.EntryList) return;
  for (int group = 0; group < removal.listedGroups; ++group) {
    int last = w.EntryList->GetCount() - 1;
    while (last > 0 && IsContinuation(*w.EntryList, last)) w.EntryList->DeleteString(last--);
    w.EntryList->DeleteString(last);
  }
}
