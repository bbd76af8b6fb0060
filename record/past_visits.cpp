#include "record/past_visits.h"

#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "record/copayment.h"
#include "record/dw_window.h"
#include "record/month_parts.h"
#include "record/record_display.h"
#include "record/visit_fees.h"
#include "record/visit_record_stream.h"
#include "record/visit_time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using visit_stream::GroupReference;
using visit_stream::StreamItem;

// The visit list's lines are counted from here: the month header's flags
// come before.
constexpr int kFirstOpenerFrom = 10;

bool IsConsultation(const char* text, int at) { return text[at] == '#' && (text[at + 1] == 'f' || text[at + 1] == 'r'); }

// Items only the fee computation writes after the entered ones: the
// co-payment, the examination fees (ordinals above 40), the in-house
// prescription fee and the narcotic addition. A visit opened again for
// entry loses them; its next computation writes them again.
bool IsComputedItem(const StreamItem& item) {
  return item.kind == 'l' || item.kind == 'b' || item.kind == 'w' || (item.kind == 'i' && item.Ordinal() > 40);
}

// The number of the digits at position; position moves past them.
int DigitsAt(const char* text, int end, int& position) {
  int value = 0;
  while (position < end && IsDigit(text[position])) value = (value * 10 + (text[position++] - '0')) % 100000;
  return value;
}

// After the opener's day, hour and minute, each followed by a blank.
int AfterOpenerFields(const char* text, int opener, int end) {
  int at = opener + 1;
  for (int field = 0; field < 3 && at < end; ++field) {
    while (at < end && IsDigit(text[at])) ++at;
    if (at < end && text[at] == ' ') ++at;
  }
  return at;
}

// The closing block of the visit opened at opener: its "?" (or end).
int ClosingOf(const char* text, int opener, int end) {
  for (int i = opener + 1; i < end; ++i)
    if (text[i] == '?') return i;
  return end;
}

// The group references an item names, in order (a doubled letter's empty
// first reference left out).
std::vector<const GroupReference*> NamedGroups(const StreamItem& item) {
  std::vector<const GroupReference*> groups;
  for (const GroupReference& g : item.groups)
    if (g.hasOrdinal) groups.push_back(&g);
  return groups;
}

long SumAfter(const StreamItem& item, std::string_view separators) {
  long sum = 0;
  for (const GroupReference& g : item.groups)
    for (const visit_stream::StreamNumber& number : g.numbers)
      if (separators.find(number.separator) != std::string_view::npos) sum += number.value;
  return sum;
}

int CategoryOfKind(char kind) {
  switch (kind) {
    case 'i': return kCategoryExamination;
    case 'x': return kCategoryImaging;
    case 't': return kCategoryTreatment;
    case 'o': return kCategorySurgery;
    case 'h': return kCategoryHomeCare;
    case 'a': return kCategoryManagement;
    default: return -1;
  }
}

// Where the visit opened at opener (and ending before end) stands against
// the month's public part, as the month's reader finds it.
struct PartOfVisit {
  bool opens = false;  // its first item is "#K"
  int cut = -1;        // the 0x04 before its "#G", -1 without one
  int insideEnd = 0;   // the end of its public part: the cut, or end
};
PartOfVisit PartOf(const char* text, int opener, int end) {
  PartOfVisit part;
  part.insideEnd = end;
  for (const PartSpan& span : ReadMonthPartsAt(text, opener, end).spans) {
    if (span.visit != opener) continue;
    if (span.side == PartSide::kInside) part.opens = true;
    if (span.side == PartSide::kAfterCut) part.cut = span.begin;
  }
  if (part.opens && part.cut >= 0) part.insideEnd = part.cut;
  return part;
}

void AddListLine(DwWindowCl& w, const char* text) {
  if (w.EntryList) w.EntryList->AddString(text);
}

enum class ListPass {
  kPastEdit,   // listed only
  kReopen,     // listed and totalled, the public part to its own set
  kNonPublic,  // the part after a public part closed apart
};

