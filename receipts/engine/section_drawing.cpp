// The fee sections of the receipt: each field of a section places its times
// and points through the current field (X, X2, X3) and adds what it prints
// to the receipt's totals. A section whose total comes out below 0 is drawn
// and counted as it is, never wrapped into a large positive number, and the
// build tells it.
#include "receipts/engine/receipt_engine.h"

#include "core/fee_lookup.h"
#include "receipts/engine/digits.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The cast keeps a char with its high bit set from being sign-extended into higher bits when it is
// promoted to int for the test.
bool AnyBit(char c, int mask) { return (static_cast<unsigned char>(c) & mask) != 0; }

// A record line that its remark writer has written into the remarks
// carries "*" right after its text.
bool WrittenToRemarks(const char* line) {
  std::string_view text(line, strnlen(line, kRecordLineWidth));
  // Blanks behind the text are skipped, so "ABC*  " counts as written. An empty or all-blank line
  // has no last character and gives false.
  const size_t last = text.find_last_not_of(' ');
  return last != std::string_view::npos && text[last] == '*';
}

}  // namespace

// The times in the field's second column and the points in its third, the
// points right-aligned to width characters.
void ReceiptEngine::PlaceTimesAndPoints(int times, long points, int width) {
  FieldDescriptor& f = Field();
  char number[32];
  // FieldX is overwritten here and stays at FieldX3 afterwards, so whatever belongs in the field's
  // first column has to be placed before this call.
  f.FieldX = f.FieldX2;
  digits::Into(number, times, 2);
  Place(number, 20);
  f.FieldX = f.FieldX3;
  digits::Into(number, points, width);
  Place(number, 20);
}

void ReceiptEngine::DrawSectionLine(const SectionEntry& entry, int reduction) {
  ReceiptState& s = state_;
  // An entry whose FirstLine lies outside the record prints an empty name, while its times and
  // points are still placed and counted.
  const char* line = entry.FirstLine >= 0 && entry.FirstLine < kRecordLineCount ? s.Chart.recordLines[entry.FirstLine] : "";
  std::string_view text(line, strnlen(line, kRecordLineWidth));
  const std::string name = WrittenToRemarks(line) ? std::string("別記") : std::string(text.substr(0, text.find(' ')));
  // A group counted after a visit's public part keeps its sign as a mark
  // for the claim; the receipt counts it with the others.
  const int times = std::abs(entry.Times);
  // The reduction is taken once from the whole group, not once per time. With UnitPoints 100,
  // Points 20, Times -3 and a reduction of 10, the line shows 3 times and 120 x 3 - 10 = 350
  // points.
  const long points = static_cast<long>(entry.UnitPoints + entry.Points) * times - reduction;
  Place(name, 20);
  PlaceTimesAndPoints(times, points, 5);
  s.Totals.TotalPoints += static_cast<int>(points);
}

// Either the whole section goes into one summary line marked "別記", or the field draws the single
// group its FieldNumber selects. A field numbered past the last drawable group prints nothing and
// adds nothing to the totals.
void ReceiptEngine::DrawCodedSection(SectionList& list) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  if (s.Form.RosaiReceipt && f.FieldCode == 'e') return;
  const SectionEntry& total = list[kSectionTotals];
  if (CodedSummaryForm(f, list)) {
    // The totals entry already holds sums for the month, so they are not multiplied by its Times.
    // On the Jibai form UnitPoints stays out of this amount.
    const int points = s.Form.JibaiReceipt ? total.Points : total.UnitPoints + total.Points;
    Place("別記", 20);
    PlaceTimesAndPoints(total.Times, points, 5);
    s.Totals.TotalPoints += points;
    if (s.Form.JibaiReceipt && f.FieldCode == 'a') s.Totals.JibaiConsultPoints += points;
    return;
  }
  int k = 0;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = list.At(i);
    if (e.Times == 0 || e.UnitPoints < 0) continue;
    // FieldNumber counts from 0 over the drawable entries only, and k advances on each of them
    // whether it matches or not. If entry 2 has Times 0, field 0 draws entry 1 and field 1 draws
    // entry 3.
    if (k++ != f.FieldNumber) continue;
    DrawSectionLine(e, list.Reduction[i]);
    return;
  }
}

