// Going through the month chart by chart: 1枚毎 asks chart names one by one
// and prints each receipt; 〆 runs the same loop as the closing pass, where
// a click on the receipt shown puts the closing mark on its chart; 〆ﾃｽﾄ
// lists the charts of the month still without the mark.
//
// The closing mark is one "*" after the chart's final 0x1A, in the own work
// folder's copy and (through the closing notice) in every mirror. Only the
// chart of this month in the own work folder can be closed: a closed month's
// chart or one on another drive reads with the same name and would
// otherwise close this month's chart of that name. A chart already closed
// gets no second mark.
#pragma once

#include <string>
#include <vector>

class ReceiptEngine;
class ReceiptPrinting;

class ChartByChart {
public:
  ChartByChart(ReceiptEngine& engine, ReceiptPrinting& printing);

  // The loop of 1枚毎 (and of the closing pass while ClosingMode is set):
  // ends with Cancel, with a chart that cannot be read, and in the closing
  // pass or after a failed build with the receipt left on the page.
  void PrintClaims();
  // The closing pass: ClosingMode, then the loop.
  void CloseClaims();

  enum class Click {
    kIgnored,    // not in the closing pass
    kNextSheet,  // a continuation sheet is shown
    kAskNext,    // done with this receipt: the loop asks the next chart
    kDone,       // done, and nothing more is asked (the continuous check)
  };
  // A click on the receipt shown.
  Click ClickReceipt();

  // "%s*%s  " per unclosed chart of the month (its place and patient),
  // under a line per folder letter; "     ありません。" behind a letter
  // without one.
  std::vector<std::string> UnclosedChartLines();
  // Shows the lines in the pick list; a picked chart's name waits for the
  // next one-line input.
  void ListUnclosedCharts();

  // Whether the chart text holds the closing mark after its 0x1A.
  static bool IsClosed(const char* recordText, int size);

private:
  void MarkShownChart();
  void EditShownChart();

  ReceiptEngine& engine_;
  ReceiptPrinting& printing_;
};
