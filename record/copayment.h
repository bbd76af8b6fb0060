// What the patient pays at the counter for a visit: the share by the burden
// ratio of the insurance, or by the rule of a welfare programme of const.cst
// (fixed amounts, visit limits, monthly limits), then the monthly caps of the
// elderly. Points are worth 10 yen; a ratio is in tenths, so a share in yen
// is points x tenths; "rounded" is rounded to 10 yen, half up.
//
// The totals of the visit come from the record text as it stands; the
// confirmation of a public-expense share and the "#l" item that stores the
// amount belong to the visit's computation, not here.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"
#include "core/visit_totals.h"

#include <functional>

class TWindow;
struct WelfareBurdenRow;

// Yen rounded to 10, half up.
int RoundTo10Yen(int yen);

// The tenths the patient pays by the insurance alone: the burden after "("
// of the benefit line, else what the benefit ratio leaves.
int PatientShareTenths(const ChartBuffers& chart);

// The chart and the visit the co-payment is worked out for. visitStart is
// the position of the visit's "!", length the end of its items.
struct CopaymentVisit {
  ChartBuffers& chart;
  int visitStart;
  int length;
  DateYmd date;  // the visit date
  // The visit's month holds no public-expense part ("#K") at all: a payer
  // of the part alone then covers the whole month, every visit. Set by a
  // recompute, which sees the month's later visits; a visit worked out as
  // it is entered opens the part itself while such a payer is named.
  bool monthWithoutPart = false;
  // Nothing is asked (the receipt works the charges out): a missing ratio
  // is one tenth, a missing limit category leaves the limits aside.
  bool quiet = false;
};

// Fills totals[0] and the category points from the visit's items, and the
// co-payment: [1] as stored in "#l", [2] rounded as shown. A payer whose law
// opens the public-expense part charges only a visit that opens it ("#K");
// any other visit is charged as though that payer were not on the chart. May ask for a
// burden ratio or a limit category missing from header line 14 (and add it
// to the header); a ratio still missing is taken as one tenth after a
// message.
void ComputeCopayment(TWindow* owner, CopaymentVisit& visit, VisitTotals& totals);

// What a welfare programme of a fixed amount a visit (a row whose burden,
// above ten, is yen rather than tenths) charges one visit: the visit's
// points at the insurance's share, at most the amount; nothing once the
// co-payment items ("#l") of the month before the visit's "!" at visitStart
// in text exceed the row's visit limit; and, where the row has a monthly
// limit for the category of header line 14, no more than the limit leaves
// after the month's earlier visits (those opening the public-expense part,
// for a payer of the part alone). points are the visit's as the visit's
// computation sums them, its part before any "#G". The daily record charges
// a visit by it and the receipt claims the month's visits by it, so the
// claim carries what the patient was charged.
struct FixedAmountCharge {
  int stored;   // as "#l" stores it
  int rounded;  // as shown
};
FixedAmountCharge ChargeFixedAmount(const char header[][kHeaderWidth], const WelfareBurdenRow& row, long points,
                                    const char* text, int visitStart);

// Every visit's co-payment of chart's record text worked out again, in
// order, as each visit's computation charges it (without the clerk's
// confirmation), each "#l" and "#L" item replaced by the new amount (none
// where it is 0). A text that would no longer fit keeps its items.
struct RechargeOptions {
  int thisYear = 0;          // the year a month header's two digits are read against
  bool visitToCome = false;  // a visit about to be entered joins the last month, which it stores so
  bool quiet = false;        // as CopaymentVisit::quiet
  // Runs before each visit is charged, with its "!" and the text's length.
  std::function<void(int visitStart, int length)> beforeVisit;
};
void RechargeRecord(TWindow* owner, ChartBuffers& chart, const RechargeOptions& options);

// The yen the daily record charged over the month whose text begins at
// start (its "?", or past a leading 0x04), for each kind of payer: the "#l"
// items of the runs the payer covers, every run for a payer of the whole
// month; for a payer whose law opens the public-expense part the part's
// runs, or every run of a month that holds no part. Each item is taken as the counter took it, rounded to
// 10 yen as the amount shown to the patient is (an amount the clerk typed
// over is the item itself). The receipt claims what the patient was
// charged.
struct ChargedInMonth {
  long part = 0;        // for a payer whose law opens the part
  long wholeMonth = 0;  // for a payer of the whole month
};
ChargedInMonth ChargedYen(const char* text, int start);

// The part of a public-expense visit after its "#G": totals[0] and the
// category points of its own items, and the co-payment as though a payer
// whose law opens the public-expense part stood in neither payer line (by
// a programme of the whole month where one applies, else by the insurance).
// A programme's visit limit and monthly limit count the visit's public part
// among the month's earlier charges. The part's consultation and the public
// part's points are the caller's.
void ComputeNonPublicCopayment(TWindow* owner, CopaymentVisit& visit, VisitTotals& totals);

// The monthly caps, in yen against the amounts of the month's earlier "#l"
// items (for a visit's part after "#G", its public part's among them): the
// late elderly's outpatient cap (from age 75 at the visit), and the
// 44,400-yen cap marked by "18" at the start of header line 22. A capped
// share is shown as charged: [2] follows [1].
void ApplyMonthlyCaps(const CopaymentVisit& visit, VisitTotals& totals);
