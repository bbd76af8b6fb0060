// The collect phase of the monthly run, one folder at a time: the folder's
// lists, the question whether to take it, each chart read and built (on the
// run's engine, or a part of the folder at a time on the work threads) and
// the rows kept for the print phase.
#include "receipts/runs/monthly_run.h"

#include "core/chart_header.h"
#include "core/format_text.h"
#include "core/insurance_number.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/collect_on_threads.h"

namespace {

constexpr size_t kCheckViewBytes = 1023;
// A long folder goes to the threads a part at a time, so that what they
// hold of it at once stays small whatever the folder's size.
constexpr size_t kChartsAtOnce = 512;

}  // namespace

// One folder of the collect phase as it goes.
struct MonthlyRun::FolderPass {
  char letter = 0;
  int count = 0;
  std::vector<ListedChart> list;
  std::string grp;             // rp.grp as it grows
  std::string* chk = nullptr;  // rp.chk, which the print phase may add to
  std::vector<size_t> kept;    // the rows of the folder's receipts
  bool keepable = false;       // every sink can keep a receipt for its print
  // Collected without a stop, the charts are built from the bytes the
  // listing read, a few at once where the processor can; asked about one
  // by one, from the file as it is now.
  bool threaded = false;
  // The part of the folder the threads built, from partFirst to partEnd.
  std::vector<Collected> onThreads;
  std::vector<char> ready;
  size_t partFirst = 0, partEnd = 0;
  // The form the run's engine is to hold after the threads' receipts, as
  // it would had it built them itself: the print phase prints on it.
  std::string formAfter;
};

bool MonthlyRun::CollectFolder(char letter, bool& stopCollecting) {
  PassFlag = 0;
  FolderPass pass;
  pass.letter = letter;
  pass.list = ListChartFiles(letter, true);
  if (pass.list.empty()) return true;
  pass.count = static_cast<int>(pass.list.size());
  // The rows grow by the folder's charts at most, once: grown by doubling,
  // a clinic's rows would stand twice over while they move.
  rows_.reserve(rows_.size() + pass.list.size());

  bool take = false;
  if (!OpenFolder(pass, take)) return false;
  if (!take || !AskForFolder(pass, stopCollecting)) return true;

  pass.keepable = KeepBuiltReceipts;
  for (const ReceiptSink* sink : sinks_) pass.keepable = pass.keepable && sink->CanKeep();
  pass.threaded = engine_.Page().ContinuousFlag && KeepsOnWorkers();
  for (int i = 0; i < pass.count; ++i) {
    Collected c;
    const ChartTurn turn = CollectChart(pass, i, c);
    if (turn == ChartTurn::kStop) break;
    if (turn == ChartTurn::kPassed) continue;
    KeepCollected(pass, i, c);
    Step();
  }
  return FinishFolder(pass);
}

bool MonthlyRun::OpenFolder(FolderPass& pass, bool& take) {
  ReceiptState& s = engine_.State();
  const char letter = pass.letter;
  const std::vector<ListedChart>& list = pass.list;
  // A claim run leaves the lists of the folders it does not take as the
  // run that took them wrote them.
  const bool claimRun = IsClaimRun();
  std::string& grp = pass.grp;
  grp = FormatText("\r\n%d 月分作成すべきレセプトは以下のようです。\r\n", s.Claim.Month);
  for (int i = 0; i < pass.count; ++i)
    grp += FormatText("%d  %s\r\n", i + 1, list[static_cast<size_t>(i)].path.c_str());
  if (!claimRun && !WriteList(letter, "rp.grp", grp)) return false;

  // The lowest-keyed chart speaks for its folder.
  if (ReadRunChart(engine_, list.front().path, list.front().bytes, list.front().stamp, list.front().read,
                   /*fresh=*/true)) {
    const ChartHeader header(s.Chart);
    if (InsurerNumberClass(std::string(header.InsurerNumber()).c_str()) == kInsurerUnknown &&
        header.IsBlank(HeaderLine::FirstRecipient)) {
      const std::string message = "保険者も公費もないファイルです " + std::string(header.ChartName());
      (void)Tell(message);
      return true;
    }
  }
  if (claimRun) {
    if (!FolderFitsClaim(list)) return true;
    if (!WriteList(letter, "rp.grp", grp)) return false;
  }
  grp += FormatText("\r\n\r\n%d 月分作成するレセプトは以下のようです。\r\n", s.Claim.Month);
  pass.chk = &checks_[letter];
  pass.chk->clear();
  take = true;
  return true;
}

