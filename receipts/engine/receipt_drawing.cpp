// The drawing pass: a text placed for every field that applies, by its code
// letter, in template order. The section fields add what they print to the
// receipt's totals as they go, so the fields that print totals (the points
// 'Y', the burden 'l') stand after the sections in the template.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/public_claims.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kCircle[] = "○";

// The remark lines as the drawing walks them.
constexpr int kRemarkSize = 20;

}  // namespace

void ReceiptEngine::DrawReceiptItems(int mode) {
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  ReceiptTotals& t = s.Totals;
  t.JibaiDocumentAmount = t.JibaiConsultPoints = t.JibaiFeePoints = 0;
  t.JibaiDrugPoints = t.JibaiInjectionPoints = t.JibaiInjectionDrugPoints = 0;
  if (mode == 1) s.Class.PatientBurden = 0;
  // Remarks start on line 1 unless line 0 was written.
  int cursor = s.RemarkText.Lines[0][40] != ' ' && s.RemarkText.Lines[0][40] != '\0' ? 0 : 1;
  // What the form has no field for is counted first, placed nowhere, so
  // that the totals the form prints carry it.
  DrawAbsentFields(mode);
  // The burden fields show the money once it is worked out, after every
  // section is summed: they are drawn last.
  std::vector<int> burdenFields;
  int pointsField = -1;  // the points field that left the points in CopaymentSum
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    if (page.FieldTable[i].FieldUses == 0) continue;
    if (page.FieldTable[i].FieldCode == 'l' && page.FieldTable[i].FieldNumber == 1) {
      burdenFields.push_back(i);
      continue;
    }
    page.CurrentField = i;
    pointsInCopayment_ = false;
    DrawField(mode, cursor);
    if (pointsInCopayment_) pointsField = i;
  }
  // The patient's burden is the receipt's money, not the form's: a form
  // without a burden field claims it all the same.
  if (BurdenDueInPass(mode)) WorkOutPatientBurden();
  // The machine-read line's amount is the later field's of the form, the
  // points where they stand after the burden.
  if (pointsField > (burdenFields.empty() ? -1 : burdenFields.front())) s.Class.CopaymentSum = s.Totals.TotalPoints;
  for (int i : burdenFields) {
    page.CurrentField = i;
    DrawField(mode, cursor);
  }
  page.PlacingStopped = 0;
}

