// The remark groups of the record ("#g") copied into the receipt's remark
// lines while the month is tallied.
#include "receipts/engine/receipt_engine.h"

#include "core/text_convert.h"
#include "record/record_lines.h"

#include <string>
#include <string_view>

void ReceiptEngine::CopyEntryToRemarks() {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  std::string_view rest(chart.recordText + s.StreamPos, static_cast<size_t>(kRecordTextSize - s.StreamPos));
  size_t read = 0;
  const int n = static_cast<int>(ReadDigits(rest, read, 99999));
  const int first = FindPointer('g', n, chart.pointers);
  if (first < 0) {
    Report("#g" + std::to_string(n) + " の記録行がありません。");
    return;
  }
  // A remark that begins with a digit carries its own section code.
  const int column = chart.recordLines[first][0] >= '0' && chart.recordLines[first][0] <= '9' ? 0 : kRemarkTextColumn;
  for (int line = first; line < kRecordLineCount && chart.recordLines[line][0] != ' ' &&
                         chart.recordLines[line][0] != '\0';
       ++line) {
    std::string text(chart.recordLines[line], strnlen(chart.recordLines[line], kRecordLineWidth));
    if (!s.RemarkText.Add(text.c_str(), column)) {
      Report("摘要欄がいっぱいで記録の摘要を書けません。");
      return;
    }
  }
  if (!s.RemarkText.AddEmpty()) Report("摘要欄がいっぱいです。");
}
