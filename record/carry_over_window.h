// The carry-over window: run modally over the daily record when a chart is
// opened for a new month, it shows last month's chart and lets the user
// choose which groups of each kind (standing drugs, injections,
// treatments, examinations, imaging) go into the new month, and thin the
// diseases out. "終了" writes the new month into the daily record's chart;
// "中止" leaves the chart as it was read.
//
// The copying itself is NewMonthRecord's; the window runs the group dialog
// for each kind command and shows what has been carried.
#pragma once

#include "core/chart_buffers.h"
#include "core/mo_dialog.h"
#include "platform/frame_window.h"
#include "record/carry_over.h"
#include "resources/carry_over_ids.h"

#include <string>
#include <vector>

class TEdit;
class TListBox;

// The client: the diseases and the groups carried so far.
class LyWindowCl : public TWindow {
public:
  explicit LyWindowCl(TWindow* parent = nullptr, const char* title = "");
  ~LyWindowCl() override;

  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  // What the frame hands over; nothing is painted until it is ready.
  const DiseaseRecords* Diseases = nullptr;
  const NewMonthRecord* Record = nullptr;
  int Ready = 0;
};

class LyWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(LyWindow);

public:
  // The chart is last month's, and becomes the new month on
  // "終了". carriedMonth (year * 100 + month of last month's chart) tells
  // where the examinations' order lines are looked for. Without a client
  // the window only holds the buffers; nothing is changed by building or
  // destroying it.
  LyWindow(TWindow* parent, const char* caption, LyWindowCl* client, ChartBuffers& chart, int carriedMonth);
  ~LyWindow() override;

  void SetupWindow() override;

  // True once "終了" has written the new month.
  bool Saved() const { return saved_; }
  const NewMonthRecord& NewRecord() const { return record_; }

  void CmCarryOral();
  void CmCarryAsNeeded();
  void CmCarryExternal();
  void CmCarryIntramuscular();
  void CmCarryIntravenous();
  void CmCarrySpecialInjection();
  void CmCarryTreatment();
  void CmNoSurgery();
  void CmCarryExamination();
  void CmCarryImaging();
  void CmShowFile();
  void CmDiagnoses();
  void CmSave();
  void CmCancel();
  // The close box leaves as "中止" does.
  LRESULT EvClose(WPARAM, LPARAM);

private:
  // Runs the group dialog for the kind into chosen; false when cancelled.
  bool ChooseGroups(char kind, ChosenGroups& chosen);
  void CarryOverKind(char kind, const ChosenGroups& chosen, std::vector<int>* ordinals = nullptr);
  void Repaint();
  void TellFull();

  LyWindowCl* client_;
  ChartBuffers& chart_;
  int carriedMonth_;
  NewMonthRecord record_;
  bool saved_ = false;
};

// The group dialog of one kind: last month's groups of the kind listed,
// and the groups to carry as lines such as "p2", picked from the list or
// typed, one a line.
class LyDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(LyDialog);

public:
  LyDialog(TWindow* parent, int resourceId, char kind, const ChartBuffers& lastMonth, ChosenGroups& chosen);
  ~LyDialog() override;

  void SetupWindow() override;
  // Every line but the last (which has no line end yet) names a group.
  void CmOk();
  // A header line picked ("p2") goes into the lines at the caret.
  void EvListSelChange();

private:
  char kind_;
  const ChartBuffers& lastMonth_;
  ChosenGroups& chosen_;
  TListBox* list_;
  TEdit* edit_;
};

// The caption the daily record gives the window: "%s %s 様   %02d 年 %d 月分から更新"
// of header line 0, the patient's name, and last month's year (two digits)
// and month.
std::string CarryOverCaption(const ChartBuffers& chart, int carriedMonth);

// Runs the carry-over window modally over owner, on the chart. True when
// "終了" wrote the new month into it; false when the user left with "中止"
// (the chart as it was read). What the opener makes of either is its own.
bool RunCarryOverWindow(TWindow* owner, ChartBuffers& chart, int carriedMonth);
