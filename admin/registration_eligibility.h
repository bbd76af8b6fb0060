// Eligibility files (".ons"): what the online eligibility check hands the
// clinic about a patient, twelve text lines in a fixed order. The registration
// dialog reads one, shows what it read and, when the clerk agrees, fills the
// fields it names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registration {

constexpr int kEligibilityLines = 12;

struct Eligibility {
  // name, kana, sex, address, self or family, employer or insurer, birth
  // date, insurer number, card symbol, card number, branch number, burden
  std::string values[kEligibilityLines];
};

// Reads the file's bytes: each line up to its line end (LF, with a CR before
// it dropped), then cut to the bytes its value may have on a character
// boundary, so that a long line never runs into the next value. Lines the
// file lacks are empty; a NUL ends a value.
Eligibility ReadEligibility(std::string_view bytes);

// The text of the box that asks whether to take the values: a heading line,
// then one line per value, its label, "：" and the value.
std::string EligibilitySummary(const Eligibility& values);

// The fields the values go into (header line, text), in field order; the
// card number carries the branch after "_" when there is one.
std::vector<std::pair<int, std::string>> EligibilityFields(const Eligibility& values);

}  // namespace registration
