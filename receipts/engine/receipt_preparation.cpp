// The preparation of a receipt: the receipt's part of the state emptied, and
// what the chart says of the receipt read into it: the rates of the patient,
// the payers, the burden class, the month of the record text, the package
// fee, the month's flag digits, the diseases and the template's digit
// switches.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/claim_mode.h"
#include "core/closing_mark.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/input_file.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// The number a header text begins with (blanks skipped), 0 when none.
long LeadingNumber(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;
  return ReadDigits(text, at);
}

}  // namespace

void ReceiptEngine::ResetReceipt(bool keepItems) {
  ReceiptState& s = state_;
  s.RemarkText.Reset();
  s.PublicPart = 0;
  s.WarningBits = 0;
  s.HomePackageActive = 0;
  s.SubstitutePayer[0] = '\0';
  s.SubstituteRecipient[0] = '\0';
  s.SectionsSummed = 0;
  s.PublicPartSeparate = 0;
  s.PublicPartDays = 0;
  s.PublicPointsOnly = 0;
  s.BurdenShown = 0;
  s.BurdenPlace = 0;
  s.BurdenYen = 0;
  // The month's charges are the receipt's: its public-expense part reads
  // what the receipt read.
  if (!keepItems) s.ChargedPart = s.ChargedMonth = 0;
  s.Counters.Reset();
  s.Totals.Reset();
  s.Class.Reset();
  s.Sections.Reset();
  std::memset(s.PublicMarks, 0, sizeof s.PublicMarks);
  std::memset(s.ReceiptMonthText, 0, sizeof s.ReceiptMonthText);
  std::memset(s.ReceiptYearText, 0, sizeof s.ReceiptYearText);
  // The public-expense part is a part of the receipt in hand: what its
  // build finds is told with the receipt's own problems.
  if (!keepItems) s.Problems.clear();

  PageSheet& page = *page_;
  if (!keepItems) {
    for (int i = 0; i < page.ItemCount && i < kMaxPageItems; ++i) page.Items[i].text.reset();
    page.ItemCount = 0;
  }
  std::memset(page.TemplateDigitSwitches, 0, sizeof page.TemplateDigitSwitches);
  std::memset(page.OcrLines, 0, sizeof page.OcrLines);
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
  const int length = RecordTextEnd(text, start);
  const char* bang = static_cast<const char*>(std::memchr(text + start, '!', static_cast<size_t>(length - start)));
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
  const int age = YearsSince(header.BirthDate(), DateYmd{treatment / 100, treatment % 100, 28});
  // A fee code missing from the table (told by the look-up) is no package.
  if (FeePoints("JCKF", s.ElderlyRates) > 0 && age >= 0 && age < 3) s.Totals.PackageKind = '1';
  const std::string_view flags = header.Text(HeaderLine::SpareFlags);
  const size_t star = flags.find('*');
  if (star != std::string_view::npos && star + 1 < flags.size() && flags[star + 1] != ' ')
    s.Totals.PackageKind = flags[star + 1];
  const size_t plus = flags.find('+');
  s.Totals.PackageMark = plus != std::string_view::npos && plus + 1 < flags.size() ? flags[plus + 1] : 0;
}

int ReceiptEngine::PrepareTally(std::string& out) {
  ResetReceipt();
  ReadRates();
  if (LocateMonth(out) < 0) return -1;
  ReadPackageMarks();
  return 0;
}

void ReceiptEngine::ReadPayers() {
  ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  ReceiptClass& c = s.Class;
  auto kind = [&](HeaderLine line) { return static_cast<int>(PublicExpenseClass(std::string(header.Text(line)).c_str())); };
  const int first = kind(HeaderLine::FirstPayer);
  const int second = kind(HeaderLine::SecondPayer);
  const int third = kind(HeaderLine::ThirdPayer);
  const std::string insurerText(header.InsurerNumber());
  const long insurer = LeadingNumber(header.InsurerNumber());
  const InsurerClass insurerClass = InsurerNumberClass(insurerText.c_str());
  // One payer beside the insurer, two, or three with the third one.
  auto twoOrOne = [&] { return first < 2 || second != 0 ? 1 : 2; };
  auto threeOrFour = [&] { return third < 2 ? 3 : 4; };

  if (InsuranceCategory(s.Chart.header) == kCategoryLateElderly) {
    c.PayerKind = 3;
    if (header.IsBlank(HeaderLine::FirstPayer)) c.PayerCount = 1;
    else if (first == 2 && second == 2) c.PayerCount = 3;
    else c.PayerCount = twoOrOne();
    return;
  }
  const long law = LeadingNumber(header.FirstPayer()) / 1000000;
  if (((law >= 10 && law <= 28) || (law >= 51 && law <= 54)) && header.IsBlank(HeaderLine::InsurerNumber)) {
    if (header.IsBlank(HeaderLine::SecondPayer)) {
      c.PayerKind = 2;
      c.PayerCount = 1;
    } else if (second > 1) {
      c.PayerKind = 2;
      c.PayerCount = 2;
    }
  } else if (insurer / 1000000 == 67) {
    c.PayerKind = 4;
  } else if (insurerClass != kInsurerUnknown) {
    c.PayerKind = 1;
  }
  if (insurerClass == kInsurerEmployee) {
    c.PayerCount = first == 2 && (second == 2 || second == 3) ? threeOrFour() : twoOrOne();
  } else if (insurerClass < 0) {
    c.PayerCount = first >= 2 && second >= 2 ? threeOrFour() : twoOrOne();
  }
}

