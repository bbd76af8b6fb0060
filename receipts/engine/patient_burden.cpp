// The patient's burden on a receipt with a public-expense payer: the yen
// the patient pays under the programme (field 1), or the public-expense
// points (field 2). The programme's row of the fee table (the welfare rows
// of const.cst) gives the burden rule and the monthly limits; a payer
// without a row pays the public ratio of the benefit line.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/public_claims.h"
#include "record/copayment.h"
#include "record/month_parts.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPackageRow = 99;  // the row of the home-care package
constexpr long kHighCostCap = 44400;  // the monthly cap of header line 22's "18"

// The number after the first "(" of the benefit line, or -1 without one.
int PublicRatio(std::string_view benefit) {
  const size_t open = sjis::FindChar(benefit, '(');
  if (open == std::string_view::npos) return -1;
  size_t at = open + 1;
  return static_cast<int>(ReadDigits(benefit, at, 99));
}

// The number at the start of the benefit line (the insurer's tenths).
int LeadingRatio(std::string_view benefit) {
  size_t at = benefit.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  return static_cast<int>(ReadDigits(benefit, at, 99));
}

// The limit class after "_", or 0 without one.
int LimitClass(std::string_view benefit) {
  const size_t under = sjis::FindChar(benefit, '_');
  if (under == std::string_view::npos || under + 1 >= benefit.size()) return 0;
  const char c = benefit[under + 1];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Yen rounded half up to 10 yen.
long RoundTen(long yen) { return (yen + 5) / 10 * 10; }

bool HasProgramme(std::string_view payer, int programme) {
  return !payer.empty() && sjis::Contains(payer, std::to_string(programme));
}

// The yen a programme of a fixed amount a visit would charge over the
// month (the home-care package's row, which the counter does not charge
// by): each visit by the daily record's own rule, on the visit's part
// before any "#G" (the part after it is charged at the insurance's share).
// text is the whole month's record text, whose
// co-payment items before a visit count against the programme's visit
// limit. partOnly keeps to the visits opened by "#K": the programme is the
// law that opens the public-expense part, and pays for nothing outside it.
long FixedAmountCharged(const char header[][kHeaderWidth], const char* text, const WelfareBurdenRow& row,
                        bool partOnly) {
  const MonthParts month = ReadMonthParts(text, text[0] == 0x04 ? 1 : 0, kRecordTextSize);
  long charged = 0;
  for (const PartSpan& span : month.spans) {
    if (span.side == PartSide::kAfterCut || (partOnly && span.side != PartSide::kInside)) continue;
    VisitTotals totals;
    SumRecordPoints(totals, header, text, span.end);
    charged += ChargeFixedAmount(header, row, totals[kTotalPoints], text, span.visit).stored;
  }
  return charged;
}

}  // namespace

void ReceiptEngine::ReadMonthCharges() {
  ReceiptState& s = state_;
  s.ChargedPart = s.ChargedMonth = 0;
  const ChartHeader header(s.Chart);
  // Only a payer whose law opens the public-expense part, or a programme of
  // a fixed amount a visit, is claimed what was charged; the others by the
  // page's own rule.
  const std::string_view first = header.Trimmed(HeaderLine::FirstPayer);
  const std::string_view second = header.Trimmed(HeaderLine::SecondPayer);
  if (first.empty() && second.empty()) return;
  bool charges = IsPublicExpenseLaw(first) || IsPublicExpenseLaw(second);
  for (int i = 0; i < WelfareBurdenRows.count && !charges; ++i) {
    const WelfareBurdenRow& r = WelfareBurdenRows.rows[i];
    if (HasProgramme(first, r.programme) || HasProgramme(second, r.programme)) {
      charges = r.burden > 10;
      break;
    }
  }
  if (!charges) return;
  const char* text = s.Chart.recordText;
  // A chart whose insurance changed after visits of the month were stored
  // is charged again, every visit, when it is next opened: its receipt
  // claims the month as that will store it. Any other month is claimed as
  // it was charged, whatever the tables say now.
  std::unique_ptr<ChartBuffers> redone;
  if (s.ChargesRedone) {
    redone.reset(new ChartBuffers);
    std::memcpy(redone->header, s.Chart.header, sizeof redone->header);
    std::memcpy(redone->recordText, text, sizeof redone->recordText);
    RechargeOptions options;
    options.thisYear = s.Totals.TreatmentYearMonth / 100;
    options.quiet = true;
    RechargeRecord(nullptr, *redone, options);
    text = redone->recordText;
  }
  const ChargedInMonth charged = ChargedYen(text, text[0] == 0x04 ? 1 : 0);
  s.ChargedPart = charged.part;
  s.ChargedMonth = charged.wholeMonth;
}

