// Which fields of the template apply to the receipt in hand: the
// preparation pass over the fields in template order. Each field's FieldUses
// counts the reasons it applies; the drawing then places a text for every
// field whose count is not 0. The sections are summed here, once each, as
// their fields come up.
#include "receipts/engine/receipt_engine.h"


#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/public_claims.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Bits of the package marks, by the character's code: '1' bit 0, '2' bit 1,
// '4' bit 2, '8' bit 3.
bool AnyBit(char c, int mask) { return (static_cast<unsigned char>(c) & mask) != 0; }

bool IsBlankDisease(const char* record) { return record[0] == ' ' || record[0] == '\0'; }

// Whether the page shows the patient's burden: the part charged something,
// or the month was charged (a payer of the whole month beside a part that
// charged nothing), or the package mark or the first payer asks for it.
bool BurdenShown(const ReceiptState& s) {
  const std::string_view payer = ChartHeader(s.Chart).FirstPayer();
  return s.Class.CopaymentSum != 0 || s.ChargedMonth != 0 || AnyBit(s.Totals.PackageMark, 3) ||
         sjis::Contains(payer, "85") || sjis::Contains(payer, "19");
}

}  // namespace

bool ReceiptEngine::ApplyHeaderItem(int n) const {
  const ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  switch (n) {
    case 7:
    case 32:
    case 35:
    case 36:
      return true;
    case 14:
    case 31:
      return InsurerNumberClass(std::string(header.InsurerNumber()).c_str()) < 0;
    case 23:
      return header.SpareFlags().find('"') != std::string_view::npos;
    case 33:
    case 34:
      return s.SubstitutePayer[0] != '\0';
    case 37:
    case 38:
      return s.Totals.HeaderLine22Value != 0 || s.Totals.PackageKind == '2';
    default:
    {
      HeaderLine named;
      return ChartHeader::LineOfNumber(n, named) && !header.IsBlank(named);
    }
  }
}

bool ReceiptEngine::CodedSummaryForm(const FieldDescriptor& field, const SectionList& list) const {
  const ReceiptState& s = state_;
  if (s.Form.RosaiReceipt || s.Form.JibaiReceipt) return true;
  // The field numbered 0 of the letter chooses the form for both lines: a
  // summary there and an entry line through the field numbered 1 would
  // count that entry twice.
  int option = field.FieldOption;
  const PageSheet& page = *page_;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    const FieldDescriptor& f = page.FieldTable[i];
    if (f.FieldCode == field.FieldCode && f.FieldNumber == 0) {
      option = f.FieldOption;
      break;
    }
  }
  const int count = list[kSectionTotals].FirstLine;
  // A form without the second line of the letter sums two entries on the
  // first: the page then shows every point it counts.
  if (count == 2 && !FormHolds(field.FieldCode, 1)) return true;
  return count > 2 || (count > 1 && option != 0);
}

bool ReceiptEngine::FormHolds(int code, int number) const {
  const PageSheet& page = *page_;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
    if (page.FieldTable[i].FieldCode == code && page.FieldTable[i].FieldNumber == number) return true;
  return false;
}

namespace {

// The fields that carry points or yen of a receipt, with the numbers the
// drawing knows for them. (The second prescription-fee line is left out:
// it needs a fee that a clinic's constants may not hold at all.)
struct NeededField {
  char code;
  int number;
};
constexpr NeededField kNeededFields[] = {
    {'f', 0}, {'r', 0}, {'r', 1}, {'r', 2}, {'r', 3}, {'r', 4}, {'a', 0}, {'a', 1}, {'h', 1}, {'h', 2},
    {'h', 3}, {'h', 4}, {'h', 5}, {'h', 6}, {'p', 0}, {'P', 0}, {'s', 0}, {'c', 0}, {'C', 0}, {'b', 0},
    {'w', 0}, {'m', 0}, {'v', 0}, {'q', 0}, {'t', 0}, {'t', 1}, {'T', 0}, {'o', 0}, {'o', 1},
    {'O', 0}, {'i', 0}, {'I', 0}, {'x', 0}, {'x', 1}, {'X', 0}, {'e', 0}, {'e', 1}, {'B', 0}, {'E', 0},
    {'l', 1}};

}  // namespace

