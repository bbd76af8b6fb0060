// The daily record shows the month of the chart it opened: a visit begun,
// the patient's age and sex, the day, the month's visits and diseases, the
// record text and the month's flags.
#include "core/era_date.h"
#include "platform/controls.h"
#include "record/chart_opening.h"
#include "record/dw_window.h"
#include "record/record_display.h"
#include "record/right_list.h"

#include <cstdio>
#include <string>

// Returns 0 with a visit open, or -1 once the window is closed because BeginVisit failed; nothing
// is shown in that case. Without controls the counters are still reset and the month's flags read,
// and only the display is left out.
int DwWindowCl::ShowRecord() {
  PastEditMode = false;
  ApplyControlColours();
  std::string holiday;
  if (BeginVisit(holiday) != 0) {
    CloseDailyRecord();
    return -1;
  }
  DateYmd visit{VisitDate[0], VisitDate[1], VisitDate[2]};
  std::string dayText = VisitDayText(VisitDate[0], VisitDate[1], VisitDate[2], VisitHour, VisitMinute);
  std::snprintf(DayText(), kShortTextWidth, "%s", dayText.c_str());
  if (ControlsBuilt) {
    HeaderBoxes[3]->SetText(AgeSexText(Chart, visit).c_str());
    HeaderBoxes[9]->SetText(DayTypeText(DayType, holiday).c_str());
    for (TListBox* list : {static_cast<TListBox*>(DiseaseList), HistoryList, static_cast<TListBox*>(AutoList)})
      list->ClearList();
    for (const std::string& line : HistoryLines(Chart.recordText, StreamLength)) HistoryList->AddString(line.c_str());
    VisitDateBox()->SetText(DayText());
    for (const std::string& line : DiseaseListLines(Chart)) DiseaseList->AddString(line.c_str());
  }
  // Only the visit's own half is cleared. The entries from 40 on hold the public part's copy,
  // which ComputeVisitFees writes when that part is closed.
  for (int i = 0; i < 40; ++i) ExamFlags[i] = 0;
  ImagingAfterHoursTaken = 0;
  VisitChanged();
  // Read before the test for controls, because ComputeVisitFees starts from these flags whether or
  // not there are boxes to show them.
  ReadMonthlyFlags(Chart, StreamLength, MonthlyFlags);
  if (!ControlsBuilt) return 0;
  ModeBox->SetText("通常入力ﾓｰﾄﾞ");
  ShowRecordText(*HtEdit, RecordTextLines(Chart.recordText, StreamLength, StoredEnd));
  ShowMonthlyFlags();
  return 0;
}

void DwWindowCl::ShowMonthlyFlags() {
  if (!ControlsBuilt) return;
  for (int i = 0; i < kFlagEditCount; ++i) {
    // SetText takes a terminated string, so the single flag character gets its own NUL.
    char flag[2] = {MonthlyFlags[i], '\0'};
    FlagEdits[i]->SetText(flag);
  }
}
