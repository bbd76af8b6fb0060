// The import of laboratory results: the converter turns the laboratory's
// report into "data" in the own work folder, and each block of it goes into
// the chart that holds the visit of its collection day, as a result block at
// the end of the record lines (the history window reads them there). The
// constructor runs the whole import; one object per run of the command.
//
// A result block in the record lines, from the bottom up:
//   "*i<order> <YY> <MM> <DD>"   the header
//   "v1 v2 - v4 "                the values in the order of the order's items,
//   "..."                        "-" for none, wrapping upward at column 67
// The newest block stands above the older ones.
#pragma once

#include "core/chart_buffers.h"

#include <memory>
#include <string>
#include <vector>

class TWindow;

namespace lab_data {
struct Block;
}

class Gdata {
public:
  // Runs the import; opener owns the boxes.
  explicit Gdata(TWindow* opener);
  ~Gdata();
  Gdata(const Gdata&) = delete;
  Gdata& operator=(const Gdata&) = delete;

  // Reads the chart at path (kept as stored) and collects the order numbers
  // ("#i") of the visit of the collection day, else of the day before or two
  // days before. 0, or -1 after a message.
  [[nodiscard]] int FindVisit(const std::string& path, long date);

  // One order's item names and the values found for them.
  struct OrderItems {
    int order = 0;
    std::vector<std::string> names;
    std::vector<std::string> values;  // empty: none
  };
  // The items of order group n of the chart in the object, at most 30.
  OrderItems ItemsOfOrder(int n) const;
  // Writes one order's result block into the chart in the object, taking
  // over the values of an earlier block of the same order and date that the
  // new one lacks. Returns the running count of blocks written, unchanged
  // when no item had a value or the block does not fit above the record
  // lines in use (after a message).
  int PlaceResults(OrderItems items, const std::vector<std::pair<std::string, std::string>>& results, long date);

  const std::vector<int>& Orders() const { return orders_; }
  ChartBuffers& Chart() { return *chart_; }
  // The summary of the last run (what the "SP" box showed).
  const std::string& Summary() const { return summary_; }
  int BlocksWritten() const { return written_; }

private:
  void Run();
  // Writes one block of the file; true when its results were stored.
  bool ImportBlock(const lab_data::Block& block);
  bool ReadChart(const std::string& path, bool quietMissing);

  TWindow* opener_;
  std::string text_;  // the whole of "data"
  std::unique_ptr<ChartBuffers> chart_;
  std::vector<int> orders_;  // of the visit found, at most 50
  int written_ = 0;
  std::string summary_;
};
