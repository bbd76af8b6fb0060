// The daily record's choice of a patient and the opening of the chart:
// asked by chart number, read from this month's folder or this year's
// closed months, prepared for the month's visits and shown.
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/input_file.h"
#include "core/insurance_number.h"
#include "core/mok_client.h"
#include "core/program_start.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/carry_over_window.h"
#include "record/chart_opening.h"
#include "record/copayment.h"
#include "record/dw_window.h"
#include "record/kan_input_dialog.h"
#include "record/right_list.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSelectionSize = 50;
constexpr int kSelectionHelp = 61311;
using visit_stream::kEndMarker;

bool StartsWithDigit(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// The month of a chart's record text as year * 100 + month, from its month
// header; a header that does not read is year 0, month 1.
int MonthOfRecord(const ChartBuffers& chart) {
  const int length = StoredRecordLength(chart);
  DateYmd month;
  TodayInfo today;
  GetToday(today);
  if (length <= 9 || ParseEraDate(std::string_view(chart.recordText + 9, size_t(length - 9)), month, today.year, 1) < 0)
    return 1;
  return month.year * 100 + month.month;
}

}  // namespace

bool RunCarryOverWindow(DwWindowCl& window, int carriedMonth) {
  if (!RunCarryOverWindow(&window, window.Chart, carriedMonth)) {
    window.SelectionReady = 1;
    return false;
  }
  // The new month holds its header and no visit yet.
  window.StreamLength = 9;
  std::memset(window.MonthlyFlags, '0', sizeof window.MonthlyFlags);
  return true;
}

void DwWindowCl::CloseDailyRecord() {
  if (MainClient) MainClient->SetFocus();
  TWindow* frame = GetParent() ? GetParent() : this;
  frame->PostMessage(WM_CLOSE);
}

int DwWindowCl::OpenPatientFile() {
  if (SelectionReady == 0) return 0;  // a choice is already running
  for (;;) {
    ComprehensiveCancel = 0;
    CarriedMonth = 0;
    GetToday(Today);
    SelectionReady = 0;

    char text[kSelectionSize] = "";
    int result;
    {
      KanInputDialog dialog(this, kKanInputDialogId, "患者ファイル選択 ﾘｽﾄ上ﾀﾞﾌﾞﾙｸﾘｯｸまたはｴﾃﾞｨｯﾄﾎﾞｯｸｽｷｰ入力",
                            "ファイル名直後に/fで内容整理 /tで包括取消", text, kSelectionSize, kSelectionHelp);
      result = dialog.Execute();
    }
    PatientSelection selection = ReadPatientSelection(text);
    ComprehensiveCancel = static_cast<unsigned char>(selection.cancelCare);
    CarriedMonth = selection.tidy;

    // Any other end of the dialog shows the chart in the window again; with
    // none there is nothing to show, as after Cancel.
    const bool haveChart = ChartHeader(Chart).Place().find_first_not_of(' ') != std::string_view::npos;
    if (result == IDCANCEL || (result != IDOK && !haveChart)) {
      SelectionReady = 1;
      CloseDailyRecord();
      return 0;
    }
    if (result == IDOK && selection.name.empty()) {
      if (selection.inquiry) {
        (void)StartProgramOrTell(nullptr, files::LinuxPath(std::string(Settings.spath) + "syokai.exe"), {});
        SelectionReady = 1;
        CloseDailyRecord();
        return 0;
      }
      // Nothing typed shows the chart in the window again; with none there
      // is nothing to show, and the clerk is asked again.
      if (!haveChart) {
        SelectionReady = 1;
        continue;
      }
    } else if (result == IDOK) {
      switch (ReadPatientChart(selection)) {
        case ChartRead::kNotFound:
          SelectionReady = 1;
          continue;
        case ChartRead::kHandedOver:
          SelectionReady = 1;
          CloseDailyRecord();
          return 0;
        case ChartRead::kEarlierMonth:
          break;
        case ChartRead::kRead:
          PrepareMonth(selection);
          break;
      }
    }
    // Showing the patient.
    if (!ChartInOwnFolder) RemoveMonthOnlyDiseases(Chart);
    if (CarriedMonth != 0) {
      // The carry-over window chooses what the new month keeps of the month
      // the chart holds. Leaving it asks for a patient again: the chart's
      // text is still that month's, and no visit of this month may begin in
      // it.
      CarriedMonth = MonthOfRecord(Chart);
      if (!RunCarryOverWindow(*this, CarriedMonth)) {
        SelectionReady = 1;
        continue;
      }
      StoredEnd = StreamLength;
      storedEndMarker_ = false;
    }
    ShowPatient();
    SelectionReady = 1;
    SelfInjectionGuidance = 0;
    WritableChartHeader header(Chart);
    std::string insurer(header.InsurerNumber());
    char(&benefit)[kHeaderWidth] = header.Slot(HeaderLine::Benefit);
    if (InsurerNumberClass(insurer.c_str()) == kInsurerEmployee &&
        sjis::FindChar(header.Benefit(), '(') == std::string_view::npos && header.Insured() == "本人" &&
        benefit[0] != '\0')
      benefit[0] = '8';
    LateElderly = InsuranceCategory(Chart.header) == kCategoryLateElderly ? 1 : 0;
    return ShowRecord() == 0 ? 1 : 0;
  }
}

