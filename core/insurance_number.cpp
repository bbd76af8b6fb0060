#include "core/insurance_number.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/chart_store.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/one_line_question.h"
#include "core/receipt_row.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

int CheckDigitsOff = 0;

namespace {

const char kErrorCaption[] = "エラー";

// A header text read as atol reads it, never past the slot.
long NumberOf(std::string_view text) {
  char buffer[kHeaderWidth + 1];
  size_t n = text.size() < kHeaderWidth ? text.size() : kHeaderWidth;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return std::atol(buffer);
}
long NumberOf(const char* text) { return NumberOf(std::string_view(text, strnlen(text, kHeaderWidth))); }

bool IsEmpty(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool InRange(long a, long low, long high) { return a >= low && a <= high; }

// The digits at pos as a number that never passes kSmallNumberCap (a run of
// twenty digits stays a large number, never an overflow), or -1 when no
// digit stands there.
constexpr int kSmallNumberCap = 1000;
int SmallNumberAt(std::string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return -1;
  return static_cast<int>(ReadDigits(text, pos, kSmallNumberCap));
}

// The number after the first "(" of a text, or -1 when it has no "(" followed by a digit.
int BurdenInParentheses(std::string_view text) {
  size_t open = text.find('(');
  if (open == std::string_view::npos) return -1;
  return SmallNumberAt(text, open + 1);
}

void ShowError(const std::string& message, const char* caption = kErrorCaption) {
  MessageBox(nullptr, message.c_str(), caption, MB_OK);
}

// Removes half-width and full-width blanks from a header line, character by
// character so that a trail byte 0x40 is never mistaken for a blank.
void RemoveBlanks(char* line) {
  std::string_view text(line, strnlen(line, kHeaderWidth - 1));
  size_t out = 0;
  for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) {
    std::string_view c = text.substr(i, sjis::CharLength(text, i));
    if (c == " " || c == "　") continue;
    for (char byte : c) line[out++] = byte;
  }
  line[out] = '\0';
}

DateYmd TodayDate() {
  TodayInfo today;
  GetToday(today);
  return DateYmd{today.year, today.month, today.day};
}

// The "#" records of const.cst, one per chart category in letter order.
// The walk stops at the first record that is not a "#" line: the "*" and
// "$" lines after them hold law numbers and burden rows, not flag sets.
template <typename Visit>
void ForEachCategoryLine(Visit visit) {
  const ItemTable& table = TableOfKind('u');
  int i = 0;
  while (i < table.count && table.Record(i)[0] != '#' && table.Record(i)[0] != kEofByte) ++i;
  for (int index = 0; i < table.count && table.Record(i)[0] == '#'; ++i, ++index) {
    const char* record = table.Record(i);
    if (!visit(index, std::string_view(record, strnlen(record, kItemRecordWidth)))) return;
  }
}

int CategoryOfFlags(const char* hexText, int& categoryCount) {
  int found = -1;
  categoryCount = 0;
  std::string_view wanted(hexText);
  ForEachCategoryLine([&](int index, std::string_view line) {
    categoryCount = index + 1;
    size_t pos = 1;
    while (found < 0 && pos < line.size()) {
      size_t start = line.find_first_not_of(' ', pos);
      if (start == std::string_view::npos) break;
      size_t end = line.find(' ', start);
      if (end == std::string_view::npos) end = line.size();
      if (line.substr(start, end - start) == wanted) found = index;
      pos = end;
    }
    return true;
  });
  return found;
}

// Appends text to the benefit line when it fits with its NUL; else tells why.
bool AppendToBenefitLine(ChartBuffers& chart, const char* text) {
  WritableChartHeader header(chart);
  if (header.Append(HeaderLine::Benefit, text)) return true;
  ShowError(header.NameCaption() + "\n給付割合の欄がいっぱいで書き込めません。");
  return false;
}

void EndRecordTextAt(ChartBuffers& chart, int position) {
  if (position >= 0 && position < kRecordTextSize) chart.recordText[position] = kEofByte;
}

// Asks until the answer is empty or one character from low to high.
// Returns the character, 0 for an empty answer or Cancel.
char AskDigit(TWindow* owner, const OneLineQuestion& question, char low, char high) {
  for (;;) {
    char answer[64] = {};
    if (AskOneLine(owner, question, answer) != IDOK) return 0;
    size_t n = strnlen(answer, sizeof answer);
    if (n == 0) return 0;
    if (n == 1 && answer[0] >= low && answer[0] <= high) return answer[0];
  }
}

// A part of header line 14 that the chart lacks, asked as one digit.
struct BenefitDigitQuestion {
  const char* captionStart;  // before the chart and patient names
  const char* prompt;
  char low, high;    // the digits taken
  char emptyAnswer;  // the digit an empty answer or Cancel stands for; 0: the line stays as it was
  char mark;         // '(' adds "(n)", '_' adds "_n"
};

BenefitAsked AskBenefitDigit(TWindow* owner, ChartBuffers& chart, int position, StoreChart store,
                             const BenefitDigitQuestion& asked) {
  EndRecordTextAt(chart, position);
  std::string caption = asked.captionStart + ChartHeader(chart).NameCaption();
  OneLineQuestion question{caption.c_str(), asked.prompt, 50, 6255, 300, 300};
  char answer = AskDigit(owner, question, asked.low, asked.high);
  if (answer == 0) answer = asked.emptyAnswer;
  if (answer == 0) return BenefitAsked::kUnchanged;
  char text[4] = {asked.mark, answer, asked.mark == '(' ? ')' : '\0', '\0'};
  if (!AppendToBenefitLine(chart, text)) return BenefitAsked::kUnchanged;
  // The store has said what went wrong; the caller keeps the chart open with
  // the digit in it.
  if (store == StoreChart::kYes && SendFile(owner, chart) != kStoreOk) return BenefitAsked::kAddedNotStored;
  return BenefitAsked::kAdded;
}

}  // namespace

