/*
 * Gathers one patient's year from the monthly charts and derives the results table from it. Read
 * goes through the months in order, and ReadMonth adds each one's rows, diseases and result lines.
 * chart_ is left holding the last month that could be read, and KindsInChart, KindList and ExamCsv
 * look up their pointers in that one. ExamCsv lays out the text of xdata.csv and ReadExamTable
 * takes it apart by line number, so the two must change together. ReadReferenceRange stands apart
 * and works only on the text handed to it.
 */
#include "admin/history_year.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/input_file.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string RecordTextOf(const ChartBuffers& chart) {
  const size_t n = static_cast<size_t>(RecordTextEnd(chart.recordText));
  return std::string(chart.recordText, strnlen(chart.recordText, n));
}

// The items of one month's record text: each "#" item's text up to its
// first ":", ";" or "*", at most four characters, once. "#f" and "#r" carry
// free text up to the visit's end, which is passed over.
std::vector<std::string> MonthItems(const std::string& text) {
  std::vector<std::string> items;
  for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
    if (at + 1 >= text.size()) break;
    const char kind = text[at + 1];
    if (kind == 'f' || kind == 'r') {
      // Without a later "?" the rest is all free text and the scan ends. Otherwise it goes on
      // behind that mark, so that a "#" typed into free text is not taken for an item.
      size_t end = text.find('?', at);
      if (end == std::string::npos) break;
      at = end;
      continue;
    }
    // A following "#", "?", "!" or 0x04 ends an item as well: "#a1#b2" gives "a1" and "b2".
    size_t end = at + 1;
    while (end < text.size() && end - (at + 1) < 4 && std::strchr(":;*#?!\x04", text[end]) == nullptr) ++end;
    std::string item = text.substr(at + 1, end - (at + 1));
    if (item.empty() || std::find(items.begin(), items.end(), item) != items.end()) continue;
    if (items.size() < HistoryYear::kMonthItemsMax) items.push_back(item);
  }
  return items;
}

}  // namespace

HistoryYear::HistoryYear() : chart_(new ChartBuffers) { ClearChartBuffers(*chart_); }
HistoryYear::~HistoryYear() = default;

// Adds to the rows, diseases and result lines without clearing them, so an object serves for one
// year. False means a malformed name; months that cannot be read still leave the result true.
bool HistoryYear::Read(TWindow* owner, std::string_view typed) {
  TodayInfo today;
  GetToday(today);
  const int thisYY = today.year % 100;
  // Up to two leading digits are the year: "23a103" is chart a103 in year 23, and without digits
  // this year is meant. What remains must be one letter followed by digits only.
  size_t digits = 0;
  while (digits < typed.size() && digits < 2 && IsDigit(typed[digits])) ++digits;
  std::string_view name = typed.substr(digits);
  bool valid = name.size() >= 2 && IsLetter(name[0]);
  for (size_t i = 1; valid && i < name.size(); ++i) valid = IsDigit(name[i]);
  if (!valid || name.size() > 15) {
    MessageBox(owner, "ファイル名に間違いがあります。", "履歴", MB_OK);
    return false;
  }
  year_ = digits == 0 ? thisYY : std::atoi(std::string(typed.substr(0, digits)).c_str());
  fileName_ = std::string(name);
  const bool thisYear = year_ == thisYY;
  const int lastMonth = thisYear ? today.month : 12;
  const std::string place = fileName_.substr(0, 1) + "\\" + fileName_;
  const std::string system(Settings.spath, strnlen(Settings.spath, kFolderPathSize));
  const std::string work(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize));
  for (int month = 1; month <= lastMonth; ++month) {
    char yymm[24];
    // For a103, a closed May of year 23 is read from 2305\a\a103 under the system folder, while
    // the current month of this year is read from a\a103 under the work folder.
    std::snprintf(yymm, sizeof yymm, "%02d%02d", year_ % 100, month % 100);
    // A closed month is read from its pack by its full place: the short
    // form would take this month's chart once the patient has one.
    ReadMonth(month, thisYear && month == today.month ? work + place : system + yymm + "\\" + place);
  }
  return true;
}

