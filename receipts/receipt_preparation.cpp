// The steps of a receipt's preparation that the month tally stands on: the
// receipt's part of the state emptied, the rates of the patient, the month
// of the record text, the package fee.
#include "receipts/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"

#include <cstdio>
#include <cstring>
#include <string_view>

// The chart, the claim month and the page's template stay. Problems is emptied too, so lines
// reported before this call are lost unless the caller has taken them.
void ReceiptEngine::ResetReceipt() {
  ReceiptState& s = state_;
  s.RemarkText.Reset();
  s.PublicPart = 0;
  s.WarningBits = 0;
  s.HomePackageActive = 0;
  s.SubstitutePayer[0] = '\0';
  s.SubstituteRecipient[0] = '\0';
  s.Counters.Reset();
  s.Totals.Reset();
  s.Class.Reset();
  s.Sections.Reset();
  std::memset(s.PublicMarks, 0, sizeof s.PublicMarks);
  std::memset(s.ReceiptMonthText, 0, sizeof s.ReceiptMonthText);
  std::memset(s.ReceiptYearText, 0, sizeof s.ReceiptYearText);
  s.Problems.clear();

  PageSheet& page = *page_;
  // The texts are released while ItemCount still tells how many there are.
  for (int i = 0; i < page.ItemCount && i < kMaxPageItems; ++i) page.Items[i].text.reset();
  page.ItemCount = 0;
  std::memset(page.TemplateDigitSwitches, 0, sizeof page.TemplateDigitSwitches);
  std::memset(page.OcrLines, 0, sizeof page.OcrLines);
  // The working fields are copied afresh from the template, so changes made to FieldTable for one
  // receipt do not reach the next.
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
}

void ReceiptEngine::ReadRates() {
  ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  const InsuranceCategoryCode category = InsuranceCategory(s.Chart.header);
  s.Class.ElderlyPackage =
      header.Trimmed(HeaderLine::Insured) == "本人" || category == kCategoryLateElderly || category == kCategoryPublicOnly;
  s.ElderlyRates = 0;
  if (category == kCategoryLateElderly) {
    s.ElderlyRates = 1;
  } else if (category == kCategoryPublicOnly) {
    // The old rule of the public-only elderly: 70 or older on 2002-09-30.
    s.ElderlyRates = YearsSince(header.BirthDate(), DateYmd{2002, 9, 30}) > 69 ? 1 : 0;
  }
}

int ReceiptEngine::LocateMonth(std::string& out) {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  int start = text[0] == 0x04 ? 1 : 0;
  s.StreamPos = start;
  // The text ends at the end byte or, without one, at the buffer's end; a '!' beyond that is not
  // taken for this month's.
  const char* end = static_cast<const char*>(std::memchr(text + start, kEofByte, kRecordTextSize - start));
  const int length = end ? static_cast<int>(end - text) : kRecordTextSize;
  const char* bang = static_cast<const char*>(std::memchr(text + start, '!', static_cast<size_t>(length - start)));
  // The date lies between the ninth byte after start and the '!'. With a leading 0x04, start is 1
  // and the date begins at 10, so a '!' at 10 or earlier leaves no date and the month is refused.
  const int header = start + 9;
  if (!bang) {
    if (page_->PrintChartsWithoutRecord) {
      out.clear();
      s.Totals.TreatmentYearMonth = s.Claim.YearMonth;
      return 0;
    }
    out += "この月記録がありません。";
    return -1;
  }
  DateYmd month;
  const int bangAt = static_cast<int>(bang - text);
  if (header >= bangAt ||
      ParseEraDate(std::string_view(text + header, static_cast<size_t>(bangAt - header)), month, s.Claim.Year, 1) < 0) {
    out += "記録の月が読めません。";
    return -1;
  }
  // November 2024 becomes 202411, the form SetClaimMonth uses, so a plain comparison orders months
  // across a year's end: 202412 is before 202501.
  s.Totals.TreatmentYearMonth = month.year * 100 + month.month;
  if (s.Totals.TreatmentYearMonth > s.Claim.YearMonth) {
    char message[96];
    std::snprintf(message, sizeof message, "診療%ld 請求%ld 請求年月以降の診療です。",
                  static_cast<long>(s.Totals.TreatmentYearMonth), static_cast<long>(s.Claim.YearMonth));
    out += message;
    return -1;
  }
  return 0;
}

void ReceiptEngine::ReadPackageMarks() {
  ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  s.Totals.PackageKind = 0;
  const int treatment = s.Totals.TreatmentYearMonth;
  // The age is taken on the 28th, a day every month has: 202411 gives 2024-11-28. A child who is
  // three by then no longer gets kind '1'.
  const int age = YearsSince(header.BirthDate(), DateYmd{treatment / 100, treatment % 100, 28});
  // A fee code missing from the table (told by the look-up) is no package.
  if (ConstPoints("JCKF", s.ElderlyRates) > 0 && age >= 0 && age < 3) s.Totals.PackageKind = '1';
  const std::string_view flags = header.Text(HeaderLine::SpareFlags);
  const size_t star = flags.find('*');
  // A non-blank character after '*' replaces the kind found by age; a blank or nothing there
  // leaves it.
  if (star != std::string_view::npos && star + 1 < flags.size() && flags[star + 1] != ' ')
    s.Totals.PackageKind = flags[star + 1];
  const size_t plus = flags.find('+');
  // Unlike the kind, the mark takes whatever follows '+', even a blank; it is 0 when nothing does.
  s.Totals.PackageMark = plus != std::string_view::npos && plus + 1 < flags.size() ? flags[plus + 1] : 0;
}

// The order matters: the reset clears Totals and Class, which the later steps fill, and
// ReadPackageMarks needs the rates from ReadRates and the month from LocateMonth. When the month
// fails, the package marks are not read.
int ReceiptEngine::PrepareTally(std::string& out) {
  ResetReceipt();
  ReadRates();
  if (LocateMonth(out) < 0) return -1;
  ReadPackageMarks();
  return 0;
}
