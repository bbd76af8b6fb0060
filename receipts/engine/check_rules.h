// The clinic's receipt check rules, file "receptck" of the own work folder:
// each rule says that a fee item needs one of a list of diseases. A receipt
// build with rules loaded reports every item of its sections that has a rule
// none of whose diseases the patient has, a real-day count above 31 and
// birth or disease dates that cannot be right.
//
// The file: any text, then rules, each "$", the item's name on one line and
// one disease name a line, every line ended by LF alone; the file ends with
// 0x1A. At most 100 rules are read.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

class PageSheet;
class TWindow;
struct ReceiptState;

struct CheckRule {
  std::string item;                   // the item's name (up to its first blank)
  std::vector<std::string> diseases;  // none: the item never passes
};

inline constexpr int kMaxCheckRules = 100;
inline constexpr char kCheckRuleFile[] = "receptck";

// The rules of a file's bytes (at most kMaxCheckRules): what stands before
// the first "$" and after a 0x1A is not read; CR and empty lines are no
// disease lines (an empty one would be found in every disease).
std::vector<CheckRule> ParseCheckRules(std::string_view text);

// One rule as the rule window appends it: "$", the item, LF, each disease
// and LF.
std::string FormatCheckRule(std::string_view item, const std::vector<std::string>& diseases);

// A new rule file: the one line "receptck", ended as every text line the
// program writes (CR LF), with no end mark until a rule is added.
std::string NewCheckRuleFile();

class ReceiptCheckRules {
public:
  // Reads "receptck" of the own work folder, creating it (NewCheckRuleFile)
  // when it is missing. 0 when the file holds no rule,
  // else the number of rules + 1.
  int LoadReceptCk();
  bool Empty() const { return rules_.empty(); }
  const std::vector<CheckRule>& Rules() const { return rules_; }
  void SetRules(std::vector<CheckRule> rules) { rules_ = std::move(rules); }

  // The items of the receipt's sections that fields of the page in use
  // name, the real days and the chart's dates. Findings are appended to
  // out; -1 when anything was found (the dates told in a box as well).
  [[nodiscard]] int CheckReceiptRules(const ReceiptState& state, const PageSheet& page, std::string& out) const;
  // The item of a record line (its name up to the first blank) against the
  // rules of that name: each rule that fails appends "%c:%s " (the field's
  // code letter, the name). The number of rules that failed.
  int CheckItemAgainstRules(std::string_view recordLine, char fieldCode, const ChartBuffers& chart,
                            std::string& out) const;

private:
  int CheckWord(std::string_view name, char fieldCode, const ChartBuffers& chart, std::string& out) const;

  std::vector<CheckRule> rules_;
};
