// The first-visit and revisit lines of the receipt: the month's consultations
// by kind, priced from the fee table, with the labels of the additions that
// apply. A fee code is looked up only when its count is not 0, so a table
// without a rarely used code asks nothing of a month that does not use it.
#include "receipts/engine/receipt_engine.h"

#include "core/fee_lookup.h"
#include "receipts/engine/digits.h"

#include <cstdio>
#include <string>

namespace {

// The points of count consultations of code; 0 for none (or a code the
// table lacks, which the look-up has told).
long Fee(ReceiptEngine& engine, const char* code, long count, int rates) {
  if (count == 0) return 0;
  const int points = engine.FeePoints(code, rates);
  // A failed look-up answers below 0, so only a positive fee is multiplied and a missing code adds
  // nothing to the caller's sum.
  return points > 0 ? points * count : 0;
}

// The points of one consultation of code, for callers that draw the unit or add units before
// multiplying. A code the table lacks gives 0, so a sum such as jr + jrb never takes in a negative
// answer.
int Unit(ReceiptEngine& engine, const char* code, int rates) {
  const int points = engine.FeePoints(code, rates);
  return points > 0 ? points : 0;
}

}  // namespace

// Place is given no position, so FieldX of the shared field is moved before each call: the count
// goes to FieldX2, the points to FieldX3 and the labels back to where FieldX stood at entry. The
// points also go into the receipt's totals, so a second call for the same receipt would count them
// twice.
void ReceiptEngine::DrawFirstVisit() {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const int* F = s.Counters.FirstVisitDigitCount;
  const int* L = s.Counters.FirstVisitLetterCount;
  const int rates = s.ElderlyRates;
  bool any = L[kFirstLetterD] != 0 || L[kFirstLetterN] != 0;
  for (int d = 0; d < kDigitRows; ++d) any = any || F[d] != 0;
  if (!any) return;
  const int x = f.FieldX;
  char text[32];
  long points = 0;
  // On the labour-accident and automobile forms neither the count nor the fees of F[0] and of the
  // letter D are taken here; the additions below are priced on every form.
  if (!s.Form.RosaiReceipt && !s.Form.JibaiReceipt) {
    int count = F[0] + F[4] + F[5] + L[kFirstLetterD];
    // The time additions stand for visits only when no basic kind was counted. With F[0] = 1 and
    // F[1] = 1 the count is 1, not 2; with F[1] = 1 alone it is also 1.
    if (count == 0) count = F[1] + F[2] + F[3] + F[7] + F[8] + F[9];
    f.FieldX = f.FieldX2;
    digits::Into(text, count, 2);
    Place(text, 20);
    points = Fee(*this, "JF", F[0], rates) + Fee(*this, "JFDF", L[kFirstLetterD], rates);
  }
  // The infant's time additions are priced without the elderly rates.
  const bool infant = F[5] != 0 || s.Counters.PackagedInfantFirstVisits != 0;
  points += infant ? Fee(*this, "JFEP", F[1], 0) : Fee(*this, "JFE", F[1], rates);
  points += infant ? Fee(*this, "JFHP", F[2], 0) : Fee(*this, "JFH", F[2], rates);
  points += infant ? Fee(*this, "JFNP", F[3], 0) : Fee(*this, "JFN", F[3], rates);
  // Here the base fee and its addition are both multiplied by the count: with JF at 200 and JFJ at
  // 50, F[4] = 2 gives 500. The test on F[4] keeps Unit, which has no count to look at, from
  // asking the table for nothing.
  if (F[4] != 0) points += static_cast<long>(Unit(*this, "JF", rates) + Unit(*this, "JFJ", rates)) * F[4];
  points += Fee(*this, "JF", F[5], rates) + Fee(*this, "JFYS", F[6], rates);
  // These three kinds take the infant codes whatever infant says, and at the receipt's own rates.
  points += Fee(*this, "JFEP", F[7], rates) + Fee(*this, "JFHP", F[8], rates) + Fee(*this, "JFNP", F[9], rates);
  points += Fee(*this, "JFKT", L[kFirstLetterI], rates) + Fee(*this, "JFGK", L[kFirstLetterG], rates) +
            Fee(*this, "JFHK", L[kFirstLetterH], rates);
  s.Class.FirstVisitPoints = static_cast<int>(points);
  if (points != 0) {
    f.FieldX = f.FieldX3;
    digits::Into(text, points, 4);
    Place(text, 20);
  }
  std::string labels;
  // Two counts share each of these labels, so a month with both still prints it once.
  if (F[1] != 0 || F[7] != 0) labels += " 時間外";
  if (F[2] != 0 || F[8] != 0) labels += " 休日";
  if (F[3] != 0 || F[9] != 0) labels += " 深夜";
  if (F[6] != 0) labels += " 時間外特例";
  if (L[kFirstLetterD] != 0) labels += " 同日複数診療";
  // The field's option decides only whether this label is printed; the points are the same either
  // way.
  if ((F[4] != 0 || F[5] != 0) && f.FieldOption == -1) labels += "乳幼児";
  if (L[kFirstLetterN] != 0) labels += "感染予防策";
  if (L[kFirstLetterI] != 0) labels += "感染症対策";
  if (L[kFirstLetterG] != 0) labels += "外来感染対策";
  if (L[kFirstLetterH] != 0) labels += "発熱患者等対応";
  if (!labels.empty()) {
    f.FieldX = x;
    Place(labels, 20);
  }
  s.Totals.TotalPoints += static_cast<int>(points);
  if (s.Form.JibaiReceipt) s.Totals.JibaiConsultPoints += static_cast<int>(points);
}

