// The month tally: two walks over the record text of the month. The first
// fills the day tables (which days had which consultation, fee and group),
// the second the month counters and, item by item through the pricing, the
// section lists. The walks read the text the record's grammar defines:
// visits open with "!" and the day, items begin with "#" and their kind
// letter; the month ends at the 0x1A, or where the next month's block begins.
#include "core/item_record.h"
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "record/month_parts.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kEndMarker = 0x04;

bool EndsItem(char c) { return c == '#' || c == '?' || c == '!' || c == kEndMarker || c == kEofByte; }
bool ValidDay(int day) { return day >= 1 && day < kDaySlots; }

// The day number after a visit's "!" at text[at].
int ReadDay(const char* text, int at) {
  std::string_view rest(text + at + 1, static_cast<size_t>(kRecordTextSize - at - 1));
  size_t pos = 0;
  return static_cast<int>(ReadDigits(rest, pos, 99999));
}

// The "#B" items of the visit that opens at text[at], up to the next visit
// or the end of the text.
int CountSlipItems(const char* text, int at) {
  int count = 0;
  for (int i = at + 1; i + 1 < kRecordTextSize && text[i] != '!' && text[i] != kEofByte; ++i)
    if (text[i] == '#' && text[i + 1] == 'B') ++count;
  return count;
}

// The digits at text[at] (before end), as a number; at moves past them.
int Digits(const char* text, int& at, int end) {
  long value = 0;
  while (at < end && IsDigit(text[at])) {
    if (value < 99999999) value = value * 10 + (text[at] - '0');
    ++at;
  }
  return static_cast<int>(value);
}

// The largest month's sum a receipt field can show; a damaged chart's
// numbers stop there, told, rather than wrap.
constexpr long kMonthSumLimit = 999999999;

// The end of the item whose body begins at text[at].
int ItemEnd(const char* text, int at) {
  while (at < kRecordTextSize && !EndsItem(text[at])) ++at;
  return at;
}

}  // namespace

void ReceiptEngine::AddToMonthSum(int& sum, long add, const char* what) {
  const long total = static_cast<long>(sum) + add;
  if (total <= kMonthSumLimit) {
    sum = static_cast<int>(total);
    return;
  }
  sum = static_cast<int>(kMonthSumLimit);
  Report(std::string(what) + "が大きすぎます。カルテを調べてください。");
}

int ReceiptEngine::TallyMonth() {
  ReceiptState& s = state_;
  s.Days.ResetWalked();
  s.Counters.Reset();
  char value[8];
  s.Totals.HouseCallNote = GetExtraSetting("ousinbikisai", value, sizeof value) ? 1 : 0;
  const int start = s.StreamPos;
  FirstPass(start);

  // Several consultations a day are told in the revisit remarks.
  s.Days.RealDays = 0;
  bool first = true;
  for (int d = 0; d < kDaySlots; ++d) {
    if (s.Days.VisitDayCode[d] != 0) ++s.Days.RealDays;
    const int times = s.Days.VisitDayCode[d] % 100;
    if (times <= 1) continue;
    char line[kRemarkLineWidth];
    std::snprintf(line, sizeof line, "%s %d日%d回受診", first ? "12 " : "   ", d, times);
    first = false;
    if (!s.RemarkText.Add(line)) Report("摘要欄がいっぱいで受診回数を書けません。");
    s.Days.MultiConsultDays[d] += 1;
  }
  if (!s.RemarkText.AddEmpty()) Report("摘要欄がいっぱいです。");

  SecondPass(start);
  s.MonthSegment = 0;
  return 0;
}

template <class Visit, class Item>
void ReceiptEngine::WalkMonth(int start, Visit&& visit, Item&& item) const {
  const char* text = state_.Chart.recordText;
  for (int pos = start; !StreamEnds(pos);) {
    if (text[pos] == '!') {
      visit(pos);
      ++pos;
    } else if (text[pos] == '#' && pos + 1 < kRecordTextSize) {
      const int at = pos + 2;
      const int end = ItemEnd(text, at);
      item(text[pos + 1], at, end);
      pos = end;
    } else {
      ++pos;
    }
  }
}

int ReceiptEngine::MonthSlipItems() const {
  // The month's block begins after the 0x04 a month's text may begin with.
  const int start = state_.Chart.recordText[0] == kMonthBlockMark ? 1 : 0;
  int count = 0;
  WalkMonth(start, [](int) {}, [&](char kind, int, int) { count += kind == 'B'; });
  return count;
}