namespace {

InsurerClass InsurerClassOf(long a) {
  if (InRange(a, 101, 9999)) return kInsurerEmployee;
  if (InRange(a, 1000001, 7999999) || InRange(a, 31000001, 37999999) || InRange(a, 63000001, 63999999) ||
      InRange(a, 72000001, 77999999))
    return kInsurerEmployee;
  if (InRange(a, 10001, 479999)) return a % 10000 < 1000 ? kInsurerNational : kInsurerNationalUnion;
  if (InRange(a, 67000001, 67999999)) return kInsurerRetiree;
  if (InRange(a, 39000001, 39999998)) return kInsurerLateElderly;
  return kInsurerUnknown;
}

int PublicExpenseFlagsOf(long a, int flags) {
  if (InRange(a, 10000001, 24999999) || InRange(a, 51000001, 53999999)) flags |= kFlagNationalProgramme;
  if (InRange(a, 12000000, 12999999)) flags |= kFlagPublicAssistance;
  if (InRange(a, 41000001, 42999999) || InRange(a, 80000001, 86999999)) flags |= kFlagElderlyProgramme;
  if (InRange(a, 27000001, 27999999)) flags = (flags | kFlagLaw27) & ~kFlagInsuredPerson;
  return flags;
}

}  // namespace

InsurerClass InsurerNumberClass(const char* numberText) { return InsurerClassOf(NumberOf(numberText)); }

InsuranceCategoryCode InsuranceCategory(const char lines[][kHeaderWidth]) {
  ChartHeader header(lines);
  long insurer = NumberOf(header.InsurerNumber());
  long payer1 = NumberOf(header.FirstPayer());
  long payer2 = NumberOf(header.SecondPayer());
  if (InRange(insurer, 39000001, 39999998)) return kCategoryLateElderly;
  if (InRange(payer1, 41000001, 42999999)) return kCategoryElderlyPayer;
  if (!IsEmpty(header.SecondPayer()) && InRange(payer2, 81000001, 84999999)) return kCategoryLabourAccident;
  if (IsEmpty(header.InsurerNumber()) && header.IsAccidentMarked()) return kCategoryAutomobile;
  if (!IsEmpty(header.InsurerNumber()) || IsEmpty(header.FirstPayer())) return kCategoryInsurance;
  return kCategoryPublicOnly;
}

PublicExpenseKind PublicExpenseClass(const char* payerText) {
  long law = NumberOf(payerText) / 1000000;
  if (law == 0) return kPublicNone;
  if (InRange(law, 10, 28) || InRange(law, 51, 54)) return kPublicNational;
  for (const int* p = WelfareLawNumbers; p && *p; ++p)
    if (*p == law) return kPublicWelfare;
  return kPublicNone;
}

int PublicExpenseFlags(const char* payerText, int flags) { return PublicExpenseFlagsOf(NumberOf(payerText), flags); }

int CheckDigitValid(const char* numberText) {
  size_t n = strnlen(numberText, kHeaderWidth);
  if (n < 5) return 0;
  for (size_t i = 0; i < n; ++i)
    if (numberText[i] < '0' || numberText[i] > '9') return -1;
  int sum = 0;
  int weight = 2;
  for (size_t i = n - 1; i-- > 0;) {
    int product = (numberText[i] - '0') * weight;
    sum += product / 10 + product % 10;
    weight = weight == 2 ? 1 : 2;
  }
  return (numberText[n - 1] - '0') == (10 - sum % 10) % 10 ? 0 : -1;
}

