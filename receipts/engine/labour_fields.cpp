// The fields of the labour-accident and automobile forms: the fees paid in
// yen outside the points, the codes of how the treatment began and ended,
// its period and course, the claim months, the automobile fees and the
// totals turned into yen. The yen rows change the totals in place, so the
// forms list them after every field that prints points.
#include "receipts/engine/receipt_engine.h"

#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "receipts/engine/labour_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kGuidanceHelp = 61315;

// The new form needs the setting to be exactly "1"; a missing or different value selects the old
// one.
bool NewAutomobileForm() {
  char value[8] = {};
  return GetExtraSetting("jibainew", value, sizeof value) && std::strcmp(value, "1") == 0;
}

// A missing setting, text without a leading number, zero and negative numbers all fall back to 18.
int TypedTextSize() {
  char value[16] = {};
  if (!GetExtraSetting("rosaifont", value, sizeof value)) return 18;
  const int size = std::atoi(value);
  return size > 0 ? size : 18;
}

// Serves both as the printed text and as the mark by which ApplyLabourField sees that the row has
// been made, so both uses must share it.
const char kFeeRowText[] = "5号等取扱料";

// "自　令和 8年12月 1日": the automobile form's dates carry the era of the date.
std::string AutomobileDate(const char* lead, int year, int month, const std::string& day) {
  // The full date decides the era, since an era can change within a month: 7 and 8 January 1989
  // lie in different ones.
  DateYmd date;
  date.year = year, date.month = month, date.day = std::atoi(day.c_str());
  // A day below 1 becomes 1 for the era conversion only; the printed day is the text passed in.
  if (date.day < 1) date.day = 1;
  char era[16] = {};
  (void)ToEraYear(date, era, sizeof era, false);
  char text[96];
  std::snprintf(text, sizeof text, "%s%s%2d年%2d月%s日", lead, era, date.year, month, day.c_str());
  return text;
}

}  // namespace

// Answers 1 when the field has something to draw and 0 when not. It leaves the state alone except
// for 'Q', which may fill a fee row that DrawLabourField then prints and adds up, so for that
// field this has to run first.
int ReceiptEngine::ApplyLabourField(const FieldDescriptor& field) {
  ReceiptState& s = state_;
  if (!s.Form.RosaiReceipt && !s.Form.JibaiReceipt) return 0;
  LabourInputs& in = s.Labour;
  const int n = field.FieldNumber;
  const int plainFirstVisits = s.Counters.FirstVisitDigitCount[0];
  const int plainRevisits = s.Counters.RevisitDigitCount[0];
  switch (field.FieldCode) {
    case 'F':
      return plainFirstVisits != 0;
    case 'G':
    case 'J':
      return plainRevisits != 0;
    case 'K':
      return n == 0 || (n > 0 && n < kRosaiProgressLines && in.RosaiProgressText[n][0] != ' ');
    case 'L':
    case 'N':
    case 'n':
    case 'W':
    case 'Z':
    case 'g':
      return 1;
    case 'Q': {
      if (n < 0 || n >= kRosaiFeeEntryCount) return 0;
      RosaiFeeEntry& row = in.RosaiFeeEntries[n];
      if (row.Amount != 0) return 1;
      bool filled = false;
      // Every row is searched so that the fee is entered once. If row 0 has an amount and row 1 is
      // empty, asking for row 1 fills it, and asking for row 2 then finds the text and answers 0.
      for (const RosaiFeeEntry& e : in.RosaiFeeEntries) filled = filled || std::strcmp(e.Text, kFeeRowText) == 0;
      // The fee belongs to a first visit and goes only into a row that has neither amount nor
      // text.
      if (in.RosaiStartCode != kRosaiFirstVisit || filled || row.Text[0] != '\0') return 0;
      row.Amount = FeePoints("JL5", 0);
      std::snprintf(row.Text, sizeof row.Text, "%s", kFeeRowText);
      return 1;
    }
    case 'U':
      switch (n) {
        case 0: return in.JibaiCertificateYen != 0;
        case 1: return in.JibaiStatementYen != 0;
        case 2: return in.JibaiOtherYen[0] != 0;
        case 3: return in.JibaiOtherYen[1] != 0;
        case 4:
          // The row of the sum shows as soon as one of its four amounts is not zero.
          return in.JibaiCertificateYen != 0 || in.JibaiStatementYen != 0 || in.JibaiOtherYen[0] != 0 ||
                 in.JibaiOtherYen[1] != 0;
        default: return 0;
      }
    default:
      return 0;
  }
}

