// The comment lines of a group ("*" lines of the record) as comment records:
// a comment whose phrase comment.yak knows is written under the phrase's
// code, with the value that followed the phrase; any other comment stays
// free text under 810000001. The writers that call this differ in small
// ways (how a phrase is matched, what a bare phrase writes, how a value is
// converted), each kept in one row of rules below.
#include "core/settings.h"
#include "core/text_convert.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "eclaim/section_comments_yak.h"
#include "eclaim/section_drugs_comments.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kFreeText[] = "810000001";
// The code whose value is a percentage written with three digits at least.
constexpr char kPercentCode[] = "842100044";

// How one caller's comments are matched and written.
struct CommentRules {
  size_t limit;
  enum Match { kPhraseEqualsKey, kKeyInPhrase } match;
  bool freeCodeNotFound;  // a phrase coded 810000001 counts as not found
  enum Bare { kCodeOnly, kCodeAndComment, kFreeTextWhenFreeCode } bare;
  enum Value { kFullWidth, kPercent, kDate, kShortDate } value;
  bool stopAtEmpty;  // the comments end at the first empty one
};

CommentRules RulesOf(CommentVariant variant) {
  using R = CommentRules;
  switch (variant) {
    case CommentVariant::A: return {6, R::kPhraseEqualsKey, false, R::kCodeOnly, R::kPercent, false};
    case CommentVariant::B: return {6, R::kKeyInPhrase, false, R::kCodeAndComment, R::kFullWidth, false};
    case CommentVariant::C: return {3, R::kKeyInPhrase, false, R::kCodeOnly, R::kDate, true};
    case CommentVariant::D: return {6, R::kKeyInPhrase, true, R::kCodeOnly, R::kShortDate, true};
    case CommentVariant::E: break;
  }
  return {6, R::kKeyInPhrase, false, R::kCodeOnly, R::kFullWidth, true};
}

// One line of comment.yak: the phrase before its first comma and the code
// after it.
struct CannedLine {
  std::string phrase;
  std::string code;
};

std::string TrimBlanks(std::string_view text) {
  size_t from = 0, to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\r')) --to;
  return std::string(text.substr(from, to - from));
}

// A comment code is nine digits: the payer's reader refuses anything else in
// the field.
bool IsCommentCode(const std::string& text) {
  if (text.size() != 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The coded lines of comment.yak. A line without a comma, or whose code is
// not nine digits, has no code to write and never matches; a final 0x1A ends
// the file. False when the file cannot be read.
bool ReadCannedLines(std::vector<CannedLine>& out) {
  std::string bytes;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "comment.yak", bytes)) return false;
  const size_t eof = bytes.find('\x1A');
  if (eof != std::string::npos) bytes.resize(eof);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const size_t comma = sjis::FindChar(line, ',');
    if (comma == std::string_view::npos) continue;
    std::string code = TrimBlanks(line.substr(comma + 1));
    code.resize(std::min(code.size(), code.find_first_of(" \t")));  // a note after the code is no part of it
    CannedLine canned{std::string(line.substr(0, comma)), code};
    if (IsCommentCode(canned.code)) out.push_back(std::move(canned));
  }
  return true;
}

// The position of part in text on a character boundary, or npos.
size_t FindText(std::string_view text, std::string_view part, size_t from = 0) {
  if (part.empty()) return std::string_view::npos;
  for (size_t at = from; at + part.size() <= text.size(); at = sjis::NextChar(text, at))
    if (text.compare(at, part.size(), part) == 0) return at;
  return std::string_view::npos;
}

// The key is what matches a phrase; a comment with a key alone is a bare
// phrase. The phrase is compared, never the code: a key of digits would
// otherwise find a code.
const CannedLine* FindPhrase(const std::vector<CannedLine>& lines, const std::string& key, const CommentRules& rules) {
  // A phrase that is the key itself comes before the first that holds it
  // ("自費" is not "自費から").
  if (rules.match == CommentRules::kKeyInPhrase) {
    for (const CannedLine& line : lines)
      if (line.phrase == key && !(rules.freeCodeNotFound && line.code == kFreeText)) return &line;
  }
  for (const CannedLine& line : lines) {
    bool match = false;
    if (rules.match == CommentRules::kPhraseEqualsKey) {
      match = line.phrase.compare(0, sjis::FindChar(line.phrase, ' '), key) == 0;
    } else {
      match = FindText(line.phrase, key) != std::string_view::npos;
    }
    if (!match) continue;
    if (rules.freeCodeNotFound && line.code == kFreeText) continue;
    return &line;
  }
  return nullptr;
}

