#include "receipts/runs/collect_on_threads.h"

#include "receipts/runs/chart_listing.h"
#include "receipts/runs/monthly_run.h"

#include <algorithm>

bool MonthlyRun::KeepsOnWorkers() const {
  bool can = KeepBuiltReceipts && BuildOnThreads && !sinks_.empty();
  for (const ReceiptSink* sink : sinks_) can = can && sink->CanKeep() && sink->CanKeepOnWorkers();
  return can;
}

size_t MonthlyRun::BuildAhead(const std::vector<size_t>& order, size_t first) {
  // A part small enough that what it keeps adds little to the run's memory,
  // large enough that the threads are worth starting.
  constexpr size_t kRowsAhead = 128;
  constexpr size_t kRoomAhead = size_t{1} << 20;
  const size_t last = std::min(order.size(), first + kRowsAhead);
  for (const size_t index : builtAhead_) rows_[index].kept.reset();
  builtAhead_.clear();
  // The charts as they are now: the bytes the run still holds while the
  // file is as they were read, else the file.
  std::vector<ListedChart> list;
  std::vector<size_t> rowOf;
  std::vector<files::FileRead> reads;
  std::vector<size_t> readFor;
  for (size_t at = first; at < last; ++at) {
    const RunRow& row = rows_[order[at]];
    if (row.kept) continue;
    ListedChart& listed = list.emplace_back();
    listed.path = row.path;
    rowOf.push_back(order[at]);
    files::FileStamp now;
    if (!row.bytes.empty() && heldFolders_.at(row.folder)->StampOf(row.path, now) && now == row.stamp) {
      listed.bytes = row.bytes;
      listed.stamp = row.stamp;
      listed.read = true;
    } else {
      reads.emplace_back().path = row.path;
      readFor.push_back(list.size() - 1);
    }
  }
  files::ReadFiles(reads);
  for (size_t k = 0; k < reads.size(); ++k) {
    ListedChart& listed = list[readFor[k]];
    listed.read = reads[k].ok;
    listed.bytes = std::move(reads[k].bytes);
    listed.stamp = reads[k].stamp;
  }
  std::vector<Collected> done = CollectOnThreads(list, 0, list.size(), 0, engine_, sinks_, workers_, readyAhead_,
                                                 kRoomAhead,
                                                 [this](size_t, const KeptReceipt*, const std::string&) { Step(); });
  for (size_t k = 0; k < done.size(); ++k) {
    Collected& c = done[k];
    if (!c.stands || !c.row.kept) continue;
    RunRow& row = rows_[rowOf[k]];
    for (ReceiptSink* sink : sinks_) sink->TakeFromWorker(*c.row.kept);
    row.kept = std::move(c.row.kept);
    // The receipt stands for the chart as it was read here: printed as it
    // is kept while the file stays so.
    row.stamp = list[k].stamp;
    std::string().swap(row.bytes);
    if (!c.notes.empty()) notesAhead_[rowOf[k]] = std::move(c.notes);
    builtAhead_.push_back(rowOf[k]);
    ++builtAheadCount_;
  }
  return last;
}
