#include "record/money_list.h"

#include "core/chart_header.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void ShowCannotWrite(TWindow* owner, const std::string& path) {
  std::string text = path + " ファイルに書き込めません。";
  MessageBox(owner, text.c_str(), "エラー", MB_OK);
}

}  // namespace

std::string MoneyListName(int year, int month) {
  char name[32];
  std::snprintf(name, sizeof name, "mony%02d%02d.csv", ((year % 100) + 100) % 100, month);
  return name;
}

bool AppendMoneyCsv(TWindow* owner, const ChartBuffers& chart, int year, int month, int day,
                    const VisitTotals& totals) {
  std::string name = MoneyListName(year, month);
  std::string ownPath = std::string(Settings.wpath[0]) + name;
  std::string list;
  if (!files::ReadFile(ownPath, list)) {
    char heading[128];
    std::snprintf(heading, sizeof heading, "%d 年 %d 月,日,氏名,ファイルNO,合計点,一部負担金額\r\n\r\n\r\n",
                  ((year % 100) + 100) % 100, month);
    list = heading;
  }
  // A list that an older program ended with 0x1A goes on after its text.
  while (!list.empty() && list.back() == kEofByte) list.pop_back();
  ChartHeader header(chart);
  std::string_view line0 = header.Trimmed(HeaderLine::ChartName);
  std::string_view patient = header.Trimmed(HeaderLine::PatientName);
  std::string_view fileNumber = line0.size() > 2 ? line0.substr(2) : std::string_view();
  fileNumber = fileNumber.substr(0, fileNumber.find('('));
  char line[256];
  std::snprintf(line, sizeof line, ",%d,%.*s,%.*s,%d,%d\r\n", day, static_cast<int>(patient.size()),
                patient.data(), static_cast<int>(fileNumber.size()), fileNumber.data(),
                totals[kTotalPoints], totals[kCopaymentYen]);
  list += line;
  if (!files::ReplaceFile(ownPath, list)) {
    ShowCannotWrite(owner, ownPath);
    return false;
  }
  for (int i = 1, n = WorkFolderCount(); i < n; ++i) {
    std::string path = std::string(Settings.wpath[i]) + name;
    if (!files::ReplaceFile(path, list)) ShowCannotWrite(owner, path);
  }
  return true;
}
