/*
 * Reads rules that tie an item name to disease names, and looks for receipt items whose rules the
 * patient's disease records do not meet. Loading or setting the rules comes first, since without
 * them no item can fail. The receipt check then goes from the page's fields to their sections,
 * entries and record lines, and every name taken from a line ends in one shared comparison.
 * Findings are appended to the caller's text, so what it already holds stays in front.
 */
#include "receipts/engine/check_rules.h"

#include "core/insurance_number.h"
#include "core/page_sheet.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_state.h"

#include <cstring>

namespace {

// The bytes before the file's end mark: the mark ends the text wherever it
// stands, as the system that wrote the file read it.
std::string_view BeforeEndMark(std::string_view text) {
  size_t end = text.find('\x1A');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// The text of a line up to its first blank (a name never holds one).
std::string_view UpToBlank(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && line[n] != ' ' && line[n] != '\0') ++n;
  return line.substr(0, n);
}

// A record that fills its whole width may have no NUL, so the search for one stops at width.
std::string_view RecordText(const char* record, size_t width) { return {record, ::strnlen(record, width)}; }

bool StartsWithBlank(const char* line) { return line[0] == ' ' || line[0] == '\0'; }

// The sections whose groups are checked by their first line, by every line,
// or by every word of every line.
enum class CheckBy { kFirstLine, kEveryLine, kEveryWord, kNothing };

CheckBy CheckOfField(char code) {
  if (std::strchr("aeotx", code)) return CheckBy::kFirstLine;
  if (std::strchr("cmpqsv", code)) return CheckBy::kEveryLine;
  if (code == 'i') return CheckBy::kEveryWord;
  return CheckBy::kNothing;
}

}  // namespace

std::vector<CheckRule> ParseCheckRules(std::string_view text) {
  std::vector<CheckRule> rules;
  text = BeforeEndMark(text);
  // Shift_JIS trail bytes start at 0x40, so this byte search cannot take half a character for a
  // '$'.
  size_t at = text.find('$');
  while (at != std::string_view::npos && rules.size() < size_t(kMaxCheckRules)) {
    size_t next = text.find('$', at + 1);
    std::string_view body = text.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    CheckRule rule;
    bool first = true;
    size_t pos = 0;
    // A body "A\nB\n" gives A, B and an empty last line, which is dropped; an empty body still
    // runs once and gives a rule without a name.
    while (pos <= body.size()) {
      size_t end = body.find('\n', pos);
      if (end == std::string_view::npos) end = body.size();
      std::string_view line = body.substr(pos, end - pos);
      pos = end + 1;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
      // The first line is the item even when it is empty, so a disease never moves up into its
      // place.
      if (first) {
        rule.item = std::string(UpToBlank(line));
        first = false;
      } else if (!line.empty()) {
        rule.diseases.emplace_back(line);
      }
    }
    rules.push_back(std::move(rule));
    at = next;
  }
  return rules;
}

std::string FormatCheckRule(std::string_view item, const std::vector<std::string>& diseases) {
  std::string text = "$" + std::string(item) + "\n";
  for (const std::string& d : diseases) text += d + "\n";
  return text;
}

std::string NewCheckRuleFile() { return std::string(kCheckRuleFile) + "\r\n"; }

int ReceiptCheckRules::LoadReceptCk() {
  rules_.clear();
  // The file is made where it is read, so the rule window and the receipts
  // share the one file.
  const std::string path = std::string(Settings.wpath[0]) + kCheckRuleFile;
  std::string text;
  if (!files::ReadFile(path, text)) {
    // Only a missing file is made; one that exists but could not be read is left as it is.
    if (!files::FileExists(path)) (void)files::ReplaceFile(path, NewCheckRuleFile());
    return 0;
  }
  rules_ = ParseCheckRules(text);
  // Three rules give 4, so 1 is never returned.
  return rules_.empty() ? 0 : static_cast<int>(rules_.size()) + 1;
}

