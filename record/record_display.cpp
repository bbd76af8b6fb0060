/*
 * Turns chart data and record text into the strings a window shows. Most functions return their
 * text or lines and leave the chart alone; ShowRecordText is the one that touches a control.
 * History and record lines both find a visit by its "!", while the disease lines are read from
 * fixed places in each record up to the end record.
 */
#include "record/record_display.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "platform/controls.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kListedDiseases = 12;
using visit_stream::kEndMarker;

// A number's text in the record: its characters up to the next blank.
std::string FieldAt(const char* text, int length, int& at) {
  // at is moved past one blank but stays on a "!" or 0x1A, so reading on from there gives empty
  // fields instead of running into the next visit.
  std::string field;
  while (at < length && text[at] != ' ' && text[at] != '!' && text[at] != kEofByte) field += text[at++];
  if (at < length && text[at] == ' ') ++at;
  return field;
}

}  // namespace

std::string AgeSexText(const ChartBuffers& chart, const DateYmd& visit) {
  ChartHeader header(chart);
  char text[96];
  // The temporary string lives until snprintf returns, so its c_str() stays valid for the call.
  std::snprintf(text, sizeof text, "%d才　%s性", YearsSince(header.BirthDate(), visit),
                std::string(header.Trimmed(HeaderLine::Sex)).c_str());
  return text;
}

std::string DayTypeText(int dayType, const std::string& holidayText) {
  switch (dayType) {
    // A holiday of the clinic's own has no name to give.
    case 7: return holidayText.empty() ? std::string("休日診療") : holidayText + "で休日診療";
    case 8: return "時間外診療";
    case 9: return "深夜診療";
    default: return std::string();
  }
}

std::string VisitDayText(int year, int month, int day, int hour, int minute) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "%d年%d月%d日", year, month, day);
  // Minutes in two digits as a clock shows them: "10:05", not "10:5".
  if ((hour != 0 || minute != 0) && n > 0) std::snprintf(text + n, sizeof text - n, "%d:%02d", hour, minute);
  return text;
}

std::vector<std::string> HistoryLines(const char* text, int length) {
  std::vector<std::string> lines;
  // A "!" in the first eight bytes is not taken as a visit. The fields are read through a separate
  // index, so the scan passes over every later byte. "!12 9 30 " gives "12日9:30"; the minute is
  // shown as stored, without a leading zero.
  for (int at = 8; at < length; ++at) {
    if (text[at] != '!') continue;
    int field = at + 1;
    std::string day = FieldAt(text, length, field);
    std::string hour = FieldAt(text, length, field);
    std::string minute = FieldAt(text, length, field);
    lines.push_back(day + "日" + hour + ":" + minute);
  }
  return lines;
}

std::string DiseaseListLine(const char* record) {
  DiseaseRecord disease(record);
  std::string_view name = disease.Name();
  // A name without a blank is kept whole, since substr takes npos as "to the end".
  name = name.substr(0, name.find(' '));
  std::string line(name);
  switch (disease.Kind()) {
    case 'c': line += "\t特\t"; break;
    case 'e': line += "\t習\t"; break;
    case 'p': line += "\t痛\t"; break;
    default: line += "\t \t"; break;
  }
  // At most 8 bytes of the start date are copied, fewer if a NUL comes first.
  line.append(record + DiseaseRecord::kStartColumn, strnlen(record + DiseaseRecord::kStartColumn, 8));
  switch (disease.Outcome()) {
    case 'h': line += "\t治癒"; break;
    case 's': line += "\t中止"; break;
    case 'd': line += "\t死亡"; break;
    default: line += "\t "; break;
  }
  return line;
}

std::vector<std::string> DiseaseListLines(const ChartBuffers& chart) {
  std::vector<std::string> lines;
  // The index is tested before the record is read, so a list without an end record stops after
  // twelve.
  for (int i = 0; i < kListedDiseases && !DiseaseRecord(chart.diseases[i]).IsEnd(); ++i)
    lines.push_back(DiseaseListLine(chart.diseases[i]));
  return lines;
}

void ShowRecordText(TEdit& box, const std::string& text) {
  box.SetText(text.c_str());
  int end = static_cast<int>(text.size());
  box.SetSelection(end, end);
}

std::string RecordTextLines(const char* text, int length, int storedEnd) {
  std::string out;
  int at = 0;
  while (at < length && at < kRecordTextSize) {
    int start = at;
    while (at < length && text[at] != '!') ++at;
    std::string line(text + start, static_cast<size_t>(at - start));
    bool atOpener = at < length && text[at] == '!';
    if (atOpener) line += text[at++];
    // With no "!" left, at has reached length, and the marker is looked for there, one byte past
    // the text given. The buffer must therefore hold that byte, and the size test keeps the read
    // inside it.
    bool atEnd = !atOpener && at < kRecordTextSize && (text[at] == kEndMarker || text[at] == kEofByte);
    if (!atOpener && at < kRecordTextSize && text[at] == kEndMarker) line += kEndMarker;
    out += line + "\r\n";
    if (atEnd || at >= storedEnd || (at == start)) break;
  }
  return out;
}
