#include "record/copayment.h"

#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "record/month_parts.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTenths = 10;
constexpr int kHighCostCap = 44400;
constexpr int kLateElderlyAge = 75;

// A header field as held in memory, blank-filled: its text without the
// blanks after it.
std::string_view Line(const ChartBuffers& chart, HeaderLine line) { return ChartHeader(chart).Trimmed(line); }

// A ratio in tenths: the digits at the start of text, never above ten. A
// field that holds no ratio reads as 0.
int TenthsAt(std::string_view text) {
  size_t at = 0;
  return static_cast<int>(ReadDigits(text, at, kTenths));
}

// The benefit ratio ("7" pays 70 %). A field without a ratio, or with one
// that is no ratio, charges nothing, as the visit's point sums read it.
int BenefitTenths(const char header[][kHeaderWidth]) {
  int ratio = BenefitRatio(header);
  return ratio < 0 ? kTenths : ratio;
}

// The patient's own burden after "(", or -1 when the field has none.
int OwnBurdenTenths(std::string_view burden) {
  size_t open = burden.find('(');
  return open == std::string_view::npos ? -1 : TenthsAt(burden.substr(open + 1));
}

// The limit category after "_" (1 to 4), 0 when none is there.
int LimitCategory(std::string_view burden) {
  size_t mark = burden.find('_');
  if (mark == std::string_view::npos || mark + 1 >= burden.size()) return 0;
  char c = burden[mark + 1];
  return c >= '1' && c <= '4' ? c - '0' : 0;
}

// The law number of a payer number: its first two digits.
int LawNumber(std::string_view payer) {
  size_t at = 0;
  return static_cast<int>(ReadDigits(payer.substr(0, 2), at));
}

// The public payers a visit is charged under. A payer whose law opens the
// public-expense part ("#K") pays for the visits of its part alone: for any
// other visit the patient is charged as though it stood in neither line, by
// what the other line leaves (which then reads as the first payer).
struct Payers {
  std::string_view first, second;
};

Payers PayersOf(const char header[][kHeaderWidth], bool insidePart) {
  const ChartHeader lines(header);
  Payers payers{lines.Trimmed(HeaderLine::FirstPayer), lines.Trimmed(HeaderLine::SecondPayer)};
  if (insidePart) return payers;
  if (IsPublicExpenseLaw(payers.second)) payers.second = {};
  if (IsPublicExpenseLaw(payers.first)) payers = {payers.second, {}};
  return payers;
}

// Whether the line a row's programme stands in (the first payer's before
// the second's) names a payer of the public-expense part alone.
bool NamesPartPayer(const Payers& payers, const WelfareBurdenRow& row) {
  const std::string number = std::to_string(row.programme);
  return IsPublicExpenseLaw(payers.first.find(number) != std::string_view::npos ? payers.first : payers.second);
}

// The first welfare row whose programme number appears in one of the payer
// numbers, or null; partPayer tells whether the line it stands in is a
// payer of the part alone.
const WelfareBurdenRow* WelfareRowOf(const Payers& payers, bool* partPayer = nullptr) {
  for (int i = 0; i < WelfareBurdenRows.count; ++i) {
    const WelfareBurdenRow& row = WelfareBurdenRows.rows[i];
    const std::string number = std::to_string(row.programme);
    if (payers.first.find(number) != std::string_view::npos || payers.second.find(number) != std::string_view::npos) {
      if (partPayer) *partPayer = NamesPartPayer(payers, row);
      return &row;
    }
  }
  return nullptr;
}

// What the month holds before the run of a visit's items being charged (a
// visit, its public part, or its part after "#G"): the runs before it, each
// with its side of the public-expense part, its points (the numbers after
// ":" and ";") and the co-payment items before it, and the month's
// co-payment items with their yen.
struct EarlierSpan {
  PartSpan span;
  long points = 0;
  int itemsBefore = 0;
};

struct EarlierSpans {
  std::vector<EarlierSpan> spans;
  long copaymentYen = 0;   // the "#l" amounts
  int copaymentItems = 0;  // the "#l" items
  // The month up to the run being charged opens the part: a payer of the
  // part alone is then charged for the part's runs alone. A month that holds
  // no part at all (the payer granted for the whole month after its visits
  // were stored) is the part payer's throughout, as its receipt claims it;
  // the month so far tells, since every visit opens the part while such a
  // payer stands in the header.
  bool holdsPart = false;
  PartSide side = PartSide::kOutside;  // the run being charged
};

