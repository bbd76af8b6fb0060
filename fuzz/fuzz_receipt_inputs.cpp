// The receipts' inputs other than charts and tally files, the first byte
// choosing which: the check rules "receptck" (read, then every record line
// and every rule's own item of k1 of the demo checked against them), and
// the returned-receipt dialog's ten fields (one a line, each as an edit
// gives it). A returned receipt that is not refused is a tally line the
// tally window reads back as what was typed.
#include "core/chart_file.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/engine/check_rules.h"
#include "receipts/tallies/returned_receipts.h"
#include "receipts/tallies/tally_file_read.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const ChartBuffers& DemoChart() {
  static const std::unique_ptr<ChartBuffers> chart = [] {
    auto c = std::make_unique<ChartBuffers>();
    std::string bytes;
    if (!files::ReadFile(MOK_DEMO "/k/k1", bytes) || ParseChartFile(bytes, *c) != ChartSection::None)
      ClearChartBuffers(*c);
    return c;
  }();
  return *chart;
}

void CheckRules(std::string_view text) {
  const std::vector<CheckRule> rules = ParseCheckRules(text);
  if (rules.size() > static_cast<size_t>(kMaxCheckRules)) __builtin_trap();
  for (const CheckRule& rule : rules) {
    if (rule.item.find_first_of(" \n") != std::string::npos) __builtin_trap();
    for (const std::string& d : rule.diseases)
      if (d.empty() || d.find('\n') != std::string::npos || d.back() == '\r') __builtin_trap();
  }
  ReceiptCheckRules check;
  check.SetRules(rules);
  const ChartBuffers& chart = DemoChart();
  std::string out;
  for (const auto& line : chart.recordLines) {
    const std::string_view text(line, strnlen(line, sizeof line));
    if (check.CheckItemAgainstRules(text, 'x', chart, out) < 0) __builtin_trap();
  }
  for (const CheckRule& rule : rules)
    if (check.CheckItemAgainstRules(rule.item, 'x', chart, out) < 0) __builtin_trap();
}

void ReturnedReceipt(std::string_view text, int category) {
  std::string f[10];
  size_t at = 0;
  for (std::string& field : f) {
    const size_t end = text.find('\n', at);
    const std::string_view typed = at < text.size() ? text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at) : std::string_view();
    at = end == std::string_view::npos ? text.size() : end + 1;
    field = sjis::Cut(typed, 28);  // what an edit of 28 bytes holds
  }
  const ReturnEntry entry = MakeReturnEntry({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], category});
  if (!entry.refusal.empty()) {
    if (!entry.line.empty()) __builtin_trap();
    return;
  }
  if (entry.line.empty()) return;
  TallyRow row;
  if (entry.line.size() != 99 || !ParseTallyLine(entry.line, row)) __builtin_trap();
  if (row.categoryDigit != category) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    CheckRules(text);
  else
    ReturnedReceipt(text, data[0] / 2 % 7);
  return 0;
}
