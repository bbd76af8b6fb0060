/*
 * Turns the drugs of the open visit into comma-separated rows, writes them to rp.csv and offers to
 * start the program that a setting names. BuildDrugCsv takes the drug groups from the chart,
 * splits their item lines with SplitDrugLine and passes free text through Field, so that the
 * columns stay in place. ExportDrugCsv has the file on disk before it starts the program.
 */
#include "record/drug_csv.h"

#include "core/chart_header.h"
#include "core/program_start.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/visit_drug_groups.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The file has no quoting: a comma typed into a usage or a drug name would
// move every later column, so it is written as the full-width comma.
std::string Field(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Stepping by whole Shift-JIS characters copies a double-byte character in one piece.
    size_t n = sjis::CharLength(text, i);
    if (n == 1 && text[i] == ',')
      out += "，";
    else
      out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

struct DrugRow {
  std::string name, quantity, unit;
};

// "ABC 1.5T" gives the name ABC, the quantity 1.5 and, if T is one of Units.letters, the unit text
// listed for it. Without a blank the whole line is the name.
DrugRow SplitDrugLine(std::string_view line) {
  DrugRow row;
  size_t blank = sjis::FindChar(line, ' ');
  row.name = std::string(line.substr(0, blank));
  if (blank == std::string_view::npos) return row;
  size_t p = blank;
  while (p < line.size() && line[p] == ' ') ++p;
  size_t q = p;
  while (q < line.size() && ((line[q] >= '0' && line[q] <= '9') || line[q] == '.')) ++q;
  row.quantity = std::string(line.substr(p, q - p));
  std::string_view rest = line.substr(q);
  if (!rest.empty()) {
    const char* letter = std::strchr(Units.letters, rest[0]);
    // strchr also finds the closing NUL, which *letter rules out, and the first byte of a
    // double-byte unit must not pass for a unit letter.
    if (letter && *letter && !sjis::IsLeadByte(static_cast<unsigned char>(rest[0]))) {
      row.unit = Units.texts[letter - Units.letters];
      return row;
    }
  }
  row.unit = std::string(rest);
  return row;
}

const char* KindName(char kind) {
  switch (kind) {
    case 'p': return "内服薬";
    case 's': return "頓服薬";
    default: return "外用薬";
  }
}

}  // namespace

std::string BuildDrugCsv(const ChartBuffers& chart, int length) {
  ChartHeader header(chart);
  std::string out = std::string(header.PatientName()) + " 様  投薬処方,,,,,,,,\r\n\r\n\r\n";
  out += ",ファイルNO,日付,種別,番号,薬名,数量,単位,日（回）数,服薬法\r\n\r\n";

  int visit = FindOpenVisit(chart, length);
  if (visit < 0) return out;
  std::string_view line0 = header.ChartName();
  std::string fileNumber(line0.substr(0, line0.find('(')));
  long yearMonth = VisitYearMonth(chart, visit);
  char date[32] = "";
  // Year and month 202403 with day 5 give '24/3/5; without a month the date stays empty.
  if (yearMonth > 0)
    std::snprintf(date, sizeof date, "'%02ld/%ld/%d", (yearMonth / 100) % 100, yearMonth % 100, VisitDay(chart, visit));

  bool firstRow = true;
  int numbers[3] = {0, 0, 0};
  for (const DrugItem& item : VisitDrugItems(chart, visit, length, 'r', 'f')) {
    // A group lacking its first or its summary line is left out before the count, so it uses up no
    // number.
    if (item.firstLine < 0 || item.summaryLine < 0) continue;
    int& number = numbers[item.kind == 'p' ? 0 : item.kind == 's' ? 1 : 2];
    ++number;
    std::string_view summary = RecordLine(chart, item.summaryLine);
    size_t b = sjis::FindChar(summary, 'b');
    std::string usage = b == std::string_view::npos ? std::string() : Field(summary.substr(b + 1));
    bool firstOfGroup = true;
    for (int line = item.firstLine; line < item.summaryLine; ++line) {
      std::string_view text = RecordLine(chart, line);
      // firstOfGroup stays set over a comment line, so kind, number, days and usage land on the
      // group's first drug row.
      if (!text.empty() && text[0] == '*') continue;
      DrugRow row = SplitDrugLine(text);
      std::string kind, ordinal, days;
      if (firstOfGroup) {
        kind = KindName(item.kind);
        ordinal = std::to_string(number);
        if (item.days >= 0) days = std::to_string(item.days);
      }
      out += ',';
      out += firstRow ? Field(fileNumber) : std::string();
      out += ',';
      out += firstRow ? date : "";
      out += ',' + kind + ',' + ordinal + ',' + Field(row.name) + ',' + row.quantity + ',' + Field(row.unit) + ',' +
             days + ',' + (firstOfGroup ? usage : std::string()) + "\r\n";
      firstRow = false;
      firstOfGroup = false;
    }
    out += "\r\n";
  }
  return out;
}

// Only the first comma divides: "my tool, x y" starts "my tool" with the two arguments x and y.
int StartSettingProgram(TWindow* owner, const char* setting) {
  std::string_view value(setting);
  size_t comma = value.find(',');
  // The program's name may hold blanks (a folder of the other PCs); only
  // the blanks around it go.
  std::string_view program = value.substr(0, comma);
  while (!program.empty() && program.front() == ' ') program.remove_prefix(1);
  while (!program.empty() && program.back() == ' ') program.remove_suffix(1);
  std::vector<std::string> args;
  if (comma != std::string_view::npos) args = SplitWords(value.substr(comma + 1));
  return StartProgramOrTell(owner, program.empty() ? std::string() : files::LinuxPath(program), args);
}

// True means that the file was written, even when the user declines the program or its start
// fails.
bool ExportDrugCsv(TWindow* owner, const ChartBuffers& chart, int length, int which) {
  std::string path = std::string(Settings.wpath[0]) + "rp.csv";
  if (!files::ReplaceFile(path, BuildDrugCsv(chart, length))) {
    std::string text = path + " ファイルに書き込めません。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK);
    return false;
  }
  char program[512];
  // The question is asked only when the setting exists; a which other than 2 reads "drugjoho".
  if (GetExtraSetting(which == 2 ? "drugjoho2" : "drugjoho", program, sizeof program) &&
      MessageBox(owner, "薬剤情報プリントしますか？", "", MB_YESNO) == IDYES)
    StartSettingProgram(owner, program);
  return true;
}

void ExportPrescriptionCsv(DwWindowCl& window, int which) {
  (void)ExportDrugCsv(&window, window.Chart, window.StreamLength, which);
}