// The month of text that holds the visit whose "!" stands at visitStart,
// read up to end, where the run being charged ends (the current length of a
// visit being worked out), and what stands before that run.
EarlierSpans ReadEarlierSpans(const char* text, int visitStart, int end) {
  EarlierSpans earlier;
  const MonthParts month = ReadMonthPartsAt(text, visitStart, end);
  if (month.spans.empty()) return earlier;
  const size_t charged = month.spans.size() - 1;
  earlier.side = month.spans[charged].side;
  for (size_t n = 0; n <= charged; ++n) {
    const PartSpan& span = month.spans[n];
    earlier.holdsPart = earlier.holdsPart || span.side == PartSide::kInside;
    if (n == charged) break;
    EarlierSpan e{span, 0, earlier.copaymentItems};
    for (int i = span.begin; i < span.end; ++i) {
      if (text[i] != '#') continue;
      visit_stream::StreamItem item;
      if (!visit_stream::ReadStreamItem(text, static_cast<size_t>(i), static_cast<size_t>(span.end), item).ok())
        continue;
      if (item.kind == 'l') {
        earlier.copaymentYen += item.Yen();
        ++earlier.copaymentItems;
      } else if (item.kind != 'L') {
        e.points += item.Points();
      }
    }
    earlier.spans.push_back(e);
  }
  return earlier;
}

// Whether a payer's charges of the month count an earlier run: a payer of
// the part alone counts the part's runs, once the month holds a part.
bool CountsFor(const EarlierSpans& earlier, const EarlierSpan& e, bool partPayer) {
  return !(partPayer && earlier.holdsPart) || e.span.side == PartSide::kInside;
}

// The limit of a row's category in line 14 ("_" and 1 to 4), or -1 when the
// row has no monthly limits or the line names no category.
long MonthlyLimit(const char header[][kHeaderWidth], const WelfareBurdenRow& row) {
  if (row.monthlyLimits[0] == 0) return -1;
  const int category = LimitCategory(ChartHeader(header).Trimmed(HeaderLine::Benefit));
  return category > 0 ? row.monthlyLimits[category - 1] : -1;
}

// The months from birth to the visit as year x 100 + month differences, or
// a large number when the birth date does not read.
int MonthsSinceBirth(const CopaymentVisit& visit) {
  DateYmd birth;
  if (ParseEraDate(Line(visit.chart, HeaderLine::BirthDate), birth, visit.date.year, 1) < 0 || birth.year == 0)
    return 100000;
  return (visit.date.year * 100 + visit.date.month) - (birth.year * 100 + birth.month);
}

int Share(long points, int tenths) { return static_cast<int>(std::clamp<long>(points * tenths, 0, 2000000000L)); }

// The burden of a programme whose row says "the chart's ratio": the number
// after "(", asked for when it is missing.
int ChartBurden(TWindow* owner, CopaymentVisit& visit, const WelfareBurdenRow& row) {
  int own = OwnBurdenTenths(Line(visit.chart, HeaderLine::Benefit));
  if (own >= 0) return own;
  if (row.programme == 85) return 0;
  if (visit.quiet) return 1;
  // Not stored here: the line is read again below, whatever was answered.
  (void)AskBurdenRatio(owner, visit.chart, visit.length, StoreChart::kNo);
  own = OwnBurdenTenths(Line(visit.chart, HeaderLine::Benefit));
  if (own >= 0) return own;
  MessageBox(owner, "負担割合が入っていないので１割で計算します。", "", MB_OK);
  return 1;
}

// A fixed amount's charge of one visit before the monthly limit: the
// visit's share, at most the amount; nothing past the visit limit.
FixedAmountCharge FixedAmountBeforeLimit(const char header[][kHeaderWidth], const WelfareBurdenRow& row, long points,
                                         int itemsBefore) {
  FixedAmountCharge charge;
  charge.stored = Share(points, kTenths - BenefitTenths(header));
  charge.rounded = RoundTo10Yen(charge.stored);
  if (row.burden < charge.stored) charge.stored = charge.rounded = row.burden;
  if (itemsBefore > row.visitLimit) charge.stored = charge.rounded = 0;
  if (row.rounding != 0) charge.stored = RoundTo10Yen(charge.stored);
  return charge;
}

