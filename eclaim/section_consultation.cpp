// The first-visit and revisit sections: the consultation fee of the month
// with its additions. The first visit reads its ids from the record text;
// the revisit works only from the month counters and day rows that the
// month tally filled, so its lines agree with the receipt's by
// construction.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/one_line_question.h"
#include "core/text_convert.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_fee.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Digits in their full-width form.
std::string FullWidthDigits(const char* digits) {
  char wide[64];
  std::snprintf(wide, sizeof wide, "%s", digits);
  if (ToFullWidth(wide, sizeof wide) != 0) return digits;
  return wide;
}

void AppendComment(ClaimWriter& w, long code, const std::string& text) {
  char row[64];
  std::snprintf(row, sizeof row, "CO,12,%c,%09ld,", w.BurdenClass, code);
  w.ClaimLineTable.push_back(row + FieldText(text));
}

// The days of ConsultDaysG or ConsultDaysH that belong to the first visits
// (firstPart true) or to the revisits: the month tally counts the letter of
// both into one row, and a first visit takes its day's count first.
void LetterDays(const DayTables& days, const int* row, bool firstPart, int* out) {
  // The first visits of each day, summed row by row (each row whole at a
  // time, as the rows lie in memory).
  int first[kDaySlots];
  for (int d = 0; d < kDaySlots; ++d) first[d] = days.FirstVisitMark25[d] + days.FirstVisitDaysD[d];
  for (int r = 0; r < kDigitRows; ++r)
    for (int d = 0; d < kDaySlots; ++d) first[d] += days.FirstVisitDays[r][d];
  for (int d = 0; d < kDaySlots; ++d) {
    const int mine = row[d] < first[d] ? row[d] : first[d];
    out[d] = firstPart ? mine : row[d] - mine;
  }
}

// The days of a consultation letter's row (row of the tables), worked out
// as LetterDays does, of the month and, when the month has a separate
// public-expense part, of the part alike.
LineDays LetterLineDays(const ClaimWriter& w, int (DayTables::*row)[kDaySlots], bool firstPart) {
  const ReceiptState& s = w.State();
  LineDays days;
  LetterDays(s.Days, s.Days.*row, firstPart, days.month);
  if (s.PublicPartSeparate) {
    days.partKnown = true;
    LetterDays(s.PublicDays, s.PublicDays.*row, firstPart, days.part);
  }
  return days;
}

}  // namespace

