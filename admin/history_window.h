// The patient history window: a patient's year listed (diseases, a row per
// month), the groups of one kind listed in a pick list, and the laboratory
// results of the year as a table and as a bar graph of one item against its
// reference range. The year is read by HistoryYear; the window keeps only its
// view and the picture it draws the table or graph into.
#pragma once

#include "admin/history_year.h"
#include "platform/frame_window.h"
#include "platform/window.h"

#include <memory>
#include <string>
#include <vector>

class TBitmap;

class HistWindowCl : public TWindow {
public:
  // Reads the year of the chart name typed ("a103", "23a103").
  explicit HistWindowCl(const char* typed);
  ~HistWindowCl() override;

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;

  // The groups of the kind in a pick list.
  void ListKind(char kind);
  // The graph command: the outside graph program the setting "db" names, or
  // the table drawn here.
  void Graph();
  // The table read from xdata.csv and drawn; false after a message.
  bool DrawGraphs();
  // The bar graph of the table's column.
  void DrawItemGraph(int column);
  // "終了": back from a table or graph to the list (true), or false in the
  // list, where the window closes.
  bool LeaveView();

  enum class View { kList, kTable, kColumnChosen, kGraph };
  View CurrentView() const { return view_; }
  int ChosenColumn() const { return chosen_; }
  const HistoryYear& Year() const { return year_; }
  const ExamTable& Table() const { return table_; }
  // The table's or graph's picture while one is shown.
  const TBitmap* Picture() const { return picture_.get(); }
  // Where each table column starts in the picture, and where the last ends.
  const std::vector<int>& ColumnEdges() const { return edges_; }

private:
  int LineHeight();
  void DrawTable();

  HistoryYear year_;
  bool read_ = false;
  View view_ = View::kList;
  ExamTable table_;
  std::vector<int> edges_;
  int chosen_ = -1;
  int lineHeight_ = 0;
  int listStep_ = 0;
  std::unique_ptr<TBitmap> picture_;
};

class HistWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(HistWindow);

public:
  HistWindow(TWindow* parent, HistWindowCl* client);

  void CmKind(int command);
  void CmRegistration();
  void CmGraph();
  void CmClose();
  void CmHelp();

  HistWindowCl* Client() const { return client_; }

private:
  HistWindowCl* client_;
};

// The history command of the main frame: asks the chart name and opens the
// window on it.
void OpenHistoryWindow(TWindow* frame);
