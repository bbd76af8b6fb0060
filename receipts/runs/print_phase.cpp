#include "receipts/runs/monthly_run.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/format_text.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/collect_chart.h"

namespace {

// How the closing message of a claim run names its payer kind.
const char* ClaimKindName(int kind) {
  switch (kind) {
    case kClaimShaho: return "社保 ";
    case kClaimKokuho: return "国保 ";
    case kClaimKouki: return "後期高齢 ";
    case kClaimKokuhoKouki: return "国保、後期高齢 ";
    default: return "";
  }
}

}  // namespace

void MonthlyRun::PrintPhase() {
  PageSheet& page = engine_.Page();
  const bool claimRun = IsClaimRun();
  (void)Tell("これからプリントします。");
  std::vector<std::string> classification;
  if (!ReadClassification(classification))
    (void)Tell(std::string(Settings.wpath[0]) + "bunrui.f ファイルはありません。");
  page.ClosingMode = 0;

  printing_.HoldTallyFiles(true);
  for (const RunRow& row : rows_) {
    std::unique_ptr<files::HeldFolder>& held = heldFolders_[row.folder];
    if (!held) held = std::make_unique<files::HeldFolder>(std::string(Settings.wpath[0]) + row.folder);
  }
  // Each chart printed as kept is looked at again just before its print, on
  // the run's own thread: a look in a held folder costs less than waking
  // another thread for it.
  const std::vector<size_t> order = PrintOrder(rows_, classification, BlocksOfClaim(claimRun ? ClaimKind : 0));
  // The receipts the collect phase could not keep are built on the threads
  // ahead of their print, where they were built on them before.
  const bool ahead = KeepsOnWorkers();
  readyAhead_.clear();
  size_t builtTo = 0;
  for (size_t at = 0; at < order.size() && !stopped_; ++at) {
    if (ahead && at == builtTo) builtTo = BuildAhead(order, at);
    stopped_ = !PrintRow(order[at]);
    Step(FormatText(claimRun ? "請求 %d/%d  " : "プリント %d/%d  ", static_cast<int>(at + 1),
                    static_cast<int>(order.size())) +
         PlaceOf(rows_[order[at]].path));
  }
  heldFolders_.clear();
  builtAhead_.clear();
  notesAhead_.clear();
  printing_.HoldTallyFiles(false);
  // The kept receipts go all at once: let go one by one between the pages
  // the printer makes, they left the heap to be given back and taken again
  // for every page.
  for (RunRow& row : rows_) row.kept.reset();
  // A sink that failed has told why; the run ends there.
  if (stopped_) return;
  // A receipt that no block takes (a class bunrui.f leaves out, a category
  // outside its insurer's buckets) would be missing from the claim without
  // a word: its folder's list says so.
  for (const RunRow& row : rows_) {
    if (row.taken) continue;
    ReportLater(row.folder, PlaceOf(row.path) + "  印刷する順番がありませんのでプリントしませんでした。\r\n");
    ++leftOut_;
  }

  std::string end = std::string(claimRun ? ClaimKindName(ClaimKind) : "") +
                    FormatText("終わりました。%d/%d", printed_, static_cast<int>(rows_.size()));
  // However the receipts went, the user learns how many are missing from
  // the paper or the claim, and where each is named.
  if (leftOut_ > 0)
    end += FormatText(claimRun ? "\n\n請求に入らなかったレセプトが %d 枚あります。rp.chk を参照してください。"
                               : "\n\nプリントしなかったレセプトが %d 枚あります。rp.chk を参照してください。",
                      leftOut_);
  (void)Tell(end);
}

bool MonthlyRun::HandToSinks(RunRow& row, RunReceipt& receipt) {
  std::string problems;
  bool goOn = true;
  for (ReceiptSink* sink : sinks_) {
    if (sink->Take(engine_, receipt, problems) == SinkResult::kStopRun) {
      goOn = false;
      break;
    }
  }
  if (!problems.empty()) ReportLater(row.folder, problems);
  return goOn;
}

bool MonthlyRun::PrintRow(size_t index) {
  RunRow& row = rows_[index];
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  RunReceipt receipt;
  receipt.label = sjis::Cut(
      FormatText(" %s  %d/%d", row.label.c_str(), printed_ + 1, static_cast<int>(rows_.size())), kHeaderWidth - 1);
  receipt.file = row.homeCare ? TallyFile::kHomeCare : TallyFile::kOrdinary;
  if (KeptReceipt* kept = row.kept.get()) {
    files::FileStamp now;
    bool takeable = heldFolders_.at(row.folder)->StampOf(row.path, now) && now == row.stamp;
    for (const ReceiptSink* sink : sinks_) takeable = takeable && sink->CanTake(*kept);
    // What the build on a thread left for the run's engine to pass on, in
    // the run's order; a receipt built again here leaves its own.
    const auto notes = notesAhead_.find(index);
    if (notes != notesAhead_.end()) {
      if (takeable)
        for (const std::string& note : notes->second) engine_.Host().WriteMissingNote(note);
      notesAhead_.erase(notes);
    }
    if (takeable) {
      ++printed_;
      ++printedAsKept_;
      receipt.title = row.chartName.c_str();
      receipt.kept = kept;
      return HandToSinks(row, receipt);
    }
  }
  if (!ReadRunChart(engine_, row.path, row.bytes, row.stamp, !row.bytes.empty() && row.stamp.size >= 0,
                    /*fresh=*/false)) {
    ReportLater(row.folder, PlaceOf(row.path) + "  カルテが読めませんのでプリントしませんでした。\r\n");
    ++leftOut_;
    return true;
  }
  page.PageReady = 1;
  s.MonthSegment = 1;
  WritableChartHeader header(s.Chart);
  (void)header.Set(HeaderLine::CardValidity, receipt.label);
  const std::string name(header.ChartName());
  const std::string patient(header.PatientName());
  std::string problem;
  // A chart changed since it was collected may no longer build: it is told,
  // never printed or tallied half-built.
  if (engine_.BuildReceipt(problem, 0, 0) < 0) {
    ReportLater(row.folder, name + "  " + patient + "  " + problem + "プリントしませんでした。\r\n");
    ++leftOut_;
    return true;
  }
  ++printed_;
  receipt.title = name.c_str();
  return HandToSinks(row, receipt);
}

void MonthlyRun::ReportLater(char folder, const std::string& line) {
  std::string& chk = checks_[folder];
  chk += line;
  (void)WriteList(folder, "rp.chk", chk);
}
