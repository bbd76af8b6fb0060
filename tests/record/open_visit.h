// A chart in the daily-record window with a visit begun, as the opening of
// the chart and the visit's beginning leave them: the length at the stored
// text's end marker, the month's flags read from its last closing block, the
// opener "!day hour minute " written over the end marker, and the visit's
// date, day type and time class set.
#pragma once

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "platform/files.h"
#include "record/dw_window.h"
#include "record/visit_fees.h"
#include "core/disease_record.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "resources/kan_input_ids.h"
#include "resources/visit_time_ids.h"
#include "platform/controls.h"
#include "platform/modal_driver.h"
#include "record/right_list.h"
#include "resources/daily_record_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Puts the chart file's bytes into the window. False when they do not read.
inline bool PutChartInWindow(DwWindowCl& window, const std::string& bytes) {
  if (ParseChartFile(bytes, window.Chart) != ChartSection::None) return false;
  int end = EndMarkerPosition(window.Chart.recordText, kRecordTextSize);
  if (end < 0) end = static_cast<int>(std::strchr(window.Chart.recordText, kEofByte) - window.Chart.recordText);
  window.StreamLength = end;
  window.LateElderly = InsuranceCategory(window.Chart.header) == kCategoryLateElderly ? 1 : 0;
  return true;
}

inline bool OpenChartInWindow(DwWindowCl& window, const std::string& path) {
  std::string bytes;
  return files::ReadFile(path, bytes) && PutChartInWindow(window, bytes);
}

// Begins a visit of December 2026 at the length: resets the visit's state,
// reads the month's flags and writes the opener.
inline void BeginVisitInWindow(DwWindowCl& window, int day, int hour, int minute, int dayType, int timeClass) {
  static_cast<VisitEntryState&>(window) = VisitEntryState();
  window.LateElderly = InsuranceCategory(window.Chart.header) == kCategoryLateElderly ? 1 : 0;
  window.VisitDate[0] = 2026;
  window.VisitDate[1] = 12;
  window.VisitDate[2] = day;
  window.VisitHour = hour;
  window.VisitMinute = minute;
  window.DayType = dayType;
  window.TimeClass = timeClass;
  window.Today = TodayInfo{2026, 12, day, 0, hour, minute};
  window.StoredEnd = window.StreamLength;
  const char* text = window.Chart.recordText;
  for (int i = window.StreamLength - 1; i >= 0; --i)
    if (text[i] == '?') {
      std::memcpy(window.MonthlyFlags, text + i + 1, kMonthlyFlagCount);
      break;
    }
  std::string opener = "!" + std::to_string(day) + " " + std::to_string(hour) + " " + std::to_string(minute) + " ";
  ASSERT_TRUE(AppendToRecordText(window.Chart, window.StreamLength, opener));
}

// The record text up to its 0x1A.
inline std::string RecordTextOf(const ChartBuffers& chart) {
  std::string_view all(chart.recordText, kRecordTextSize);
  return std::string(all.substr(0, all.find(kEofByte)));
}

constexpr int kWednesday = 3, kThursday = 4, kFriday = 5;

// The daily-record window over a copy of the demo clinic, which is also the
// current folder (the statement files go there).
struct Disease {
  const char* name;
  char kind;
  int year, month, day;
};

// The bytes of a chart file: the header lines given, the diseases, no record
// lines, and the record text of December 2026 given.
inline std::string ChartBytes(const std::map<int, std::string>& header, const std::vector<Disease>& diseases,
                       const std::string& recordText) {
  std::string out;
  for (int i = 0; i < kHeaderFileLines; ++i) {
    auto found = header.find(i);
    out += (found == header.end() ? std::string() : found->second) + "\r\n";
  }
  out += "$";
  for (const Disease& d : diseases) {
    char record[kDiseaseWidth] = {};
    EXPECT_TRUE(DiseaseRecord::WriteHead(record, d.name, d.kind, d.year, d.month, d.day));
    out += std::string(record) + "\r\n";
  }
  return out + "%&!" + recordText + "\x1A";
}

class VisitWindowTest : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    ASSERT_TRUE(sjis::CopyBounded(Settings.spath, sizeof Settings.spath, dir_.folder()));
  }

  // The window with a chart put into it by the test: the patient's choice
  // that its set-up begins with is left out.
  void OpenDemo(const char* place) {
    OpenWindow(false);
    ASSERT_TRUE(OpenChartInWindow(*client, dir_.folder() + place));
  }
  void OpenCrafted(const std::string& bytes) {
    OpenWindow(false);
    ASSERT_TRUE(PutChartInWindow(*client, bytes));
  }
  // The window as the clerk opens it: the chart chosen by its name and the
  // visit begun at the day and time typed ("16 10 0").
  void OpenChosen(const std::string& name, const std::string& dayTime) {
    Choose(name);
    At(dayTime);
    OpenWindow(true);
  }
  void Choose(const std::string& text) { modals.OnDialog(kKanInputDialogId, Typed(kKanNameEdit, text)); }
  void At(const std::string& dayTime) { modals.OnDialog(kVisitTimeDialogId, Typed(kVisitTimeEdit, dayTime)); }
  void NoMorePatients() {
    modals.OnDialog(kKanInputDialogId, [](TDialog&) { return IDCANCEL; });
  }

  // "計算" with the questions answered in the order they are asked.
  void Compute(std::initializer_list<std::pair<const char*, int>> answers) {
    for (const auto& [text, answer] : answers) modals.ExpectBox(text, answer);
    DialogDriver(*frame).Press(CM_COMPUTE);
  }
  // The visit as it will be stored: the computed tail included.
  std::string ComputedVisit() const {
    return std::string(client->Chart.recordText + client->ComputeBegin - VisitLength(),
                       client->ComputeEnd - client->ComputeBegin + VisitLength());
  }
  int VisitLength() const {
    int start = client->ComputeBegin;
    while (start > 0 && client->Chart.recordText[start - 1] != '!') --start;
    return client->ComputeBegin - start + 1;
  }
  std::string Box(TEdit* box) const {
    char text[128] = {};
    box->GetText(text, sizeof text);
    return text;
  }
  std::vector<std::string> AutoRows() const { return DialogDriver(*frame).Rows(IDC_AUTO_LIST); }

  void OpenWindow(bool choosePatient) {
    if (client) return;
    client = new DwWindowCl(kDailyRecordTitle);
    if (!choosePatient) client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }
  static ModalDriver::DialogAction Typed(int edit, const std::string& text) {
    return [edit, text](TDialog& d) {
      DialogDriver dd(d);
      dd.SetText(edit, text);
      dd.Press(IDOK);
      return IDOK;
    };
  }

  clock_source::ScopedPin clock_{2026, 12, 16, 10, 0};

  ScopedCurrentFolder here_{dir_.path()};  // the statement files go into the current folder
  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