bool ReceiptEngine::BurdenDueInPass(int mode) const {
  const ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  const std::string_view payer = header.FirstPayer();
  const bool some = s.Class.CopaymentSum != 0 || s.ChargedMonth != 0 || (s.Totals.PackageMark & 3) != 0 ||
                    sjis::Contains(payer, "85") || sjis::Contains(payer, "19");
  // A month partly public expense claims its burden with its public part;
  // a month public throughout with the receipt itself.
  return some && (s.PublicPart == 0 || mode == 1 || !HasSeparatePublicPart());
}

void ReceiptEngine::WorkOutPatientBurden() {
  ReceiptState& s = state_;
  WritableChartHeader header(s.Chart);
  const std::string name(header.ChartName());
  const bool homePackage = s.HomePackageActive != 0;
  const std::vector<PublicClaim> claims = PublicClaimsOf(s);
  s.BurdenShown = 0;
  s.BurdenPlace = 0;
  s.BurdenYen = 0;
  size_t at = 0;
  const long firstPayer = ReadDigits(header.Trimmed(HeaderLine::FirstPayer), at);
  // Public assistance pays everything; without a payer there is nothing.
  if ((!homePackage && firstPayer == 0) || firstPayer / 1000000 == 12) {
    s.Class.CopaymentSum = 0;
    return;
  }
  // The row of the public payer whose claim carries the patient's burden:
  // the page shows the burden where the claim puts it.
  unsigned char claimPlace = 0;
  const PublicClaim* carrier = nullptr;
  for (size_t i = 0; i < claims.size() && claimPlace == 0; ++i)
    if (claims[i].carriesBurden) {
      claimPlace = i == 0 ? 2 : 3;
      carrier = &claims[i];
    }
  // Beside a payer whose law opens the public-expense part, and under a
  // programme of a fixed amount a visit, the burden is what the month's
  // visits were charged on the side the payer whose record carries it
  // covers (the part's, or the whole month's): read from the record as
  // stored, the clerk's corrections and the caps as they were at the
  // counter; never the claimed points at a ratio, and never the tables as
  // they are now.
  const bool partPayer =
      std::any_of(claims.begin(), claims.end(), [](const PublicClaim& c) { return !c.wholeMonth; });
  auto charged = [&](bool wholeMonthPayer) {
    return (carrier ? carrier->wholeMonth : wholeMonthPayer) ? s.ChargedMonth : s.ChargedPart;
  };
  unsigned char place = 0;
  if ((s.Class.PayerKind == 2 && s.Class.PayerCount == 1) || s.PublicPart != 0) place = 2;
  if (homePackage) place = 3;
  if (claimPlace != 0) place = claimPlace;
  long amount = 0;
  long printed = -1;  // the cap when one was taken
  const std::string_view benefit = header.Benefit();
  // The ratio and the limit of a programme's row.
  auto byRow = [&](const WelfareBurdenRow& row, bool exceptionFor85, bool wholeMonthPayer, bool packageRow) {
    long ratio = row.burden;
    if (row.burden == 10) {
      const int public_ = PublicRatio(benefit);
      if (public_ >= 0) {
        ratio = public_;
      } else if (exceptionFor85 && row.programme == 85) {
        // The programme asks no ratio: its patients pay the burden the
        // benefit line leaves them.
        ratio = 10 - LeadingRatio(benefit);
      } else {
        ratio = 1;
        host_.Tell((name + " 負担割合が入っていないので１割で計算します。").c_str(), nullptr, MB_OK);
      }
    }
    long limit = -1;
    if (row.monthlyLimits[0] != 0) {
      int limitClass = LimitClass(benefit);
      if (limitClass == 0) {
        host_.Tell((name + " 限度額区分記載なし\n限度額最高区分として作成します").c_str(), nullptr, MB_OK);
        // The class goes into the benefit line in memory for the rest of
        // the receipt, when the line has room for it.
        if (!header.Append(HeaderLine::Benefit, "_4"))
          Report(name + " 給付割合の欄がいっぱいで限度額区分を書き込めません。");
        limitClass = 4;
      }
      if (limitClass >= 1 && limitClass <= 4) limit = row.monthlyLimits[limitClass - 1];
    }
    if ((partPayer && !homePackage) || (row.burden > 10 && !packageRow)) {
      // What the visits were charged, not the amount times the days: a
      // visit past the programme's visit limit, or one whose share was
      // below the amount, was charged less.
      amount = charged(wholeMonthPayer);
    } else if (row.burden > 10) {
      // The package's row charges no visit at the counter: its amount is
      // worked out as the visits would have been charged by it. While the
      // separate part is built the record text is the part's alone; the
      // month's own text holds what came before each visit.
      const char* month = monthText_ ? monthText_ : s.Chart.recordText;
      amount = FixedAmountCharged(s.Chart.header, month, row, monthText_ && !wholeMonthPayer);
    } else {
      amount = RoundTen(static_cast<long>(s.Totals.TotalPoints) * ratio);
    }
    if (limit >= 0 && amount > limit) amount = limit;
  };
  const WelfareBurdenRow* row = nullptr;
  const std::string_view first = header.Trimmed(HeaderLine::FirstPayer);
  const std::string_view second = header.Trimmed(HeaderLine::SecondPayer);
  for (int i = 0; i < WelfareBurdenRows.count && !row; ++i) {
    const WelfareBurdenRow& r = WelfareBurdenRows.rows[i];
    if (HasProgramme(first, r.programme) || HasProgramme(second, r.programme)) row = &r;
  }
  if (header.Trimmed(HeaderLine::Remarks) == "18") {
    amount = partPayer ? std::min(charged(!IsPublicExpenseLaw(first)), kHighCostCap) : kHighCostCap;
  } else if (row) {
    if (row->receiptValue < 0) return;  // the programme's burden is not printed
    // The programme's row places the burden where no claim of a public
    // payer carries it.
    if (row->receiptValue == 1 && claimPlace == 0) place = 2;
    if (row->receiptValue == 2 && claimPlace == 0) place = 3;
    // A payer whose law does not open the public-expense part pays for
    // the whole month, inside the part and outside it.
    const std::string_view payer = HasProgramme(first, row->programme) ? first : second;
    byRow(*row, true, !IsPublicExpenseLaw(payer), false);
  } else if (homePackage) {
    const WelfareBurdenRow* package = nullptr;
    for (int i = 0; i < WelfareBurdenRows.count && !package; ++i)
      if (WelfareBurdenRows.rows[i].programme == kPackageRow) package = &WelfareBurdenRows.rows[i];
    if (!package) {
      host_.Tell("const.cstに包括用設定がありません", nullptr, MB_OK);
      return;
    }
    byRow(*package, false, false, true);
  } else {
    if (partPayer) {
      amount = charged(!IsPublicExpenseLaw(first));
    } else {
      const int public_ = PublicRatio(benefit);
      const long ratio = public_ >= 0 ? public_ : 10 - LeadingRatio(benefit);
      amount = static_cast<long>(s.Totals.TotalPoints) * ratio;
      const int treatment = s.Totals.TreatmentYearMonth;
      const int age = YearsSince(header.BirthDate(), DateYmd{treatment / 100, treatment % 100, 1});
      if (age >= 70 && (s.Totals.PackageMark & 3)) {
        const char* code = ratio == 2                                                            ? "JIH"
                           : sjis::FindChar(header.BirthDate(), 'L') != std::string_view::npos ? "JIL"
                                                                                                : "JIN";
        const int cap = FeePoints(code, 1);
        if (cap >= 0 && cap < amount) printed = cap;
      }
    }
    const std::string insurer(header.InsurerNumber());
    const std::string payer(header.FirstPayer());
    if (InsurerNumberClass(insurer.c_str()) < 0 && PublicExpenseClass(payer.c_str()) == kPublicWelfare &&
        claimPlace == 0)
      place = 2;
  }
  s.Class.CopaymentSum = static_cast<int>(amount);
  if (printed < 0) printed = amount;
  s.Class.PatientBurden = static_cast<int>(printed);
  s.BurdenShown = 1;
  s.BurdenPlace = place;
  s.BurdenYen = printed;
}

