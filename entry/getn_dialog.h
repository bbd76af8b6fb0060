// The do-number picker (GetnDialog): lists every group of the current kind
// in the open chart, each under its code row (the kind letter and the
// group's ordinal, p3), and takes the group to repeat either as a typed
// number or as a click on a code row.
//
// It runs modally over the daily-record window whose chart and entry state
// the caller works on, and returns IDOK after a choice, IDCANCEL after
// Cancel. After IDOK the window's ReusedGroup holds the chosen group's code,
// or is empty for a new entry; DialogGroupCount holds the number of the
// kind's groups in the chart.
#pragma once

#include "core/mo_dialog.h"
#include "resources/getn_dialog_ids.h"

#include <string>
#include <vector>

class DwWindowCl;
class TEdit;
class TListBox;
class TStatic;
struct ChartBuffers;

// The rows the picker lists for a kind: for each of the kind's groups in
// pointer order, its code row, then each of its record lines behind four
// blanks. A summary line (one that begins with a blank) gets "点"; an
// examination line ("i") is shown up to its first "/". A group ends after
// its summary line, an imaging group ("x") after its second. groupCount
// gets the number of the kind's groups, those whose entry names no record
// line included.
std::vector<std::string> DoNumberRows(const ChartBuffers& chart, char kind, int& groupCount);

class GetnDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(GetnDialog);

public:
  explicit GetnDialog(DwWindowCl& opener, int resourceId = getn_dialog::kDialogId);

  void SetupWindow() override;
  void EvListSelChange();
  void CmOk();

  TListBox* List() const { return list_; }

private:
  DwWindowCl& window_;
  TListBox* list_;
  TEdit* number_;
  TStatic* prompt_;
  TStatic* kind_;
};