void ReceiptEngine::DrawField(int mode, int& remarkCursor) {
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  FieldDescriptor& f = Field();
  const int n = f.FieldNumber;
  const ChartHeader header(s.Chart);
  // Without an insurer the points and days stand in the first public
  // payer's row, with one payer or two.
  const bool publicOnlyAlone = s.Class.PayerKind == 2;
  SectionKind section = SectionKind::HomeCare;
  char text[96];
  switch (f.FieldCode) {
    case '*':
      if (n >= 0 && n < kTextTableSlots) Place(page.StarTexts[n], FieldOwnSize(f));
      break;
    case '#': {
      if (n < 0 || n >= kTextTableSlots) break;
      std::string hash = page.HashTexts[n];
      // "$k" stands for header line k.
      const size_t dollar = sjis::FindChar(hash, '$');
      if (dollar != std::string::npos) {
        size_t at = dollar + 1;
        const long k = ReadDigits(hash, at, 99);
        HeaderLine named;
        hash = ChartHeader::LineOfNumber(static_cast<int>(k), named) ? std::string(header.Text(named)) : std::string();
      }
      Place(hash, 20);
      break;
    }
    case 'H':
      DrawHeaderItem(n);
      break;
    case 'k':
      Place(std::string(header.InsurerName()), 13);
      break;
    case 'M':
      // The labour-accident and automobile forms print their code text
      // here; the others the treatment month.
      Place(s.Form.RosaiReceipt || s.Form.JibaiReceipt ? s.Labour.CodeText : s.ReceiptMonthText, 22);
      break;
    case 'd':
      DrawDiseaseName(n);
      break;
    case 'D': {
      if (s.Form.JibaiReceipt) {
        f.FieldX += f.FieldX2 * (s.Labour.RosaiOutcomeCode / 2);
        Place(kCircle, 20);
        break;
      }
      if (n < 0 || n >= kDiseaseCount) break;
      const DiseaseRecord record(s.Chart.diseases[n]);
      const char outcome = record.Outcome();
      std::string ended = digits::Text(record.EndMonth());
      ended += '/';
      digits::Append(ended, record.EndDay());
      ended += ' ';
      ended += outcome == 'h' ? "治癒" : outcome == 'd' ? "死亡" : "中止";
      Place(ended, 20);
      break;
    }
    case 'y':
      if (n == 0) {
        // The labour-accident and automobile forms print their claim months
        // here; the others the treatment year.
        Place(s.Form.RosaiReceipt || s.Form.JibaiReceipt ? s.Labour.ClaimsText : s.ReceiptYearText, 22);
      } else if (n == 1) {
        TodayInfo today;
        (void)GetToday(today);
        const int values[3] = {today.year - 2018, today.month, today.day};
        const int xs[3] = {f.FieldX, f.FieldX2, f.FieldX3};
        for (int k = 0; k < 3; ++k) {
          f.FieldX = xs[k];
          digits::Into(text, values[k], 2);
          Place(text, 20);
        }
      }
      break;
    case 'z':
      if (n == 0) {
        digits::Into(text, s.Days.RealDays, 2);
        if (s.Form.RosaiReceipt) {
          Place(text, 24);
          break;
        }
        const std::vector<PublicClaim> claims = PublicClaimsOf(s);
        const size_t partPlace = PartPayerPlace(claims);
        if (mode == 1) {
          // The public-expense part's days, in the row of its payer: the
          // 2nd payer's is the field's third place (none on a form without
          // it).
          if (partPlace == 1) {
            if (f.FieldX3 == 0) break;
            f.FieldY = f.FieldX3;
          } else if (publicOnlyAlone) {
            f.FieldY = f.FieldX2;
          }
          Place(text, 22);
          PlaceInSecondPartPayersRow(claims, partPlace, text, 22);
          break;
        }
        // The 1st payer's row is the part's when its payer is the part's
        // and the month has a separate part: the part prints it.
        const bool firstRowIsPart = partPlace == 0 && HasSeparatePublicPart();
        if (!(publicOnlyAlone && firstRowIsPart)) {
          if (publicOnlyAlone) f.FieldY = f.FieldX2;
          Place(text, 22);
        }
        size_t at = 0;
        const long payer = ReadDigits(header.Trimmed(HeaderLine::FirstPayer), at);
        // The days again in the public-expense row; not where they stand
        // already, and not in the row of a separate public part, which
        // prints its own days there.
        const bool publicRow = s.HomePackageActive ||
                               (payer != 0 && (payer / 1000000 != 27 || !header.IsBlank(HeaderLine::SecondPayer)));
        if (publicRow && f.FieldY != f.FieldX2 && !firstRowIsPart) {
          f.FieldY = f.FieldX2;
          Place(text, 22);
        }
        // A second public payer's days in its own row (the field's third
        // place), as its claim gives them: the month's, when it pays for
        // the whole month or the whole month is public.
        if (f.FieldX3 != 0) {
          if (claims.size() > 1 && (claims[1].wholeMonth || s.PublicPart == 0 || !HasSeparatePublicPart())) {
            f.FieldY = f.FieldX3;
            Place(text, 22);
          }
        }
      } else if (n == 1) {
        DrawCalendar();
      }
      break;
    case 'Y': {
      const size_t partPlace = PartPayerPlace(PublicClaimsOf(s));
      if (mode == 1 && partPlace == 1) {
        // The part's points in the row of its payer, the 2nd.
        if (f.FieldX3 == 0) break;
        f.FieldY = f.FieldX3;
      } else if (publicOnlyAlone) {
        // Without an insurer the points stand in the 1st payer's row; the
        // part prints its own there when its payer is the 1st.
        if (mode == 0 && partPlace == 0 && HasSeparatePublicPart()) break;
        f.FieldY = f.FieldX2;
      }
      digits::Into(text, static_cast<long>(s.Totals.TotalPoints), 5);
      Place(text, 22);
      if (mode == 1) PlaceInSecondPartPayersRow(PublicClaimsOf(s), partPlace, text, 22);
      break;
    }
    case 'a':
    case 't':
    case 'o':
    case 'x':
    case 'e':
      (void)SectionOfLetter(static_cast<char>(f.FieldCode), section);
      DrawCodedSection(s.Sections[section]);
      break;
    case 'T':
    case 'O':
    case 'X':
    case 'E':
    case 'I':
      (void)SectionOfLetter(static_cast<char>(f.FieldCode - 'A' + 'a'), section);
      DrawNegativeItemLine(s.Sections[section]);
      break;
    case 'h':
      DrawHomeCareSection(n);
      break;
    case 'p':
    case 's':
    case 'c':
      (void)SectionOfLetter(static_cast<char>(f.FieldCode), section);
      DrawDrugSection(s.Sections[section]);
      break;
    case 'P':
      DrawDispensingFee(s.Sections[SectionKind::Oral], "JDP");
      break;
    case 'C':
      DrawDispensingFee(s.Sections[SectionKind::External], "JDC");
      break;
    case 'm':
    case 'v':
    case 'q':
      (void)SectionOfLetter(static_cast<char>(f.FieldCode), section);
      DrawInjectionSection(s.Sections[section]);
      break;
    case 'V': {
      if (n != 0) break;
      const int drugs = s.Sections[SectionKind::Intramuscular][kSectionTotals].UnitPoints +
                        s.Sections[SectionKind::Intravenous][kSectionTotals].UnitPoints +
                        s.Sections[SectionKind::Other][kSectionTotals].UnitPoints;
      if (drugs == 0) break;
      digits::Into(text, drugs, 5);
      Place(text, 20);
      s.Totals.DrugPoints += drugs;
      break;
    }
    case 'i':
      if (n == 0) DrawExaminationOther(s.Sections[SectionKind::Examination]);
      break;
    case 'b':
      DrawPrescriptionFees(n);
      break;
    case 'B':
      DrawPrescriptionFees('B');
      break;
    case 'w':
      DrawDispensePrescribe();
      break;
    case 'l':
      // The burden stands where the pass that claims it put it (a month
      // partly public expense prints it with its public part); the second
      // payer's points row of a month with a separate part is the
      // receipt's own: its payer is claimed for the whole month.
      DrawPatientBurden(n);
      break;
    case 'R':
      DrawRemarkRow(remarkCursor);
      break;
    case 'f':
      if (s.Totals.PackageKind != '2') DrawFirstVisit();
      break;
    case 'r':
      if (s.Totals.PackageKind != '2') DrawRevisit(n);
      break;
    default:
      DrawLabourField();
      break;
  }
}

