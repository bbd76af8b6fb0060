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

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