// "95%" or "95％" is written as 095: the code takes three digits.
std::string PercentValue(std::string value) {
  size_t cut = FindText(value, "％");
  const size_t half = sjis::FindChar(value, '%');
  if (half < cut) cut = half;
  if (cut != std::string::npos) value.resize(cut);
  if (!value.empty() && value[0] >= '0' && value[0] <= '9' && value.size() <= 2) value.insert(0, "0");
  return value;
}

std::string Head(const ClaimWriter& w, const std::string& code) {
  char head[32];
  std::snprintf(head, sizeof head, "CO,,%c,", w.BurdenClass);
  return head + code + ",";
}

void WriteRecords(ClaimWriter& w, const CommentRules& rules, const std::vector<std::string>& comments) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < comments.size() && i < rules.limit; ++i) {
    std::string text = TrimBlanks(comments[i]);
    if (text.empty()) {
      if (rules.stopAtEmpty) break;
      continue;
    }
    texts.push_back(std::move(text));
  }
  if (texts.empty()) return;
  std::vector<CannedLine> lines;
  if (!ReadCannedLines(lines)) {
    (void)w.Engine().Host().Tell("comment.yak が開けません", nullptr, MB_OK);
    return;
  }
  for (const std::string& text : texts) {
    const size_t blank = sjis::FindChar(text, ' ');
    const std::string key = text.substr(0, blank);
    const std::string value = blank == std::string::npos ? std::string() : TrimBlanks(text.substr(blank));
    const CannedLine* found = FindPhrase(lines, key, rules);
    if (!found) {
      w.ClaimLineTable.push_back(Head(w, kFreeText) + FullWidthField(text));
      continue;
    }
    if (value.empty()) {
      if (rules.bare == CommentRules::kCodeAndComment)
        w.ClaimLineTable.push_back(Head(w, found->code) + FullWidthField(text));
      else if (rules.bare == CommentRules::kFreeTextWhenFreeCode && found->code == kFreeText)
        w.ClaimLineTable.push_back(Head(w, kFreeText) + FullWidthField(text));
      else
        w.ClaimLineTable.push_back(Head(w, found->code));
      continue;
    }
    std::string written;
    switch (rules.value) {
      case CommentRules::kFullWidth: written = FullWidthField(value); break;
      case CommentRules::kPercent:
        written = FullWidthField(found->code == kPercentCode ? PercentValue(value) : value);
        break;
      case CommentRules::kDate:
      case CommentRules::kShortDate: {
        std::string digits;
        const CommentDate date = CommentValueDate(value, rules.value == CommentRules::kShortDate, digits);
        if (date == CommentDate::kNoRecord) continue;
        written = date == CommentDate::kDate ? digits : FieldText(value);
        break;
      }
    }
    w.ClaimLineTable.push_back(Head(w, found->code) + written);
  }
}

}  // namespace

CommentDate CommentValueDate(const std::string& value, bool shortRest, std::string& digits) {
  digits.clear();
  std::string date;
  size_t at = 0;
  for (const char* mark : {"年", "月", "日"}) {
    const std::string_view rest = std::string_view(value).substr(at);
    if (shortRest && rest.size() >= 13) continue;
    if (FindText(rest, mark) == std::string_view::npos) continue;
    size_t digit = at;
    while (digit < value.size() && (value[digit] < '0' || value[digit] > '9')) ++digit;
    if (digit == value.size()) continue;  // a mark without a number: no part of a date
    size_t end = digit;
    const long number = ReadDigits(value, end);
    char part[16];
    std::snprintf(part, sizeof part, "%02ld", number);
    date += part;
    at = end;
    if (at == value.size()) return CommentDate::kNoRecord;
  }
  if (date.empty()) return CommentDate::kNotADate;
  digits = FullWidthField(date);
  return CommentDate::kDate;
}

void WriteGroupComments(ClaimWriter& writer, CommentVariant variant, const std::vector<std::string>& comments) {
  WriteRecords(writer, RulesOf(variant), comments);
}

void WriteDrugComments(ClaimWriter& writer, const std::vector<std::string>& comments, size_t limit) {
  const CommentRules rules{limit, CommentRules::kKeyInPhrase, false, CommentRules::kFreeTextWhenFreeCode,
                           CommentRules::kFullWidth, false};
  WriteRecords(writer, rules, comments);
}
