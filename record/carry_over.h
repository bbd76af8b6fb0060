// The carry-over of last month's groups into a new month, without the
// window: the groups of a kind chosen by their ordinals are copied, with
// their lines and summary lines, into a new record under new pointers; the
// order lines of carried examinations come from the archived charts of
// earlier months; and the new month is written into the chart at the end.
//
// The new record has the room of a chart's record lines and pointers: a
// group that does not fit is not copied (and the copying stops there), so
// nothing is ever written past them.
#pragma once

#include "core/chart_buffers.h"
#include "core/disease_record.h"

#include <functional>
#include <string>
#include <vector>

// The ordinals the group dialog returned, in the order chosen; a 0 ends them.
constexpr int kChosenGroupMax = 50;
using ChosenGroups = std::vector<int>;

// Summary lines of a group: the line that begins with a blank, and for an
// injection of kind q two more, for imaging one more.
int SummaryLineCount(char kind);

// The lines of last month's group whose first line is first: the item
// lines up to the first line that begins with a blank, then its summary
// lines, all inside the record lines. Empty when first is no line.
std::vector<int> GroupLines(const char (&lines)[kRecordLineCount][kRecordLineWidth], int first, char kind);

// The lines the group dialog lists for a kind: for each group of the kind,
// in pointer order, "%c%d" (kind and ordinal), then its item lines and its
// first summary line, each after four blanks. At most 500 lines.
std::vector<std::string> GroupDialogLines(const ChartBuffers& lastMonth, char kind);

// Reads the ordinals from the group dialog's lines: from each line its
// number after the first character (0 when there is none), at most 50.
ChosenGroups ReadChosenGroups(const std::vector<std::string>& lines);

class NewMonthRecord {
public:
  explicit NewMonthRecord(const ChartBuffers& lastMonth);

  // Everything blank again.
  void Clear();

  enum class CarryResult { kDone, kFull };
  // Copies last month's chosen groups of the kind (a number that names no
  // group of the kind is skipped), each after the groups carried before.
  // ordinals, when given, gets for each chosen number the ordinal of its
  // copy among the new month's groups of the kind (0: none copied). kFull
  // when a group did not fit: the groups before it stay copied.
  [[nodiscard]] CarryResult CarryKind(char kind, const ChosenGroups& chosen, std::vector<int>* ordinals = nullptr);

  // The order lines of carried examinations from one archived chart: every
  // order line (in the chart's end block) of a chosen number, with the
  // lines that belong to it, goes into the new record's end block under
  // the ordinal the examination's copy got. kFull when one did not fit.
  [[nodiscard]] CarryResult CarryOrderLines(const ChartBuffers& archived, const ChosenGroups& chosen,
                                            const std::vector<int>& ordinals);

  int TopLines() const { return topLines_; }
  int OrderLines() const { return orderLines_; }
  int Pointers() const { return pointers_; }
  const char (&Lines() const)[kRecordLineCount][kRecordLineWidth] { return lines_; }
  const char (&PointerEntries() const)[kPointerCount][kPointerWidth] { return pointerEntries_; }

  // Writes the new month into the chart: its record lines and pointers
  // become the carried ones, and the record text an empty month.
  void WriteInto(ChartBuffers& chart) const;

  // The lines the window shows: the diseases, an empty line, then each
  // carried group as "%c%-3d%s" and its further lines after four blanks,
  // its summary lines the same way, and an empty line.
  std::vector<std::string> ShownLines(const DiseaseRecords& diseases) const;

private:
  const ChartBuffers& last_;
  char lines_[kRecordLineCount][kRecordLineWidth];
  char pointerEntries_[kPointerCount][kPointerWidth];
  int topLines_ = 0;
  int orderLines_ = 0;
  int pointers_ = 0;
};

// Reads a chart by path into the buffers; false when it cannot be read.
using ArchivedChartReader = std::function<bool(const std::string& path, ChartBuffers& chart)>;

// The order lines of carried examinations from the archived charts of the
// same year: the month carriedMonth (year * 100 + month) first, then each
// month before it down to January, read as "<system folder><yy><mm>\<place>"
// (place: header line 0 up to its first "("). A chart that cannot be read is
// skipped; after a chart is read the search ends once 50 order lines are in
// use. Nothing is read when nothing was chosen.
[[nodiscard]] NewMonthRecord::CarryResult CarryOrderLinesFromArchives(NewMonthRecord& record, int carriedMonth,
                                                                     const char* systemFolder,
                                                                     const char* headerLine0,
                                                                     const ChosenGroups& chosen,
                                                                     const std::vector<int>& ordinals,
                                                                     const ArchivedChartReader& read);