int CheckHeaderNumbers(char lines[][kHeaderWidth], HeaderLine* wrong) {
  if (CheckDigitsOff) return 0;
  WritableChartHeader header(lines);
  static const HeaderLine kNumbers[] = {HeaderLine::InsurerNumber, HeaderLine::CardSymbol,
                                        HeaderLine::FirstPayer,    HeaderLine::FirstRecipient,
                                        HeaderLine::SecondPayer,   HeaderLine::SecondRecipient};
  for (HeaderLine line : kNumbers) {
    RemoveBlanks(header.Slot(line));
    if (line == HeaderLine::CardSymbol || header.Text(line).empty()) continue;
    // Law 12 gives its recipients numbers without a check digit.
    if (line == HeaderLine::FirstRecipient && header.FirstPayer().substr(0, 2) == "12") continue;
    if (CheckDigitValid(header.Slot(line)) != 0) {
      // chart.hed labels the header lines line by line.
      const char* label = ChartHedLines[static_cast<int>(line)];
      ShowError(header.NameCaption() + "\n" + std::string(label, strnlen(label, kChartHedWidth)) +
                " に誤りがあります。");
      if (wrong) *wrong = line;
      return -1;
    }
  }
  return 0;
}

int BenefitRatio(const char lines[][kHeaderWidth]) {
  std::string_view line = ChartHeader(lines).Benefit();
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return kNoBenefitRatio;
  if (line[start] == '-' || line[start] == '+') return kBadBenefitRatio;
  int ratio = SmallNumberAt(line, start);
  if (ratio < 0) return kNoBenefitRatio;
  return ratio <= 10 ? ratio : kBadBenefitRatio;
}

int RegistrationFlags(const char lines[][kHeaderWidth]) {
  ChartHeader header(lines);
  int flags = 0;
  long insurer = NumberOf(header.InsurerNumber());
  if (insurer != 0) flags |= kFlagInsurer;
  InsurerClass insurerClass = InsurerClassOf(insurer);
  if (insurerClass == kInsurerEmployee) flags |= kFlagEmployeeInsurer;
  if (insurerClass < 0) flags |= kFlagNationalInsurer;
  if (InRange(insurer, 63000001, 63999999) || InRange(insurer, 72000001, 77999999))
    flags |= kFlagSpecialRetireeInsurer;
  if (InRange(insurer, 67000001, 67999999)) flags |= kFlagRetireeInsurer;
  if (!header.IsBlank(HeaderLine::CardNumber)) flags |= kFlagCardNumber;
  if (header.Insured() == "本人" &&
      (flags & (kFlagEmployeeInsurer | kFlagSpecialRetireeInsurer | kFlagRetireeInsurer)))
    flags |= kFlagInsuredPerson;
  if (!header.IsBlank(HeaderLine::FirstPayer))
    flags = PublicExpenseFlagsOf(NumberOf(header.FirstPayer()), flags | kFlagFirstPayer);
  if (!header.IsBlank(HeaderLine::FirstRecipient)) flags |= kFlagFirstRecipient;
  // A labour-accident chart carries the labour insurer's number (81 to 84)
  // on the second payer line, by which its receipts are told apart. With a
  // labour insurance number that line is no public payer: the chart files
  // with the other labour-accident charts, as a chart without it does.
  const bool labourMark = !header.IsBlank(HeaderLine::LabourInsuranceNumber) &&
                          InRange(NumberOf(header.SecondPayer()), 81000001, 84999999);
  if (!header.IsBlank(HeaderLine::SecondPayer) && !labourMark)
    flags = PublicExpenseFlagsOf(NumberOf(header.SecondPayer()), flags | kFlagSecondPayer);
  if (!header.IsBlank(HeaderLine::SecondRecipient)) flags |= kFlagSecondRecipient;
  if (!header.IsBlank(HeaderLine::LabourInsuranceNumber)) flags |= kFlagLabourNumber;
  return flags;
}