// Draws a field and keeps the running sums. 'F', 'G', 'J' and 'Q' add yen to LabourExtraAmount and
// 'U' to JibaiDocumentAmount; 'Z' prints the first sum, and 'g' turns the totals into yen in
// place. The adding fields therefore come before 'Z' and 'g', and drawing one of them twice counts
// its yen twice.
void ReceiptEngine::DrawLabourField() {
  ReceiptState& s = state_;
  if (!s.Form.RosaiReceipt && !s.Form.JibaiReceipt) return;
  LabourInputs& in = s.Labour;
  ReceiptTotals& t = s.Totals;
  FieldDescriptor& f = Field();
  const int n = f.FieldNumber;
  const bool automobile = s.Form.JibaiReceipt != 0;
  const bool newForm = automobile && NewAutomobileForm();
  const int rates = s.ElderlyRates;
  const int revisits = s.Counters.RevisitDigitCount[0];
  char text[160];
  // Moves the field sideways only; the row stays.
  auto at = [&](int x) { f.FieldX = x; };
  switch (f.FieldCode) {
    case 'F': {
      // The new automobile form takes a fee in points at ten yen each, so 288 points make 2880
      // yen. The other entry is used as yen unchanged.
      const int yen = newForm ? FeePoints("JF", rates) * 10 : FeePoints("JLFF", rates);
      std::snprintf(text, sizeof text, "%d", yen);
      Place(text, 20);
      t.LabourExtraAmount += yen;
      break;
    }
    case 'G': {
      std::snprintf(text, sizeof text, "%2d", revisits);
      Place(text, 20);
      // On the new form, 3 revisits at 75 points make 75 * 3 * 10 = 2250 yen.
      const int yen = newForm ? FeePoints("JR", rates) * revisits * 10 : FeePoints("JLRR", rates) * revisits;
      int length = std::snprintf(text, sizeof text, "%4d", yen);
      if (in.RosaiSpecialCount != 0)
        std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "    特 %d 回", in.RosaiSpecialCount);
      at(f.FieldX2);
      Place(text, 20);
      t.LabourExtraAmount += yen;
      break;
    }
    case 'J': {
      std::snprintf(text, sizeof text, "%2d", revisits);
      Place(text, 20);
      const int yen = FeePoints("JLI", rates) * revisits;
      std::snprintf(text, sizeof text, "%4d", yen);
      at(f.FieldX2);
      Place(text, 20);
      // Added before the question is asked: cancelling it leaves out the typed text but not the
      // yen.
      t.LabourExtraAmount += yen;
      char prompt[80];
      std::snprintf(prompt, sizeof prompt, "計%d回の指導内容、回数を入力して下さい", revisits);
      // Room for the 50 characters the question allows and the terminator.
      char typed[51] = {};
      const OneLineQuestion question{"指導内容記入", prompt, 50, kGuidanceHelp};
      if (host_.Ask(question, typed) == IDOK) {
        at(f.FieldX3);
        Place(typed, TypedTextSize());
      }
      break;
    }
    case 'K':
      if (n >= 0 && n < kRosaiProgressLines) Place(in.RosaiProgressText[n], TypedTextSize());
      break;
    case 'L': {
      const int year = t.TreatmentYearMonth / 100, month = t.TreatmentYearMonth % 100;
      const DiseaseRecord disease(s.Chart.diseases[0]);
      // The end day entered for the period stands unless the month table below replaces it.
      std::string endDay = std::to_string(in.RosaiPeriodEnd[2]);
      if (in.RosaiOutcomeCode == kRosaiOngoing) {
        // The row for a month stands one further on, so May reads record 6. Its first word is the
        // day.
        const char* row = TableOfKind('k').Record(month + 1);
        const std::string day(row, std::strcspn(row, " "));
        // No month is shorter than 28 days, so a smaller number is not taken and the entered day
        // stays.
        if (std::atoi(day.c_str()) >= 28) endDay = day;
      }
      if (!automobile) {
        char from[48], to[48];
        // Treatment continued from before starts on the 1st of this month; otherwise the start of
        // the first disease is used.
        if (in.RosaiStartCode == kRosaiContinuing) {
          // The year is cut to two digits: May 2024 gives "24 5 1", which FormatEraCodedDate then
          // rewrites in its buffer.
          std::snprintf(from, sizeof from, "%d %d 1", year % 100, month);
        } else {
          // The length is passed along so that the copy does not rely on a terminator behind the
          // view.
          std::snprintf(from, sizeof from, "%.*s", static_cast<int>(disease.StartText().size()),
                        disease.StartText().data());
        }
        std::snprintf(to, sizeof to, "%d %d %s", year % 100, month, endDay.c_str());
        // The labour form prints both dates in field 0 and nothing for other numbers. The
        // automobile form prints the start in field 0 and the end in the others.
        if (n != 0) break;
        FormatEraCodedDate(from, sizeof from);
        FormatEraCodedDate(to, sizeof to);
        Place(std::string(from) + " " + to, 24);
        break;
      }
      if (n == 0) {
        if (in.RosaiStartCode == kRosaiContinuing) {
          Place(AutomobileDate("自　", year, month, " 1"), 20);
        } else {
          DateYmd date;
          // A start date that cannot be read leaves the field empty.
          if (ParseEraDate(disease.StartText(), date, s.Claim.Year, 1) > 0) {
            char day[8];
            std::snprintf(day, sizeof day, "%2d", date.day);
            Place(AutomobileDate("自　", date.year, date.month, day), 20);
          }
        }
      } else {
        Place(AutomobileDate("至　", year, month, endDay), 20);
      }
      break;
    }
    case 'N':
      // Each code gives its last digit, so start 1 and outcome 3 print as "13". The text stays in
      // the labour inputs after drawing.
      std::snprintf(in.CodeText, sizeof in.CodeText, "%d%d", in.RosaiStartCode % 10, in.RosaiOutcomeCode % 10);
      Place(in.CodeText, 24);
      break;
    case 'n':
      // Keeps the last four digits, so 12345 prints as 2345.
      std::snprintf(in.ClaimsText, sizeof in.ClaimsText, "%u", static_cast<unsigned>(in.RosaiClaimCount) % 10000u);
      Place(in.ClaimsText, 20);
      break;
    case 'Q': {
      if (n < 0 || n >= kRosaiFeeEntryCount) break;
      const RosaiFeeEntry& row = in.RosaiFeeEntries[n];
      Place("別記", 20);
      std::snprintf(text, sizeof text, "%5d", row.Amount);
      at(f.FieldX2);
      Place(text, 20);
      at(f.FieldX3);
      Place(row.Text, TypedTextSize());
      t.LabourExtraAmount += row.Amount;
      break;
    }
    case 'U': {
      const char* word = nullptr;
      long yen = 0;
      switch (n) {
        case 0: word = in.JibaiCertificateText, yen = in.JibaiCertificateYen; break;
        case 1: word = in.JibaiStatementText, yen = in.JibaiStatementYen; break;
        case 2: word = in.JibaiOtherName[0], yen = in.JibaiOtherYen[0]; break;
        case 3: word = in.JibaiOtherName[1], yen = in.JibaiOtherYen[1]; break;
        case 4: {
          // The four together, counted already by their own rows.
          const long all = static_cast<long>(in.JibaiCertificateYen) + in.JibaiStatementYen + in.JibaiOtherYen[0] +
                           in.JibaiOtherYen[1];
          std::snprintf(text, sizeof text, "%5ld", all);
          Place(text, 20);
          return;
        }
        default: return;
      }
      Place(word, 20);
      std::snprintf(text, sizeof text, "%5ld", yen);
      at(f.FieldX2);
      Place(text, 20);
      t.JibaiDocumentAmount += static_cast<int>(yen);
      break;
    }
    case 'W':
      if (!automobile) {
        // Sets the amount afresh, and 'g' adds the extra yen to it, so 'W' has to be drawn first.
        // At 12 yen a point, 500 points give 6000.
        t.LabourAmount = FeePoints("JLU", rates) * t.TotalPoints;
        std::snprintf(text, sizeof text, "%5ld", static_cast<long>(t.TotalPoints));
        Place(text, 20);
        std::snprintf(text, sizeof text, "%6ld", static_cast<long>(t.LabourAmount));
        at(f.FieldX2);
        Place(text, 20);
        break;
      }
      {
        // Prints up to two numbers. A zero first one is left out unless firstAlways is set, and a
        // zero second one is left out in any case.
        auto pair = [&](long first, long second, bool firstAlways) {
          if (first != 0 || firstAlways) {
            std::snprintf(text, sizeof text, "%5ld", first);
            Place(text, 20);
          }
          if (second == 0) return;
          std::snprintf(text, sizeof text, "%6ld", second);
          // In row 0 the second number stands on the same line at FieldX2. In the other rows
          // FieldX2 is its vertical and FieldX3 its horizontal position.
          if (n == 0) {
            at(f.FieldX2);
          } else {
            f.FieldY = f.FieldX2;
            at(f.FieldX3);
          }
          Place(text, 20);
        };
        switch (n) {
          // The total includes the drugs, so they are taken out: 1000 points with 300 for drugs
          // print as 700 and 300.
          case 0: pair(static_cast<long>(t.TotalPoints) - t.DrugPoints, t.DrugPoints, true); break;
          case 1: pair(t.JibaiConsultPoints, 0, false); break;
          case 2: pair(t.JibaiFeePoints, t.JibaiDrugPoints, false); break;
          case 3: pair(t.JibaiInjectionPoints, t.JibaiInjectionDrugPoints, false); break;
          default: break;
        }
      }
      break;
    case 'Z':
      std::snprintf(text, sizeof text, "%5ld", static_cast<long>(t.LabourExtraAmount));
      Place(text, 20);
      break;
    case 'g': {
      if (!automobile) {
        // Keeps the points and extra yen before they are cleared below. The flag stops a second
        // drawing from overwriting them with the zeros.
        if (!t.LabourYenTaken) {
          t.LabourYenTaken = 1;
          t.LabourClaimPoints = t.TotalPoints;
          t.LabourClaimYen = t.LabourExtraAmount;
        }
        // The extra yen moves into the amount and is cleared, so drawing the field again does not
        // add it twice: 6000 and 3820 stay 9820.
        t.LabourAmount += t.LabourExtraAmount;
        t.LabourExtraAmount = 0;
        t.TotalPoints = 0;
        std::snprintf(text, sizeof text, "%7ld", static_cast<long>(t.LabourAmount));
        Place(text, 24);
        break;
      }
      const long percent = FeePoints("JJU", rates);
      long value = 0;
      switch (n) {
        case 0:
          // At 120 percent, 700 points without drugs give 700 * 10 * 120 / 100 = 8400 on the new
          // form. The old one uses the yen rate of the fee table instead of 10. Division drops
          // fractions of a yen.
          value = newForm ? percent * (t.TotalPoints - t.DrugPoints) * 10 / 100
                          : FeePoints("JLU", rates) * static_cast<long>(t.TotalPoints - t.DrugPoints) * percent / 100;
          // From here TotalPoints holds yen without the drugs. This row must come before row 1,
          // because it subtracts DrugPoints while they are still points.
          t.TotalPoints = static_cast<int>(value);
          break;
        case 1:
          // Drugs become yen without the percentage: 300 points at 10 yen give 3000.
          value = static_cast<long>(t.DrugPoints) * (newForm ? 10 : FeePoints("JLU", rates));
          t.DrugPoints = static_cast<int>(value);
          break;
        case 2:
          // The yen fees are raised by the same percentage, so 3820 at 120 percent becomes 4584.
          value = percent * t.LabourExtraAmount / 100;
          t.LabourExtraAmount = static_cast<int>(value);
          break;
        case 3:
          value = t.JibaiDocumentAmount;
          break;
        case 4:
          // Relies on rows 0 to 2 having turned their totals into yen: 8400 + 3000 + 4584 + 2000
          // for documents makes 17984.
          value = static_cast<long>(t.TotalPoints) + t.DrugPoints + t.LabourExtraAmount + t.JibaiDocumentAmount;
          t.TotalPoints = static_cast<int>(value);
          std::snprintf(text, sizeof text, "%6ld", value);
          Place(text, 20);
          // The sum is printed twice: once above, and again by the shared lines below at this
          // second position.
          f.FieldY = f.FieldX2;
          at(f.FieldX3);
          break;
        case 5:
          // Shows only the part above one hundred, so 120 prints as 20, in two places.
          std::snprintf(text, sizeof text, "%d", static_cast<int>(percent % 100));
          Place(text, 16);
          at(f.FieldX2);
          Place(text, 16);
          return;
        default:
          return;
      }
      std::snprintf(text, sizeof text, "%6ld", value);
      Place(text, 20);
      break;
    }
    default:
      break;
  }
}