// A fixed amount's charge of the run of items that earlier stands before:
// its charge before the monthly limit, then the limit against what the
// earlier runs were charged under the programme (those of its part, for a
// payer of the part alone): the run that reaches it pays the rest, later
// runs nothing. Summed over the month, the charges come to the limit at
// most, as the receipt caps them.
FixedAmountCharge ChargeFixedAmountOf(const char header[][kHeaderWidth], const WelfareBurdenRow& row, long points,
                                      const char* text, const EarlierSpans& earlier) {
  FixedAmountCharge charge = FixedAmountBeforeLimit(header, row, points, earlier.copaymentItems);
  const long limit = MonthlyLimit(header, row);
  if (limit < 0) return charge;
  const bool partPayer = NamesPartPayer(PayersOf(header, true), row);
  long charged = 0;
  for (const EarlierSpan& e : earlier.spans) {
    if (!CountsFor(earlier, e, partPayer)) continue;
    VisitTotals part;
    SumRecordPoints(part, header, text, e.span.end,
                    e.span.side == PartSide::kAfterCut ? SumMode::kAfterPublicPart : SumMode::kWholeVisit);
    charged += FixedAmountBeforeLimit(header, row, part[kTotalPoints], e.itemsBefore).stored;
  }
  const int rest = static_cast<int>(std::clamp(limit - charged, 0L, limit));
  charge.stored = std::min(charge.stored, rest);
  charge.rounded = std::min(charge.rounded, rest);
  return charge;
}

// partPayer: the row is that of a payer of the public-expense part alone,
// whose monthly limit counts the part's visits only.
void WelfareShare(TWindow* owner, CopaymentVisit& visit, const WelfareBurdenRow& row, bool partPayer,
                  VisitTotals& totals) {
  long points = totals[kTotalPoints];
  int share = 0, rounded = 0;
  int burden = row.burden == kTenths ? ChartBurden(owner, visit, row) : row.burden;
  if (!visit.quiet && row.monthlyLimits[0] != 0 && LimitCategory(Line(visit.chart, HeaderLine::Benefit)) == 0) {
    char limits[160];
    std::snprintf(limits, sizeof limits, "1=%d円、2=%d円、3=%d円、4=%d円", row.monthlyLimits[0],
                  row.monthlyLimits[1], row.monthlyLimits[2], row.monthlyLimits[3]);
    (void)AskLimitCategory(owner, visit.chart, visit.length, StoreChart::kNo, limits);  // read again below
  }
  if (burden <= kTenths) {
    int tenths = burden;
    if ((row.programme == 80284 || row.programme == 81284) && MonthsSinceBirth(visit) < 101) tenths = 0;
    share = Share(points, tenths);
    rounded = RoundTo10Yen(share);
    const long limit = MonthlyLimit(visit.chart.header, row);
    if (limit >= 0) {
      // Yen against yen: what the earlier visits of the month (and the
      // public part of a visit whose part after "#G" is charged) were
      // charged under this programme, and this share.
      const EarlierSpans earlier = ReadEarlierSpans(visit.chart.recordText, visit.visitStart, visit.length);
      long shares = 0;
      for (const EarlierSpan& e : earlier.spans)
        if (CountsFor(earlier, e, partPayer)) shares += RoundTo10Yen(Share(e.points, tenths));
      if (shares >= limit) {
        share = rounded = 0;
      } else if (shares + rounded >= limit) {
        share = rounded = static_cast<int>(limit - shares);
      }
    }
  } else {
    const char* text = visit.chart.recordText;
    const FixedAmountCharge charge = ChargeFixedAmountOf(visit.chart.header, row, points, text,
                                                         ReadEarlierSpans(text, visit.visitStart, visit.length));
    share = charge.stored;
    rounded = charge.rounded;
  }
  if (row.rounding != 0) share = RoundTo10Yen(share);
  totals[kCopaymentYen] = share;
  totals[kCopaymentRounded] = rounded;
}

// The co-payment of the run being worked out, its points in totals[0],
// under the payers it is charged by.
void ChargeTotals(TWindow* owner, CopaymentVisit& visit, const Payers& payers, VisitTotals& totals) {
  bool partPayer = false;
  if (const WelfareBurdenRow* row = WelfareRowOf(payers, &partPayer)) {
    WelfareShare(owner, visit, *row, partPayer, totals);
    return;
  }
  long points = totals[kTotalPoints];
  std::string_view burden = Line(visit.chart, HeaderLine::Benefit);
  std::string_view firstPayer = payers.first;
  int own = OwnBurdenTenths(burden);
  int share = 0;
  if (firstPayer.empty()) {
    share = Share(points, PatientShareTenths(visit.chart));
  } else {
    int law = LawNumber(firstPayer);
    if (own >= 0 && law != 80) {
      share = Share(points, own);
    } else if (law == 27 || law == 41 || law == 42 || law == 80) {
      share = Share(points, 1);
    }
  }
  totals[kCopaymentYen] = share;
  totals[kCopaymentRounded] = RoundTo10Yen(share);
}

}  // namespace