void ReceiptEngine::DrawNegativeItemLine(const SectionList& list) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const SectionEntry& priced = list[kTablePricedTotals];
  int times = std::abs(priced.Times);
  int points = priced.UnitPoints;
  // On the Jibai form the 'X' field also takes in the section's own totals, so both amounts share
  // one line. Their times are added only when there are points to go with them.
  if (s.Form.JibaiReceipt && f.FieldCode == 'X') {
    const SectionEntry& total = list[kSectionTotals];
    if (total.Points != 0 || total.UnitPoints != 0) {
      times += std::abs(total.Times);
      points += total.UnitPoints + total.Points;
    }
  }
  PlaceTimesAndPoints(times, points, 4);
  s.Totals.TotalPoints += points;
  s.Totals.DrugPoints += points;
}

void ReceiptEngine::DrawDrugSection(const SectionList& list) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const SectionEntry& total = list[kSectionTotals];
  if (total.UnitPoints < 0) TellNegativeTotal(static_cast<char>(f.FieldCode), total.UnitPoints);
  char number[32];
  digits::Into(number, total.Times, 3);
  Place(number, 20);
  // The times stand at the field's own X here, so FieldX2 is passed over and the points go
  // straight to the third column.
  f.FieldX = f.FieldX3;
  digits::Into(number, total.UnitPoints, 5);
  Place(number, 20);
  s.Totals.TotalPoints += total.UnitPoints;
  s.Totals.DrugPoints += total.UnitPoints;
  s.Totals.JibaiDrugPoints += total.UnitPoints;
}

void ReceiptEngine::DrawDispensingFee(const SectionList& list, const char* code) {
  ReceiptState& s = state_;
  const SectionEntry& total = list[kSectionTotals];
  char number[32];
  digits::Into(number, FeePoints(code, s.ElderlyRates), 2);
  Place(number, 20);
  // In this totals entry FirstLine carries the number of times, not a record line. The fee looked
  // up above is only printed; what counts toward the totals is total.Points.
  PlaceTimesAndPoints(total.FirstLine, total.Points, 4);
  s.Totals.TotalPoints += total.Points;
  s.Totals.JibaiFeePoints += total.Points;
}

void ReceiptEngine::DrawInjectionSection(const SectionList& list) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const SectionEntry& total = list[kSectionTotals];
  const long placed = s.Form.JibaiReceipt ? total.Points : static_cast<long>(total.Points) + total.UnitPoints;
  // Negative Points are told even when UnitPoints outweighs them: -50 and 80 place 30 on a form
  // other than Jibai, and the build still reports it.
  if (total.Points < 0 || placed < 0) TellNegativeTotal(static_cast<char>(f.FieldCode), placed);
  char number[32];
  digits::Into(number, total.Times, 2);
  Place(number, 20);
  f.FieldX = f.FieldX3;
  digits::Into(number, placed, 5);
  Place(number, 20);
  s.Totals.TotalPoints += static_cast<int>(placed);
  // The two parts are kept apart on every form. On the Jibai form UnitPoints reaches only the drug
  // sum here, because placed leaves it out of TotalPoints.
  s.Totals.JibaiInjectionPoints += total.Points;
  s.Totals.JibaiInjectionDrugPoints += total.UnitPoints;
}

void ReceiptEngine::DrawExaminationOther(const SectionList& list) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  // A package takes the judgement fees in.
  if (AnyBit(s.Totals.PackageKind, 0x07)) std::memset(s.MonthFlags, '0', 7);
  // This test comes after the flags are reset, so under a package even a field that prints nothing
  // sets them to '0', the value FormatJudgementFees looks for in MonthFlags when it leaves a fee
  // out.
  if (f.FieldNumber != 0) return;
  const SectionEntry& total = list[kSectionTotals];
  Place("別記", 20);
  PlaceTimesAndPoints(total.Times, total.Points, 4);
  s.Totals.TotalPoints += total.Points;
}

void ReceiptEngine::DrawHomeCareSection(int n) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  SectionList& supply = s.Sections[SectionKind::HomeCareSupply];
  if (n == 5) {
    // DrawCodedSection picks its group by FieldNumber, so the number is set to 0 to draw the first
    // drawable supply group.
    f.FieldNumber = 0;
    DrawCodedSection(supply);
    return;
  }
  if (n == 6) {
    DrawNegativeItemLine(supply);
    return;
  }
  const SectionList& home = s.Sections[SectionKind::HomeCare];
  int times = 0;
  long points = 0;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = home[i];
    // In the home-care list UnitPoints holds the number of the field line an entry belongs to, not
    // a price. For n = 2, an entry with UnitPoints 2, Points 300 and Times -2 adds 2 times and 600
    // points.
    if (e.UnitPoints != n || (e.Times == 0 && e.Points == 0)) continue;
    times += std::abs(e.Times);
    points += static_cast<long>(std::abs(e.Points)) * std::abs(e.Times);
  }
  char number[32];
  digits::Into(number, times, 2);
  Place(number, 20);
  f.FieldX = f.FieldX2;
  digits::Into(number, points, 5);
  Place(number, 20);
  s.Totals.TotalPoints += static_cast<int>(points);
}

