/*
 * Applies the registration's rules directly to the fixed-width lines of a chart header in the
 * caller's buffer. A table ties field numbers to header lines in both directions, so typed text
 * finds its line and a refusal finds its field. CheckEntries stops at the first fault, but the
 * blanks it has removed by then stay removed. SplitThirdPayer and JoinThirdPayer are opposites
 * around one blank in the second payer's and recipient's lines, and the check and the join share
 * ThirdFits, so they agree on what can be kept.
 */
#include "admin/registration_fields.h"

#include "core/chart_buffers.h"
#include "core/disease_record.h"
#include "core/insurance_number.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstring>

namespace registration {

namespace {

const char kErrorCaption[] = "エラー";

void ShowError(const char* text) { MessageBox(nullptr, text, kErrorCaption, MB_OK); }

// Blanks and full-width blanks out of a number line, as the check of the
// numbers does for the lines it checks.
void RemoveBlanks(char* line) {
  std::string_view text(line, strnlen(line, kHeaderWidth));
  std::string kept;
  // Steps by whole characters: in Shift-JIS the two bytes of a full-width blank can also turn up
  // as the tail of one character and the head of the next.
  for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) {
    size_t n = sjis::CharLength(text, i);
    std::string_view c = text.substr(i, n);
    if (c == " " || c == "　") continue;
    kept += c;
  }
  std::memcpy(line, kept.c_str(), kept.size() + 1);
}

// text cut to width bytes on a character boundary and blank-filled to it.
std::string Column(std::string_view text, size_t width) {
  // A two-byte character that would straddle the width is dropped whole and a blank takes its
  // place: eight such characters in 15 columns leave seven and one blank.
  std::string out = sjis::Cut(text, width);
  out.resize(width, ' ');
  return out;
}

// No third text always fits. Otherwise the second text, the blank and the third must leave a byte
// for the NUL: with 50-byte lines, 24 + 1 + 24 = 49 is the longest pair that passes.
bool ThirdFits(const ChartHeader& header, HeaderLine second, HeaderLine third) {
  std::string_view thirdText = header.Text(third);
  if (thirdText.empty()) return true;
  std::string_view secondText = header.Text(second);
  return !secondText.empty() && secondText.size() + 1 + thirdText.size() < static_cast<size_t>(kHeaderWidth);
}

// Field n stands at index n - 1, so the order is the field numbering itself. The size is fixed by
// kLastField: an entry left out would still compile, shifting the later fields and leaving a zero
// value at the end.
constexpr HeaderLine kFieldLines[kLastField] = {
    HeaderLine::Telephone,       HeaderLine::PatientName,     HeaderLine::Kana,
    HeaderLine::Sex,             HeaderLine::Address,         HeaderLine::EmployerAddress,
    HeaderLine::Insured,         HeaderLine::InsurerName,     HeaderLine::BirthDate,
    HeaderLine::CardValidity,    HeaderLine::InsurerNumber,   HeaderLine::CardSymbol,
    HeaderLine::CardNumber,      HeaderLine::Benefit,         HeaderLine::QualifiedSince,
    HeaderLine::FirstPayer,      HeaderLine::FirstRecipient,  HeaderLine::FirstPublicValidity,
    HeaderLine::SecondPayer,     HeaderLine::SecondRecipient, HeaderLine::LabourInsuranceNumber,
    HeaderLine::Remarks,         HeaderLine::SpareFlags,      HeaderLine::ThirdPayer,
    HeaderLine::ThirdRecipient,
};

}  // namespace

// The index is not checked, so field must lie between kFirstField and kLastField.
HeaderLine FieldLine(int field) { return kFieldLines[field - kFirstField]; }

int FieldOfLine(HeaderLine line) {
  for (int field = kFirstField; field <= kLastField; ++field)
    if (FieldLine(field) == line) return field;
  return 0;
}

