// Chart printing "カルテのプリント": the chart a user names is printed on
// the page template that chart.mok gives its category letter: the header
// lines, the diseases with their start dates, and a listing of the month's
// first visit built from the chart's record.
//
// The listing and the filling of the page are plain functions the tests
// call; the window asks for the chart, reads it, builds the page and prints
// it, and asks for the next chart at a click. Nothing is asked or printed
// from a repaint.
#pragma once

#include "core/chart_buffers.h"
#include "core/mo_input_dialog.h"
#include "core/pp_wdw.h"
#include "platform/frame_window.h"

#include <string>
#include <vector>

class MokWindow;
class PageSheet;
class TCheckBox;

inline constexpr int kChartPrintLines = 33;
inline constexpr int kChartPrintWidth = 92;  // 91 bytes a line
// The groups of the listing start at most at this line and stop after it.
inline constexpr int kLastGroupLine = 26;

struct ChartListing {
  std::vector<std::string> lines;  // at most kChartPrintLines
  bool hasVisit = false;           // the month holds a visit
};

// The listing of the chart's first visit of its month: the groups it
// names (a first visit) or every group of the chart and the visit's items
// (a revisit), then an empty line and the points and the patient's share.
ChartListing BuildChartListing(const ChartBuffers& chart);

// The template name chart.mok gives the category letter of a typed chart
// name (its last character that is not a digit), "" when the name has no
// letter a to z or the list has no line for it. chartMok: the list's bytes.
std::string ChartTemplateName(const std::string& chartMok, const std::string& typedName);

// The paper of a chart template: A4 portrait (0) when its header line (the
// first line with a double quote) holds "A", else B5 (3).
int ChartPaperKind(const std::string& templateText);

// Places the chart's texts on the page by the template's fields ("*", "H",
// "R", "d", "y"); with headerOnly the diseases are left out. Field numbers
// outside the chart's lines place nothing.
void FillChartPage(PageSheet& page, const ChartBuffers& chart, const std::vector<std::string>& listing, bool headerOnly);

// The input: the chart's name (half width) and the header-only box.
class ChprDialog : public MoInputDialog {
  DECLARE_RESPONSE_TABLE(ChprDialog);

public:
  ChprDialog(TWindow* parent, char* buffer, int maxLength, bool& headerOnly);
  void CmOk();

private:
  TCheckBox* box_;
  bool& headerOnly_;
};

class ChprWindowCl : public PpWdw {
public:
  ChprWindowCl();
  ~ChprWindowCl() override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  // A click asks for the next chart.
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;

  enum class Outcome { kPrinted, kShown, kClose };
  // Asks for a chart and prints it; kClose when the window is to go
  // (cancelled, no such chart, no template for its letter).
  Outcome AskAndPrint();
  // The chart of the typed name on its template, printed unless a month
  // without visits was to be shown only.
  Outcome PrintChart(const char* typedName);

  ChartBuffers Chart;
  bool HeaderOnly = false;
  int PrintRequested = 0;
  ChartListing Listing;
  int SheetsPrinted = 0;
};

class ChprWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(ChprWindow);

public:
  ChprWindow(TWindow* parent, ChprWindowCl* client);
  void CmClose();
  void CmHelp();
};

void OpenChartPrintWindow(MokWindow& frame);
