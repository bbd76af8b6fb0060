/*
 * Builds two files in memory, a comma-separated summary and a cut-down chart, and hands each to
 * ReplaceFile in one call through Write, which tells the user of a failure. The chart's sections
 * go out in a fixed order, with the marks "$", "%", "&" and "!" between them. Neither function
 * changes the chart or needs the other to have run.
 */
#include "record/statement_files.h"

#include "core/chart_header.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Must keep the order ValuesLine writes: the date, the eleven categories in enum order, the total
// and the co-payment. The callers put the first column's heading in front.
constexpr char kCategoryHeading[] =
    "日付,診察料,医学管理料,在宅料,投薬料,注射料,処置料,手術料,検査料,病理診断料,X線料,その他,合計点,負担金";

std::string ValuesLine(std::string_view chartName, const char* date, const StatementValues& v) {
  std::string line(chartName);
  line += ",";
  line += date;
  for (int p : v.points) line += "," + std::to_string(p);
  line += "," + std::to_string(v.total) + "," + std::to_string(v.copayment) + "\r\n";
  return line;
}

// Appends each slot of a section up to its NUL, with a line end.
template <int Width>
void AppendSlots(std::string& out, const char (*slots)[Width], int count) {
  for (int i = 0; i < count; ++i) {
    // A slot filled to its full width has no NUL, so the length is bounded by Width.
    out.append(slots[i], strnlen(slots[i], Width));
    out += "\r\n";
  }
}

bool Write(TWindow* owner, const char* name, const std::string& bytes) {
  if (files::ReplaceFile(name, bytes)) return true;
  std::string text = std::string(name) + " ファイルに書き込めません。";
  MessageBox(owner, text.c_str(), "エラー", MB_OK);
  return false;
}

}  // namespace

bool WriteStatementSummary(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                           const StatementValues& visit, const StatementValues* publicPart) {
  ChartHeader header(chart);
  std::string_view line0 = header.Trimmed(HeaderLine::ChartName);
  std::string_view chartName = line0.substr(0, line0.find('('));
  char date[48];
  // The double remainder keeps the year within 0 to 99: 2024 gives 24 and -1 gives 99.
  std::snprintf(date, sizeof date, "20%02d年%d月%d日", ((year % 100) + 100) % 100, month, day);
  std::string out = std::string(header.Trimmed(HeaderLine::PatientName)) + " 様\r\n";
  out += std::string("ファイルNO,") + kCategoryHeading + "\r\n";
  out += ValuesLine(chartName, date, visit);
  if (publicPart) {
    out += std::string("公費点数,") + kCategoryHeading + "\r\n";
    out += ValuesLine(chartName, date, *publicPart);
  }
  return Write(owner, "meisai.txt", out);
}

bool WriteStatementChart(TWindow* owner, const ChartBuffers& chart, int visitStart) {
  std::string out;
  AppendSlots(out, chart.header, kHeaderFileLines);
  out += "$";
  AppendSlots(out, chart.diseases, CountUsedLines(&chart.diseases[0][0], kDiseaseCount, kDiseaseWidth));
  out += "%";
  AppendSlots(out, chart.recordLines, CountUsedLines(chart.recordLines));
  out += "&";
  AppendSlots(out, chart.pointers, CountUsedLines(&chart.pointers[0][0], kPointerCount, kPointerWidth));
  out += "!";
  std::string_view text(chart.recordText, sizeof chart.recordText);
  size_t eof = text.find(kEofByte);
  // Without an end byte the last position is given up, so that the 0x1A added below still fits the
  // size of the record text.
  if (eof == std::string_view::npos) eof = text.size() - 1;
  size_t monthHeader = std::min(text.find('!'), eof);
  // Both positions are held to eof, so the substr calls cannot throw. With the first "!" at 13,
  // visitStart 40 and eof 60, bytes 0 to 12 and 40 to 59 are written, then 0x1A.
  size_t visit = std::min(static_cast<size_t>(std::max(visitStart, 0)), eof);
  out.append(text.substr(0, monthHeader));
  out.append(text.substr(visit, eof - visit));
  out.push_back(kEofByte);
  return Write(owner, "meistemp", out);
}