int FaultFieldOfRegistration(int validateResult, const char lines[][kHeaderWidth]) {
  const ChartHeader header(lines);
  switch (validateResult) {
    case kRegistrationAgeMismatch: return FieldOfLine(HeaderLine::BirthDate);
    // The category comes from the insurance numbers, the insurer's first.
    case kRegistrationNoCategory:
    case kRegistrationBadInsurer: return FieldOfLine(HeaderLine::InsurerNumber);
    case kRegistrationBadPayer:
      // The result does not say which payer is wrong, so the length decides: a first payer of 7
      // characters is blamed itself, while a blank one or one of 8 points to the second.
      return FieldOfLine(!header.IsBlank(HeaderLine::FirstPayer) && header.FirstPayer().size() != 8
                             ? HeaderLine::FirstPayer
                             : HeaderLine::SecondPayer);
    case kRegistrationNoBenefit: return FieldOfLine(HeaderLine::Benefit);
    default: return 0;
  }
}

// These are field numbers, not HeaderLine values, and must follow kFieldLines: 9 is the birth
// date, 14 the benefit. The card symbol, 12, keeps the width it was typed in.
bool IsHalfWidthLine(int line) {
  switch (line) {
    case 1: case 9: case 11: case 13: case 14: case 16: case 17: case 19: case 20: case 21: return true;
    default: return false;
  }
}

std::string FieldLineText(int line, std::string_view typed, FieldForm form) {
  // The cut comes before the conversion, so the limit counts bytes as typed: 30 full-width digits
  // (60 bytes) end as 24 half-width ones.
  std::string text = sjis::Cut(typed, kFieldTextMax);
  if (form == FieldForm::kAsTyped || !IsHalfWidthLine(line)) return text;
  // The half-width form is never longer than the text it comes from.
  char half[kFieldTextMax + 1];
  ToHalfWidth(text.c_str(), half, sizeof half, false);
  return half;
}

void SetField(WritableChartHeader& header, int line, std::string_view typed, FieldForm form) {
  // At most 48 bytes always fit the 50 of a line with its NUL.
  (void)header.Set(FieldLine(line), FieldLineText(line, typed, form));
}

bool IsRefusedBenefit(std::string_view benefitLine) {
  size_t at = 0;
  int ratio = 0;
  bool digits = false;
  // The bound on ratio keeps a long run of digits from overflowing the int; a number stopped by it
  // is already far above 6.
  while (at < benefitLine.size() && benefitLine[at] >= '0' && benefitLine[at] <= '9' && ratio < 1000) {
    ratio = ratio * 10 + (benefitLine[at++] - '0');
    digits = true;
  }
  // "06" reads as 6 and is refused, "10" reads as 10 and is not. A line without a leading digit,
  // an empty one included, is not refused.
  return digits && ratio >= 1 && ratio <= 6;
}

EntryCheck CheckEntries(char lines[][kHeaderWidth], int* faultField) {
  // Sets the field together with the reason. On acceptance faultField is left as it was, so it
  // means something only after a refusal.
  auto refuse = [faultField](EntryCheck why, HeaderLine line) {
    if (faultField) *faultField = FieldOfLine(line);
    return why;
  };
  HeaderLine wrongNumber = HeaderLine::InsurerNumber;
  if (CheckHeaderNumbers(lines, &wrongNumber) != 0) return refuse(EntryCheck::kBadNumber, wrongNumber);
  // The birth date is checked as a disease start date would be: the
  // registration has no diseases of its own here.
  char noDiseases[kDiseaseCount][kDiseaseWidth];
  for (auto& record : noDiseases) {
    std::memset(record, ' ', kDiseaseWidth - 1);
    record[kDiseaseWidth - 1] = '\0';
  }
  if (CheckDiseaseDates(lines, noDiseases) != 0) return refuse(EntryCheck::kBadBirthDate, HeaderLine::BirthDate);
  WritableChartHeader header(lines);
  if (IsRefusedBenefit(header.Benefit())) {
    ShowError("給付割合に誤りがあります。");
    return refuse(EntryCheck::kBadBenefit, HeaderLine::Benefit);
  }
  // The chart keeps a third payer behind the second one in the same line;
  // one that has no second payer, or no room there, would be lost.
  RemoveBlanks(header.Slot(HeaderLine::ThirdPayer));
  // Both lines are stripped before ThirdFits measures them, so blanks take up no room and a line
  // of nothing but blanks counts as empty.
  RemoveBlanks(header.Slot(HeaderLine::ThirdRecipient));
  if (!ThirdFits(header, HeaderLine::SecondPayer, HeaderLine::ThirdPayer)) {
    ShowError("第三公費負担者番号に間違いがあります。");
    return refuse(EntryCheck::kBadThirdPayer, HeaderLine::ThirdPayer);
  }
  // Gives the same result as the payer's check above; only faultField tells the two apart.
  if (!ThirdFits(header, HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient)) {
    ShowError("第三公費受給者番号に間違いがあります。");
    return refuse(EntryCheck::kBadThirdPayer, HeaderLine::ThirdRecipient);
  }
  return EntryCheck::kAccepted;
}