int ValidateRegistration(char lines[][kHeaderWidth]) {
  WritableChartHeader header(lines);
  char newfile[16] = {};
  if (GetExtraSetting("newfile", newfile, sizeof newfile) == 1 && std::strcmp(newfile, "no") == 0) {
    ShowError("新しいファイルを作ることを禁止されています。");
    return kRegistrationNewFilesForbidden;
  }
  std::string message;
  int flags = RegistrationFlags(lines);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", flags);

  int categoryCount = 0;
  int result = CategoryOfFlags(hex, categoryCount);
  if (result < 0) {
    result = kRegistrationNoCategory;
    message = std::string("入力のどこかに間違いがあります。検討して入れ直して下さい。 ") + hex;
  }

  if (flags == 0) {
    header.Clear(HeaderLine::Insured);
    if (header.IsAccidentMarked()) {
      // An accident without insurance goes to the category after the one of
      // "no flags"; there must be such a category, or its counter line is
      // missing from chart.hed.
      if (result >= 0 && result + 1 >= categoryCount) {
        result = kRegistrationNoCategory;
        message = std::string("入力のどこかに間違いがあります。検討して入れ直して下さい。 ") + hex;
      } else {
        result += 1;
      }
      if (header.IsBlank(HeaderLine::Remarks)) message = "傷病発生年月日を備考欄に入れてください。";
    }
  }

  if (LabourAccidentCategoryLetter >= 'a' && result == LabourAccidentCategoryLetter - 'a') {
    std::string missing;
    if (header.IsBlank(HeaderLine::EmployerAddress)) missing += "事業所の所在地が";
    if (header.IsBlank(HeaderLine::Remarks)) missing += "傷病発生年月日が";
    if (header.IsBlank(HeaderLine::SpareFlags)) missing += "労働局 署名が";
    if (!missing.empty()) missing += "抜けています。";
    message = missing;
  }

  bool childCheck = (flags & kFlagEmployeeInsurer) && (flags & kFlagInsuredPerson);
  bool elderCheck = (flags & kFlagLaw27) != 0;
  if (childCheck || elderCheck) {
    int age = YearsSince(header.BirthDate(), TodayDate());
    if (age < 0) {
      // A birth date that is not a date would give an age of centuries.
      result = kRegistrationAgeMismatch;
      message = std::string(header.BirthDate()) + " 年月日に誤りがあります。調べてください。" + header.NameCaption();
    } else if ((childCheck && age < 15) || (elderCheck && age < 65)) {
      result = kRegistrationAgeMismatch;
      message = "年齢に矛盾があります。確かめて下さい。\n";
    }
  }

  // A benefit of 0 means the full 10. Only the number changes: the burden
  // "(n)" and limit "_n" that were asked and appended to the line stay, or
  // they would be asked for again at every registration.
  std::string_view benefit = header.Benefit();
  if (benefit.substr(0, 1) == "0" && !(benefit.size() > 1 && std::isdigit(static_cast<unsigned char>(benefit[1])))) {
    std::string full = "1" + std::string(benefit);
    (void)header.Set(HeaderLine::Benefit, full);  // a full line stays as typed
  }
  if (header.InsurerNumber().size() % 2 != 0) {
    result = kRegistrationBadInsurer;
    message = "保険者番号に間違いがあります。";
  }
  if ((!header.IsBlank(HeaderLine::FirstPayer) && header.FirstPayer().size() != 8) ||
      (!header.IsBlank(HeaderLine::SecondPayer) && header.SecondPayer().size() != 8)) {
    result = kRegistrationBadPayer;
    message = "負担者番号に間違いがあります。";
  }
  if (header.Benefit().empty()) {
    result = kRegistrationNoBenefit;
    message = "給付割合が抜けています。";
  } else if (BenefitRatio(lines) == kBadBenefitRatio) {
    result = kRegistrationNoBenefit;
    message = "給付割合に誤りがあります。";
  }
  if (!message.empty()) ShowError(message);
  return result;
}

int AgeBurdenClass(const char lines[][kHeaderWidth], int yearMonth, int lateElderly) {
  ChartHeader header(lines);
  InsurerClass insurerClass = InsurerClassOf(NumberOf(header.InsurerNumber()));
  if (insurerClass == kInsurerUnknown) return 0;
  int burden = BurdenInParentheses(header.Benefit());
  // Without a ratio the burden fits no class.
  if (burden < 0 && BenefitRatio(lines) >= 0) burden = 10 - BenefitRatio(lines);
  if (lateElderly) return burden == 3 ? 7 : 6;

  DateYmd first{yearMonth / 100, yearMonth % 100, 1};
  int age = YearsSince(header.BirthDate(), first);
  // A baby born after the 1st of the month is in its first year, not without
  // a class: only a date that does not read, or one after the month, is.
  if (age < 0 && YearsSince(header.BirthDate(), DateYmd{first.year, first.month, 31}) == 0) age = 0;
  if (age < 0) return -1;
  if (age >= 70) {
    if (burden >= 0 && burden <= 2) return 1;
    return burden == 3 ? 2 : -1;
  }
  if (age < 6) return 5;
  if (age == 6) {
    DateYmd april{first.month >= 4 ? first.year : first.year - 1, 4, 1};
    return YearsSince(header.BirthDate(), april) < 6 ? 5 : 4;
  }
  if (header.Insured().find("本人") != std::string_view::npos || insurerClass == kInsurerNational) return 3;
  return 4;
}