void ReceiptEngine::ReadInsuredClass() {
  ReceiptState& s = state_;
  int burdenClass = AgeBurdenClass(s.Chart.header, s.Claim.YearMonth, s.ElderlyRates);
  const ChartHeader header(s.Chart);
  if (burdenClass == -1 && sjis::FindChar(header.Benefit(), '(') == std::string_view::npos) {
    // The question adds "(n)" to the working copy's benefit line; the chart
    // is stored with that line alone, read afresh.
    if (AskBurdenRatio(host_.Owner(), s.Chart, RecordTextEnd(s.Chart.recordText), StoreChart::kNo) ==
        BenefitAsked::kAdded) {
      (void)StoreHeaderLine(static_cast<int>(HeaderLine::Benefit), s.Chart.header[static_cast<int>(HeaderLine::Benefit)]);
      burdenClass = AgeBurdenClass(s.Chart.header, s.Claim.YearMonth, s.ElderlyRates);
    }
  }
  switch (burdenClass) {
    case 1:
    case 6: s.Class.InsuredClass = 8; break;
    case 2:
    case 7: s.Class.InsuredClass = 0; break;
    case 3: s.Class.InsuredClass = 2; break;
    case 4: s.Class.InsuredClass = 6; break;
    case 5: s.Class.InsuredClass = 4; break;
    default: break;
  }
  if (s.Class.PayerKind == 2) s.Class.InsuredClass = 2;
  else if (burdenClass < 0) Report(header.NameCaption() + " 負担割合が分からないので給付区分が決まりません。");
  s.Totals.ReceiptTypeCode = 1000 + 100 * s.Class.PayerKind + 10 * s.Class.PayerCount + s.Class.InsuredClass;
}

bool ReceiptEngine::StoreHeaderLine(int line, const char* text) {
  return StoreChartChange([&](ChartBuffers& fresh) {
    WritableChartHeader header(fresh);
    HeaderLine named;
    return line < kHeaderFileLines && ChartHeader::LineOfNumber(line, named) && header.Set(named, text ? text : "");
  });
}

bool ReceiptEngine::StoreChartChange(const std::function<bool(ChartBuffers&)>& change) {
  ReceiptState& s = state_;
  const std::string caption = ChartHeader(s.Chart).NameCaption();
  // A chart read from a closed month or another drive is not the chart of
  // this month's work folder, which the store would write over.
  // A run that parsed bytes it had read left the folder to be looked up.
  if (chartInOwnFolder_ < 0) chartInOwnFolder_ = InputFile::OwnFolderChart(chartPath_) ? 1 : 0;
  if (!chartInOwnFolder_) {
    Report(caption + " は今月の作業フォルダのカルテではないので書き込みを保存しません。");
    return false;
  }
  auto fresh = std::make_unique<ChartBuffers>();
  std::memset(fresh.get(), 0, sizeof *fresh);
  char name[sizeof chartPath_];
  std::memcpy(name, chartPath_, sizeof name);
  InputFile read(host_.Owner(), name, *fresh, true, /*keepRecord=*/true);
  if (!read.ok() || name[0] == '\0') {
    Report(caption + " のカルテが読めないので書き込みを保存しません。");
    return false;
  }
  if (!change(*fresh)) {
    Report(caption + " の書き込みが欄に入りません。");
    return false;
  }
  // The store writes the record text up to its 0x1A; a closed chart keeps
  // its closing mark after it.
  const bool closed = ClosingMarks(fresh->recordText) > 0;
  const std::string place(ChartHeader(*fresh).Place());
  // The store leaves the mark out until it is appended again: noted, so
  // that a closed chart cut short between the two is closed by the next
  // start in every folder.
  std::unique_ptr<ClosingNote> note;
  if (closed) {
    note = std::make_unique<ClosingNote>(host_.Owner(), place);
    if (!note->Noted()) {
      Report(caption + " の書き込みを保存できませんでした。");
      return false;
    }
  }
  if (SendFile(host_.Owner(), *fresh) != kStoreOk) {
    Report(caption + " の書き込みを保存できませんでした。");
    return false;
  }
  if (closed) {
    (void)AppendClosingMark(host_.Owner(), std::string(Settings.wpath[0]) + place);
    (void)SendClosingMark(host_.Owner(), "xsime" + place + "\r\n");
  }
  return true;
}