void ReceiptEngine::FirstPass(int start) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  DayTables& days = s.Days;
  s.VisitSlips.size = 0;
  int day = 0;
  auto visit = [&](int pos) {
    day = ReadDay(text, pos);
    if (ValidDay(day)) days.MarkDay(day);
    else Report("受診日 " + std::to_string(day) + " は月の日ではないので数えません。");
    s.Counters.SlipInVisit = CountSlipItems(text, pos);
    s.VisitSlips.Add(pos, s.Counters.SlipInVisit);
  };
  auto item = [&](char kind, int at, int end) {
    if (!ValidDay(day)) return;
    // Adds one count of group n of the kind on the day, or tells why it
    // has no place.
    auto countGroup = [&](char k, int n, int add) {
      if (int* row = days.GroupDays(k, n)) {
        AddToMonthSum(row[day], add, "日数");
      } else {
        char line[96];
        std::snprintf(line, sizeof line, "#%c%d (%d日) は日数表に入らないので数えません。", k, n, day);
        Report(line);
      }
    };
    switch (kind) {
      case 'f':
      case 'r': {
        if (kind == 'f' && text[at] == 'd') break;
        days.VisitDayCode[day] += 1;
        for (int i = at; i < end && text[i] != ':'; ++i) {
          const char d = text[i];
          if (!IsDigit(d)) continue;
          if (kind == 'f' && std::strchr("1236789", d)) days.VisitDayCode[day] += 100;
          if (kind == 'r' && std::strchr("23469", d)) days.VisitDayCode[day] += 1000;
        }
        break;
      }
      case 'p':
      case 's':
      case 'c': {
        if (s.Counters.SlipInVisit != 0) break;
        if (at < end && text[at] == '-') ++at;
        const int n = Digits(text, at, end);
        int given = 0;
        if (at < end && text[at] == '*') {
          ++at;
          given = Digits(text, at, end);
        }
        countGroup(kind, n, given);
        const char* colon = static_cast<const char*>(std::memchr(text + at, ':', static_cast<size_t>(end - at)));
        if (colon && colon + 1 < text + end && colon[1] != '0') {
          if (kind == 'c') days.TopicalDispensingDays[day] += 1;
          else days.DispensingDays[day] += 1;
        }
        break;
      }
      case 'v':
      case 'm':
      case 'q':
      case 'a': {
        if (at < end && text[at] == '-') ++at;
        countGroup(kind, Digits(text, at, end), 1);
        break;
      }
      case 't':
      case 'o':
      case 'x':
      case 'h':
      case 'i': {
        if (at < end && text[at] == kind) ++at;  // "#tt6": the item names its continuation group only
        for (bool firstGroup = true;; firstGroup = false) {
          if (!firstGroup) {
            // The next repetition of the letter starts a further group.
            while (at < end && text[at] != kind) ++at;
            if (at >= end) break;
            ++at;
          }
          const int n = Digits(text, at, end);
          if (kind == 'i' && n >= 40) {
            if (n == 41) days.JudgmentDays[0][day] += 1;
            else if (n >= 42 && n <= 48) days.JudgmentDays[n - 40][day] += 1;
            else if (n > 48) Report("#i" + std::to_string(n) + " は判断料の表にないので数えません。");
          } else {
            countGroup(kind, n, 1);
          }
          if (kind == 'h' && firstGroup) CountHomeVisit(n, day);
        }
        break;
      }
      case 'B':
        s.Counters.SlipInVisit = 0;
        break;
      case 'w':
        days.NarcoticDays[day] += 1;
        break;
      default:
        break;
    }
  };
  WalkMonth(start, visit, item);
}

void ReceiptEngine::CountHomeVisit(int n, int day) {
  ReceiptState& s = state_;
  const int first = FindPointer('h', n, s.Chart.pointers);
  if (first < 0) return;
  const char* line = s.Chart.recordLines[first];
  if (ItemRecord(std::string_view(line, kRecordLineWidth)).Tail(ItemRecord::kTypeColumn).find('j') != std::string_view::npos) {
    s.Days.VisitDayCode[day] += 1;
    if (!s.Days.HomeVisitDays.Add(day)) Report("往診日が多すぎて書けません。" + std::to_string(day) + "日");
  }
  if (!((s.Totals.PackageMark & 1) || s.Totals.HouseCallNote == 1)) return;
  // The home-care type stands in the last line before the group's summary.
  int last = first;
  while (last + 1 < kRecordLineCount && s.Chart.recordLines[last + 1][0] != ' ' &&
         s.Chart.recordLines[last + 1][0] != '\0')
    ++last;
  const char type = ItemRecord(std::string_view(s.Chart.recordLines[last], kRecordLineWidth)).At(ItemRecord::kTypeColumn);
  if (type >= '1' && type <= '3' && !s.Days.HomeCareTypeDays[type - '1'].Add(day))
    Report("在宅の日が多すぎて書けません。" + std::to_string(day) + "日");
}