BenefitAsked AskBurdenRatio(TWindow* owner, ChartBuffers& chart, int position, StoreChart store) {
  return AskBenefitDigit(owner, chart, position, store, {"負担割合抜け  ", "半角数字１桁で入れて下さい。", '0', '3', 0, '('});
}

BenefitAsked AskLimitCategory(TWindow* owner, ChartBuffers& chart, int position, StoreChart store,
                              const char* limitsText) {
  std::string prompt = std::string("限度額 ") + (limitsText ? limitsText : "") +
                       " を1から4の数字一桁で指定して下さい\n入力ない場合最高限度額とします";
  return AskBenefitDigit(owner, chart, position, store, {"負担限度区分抜け  ", prompt.c_str(), '1', '4', '4', '_'});
}

int ReceiptKindCode(char categoryDigit, long insurerNumber, const char* firstPayer, const char* secondPayer) {
  int base = 0;
  switch (categoryDigit) {
    case '1': base = 2; break;
    case '2': base = 14; break;
    case '3': base = 26; break;
    case '4': base = 38; break;
    case '5': base = 50; break;
    default: base = 0; break;
  }
  long a = insurerNumber;
  int employee = -1;
  if (InRange(a, 101, 9999) || InRange(a, 1000001, 1999999)) employee = base + 1;
  else if (InRange(a, 2000000, 2999999)) employee = base + 3;
  else if (InRange(a, 3000000, 3999999)) employee = base + 4;
  else if (InRange(a, 31000000, 37999999)) employee = base + 7;
  else if (InRange(a, 6000000, 6999999)) employee = base + 8;
  else if (InRange(a, 7000000, 7999999)) employee = base + 9;
  else if (InRange(a, 63000000, 63999999) || InRange(a, 72000000, 77999999)) employee = base + 10;

  bool hasFirst = firstPayer && !IsEmpty(std::string_view(firstPayer, strnlen(firstPayer, kHeaderWidth)));
  bool hasSecond = secondPayer && !IsEmpty(std::string_view(secondPayer, strnlen(secondPayer, kHeaderWidth)));
  long firstLaw = hasFirst ? NumberOf(firstPayer) / 1000000 : 0;
  long secondLaw = hasSecond ? NumberOf(secondPayer) / 1000000 : 0;

  if (employee >= 0) {
    if (!hasFirst) return employee;
    if (firstLaw == 27) {
      int code = categoryDigit == '6' ? 63 : categoryDigit == '7' ? 66 : employee;
      return hasSecond ? code : code + 1;
    }
    return base;
  }
  int code = 0;
  if (hasFirst) code = firstLaw == 12 ? -2 : secondLaw != 0 ? -4 : -3;
  if (InRange(a, 10001, 479999) || a / 1000000 == 67 || InRange(a, 39000001, 39999998)) code = -1;
  return code;
}

int ReceiptKindCode(const ReceiptRow& row) {
  char first[sizeof row.firstPayerNumber + 1] = {};
  char second[sizeof row.secondPayerNumber + 1] = {};
  std::memcpy(first, row.firstPayerNumber, strnlen(row.firstPayerNumber, sizeof row.firstPayerNumber));
  std::memcpy(second, row.secondPayerNumber, strnlen(row.secondPayerNumber, sizeof row.secondPayerNumber));
  return ReceiptKindCode(row.categoryDigit, row.insurerNumber, first, second);
}

int CheckDiseaseDates(const char lines[][kHeaderWidth], const char diseases[][kDiseaseWidth]) {
  ChartHeader header(lines);
  TodayInfo today;
  GetToday(today);
  long now = today.year * 100L + today.month;
  auto check = [&](std::string_view text) {
    DateYmd date;
    if (ParseEraDate(text, date, today.year, 1) >= 0 && date.year * 100L + date.month <= now) return true;
    std::string message = std::string(text) + " 年月日に誤りがあります。調べてください。" + header.NameCaption();
    MessageBox(nullptr, message.c_str(), "", MB_OK);
    return false;
  };
  if (!check(header.BirthDate())) return -1;
  for (int i = 0; i < kDiseaseCount && diseases[i][0] != ' ' && diseases[i][0] != '\0'; ++i)
    if (!check(DiseaseRecord(diseases[i]).StartText())) return -1;
  return 0;
}
