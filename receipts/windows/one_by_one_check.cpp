// 連続ﾁｪｯｸ of the claim window: the receipts of each folder the user picks,
// one after the other, with the browse bar between them; a receipt's
// continuation sheets come before the next chart.
#include "receipts/windows/rp_window_cl.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "platform/modal.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/windows/next_back_dialog.h"
#include "resources/claim_window_ids.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kSheetCaption = 9999;  // raises the bar's number into its "続き" range
constexpr int kSheetIndex = 10000;
}  // namespace

int RpWindowCl::CheckContinuous() {
  PageSheet& page = engine_.Page();
  page.CheckMode = 1;
  page.ContinuousFlag = 0;
  BrowseIndex = 0;
  AskMonthOnPaint = 0;
  BrowseLetter = 0;
  engine_.State().OptionH = 0;
  engine_.State().RemarkText.PendingSheets = 0;
  const int folders = std::clamp(ChartHedLastLine - (kChartHedFirstCounterLine - 1), 0, 26);
  for (BrowseLetter = 0; BrowseLetter < folders; ++BrowseLetter) {
    const char letter = static_cast<char>('a' + BrowseLetter);
    char question[96];
    std::snprintf(question, sizeof question, "%c を表示します。パスは「いいえ」中止は「キャンセル」", letter);
    const int answer = host_.Tell(question, nullptr, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return -1;
    if (answer != IDYES) continue;
    const std::vector<ListedChart> list = ListChartFiles(letter, true);
    size_t i = 0;
    int back = 0;
    while (i < list.size()) {
      const int result = CheckOneChart(list[i].path, back);
      if (result == IDCANCEL) return -1;
      if (result == claim_window::kBackResult) {
        // Back from a continuation sheet is the chart's own receipt; back
        // from a receipt is the chart before it (or this one, the first).
        if (engine_.State().RemarkText.PendingSheets || engine_.State().RemarkText.Sheet > 0) {
          engine_.State().RemarkText.PendingSheets = 0;
          engine_.State().RemarkText.Sheet = 0;
        } else if (i > 0) {
          --i;
        }
        back = 1;
        continue;
      }
      back = 0;
      // The sheets still pending come before the next chart.
      if (result == IDOK && engine_.State().RemarkText.PendingSheets) continue;
      engine_.State().RemarkText.PendingSheets = 0;
      engine_.State().RemarkText.Sheet = 0;
      ++i;
    }
  }
  host_.Tell("おわりました。", nullptr, MB_OK);
  return 0;
}

int RpWindowCl::CheckOneChart(const std::string& path, int back) {
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  if (!s.RemarkText.PendingSheets || back) {
    if (!engine_.ReadChart(path.c_str(), true)) return -1;
    SplitThirdPayer(s.Chart);
    std::string message;
    page.PageReady = 1;
    page.ClosingMode = 1;
    s.MonthSegment = 1;
    // The burden ratio a patient of 70 lacks is asked by the build itself,
    // which stores only that in the chart.
    const int result = engine_.BuildReceipt(message, 1, 0);
    if (result < 0) message += "プリントしませんでした。";
    else if (result > 0) message += "してください。";
    if (!message.empty()) {
      const ChartHeader header(s.Chart);
      message += std::string(header.ChartName()) + " " + std::string(header.PatientName());
      host_.Tell(message.c_str(), nullptr, MB_OK);
      return -1;
    }
    s.RemarkText.Sheet = 0;
  } else {
    ++printing_.SheetCount;
    (void)DrawContinuationSheet(engine_);
    ++s.RemarkText.Sheet;
    BrowseIndex += kSheetCaption;
  }
  RenderPage();
  NextBackDialog bar(*this);
  const int result = bar.Execute();
  // A sheet's bar showed its chart's number: the next receipt counts on
  // from that number.
  if (BrowseIndex > kSheetIndex) BrowseIndex -= kSheetIndex;
  return result;
}