int WriteFirstVisitSection(ClaimWriter& w) {
  const char entry = w.BurdenClass;
  w.ClaimLineTable.clear();
  std::vector<CollectedItem> items;
  w.CollectItems('f', items);
  if (items.empty()) return 0;
  const DayTables& days = w.State().Days;
  const bool packaged = (static_cast<unsigned char>(w.State().Totals.PackageKind) & 1) != 0;
  for (const CollectedItem& item : items) {
    if (item.id.empty() || item.id[0] == ' ') continue;
    const std::string& id = item.id;
    const int n = item.count;
    w.BurdenClass = item.burden;
    const char saved = w.BurdenClass;

    SectionFee fee;
    const bool mark25 = id[0] == '5' || (id.size() > 1 && id[1] == '2');
    if (id[0] == 'd') {
      // A first visit of a second department on the same day names the
      // department; Cancel still claims the visit, with no name.
      OneLineQuestion question{"同日複数初診", "同日複数初診の診療科名を入力して下さい", 51, 0};
      char answer[64] = "";
      if (w.Engine().Host().Ask(question, answer) != IDOK) answer[0] = '\0';
      fee = LookUpSectionFee(w, "JFDF");
      if (fee.found && n > 0) {
        DetailLine line;
        line.section = 11;
        line.claimCode = fee.code;
        line.points = fee.points;
        line.count = n;
        CarryDays(line, w.RowDays(days.FirstVisitDaysD));
        line.commentCode[0] = 830000024;
        line.commentText[0] = answer;
        w.AppendDetail(line);
      }
    } else if (packaged) {
      // The infant package takes in the first visit's fee and its infant
      // addition, as the receipt does: only the time additions are claimed.
      fee = SectionFee{};
    } else {
      fee = LookUpSectionFee(w, "JF");
      AppendFee(w, 11, fee, fee.points, n, kMergeNone, mark25 ? days.FirstVisitMark25 : days.FirstVisitDays[0]);
    }
    // Under the package the first addition claimed heads the group.
    bool headed = !packaged || id[0] == 'd';

    long total = fee.found ? fee.points : 0;
    long last = total;
    long lastCode = fee.code;
    bool fiveId = false, markI = false, markN = false;
    std::vector<bool> consumed(id.size(), false);
    for (size_t k = 0; k < id.size(); ++k) {
      if (consumed[k]) continue;
      const char c = id[k];
      if (c == '0') continue;
      const char* addition = nullptr;
      switch (c) {
        case '1': addition = "JFE"; break;
        case '2': addition = "JFH"; break;
        case '3': addition = "JFN"; break;
        case '4': addition = packaged ? nullptr : "JFJ"; break;
        case '6': addition = "JFYS"; break;
        case '5':
          fiveId = true;
          for (size_t j = k + 1; j < id.size() && !addition; ++j) {
            const char f = id[j];
            if (f == '3' || f == '9') addition = "JFNP";
            else if (f == '2' || f == '8') addition = "JFHP";
            else if (f == '1' || f == '7') addition = "JFEP";
            if (addition) consumed[j] = true;
          }
          break;
        case 'i': markI = true; break;
        case 'n': markN = true; break;
        default: break;
      }
      bool added = false;
      if (addition) {
        const SectionFee a = LookUpSectionFee(w, addition);
        if (a.found) {
          last = a.points;
          total += last;
          lastCode = a.code;
          added = true;
        }
      }
      // The group's total moves to the line of its latest addition. Only a
      // character that added something writes one: a later letter would
      // claim the same addition a second time.
      if (added && !headed && !markN && !markI) {
        SectionFee own{last, lastCode, true};
        AppendFee(w, 11, own, last, n, kMergeNone, fiveId ? days.FirstVisitMark25 : days.FirstVisitDays[0]);
        headed = true;
      } else if (added && total != last && !markN && !markI) {
        SectionFee carried{total, lastCode, true};
        AppendFee(w, 0, carried, total, n, kMergeGroupEnd, fiveId ? days.FirstVisitMark25 : days.FirstVisitDays[0]);
      }
      if (markI) {
        const SectionFee a = LookUpSectionFee(w, "JFKT");
        if (a.found) {
          last = a.points;
          total += last;
          AppendFee(w, 0, a, total, n, kMergeGroupEnd, days.FirstVisitDays[0]);
        }
        markI = false;
      }
    }
    w.BurdenClass = saved;
    w.jsum += n * total;
  }
  // The letters "g" and "h" of a first visit end its id, so the items hold
  // no trace of them; the month counters do, and the receipt claims them.
  const MonthCounters& m = w.State().Counters;
  const struct {
    const char* fee;
    int count;
    int (DayTables::*row)[kDaySlots];
  } letters[2] = {{"JFGK", m.FirstVisitLetterCount[kFirstLetterG], &DayTables::ConsultDaysG},
                  {"JFHK", m.FirstVisitLetterCount[kFirstLetterH], &DayTables::ConsultDaysH}};
  for (const auto& l : letters) {
    if (l.count == 0) continue;
    const SectionFee fee = LookUpSectionFee(w, l.fee);
    if (AppendFee(w, 11, fee, fee.points, l.count, kMergeNone, LetterLineDays(w, l.row, true)))
      w.jsum += fee.points * l.count;
  }
  return w.EndSection(entry);
}

