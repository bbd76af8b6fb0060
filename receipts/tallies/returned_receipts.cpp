/*
 * Turns the typed fields of one returned receipt into a fixed-width tally line and appends such a
 * line to a file. MakeReturnEntry works in a fixed order: trim, write full-width numbers
 * half-width, look for missing fields, check the values, then fill the columns. AppendReturnLine
 * does no checking of its own, so it relies on that order having been gone through first.
 */
#include "receipts/tallies/returned_receipts.h"

#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/tallies/tally_file_read.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A number typed in full-width digits is written half-width.
void HalfWidthWhenDoubleByte(std::string& s) {
  // The first byte decides for the whole text: full-width digits behind a half-width one are not
  // converted and fail the digit checks later.
  if (s.empty() || !sjis::IsLeadByte(static_cast<unsigned char>(s[0]))) return;
  std::vector<char> out(s.size() + 1);
  ToHalfWidth(s.c_str(), out.data(), out.size(), false);
  s = out.data();
}

// True for an empty text, which lets the optional numbers stay blank; a field that must be there
// needs its own test.
bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The words of the last edit, when they are exactly four numbers of digits.
bool FourNumbers(const std::string& text, long (&values)[4], std::string (&words)[4]) {
  int n = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    if (n == 4) return false;
    words[n] = text.substr(i, end - i);
    // Nine digits at most, so the value fits a 32-bit long.
    if (words[n].empty() || words[n].size() > 9 || !AllDigits(words[n])) return false;
    values[n] = std::atol(words[n].c_str());
    ++n;
    i = end;
  }
  return n == 4;
}

// Text the tally reader takes: no control byte and nothing that is no
// Shift-JIS (an edit gives such bytes only from a paste).
bool IsTallyText(std::string_view text) {
  // Without the cast the bytes of a double-byte character could be negative as char and pass for
  // control bytes.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return FirstByteBeyondShiftJis(text) == std::string_view::npos;
}

std::string Refusal(const char* label) {
  return std::string(label) + " に誤りがあります。訂正してやり直して下さい。";
}

}  // namespace