void ReceiptEngine::FindAbsentFields(int mode) {
  ReceiptState& s = state_;
  // The labour-accident and automobile forms count their money in fields
  // of their own.
  if (s.Form.RosaiReceipt || s.Form.JibaiReceipt) return;
  const char* form = TemplatePath;
  for (const char* p = TemplatePath; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') form = p + 1;
  for (const NeededField& needed : kNeededFields) {
    if (FormHolds(needed.code, needed.number)) continue;
    // A form is judged by the lines of the kinds it prints: one that has
    // another line of the letter lacks this one (a form without any line of
    // a kind, such as a sheet made for one purpose, is not told). The
    // burden goes with the points claimed.
    bool kindOnForm = false;
    for (int i = 0; i < page_->FieldCount && i < kMaxTemplateFields; ++i) {
      const int code = page_->FieldTable[i].FieldCode;
      kindOnForm = kindOnForm || code == needed.code || (needed.code == 'l' && code == 'Y');
    }
    if (!kindOnForm) continue;
    FieldDescriptor field{};
    field.FieldCode = needed.code;
    field.FieldNumber = needed.number;
    int uses = 0;
    if (needed.code == 'l') {
      // Where the page needs the burden and the form has no place for it.
      uses = BurdenShown(s);
    } else if (needed.number == 1 && std::strchr("atoxe", needed.code) != nullptr) {
      // Two entries sum on the first line of a form without the second
      // (CodedSummaryForm): the page needed the second all the same.
      SectionKind section = SectionKind::HomeCare;
      (void)SectionOfLetter(needed.code, section);
      uses = FormHolds(needed.code, 0) && s.Sections[section][kSectionTotals].FirstLine == 2;
      // Not where the field numbered 0 asks for the summary itself.
      for (int i = 0; uses && i < page_->FieldCount && i < kMaxTemplateFields; ++i)
        if (page_->FieldTable[i].FieldCode == needed.code && page_->FieldTable[i].FieldNumber == 0)
          uses = page_->FieldTable[i].FieldOption == 0;
    } else {
      absentField_ = &field;
      uses = ApplyField(field, mode);
      absentField_ = nullptr;
      if (uses != 0) {
        field.FieldUses = uses;
        absentFields_.push_back(field);
      }
    }
    if (uses == 0) continue;
    Report(std::string(form) + " に欄 " + needed.code + std::to_string(needed.number) + " がありません。");
    s.WarningBits |= kWarningAbsentField;
  }
}

int ReceiptEngine::ApplyCodedSection(const FieldDescriptor& field, SectionKind section) {
  SumSectionOnce(section);
  SectionList& list = state_.Sections[section];
  int count = 0;
  for (int i = 1; i <= kLastGroupEntry; ++i)
    if (list.At(i).Times != 0 && list.At(i).UnitPoints >= 0) ++count;
  // The entries drawn one a line (or summed in one line) are counted where
  // the drawing reads them; a section with only table-priced groups has
  // just its negative-item line.
  list[kSectionTotals].FirstLine = count;
  if (field.FieldNumber == 0) return count > 0 ? 1 : 0;
  if (field.FieldNumber == 1) return count == 2 && !CodedSummaryForm(field, list) ? 1 : 0;
  return 0;
}

int ReceiptEngine::ApplyHomeCare(const FieldDescriptor& field) {
  ReceiptState& s = state_;
  SumSectionOnce(SectionKind::HomeCare);
  SumSectionOnce(SectionKind::HomeCareSupply);
  SectionList& home = s.Sections[SectionKind::HomeCare];
  SectionList& supply = s.Sections[SectionKind::HomeCareSupply];
  auto hasTimes = [](const SectionList& list) {
    return list[kSectionTotals].Times != 0 || list[kTablePricedTotals].Times != 0;
  };
  if (!hasTimes(home) && !hasTimes(supply)) return 0;
  const int n = field.FieldNumber;
  if (n == 5) {
    // The supplies: the groups of type 5 (their type kept as 0) and those
    // priced from the tables leave the home-care list.
    for (int i = 1; i <= kLastGroupEntry; ++i) {
      const SectionEntry& seen = home.At(i);
      if (seen.Times == 0 && seen.Points == 0) continue;
      if (seen.UnitPoints != 5 && seen.UnitPoints >= 0) continue;
      SectionEntry& e = home[i];
      supply[i] = e;
      if (supply[i].UnitPoints == 5) supply[i].UnitPoints = 0;
      e = SectionEntry{};
    }
    SumSection(SectionKind::HomeCare);
    SumSection(SectionKind::HomeCareSupply);
    FieldDescriptor asFirst = field;
    asFirst.FieldNumber = 0;
    return ApplyCodedSection(asFirst, SectionKind::HomeCareSupply);
  }
  if (n == 6) return supply[kTablePricedTotals].UnitPoints != 0 ? 1 : 0;
  int uses = 0;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = home.At(i);
    if ((e.Times != 0 || e.Points != 0) && e.UnitPoints == n) ++uses;
  }
  return uses;
}

