#include "record/copayment.h"

#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

// The first welfare row whose programme number appears in one of the payer
// numbers, or null.
const WelfareBurdenRow* WelfareRowOf(const ChartBuffers& chart) {
  std::string_view first = Line(chart, HeaderLine::FirstPayer), second = Line(chart, HeaderLine::SecondPayer);
  for (int i = 0; i < WelfareBurdenRows.count; ++i) {
    const WelfareBurdenRow& row = WelfareBurdenRows.rows[i];
    std::string number = std::to_string(row.programme);
    if (first.find(number) != std::string_view::npos || second.find(number) != std::string_view::npos) return &row;
  }
  return nullptr;
}

// What the month holds before the visit: each earlier visit's points (its
// public part, up to "#G"), and the co-payment items with their yen.
struct EarlierVisits {
  long points = 0;         // all earlier visits
  long shares = 0;         // each visit's points x tenths, rounded, added up
  long copaymentYen = 0;   // the "#l" amounts
  int copaymentItems = 0;  // the "#l" items
};

EarlierVisits ReadEarlierVisits(const char* recordText, int visitStart, int tenths) {
  EarlierVisits earlier;
  size_t end = static_cast<size_t>(std::clamp(visitStart, 0, kRecordTextSize - 1));
  std::string text(recordText, end);
  text.push_back(visit_stream::kEofByte);
  visit_stream::VisitRecord record;
  // The visits before the open one read whole even though the text is cut
  // at the open one's "!".
  (void)visit_stream::ReadVisitRecord(text.data(), text.size(), record);
  if (record.blocks.empty()) return earlier;
  // Limits and caps are monthly: a month block begun in the same chart
  // starts the count again.
  {
    for (const auto& visit : record.blocks.back().visits) {
      long points = 0;
      for (size_t p = 0; p < visit.parts.size(); ++p) {
        for (const auto& item : visit.parts[p].items) {
          if (p == 0 && item.kind != 'l' && item.kind != 'L') points += item.Points();
          if (item.kind == 'l') {
            earlier.copaymentYen += item.Yen();
            ++earlier.copaymentItems;
          }
        }
      }
      earlier.points += points;
      earlier.shares += RoundTo10Yen(static_cast<int>(std::min<long>(points * tenths, 2000000000L)));
    }
  }
  return earlier;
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
  // Not stored here: the line is read again below, whatever was answered.
  (void)AskBurdenRatio(owner, visit.chart, visit.length, StoreChart::kNo);
  own = OwnBurdenTenths(Line(visit.chart, HeaderLine::Benefit));
  if (own >= 0) return own;
  MessageBox(owner, "負担割合が入っていないので１割で計算します。", "", MB_OK);
  return 1;
}

void WelfareShare(TWindow* owner, CopaymentVisit& visit, const WelfareBurdenRow& row, VisitTotals& totals) {
  long points = totals[kTotalPoints];
  int share = 0, rounded = 0;
  int burden = row.burden == kTenths ? ChartBurden(owner, visit, row) : row.burden;
  if (burden <= kTenths) {
    int tenths = burden;
    if ((row.programme == 80284 || row.programme == 81284) && MonthsSinceBirth(visit) < 101) tenths = 0;
    share = Share(points, tenths);
    rounded = RoundTo10Yen(share);
    if (row.monthlyLimits[0] != 0) {
      if (LimitCategory(Line(visit.chart, HeaderLine::Benefit)) == 0) {
        char limits[160];
        std::snprintf(limits, sizeof limits, "1=%d円、2=%d円、3=%d円、4=%d円", row.monthlyLimits[0],
                      row.monthlyLimits[1], row.monthlyLimits[2], row.monthlyLimits[3]);
        (void)AskLimitCategory(owner, visit.chart, visit.length, StoreChart::kNo, limits);  // read again below
      }
      int category = LimitCategory(Line(visit.chart, HeaderLine::Benefit));
      if (category > 0) {
        // Yen against yen: what the earlier visits of the month were charged
        // under this programme, and this visit's share.
        long limit = row.monthlyLimits[category - 1];
        EarlierVisits earlier = ReadEarlierVisits(visit.chart.recordText, visit.visitStart, tenths);
        if (earlier.shares >= limit) {
          share = rounded = 0;
        } else if (earlier.shares + rounded >= limit) {
          share = rounded = static_cast<int>(limit - earlier.shares);
        }
      }
    }
  } else {
    const FixedAmountCharge charge =
        ChargeFixedAmount(visit.chart.header, row, points, visit.chart.recordText, visit.visitStart);
    share = charge.stored;
    rounded = charge.rounded;
  }
  if (row.rounding != 0) share = RoundTo10Yen(share);
  totals[kCopaymentYen] = share;
  totals[kCopaymentRounded] = rounded;
}

}  // namespace

