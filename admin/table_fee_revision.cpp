/*
 * Compares the rows of an item table with the master by claim code and writes the outcome as text
 * files. BodyLines splits the table, CodeOf takes a row's code and FindCode looks it up;
 * CodeCheckLines and FeeRevisionLines build lines from that without touching files or windows.
 * RunCodeCheck and RunFeeRevision surround them with the question, the reading and the writing,
 * and return an empty list whenever a step fails or is cancelled. The first table line is a header
 * throughout: its first word names the output files.
 */
#include "admin/table_fee_revision.h"

#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The width of a full revised row: 30 columns of name, 10 of unit and value, a blank and the
// nine-digit code.
constexpr size_t kRevisedWidth = 50;
constexpr int kTableNameLength = 31;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The code from column 41 of a line longer than 41 characters, else 0.
long CodeOf(std::string_view line) {
  // 0 stands for "no code" to the callers, so a code made only of zeros is treated as none.
  if (line.size() <= ItemRecord::kClaimCodeColumn || !IsDigitChar(line[ItemRecord::kClaimCodeColumn])) return 0;
  size_t at = ItemRecord::kClaimCodeColumn;
  return ReadDigits(line, at);
}

// The first of several items with the same code wins. The pointer leads into master and is valid
// only while that vector is unchanged.
const MasterItem* FindCode(const std::vector<MasterItem>& master, long code) {
  for (const MasterItem& item : master)
    if (item.code == code) return &item;
  return nullptr;
}

std::string Columns(std::string_view line, size_t from, size_t to) {
  // from is held to the line's length because substr throws beyond it. A short line is filled with
  // blanks, so the result is always exactly to - from bytes.
  std::string out(line.substr(std::min(from, line.size()), to - from));
  out.resize(to - from, ' ');
  return out;
}

// The value at the end of columns 30 to 39 (the unit stands in front of it).
std::string OldValue(std::string_view line) {
  std::string field = Columns(line, ItemRecord::kNameEnd, ItemRecord::kValueEnd);
  size_t end = field.find_last_not_of(' ');
  if (end == std::string::npos) return "";
  // Takes the last word of the field: a unit, blanks and "120" give "120". With no blank in front
  // of it the word starts at the field's first column.
  size_t start = field.find_last_of(' ', end);
  return field.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

std::string UnitOf(std::string_view line, const std::string& oldValue) {
  std::string field = Columns(line, ItemRecord::kNameEnd, ItemRecord::kValueEnd);
  size_t end = field.find(' ');
  std::string unit = field.substr(0, end);
  // A field with only a value at its first column would give that value as its unit, so equality
  // with the old value means there is no unit. A field that begins with a blank gives an empty
  // unit.
  return unit == oldValue ? "" : unit;
}

std::vector<std::string> BodyLines(std::string_view text) {
  std::vector<std::string> lines;
  TableLines reader(TableTextBody(text));
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

std::string FirstWord(std::string_view row) { return std::string(row.substr(0, row.find(' '))); }

bool WriteLines(TWindow* owner, const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  if (files::ReplaceFile(name, text)) return true;
  std::string message = name + " が開けません。";
  MessageBox(owner, message.c_str(), "", MB_OK);
  return false;
}

}  // namespace

std::vector<std::string> CodeCheckLines(std::string_view table, const std::vector<MasterItem>& master) {
  std::vector<std::string> out;
  std::vector<std::string> lines = BodyLines(table);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      // Only the first word of the header is kept; RunCodeCheck forms the file name from this
      // line.
      out.push_back(FirstWord(line));
      continue;
    }
    long code = CodeOf(line);
    const MasterItem* item = code != 0 ? FindCode(master, code) : nullptr;
    char codeText[32];
    std::snprintf(codeText, sizeof codeText, "%09ld", code);
    std::string name = sjis::Cut(line, ItemRecord::kNameEnd);
    out.push_back(name + (item ? codeText : "コード番号ありません") + " " + (item ? item->name : " "));
  }
  return out;
}