int ReceiptCheckRules::CheckWord(std::string_view name, char fieldCode, const ChartBuffers& chart,
                                 std::string& out) const {
  // Two separators in a row yield an empty word, which would otherwise match a rule without a
  // name.
  if (name.empty()) return 0;
  int failed = 0;
  // Rules that share the name are each tested, so one item can add several findings.
  for (const CheckRule& rule : rules_) {
    if (rule.item != name) continue;
    bool passes = false;
    // The first record that starts blank ends the list, and records after it are not looked at.
    // One disease found in one record is enough.
    for (int i = 0; i < kDiseaseCount && !passes && !StartsWithBlank(chart.diseases[i]); ++i) {
      std::string_view record = RecordText(chart.diseases[i], kDiseaseWidth);
      for (const std::string& disease : rule.diseases)
        if (sjis::Contains(record, disease)) {
          passes = true;
          break;
        }
    }
    if (passes) continue;
    // Every finding is kept: the build's own problems come before them.
    out += fieldCode;
    out += ':';
    out.append(name.data(), name.size());
    out += ' ';
    ++failed;
  }
  return failed;
}

int ReceiptCheckRules::CheckItemAgainstRules(std::string_view recordLine, char fieldCode, const ChartBuffers& chart,
                                             std::string& out) const {
  return CheckWord(UpToBlank(recordLine), fieldCode, chart, out);
}

int ReceiptCheckRules::CheckReceiptRules(const ReceiptState& s, const PageSheet& page, std::string& out) const {
  const ChartBuffers& chart = s.Chart;
  int found = 0;
  // A section named by several fields is looked at once.
  std::string checked;
  for (int f = 0; f < page.FieldCount && f < kMaxTemplateFields; ++f) {
    const FieldDescriptor& field = page.FieldTable[f];
    if (field.FieldUses == 0 || field.FieldOption != 0) continue;
    const char code = static_cast<char>(field.FieldCode);
    const CheckBy by = CheckOfField(code);
    SectionKind kind;
    if (by == CheckBy::kNothing || !SectionOfLetter(code, kind) || checked.find(code) != std::string::npos) continue;
    checked += code;
    const SectionList& list = s.Sections[kind];
    const int last = by == CheckBy::kEveryWord ? 40 : kLastGroupEntry;
    for (int e = 1; e <= last; ++e) {
      const SectionEntry& entry = list[e];
      if (entry.Times == 0 || entry.FirstLine < 0 || entry.FirstLine >= kRecordLineCount) continue;
      for (int l = entry.FirstLine; l < kRecordLineCount; ++l) {
        const char* line = chart.recordLines[l];
        // The entry's first line is exempt from this test; the lines after it belong to the entry
        // until one starts blank.
        if (l > entry.FirstLine && StartsWithBlank(line)) break;
        std::string_view text = RecordText(line, kRecordLineWidth);
        // "A/B C" is checked as A, B and C. Stepping by whole characters keeps a separator test
        // off the second byte of a double-byte one.
        if (by == CheckBy::kEveryWord) {
          size_t at = 0;
          while (at < text.size()) {
            size_t end = at;
            while (end < text.size() && text[end] != ' ' && text[end] != '/') end = sjis::NextChar(text, end);
            found += CheckWord(text.substr(at, end - at), code, chart, out);
            at = end + 1;
          }
        } else {
          found += CheckItemAgainstRules(text, code, chart, out);
        }
        if (by == CheckBy::kFirstLine) break;
      }
    }
  }
  // This stands before the day check adds to found, so a wrong day count alone does not bring the
  // disease message.
  if (found) out += " に適応病名がありません。";
  if (s.Days.RealDays > 31) {
    out += " 実日数に誤りがあります。";
    ++found;
  }
  if (CheckDiseaseDates(chart.header, chart.diseases) < 0) {
    out += "年月日に誤りがあります。 ";
    // A date error fails the receipt even when found is 0.
    return -1;
  }
  return found ? -1 : 0;
}
