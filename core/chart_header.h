// The header of a chart (the first array of ChartBuffers) read and written
// field by field. Every line is a NUL-terminated text inside its 50-byte
// slot; the chart file keeps lines 0 to 23, lines 24 and 25 live in memory
// only.
//
//   0  chart name: the place (category letter, "\", file name, as k\k123),
//      then the registration's suffix: "(" + a former name or date, "*",
//      or "#" while a new chart waits for its first store
//   1  telephone            2  patient's name       3  reading (kana)
//   4  sex                  5  address              6  employer's address
//   7  insured person ("本人" when the patient)      8  employer or insurer
//   9  birth date          10  card valid until    11  insurer number
//  12  card symbol         13  card number (branch after "_")
//  14  benefit: tenths paid by the insurer, "(" burden ")", "_" limit class
//  15  qualified since     16  first public payer  17  first recipient
//  18  first public validity                       19  second payer
//  20  second recipient    21  labour insurance number
//  22  remarks (a labour accident's date of injury)
//  23  spare flags ("a" first: a labour accident; "*" and "+" marks)
//  24  third payer         25  third recipient
//
// Nothing outside this view and the chart file reader names a line by its
// number. A view does not own the lines; it is as cheap as a pointer.
#pragma once

#include "core/chart_buffers.h"

#include <cstring>
#include <string>
#include <string_view>

enum class HeaderLine : int {
  ChartName = 0,
  Telephone = 1,
  PatientName = 2,
  Kana = 3,
  Sex = 4,
  Address = 5,
  EmployerAddress = 6,
  Insured = 7,
  InsurerName = 8,
  BirthDate = 9,
  CardValidity = 10,
  InsurerNumber = 11,
  CardSymbol = 12,
  CardNumber = 13,
  Benefit = 14,
  QualifiedSince = 15,
  FirstPayer = 16,
  FirstRecipient = 17,
  FirstPublicValidity = 18,
  SecondPayer = 19,
  SecondRecipient = 20,
  LabourInsuranceNumber = 21,
  Remarks = 22,
  SpareFlags = 23,
  ThirdPayer = 24,
  ThirdRecipient = 25,
};

class ChartHeader {
public:
  explicit ChartHeader(const char (*lines)[kHeaderWidth]) : lines_(lines) {}
  explicit ChartHeader(const ChartBuffers& chart) : lines_(chart.header) {}

  // A page template's header field names its line by number: the line, or
  // false for a number that names none.
  [[nodiscard]] static bool LineOfNumber(int number, HeaderLine& line) {
    if (number < 0 || number >= kHeaderLines) return false;
    line = static_cast<HeaderLine>(number);
    return true;
  }

  // A line's text, never past its slot.
  std::string_view Text(HeaderLine line) const {
    const char* slot = lines_[static_cast<int>(line)];
    return std::string_view(slot, ::strnlen(slot, kHeaderWidth));
  }
  // A line's text without the blanks that fill its slot after the text.
  std::string_view Trimmed(HeaderLine line) const {
    std::string_view text = Text(line);
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  }
  // True when the line holds nothing but blanks.
  bool IsBlank(HeaderLine line) const { return Text(line).find_first_not_of(' ') == std::string_view::npos; }

  std::string_view ChartName() const { return Text(HeaderLine::ChartName); }
  // Line 0 up to its first "(", "*" or "#" (none of them can be the second
  // byte of a double-byte character): the chart's path below a work folder.
  std::string_view Place() const {
    std::string_view name = ChartName();
    return name.substr(0, name.find_first_of("(*#"));
  }
  // A new chart: its category counter is raised when it is first stored.
  bool IsNew() const { return ChartName().find('#') != std::string_view::npos; }
  // Line 0, a blank and the patient's name: how boxes and captions name a
  // chart.
  // "k\k1 山田　花子"; a registration not yet numbered is the name alone.
  std::string NameCaption() const {
    return ChartName().empty() ? std::string(PatientName()) : std::string(ChartName()) + " " + std::string(PatientName());
  }

