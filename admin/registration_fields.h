// The registration's own rules over the chart header, as plain functions the
// dialog and the registration window call and the tests call without either:
// what a typed field becomes in its header line, the checks that accept a
// registration, the conveniences of the field keys, the third public payer
// that the header keeps in lines 24 and 25 while a registration is edited,
// and the number book's line of a newly numbered chart.
//
// The category of a registration and the check digits are the insurance
// rules' (core/insurance_number.h); this file only calls them.
#pragma once

#include "core/chart_header.h"
#include "core/era_date.h"

#include <string>
#include <string_view>

namespace registration {

constexpr int kFirstField = 1;
constexpr int kLastField = 25;
// What an edit's text may put into its header line.
constexpr size_t kFieldTextMax = 48;

// The header line of field n (1 to 25): the fields are the lines of the
// registration in their order.
HeaderLine FieldLine(int field);

// The lines a created registration holds in half-width characters
// (telephone, birth date and the insurance and public-expense numbers).
bool IsHalfWidthLine(int line);

// How a field's text goes into its line: as typed (a field committed by the
// Down key), or converted as "作成" converts it.
enum class FieldForm { kAsTyped, kConverted };

// The header line of a typed field: at most 48 bytes, cut on a character
// boundary, in half-width characters where the line takes them and form is
// kConverted.
std::string FieldLineText(int line, std::string_view typed, FieldForm form);
void SetField(WritableChartHeader& header, int line, std::string_view typed, FieldForm form);

// The checks of "作成", in order: the check digits of the numbers (blanks
// removed from them in place), the birth date, the benefit ratio, and a
// third public payer that the chart can keep. The first that fails shows
// its message and decides the result.
// faultField, when given, gets the field (1 to 25) the refusal is about.
enum class EntryCheck { kAccepted, kBadNumber, kBadBirthDate, kBadBenefit, kBadThirdPayer };
[[nodiscard]] EntryCheck CheckEntries(char header[][kHeaderWidth], int* faultField = nullptr);

// The field of a header line (1 to 25), or 0 when no field shows it.
int FieldOfLine(HeaderLine line);
// The field a refusal of ValidateRegistration (its result, over the header
// it refused) is about, for the clerk to correct: 0 when it is about no
// one field.
int FaultFieldOfRegistration(int validateResult, const char header[][kHeaderWidth]);

// A benefit line whose leading number is 1 to 6: the insurer pays at least
// seven tenths, or all ("10" or "0"), or "8" for a small child.
bool IsRefusedBenefit(std::string_view benefitLine);

// ---- what the field keys complete

// "m" or "w" typed first in the sex line: "男" or "女"; any other text as it
// is.
std::string SexFromKey(std::string_view sexLine);
// The insured-person line of a new registration: "本人" when it holds the
// patient's own name.
bool InsuredIsPatient(const ChartHeader& header);
// The benefit line of a small child: "8" when the insurer number has a class
// and the patient is under three years old at today.
bool IsInfantBenefit(const ChartHeader& header, const DateYmd& today);

// ---- the third public payer
//
// A stored chart keeps the third payer and recipient after a blank in lines
// 19 and 20; while a registration is edited they stand in lines 24 and 25.

// Lines 19 and 20 end at their first blank; what followed goes to lines 24
// and 25.
void SplitThirdPayer(WritableChartHeader& header);
// Lines 24 and 25 go back after a blank into lines 19 and 20 and are
// emptied. False, nothing changed, when a line would not fit or a third
// payer has no second payer to stand behind (CheckEntries refuses both).
[[nodiscard]] bool JoinThirdPayer(WritableChartHeader& header);

// ---- names and the number book

// The chart's name in line 0 without its registration suffix: up to "(",
// "*", "#", "%" or the line end.
std::string ChartPlace(const ChartHeader& header);

// The number book's line of a newly numbered chart: the kana (columns
// 0-14), blanks where the new number goes (15-20), the former name
// (21-28, when there is one), the name without blanks (29-42) and the birth
// date (43-51); each field cut to its columns on a character boundary.
std::string BookLine(const ChartHeader& header, std::string_view formerName);

}  // namespace registration