// Draws line n of the revisits: 0 the revisit itself, 1 the JRP addition, 2 to 4 the time
// additions. A case that returns leaves the totals as they were; one that breaks adds its points
// to them at the end.
void ReceiptEngine::DrawRevisit(int n) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const MonthCounters& c = s.Counters;
  const int* R = c.RevisitDigitCount;
  const int* S = c.RevisitDigit6Count;
  const int* N = c.RevisitNCount;
  const int* K = c.RevisitLetterCount;
  const int rates = s.ElderlyRates;
  // PackageKind is a character, so this tests the low bit of its code: '3' (0x33) is packaged, '2'
  // (0x32) and a blank (0x20) are not.
  const bool packaged = (static_cast<unsigned char>(s.Totals.PackageKind) & 1) != 0;
  const int x = f.FieldX;
  char text[32];
  auto unitAndCount = [&](int unit, int count) {
    f.FieldX = x;
    digits::Into(text, unit, 3);
    Place(text, 20);
    f.FieldX = f.FieldX2;
    digits::Into(text, count, 2);
    Place(text, 20);
  };
  auto placePoints = [&](long points) {
    f.FieldX = f.FieldX3;
    digits::Into(text, points, 4);
    Place(text, 20);
  };
  long points = 0;
  switch (n) {
    case 0: {
      if (packaged && R[8] == 0) return;
      const int jr = Unit(*this, "JR", rates);
      const int jrb = R[5] != 0 ? Unit(*this, "JRB", rates) : 0;
      // Two prices share the line when both kinds occur. With jr 70, jrb 50, R[0] = 3 and R[5] = 1
      // the units are 120 and 70, and the visits come to 330 points. Without R[5], jrb is 0 and
      // the plain unit is drawn.
      if (R[5] != 0 && R[0] != 0) {
        DrawFourSmallNumbers(R[5], R[0], jr + jrb, jr);
      } else {
        unitAndCount(jr + jrb, R[0] + R[5] + R[6] + R[8]);
      }
      // The letter additions enter only the points, so these can exceed the drawn unit times the
      // count.
      points = static_cast<long>(jr) * (R[0] + R[6] + R[8]) + static_cast<long>(jr + jrb) * R[5] +
               Fee(*this, "JRCK", K[kRevisitK], rates) + Fee(*this, "JRMS", K[kRevisitJ], rates) +
               Fee(*this, "JRKT", K[kRevisitI], rates) + Fee(*this, "JRGK", K[kRevisitG], rates) +
               Fee(*this, "JRHK", K[kRevisitH], rates);
      placePoints(points);
      break;
    }
    case 1: {
      if (packaged) return;
      const int unit = Unit(*this, "JRP", rates);
      // The labour-accident special case of the fee, counted by the
      // labour rules, is claimed on the same line.
      const int special = s.Form.RosaiReceipt ? s.Labour.RosaiSpecialCount : 0;
      unitAndCount(unit, R[1] + special);
      // The special cases are in the drawn count but have their own price: with R[1] = 2, special
      // = 1, JRP 50 and JRPR 40, the line shows 3 and 140 points.
      points = static_cast<long>(unit) * R[1] + (special ? static_cast<long>(Unit(*this, "JRPR", rates)) * special : 0);
      placePoints(points);
      break;
    }
    case 2:
      if ((R[2] != 0 || R[6] != 0) && R[9] != 0) {
        const int e = R[6] != 0 ? Unit(*this, "JREP", 0) : Unit(*this, "JRE", rates);
        const int count = R[6] != 0 ? R[6] : R[2];
        const int ys = Unit(*this, "JRYS", rates);
        DrawFourSmallNumbers(count, R[9], e, ys);
        points = static_cast<long>(e) * count + static_cast<long>(ys) * R[9];
      } else if (R[2] != 0 || R[6] != 0 || N[2] != 0) {
        // One unit prices the whole count, R[6] deciding before N[2] and the plain code coming
        // last.
        const int unit = R[6] != 0   ? Unit(*this, "JREP", 0)
                         : N[2] != 0 ? Unit(*this, "JREN", rates)
                                     : Unit(*this, "JRE", rates);
        const int count = R[2] + S[2] + N[2];
        unitAndCount(unit, count);
        points = static_cast<long>(unit) * count;
        placePoints(points);
      } else if (R[9] != 0) {
        const int unit = Unit(*this, "JRYS", rates);
        unitAndCount(unit, R[9]);
        points = static_cast<long>(unit) * R[9];
        placePoints(points);
      }
      break;
    case 3:
    case 4: {
      // The two lines differ only in their codes; n itself picks the counts.
      const bool night = n == 4;
      const int unit = R[6] != 0   ? Unit(*this, night ? "JRNP" : "JRHP", 0)
                       : N[n] != 0 ? Unit(*this, night ? "JRNN" : "JRHN", 0)
                                   : Unit(*this, night ? "JRN" : "JRH", rates);
      const int count = R[n] + S[n] + N[n];
      unitAndCount(unit, count);
      points = static_cast<long>(unit) * count;
      placePoints(points);
      break;
    }
    default:
      return;
  }
  s.Totals.TotalPoints += static_cast<int>(points);
  // Every consultation fee of an automobile receipt, line 0's included,
  // belongs to its consultation total.
  if (s.Form.JibaiReceipt) s.Totals.JibaiConsultPoints += static_cast<int>(points);
}