void ReceiptEngine::DrawPatientBurden(int n) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const std::vector<PublicClaim> claims = PublicClaimsOf(s);
  // The points the public payers are claimed for, in their rows: the
  // first payer's is the field's own row, a second payer's the row below
  // it (the burden field's third place). Without an insurer the points
  // field stands in the first payer's row already; a separate public part
  // prints its own, while a second payer of the whole month is claimed for
  // the receipt's points, which stand here.
  const bool separatePart = !claims.empty() && s.PublicPart != 0 && HasSeparatePublicPart();
  // The second payer's row, with the month's points: it pays for the whole
  // month, or the whole month is public.
  auto placeSecondPayerPoints = [&] {
    if (claims.size() < 2 || (separatePart && !claims[1].wholeMonth)) return;
    char text[32];
    digits::Into(text, static_cast<long>(s.Totals.TotalPoints), 5);
    const int row = f.FieldY;
    const PageSheet& page = *page_;
    for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
      const FieldDescriptor& burden = page.FieldTable[i];
      if (burden.FieldCode != 'l' || burden.FieldNumber != 1 || burden.FieldX3 == 0) continue;
      f.FieldY = burden.FieldX3;
      Place(text, 20);
      break;
    }
    f.FieldY = row;
  };
  auto placePublicPoints = [&] {
    if (claims.empty()) return;
    char text[32];
    digits::Into(text, static_cast<long>(s.Totals.TotalPoints), 5);
    // The 1st payer's row holds the month's points unless it is the row of a
    // separate part (its payer's), which the part fills.
    if (s.Class.PayerKind != 2 && (!separatePart || PartPayerPlace(claims) != 0)) Place(text, 20);
    placeSecondPayerPoints();
  };
  if (n == 1) {
    // The burden as the receipt worked it out: the field only shows it.
    if (!s.BurdenShown) return;
    if (s.BurdenPlace == 2) f.FieldY = f.FieldX2;
    if (s.BurdenPlace == 3) f.FieldY = f.FieldX3;
    char text[32];
    digits::Into(text, s.BurdenYen, 5);
    Place(text, 20);
    return;
  }
  if (n != 2) return;
  if (s.PublicPointsOnly) {
    placePublicPoints();
    return;
  }
  const ChartHeader header(s.Chart);
  size_t at = 0;
  const long firstPayer = ReadDigits(header.Trimmed(HeaderLine::FirstPayer), at);
  const bool homePackage = s.HomePackageActive != 0;
  // Public assistance pays everything; without a payer there is nothing.
  if ((!homePackage && firstPayer == 0) || firstPayer / 1000000 == 12) {
    s.Class.CopaymentSum = 0;
    placePublicPoints();
    return;
  }
  if (homePackage || s.PublicPart != 0) {
    placePublicPoints();
    return;
  }
  placeSecondPayerPoints();
  // The points of the field stand for the machine-read line's amount, as
  // the later of the two fields leaves it.
  s.Class.CopaymentSum = s.Totals.TotalPoints;
  pointsInCopayment_ = true;
  char text[32];
  digits::Into(text, static_cast<long>(s.Totals.TotalPoints), 5);
  Place(text, 20);
}
