// A patient's insurance as the chart header holds it: insurer number, card
// symbol and number, benefit ratio and up to two public-expense payers. These
// functions class the numbers by range and law number, check their check
// digits, file a registration into a chart category by the "#" lines of
// const.cst, derive the burden class by age and ask a missing burden ratio or
// limit category. Every number is read as an integer from its header text.
#pragma once

#include "core/chart_buffers.h"

enum class HeaderLine : int;

class TWindow;
struct ReceiptRow;

// Non-zero when the extra setting "kensyouno" turns the check digits off;
// set by the main frame at start-up.
extern int CheckDigitsOff;

// The class of an insurer number, by its range.
enum InsurerClass : int {
  kInsurerUnknown = 0,         // no number of a known range
  kInsurerEmployee = 1,        // employee insurance and mutual aid associations
  kInsurerLateElderly = 2,     // late-elderly insurers (39...)
  kInsurerNational = -1,       // national health insurance of a municipality
  kInsurerRetiree = -2,        // retirees' insurance (67...)
  kInsurerNationalUnion = -3,  // national health insurance unions
};
InsurerClass InsurerNumberClass(const char* numberText);

// The insurance category of a chart, from its insurer and payer numbers.
enum InsuranceCategoryCode : int {
  kCategoryInsurance = 0,        // an insurer, or no number at all
  kCategoryLateElderly = 1,      // a late-elderly insurer
  kCategoryElderlyPayer = 2,     // a first payer of law 41 or 42
  kCategoryLabourAccident = -1,  // a second payer of the labour accident range
  kCategoryAutomobile = -2,      // no insurer, the spare flags marked "a"
  kCategoryPublicOnly = -3,      // a public payer without an insurer
};
InsuranceCategoryCode InsuranceCategory(const char header[][kHeaderWidth]);

// The kind of a public-expense payer, by its law number.
enum PublicExpenseKind : int { kPublicNone = 0, kPublicNational = 2, kPublicWelfare = 3 };
PublicExpenseKind PublicExpenseClass(const char* payerText);
// flags with the payer's bits added (and 0x0200 removed for law 27).
int PublicExpenseFlags(const char* payerText, int flags);
// 0 when the last digit checks (modulus 10, weights 2 and 1) or the text is
// shorter than 5 characters; -1 for a wrong check digit or a character that
// is not a digit.
int CheckDigitValid(const char* numberText);
// Removes the blanks from the number lines and checks their check digits.
// 0, or -1 after a message naming the line (and the line in *wrong, when
// given).
[[nodiscard]] int CheckHeaderNumbers(char header[][kHeaderWidth], HeaderLine* wrong = nullptr);

// The benefit ratio at the start of the benefit line, the insurer's share in
// tenths ("7" of "7(3)_2"): 0 to 10; kNoBenefitRatio when the line begins
// with no number (empty, or only the burden "(10)" of a patient without
// insurance); kBadBenefitRatio when it begins with a signed number or one
// above 10. The one reader of that number: a ratio outside 0 to 10 would give
// a share below nothing or above the whole.
constexpr int kNoBenefitRatio = -1;
constexpr int kBadBenefitRatio = -2;
int BenefitRatio(const char header[][kHeaderWidth]);

// The registration flags: which numbers a registration holds and of which
// range. Written in hexadecimal they are the words of the "#" lines of
// const.cst that file a registration into its category.
enum RegistrationFlag : int {
  kFlagInsurer = 0x8000,                // an insurer number other than 0
  kFlagEmployeeInsurer = 0x4000,        // ... of employee insurance
  kFlagNationalInsurer = 0x2000,        // ... of national health insurance or retirees
  kFlagSpecialRetireeInsurer = 0x1000,  // ... 63... or 72... to 77...
  kFlagRetireeInsurer = 0x0800,         // ... 67...
  kFlagCardNumber = 0x0400,
  kFlagInsuredPerson = 0x0200,          // the patient is the insured person
  kFlagFirstPayer = 0x0100,
  kFlagNationalProgramme = 0x0080,      // a payer of laws 10 to 24 or 51 to 53
  kFlagPublicAssistance = 0x0040,       // a payer of law 12
  kFlagElderlyProgramme = 0x0020,       // a payer of laws 41, 42 or 80 to 86
  kFlagLaw27 = 0x0010,                  // a payer of law 27 (the insured person flag goes)
  kFlagFirstRecipient = 0x0008,
  kFlagSecondPayer = 0x0004,
  kFlagSecondRecipient = 0x0002,
  kFlagLabourNumber = 0x0001,
};
// The registration flags of the header (the insured person, the insurance
// and public-expense numbers, the labour insurance number).
int RegistrationFlags(const char header[][kHeaderWidth]);

// Error results of ValidateRegistration (a category index is 0 or more).
enum : int {
  kRegistrationNoCategory = -2,
  kRegistrationAccidentNoCategory = -1,
  kRegistrationAgeMismatch = -3,
  kRegistrationBadInsurer = -4,
  kRegistrationBadPayer = -5,
  kRegistrationNoBenefit = -7,  // line 14 empty, or a bad benefit ratio at its start
  kRegistrationNewFilesForbidden = -8,
};
// Files the registration into a category of const.cst (0 for "a") or gives
// an error code; shows the last message in one box. May empty line 7 and
// rewrite line 14.
[[nodiscard]] int ValidateRegistration(char header[][kHeaderWidth]);

// The burden class at the month yyyymm: 0 no insurance, 1 and 2 aged 70 and
// over, 3 and 4 working age, 5 pre-school, 6 and 7 late elderly, -1 when it
// cannot be decided (a birth date that is not a date, a burden that fits no
// class).
int AgeBurdenClass(const char header[][kHeaderWidth], int yearMonth, int lateElderly);

enum class StoreChart { kNo, kYes };
// What a question for a missing part of the benefit line did: nothing (an
// empty answer, Cancel, a full line), added the part, or added it but could
// not store the chart (the store has shown why; the chart in memory holds the
// part, and the caller keeps it open).
enum class BenefitAsked { kUnchanged, kAdded, kAddedNotStored };
// Asks the burden ratio ("0" to "3") missing from the benefit line and adds
// "(n)"; an empty answer or Cancel leaves everything as it was. The record
// text is ended at position first.
[[nodiscard]] BenefitAsked AskBurdenRatio(TWindow* owner, ChartBuffers& chart, int position, StoreChart store);
// Asks the limit category ("1" to "4", empty or Cancel meaning "4") and adds
// "_n" to the benefit line. limitsText lists the four limits for the prompt.
[[nodiscard]] BenefitAsked AskLimitCategory(TWindow* owner, ChartBuffers& chart, int position, StoreChart store,
                                            const char* limitsText);

// The receipt kind code of the claim side from one receipt's category digit
// ('1' to '7'), insurer number and payer numbers (empty texts when none).
int ReceiptKindCode(char categoryDigit, long insurerNumber, const char* firstPayer, const char* secondPayer);
int ReceiptKindCode(const ReceiptRow& row);

// Checks that the birth date and the start date of every disease parse and do
// not lie after this month. 0, or -1 after a message.
[[nodiscard]] int CheckDiseaseDates(const char header[][kHeaderWidth], const char diseases[][kDiseaseWidth]);