// Lists the items of text[from, to) again as the entry of the visit listed
// them, and sets back the counts they made.
void ListStoredItems(DwWindowCl& w, int from, int to, ListPass pass) {
  const bool totals = pass != ListPass::kPastEdit;
  bool inPublic = false;
  for (const StreamItem& item : ItemsBetween(w.Chart.recordText, from, to)) {
    const char kind = item.kind;
    int* categories = totals && inPublic ? w.Money.PublicPart.categories : w.Money.CategoryPoints;
    auto add = [&](int category, long points) {
      if (totals && category >= 0) categories[category] += static_cast<int>(points);
    };
    switch (kind) {
      case 'f':
      case 'r':
      case 'l':
      case 'L': continue;
      case 'K':
        if (totals) AddListLine(w, "公費");
        inPublic = true;
        continue;
      case 'G':
        if (pass == ListPass::kNonPublic) AddListLine(w, "公費外");
        inPublic = false;
        continue;
      case 'b':
      case 'w':
        if (pass == ListPass::kReopen) add(kCategoryMedication, item.NumberAfter(':'));
        continue;
      case 'B':
        if (totals) add(kCategoryMedication, std::max(0L, item.NumberAfter(':')));
        AddListLine(w, "処方せん");
        w.OralDispensing = w.ExternalDispensing = w.InjectionDispensing = 0;
        continue;
      default: break;
    }
    std::vector<const GroupReference*> groups = NamedGroups(item);
    if (groups.empty()) continue;
    const int n = static_cast<int>(groups[0]->ordinal.value);
    if (kind == 'i' && n > 40) {
      // A fee the computation added: it names no group.
      if (totals) add(kCategoryExamination, std::max(0L, item.NumberAfter(':')));
      continue;
    }
    w.CurrentKind = kind;
    const long days = std::max(0L, item.Days());
    if (kind == 'p' || kind == 's' || kind == 'c') {
      unsigned char& counter = kind == 'c' ? w.ExternalDispensing : w.OralDispensing;
      if (counter == 0) counter = 1;
      const int shown = w.ShowItemLines(n, static_cast<int>(days));
      add(kCategoryMedication, pass == ListPass::kNonPublic ? shown : SumAfter(item, ";:"));
      continue;
    }
    if (kind == 'i' && n < kExamFlagCount) w.ExamFlags[n] = static_cast<int>(std::max(0L, item.JudgmentBits()));
    int points = w.ShowItemLines(n, static_cast<int>(days));
    const bool further = std::string_view("ixtoh").find(kind) != std::string_view::npos;
    if (further && groups.size() > 1) points += w.ShowItemLines(static_cast<int>(groups[1]->ordinal.value), 0);
    if (!(kind == 'a' && pass == ListPass::kNonPublic)) add(CategoryOfKind(kind), points);
  }
}

// "診療加算" among the header boxes.
constexpr int kAdditionsBox = 9;

// The additions box of a reopened visit names what its consultation item
// was priced for (kind 'f' or 'r'), as the box did when the visit was begun.
// A first visit's child special case is named by its time class.
std::string ReopenedAdditions(char kind, const VisitEntryState& state, const std::string& holiday) {
  std::string text = DayTypeText(state.DayType, holiday);
  if (!text.empty() || kind != 'f') return text;
  switch (state.TimeClass) {
    case 7: return "特例休日";
    case 8: return "特例時間外";
    case 9: return "特例深夜";
    default: return std::string();
  }
}

void ClearVisitBoxes(DwWindowCl& w) {
  if (!w.ControlsBuilt) return;
  for (int box : {8, 9, 10, 11}) w.HeaderBoxes[box]->Clear();
}