// Each table line adds one line to report and one to revised, so the two stay in step. Both are
// emptied first.
void FeeRevisionLines(std::string_view table, std::string_view tableName, const std::vector<MasterItem>& master,
                      std::vector<std::string>& report, std::vector<std::string>& revised) {
  report.clear();
  revised.clear();
  std::vector<std::string> lines = BodyLines(table);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      char header[128];
      std::snprintf(header, sizeof header, "%-37s新%16s旧", std::string(tableName).c_str(), " ");
      report.push_back(header);
      std::string first = sjis::Cut(tableName, ItemRecord::kNameEnd);
      // Filled up to the code's column, so that the digits 1 to 9 stand above the nine digits of
      // the codes.
      first.resize(ItemRecord::kClaimCodeColumn, ' ');
      revised.push_back(first + "123456789");
      continue;
    }
    std::string out;
    long code = line.size() > ItemRecord::kClaimCodeColumn ? CodeOf(line) : 0;
    if (code != 0) {
      const MasterItem* item = FindCode(master, code);
      if (!item) {
        out = Columns(line, 0, ItemRecord::kValueEnd) + " 該当コードがありません。";
      } else {
        std::string oldValue = OldValue(line);
        std::string unit = UnitOf(line, oldValue);
        // An item with a price text is compared by price, any other by its whole-number points.
        // The choice also sets the width of the old value and the way the ratio is worked out.
        bool price = !item->price.empty();
        std::string newValue = price ? item->price : std::to_string(item->points);
        double oldNumber = std::atof(oldValue.c_str());
        double newNumber = price ? std::atof(item->price.c_str()) : static_cast<double>(item->points);
        // Unit and new value share ten columns; without this test the unit would be written over
        // the value's first digits.
        if (unit.size() + newValue.size() > ItemRecord::kValueEnd - ItemRecord::kNameEnd) {
          out = Columns(line, 0, ItemRecord::kValueEnd) + " 単位と新しい値が入りません。";
        } else {
          // Rebuilt as the table writes a row: the unit over the value's
          // leading blanks, so a long unit keeps its tail.
          // The name's columns are kept as bytes: a NUL among them would
          // end a formatted text short of the value's columns.
          char tail[96];
          // The new value ends at the column where the old one ended, so the code keeps its place.
          // For points 123, an old value of 120 and code 111000110 the tail is "       123
          // 111000110    120".
          std::snprintf(tail, sizeof tail, "%10s %09ld%*s", newValue.c_str(), code, price ? 8 : 7, oldValue.c_str());
          std::string text = Columns(line, 0, ItemRecord::kNameEnd) + tail;
          text.replace(ItemRecord::kNameEnd, unit.size(), unit);
          const char* mark = "";
          // Tested before the ratio, which divides by the new value.
          if (newNumber == 0) {
            mark = "新価格が0";
          } else if (!(std::fabs(oldNumber) < 1e15)) {
            mark = "*****";  // an old value such as "1e999" is no price at all
          } else {
            // The old value as a percentage of the new one. Points are divided as whole numbers
            // and lose the fraction: old 100 and new 83 give 120 and no mark, while as prices they
            // give 120.48 and are marked.
            double ratio = price ? oldNumber / newNumber * 100 : static_cast<double>(static_cast<long>(oldNumber) * 100 /
                                                                                     static_cast<long>(newNumber));
            if (ratio > 120 || ratio < 80) mark = "*****";
          }
          out = text + mark;
        }
      }
    } else if (line.size() > ItemRecord::kClaimCodeColumn && line[ItemRecord::kThirdLetterColumn] == 'p') {
      // 33 bytes and the seven added ones make 40, so this row ends before the code's column and
      // gets blanks there in the revised table.
      out = line.substr(0, 33) + " ??????";
    } else {
      out = line;
    }
    report.push_back(out);
    // Decides by the finished report line: rows with a code keep their first 50 bytes, which drops
    // the old value and the mark. A line with a message has no digit at this column, so it keeps
    // its first 40 columns and gets ten blanks instead of message and code.
    if (out.size() > ItemRecord::kClaimCodeColumn && IsDigitChar(out[ItemRecord::kClaimCodeColumn]))
      revised.push_back(sjis::Cut(out, kRevisedWidth));
    else
      revised.push_back(Columns(out, 0, ItemRecord::kValueEnd) + std::string(10, ' '));
  }
}

std::string ReportFileName(std::string_view headerRow, const char* extension) {
  // The report goes to the current folder whatever the header word holds:
  // a folder or drive in it ("T\out\evil.yak", "C:evil.yak") is left off,
  // and the name is cut at its own first ".", never at one in a folder's name.
  const std::string word = FirstWord(headerRow);
  size_t nameAt = 0;
  for (size_t at = 0; at < word.size(); at = sjis::NextChar(word, at)) {
    // In Shift-JIS the second byte of a character can have the value of a backslash, so only
    // single-byte characters count as separators. "T\out\abc.yak" with ".ref" gives "abc.ref".
    if (sjis::CharLength(word, at) == 1 && (word[at] == '\\' || word[at] == '/' || word[at] == ':')) nameAt = at + 1;
  }
  const std::string name = word.substr(nameAt);
  return name.substr(0, name.find('.')) + extension;
}

namespace {

bool ReadTable(TWindow* owner, const char* caption, const char* prompt, int help, std::string& name,
               std::string& text) {
  char buffer[kTableNameLength + 1] = "";
  // Cancelling returns false without a message; an empty name or an unreadable file shows one.
  if (AskOneLine(owner, OneLineQuestion{caption, prompt, kTableNameLength, help}, buffer) != IDOK) return false;
  name = buffer;
  if (!name.empty() && files::ReadFile(name, text)) return true;
  std::string message = name + " ファイルがありません。";
  MessageBox(owner, message.c_str(), "", MB_OK);
  return false;
}

}  // namespace

std::vector<std::string> RunCodeCheck(TWindow* owner) {
  std::string name;
  std::string text;
  if (!ReadTable(owner, "逆引き検証", "調べるファイルの名を入れてください。", 61320, name, text)) return {};
  std::vector<MasterItem> master;
  if (ReadYakCsv(owner, master) < 0) return {};
  std::vector<std::string> lines = CodeCheckLines(text, master);
  // The test for no lines has to come first, since the file name is taken from lines[0].
  if (lines.empty() || !WriteLines(owner, ReportFileName(lines[0], ".rev"), lines)) return {};
  return lines;
}

std::vector<std::string> RunFeeRevision(TWindow* owner) {
  std::vector<MasterItem> master;
  if (ReadYakCsv(owner, master) < 0) return {};
  std::string name;
  std::string text;
  if (!ReadTable(owner, "点数改正", "ファイルの名を入れてください。", 61333, name, text)) return {};
  std::vector<std::string> report;
  std::vector<std::string> revised;
  FeeRevisionLines(text, name, master, report, revised);
  // The table is split again because the file names come from its own header, while the first line
  // of report holds the name as typed.
  std::vector<std::string> body = BodyLines(text);
  if (body.empty()) return {};
  // The report is written first. If that fails the revised table is not attempted; if only the
  // second write fails, the report file stays on disk though nothing is returned.
  if (!WriteLines(owner, ReportFileName(body[0], ".ref"), report) ||
      !WriteLines(owner, ReportFileName(body[0], ".ren"), revised))
    return {};
  return report;
}