void ReceiptEngine::ReadMonthFlags() {
  ReceiptState& s = state_;
  const char* text = s.Chart.recordText;
  int last = -1, before = -1;
  bool visitBetween = false;
  const int end = StreamEnd(s.StreamPos);
  for (int pos = s.StreamPos; pos < end; ++pos) {
    if (text[pos] == '!') {
      visitBetween = true;
    } else if (text[pos] == '?') {
      before = visitBetween ? -1 : last;
      last = pos;
      visitBetween = false;
    }
  }
  auto copyFlags = [&](char(&flags)[8], int at) {
    std::memset(flags, '0', sizeof flags);
    for (int i = 0; at >= 0 && i < 8 && at + 1 + i < kRecordTextSize; ++i) {
      const char c = text[at + 1 + i];
      if (c < '0' || c > '9') break;
      flags[i] = c;
    }
  };
  copyFlags(s.MonthFlags, last);
  copyFlags(s.LastVisitFlags, before);
}

int ReceiptEngine::PrepareReceipt(std::string& out) {
  ReceiptState& s = state_;
  WritableChartHeader header(s.Chart);
  ResetReceipt(publicPass_);
  // The chart name alone: a former name after it is no part of the receipt.
  {
    char(&name)[kHeaderWidth] = header.Slot(HeaderLine::ChartName);
    if (char* open = static_cast<char*>(std::memchr(name, '(', strnlen(name, kHeaderWidth)))) *open = '\0';
    // Nor is the mark of a chart whose month is to be charged again: the
    // chart is claimed by its number, and its month as it will be charged.
    if (!publicPass_) s.ChargesRedone = 0;
    while (char* mark = static_cast<char*>(std::memchr(name, '%', strnlen(name, kHeaderWidth)))) {
      const size_t rest = static_cast<size_t>(name + kHeaderWidth - (mark + 1));
      const size_t after = strnlen(mark + 1, rest);
      std::memmove(mark, mark + 1, after);
      mark[after] = '\0';
      s.ChargesRedone = 1;
    }
  }
  ReadRates();
  s.Totals.HeaderLine22Value = static_cast<int>(LeadingNumber(header.Remarks()));
  ReadPayers();
  ReadInsuredClass();
  if (LocateMonth(out) < 0) return -1;
  RewriteConsultationPoints();
  ReadPackageMarks();
  const int year = s.Totals.TreatmentYearMonth / 100;
  const int month = s.Totals.TreatmentYearMonth % 100;
  digits::Into(s.ReceiptYearText, (year - 2018) % 100, 2);
  digits::Into(s.ReceiptMonthText, month % 100, 2);
  ReadMonthFlags();
  if (OrderDiseases(out) < 0) return -1;
  WriteDiseaseOverflow();

  if (!header.IsBlank(HeaderLine::ThirdPayer) && header.ThirdPayer()[0] >= '0' && header.ThirdPayer()[0] <= '9') {
    const std::string third(header.Trimmed(HeaderLine::ThirdPayer));
    const std::string recipient(header.Trimmed(HeaderLine::ThirdRecipient));
    bool fits = s.RemarkText.Add(("   第三公費負担者番号 " + third).c_str()) &&
                s.RemarkText.Add(("   第三公費受給者番号 " + recipient).c_str()) &&
                s.RemarkText.Add("   実日数　日　請求点数　　　点　負担金　　円");
    if (!fits) Report("摘要欄がいっぱいで第三公費を書けません。");
  }
  // "#" and digits in the spare flags switch the template's marked fields.
  const std::string_view flags = header.SpareFlags();
  for (size_t i = 0; i < flags.size(); i = sjis::NextChar(flags, i)) {
    if (flags[i] != '#') continue;
    for (size_t j = i + 1; j < flags.size() && flags[j] >= '0' && flags[j] <= '9'; ++j)
      page_->TemplateDigitSwitches[flags[j] - '0'] += 1;
  }
  std::memset(s.PublicMarks, 0, sizeof s.PublicMarks);
  return 0;
}

void ReceiptEngine::SumSectionOnce(SectionKind section) {
  const unsigned bit = 1u << static_cast<unsigned>(section);
  if (state_.SectionsSummed & bit) return;
  state_.SectionsSummed |= bit;
  SumSection(section);
}
