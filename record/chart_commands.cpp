// The small commands that look at or change the open chart outside the
// entry dialogs: the whole chart shown, the spare header field, the remarks
// item and the image viewer.
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/program_start.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "record/chart_commands.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_entries.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSpareFieldSize = 50;
constexpr int kSpareFieldHelp = 61319;
constexpr int kRemarkSize = 256;
constexpr int kViewerSettingSize = 256;

}  // namespace

void ShowWholeChart(DwWindowCl& w) {
  FileDispDialog dialog(&w, kChartViewDialogId, w.Chart.header, w.Chart.diseases, w.Chart.recordLines,
                        w.Chart.pointers, w.Chart.recordText, w.StreamLength);
  std::string caption = std::string(ChartHeader(w.Chart).ChartName()) + " 全ファイル表示";
  dialog.SetCaption(caption.c_str());
  dialog.Execute();
}

void EditSpareField(DwWindowCl& w) {
  char answer[kSpareFieldSize] = "";
  OneLineQuestion question{"予備欄記入をしてください。", "予備･････････････････････････", kSpareFieldSize,
                           kSpareFieldHelp};
  if (AskOneLine(&w, question, answer) != IDOK) return;
  (void)WritableChartHeader(w.Chart).Set(HeaderLine::SpareFlags, answer);  // 49 bytes always fit the line
}

void EnterRemarks(DwWindowCl& w) {
  char remark[kRemarkSize] = "";
  if (AddRemarkLine(&w, w.Chart, w.StreamLength, remark, sizeof remark) < 0) return;
  std::string item = "#g" + std::to_string(CountPointers('g', w.Chart.pointers));
  if (!AppendToRecordText(w.Chart, w.StreamLength, item)) {
    ShowLineCapacityMessage();
    return;
  }
  ++w.NoConsultationItems;
}

void OpenImageViewer(DwWindowCl& w) {
  // The setting names the viewer and perhaps its own arguments; the chart's
  // image folder comes last.
  char setting[kViewerSettingSize] = "";
  (void)GetExtraSetting("viewer", setting, sizeof setting);
  const std::vector<std::string> words = SplitWords(setting);
  TodayInfo today;
  GetToday(today);
  char year[4];
  std::snprintf(year, sizeof year, "%02d", today.year % 100);
  std::string folder = std::string(Settings.spath) + "view" + year + "\\" + std::string(ChartHeader(w.Chart).Place()) + "\\";
  std::string program = words.empty() ? std::string() : words.front();
  std::vector<std::string> args(words.size() > 1 ? words.begin() + 1 : words.end(), words.end());
  args.push_back(files::LinuxPath(folder));
  const int error = process::Start(program, args, "", process::Wait::No);
  if (error == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "Viewer は実行できません。 ErrNo=%d", error);
  MessageBox(&w, text, ApplicationBoxCaption(), MB_OK);
}