int WriteRevisitSection(ClaimWriter& w) {
  const char entry = w.BurdenClass;
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  const DayTables& days = s.Days;
  const MonthCounters& m = s.Counters;
  const int* D = m.RevisitDigitCount;

  // A second consultation on one day is a same-day revisit at the full
  // fee: the chart records it so and the receipt prints it so. The fee of a
  // second department's revisit (JRS) is never claimed, since no revisit
  // names another department; the day rows count every revisit of a day.
  // The class of each line is the part's: the writer gives a line's days
  // outside the month's public-expense part their own line and class.
  const char saved = w.BurdenClass;

  int letter[3] = {m.RevisitLetterCount[kRevisitK], m.RevisitLetterCount[kRevisitJ],
                   m.RevisitLetterCount[kRevisitI]};
  const char* const letterFee[3] = {"JRCK", "JRMS", "JRKT"};
  const int* const letterDays[3] = {days.RevisitDaysK, days.RevisitDaysJ, days.RevisitDaysJ};

  auto line = [&](const char* code, int count, int mode, const int* row) {
    const SectionFee fee = LookUpSectionFee(w, code);
    if (AppendFee(w, 12, fee, fee.points, count, mode, row)) w.jsum += fee.points * count;
  };

  if (D[5] != 0) {  // 3.1
    line("JR", D[5], kMergeNone, days.RevisitDays[5]);
    line("JRB", D[5], kMergeCarryPoints, days.RevisitDays[5]);
  }
  if (D[0] != 0) line("JR", D[0], kMergeNone, days.RevisitPlainDays);  // 3.2
  if (D[6] != 0) {  // 3.3
    line("JR", D[6], kMergeNone, days.RevisitDays[kRevisitRow67]);
    for (int k = 0; k < 3; ++k) {
      if (letter[k] <= D[8]) continue;
      line(letterFee[k], D[6], kMergeCarryPoints, days.RevisitDays[kRevisitRow67]);
      letter[k] -= D[6];
    }
  }
  for (int k = 0; k < 3; ++k) {  // 3.4
    if (letter[k] == 0 || letter[k] <= D[8]) continue;
    if (!(D[0] > 0 || D[5] > 0 || D[6] != 0)) continue;
    line(letterFee[k], letter[k] - D[8], kMergeCarryPoints, letterDays[k]);
  }
  if (D[0] != 0 && (D[5] != 0 || D[6] != 0)) {  // 3.9: the birth day beside the infant's revisit
    DateYmd birth;
    const ChartHeader header(s.Chart);
    std::string text;
    if (ParseEraDate(header.BirthDate(), birth, s.Claim.Year, 1) > 0) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%02d%02d", birth.month % 100, birth.day % 100);
      text = FullWidthDigits(digits);
    }
    AppendComment(w, 840000004, text);
  }
  if (D[8] != 0) {  // 3.10
    line("JRT", D[8], kMergeNone, days.RevisitDays[8]);
    const int k = letter[0] - D[0] - D[5] - D[6];
    if (k > 0) line("JRCK", k, kMergeCarryPoints, days.RevisitDays[8]);
    const int j = letter[1] - D[0] - D[5] - D[6];
    if (j > 0) line("JRMS", j, kMergeCarryPoints, days.RevisitDays[8]);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", D[8]);
    AppendComment(w, 840000001, FullWidthDigits(digits));
  }
  if (D[2] != 0) line(D[6] != 0 ? "JREP" : "JRE", D[2], kMergeNone, days.RevisitDays[2]);  // 3.11
  if (D[3] != 0) line(D[6] != 0 ? "JRHP" : "JRH", D[3], kMergeNone, days.RevisitDays[3]);  // 3.12
  if (D[4] != 0) line(D[6] != 0 ? "JRNP" : "JRN", D[4], kMergeNone, days.RevisitDays[4]);  // 3.13
  const char* const sixFee[5] = {nullptr, nullptr, "JREP", "JRHP", "JRNP"};
  for (int digit = 2; digit <= 4; ++digit)  // 3.14
    if (m.RevisitDigit6Count[digit] != 0)
      line(sixFee[digit], m.RevisitDigit6Count[digit], kMergeNone, days.RevisitDays6[digit]);
  if (D[9] != 0) line("JRYS", D[9], kMergeNone, nullptr);  // 3.15
  const int G = m.RevisitLetterCount[kRevisitG], H = m.RevisitLetterCount[kRevisitH];
  // The letters' days only for a letter the month counted.
  for (const auto& [count, code, row] : {std::tuple{G, "JRGK", &DayTables::ConsultDaysG},  // 3.16
                                         std::tuple{H, "JRHK", &DayTables::ConsultDaysH}}) {
    if (count == 0) continue;
    const SectionFee fee = LookUpSectionFee(w, code);
    if (AppendFee(w, 12, fee, fee.points, count, kMergeNone, LetterLineDays(w, row, false)))
      w.jsum += fee.points * count;
  }
  if (m.RevisitNCount[3] != 0) line("JRHN", m.RevisitNCount[3], kMergeNone, days.RevisitDays[3]);  // 3.17
  if (m.RevisitNCount[4] != 0) line("JRNN", m.RevisitNCount[4], kMergeNone, days.RevisitDays[4]);
  if (D[1] != 0) line("JRP", D[1], kMergeNone, days.RevisitDays[1]);  // 3.18

  w.BurdenClass = saved;
  return w.EndSection(entry);
}