void HistoryYear::ReadMonth(int month, const std::string& path) {
  char row[32];
  std::snprintf(row, sizeof row, "%2d 月   ", month);
  std::string current = row;
  // Read into a buffer of its own first, so that a month that fails leaves the earlier chart in
  // chart_.
  auto chart = std::make_unique<ChartBuffers>();
  char name[512];
  bool read = false;
  if (sjis::CopyBounded(name, sizeof name, path)) {
    InputFile in(nullptr, name, *chart, false, true);
    read = in.ok();
  }
  if (!read) {
    monthRows_.push_back(current);
    return;
  }
  *chart_ = *chart;
  hasChart_ = true;

  for (int i = 0; i < kDiseaseCount; ++i) {
    const char* record = chart_->diseases[i];
    if (record[0] == ' ' && record[1] == ' ') break;
    std::string text = sjis::SlotText(record, kDiseaseWidth);
    if (std::find(diseases_.begin(), diseases_.end(), text) == diseases_.end() && diseases_.size() < kDiseasesMax)
      diseases_.push_back(text);
  }

  const std::string text = RecordTextOf(*chart_);
  const int visits = static_cast<int>(std::count(text.begin(), text.end(), '!'));
  std::snprintf(row, sizeof row, "%2d日  ", visits);
  current += row;
  for (const std::string& item : visits ? MonthItems(text) : std::vector<std::string>()) {
    // The row is closed before an item and its blank would pass kRowWidth. The eight blanks that
    // start the next row are what the window's Paint tests for.
    if (current.size() + item.size() + 1 > kRowWidth) {
      monthRows_.push_back(current);
      current = "        ";
    }
    current += item + " ";
  }
  monthRows_.push_back(current);

  // Result lines are stored from the last record line upward, and a "*" in that last line shows
  // that there are some. Reading upward to the first line that begins with a blank puts each "*"
  // head before its values in resultLines_, the order ExamCsv expects.
  if (chart_->recordLines[kRecordLineCount - 1][0] == '*') {
    for (int l = kRecordLineCount - 1; l >= 0 && chart_->recordLines[l][0] != ' '; --l) {
      if (resultLines_.size() >= kResultLinesMax) break;
      resultLines_.push_back(sjis::SlotText(chart_->recordLines[l], kRecordLineWidth));
    }
  }
}

std::string HistoryYear::KindsInChart() const {
  std::string kinds;
  for (int i = 0; i < kPointerCount; ++i) {
    const char kind = chart_->pointers[i][0];
    if (kind == ' ' || kind == '\0') break;
    if (kinds.find(kind) == std::string::npos) kinds += kind;
  }
  return kinds;
}

std::vector<std::string> HistoryYear::KindList(char kind) const {
  std::vector<std::string> rows;
  const int count = CountPointers(kind, chart_->pointers);
  // A negative count makes the loop try all kPointerCount numbers; those that FindPointer does not
  // find are passed over.
  for (int n = 1; n <= (count < 0 ? kPointerCount : count); ++n) {
    int line = FindPointer(kind, n, chart_->pointers);
    if (line < 0) continue;
    char head[16];
    std::snprintf(head, sizeof head, "%c%d:", kind, n);
    rows.push_back(head);
    // A group runs to the first line that begins with a blank. That line still belongs to it and
    // gets 点 added, unless the table ended before one was found.
    for (; line < kRecordLineCount && chart_->recordLines[line][0] != ' '; ++line)
      rows.push_back("\t" + sjis::SlotText(chart_->recordLines[line], kRecordLineWidth));
    if (line < kRecordLineCount)
      rows.push_back("\t" + sjis::SlotText(chart_->recordLines[line], kRecordLineWidth) + "点");
  }
  return rows;
}