bool MonthlyRun::AskForFolder(const FolderPass& pass, bool& stopCollecting) {
  const char letter = pass.letter;
  if (IsClaimRun()) {
    // A claim takes every receipt of its folders: nothing to choose.
    (void)Tell(FormatText("%c %d 枚のプリントの準備をします。", letter, pass.count));
    engine_.Page().ContinuousFlag = 1;
    return true;
  }
  const std::string folderText = FormatText(
      "%c %d 枚のプリントの準備をします。\n\n        パス：%c 全部をパスします。\n        連続：%c "
      "全部を止まる事なくプリントします。\n        続行：始めの一枚に進みます。\n        中止：中止し元に帰ります。",
      letter, pass.count, letter, letter);
  if (Ask(folderText, PassFlag) == IDCANCEL) {
    stopCollecting = true;
    return false;
  }
  return !PassFlag;
}

bool MonthlyRun::KeepForSinks(KeptReceipt& kept) {
  // Each sink keeps what it will take of the receipt, the printer's last.
  for (auto sink = sinks_.rbegin(); sink != sinks_.rend(); ++sink)
    if (!(*sink)->Keep(engine_, kept)) return false;
  return true;
}

std::string MonthlyRun::PlaceInFolder(const FolderPass& pass, size_t i) const {
  return FormatText("%c %d/%d  ", pass.letter, static_cast<int>(i + 1), pass.count) + PlaceOf(pass.list[i].path);
}

void MonthlyRun::StepOnOwnThread(const FolderPass& pass, size_t i, const KeptReceipt* built,
                                 const std::string& ownLine) {
  // The run's own thread shows a receipt it built on its engine, when a
  // frame is due, with the place of its own chart.
  if (built && engine_.Host().ProgressDue()) {
    printing_.ShowKept(*built, ownLine);
    Showing(PlaceInFolder(pass, i), nullptr);
  }
  Step();
}

MonthlyRun::ChartTurn MonthlyRun::CollectChart(FolderPass& pass, int i, Collected& c) {
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  ListedChart& listed = pass.list[static_cast<size_t>(i)];
  if (pass.threaded && static_cast<size_t>(i) == pass.partEnd) {
    pass.partFirst = pass.partEnd;
    const size_t left = static_cast<size_t>(pass.count) - pass.partFirst;
    pass.partEnd = left < kChartsAtOnce * 3 / 2 ? static_cast<size_t>(pass.count) : pass.partFirst + kChartsAtOnce;
    pass.onThreads = CollectOnThreads(pass.list, pass.partFirst, pass.partEnd, pass.letter, engine_, sinks_,
                                      workers_, pass.ready, KeptBytesLimit > keptBytes_ ? KeptBytesLimit - keptBytes_ : 0,
                                      [this, &pass](size_t at, const KeptReceipt* built, const std::string& ownLine) {
                                        StepOnOwnThread(pass, at, built, ownLine);
                                      });
  }
  const size_t onThread = static_cast<size_t>(i) - pass.partFirst;
  if (onThread < pass.onThreads.size() && pass.onThreads[onThread].stands) {
    c = std::move(pass.onThreads[onThread]);
    ++builtOnThreads_;
    // What the build and the sinks' twins left goes where the run's own
    // build of the chart would have put it, in the run's order.
    for (const std::string& note : c.notes) engine_.Host().WriteMissingNote(note);
    if (c.row.kept)
      for (ReceiptSink* sink : sinks_) sink->TakeFromWorker(*c.row.kept);
    if (!c.templatePath.empty()) pass.formAfter = c.templatePath;
    if (c.row.kept) Showing(PlaceInFolder(pass, static_cast<size_t>(i)), c.row.kept.get(), c.ownLine);
    return ChartTurn::kTaken;
  }
  if (!ReadToCollect(engine_, listed, page.ContinuousFlag != 0, c)) return ChartTurn::kTaken;
  if (!page.ContinuousFlag) {
    const std::string place = PlaceOf(listed.path);
    const std::string chartText = FormatText(
        "%s  %s  %s  %d/%d\n\n        パス： この一枚をパスします。\n        連続：この後 %c "
        "全部を止まる事なくプリントします。\n        続行：この一枚をプリントします。\n        "
        "中止：中止し元に帰ります。",
        place.substr(place.size() > 2 ? 2 : 0).c_str(), c.patient.c_str(),
        std::string(ChartHeader(s.Chart).InsurerNumber()).c_str(), i + 1, pass.count, pass.letter);
    unsigned char passChart = 0;
    if (Ask(chartText, passChart) == IDCANCEL) return ChartTurn::kStop;
    if (passChart) return ChartTurn::kPassed;
  }
  lastKept_ = nullptr;  // the build lays out the page afresh
  pass.formAfter.clear();
  BuildToCollect(
      engine_, [this](KeptReceipt& kept) { return KeepForSinks(kept); }, listed, pass.letter, pass.keepable, c);
  // The page is this chart's now, its receipt kept or still on it.
  Showing(PlaceInFolder(pass, static_cast<size_t>(i)), c.row.kept.get(), c.ownLine);
  return ChartTurn::kTaken;
}