DwWindowCl::ChartRead DwWindowCl::ReadPatientChart(const PatientSelection& selection) {
  char path[kChartPathBufferSize];
  (void)sjis::CopyBounded(path, sizeof path, selection.name);  // 17 bytes at most
  InputFile reader(this, path, Chart, false, true);
  ChartInOwnFolder = reader.inOwnFolder ? 1 : 0;
  int otherYear = reader.otherYear;
  RecordTextPlace place{reader.recordText.file, reader.recordText.byte, reader.recordText.line};
  bool earlierMonth = false;
  // A chart that is there but damaged is no chart to record in, and no
  // reason to start this month anew from a closed month's chart either:
  // storing that would replace the month the damaged file holds.
  std::string damage;
  auto damaged = [&](const InputFile& read) {
    if (read.damagedSection == ChartSection::None) return false;
    damage = DamagedChartMessage(read.damagedAt.file, ChartSectionName(read.damagedSection), read.damagedAt.byte,
                                 read.damagedAt.line);
    return true;
  };
  if (!reader.ok() && !damaged(reader) && !StartsWithDigit(selection.name)) {
    // This year's closed months: the patient has not come this month yet.
    std::snprintf(path, sizeof path, "%02d%s", Today.year % 100, selection.name.c_str());
    InputFile again(this, path, Chart, false, true);
    if (again.ok()) {
      ChartInOwnFolder = again.inOwnFolder ? 1 : 0;
      otherYear = again.otherYear;
      place = RecordTextPlace{again.recordText.file, again.recordText.byte, again.recordText.line};
      earlierMonth = true;
    } else {
      (void)damaged(again);
    }
  }
  if (!reader.ok() && !earlierMonth) {
    // What a failed read left is no chart: it is never shown or stored.
    ClearChartBuffers(Chart);
    std::string message = damage.empty() ? selection.name + " ファイルはありません。" : damage;
    MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
    return ChartRead::kNotFound;
  }
  if (earlierMonth) {
    if (selection.tidy) {
      StreamLength = StoredEnd = StoredRecordLength(Chart);
    } else {
      // A new month that keeps last month's groups to repeat.
      StartNewMonth(Chart);
      StreamLength = StoredEnd = 9;
      for (char& flag : MonthlyFlags) flag = '0';
    }
  } else if (CarriedMonth == 0) {
    CarriedMonth = otherYear;
  }
  storedEndMarker_ = Chart.recordText[StoredRecordLength(Chart)] == kEndMarker;
  if (selection.inquiry) {
    HandToInquiryProgram(selection.name);
    return ChartRead::kHandedOver;
  }
  // Every visit of the month is written at the text's end and stored with
  // all the text before it: a text that does not read as the month's visits
  // (a stray 0x04, a chart cut in a visit) is told of, and left as it lies.
  damage = RecordTextDamage(Chart, place);
  if (!damage.empty()) {
    ClearChartBuffers(Chart);
    MessageBox(this, damage.c_str(), ApplicationBoxCaption(), MB_OK);
    return ChartRead::kNotFound;
  }
  return earlierMonth ? ChartRead::kEarlierMonth : ChartRead::kRead;
}

