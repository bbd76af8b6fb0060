/*
 * Converts between the fixed-column lines of a tally file and TallyRows, and reads bunrui.f into
 * titles and order numbers. ReadTallyText drives the reading: it cuts the bytes into lines, has
 * ParseTallyLine check and fill one row at a time, then completes, deduplicates and folds that row
 * before it takes the next line. FormatTallyLine goes the other way through PutTallyColumn. Text
 * is cut by byte position, so both directions refuse a column that ends in half a double-byte
 * character. The first faulty line ends a reading, and the rows already taken stay with the
 * caller.
 */
#include "receipts/tallies/tally_file_read.h"

#include "core/table_file.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using tally_columns::Field;

// The line must reach at least to the start of the column, since substr throws beyond the end;
// ParseTallyLine checks the length before the first call.
std::string_view Column(std::string_view line, Field f) {
  return line.substr(static_cast<size_t>(f.at), static_cast<size_t>(f.width));
}

// A text column without its blanks; false when it ends in half a
// double-byte character (the rest of it would be read as the next column).
template <size_t N>
bool ReadText(std::string_view line, Field f, char (&out)[N]) {
  static_assert(N > 0);
  std::string_view text = Column(line, f);
  if (sjis::SafeCutLength(text, text.size()) != text.size()) return false;
  size_t n = 0;
  // Blanks inside the text go as well as the padding. The array needs the column's width plus one
  // byte, or the text would be cut here without a failure.
  for (char c : text)
    if (c != ' ' && n + 1 < N) out[n++] = c;
  out[n] = '\0';
  return true;
}

// A number column: blanks, then an optional minus and digits; all blanks
// read as 0.
bool ReadNumber(std::string_view line, Field f, int& out) {
  std::string_view text = Column(line, f);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  long value = 0;
  bool digits = false;
  // For "  -12 " the loop above stops at the minus, this one collects 12 and ends at the blank,
  // and out becomes -12. A second number after that blank fails the check below.
  for (; i < text.size() && text[i] != ' '; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    digits = true;
  }
  // Blanks may follow a number (a hand-written line) but nothing else.
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return false;
  // A minus alone is refused, although a column of blanks counts as 0.
  if (negative && !digits) return false;
  out = static_cast<int>(negative ? -value : value);
  return true;
}

// The chart number less a leading "#", as duplicates are compared.
std::string_view WithoutHash(const char* chart) {
  // Only one "#" is removed, so "#123" and "123" compare equal but "##123" does not.
  std::string_view s(chart);
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  return s;
}

bool PutText(std::string& line, Field f, std::string_view text) { return PutTallyColumn(line, f, text); }

// With leadingZeros the number is filled to the column's width, so 805 in four columns is written
// 0805; otherwise the blanks already in the line stay in front of it.
bool PutNumber(std::string& line, Field f, long value, bool leadingZeros = false) {
  char text[24];
  if (leadingZeros)
    std::snprintf(text, sizeof text, "%0*ld", f.width, value);
  else
    std::snprintf(text, sizeof text, "%ld", value);
  return PutText(line, f, text);
}

}  // namespace

bool PutTallyColumn(std::string& line, Field f, std::string_view text) {
  if (line.size() < static_cast<size_t>(f.at + f.width)) return false;
  if (text.size() > static_cast<size_t>(f.width)) return false;
  if (sjis::SafeCutLength(text, text.size()) != text.size()) return false;
  // The start is counted back from the column's end: a text of 5 bytes in a column at 10 of width
  // 7 goes to 12 and leaves 10 and 11 as they were. Sizes are equal, so the line keeps its length.
  line.replace(static_cast<size_t>(f.at + f.width) - text.size(), text.size(), text);
  return true;
}

ReceiptRow ToReceiptRow(const TallyRow& row) {
  ReceiptRow r{};
  r.categoryDigit = static_cast<char>('0' + row.categoryDigit);
  r.insurerNumber = row.insurerNumber;
  // The destination's size sets the length of the copy, so the payer arrays of TallyRow must never
  // be smaller than those of ReceiptRow.
  std::memcpy(r.firstPayerNumber, row.firstPayer, sizeof r.firstPayerNumber);
  std::memcpy(r.secondPayerNumber, row.secondPayer, sizeof r.secondPayerNumber);
  return r;
}