void ReceiptEngine::DrawDispensePrescribe() {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const int unit = FeePoints("JMY", s.ElderlyRates) + FeePoints("JMD", s.ElderlyRates);
  const int count = s.Counters.NarcoticCount;
  char text[64];
  std::snprintf(text, sizeof text, "調･処 %d x %d  ", unit, count);
  Place(text, 20);
  f.FieldX = f.FieldX2;
  digits::Into(text, unit * count, 4);
  Place(text, 20);
  s.Totals.TotalPoints += unit * count;
  s.Totals.JibaiFeePoints += unit * count;
}

void ReceiptEngine::DrawPrescriptionFees(int which) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const int rates = s.ElderlyRates;
  const int* b = s.Counters.PrescriptionFeeDigits;
  const int* slips = s.Counters.SlipFeeDigits;
  auto points = [&](const char* code) { return FeePoints(code, rates); };
  int count = 0;
  int fee = 0;
  char text[64];
  if (which == 0) {
    // The printed unit price includes the addition as soon as one use had it, but the fee counts
    // it only b[1] times. With 40 points, an addition of 3, b[0] = 3 and b[1] = 1, the field shows
    // 43 and the fee is 40 x 3 + 3 = 123.
    const int addition = b[1] != 0 ? points("JDI") : 0;
    std::string unit;
    if (b[0] != 0) unit = std::to_string(points("JD") + addition);
    if (b[3] != 0) {
      if (!unit.empty()) {
        unit += ",";
        // Two prices joined by a comma need more room, so the text starts further left. The shift
        // does not reach the other columns, since PlaceTimesAndPoints sets FieldX anew.
        f.FieldX -= 60;
      }
      unit += std::to_string(points("JDPP") + addition);
    }
    Place(unit, 20);
    fee = (b[0] != 0 ? points("JD") * b[0] : 0) + (b[1] != 0 ? points("JDI") * b[1] : 0) +
          (b[3] != 0 ? points("JDPP") * b[3] : 0);
    // This addition enters once for the month, however high the two counters are, while the two
    // below are multiplied by their counts.
    if (b[6] != 0 || b[7] != 0) fee += points("JDTYK");
    if (b[8] != 0) fee += points("JDG1") * b[8];
    if (b[9] != 0) fee += points("JDG2") * b[9];
    count = b[0] + b[3];
  } else if (which == 1) {
    fee = points("JDT");
    digits::Into(text, fee, 2);
    Place(text, 20);
    count = 1;
  } else {  // 'B', the prescription slips
    fee = (slips[0] != 0 ? points("JDR") * slips[0] : 0) + (slips[1] != 0 ? points("JDRI") * slips[1] : 0) +
          (slips[3] != 0 ? points("JDRP") * slips[3] : 0) + (slips[8] != 0 ? points("JDRG1") * slips[8] : 0) +
          (slips[9] != 0 ? points("JDRG2") * slips[9] : 0);
    if (slips[6] != 0 || slips[7] != 0) fee += points("JDTYS");
    // Slots 4 and 5 raise the number of slips shown but add no points in the sum above.
    count = slips[0] + slips[3] + slips[4] + slips[5];
    // Only the count is replaced under these package bits; the fee stays as summed from the slip
    // counters. Bit 0x01 alone does not lead here, unlike in DrawExaminationOther.
    if (AnyBit(s.Totals.PackageKind, 0x06)) {
      // Under the package the slips are counted in the record itself.
      count = MonthSlipItems();
      // The mark must be placed before PlaceTimesAndPoints moves FieldX away from the first
      // column.
      if (count != 0) Place("(処)", 20);
    }
  }
  PlaceTimesAndPoints(count, fee, 4);
  s.Totals.TotalPoints += fee;
  s.Totals.JibaiFeePoints += fee;
}
