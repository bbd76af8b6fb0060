/*
 * Formats a visit as one CSV line with its month's file name and heading, looks that line up in
 * the own folder's list, or passes it on to be appended. The lookup compares bytes, so lines
 * stored before a change of format no longer match.
 */
#include "record/money_list.h"

#include "core/chart_header.h"
#include "core/settings.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>
#include <string_view>

std::string MoneyListName(int year, int month) {
  char name[32];
  // The double remainder keeps even a negative year within 0-99; 2024 and month 3 give
  // "mony2403.csv".
  std::snprintf(name, sizeof name, "mony%02d%02d.csv", ((year % 100) + 100) % 100, month);
  return name;
}

SharedListLine MoneyListLine(const ChartBuffers& chart, int year, int month, int day, const VisitTotals& totals) {
  SharedListLine out;
  out.listName = MoneyListName(year, month);
  char heading[128];
  std::snprintf(heading, sizeof heading, "%d 年 %d 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n",
                ((year % 100) + 100) % 100, month);
  out.heading = heading;
  ChartHeader header(chart);
  std::string_view line0 = header.Trimmed(HeaderLine::ChartName);
  std::string_view patient = header.Trimmed(HeaderLine::PatientName);
  std::string_view fileNumber = line0.size() > 2 ? line0.substr(2) : std::string_view();
  // Line 0 as it is stored: a new chart's "#" and what follows it are not.
  fileNumber = fileNumber.substr(0, fileNumber.find_first_of("(#"));
  char line[256];
  // The empty first field stands under the heading's year and month. The views carry no
  // terminating 0, hence the explicit lengths.
  std::snprintf(line, sizeof line, ",%d,%.*s,%.*s,%d,%d\r\n", day, static_cast<int>(patient.size()),
                patient.data(), static_cast<int>(fileNumber.size()), fileNumber.data(),
                totals[kTotalPoints], totals[kCopaymentYen]);
  out.line = line;
  return out;
}

bool MoneyListHolds(const SharedListLine& line) {
  std::string list;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + line.listName, list)) return false;
  // A match must start the file or follow an LF, so the tail of a longer line does not count.
  return list.compare(0, line.line.size(), line.line) == 0 || list.find("\n" + line.line) != std::string::npos;
}

bool AppendMoneyCsv(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                    const VisitTotals& totals) {
  return AppendSharedListLine(owner, MoneyListLine(chart, year, month, day, totals));
}