void ReceiptEngine::SecondPass(int start) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  s.PublicPart = 0;
  // Once an "n" has been seen, later revisit digits 2 to 4 count as the "n"
  // kind for the rest of the month.
  bool nSeen = false;
  int day = 0;
  int next = 0;  // the next visit of the first walk's counts
  const VisitSlipCounts& slips = s.VisitSlips;
  // Where the walk stands against the month's public-expense part: after
  // a visit that opens it, 1, after its "#G", -1; a visit that does not
  // open it leaves it as it was.
  const MonthParts parts = ReadMonthParts(text, start, kRecordTextSize);
  size_t span = 0;
  auto passParts = [&](int pos) {
    for (; span < parts.spans.size() && parts.spans[span].begin < pos; ++span) {
      if (parts.spans[span].side == PartSide::kInside) s.PublicPart = 1;
      else if (parts.spans[span].side == PartSide::kAfterCut) s.PublicPart = -1;
    }
  };
  auto visit = [&](int pos) {
    day = ReadDay(text, pos);
    if (ValidDay(day)) s.Days.MarkDay(day);  // the first walk marked it too
    while (next < slips.size && slips.at[next] < pos) ++next;
    const bool counted = next < slips.size && slips.at[next] == pos;
    s.Counters.SlipInVisit = counted ? slips.count[next] : CountSlipItems(text, pos);
  };
  auto item = [&](char kind, int at, int end) {
    s.StreamPos = at;
    passParts(at);
    // The fees of a visit without a day of the month have no day to go in
    // (the first walk told it); its groups are still priced.
    const int rowDay = day;
    if (!ValidDay(day) && std::strchr("frbB", kind)) return;
    SectionKind section;
    switch (kind) {
      case 'K':  // the part's marks: passParts read them
      case 'G':
        break;
      case 'B':
        CountSlipFee(rowDay, at, end);
        s.Counters.SlipInVisit = 0;
        break;
      case 'b':
        CountPrescriptionFee(rowDay, at, end);
        break;
      case 'f':
        if (s.Totals.PackageKind != '2') CountFirstVisit(rowDay, at, end, nSeen);
        break;
      case 'r':
        CountRevisit(rowDay, at, end, nSeen);
        break;
      case 'g':
        s.CurrentKind = 'g';
        CopyEntryToRemarks();
        break;
      case 'l': {
        int i = at;
        AddToMonthSum(s.Class.CopaymentSum, Digits(text, i, end), "一部負担金");
        break;
      }
      case 'w':
        s.Counters.NarcoticCount += 1;
        if (s.PublicPart != 0) s.PublicMarks[s.PublicPart > 0 ? 0 : 1][kMarkNarcotic] = 1;
        break;
      default:
        if (!SectionOfLetter(kind, section)) break;
        if ((kind == 'c' || kind == 'p' || kind == 's') && s.Counters.SlipInVisit != 0) break;
        s.CurrentKind = kind;
        PriceRecordEntry(s.Sections[section]);
        break;
    }
  };
  WalkMonth(start, visit, item);
}

void ReceiptEngine::CountSlipFee(int day, int at, int end) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  int(&rows)[kDigitRows][kDaySlots] = s.Days.SlipDays;
  for (int i = at; i < end && text[i] != ':'; ++i) {
    if (!IsDigit(text[i])) continue;
    const int d = text[i] - '0';
    s.Counters.SlipFeeDigits[d] += 1;
    if (d == 7) {
      // A "7" takes the slips of the month out of row 2 into row 6.
      std::memset(rows[2], 0, sizeof rows[2]);
      rows[6][day] += 1;
    } else if (d != 4 && d != 5) {
      rows[d][day] += 1;
    }
  }
}

void ReceiptEngine::CountPrescriptionFee(int day, int at, int end) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  int(&rows)[kDigitRows][kDaySlots] = s.Days.PrescriptionDays;
  bool any = false;
  for (int i = at; i < end && text[i] != ':'; ++i) {
    if (!IsDigit(text[i])) continue;
    any = true;
    const int d = text[i] - '0';
    s.Counters.PrescriptionFeeDigits[d] += 1;
    if (d == 2 || d == 3 || d == 6) {
      rows[d][day] += 1;
    } else if (d == 7) {
      std::memset(rows[2], 0, sizeof rows[2]);
      rows[6][day] += 1;
    } else if (d == 8 || d == 9) {
      rows[kPrescriptionRow89][day] += 1;
    }
  }
  if (!any) s.Counters.PrescriptionFeeDigits[0] += 1;
  if (rows[3][day] == 0) rows[kPrescriptionPlainRow][day] += 1;
}

