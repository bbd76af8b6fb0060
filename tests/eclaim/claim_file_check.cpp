/*
 * Checks the raw bytes of a claim file and returns the first fault found as text, or an empty
 * string when there is none. Whole-file checks on the bytes come first, then the split into lines,
 * then each line is matched by its two-letter tag against a fixed table of field counts and field
 * kinds. The order matters: later steps index into lines and fields without repeating what earlier
 * ones have established. Nothing is kept between calls except the constant table.
 */
#include "tests/eclaim/claim_file_check.h"

#include "platform/sjis.h"

#include <map>
#include <set>
#include <vector>

namespace {

// The tag itself is field 1, so it counts towards the total and the first value after it is field
// 2.
struct RecordRule {
  size_t fields;
  std::set<int> numeric;   // field numbers from 1: digits only (or empty)
  std::set<int> decimal;   // digits with at most one "."
};

// Takes its set by value and adds both ends and all between: Range(14, 44, {2, 4}) holds 2, 4 and
// 14 to 44.
std::set<int> Range(int from, int to, std::set<int> more = {}) {
  for (int i = from; i <= to; ++i) more.insert(i);
  return more;
}

const std::map<std::string, RecordRule>& Rules() {
  static const std::map<std::string, RecordRule> rules = {
      {"IR", {10, {2, 3, 4, 5, 8, 9}, {}}},
      {"RE", {38, {2, 3, 4, 6, 7, 8, 12, 17}, {}}},
      {"HO", {15, {2, 5, 6, 12}, {}}},
      {"KO", {12, {2, 3, 5, 6, 7}, {}}},
      {"SN", {9, {2, 3}, {}}},
      {"SY", {8, {2, 3, 4, 5, 7}, {}}},
      {"SI", {44, Range(14, 44, {2, 4, 5, 6, 7, 8, 10, 12}), {}}},
      {"IY", {44, Range(14, 44, {2, 4, 6, 7, 8, 10, 12}), {5}}},
      {"TO", {48, Range(18, 48, {2, 4, 6, 7, 8, 12, 14, 16}), {5, 9}}},
      {"CO", {5, {2, 4}, {}}},
      {"GO", {4, {2, 3, 4}, {}}},
  };
  return rules;
}

// Keeps empty fields, also after a final comma, since the field count depends on them: "GO,1,,"
// gives four. A line without a comma comes back as one field, so the result is never empty and
// element 0 can be read.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// An empty field passes, because the loop finds nothing to reject; blanks and signs do not.
bool Digits(const std::string& f) {
  for (char c : f)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Decimal(const std::string& f) {
  int dots = 0;
  for (char c : f) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  // Empty passes, and so does "1.5"; "1.5.1", ".5" and "5." fail.
  return dots <= 1 && (f.empty() || (f.front() != '.' && f.back() != '.'));
}

// The first byte that is no part of a Shift-JIS text, or npos.
size_t BadShiftJis(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A pair is stepped over whole, because a trail byte may have a value, such as 0x80, that
    // would be refused as a single byte.
    if (sjis::IsLeadByte(c)) {
      if (i + 1 >= text.size() || !sjis::IsTrailByte(static_cast<unsigned char>(text[i + 1]))) return i;
      ++i;
      continue;
    }
    if (c == 0x80 || c == 0xA0 || c >= 0xFD) return i;
    if (c < 0x20 && c != '\r' && c != '\n') return i;
    if (c == 0x7F) return i;
  }
  return std::string::npos;
}

}  // namespace

std::string CheckClaimFile(const std::string& bytes, ClaimFileKind kind) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.find('\x1A') != std::string::npos) return "the file holds an end-of-file byte";
  const size_t bad = BadShiftJis(bytes);
  if (bad != std::string::npos) return "byte " + std::to_string(bad) + " is no Shift-JIS text";
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return "the last line has no CR LF";

  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t lf = bytes.find('\n', start);
    // The test for lf == start comes before the read of bytes[lf - 1], which would otherwise reach
    // before the text when the file begins with LF.
    if (lf == std::string::npos || lf == start || bytes[lf - 1] != '\r')
      return "line " + std::to_string(lines.size() + 1) + " does not end with CR LF";
    const std::string line = bytes.substr(start, lf - 1 - start);
    if (line.find('\r') != std::string::npos) return "line " + std::to_string(lines.size() + 1) + " holds a lone CR";
    lines.push_back(line);
    start = lf + 1;
  }

  int records = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    const std::string& line = lines[n];
    const std::string tag = line.substr(0, 2);
    auto rule = Rules().find(tag);
    // The length is tested before line[2] is read. An empty line also ends up here, as its tag is
    // in no rule.
    if (rule == Rules().end() || line.size() < 3 || line[2] != ',') {
      static const std::string kNote = " はありません。";
      if (kind == ClaimFileKind::kErrorCopy && line.size() >= kNote.size() &&
          line.compare(line.size() - kNote.size(), kNote.size(), kNote) == 0)
        continue;
      return where + "no record: " + line;
    }
    // Only records are counted, so in an error copy a note may stand even before IR.
    ++records;
    if (records == 1 && tag != "IR") return where + "the file does not begin with IR";
    if (records > 1 && tag == "IR") return where + "a second IR";
    const std::vector<std::string> fields = Split(line);
    if (fields.size() != rule->second.fields)
      return where + tag + " has " + std::to_string(fields.size()) + " fields, not " +
             std::to_string(rule->second.fields);
    for (size_t f = 0; f < fields.size(); ++f) {
      const int number = static_cast<int>(f) + 1;
      if (rule->second.numeric.count(number) && !Digits(fields[f]))
        return where + tag + " field " + std::to_string(number) + " is not digits only: \"" + fields[f] + "\"";
      if (rule->second.decimal.count(number) && !Decimal(fields[f]))
        return where + tag + " field " + std::to_string(number) + " is no decimal number: \"" + fields[f] + "\"";
    }
    // The digit check above accepts any length, empty included, so the length of this field needs
    // its own test.
    if (tag == "IR" && fields[4].size() != 7)
      return where + "IR field 5 is no institution code of 7 digits: \"" + fields[4] + "\"";
    if (tag == "GO" && n + 1 != lines.size()) return where + "GO is not the last line";
  }
  // With the GO test in the loop, this makes GO both present and last; a note after it fails too,
  // even in an error copy.
  if (records == 0 || Split(lines.back())[0] != "GO") return "the file does not end with GO";
  return "";
}
