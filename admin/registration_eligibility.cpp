/*
 * Splits an eligibility file into values by line position alone, then turns them into a
 * confirmation text and into pairs of field number and text. The dialog shows the first and, on a
 * yes, puts the second into its edit fields. Nothing is kept between calls.
 */
#include "admin/registration_eligibility.h"

#include "platform/sjis.h"

#include <cstddef>

namespace registration {

namespace {

// The bytes each value may have, in file order.
constexpr size_t kValueBytes[kEligibilityLines] = {31, 31, 3, 127, 31, 31, 31, 31, 31, 31, 7, 7};

const char* const kLabels[kEligibilityLines] = {
    "氏名", "カナ", "性別", "住所", "本人家族", "事業所・保険者",
    "生年月日", "保険者番号", "記号", "被保険者番号", "枝番号", "負担割",
};

// The header line each value goes into; the branch number (10) joins the
// card number.
constexpr int kFieldOf[kEligibilityLines] = {2, 3, 4, 5, 7, 8, 9, 11, 12, 13, -1, 14};
constexpr int kCardNumber = 9;
constexpr int kBranch = 10;

}  // namespace

// A blank line still uses up its position, so later values do not shift. A short file leaves the
// rest empty.
Eligibility ReadEligibility(std::string_view bytes) {
  Eligibility out;
  size_t at = 0;
  for (int i = 0; i < kEligibilityLines && at < bytes.size(); ++i) {
    size_t end = bytes.find('\n', at);
    std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a NUL, find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('\0'));
    out.values[i] = sjis::Cut(line, kValueBytes[i]);
  }
  return out;
}

std::string EligibilitySummary(const Eligibility& values) {
  std::string text = "以下の内容を読み込みます";
  for (int i = 0; i < kEligibilityLines; ++i) text += std::string("\n") + kLabels[i] + "：" + values.values[i];
  return text;
}

std::vector<std::pair<int, std::string>> EligibilityFields(const Eligibility& values) {
  std::vector<std::pair<int, std::string>> fields;
  for (int i = 0; i < kEligibilityLines; ++i) {
    if (kFieldOf[i] < 0) continue;
    std::string text = values.values[i];
    // Number "123" with branch "01" gives "123_01".
    if (i == kCardNumber && !values.values[kBranch].empty()) text += "_" + values.values[kBranch];
    // Empty values are passed on too, so they clear their fields in the dialog.
    fields.emplace_back(kFieldOf[i], text);
  }
  return fields;
}

}  // namespace registration