void ReceiptEngine::CountFirstVisit(int day, int at, int end, bool& nSeen) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  MonthCounters& counters = s.Counters;
  DayTables& days = s.Days;
  for (int i = at; i < end && text[i] != ':'; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      const int d = c - '0';
      counters.FirstVisitDigitCount[d] += 1;
      if (d == 0 || d == 4) days.FirstVisitDays[kFirstVisitRow04][day] += 1;
      else if (d != 5) days.FirstVisitDays[d][day] += 1;
      if ((d == 2 || d == 5) && days.FirstVisitMark25[day] == 0) days.FirstVisitMark25[day] = 1;
      continue;
    }
    bool letter = true;
    switch (c) {
      case 'd':
        counters.FirstVisitLetterCount[kFirstLetterD] += 1;
        days.FirstVisitDaysD[day] += 1;
        break;
      case 'n':
        counters.FirstVisitLetterCount[kFirstLetterN] += 1;
        days.FirstVisitDaysN[day] += 1;
        nSeen = true;
        break;
      case 'i':
        counters.FirstVisitLetterCount[kFirstLetterI] += 1;
        break;
      case 'g':
        counters.FirstVisitLetterCount[kFirstLetterG] += 1;
        days.ConsultDaysG[day] += 1;
        break;
      case 'h':
        counters.FirstVisitLetterCount[kFirstLetterH] += 1;
        days.ConsultDaysH[day] += 1;
        break;
      default:
        letter = false;
        break;
    }
    // A "0" right after one of the letters belongs to it.
    if (letter && i + 1 < end && text[i + 1] == '0') ++i;
  }
}

void ReceiptEngine::CountRevisit(int day, int at, int end, bool& nSeen) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  MonthCounters& counters = s.Counters;
  DayTables& days = s.Days;
  // The rows of the plain revisit and of the letters k and j count every
  // revisit of the day, a same-day revisit too, so that the claim's day
  // fields add up to its count; a telephone revisit ("8") takes its plain
  // revisit, and its letters, to the telephone row.
  int kLetters = 0, jLetters = 0;
  bool telephone = false;
  for (int i = at; i < end && text[i] != ':'; ++i) {
    const char c = text[i];
    switch (c) {
      case 'k':
        counters.RevisitLetterCount[kRevisitK] += 1;
        ++kLetters;
        continue;
      case 'j':
        counters.RevisitLetterCount[kRevisitJ] += 1;
        ++jLetters;
        continue;
      case 'i':
        counters.RevisitLetterCount[kRevisitI] += 1;
        continue;
      case 'n':
        counters.RevisitLetterCount[kRevisitN] += 1;
        nSeen = true;
        if (days.RevisitDaysN[day] == 0) days.RevisitDaysN[day] = 1;
        continue;
      case 'g':
        counters.RevisitLetterCount[kRevisitG] += 1;
        days.ConsultDaysG[day] += 1;
        continue;
      case 'h':
        counters.RevisitLetterCount[kRevisitH] += 1;
        days.ConsultDaysH[day] += 1;
        continue;
      default:
        break;
    }
    if (!IsDigit(c)) continue;
    const int d = c - '0';
    if ((d >= 2 && d <= 4) && i + 1 < end && text[i + 1] == '6') {
      counters.RevisitDigit6Count[d] += 1;
      days.RevisitDays6[d][day] += 1;
      ++i;
    } else if (d >= 2 && d <= 4) {
      (nSeen ? counters.RevisitNCount : counters.RevisitDigitCount)[d] += 1;
      days.RevisitDays[d][day] += 1;
    } else if (d == 8) {
      counters.RevisitDigitCount[8] += 1;
      counters.RevisitDigitCount[0] -= 1;
      days.RevisitDays[8][day] += 1;
      days.RevisitPlainDays[day] -= 1;
      telephone = true;
    } else if (d == 0) {
      counters.RevisitDigitCount[0] += 1;
      days.RevisitPlainDays[day] += 1;
    } else if (d == 6 || d == 7) {
      counters.RevisitDigitCount[d] += 1;
      days.RevisitDays[kRevisitRow67][day] += 1;
    } else {  // 1, 5, 9
      counters.RevisitDigitCount[d] += 1;
      days.RevisitDays[d][day] += 1;
    }
  }
  if (!telephone) {
    days.RevisitDaysK[day] += kLetters;
    days.RevisitDaysJ[day] += jLetters;
  }
}