int ReceiptEngine::ApplyField(FieldDescriptor& f, int mode) {
  (void)mode;
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  const ChartHeader header(s.Chart);
  const char package = s.Totals.PackageKind;
  const char mark = s.Totals.PackageMark;
  const MonthCounters& c = s.Counters;
  const int* b = c.PrescriptionFeeDigits;
  const int* slips = c.SlipFeeDigits;
  s.CurrentKind = f.FieldCode;
  const int n = f.FieldNumber;
  SectionKind section = SectionKind::HomeCare;
  int uses = 0;
  switch (f.FieldCode) {
    case '*':
    case 'y':
    case 'z':
    case 'Y':
    case 'M':
      uses = 1;
      break;
    case '#':
      uses = n >= 0 && n < kTextTableSlots && page.TemplateDigitSwitches[n] > 0;
      break;
    case '@':
      if (n == 2) s.KokuhoOcrWanted = f.FieldOption == 1 ? 1 : 0;
      break;
    case 'H':
      uses = ApplyHeaderItem(n);
      break;
    case 'k': {
      const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
      // "%2d%4d" of the prefecture and the clinic's own insurer, blanks as zeros.
      std::string ownInsurer = digits::Text(Settings.ken % 100, 2) + digits::Text(Settings.kokuho % 10000, 4);
      for (char& ch : ownInsurer)
        if (ch == ' ') ch = '0';
      uses = InsurerNumberClass(insurer.c_str()) < 0 && insurer != ownInsurer;
      break;
    }
    case 'd':
      uses = n >= 0 && n < kDiseaseCount && !IsBlankDisease(s.Chart.diseases[n]);
      break;
    case 'D':
      if (s.Form.JibaiReceipt) {
        uses = 1;
      } else if (n >= 0 && n < kDiseaseCount && !IsBlankDisease(s.Chart.diseases[n])) {
        const char outcome = s.Chart.diseases[n][58];
        uses = outcome == 'h' || outcome == 'd' || outcome == 's';
      }
      break;
    case 'a':
    case 't':
    case 'o':
    case 'x':
    case 'e':
      (void)SectionOfLetter(static_cast<char>(f.FieldCode), section);
      uses = ApplyCodedSection(f, section);
      WriteCodedSectionRemarks(s.Sections[section], n);
      break;
    case 'T':
    case 'O':
    case 'X':
    case 'E':
    case 'I': {
      const char letter = static_cast<char>(f.FieldCode - 'A' + 'a');
      (void)SectionOfLetter(letter, section);
      SumSectionOnce(section);
      const SectionList& list = s.Sections[section];
      const SectionEntry& total = list[kSectionTotals];
      uses = list[kTablePricedTotals].UnitPoints != 0 ||
             (letter == 'x' && s.Form.JibaiReceipt && (total.Points != 0 || total.UnitPoints != 0));
      break;
    }
    case 'h':
      uses = ApplyHomeCare(f);
      WriteHomeCareRemarks(n);
      break;
    case 'p':
    case 's':
    case 'c':
    case 'm':
    case 'v':
    case 'q': {
      (void)SectionOfLetter(static_cast<char>(f.FieldCode), section);
      SumSectionOnce(section);
      const SectionEntry& total = s.Sections[section][kSectionTotals];
      uses = f.FieldCode == 'p' ? total.UnitPoints != 0 : total.Times != 0;
      if (uses && n == 0) WriteSectionRemarks(s.Sections[section], static_cast<char>(f.FieldCode));
      break;
    }
    case 'P':
      SumSectionOnce(SectionKind::Oral);
      uses = s.Sections[SectionKind::Oral][kSectionTotals].FirstLine != 0;
      break;
    case 'C':
      SumSectionOnce(SectionKind::External);
      uses = s.Sections[SectionKind::External][kSectionTotals].Times != 0;
      break;
    case 'V':
      if (n != 0) break;
      SumSectionOnce(SectionKind::Intramuscular);
      SumSectionOnce(SectionKind::Intravenous);
      SumSectionOnce(SectionKind::Other);
      uses = 1;
      break;
    case 'i':
      if (n != 0) break;
      SumSectionOnce(SectionKind::Examination);
      uses = s.Sections[SectionKind::Examination][kSectionTotals].Times != 0;
      WriteSectionRemarks(s.Sections[SectionKind::Examination], 'i');
      if (uses) WriteJudgementRemarks();
      break;
    case 'b': {
      const bool packaged = (AnyBit(package, 0x0F) || AnyBit(mark, 1)) && package != '8' && package != '2';
      if (packaged) break;
      if (n == 0) WritePrescriptionFeeRemarks();
      const bool any = b[0] != 0 || b[3] != 0;
      uses = n == 0 ? any : n == 1 && any && FeePoints("JDT", s.ElderlyRates) > 0;
      break;
    }
    case 'B': {
      const bool packaged = (AnyBit(package, 0x07) || AnyBit(mark, 1)) && package != '8' && package != '2';
      uses = !packaged && (slips[0] != 0 || slips[3] != 0 || slips[4] != 0 || slips[5] != 0);
      if (uses) WriteSlipRemarks();
      break;
    }
    case 'w':
      uses = c.NarcoticCount != 0 && !AnyBit(package, 0x0F) && !AnyBit(mark, 1);
      break;
    case 'l': {
      uses = (n == 1 || n == 2) && BurdenShown(s);
      // The public payers' rows show the points they are claimed for
      // whatever the patient pays.
      if (n == 2 && !uses && !PublicClaimsOf(s).empty()) {
        uses = 1;
        s.PublicPointsOnly = 1;
      }
      break;
    }
    case 'f': {
      if (package == '2') break;
      const int* d = c.FirstVisitDigitCount;
      uses = d[0] + d[4] + d[5] != 0 || (package == '1' && d[1] + d[2] + d[3] + d[7] + d[8] + d[9] != 0);
      WriteFirstVisitRemarks();
      break;
    }
    case 'r': {
      const int* d = c.RevisitDigitCount;
      const int* d6 = c.RevisitDigit6Count;
      switch (n) {
        case 0:
          uses = d[0] + d[5] + d[6] + d[7] + d[8] != 0 || (package == '1' && d[2] + d[3] + d[4] + d[8] != 0);
          WriteRevisitRemarks();
          break;
        // A labour-accident receipt also claims the fee on the days its
        // rules count for the special case.
        case 1: uses = d[1] != 0 || (s.Form.RosaiReceipt && s.Labour.RosaiSpecialCount != 0); break;
        case 2: uses = d[2] != 0 || d6[2] != 0 || d[9] != 0; break;
        case 3: uses = d[3] != 0 || d6[3] != 0; break;
        case 4: uses = d[4] != 0 || d6[4] != 0; break;
        default: break;
      }
      break;
    }
    default:
      // The remark rows ('R') are laid out after the last field.
      uses = ApplyLabourField(f);
      break;
  }
  return uses;
}

int ReceiptEngine::PrepareLayoutItems(std::string& out, int mode) {
  (void)out;
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    FieldDescriptor& f = page.FieldTable[i];
    page.CurrentField = i;
    f.FieldUses += ApplyField(f, mode);
  }
  absentFields_.clear();
  if (!s.OptionH) FindAbsentFields(mode);
  if (s.OptionH) {
    // The header alone.
    for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
      FieldDescriptor& f = page.FieldTable[i];
      if (!std::strchr("HMykd", f.FieldCode) || f.FieldCode == 0) f.FieldUses = 0;
    }
  }
  if (mode == 0) {
    s.RemarkText.RowsPrinted = 1;
    (void)LayoutRemarkRows();
  }
  return 0;
}
