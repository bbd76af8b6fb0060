// The two machine-read lines of a receipt: its key figures as digits, each
// segment with its modulus-11 check digit. Both are built whole in local
// strings and only then copied to the page, so a setting or a header line
// too long for its segment makes a wrong line (told), never an overrun.
#include "receipts/engine/ocr_line.h"

#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "receipts/engine/digits.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kLine1Length = 67;
constexpr int kCardDigits = 10;

// A header line as a number: its digits (blanks around them allowed); 0 for
// a line with anything else, or with more digits than width.
long HeaderNumber(std::string_view text, int width) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const size_t last = text.find_last_not_of(' ');
  const std::string_view digits = text.substr(first, last - first + 1);
  if (digits.size() > static_cast<size_t>(width)) return 0;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The clinic's code as the setting holds it: the same seven digits as the
// claim file's institution record; any other length is told with the line.
std::string ClinicCode(const char* setting) { return std::string(setting, strnlen(setting, sizeof Settings.code)); }

// value as "%0*ld" writes it: width digits at least, zeros in front.
std::string Zeros(long value, int width = 0) { return digits::Text(value, width, '0'); }

void CopyToPage(char (&to)[kOcrLineSize], const std::string& line) {
  const std::string cut = sjis::Cut(line, sizeof to - 1);
  std::memset(to, 0, sizeof to);
  std::memcpy(to, cut.data(), cut.size());
}

}  // namespace

void AppendMod11CheckDigit(std::string& text) {
  int sum = 0;
  int weight = 2;
  for (size_t i = text.size(); i-- > 0;) {
    sum += (static_cast<unsigned char>(text[i]) - '0') * weight;
    weight = weight == 7 ? 2 : weight + 1;
  }
  int digit = 11 - ((sum % 11) + 11) % 11;
  if (digit >= 10) digit = 0;
  text += static_cast<char>('0' + digit);
}

int ReceiptEngine::BuildOcrLine() {
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  const ChartHeader header(s.Chart);
  // A public-expense receipt of one payer carries its points and days in
  // the public part of line 2 instead.
  const bool publicAlone = s.Class.PayerKind == 2 && s.Class.PayerCount == 1;
  const long points = publicAlone ? 0 : s.Totals.TotalPoints;
  const long days = publicAlone ? 0 : s.Days.RealDays;

  auto segment = [](std::string text) {
    AppendMod11CheckDigit(text);
    return text;
  };
  DateYmd birth;
  const bool born = ParseEraDate(header.BirthDate(), birth, s.Claim.Year, 1) > 0;
  const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
  std::string line1 = Zeros(HeaderNumber(insurer, 8), 8);
  line1 += ClinicCode(Settings.code);
  line1 += segment(Zeros(points, 7));
  line1 += segment(Zeros(born ? birth.month : 0, 3) + Zeros(born ? birth.day : 0, 2));
  const bool packageBurden = s.Totals.PackageKind == '1' && InsurerNumberClass(insurer.c_str()) == 1;
  line1 += segment(Zeros(packageBurden ? 0 : s.Class.CopaymentSum, 5));
  AppendMod11CheckDigit(line1);
  const int year = s.Totals.TreatmentYearMonth / 100, month = s.Totals.TreatmentYearMonth % 100;
  line1 += segment(Zeros(days, 2) + Zeros(year - 1988, 2) + Zeros(month, 2));
  std::string payer(s.SubstitutePayer, strnlen(s.SubstitutePayer, sizeof s.SubstitutePayer));
  std::string recipient(s.SubstituteRecipient, strnlen(s.SubstituteRecipient, sizeof s.SubstituteRecipient));
  if (payer.empty()) {
    payer = "00000000";
    recipient = "0000000";
  }
  line1 += segment(payer + recipient);
  line1 += segment(Zeros(Settings.ken, 2) + "1" + Zeros(s.Class.PayerKind) +
                   Zeros(s.Class.PayerCount) + Zeros(s.Class.InsuredClass) + "1");
  CopyToPage(page.OcrLines[0], line1);
  if (line1.size() != kLine1Length) {
    host_.Tell(line1.c_str(), "老健番号または県番号エラー", MB_OK);
    return -1;
  }

  // Line 2: the person, the card and the public payer.
  DateYmd era = birth;
  const int eraCode = born ? ToEraYear(era, nullptr, 0, false) : 0;
  const int sex = header.Sex().find("男") != std::string_view::npos ? 1 : 2;
  std::string line2 = segment(Zeros(sex) + Zeros(eraCode) + Zeros(born ? era.year : 0, 2));
  line2 += segment(Zeros(HeaderNumber(header.Trimmed(HeaderLine::CardSymbol), kCardDigits), 10) +
                   Zeros(HeaderNumber(header.Trimmed(HeaderLine::CardNumber), kCardDigits), 10));
  const std::string firstPayer(header.Trimmed(HeaderLine::FirstPayer));
  if (!firstPayer.empty()) {
    const std::string firstRecipient = sjis::Cut(header.Trimmed(HeaderLine::FirstRecipient), 7);
    line2 += segment(firstPayer + firstRecipient);
    std::string block = segment(Zeros(publicAlone ? s.Days.RealDays : 0, 2) +
                                Zeros(publicAlone ? s.Totals.TotalPoints : 0, 7));
    block += segment("00000");
    block += segment("00000");
    AppendMod11CheckDigit(block);
    line2 += block;
  }
  CopyToPage(page.OcrLines[1], line2);
  return 0;
}
