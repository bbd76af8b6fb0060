// How the daily-record window shows a chart's month: the patient's age and
// sex, the day type, the visit date, the history of the month's visits, the
// diseases in four columns, and the record text one visit a line. Plain
// texts, so the tests read them without a window.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"

#include <string>
#include <vector>

// "%d才　%s性": the completed years at the visit and header line 4.
std::string AgeSexText(const ChartBuffers& chart, const DateYmd& visit);
// "<holiday>で休日診療" ("休日診療" without a name), "時間外診療",
// "深夜診療", or "" for a weekday.
std::string DayTypeText(int dayType, const std::string& holidayText);
// "%d年%d月%d日", with "%d:%02d" after it unless the time is 0:00.
std::string VisitDayText(int year, int month, int day, int hour, int minute);
// One line "<day>日<hour>:<minute>" for every visit opener of the text
// before length, the visit begun included.
std::vector<std::string> HistoryLines(const char* text, int length);
// The disease list's line of a record: name, kind mark, start date and
// outcome, separated by tabs.
std::string DiseaseListLine(const char* record);
// The diseases in use (at most 12) as the list shows them.
std::vector<std::string> DiseaseListLines(const ChartBuffers& chart);
class TEdit;

// Shows a record text in the window's record box with the caret after its
// last line, so the newest visit is in view however long the month is.
void ShowRecordText(TEdit& box, const std::string& text);

// The record text for the window's text box: the month header and each
// stored visit on a line of its own, each line ending with the "!" that
// opens the next visit; lines end with CR LF. It stops at the end marker,
// at the 0x1A, or where the stored text ends (storedEnd).
std::string RecordTextLines(const char* text, int length, int storedEnd);