std::string HistoryYear::ExamCsv() const {
  struct Value {
    size_t item;
    double value;
    long date;
  };
  std::vector<Value> values;
  std::vector<std::string> items;
  std::vector<long> dates;
  TodayInfo today;
  GetToday(today);
  for (size_t i = 0; i < resultLines_.size(); ++i) {
    const std::string& head = resultLines_[i];
    // Only heads such as "*i2" followed by a blank and a date count. The 2 is the group's number,
    // by which FindPointer finds the record lines that name the items.
    if (head.size() < 3 || head[0] != '*' || head[1] != 'i' || !IsDigit(head[2])) continue;
    const int order = std::atoi(head.c_str() + 2);
    const size_t blank = head.find(' ');
    if (blank == std::string::npos) continue;
    DateYmd ymd;
    if (ParseEraDate(std::string_view(head).substr(blank + 1), ymd, today.year, 1) <= 0) continue;
    // Packed so that dates sort as numbers: 2024/5/7 becomes 20240507 and is taken apart again for
    // its cell.
    const long date = ymd.year * 10000L + ymd.month * 100L + ymd.day;
    const int first = FindPointer('i', order, chart_->pointers);
    if (first < 0) continue;
    char names[30][kLineTableWidth];
    const int count = ExpandLabItems(names, 30, chart_->recordLines, kRecordLineCount, first);
    std::vector<std::string> words;
    for (size_t j = i + 1; j < resultLines_.size(); ++j) {
      const std::string& line = resultLines_[j];
      if (line.empty() || line[0] == ' ' || line[0] == '*') break;
      for (std::string& w : sjis::Words(line)) words.push_back(std::move(w));
    }
    bool dated = false;
    // Names and values are paired by position, and the shorter list ends the pairing. A "-" is
    // stored as 0, which later gives an empty cell.
    for (int k = 0; k < count && static_cast<size_t>(k) < words.size(); ++k) {
      if (values.size() >= kValuesMax) break;
      std::string name = names[k];
      auto it = std::find(items.begin(), items.end(), name);
      if (it == items.end()) it = items.insert(items.end(), name);
      const double v = words[k] == "-" ? 0.0 : std::atof(words[k].c_str());
      values.push_back({static_cast<size_t>(it - items.begin()), v, date});
      dated = true;
    }
    if (dated && std::find(dates.begin(), dates.end(), date) == dates.end()) dates.push_back(date);
  }
  if (items.empty()) return std::string();
  std::sort(dates.begin(), dates.end());
  // A year of more collection days than the table holds shows the latest.
  if (dates.size() > kDatesMax) dates.erase(dates.begin(), dates.end() - kDatesMax);

  std::string out = std::string(ChartHeader(*chart_).PatientName()) + " 様  検査データ";
  out += std::string(items.size(), ',') + "\r\n\r\n\r\n";
  for (const std::string& item : items) out += "," + item;
  out += "\r\n\r\n";
  for (long date : dates) {
    char cell[48];
    std::snprintf(cell, sizeof cell, "%ld/%ld/%ld", date / 10000, date / 100 % 100, date % 100);
    out += cell;
    for (size_t item = 0; item < items.size(); ++item) {
      const Value* kept = nullptr;
      // When an item has several values for one day, the first one read is shown.
      for (const Value& v : values)
        if (v.item == item && v.date == date) {
          kept = &v;
          break;
        }
      if (!kept) {
        // A ";" stands for no value and a bare "," for a stored 0. A day with 5.2, nothing and 0
        // gives "2024/5/7,5.2;,".
        out += ";";
      } else if (kept->value != 0) {
        std::snprintf(cell, sizeof cell, ",%.1f", kept->value);
        out += cell;
      } else {
        out += ",";
      }
    }
    out += "\r\n";
  }
  return out;
}

bool HistoryYear::WriteExamCsv() const {
  const std::string text = ExamCsv();
  // With no results the file on disk is left as it is.
  if (text.empty()) return false;
  const std::string work(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize));
  return files::ReplaceFile(work + "xdata.csv", text);
}

ExamTable ReadExamTable(std::string_view text) {
  ExamTable table;
  int number = 0;
  size_t at = 0;
  while (at < text.size() && table.rows.size() < 31) {
    size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, (lf == std::string_view::npos ? text.size() : lf) - at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    if (number == 1) table.title = std::string(line.substr(0, line.find(',')));
    if (number < 4 || number == 5) continue;
    std::vector<std::string> cells;
    size_t start = 0;
    // i runs one past the last byte so that the last cell is taken too: "2024/5/7,5.2;," gives
    // four cells, the last two empty.
    for (size_t i = 0; i <= line.size() && cells.size() < 50; ++i) {
      if (i == line.size() || line[i] == ',' || line[i] == ';') {
        cells.emplace_back(line.substr(start, i - start));
        start = i + 1;
      }
    }
    table.rows.push_back(std::move(cells));
  }
  return table;
}

ReferenceRange ReadReferenceRange(std::string_view nvalText, std::string_view item, bool female) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < nvalText.size()) {
    size_t lf = nvalText.find('\n', at);
    std::string_view line = nvalText.substr(at, (lf == std::string_view::npos ? nvalText.size() : lf) - at);
    at = lf == std::string_view::npos ? nvalText.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line.substr(0, 49));
  }
  auto nameOf = [](std::string_view line) { return line.substr(0, line.find(' ')); };
  auto rangeOf = [](std::string_view line) {
    ReferenceRange r;
    if (line.size() <= 30) return r;
    // The lower limit has to start right at byte 30, as the first blank from there on divides it
    // from the upper one: "3.5 5.0" gives 3.5 and 5.0.
    r.lower = std::atof(std::string(line.substr(30)).c_str());
    size_t blank = line.find(' ', 30);
    if (blank != std::string_view::npos) r.upper = std::atof(std::string(line.substr(blank + 1)).c_str());
    return r;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (item.empty() || nameOf(lines[i]) != item) continue;
    // Where two neighbouring lines carry the same name, the second is the one for women; a single
    // line serves both sexes.
    if (female && i + 1 < lines.size() && nameOf(lines[i + 1]) == item) return rangeOf(lines[i + 1]);
    return rangeOf(lines[i]);
  }
  return ReferenceRange();
}