void DwWindowCl::HandToInquiryProgram(const std::string& typedName) {
  std::string inquiry = std::string(Settings.wpath[0]) + typedName + ".tmp";
  if (!files::ReplaceFile(inquiry, InquiryFileText(Chart))) {
    MessageBox(this, (inquiry + " に書き込めません").c_str(), ApplicationBoxCaption(), MB_OK);
    return;
  }
  (void)StartProgramOrTell(nullptr, files::LinuxPath(std::string(Settings.spath) + "syokai.exe"),
                           {files::LinuxPath(inquiry)});
}

void DwWindowCl::PrepareMonth(const PatientSelection& selection) {
  // The visit about to be entered joins the record's last month unless a
  // month begins for it or the chart is carried into a new one.
  if (ChartHeader(Chart).ChartName().find('%') != std::string_view::npos)
    RecomputeCopayments(selection.newMonthBlock != 1 && CarriedMonth == 0);
  StreamLength = StoredRecordLength(Chart);
  storedEndMarker_ = Chart.recordText[StreamLength] == kEndMarker;
  if (selection.newMonthBlock == 1 && BeginMonthBlock(Chart, StreamLength)) storedEndMarker_ = false;
  StoredEnd = StreamLength;
  ReadMonthlyFlags(Chart, StreamLength, MonthlyFlags);
  for (int i = 0; i < 40; ++i) ExamFlags[i] = 0;
  PastEditMode = false;
  StoredVisitReopened = false;
  if (!ControlsBuilt) return;
  ShowMonthlyFlags();
  ModeBox->SetText("通常入力ﾓｰﾄﾞ");
  ApplyControlColours();
  VisitChanged();
}

void DwWindowCl::ShowPatient() {
  if (!ControlsBuilt) return;
  ChartHeader header(Chart);
  for (TListBox* list : {static_cast<TListBox*>(DiseaseList), HistoryList, EntryList, static_cast<TListBox*>(AutoList)})
    list->ClearList();
  for (TEdit* box : HeaderBoxes) box->Clear();
  auto put = [](TEdit* box, std::string_view text) { box->SetText(std::string(text).c_str()); };
  put(HeaderBoxes[0], header.ChartName());
  put(HeaderBoxes[1], header.PatientName());
  put(HeaderBoxes[2], header.BirthDate());
  put(HeaderBoxes[4], header.InsurerNumber());
  put(HeaderBoxes[5], std::string(header.CardSymbol()) + "  " + std::string(header.CardNumber()));
  put(HeaderBoxes[6], header.FirstPayer());
  put(HeaderBoxes[7], header.SecondPayer());
  put(BurdenBox, header.Benefit());
}

void DwWindowCl::CancelVisit() {
  for (char* line : ShortTexts) line[0] = '\0';
  if (ControlsBuilt) {
    for (TEdit* box : HeaderBoxes) box->Clear();
    HtEdit->Clear();
    for (TListBox* list :
         {static_cast<TListBox*>(DiseaseList), HistoryList, EntryList, static_cast<TListBox*>(AutoList)})
      list->ClearList();
    for (TEdit* flag : FlagEdits) flag->Clear();
  }
  // The visit begun is dropped: the text ends where the stored month ended.
  if (StoredEnd >= 0 && StoredEnd + 2 <= kRecordTextSize) {
    StreamLength = StoredEnd;
    int at = StoredEnd;
    if (storedEndMarker_) Chart.recordText[at++] = kEndMarker;
    Chart.recordText[at] = kEofByte;
  }
  VisitChanged();
  SelectionReady = 1;
  OpenPatientFile();
}