std::string FormatTallyLine(const TallyRow& row) {
  namespace c = tally_columns;
  std::string line(static_cast<size_t>(c::kLineWidth), ' ');
  // The chain stops at the first value that does not fit, and the partly written line is then
  // dropped for an empty string. Callers must test for empty before writing.
  bool ok = PutText(line, c::kChartNumber, row.chartNumber) && PutText(line, c::kPatientName, row.patientName) &&
            row.categoryDigit >= 0 && row.categoryDigit <= 9 &&
            PutNumber(line, c::kCategory, row.categoryDigit) && PutText(line, c::kInsurerName, row.insurerName) &&
            PutNumber(line, c::kInsurerNumber, row.insurerNumber) && PutNumber(line, c::kBenefit, row.benefitDigit) &&
            row.treatmentYearMonth >= 0 && PutNumber(line, c::kYearMonth, row.treatmentYearMonth, true) &&
            PutNumber(line, c::kRealDays, row.realDays) && PutNumber(line, c::kPoints, row.points) &&
            PutText(line, c::kFirstPayer, row.firstPayer) && PutText(line, c::kFirstRecipient, row.firstRecipient) &&
            PutNumber(line, c::kPublicPoints, row.publicPoints) && PutText(line, c::kSecondPayer, row.secondPayer) &&
            PutText(line, c::kSecondRecipient, row.secondRecipient);
  return ok ? line : std::string();
}

bool ParseTallyLine(std::string_view line, TallyRow& row) {
  namespace c = tally_columns;
  if (line.size() != static_cast<size_t>(c::kLineWidth)) return false;
  // The cast matters: where char is signed, the bytes of double-byte characters are negative and
  // would all count as control bytes.
  for (char ch : line)
    if (static_cast<unsigned char>(ch) < 0x20) return false;
  // A name the receipts never wrote: it would be printed in every tally as
  // question marks.
  if (FirstByteBeyondShiftJis(line) != std::string_view::npos) return false;
  if (!ReadText(line, c::kChartNumber, row.chartNumber) || !ReadText(line, c::kPatientName, row.patientName))
    return false;
  // Read as a character and not through ReadNumber, so a blank category is a fault instead of a 0.
  const char category = line[static_cast<size_t>(c::kCategory.at)];
  if (category < '0' || category > '9') return false;
  row.categoryDigit = static_cast<signed char>(category - '0');
  if (!ReadText(line, c::kInsurerName, row.insurerName)) return false;
  if (!ReadNumber(line, c::kInsurerNumber, row.insurerNumber)) return false;
  if (!ReadNumber(line, c::kBenefit, row.benefitDigit)) return false;
  if (row.benefitDigit >= 1 && row.benefitDigit <= 6) return false;
  if (!ReadNumber(line, c::kYearMonth, row.treatmentYearMonth) || !ReadNumber(line, c::kRealDays, row.realDays) ||
      !ReadNumber(line, c::kPoints, row.points))
    return false;
  if (!ReadText(line, c::kFirstPayer, row.firstPayer) || !ReadText(line, c::kFirstRecipient, row.firstRecipient))
    return false;
  if (!ReadNumber(line, c::kPublicPoints, row.publicPoints)) return false;
  return ReadText(line, c::kSecondPayer, row.secondPayer) && ReadText(line, c::kSecondRecipient, row.secondRecipient);
}

std::string TallyLineChartNumber(std::string_view line) {
  std::string chart;
  std::string_view head = line.substr(0, static_cast<size_t>(tally_columns::kChartNumber.width));
  // Clipping before the copy keeps half a character out of the message. The line may be short or
  // damaged here, because this also names lines that ParseTallyLine refused.
  head = head.substr(0, sjis::SafeCutLength(head, head.size()));
  for (char c : head)
    if (c != ' ' && static_cast<unsigned char>(c) >= 0x20) chart += c;
  return chart;
}

