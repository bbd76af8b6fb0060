/*
 * Turns the bytes of a page template into drawing sections and field descriptors, or into a fault
 * with its line number. ParsePageTemplate splits the text, finds the header line, then moves one
 * shared line index through the sections in their fixed order and hands the remaining lines to
 * ReadFields. ParseTemplateFields goes straight to that last step for callers that need no
 * drawing. The number and word readers work like scanf, so a missing number becomes 0 and is no
 * fault by itself.
 */
#include "core/page_template.h"

#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

using Lines = std::vector<std::string_view>;

// The lines of a text file, without their line ends. A 0x1A ends the text,
// as it ends a text file for every reader of the program.
Lines SplitLines(std::string_view text) {
  Lines lines;
  TableLines each(TableTextBody(text));
  for (std::string_view line; each.Next(line);) lines.push_back(line);
  return lines;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The number at pos as the C library reads one: blanks skipped, an optional
// sign, the digits (none: ok false). Values beyond int are held at its ends.
// pos is left after what was read.
int ReadNumber(std::string_view s, size_t& pos, bool& ok) {
  // Works on a copy of pos, which is written back only once digits were found; a failed read
  // leaves the caller's position where it was.
  size_t p = pos;
  while (p < s.size() && IsSpace(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) negative = s[p++] == '-';
  if (p >= s.size() || !IsDigit(s[p])) {
    ok = false;
    return 0;
  }
  long long v = 0;
  while (p < s.size() && IsDigit(s[p])) {
    // v stops growing once it has passed INT_MAX, so it is at most INT_MAX * 10 + 9 and cannot
    // overflow a long long, while the remaining digits are still consumed. 99999999999 stops at
    // 9999999999 and is returned as 2147483647.
    if (v <= INT_MAX) v = v * 10 + (s[p] - '0');
    ++p;
  }
  if (negative) v = -v;
  pos = p;
  ok = true;
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}

// A number where one may stand; 0 when none does.
int NumberAt(std::string_view s, size_t pos) {
  bool ok = false;
  return ReadNumber(s, pos, ok);
}

// Up to n numbers in a row, as "%d%d%d%d" reads them; the ones not there
// stay 0. Returns how many were read.
int ReadNumbers(std::string_view s, size_t& pos, int* out, int n) {
  for (int i = 0; i < n; ++i) {
    bool ok = false;
    int v = ReadNumber(s, pos, ok);
    if (!ok) return i;
    out[i] = v;
  }
  return n;
}

// The next blank-free word, as "%s" reads one.
std::string ReadWord(std::string_view s, size_t pos) {
  while (pos < s.size() && IsSpace(s[pos])) ++pos;
  size_t end = pos;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  return std::string(s.substr(pos, end - pos));
}

TemplateLine ReadLineRecord(std::string_view line) {
  // A short line is filled up with zeros: "10 20" gives 10, 20, 0, 0, and an empty line still
  // gives a record of four zeros.
  int v[4] = {0, 0, 0, 0};
  size_t pos = 0;
  ReadNumbers(line, pos, v, 4);
  return {v[0], v[1], v[2], v[3]};
}

FixedText ReadFixedText(std::string_view line) {
  int v[4] = {0, 0, 0, 0};
  size_t pos = 0;
  FixedText t;
  // The word is looked for only after all four numbers, because pos then stands right behind the
  // fourth. With fewer, the text stays empty and the numbers that were read are kept.
  if (ReadNumbers(line, pos, v, 4) == 4) t.text = ReadWord(line, pos);
  t.x = v[0], t.y = v[1], t.pitch = v[2], t.size = v[3];
  return t;
}

void ReadHeaderOptions(std::string_view line, PageTemplate& t) {
  bool firstC = true;
  for (size_t k = 0; k < line.size(); k = sjis::NextChar(line, k)) {
    unsigned char c = static_cast<unsigned char>(line[k]);
    // A double-byte character of the form's title is no option, whatever
    // its second byte looks like.
    if (sjis::CharLength(line, k) == 2) continue;
    switch (c) {
      case 'M': t.metric = true; break;
      case 'N': t.itemsOnly = true; break;
      // An H without a number sets the offset to 0, and of several H the last one holds. The scan
      // does not jump over the digits; they fall to the default case.
      case 'H': t.offsetH = NumberAt(line, k + 1); break;
      case 'V': t.offsetV = NumberAt(line, k + 1); break;
      case 'R': {
        // k + 1 is at most the line's length, so substr cannot throw; near the line's end it gives
        // fewer than seven bytes. The array has eight and is cleared first, which keeps a NUL
        // behind the code.
        std::string_view code = line.substr(k + 1, 7);
        std::memset(t.code, 0, sizeof t.code);
        std::memcpy(t.code, code.data(), code.size());
        break;
      }
      case 'C':
        if (firstC && k + 1 < line.size() && line[k + 1] == '(') {
          long long part[3] = {0, 0, 0};
          size_t p = k + 2;
          for (int n = 0; n < 3; ++n) {
            bool ok = false;
            part[n] = ReadNumber(line, p, ok);
            if (p < line.size() && line[p] == ',') ++p;
            else break;
          }
          // C(1,2,3) gives 3 * 10000 + 2 * 100 + 1 = 30201, and C(5) gives 5, since parts not
          // reached stay 0. The sum is made in long long because each part may be as large as
          // INT_MAX.
          t.colour = COLORREF(part[2] * 10000 + part[1] * 100 + part[0]);
        }
        // Set even when no "(" followed, so a C(...) that comes after a plain C is ignored.
        firstC = false;
        break;
      default: break;
    }
  }
}

bool Fail(TemplateError* error, TemplateFault fault, int line) {
  if (error) *error = {fault, line};
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One descriptor line. False when its number is outside what its type
// addresses.
bool ReadField(std::string_view line, TemplateFieldSet& set) {
  FieldDescriptor f;
  f.FieldCode = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
  f.FieldNumber = NumberAt(line, 1);
  int values[6] = {0, 0, 0, 0, 0, 0};
  // Each round leaves the word at token and goes to the start of the next one. The first round
  // starts at 1, just behind the type character, and so passes the rest of the number's word.
  size_t token = 1;
  bool allSix = true;
  for (int k = 0; k < 6; ++k) {
    size_t p = token;
    while (p < line.size() && !IsBlank(line[p])) ++p;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p >= line.size()) {
      allSix = false;
      break;
    }
    // "A12 0 100 200 5 B 1" gives number 12, pitch 0, Y 100, X 200, X2 5, X3 66 (the code of "B")
    // and option 1.
    values[k] = IsDigit(line[p]) || line[p] == '-' ? NumberAt(line, p) : static_cast<unsigned char>(line[p]);
    token = p;
  }
  f.FieldPitch = values[0], f.FieldY = values[1], f.FieldX = values[2];
  f.FieldX2 = values[3], f.FieldX3 = values[4], f.FieldOption = values[5];

  switch (f.FieldCode) {
    case '*':
    case '#': {
      // This test must come before the number is used as an index into the text tables below.
      if (f.FieldNumber < 0 || f.FieldNumber >= kTextTableSlots) return false;
      std::string text;
      // The text begins after the sixth value and keeps its inner blanks. A line with fewer values
      // stores an empty text, which also replaces one an earlier line gave the same slot.
      if (allSix) {
        size_t p = token;
        while (p < line.size() && !IsBlank(line[p])) ++p;
        while (p < line.size() && IsBlank(line[p])) ++p;
        text = std::string(line.substr(p));
      }
      (f.FieldCode == '*' ? set.starTexts : set.hashTexts)[f.FieldNumber] = text;
      break;
    }
    case '@':
      if (f.FieldNumber < 1 || f.FieldNumber > kMaxPageItems) return false;
      // The range check keeps the slot within 0 to 499: "@1" gives 499, "@500" gives 0.
      set.presets.push_back({kMaxPageItems - f.FieldNumber, f.FieldPitch, f.FieldY, f.FieldX});
      break;
    case 'r':
      if (f.FieldNumber == 0 && f.FieldOption == 1) set.rFlag = true;
      break;
    default: break;
  }
  // Lines of the "*", "#" and "@" types are kept here too, besides what they stored above, so
  // fields has one entry for each accepted line.
  set.fields.push_back(f);
  return true;
}

// The descriptor lines from index first on.
bool ReadFields(const Lines& lines, size_t first, TemplateFieldSet& set, TemplateError* error) {
  // Cleared first, so that nothing of an earlier template survives. After a fault further down,
  // the set holds the lines before the bad one.
  set = TemplateFieldSet();
  if (lines.size() > first && lines.size() - first > size_t(kMaxTemplateFields))
    return Fail(error, TemplateFault::TooManyFields, int(first + kMaxTemplateFields + 1));
  for (size_t i = first; i < lines.size(); ++i) {
    if (lines[i].size() > size_t(kFieldLineMax)) return Fail(error, TemplateFault::LineTooLong, int(i + 1));
    if (!ReadField(lines[i], set)) return Fail(error, TemplateFault::NumberOutOfRange, int(i + 1));
  }
  return true;
}

}  // namespace

bool ParsePageTemplate(std::string_view text, PageTemplate& out, TemplateFieldSet& fields, TemplateError* error) {
  // out is cleared at once, but fields is not touched until ReadFields, so after an earlier fault
  // it still holds what the caller passed in.
  out = PageTemplate();
  Lines lines = SplitLines(text);
  size_t i = 0;
  auto tooLong = [&](size_t at) { return lines[at].size() > size_t(kTemplateLineMax); };
  for (; i < lines.size(); ++i) {
    if (tooLong(i)) return Fail(error, TemplateFault::LineTooLong, int(i + 1));
    if (lines[i].find('"') != std::string_view::npos) break;
  }
  if (i >= lines.size()) return Fail(error, TemplateFault::MissingMarker, 0);
  ReadHeaderOptions(lines[i++], out);

  // Reads the lines of one section up to its marker line (which is passed);
  // the marker found in *marker.
  auto section = [&](const char* markers, char* marker, auto&& take) {
    // i belongs to the whole parse: each call goes on where the previous section ended, so the
    // calls must follow the order of the file.
    for (; i < lines.size(); ++i) {
      if (tooLong(i)) return Fail(error, TemplateFault::LineTooLong, int(i + 1));
      std::string_view line = lines[i];
      if (!line.empty() && std::strchr(markers, line[0])) {
        if (marker) *marker = line[0];
        ++i;
        return true;
      }
      take(line);
    }
    return Fail(error, TemplateFault::MissingMarker, 0);
  };
  // The returned lambda refers to the vector passed in, so the records go straight into out.
  auto into = [](std::vector<TemplateLine>& v) { return [&v](std::string_view l) { v.push_back(ReadLineRecord(l)); }; };
  char dottedEnd = 0;
  // The || chain runs from left to right and stops at the first section that fails, whose fault is
  // then the one reported.
  if (!section("!", nullptr, into(out.thinLines)) || !section("#", nullptr, into(out.mediumLines)) ||
      !section("$", nullptr, into(out.thickLines)) || !section("%?", &dottedEnd, into(out.dottedLines)))
    return false;
  // A "%" has already ended the dotted lines and leaves hatchedRects empty; reading on for another
  // "%" would swallow the fixed texts.
  if (dottedEnd == '?' && !section("%", nullptr, into(out.hatchedRects))) return false;
  if (!section("&", nullptr, [&](std::string_view l) { out.fixedTexts.push_back(ReadFixedText(l)); })) return false;
  return ReadFields(lines, i, fields, error);
}

bool ParseTemplateFields(std::string_view text, TemplateFieldSet& out, TemplateError* error) {
  Lines lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size() && !(lines[i].size() > 0 && lines[i][0] == '&')) ++i;
  // Unlike in ParsePageTemplate, a missing "&" line is a success here, with an empty set.
  if (i >= lines.size()) {
    out = TemplateFieldSet();
    return true;
  }
  return ReadFields(lines, i + 1, out, error);
}

std::string TemplateErrorMessage(const char* path, const TemplateError& error) {
  std::string message = "tmp ファイルに異常があります。";
  char detail[256];
  switch (error.fault) {
    case TemplateFault::LineTooLong:
      std::snprintf(detail, sizeof detail, "\n%s の %d 行目が長すぎます。", path ? path : "", error.line);
      message += detail;
      break;
    case TemplateFault::NumberOutOfRange:
      std::snprintf(detail, sizeof detail, "\n%s の %d 行目の番号が範囲外です。", path ? path : "", error.line);
      message += detail;
      break;
    // The other faults get the general sentence alone, even TooManyFields, which does carry a line
    // number.
    default: break;
  }
  return message;
}