// The visit's day, hour and minute from its opener, shown in the date box.
void ReadOpener(DwWindowCl& w, int opener, int end) {
  const char* text = w.Chart.recordText;
  int at = opener + 1;
  int fields[3] = {};
  for (int& field : fields) {
    field = DigitsAt(text, end, at);
    if (at < end && text[at] == ' ') ++at;
  }
  w.VisitDate[2] = fields[0];
  w.VisitHour = fields[1];
  w.VisitMinute = fields[2];
  std::snprintf(w.DayText(), kShortTextWidth, "%d年%d月%d日%d:%02d", w.VisitDate[0], w.VisitDate[1], w.VisitDate[2],
                w.VisitHour, w.VisitMinute);
  if (w.ControlsBuilt) w.VisitDateBox()->SetText(w.DayText());
}

void ShowFlagsBefore(DwWindowCl& w, int opener) {
  FlagsBefore(w.Chart.recordText, opener, w.MonthlyFlags);
  w.ShowMonthlyFlags();
  for (int i = 1; i < 40; ++i) w.ExamFlags[i] = 0;
}

// "#w" and "#x" items the computation left after the consultation item
// mark a narcotic dispensing.
void MarkNarcoticDispensing(DwWindowCl& w, int opener, int end) {
  const char* text = w.Chart.recordText;
  int consultation = end - 1;
  while (consultation > opener && !IsConsultation(text, consultation)) --consultation;
  if (consultation <= opener) return;
  for (int i = consultation + 4; i < end - 9; ++i)
    if (text[i] == '#' && (text[i + 1] == 'w' || text[i + 1] == 'x')) w.OralDispensing = 2;
}

// The consultation item of a visit opened for entry at cut: the item the
// cut falls on, else, for a visit closed apart (g: its "#G"), the public
// part's; -1 when it has none.
int ConsultationOf(const char* text, int opener, int g, int cut) {
  if (IsConsultation(text, cut)) return cut;
  if (g < 0) return -1;
  const int inPublic = VisitCut(text, opener, ClosingOf(text, opener, g));
  return IsConsultation(text, inPublic) ? inPublic : -1;
}

// The points of the consultation item at item (up to three amounts).
int ConsultationPoints(const char* text, int item, int end) {
  int at = item + 2;
  while (at < end && text[at] != ':' && text[at] != '#') ++at;
  int points = 0;
  for (int k = 0; k < 3 && at < end && text[at] == ':'; ++k) {
    ++at;
    points += DigitsAt(text, end, at);
  }
  return points;
}

// The co-payment a public part stored: its own "#l".
void TakePublicCopayment(DwWindowCl& w, int opener, int end) {
  w.Money.PublicPart.copayment = 0;
  for (const StreamItem& item : ItemsBetween(w.Chart.recordText, opener, end)) {
    if (item.kind != 'l') continue;
    w.Money.PublicPart.copayment = static_cast<int>(item.Yen() % 100000);
    break;
  }
  w.Money.PublicPart.share = RoundTo10Yen(w.Money.PublicPart.copayment);
}

// Lists the items of a stored visit opened again for entry up to cut, the
// public part's to its own totals. A visit closed apart (g: its "#G") keeps
// its public part closed and goes on in its part after "#G", which takes
// the consultation when its public part had none.
void ListOpenedVisit(DwWindowCl& w, int opener, int g, int cut, int consultation) {
  const char* text = w.Chart.recordText;
  ListStoredItems(w, opener, g >= 0 ? g : cut, ListPass::kReopen);
  for (int category = 0; category < kVisitCategoryCount; ++category)
    w.Money.PublicPart.total += w.Money.PublicPart.categories[category];
  if (g < 0) return;
  for (int i = 1; i < 40; ++i) {
    w.ExamFlags[i + 40] = w.ExamFlags[i];
    w.ExamFlags[i] = 0;
  }
  // The closed part's blood collection is not taken again after it.
  w.Money.BloodTakenInPublicPart = false;
  for (const StreamItem& item : ItemsBetween(text, opener, g))
    if (item.kind == 'i' && item.Ordinal() == 41) w.Money.BloodTakenInPublicPart = true;
  ListStoredItems(w, g, cut, ListPass::kNonPublic);
  w.PublicExpenseMode = kNonPublicPart;
  w.FeeInNonPublicPart = consultation >= g ? 1 : 0;
}

}  // namespace