int PatientShareTenths(const ChartBuffers& chart) {
  int own = OwnBurdenTenths(Line(chart, HeaderLine::Benefit));
  return own >= 0 ? own : kTenths - BenefitTenths(chart.header);
}

FixedAmountCharge ChargeFixedAmount(const char header[][kHeaderWidth], const WelfareBurdenRow& row, long points,
                                    const char* text, int visitStart) {
  FixedAmountCharge charge;
  charge.stored = Share(points, kTenths - BenefitTenths(header));
  charge.rounded = RoundTo10Yen(charge.stored);
  if (row.burden < charge.stored) charge.stored = charge.rounded = row.burden;
  if (ReadEarlierVisits(text, visitStart, 0).copaymentItems > row.visitLimit) charge.stored = charge.rounded = 0;
  if (row.rounding != 0) charge.stored = RoundTo10Yen(charge.stored);
  return charge;
}

int RoundTo10Yen(int yen) {
  int rest = yen % 10;
  return rest >= 5 ? yen - rest + 10 : yen - rest;
}

void ComputeCopayment(TWindow* owner, CopaymentVisit& visit, VisitTotals& totals) {
  totals = VisitTotals();
  SumRecordPoints(totals, visit.chart.header, visit.chart.recordText, visit.length);
  if (const WelfareBurdenRow* row = WelfareRowOf(visit.chart)) {
    WelfareShare(owner, visit, *row, totals);
    return;
  }
  long points = totals[kTotalPoints];
  std::string_view burden = Line(visit.chart, HeaderLine::Benefit);
  std::string_view firstPayer = Line(visit.chart, HeaderLine::FirstPayer);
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

void ComputeNonPublicCopayment(const CopaymentVisit& visit, VisitTotals& totals) {
  SumRecordPoints(totals, visit.chart.header, visit.chart.recordText, visit.length, SumMode::kAfterPublicPart);
  totals[kCopaymentYen] = Share(totals[kTotalPoints], PatientShareTenths(visit.chart));
  totals[kCopaymentRounded] = RoundTo10Yen(totals[kCopaymentYen]);
}

void ApplyMonthlyCaps(const CopaymentVisit& visit, VisitTotals& totals) {
  std::string_view burden = Line(visit.chart, HeaderLine::Benefit);
  bool capped = false;
  EarlierVisits earlier = ReadEarlierVisits(visit.chart.recordText, visit.visitStart, 0);
  if (YearsSince(Line(visit.chart, HeaderLine::BirthDate), visit.date) >= kLateElderlyAge) {
    int own = OwnBurdenTenths(burden);
    const char* code = (own == 2 || own == 3) ? "JIH" : burden.find('L') != std::string_view::npos ? "JIL" : "JIN";
    long cap = ConstPoints(code, 1);
    if (cap >= 0 && cap < totals[kCopaymentYen] + earlier.copaymentYen) {
      totals[kCopaymentYen] = static_cast<int>(std::max(0L, cap - earlier.copaymentYen));
      capped = true;
    }
  }
  if (Line(visit.chart, HeaderLine::Remarks).substr(0, 2) == "18" &&
      totals[kCopaymentYen] + earlier.copaymentYen > kHighCostCap) {
    totals[kCopaymentYen] = static_cast<int>(std::max(0L, kHighCostCap - earlier.copaymentYen));
    capped = true;
  }
  if (capped) totals[kCopaymentRounded] = RoundTo10Yen(totals[kCopaymentYen]);
}