  std::string_view Telephone() const { return Text(HeaderLine::Telephone); }
  std::string_view PatientName() const { return Text(HeaderLine::PatientName); }
  std::string_view Kana() const { return Text(HeaderLine::Kana); }
  std::string_view Sex() const { return Text(HeaderLine::Sex); }
  std::string_view Address() const { return Text(HeaderLine::Address); }
  std::string_view EmployerAddress() const { return Text(HeaderLine::EmployerAddress); }
  std::string_view Insured() const { return Text(HeaderLine::Insured); }
  std::string_view InsurerName() const { return Text(HeaderLine::InsurerName); }
  std::string_view BirthDate() const { return Text(HeaderLine::BirthDate); }
  std::string_view CardValidity() const { return Text(HeaderLine::CardValidity); }
  std::string_view InsurerNumber() const { return Text(HeaderLine::InsurerNumber); }
  std::string_view CardSymbol() const { return Text(HeaderLine::CardSymbol); }
  std::string_view CardNumber() const { return Text(HeaderLine::CardNumber); }
  std::string_view Benefit() const { return Text(HeaderLine::Benefit); }
  std::string_view QualifiedSince() const { return Text(HeaderLine::QualifiedSince); }
  std::string_view FirstPayer() const { return Text(HeaderLine::FirstPayer); }
  std::string_view FirstRecipient() const { return Text(HeaderLine::FirstRecipient); }
  std::string_view FirstPublicValidity() const { return Text(HeaderLine::FirstPublicValidity); }
  std::string_view SecondPayer() const { return Text(HeaderLine::SecondPayer); }
  std::string_view SecondRecipient() const { return Text(HeaderLine::SecondRecipient); }
  std::string_view LabourInsuranceNumber() const { return Text(HeaderLine::LabourInsuranceNumber); }
  std::string_view Remarks() const { return Text(HeaderLine::Remarks); }
  std::string_view SpareFlags() const { return Text(HeaderLine::SpareFlags); }
  std::string_view ThirdPayer() const { return Text(HeaderLine::ThirdPayer); }
  std::string_view ThirdRecipient() const { return Text(HeaderLine::ThirdRecipient); }
  // A labour-accident chart without insurance: the spare flags begin "a".
  bool IsAccidentMarked() const { return SpareFlags().substr(0, 1) == "a"; }

protected:
  const char (*lines_)[kHeaderWidth];
};

// The same view over lines it may change. Every write stays inside the slot
// and leaves the line NUL-terminated.
class WritableChartHeader : public ChartHeader {
public:
  explicit WritableChartHeader(char (*lines)[kHeaderWidth]) : ChartHeader(lines), writable_(lines) {}
  explicit WritableChartHeader(ChartBuffers& chart) : WritableChartHeader(chart.header) {}

  // The slot itself, for edits in place (blanks removed, a width converted).
  char (&Slot(HeaderLine line))[kHeaderWidth] { return writable_[static_cast<int>(line)]; }

  // Replaces the line; false, the line untouched, when text does not fit
  // whole with its NUL.
  [[nodiscard]] bool Set(HeaderLine line, std::string_view text) {
    if (text.size() >= static_cast<size_t>(kHeaderWidth)) return false;
    char* slot = Slot(line);
    std::memcpy(slot, text.data(), text.size());
    slot[text.size()] = '\0';
    return true;
  }
  // Adds text after the line's text; false, the line untouched, when the
  // two do not fit with their NUL.
  [[nodiscard]] bool Append(HeaderLine line, std::string_view text) {
    size_t used = Text(line).size();
    if (used + text.size() >= static_cast<size_t>(kHeaderWidth)) return false;
    char* slot = Slot(line);
    std::memcpy(slot + used, text.data(), text.size());
    slot[used + text.size()] = '\0';
    return true;
  }
  void Clear(HeaderLine line) { Slot(line)[0] = '\0'; }
  // Cuts line 0 at its "#": the chart is no longer new.
  void DropNewMark() {
    size_t hash = ChartName().find('#');
    if (hash != std::string_view::npos) Slot(HeaderLine::ChartName)[hash] = '\0';
  }

private:
  char (*writable_)[kHeaderWidth];
};

// Whether a public payer's law opens a visit's public-expense part ("#K")
// when it stands in the first or second payer's line: such a payer pays
// for the part of the month inside "#K" only; any other public payer pays
// for the whole month.
inline bool IsPublicExpenseLaw(std::string_view payer) {
  static const char* const kLaws[] = {"10", "21", "51", "54", "28"};
  for (const char* law : kLaws)
    if (payer.substr(0, 2) == law) return true;
  return false;
}