void FoldInsurer(TallyRow& row, const TallyFolding& folding) {
  if (folding.kokuho / 1000 < 4 || folding.ken == 13) return;
  const long f = folding.foldedInsurer;
  if (f < 100000 || f > 479999) return;
  const long d = f % 10000 / 1000;
  // The prefecture comes from ken and only the third digit from the folded number. With ken 27 and
  // f 273456, d is 3 and own is 273: insurer 273999 becomes 273456, and retiree number 67273999,
  // whose group is 67273, becomes 67273456.
  const long own = folding.ken * 10L + d;
  const long group = row.insurerNumber / 1000;
  if (group == own)
    row.insurerNumber = static_cast<int>(f);
  else if (group == 67000 + own)
    row.insurerNumber = static_cast<int>(f + 67000000);
}

void DropDuplicate(std::vector<TallyRow>& rows) {
  if (rows.size() < 2) return;
  const TallyRow& last = rows.back();
  const std::string_view chart = WithoutHash(last.chartNumber);
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (WithoutHash(rows[i].chartNumber) == chart && rows[i].treatmentYearMonth == last.treatmentYearMonth) {
      // The erase invalidates last and chart, so the function must return at once. One removal is
      // enough as long as it runs after every added row, since then at most one earlier match can
      // exist.
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

TallyReadResult ReadTallyText(std::string_view text, const TallyFolding& folding, const RecipientLookup& lookup,
                              std::vector<TallyRow>& rows) {
  rows.clear();
  TallyReadResult result;
  if (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    // Empty lines are counted too, so a fault's number is the line's place in the file.
    ++lineNumber;
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      // What follows the last line end: blanks left by an editor end the
      // file; anything else is a line cut short.
      if (line.find_first_not_of(" \r\t") == std::string_view::npos) break;
      result.fault = true;
      result.faultChart = TallyLineChartNumber(line);
      result.faultLine = lineNumber;
      return result;
    }
    // Moved on before the empty-line test, whose continue would otherwise find the same line again
    // forever.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // A fresh row for each line, so nothing of the line before can remain in it.
    TallyRow row;
    if (!ParseTallyLine(line, row)) {
      result.fault = true;
      result.faultChart = TallyLineChartNumber(line);
      result.faultLine = lineNumber;
      return result;
    }
    // A recipient of blanks or zeros counts as missing, and an empty lookup function skips the
    // completion.
    if (std::atol(row.firstPayer) > 0 && std::atol(row.firstRecipient) == 0 && lookup) {
      // The lookup writes to its own buffer, so a failed one cannot damage the row.
      char recipient[sizeof row.firstRecipient] = {};
      if (lookup(row.chartNumber, recipient, sizeof recipient)) std::memcpy(row.firstRecipient, recipient, sizeof recipient);
    }
    rows.push_back(row);
    DropDuplicate(rows);
    // The row just read is still the last one, because DropDuplicate removes only earlier rows.
    // Folding may follow it since duplicates are compared without the insurer.
    FoldInsurer(rows.back(), folding);
  }
  return result;
}

void ReadClassificationText(std::string_view text, ClassificationFile& out) {
  out = ClassificationFile();
  TableLines lines(TableTextBody(text));
  std::string_view line;
  int index = 0;
  bool titles = true;
  int orders = 0;
  while (lines.Next(line)) {
    // Only the first "*" line divides the file; a later one is read as an order number, gives 0
    // and so ends the list.
    if (titles && !line.empty() && line.front() == '*') {
      titles = false;
      continue;
    }
    if (titles) {
      if (index < kClassificationTitles) {
        const TableLineCut cut = CutTableLine(line, kClassificationWidth);
        char* title = out.titles[index];
        std::memcpy(title, line.data(), cut.length);
        title[cut.length] = '\0';
        // The first blank after the first character ends a title, but one
        // right after it (a digit and a title) stays; a lone character
        // gains one.
        if (cut.blank > 1) title[cut.blank] = '\0';
        if (cut.length == 1) title[1] = ' ', title[2] = '\0';
      }
      // Empty lines and those past the last title slot advance the index too: a title is found by
      // its line's position, so a line inserted in the file shifts all titles after it.
      ++index;
      continue;
    }
    // The division drops the last digit, 1234 giving 123. The copy into a string supplies the NUL
    // that atol needs and a string_view lacks.
    if (orders < kOrderNumberCount) out.orderNumbers[orders++] = static_cast<int>(std::atol(std::string(line).c_str()) / 10);
  }
  out.foldedInsurerNumber = std::atol(out.titles[1]);
  out.foldedInsurer = static_cast<int>(out.foldedInsurerNumber / 10);
}