void ShowHistory(DwWindowCl& w, int length) {
  if (!w.HistoryList) return;
  w.HistoryList->ClearList();
  for (const std::string& line : HistoryLines(w.Chart.recordText, length)) w.HistoryList->AddString(line.c_str());
}

int VisitCut(const char* text, int opener, int closing) {
  for (int i = opener + 1; i + 1 < closing; ++i)
    if (IsConsultation(text, i)) return i;
  std::vector<StreamItem> items = ItemsBetween(text, opener, closing);
  while (!items.empty() && IsComputedItem(items.back())) items.pop_back();
  if (items.empty()) return AfterOpenerFields(text, opener, closing);
  return static_cast<int>(items.back().offset + items.back().length);
}

void ReadConsultationCodes(const char* text, int item, VisitEntryState& state) {
  std::string codes;
  // A damaged visit may leave nothing to end the codes before the text ends.
  const int end = std::min(item + 18, kRecordTextSize);
  for (int i = item + 2; i < end && text[i] != ':' && text[i] != '#' && text[i] != '?' && text[i] != '\0'; ++i)
    codes += text[i];
  auto has = [&](char c) { return codes.find(c) != std::string::npos; };
  state.DayType = 1;
  state.TimeClass = 1;
  if (text[item + 1] == 'f') {
    static constexpr struct { char code; bool timeClass; int value; } kFirst[] = {
        {'1', false, 8}, {'2', false, 7}, {'3', false, 9}, {'7', true, 8}, {'8', true, 7}, {'9', true, 9}};
    for (const auto& k : kFirst)
      if (has(k.code)) {
        (k.timeClass ? state.TimeClass : state.DayType) = k.value;
        break;
      }
    return;
  }
  if (!has('1') && state.ManagementExcluded == 0) state.ManagementExcluded = 1;
  static constexpr struct { char code; int dayType, timeClass; } kRevisit[] = {{'2', 8, 8}, {'3', 7, 7}, {'4', 9, 9}};
  for (const auto& k : kRevisit) {
    size_t at = codes.find(k.code);
    if (at == std::string::npos) continue;
    state.DayType = k.dayType;
    // A child's special-case addition follows the time digit with "6".
    if (at + 1 < codes.size() && codes[at + 1] == '6') state.TimeClass = k.timeClass;
    break;
  }
  // The evening and early-morning addition.
  if (state.DayType == 1 && codes.size() > 1 && codes[1] == '9') state.TimeClass = 8;
  if (has('8') && state.TelephoneRevisits < 255) ++state.TelephoneRevisits;
}

bool FindStoredVisit(const char* text, int storedEnd, int index, StoredVisitPlace& place) {
  place = StoredVisitPlace();
  if (index < 0 || storedEnd > kRecordTextSize) return false;
  int seen = -1;
  for (int i = kFirstOpenerFrom; i < storedEnd; ++i) {
    if (text[i] != '!' || ++seen != index) continue;
    place.start = i;
    const PartOfVisit part = PartOf(text, i, storedEnd);
    place.afterCut = part.cut < 0 ? -1 : part.cut + 1;
    const int from = part.cut < 0 ? i : place.afterCut;
    // Without its eight flags the block would end inside the next visit.
    const int closing = ClosingOf(text, from, storedEnd);
    if (closing + 1 + kMonthlyFlagCount > storedEnd) return false;
    for (int k = 1; k <= kMonthlyFlagCount; ++k)
      if (!IsDigit(text[closing + k])) return false;
    place.end = closing + 1 + kMonthlyFlagCount;
    place.cut = VisitCut(text, from, closing);
    std::memcpy(place.oldFlags, text + closing + 1, kMonthlyFlagCount);
    return true;
  }
  return false;
}

bool MonthBlockBeginsIn(const char* text, int from, int to) {
  if (from >= to) return false;
  const std::string_view part(text + from, static_cast<size_t>(to - from));
  return part.find(std::string{visit_stream::kEndMarker, '?'}) != std::string_view::npos;
}