void MonthlyRun::KeepCollected(FolderPass& pass, int i, Collected& c) {
  ListedChart& listed = pass.list[static_cast<size_t>(i)];
  if (c.built) {
    // What the run keeps stays within its bound: past it, a receipt is
    // built again from its file when it prints.
    const size_t bytes = c.row.kept ? c.row.kept->Bytes() : listed.bytes.capacity();
    if (keptBytes_ + bytes > KeptBytesLimit) {
      if (c.row.kept && lastKept_ == c.row.kept.get()) ShowLastReceipt();
      c.row.kept.reset();
    } else {
      keptBytes_ += bytes;
      // A kept receipt's chart is read again only when it changed: the
      // bytes need not wait for that.
      if (listed.read && !c.row.kept) c.row.bytes = std::move(listed.bytes);
    }
    if (listed.read) c.row.stamp = listed.stamp;
    pass.kept.push_back(rows_.size());
    rows_.push_back(std::move(c.row));
    std::string().swap(listed.bytes);
    pass.grp += FormatText("%d: %s %s\r\n", i + 1, c.chartName.c_str(), c.patient.c_str());
  }
  if (c.result < 0 && !c.noVisit) ++leftOut_;
  if (c.result != 0) {
    // The build's problems end their own lines: one line end closes the entry.
    std::string problem = c.problem;
    while (problem.size() >= 2 && problem.compare(problem.size() - 2, 2, "\r\n") == 0) problem.resize(problem.size() - 2);
    const std::string line =
        FormatText("%d: %s  %s  ", i + 1, c.chartName.c_str(), c.patient.c_str()) + problem + "\r\n";
    *pass.chk += line;
    pass.grp += line;
  }
}

bool MonthlyRun::FinishFolder(FolderPass& pass) {
  const char letter = pass.letter;
  if (!pass.formAfter.empty() && engine_.UseTemplate(pass.formAfter.c_str()) != TemplateLoad::kLoaded) {
    // The form read on a thread no longer reads: the kept receipts are
    // built again for their print, which tells why.
    lastKept_ = nullptr;
  }
  for (size_t k = 0; k < pass.kept.size(); ++k)
    rows_[pass.kept[k]].label = FormatText(" %d/%d", static_cast<int>(k + 1), pass.count);

  if (!WriteList(letter, "rp.grp", pass.grp)) return false;
  (void)WriteList(letter, "rp.chk", *pass.chk);
  std::string summary = FormatText("%c 準備終りました。次ぎのレセプトはチェックして下さい。\n\n", letter) + *pass.chk;
  if (summary.size() > kCheckViewBytes)
    summary = FormatText("%c 準備終りました チェックレセプトがたくさんあります %crp.chk file を参照してください",
                         letter, letter);
  (void)Tell(summary);
  return true;
}