int PatientShareTenths(const ChartBuffers& chart) {
  int own = OwnBurdenTenths(Line(chart, HeaderLine::Benefit));
  return own >= 0 ? own : kTenths - BenefitTenths(chart.header);
}

FixedAmountCharge ChargeFixedAmount(const char header[][kHeaderWidth], const WelfareBurdenRow& row, long points,
                                    const char* text, int visitStart) {
  // The visit's first run: the visit, or its public part.
  const MonthParts month = ReadMonthPartsAt(text, visitStart, kRecordTextSize);
  int end = visitStart;
  for (const PartSpan& span : month.spans)
    if (span.visit == visitStart) {
      end = span.end;
      break;
    }
  return ChargeFixedAmountOf(header, row, points, text, ReadEarlierSpans(text, visitStart, end));
}

ChargedInMonth ChargedYen(const char* text, int start) {
  const MonthParts month = ReadMonthParts(text, start, kRecordTextSize);
  ChargedInMonth charged;
  for (const PartSpan& span : month.spans) {
    long yen = 0;
    for (int i = span.begin; i + 1 < span.end; ++i) {
      if (text[i] != '#' || text[i + 1] != 'l') continue;
      visit_stream::StreamItem item;
      if (visit_stream::ReadStreamItem(text, static_cast<size_t>(i), static_cast<size_t>(span.end), item).ok())
        yen += RoundTo10Yen(static_cast<int>(item.Yen()));
    }
    charged.wholeMonth += yen;
    if (month.CoveredByPartPayer(span)) charged.part += yen;
  }
  return charged;
}

int RoundTo10Yen(int yen) {
  int rest = yen % 10;
  return rest >= 5 ? yen - rest + 10 : yen - rest;
}

void ComputeCopayment(TWindow* owner, CopaymentVisit& visit, VisitTotals& totals) {
  totals = VisitTotals();
  SumRecordPoints(totals, visit.chart.header, visit.chart.recordText, visit.length);
  const bool insidePart =
      visit.monthWithoutPart || VisitOpensPart(visit.chart.recordText, visit.visitStart, visit.length);
  ChargeTotals(owner, visit, PayersOf(visit.chart.header, insidePart), totals);
}

void ComputeNonPublicCopayment(TWindow* owner, CopaymentVisit& visit, VisitTotals& totals) {
  SumRecordPoints(totals, visit.chart.header, visit.chart.recordText, visit.length, SumMode::kAfterPublicPart);
  // Outside the part: the payers of the whole month alone.
  ChargeTotals(owner, visit, PayersOf(visit.chart.header, false), totals);
}

void ApplyMonthlyCaps(const CopaymentVisit& visit, VisitTotals& totals) {
  std::string_view burden = Line(visit.chart, HeaderLine::Benefit);
  bool capped = false;
  const bool lateElderly = YearsSince(Line(visit.chart, HeaderLine::BirthDate), visit.date) >= kLateElderlyAge;
  const bool highCost = Line(visit.chart, HeaderLine::Remarks).substr(0, 2) == "18";
  if (!lateElderly && !highCost) return;
  // The month's "#l" before the run being capped: a cut visit's part after
  // "#G" counts its own public part's.
  const long earlierYen = ReadEarlierSpans(visit.chart.recordText, visit.visitStart, visit.length).copaymentYen;
  if (lateElderly) {
    int own = OwnBurdenTenths(burden);
    const char* code = (own == 2 || own == 3) ? "JIH" : burden.find('L') != std::string_view::npos ? "JIL" : "JIN";
    long cap = ConstPoints(code, 1);
    if (cap >= 0 && cap < totals[kCopaymentYen] + earlierYen) {
      totals[kCopaymentYen] = static_cast<int>(std::max(0L, cap - earlierYen));
      capped = true;
    }
  }
  if (highCost && totals[kCopaymentYen] + earlierYen > kHighCostCap) {
    totals[kCopaymentYen] = static_cast<int>(std::max(0L, kHighCostCap - earlierYen));
    capped = true;
  }
  if (capped) totals[kCopaymentRounded] = RoundTo10Yen(totals[kCopaymentYen]);
}
