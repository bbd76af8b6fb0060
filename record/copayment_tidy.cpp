// A chart marked "%" in its name line had its insurance changed after
// visits of the month were stored: when it is opened, every visit's
// co-payment item is worked out again from the current burden data.
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/text_convert.h"
#include "record/copayment.h"
#include "record/dw_window.h"
#include "record/month_parts.h"
#include "record/visit_record_stream.h"

#include <cstring>
#include <string>

namespace {

using visit_stream::kEndMarker;

// The date of the visit whose "!" stands at bang: the year and month of its
// month block, its own day.
DateYmd VisitDateAt(const std::string& text, size_t bang, int thisYear) {
  const size_t start = static_cast<size_t>(visit_stream::LastMonthBlock(text.data(), static_cast<int>(bang)));
  DateYmd date;
  if (start + 9 < bang) (void)ParseEraDate(std::string_view(text).substr(start + 9, bang - start - 9), date, thisYear, 1);
  size_t at = bang + 1;
  date.day = static_cast<int32_t>(ReadDigits(text, at, 99));
  return date;
}

}  // namespace

void RechargeRecord(TWindow* owner, ChartBuffers& chart, const RechargeOptions& options) {
  const char* eof = RecordTextEof(chart.recordText);
  if (!eof) return;
  const std::string copy(chart.recordText, eof - chart.recordText + 1);
  const int copySize = static_cast<int>(copy.size());
  // The visit to come opens the public-expense part while a payer whose law
  // opens it stands in the header: its month holds the part once it is
  // stored.
  const ChartHeader header(chart);
  const bool partToCome = options.visitToCome && (IsPublicExpenseLaw(header.Trimmed(HeaderLine::FirstPayer)) ||
                                                  IsPublicExpenseLaw(header.Trimmed(HeaderLine::SecondPayer)));
  std::string out(1, copy[0]);  // the month header's "?"
  size_t i = 1;
  bool fits = true;
  // The stored month of the visit being charged, read once a month.
  int monthStart = -1;
  MonthParts month;
  while (i < copy.size() && fits) {
    while (i < copy.size() && copy[i] != '?') {
      if (copy[i] == '#' && i + 1 < copy.size() && (copy[i + 1] == 'l' || copy[i + 1] == 'L')) {
        // The old co-payment goes, up to the visit's closing block.
        while (i < copy.size() && copy[i] != '?') ++i;
        break;
      }
      out += copy[i++];
    }
    if (i >= copy.size()) break;
    // A "?" right after 0x04 begins a month block; any other closes a visit.
    size_t bang = out.back() == kEndMarker ? std::string::npos : out.rfind('!');
    if (bang != std::string::npos) {
      fits = out.size() + 2 <= static_cast<size_t>(kRecordTextSize);
      if (!fits) break;
      std::memcpy(chart.recordText, out.data(), out.size());
      chart.recordText[out.size()] = kEofByte;
      if (options.beforeVisit) options.beforeVisit(static_cast<int>(bang), static_cast<int>(out.size()));
      CopaymentVisit visit{chart, static_cast<int>(bang), static_cast<int>(out.size()),
                           VisitDateAt(out, bang, options.thisYear)};
      visit.quiet = options.quiet;
      // The month as it is stored: a month that holds no part is its part
      // payer's throughout.
      if (monthStart < 0 || static_cast<int>(i) >= month.end) {
        monthStart = visit_stream::LastMonthBlock(copy.data(), static_cast<int>(i));
        month = ReadMonthParts(copy.data(), monthStart, copySize);
      }
      const bool lastMonth = month.end < copySize && copy[static_cast<size_t>(month.end)] == kEofByte;
      visit.monthWithoutPart = !month.holdsPart && !(partToCome && lastMonth);
      // The part after a "#G" is charged as the visit's computation charged
      // it, apart from its public part; the whole visit would charge the
      // public part a second time.
      VisitTotals totals;
      if (PartCutOf(out.data(), static_cast<int>(bang), static_cast<int>(out.size())) >= 0)
        ComputeNonPublicCopayment(owner, visit, totals);
      else
        ComputeCopayment(owner, visit, totals);
      // The month's caps as the visit's computation applied them, against
      // the amounts worked out again before it: later visits read these
      // amounts for their own caps. The clerk's confirmation is not asked
      // again.
      ApplyMonthlyCaps(visit, totals);
      if (totals[kCopaymentYen] != 0) out += "#l" + std::to_string(totals[kCopaymentYen]);
    }
    out += copy[i++];  // the "?" itself
  }
  // A text that would no longer fit keeps its items as they were stored.
  const std::string& text = fits && out.size() <= static_cast<size_t>(kRecordTextSize) ? out : copy;
  std::memcpy(chart.recordText, text.data(), text.size());
}

void DwWindowCl::RecomputeCopayments(bool visitToCome) {
  RechargeOptions options;
  options.thisYear = Today.year;
  options.visitToCome = visitToCome;
  options.beforeVisit = [this](int visitStart, int length) {
    const char* begin = Chart.recordText + visitStart;
    SlipIssued = std::memchr(begin, 'B', static_cast<size_t>(length - visitStart)) != nullptr ? 1 : 0;
    Pricing.lateElderly = LateElderly;
    Pricing.CountVisitDrugs(this, Chart, visitStart, length);
  };
  RechargeRecord(this, Chart, options);
}