void FlagsBefore(const char* text, int opener, char (&flags)[kMonthlyFlagCount]) {
  int block = opener - 1;
  while (block > 0 && text[block] != '?') --block;
  if (block < 0 || text[block] != '?') return;
  // A block cut short by damage gives "0" for the flags it lost; nothing of
  // the visit is read as a flag.
  for (int i = 0; i < kMonthlyFlagCount; ++i) {
    const int at = block + 1 + i;
    flags[i] = at < opener && IsDigit(text[at]) ? text[at] : '0';
  }
}

void ReopenPreviousVisit(DwWindowCl& w, int p) {
  char* text = w.Chart.recordText;
  // The visit being edited has nothing before it that the edit may open.
  if (p < kLaterVisitFrom || w.PastEditMode) {
    MessageBox(&w, "消す所がありません。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  int opener = p - 1;
  while (opener > 0 && text[opener] != '!') --opener;
  // The first visit of a month block: the visit before it is of another
  // month.
  if (MonthBlockBeginsIn(text, opener, p)) {
    MessageBox(&w, "消す所がありません。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  for (int& points : w.Money.CategoryPoints) points = 0;
  w.Money.PublicPart = PublicPartTotals();
  if (w.HtEdit) ShowRecordText(*w.HtEdit, RecordTextView(text, p));

  // The public part and its co-payment: the "#l" of the part itself, never
  // one that the items after its "#G" stored.
  const PartOfVisit part = PartOf(text, opener, p);
  const bool publicVisit = part.opens;
  const int g = part.cut < 0 ? -1 : part.cut + 1;
  if (publicVisit) TakePublicCopayment(w, opener, part.insideEnd);

  MarkNarcoticDispensing(w, opener, p);
  ShowHistory(w, p);
  ClearVisitBoxes(w);

  // Where the visit is opened for entry: at its consultation item, or, for
  // a visit closed apart, in its part after "#G".
  const int from = g >= 0 ? g : opener;
  const int cut = VisitCut(text, from, ClosingOf(text, from, p));
  const int consultation = ConsultationOf(text, opener, g, cut);
  if (consultation >= 0) {
    ReadConsultationCodes(text, consultation, w);
    // Its points are the public part's when it stands inside that part.
    const bool inPublic = publicVisit && consultation < part.insideEnd;
    (inPublic ? w.Money.PublicPart.categories : w.Money.CategoryPoints)[kCategoryConsultation] +=
        ConsultationPoints(text, consultation, p);
  } else {
    w.NoFeeLines = 1;
  }
  ReadOpener(w, opener, p);
  if (consultation >= 0 && w.ControlsBuilt) {
    const std::string holiday =
        HolidayTextOn(w.VisitDate[0], w.VisitDate[1], w.VisitDate[2], &TableOfKind('k'));
    w.HeaderBoxes[kAdditionsBox]->SetText(ReopenedAdditions(text[consultation + 1], w, holiday).c_str());
  }
  if (w.EntryList) w.EntryList->ClearList();
  ShowFlagsBefore(w, opener);
  // Whatever the emptied visit was, the reopened one decides.
  w.PublicExpenseMode = publicVisit ? kPublicExpenseVisit : kNoPublicExpense;
  ListOpenedVisit(w, opener, g, cut, consultation);
  w.StreamLength = cut;
  text[cut] = kEofByte;
  // The reopened visit is the visit in progress: "中止" drops it from here.
  w.StoredEnd = opener;
  w.StoredVisitReopened = true;
}

bool EditPastVisit(DwWindowCl& w, int s) {
  if (!w.HistoryList || s < 0) return false;
  const int lines = w.HistoryList->GetCount();
  const char* text = w.Chart.recordText;
  PastVisitEdit& edit = w.PastEdit;
  auto say = [&](const char* message) {
    MessageBox(&w, message, ApplicationBoxCaption(), MB_OK);
    return false;
  };
  if (!w.PastEditMode) {
    // A reopened stored visit would be left out of the visits set aside.
    if (w.FeesComputed == 1 || w.StoredVisitReopened) return say("入力途中ではﾓｰﾄﾞ変更できません");
    if (s >= lines - 1) return false;
  } else {
    const char* kChangeFirst = "点数計算、終了してからでないと別の診療日に移れません";
    if (w.StreamLength != edit.cut) return say(kChangeFirst);
    if (edit.editCopy.empty() || edit.editCopy.size() >= static_cast<size_t>(kEditCopyLimit))
      return say("iが0か800の異常");
    if (std::string_view(text + edit.start, static_cast<size_t>(edit.cut - edit.start)) != edit.editCopy)
      return say(kChangeFirst);
    if (s >= lines - 1) return say("終了か中止で過去編集モードを抜けてください");
    // The stored text as it was opened: an item added and deleted again
    // has written past the cut.
    char* stored = w.Chart.recordText;
    std::memcpy(stored + edit.start, edit.storedVisit.data(), edit.storedVisit.size());
    std::memcpy(stored + edit.end, edit.keptTail.data(), edit.keptTail.size());
  }
  StoredVisitPlace place;
  if (!FindStoredVisit(text, w.StoredEnd, s, place))
    return place.start >= 0 ? say("この診療日は記録が壊れていて編集できません") : false;
  // The visit would be dated, priced and flagged as one of the month the
  // chart is open for.
  if (MonthBlockBeginsIn(text, place.end, w.StoredEnd))
    return say("前の月の診療日は編集できません");
  if (w.StoredEnd - place.end > kKeptTailLimit || place.cut - place.start >= kEditCopyLimit)
    return say("この診療日は記録が長すぎて編集できません");

  // Nothing of the visit that was in progress counts for the edited one.
  w.ResetForNewVisit();
  for (int i = 0; i < 40; ++i) w.ExamFlags[i] = 0;
  w.ImagingAfterHoursTaken = 0;
  w.PastEditMode = true;
  if (w.ModeBox) w.ModeBox->SetText("既存ﾃﾞｰﾀ編集ﾓｰﾄﾞ");
  w.ApplyControlColours();
  std::memcpy(edit.oldFlags, place.oldFlags, kMonthlyFlagCount);
  for (int& difference : edit.flagDifferences) difference = 0;
  edit.start = place.start;
  edit.end = place.end;
  edit.cut = place.cut;
  edit.keptTail.assign(text + place.end, static_cast<size_t>(w.StoredEnd - place.end));
  edit.storedVisit.assign(text + place.start, static_cast<size_t>(place.end - place.start));

  MarkNarcoticDispensing(w, place.start, place.end);
  ClearVisitBoxes(w);
  const int g = place.afterCut;
  const int consultation = ConsultationOf(text, place.start, g, place.cut);
  if (consultation >= 0) ReadConsultationCodes(text, consultation, w);
  if (VisitOpensPart(text, place.start, place.cut)) w.PublicExpenseMode = kPublicExpenseVisit;
  ReadOpener(w, place.start, place.cut);
  if (w.EntryList) w.EntryList->ClearList();
  ShowFlagsBefore(w, place.start);
  if (g >= 0) {
    // The part after "#G" is computed against the closed part's totals.
    for (int& points : w.Money.CategoryPoints) points = 0;
    w.Money.PublicPart = PublicPartTotals();
    TakePublicCopayment(w, place.start, g - 1);
    if (consultation >= 0 && consultation < g)
      w.Money.PublicPart.categories[kCategoryConsultation] += ConsultationPoints(text, consultation, g);
    ListOpenedVisit(w, place.start, g, place.cut, consultation);
  } else {
    ListStoredItems(w, place.start, place.cut, ListPass::kPastEdit);
  }

  w.StreamLength = place.cut;
  edit.editCopy.assign(text + place.start, static_cast<size_t>(place.cut - place.start));
  return true;
}