ReturnEntry MakeReturnEntry(ReturnFields f) {
  ReturnEntry entry;
  for (std::string* s : {&f.chartNumber, &f.name, &f.insurerName, &f.insurerNumber, &f.benefit, &f.firstPayer,
                         &f.firstRecipient, &f.secondPayer, &f.secondRecipient, &f.numbers})
    *s = Trim(*s);
  if (f.chartNumber.empty()) return entry;
  for (std::string* s : {&f.insurerNumber, &f.benefit, &f.firstPayer, &f.firstRecipient, &f.secondPayer,
                         &f.secondRecipient, &f.numbers}) {
    HalfWidthWhenDoubleByte(*s);
    *s = Trim(*s);
  }

  long values[4] = {};
  std::string words[4];
  const bool four = FourNumbers(f.numbers, values, words);
  // Needed are chart number, name, benefit, the four numbers, and the insurer number or the first
  // payer. The chart number gives the 1, insurer and payer together count once, and bad numbers
  // take one off. With all filled this is 5 - 1 = 4; without the name, or without four good
  // numbers, it is 3 at most.
  int filled = 1 + !f.name.empty() + !f.insurerNumber.empty() + !f.benefit.empty() + !f.firstPayer.empty();
  if (!f.insurerNumber.empty() && !f.firstPayer.empty()) --filled;
  if (!four) --filled;
  if (f.category < 1 || f.category > 5) {
    entry.refusal = "チェック漏れがあります。";
    return entry;
  }
  if (filled != 4) {
    entry.refusal = "記入漏れがあります。";
    return entry;
  }

  // What the tally reader would stop at, or would read as something else.
  const char* wrong = nullptr;
  // The first check that fails names the field. The benefit has to be one digit, and 0, 7, 8 or 9,
  // since 1 to 6 are refused. A month such as "0613" fails because 613 % 100 is 13.
  if (f.chartNumber.size() > 7 || sjis::SafeCutLength(f.chartNumber, 7) != f.chartNumber.size() ||
      !IsTallyText(f.chartNumber))
    wrong = "ファイル番号";
  else if (!IsTallyText(f.name))
    wrong = "姓名";
  else if (!IsTallyText(f.insurerName))
    wrong = "保険者";
  else if (f.insurerNumber.size() > 8 || !AllDigits(f.insurerNumber))
    wrong = "保険者番号";
  else if (f.benefit.size() != 1 || !AllDigits(f.benefit) || (f.benefit[0] >= '1' && f.benefit[0] <= '6'))
    wrong = "給付割合";
  else if (f.firstPayer.size() > 8 || !AllDigits(f.firstPayer))
    wrong = "公費負担者番号";
  else if (f.firstRecipient.size() > 7 || !AllDigits(f.firstRecipient))
    wrong = "公費受給者番号";
  else if (f.secondPayer.size() > 8 || !AllDigits(f.secondPayer))
    wrong = "第２公費負担者番号";
  else if (f.secondRecipient.size() > 7 || !AllDigits(f.secondRecipient))
    wrong = "第２公費受給者番号";
  else if (words[0].size() != 4 || values[0] % 100 < 1 || values[0] % 100 > 12)
    wrong = "診療年月";
  else if (values[1] > 31)
    wrong = "日数";
  else if (values[2] > 99999)
    wrong = "点数";
  else if (values[3] > 99999)
    wrong = "一部負担";
  if (wrong) {
    entry.refusal = Refusal(wrong);
    return entry;
  }

  namespace c = tally_columns;
  std::string line(static_cast<size_t>(c::kLineWidth), ' ');
  char number[24];
  // Names longer than 18 bytes are cut, while numbers too wide were refused above. Once a column
  // fails, ok keeps the later ones from being written.
  bool ok = PutTallyColumn(line, c::kChartNumber, f.chartNumber) &&
            PutTallyColumn(line, c::kPatientName, sjis::Cut(f.name, 18));
  std::snprintf(number, sizeof number, "%d", f.category);
  ok = ok && PutTallyColumn(line, c::kCategory, number) &&
       PutTallyColumn(line, c::kInsurerName, sjis::Cut(f.insurerName, 18)) &&
       PutTallyColumn(line, c::kInsurerNumber, f.insurerNumber) && PutTallyColumn(line, c::kBenefit, f.benefit);
  // The leading zero is lost in the number and put back here: "0606" is read as 606 and written as
  // "0606".
  std::snprintf(number, sizeof number, "%04ld", values[0]);
  ok = ok && PutTallyColumn(line, c::kYearMonth, number);
  std::snprintf(number, sizeof number, "%ld", values[1]);
  ok = ok && PutTallyColumn(line, c::kRealDays, number);
  std::snprintf(number, sizeof number, "%ld", values[2]);
  ok = ok && PutTallyColumn(line, c::kPoints, number) && PutTallyColumn(line, c::kFirstPayer, f.firstPayer) &&
       PutTallyColumn(line, c::kFirstRecipient, f.firstRecipient);
  std::snprintf(number, sizeof number, "%ld", values[3]);
  ok = ok && PutTallyColumn(line, c::kPublicPoints, number) && PutTallyColumn(line, c::kSecondPayer, f.secondPayer) &&
       PutTallyColumn(line, c::kSecondRecipient, f.secondRecipient);
  if (ok) entry.line = line;
  return entry;
}

// A file not there yet skips the stripping; when the stripping fails, nothing is appended. An
// empty line would be written as a bare CR LF, so the caller has to hold back an entry without
// one.
bool AppendReturnLine(const std::string& file, const std::string& line) {
  // A file that ends in the end-of-file byte loses it first: a line after
  // it would never be read.
  if (files::FileExists(file) && !files::StripTrailingEofByte(file)) return false;
  return files::AppendToFile(file, line + "\r\n");
}