std::string SexFromKey(std::string_view sexLine) {
  // Only the first byte counts and the rest of the line is dropped. An empty line passes through,
  // since substr at 0 is valid there.
  if (sexLine.substr(0, 1) == "m") return "男";
  if (sexLine.substr(0, 1) == "w") return "女";
  return std::string(sexLine);
}

bool InsuredIsPatient(const ChartHeader& header) {
  // Without the test for an empty name, two blank lines would compare equal and count as the
  // patient insuring himself.
  return !header.PatientName().empty() && header.Insured() == header.PatientName();
}

bool IsInfantBenefit(const ChartHeader& header, const DateYmd& today) {
  std::string insurer(header.InsurerNumber());
  if (InsurerNumberClass(insurer.c_str()) == kInsurerUnknown) return false;
  int age = YearsSince(header.BirthDate(), today);
  // Ages 0, 1 and 2 pass; a negative result from YearsSince does not count as an infant.
  return age >= 0 && age < 3;
}

void SplitThirdPayer(WritableChartHeader& header) {
  const HeaderLine pairs[2][2] = {{HeaderLine::SecondPayer, HeaderLine::ThirdPayer},
                                  {HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient}};
  for (const auto& pair : pairs) {
    char* second = header.Slot(pair[0]);
    std::string_view text(second, strnlen(second, kHeaderWidth));
    size_t blank = text.find(' ');
    // No blank means no third entry, and the third's own line then keeps what it held. With
    // "12345678 87654321" the blank is at 8: the second keeps the first eight digits and the third
    // gets the last eight.
    if (blank == std::string_view::npos) continue;
    std::string third(text.substr(blank + 1));
    (void)header.Set(pair[1], third);  // shorter than the line it came from
    second[blank] = '\0';
  }
}

bool JoinThirdPayer(WritableChartHeader& header) {
  // Both pairs are tested before either is written; testing inside the loop could leave the payer
  // joined and the recipient not.
  if (!ThirdFits(header, HeaderLine::SecondPayer, HeaderLine::ThirdPayer) ||
      !ThirdFits(header, HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient))
    return false;
  const HeaderLine pairs[2][2] = {{HeaderLine::SecondPayer, HeaderLine::ThirdPayer},
                                  {HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient}};
  for (const auto& pair : pairs) {
    // Skipping an empty third keeps a stray blank off the end of the second line, which
    // SplitThirdPayer would take for a separator.
    if (header.Text(pair[1]).empty()) continue;
    std::string joined = " " + std::string(header.Text(pair[1]));
    (void)header.Append(pair[0], joined);  // ThirdFits made sure it fits
    header.Clear(pair[1]);
  }
  return true;
}

std::string ChartPlace(const ChartHeader& header) {
  std::string_view name = header.ChartName();
  // A line "k\k5(a\a3)#" gives "k\k5"; with none of the marks the whole line is taken. Searching
  // bytes is enough, as none of these marks can be the second byte of a Shift-JIS character.
  return std::string(name.substr(0, name.find_first_of("(*#%\r\n")));
}

std::string BookLine(const ChartHeader& header, std::string_view formerName) {
  std::string name;
  for (char c : header.PatientName())
    if (c != ' ') name.push_back(c);
  // Column pads as well as cuts, so the line is 52 bytes whatever the header holds, and an empty
  // former name still fills its 8 columns.
  return Column(header.Kana(), 15) + std::string(6, ' ') + Column(formerName, 8) + Column(name, 14) +
         Column(header.BirthDate(), 9);
}

}  // namespace registration
