// One patient's year as the history window shows it: the distinct diseases,
// a row per month with its visits and items, the laboratory result blocks of
// every month, and from them the examination table "xdata.csv" that the
// window's graphs and an outside graph program read. Nothing here stores into
// a chart; the months are read as stored.
#pragma once

#include "core/chart_buffers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

class HistoryYear {
public:
  HistoryYear();
  ~HistoryYear();

  // Reads the year of the chart name typed: leading digits (at most two)
  // name the year, the rest the chart ("23a103"). This year is read from
  // January to this month, this month from the own work folder; another
  // year all twelve months, from the closed months below the system folder.
  // False (after a message) when the name is no chart name.
  [[nodiscard]] bool Read(TWindow* owner, std::string_view typed);

  int Year() const { return year_; }  // two digits
  const std::string& FileName() const { return fileName_; }
  // Whether any month's chart was read; the chart is the last month read.
  bool HasChart() const { return hasChart_; }
  const ChartBuffers& Chart() const { return *chart_; }

  const std::vector<std::string>& Diseases() const { return diseases_; }
  const std::vector<std::string>& MonthRows() const { return monthRows_; }
  const std::vector<std::string>& ResultLines() const { return resultLines_; }

  // The rows of the kind's groups in the last month's chart: "p1:", then
  // "\t" and each line of the group, then "\t" and its summary line and "点".
  std::vector<std::string> KindList(char kind) const;
  // The kinds of the chart's groups in the order they first occur.
  std::string KindsInChart() const;

  // The examination table's text from the result lines (empty when they
  // hold no value); the item names come from the last month's groups.
  std::string ExamCsv() const;
  // Writes it as xdata.csv into the own work folder; false when there is
  // nothing to write or it could not be written.
  bool WriteExamCsv() const;

  // Limits of what one year holds; beyond them later entries are dropped.
  static constexpr size_t kDiseasesMax = 70;
  static constexpr size_t kMonthItemsMax = 50;
  static constexpr size_t kResultLinesMax = 500;
  static constexpr size_t kValuesMax = 1000;
  static constexpr size_t kDatesMax = 30;
  static constexpr size_t kRowWidth = 65;

private:
  void ReadMonth(int month, const std::string& path);

  int year_ = 0;
  std::string fileName_;
  bool hasChart_ = false;
  std::unique_ptr<ChartBuffers> chart_;
  std::vector<std::string> diseases_;
  std::vector<std::string> monthRows_;
  std::vector<std::string> resultLines_;
};

// The examination table as its reader sees it: the title (line 1 up to its
// first ","), then the cells of line 4 (the item names) and of the date
// lines from line 6. A missing value's ";" separates like ",", so the cells
// after it stay under their items.
struct ExamTable {
  std::string title;
  std::vector<std::vector<std::string>> rows;  // rows[0]: the names
};
ExamTable ReadExamTable(std::string_view text);

// The reference range of an item from "nval": the first line of the item
// for men, the line right after it when it names the same item for women.
struct ReferenceRange {
  double lower = 0;
  double upper = 0;
};
ReferenceRange ReadReferenceRange(std::string_view nvalText, std::string_view item, bool female);