void ReceiptEngine::DrawAbsentFields(int mode) {
  PageSheet& page = *page_;
  const int stopped = page.PlacingStopped;
  for (FieldDescriptor& field : absentFields_) {
    page.PlacingStopped = 1;
    absentField_ = &field;
    int noRemarks = kRemarkLineCount;
    DrawField(mode, noRemarks);
  }
  absentField_ = nullptr;
  page.PlacingStopped = stopped;
}

void ReceiptEngine::DrawRemarkRow(int& cursor) {
  Remarks& remarks = state_.RemarkText;
  if (cursor < 0 || cursor >= kRemarkLineCount) return;
  const char* line = remarks.Lines[cursor++];
  const size_t length = strnlen(line, kRemarkLineWidth);
  // A line of a section: its code (or two blanks, or nothing where a
  // writer began at character 3) at X, its text at X3.
  if (length <= 2 || line[2] == ' ') {
    Place(std::string(line, length < 2 ? length : 2), kRemarkSize);
    Field().FieldX = Field().FieldX3;
    const char* rest = line + 3;
    Place(std::string(rest, strnlen(rest, kRemarkLineWidth - 3)), kRemarkSize);
  } else {
    Place(std::string(line, length), kRemarkSize);
  }
}

void ReceiptEngine::DrawCalendar() {
  // The calendar of the template: a fixed text holding "1" followed by one
  // holding "2", then one text a day. The days past the template's texts,
  // or all of them in a template without a calendar, get no mark; the
  // month and the days are placed all the same.
  const std::vector<FixedText>& texts = page_->Template.fixedTexts;
  size_t first = texts.size();
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    if (texts[i].text.find('1') != std::string::npos && texts[i + 1].text.find('2') != std::string::npos) {
      first = i;
      break;
    }
  }
  FieldDescriptor& f = Field();
  const int y = f.FieldY, pitch = f.FieldPitch;
  for (int day = 1; day <= 31 && first < texts.size(); ++day) {
    if (state_.Days.VisitDayCode[day] % 100 == 0) continue;
    const size_t at = first + static_cast<size_t>(day - 1);
    if (at >= texts.size()) break;
    f.FieldPitch = 0;
    f.FieldX = texts[at].x;
    f.FieldY = texts[at].y + 40;
    Place(kCircle, 18);
  }
  // The month and the days stand on the field's own line.
  f.FieldY = y;
  f.FieldPitch = pitch;
  char text[16];
  f.FieldX = f.FieldX2;
  digits::Into(text, state_.Totals.TreatmentYearMonth % 100);
  Place(text, 20);
  f.FieldX = f.FieldX3;
  digits::Into(text, state_.Days.RealDays);
  Place(text, 20);
}

void ReceiptEngine::DrawFourSmallNumbers(int a, int b, int c, int d) {
  FieldDescriptor& f = Field();
  const int y = f.FieldY;
  const int x = f.FieldX;
  char text[16];
  auto at = [&](int value, int px, int py) {
    f.FieldX = px;
    f.FieldY = py;
    digits::Into(text, value, 2);
    Place(text, 14);
  };
  at(c, x, y - 17);
  at(d, x, y + 17);
  at(a, f.FieldX2, y - 17);
  at(b, f.FieldX2, y + 17);
  f.FieldY = y;
}

void ReceiptEngine::TellNegativeTotal(char kind, long value) {
  char line[128];
  std::snprintf(line, sizeof line, "%s の %c の合計が %ld 点です。記録を確かめてください。",
                std::string(ChartHeader(state_.Chart).ChartName()).c_str(), kind, value);
  Report(line);
}

void ReceiptEngine::PlaceInSecondPartPayersRow(const std::vector<PublicClaim>& claims, size_t partPlace,
                                               const char* text, int size) {
  FieldDescriptor& f = Field();
  if (partPlace != 0 || claims.size() < 2 || claims[1].wholeMonth || f.FieldX3 == 0) return;
  const int row = f.FieldY;
  f.FieldY = f.FieldX3;
  Place(text, size);
  f.FieldY = row;
}
