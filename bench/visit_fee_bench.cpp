// Computing and storing one visit of a chart that already holds 30 visits
// this month, against writing the same files plainly: the computation must
// stay well under a millisecond, the store close to the cost of its files.
#include "bench/bench_support.h"
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/money_list.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Every question answered "No", as a clerk in a hurry does.
class NoToEverything : public ModalRunner {
public:
  NoToEverything() : previous_(InstallModalRunner(this)) {}
  ~NoToEverything() override { InstallModalRunner(previous_); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDNO; }
  int Run(TDialog&) override { return IDCANCEL; }
  void Fault(const std::string&) override {}

private:
  ModalRunner* previous_;
};

// The demo clinic in a scratch folder, its tables loaded, and the demo's k1
// with 30 visits of December 2026 (a drug group, an examination, the
// revisit, the prescription fee and the co-payment each).
class Clinic {
public:
  Clinic() {
    if (dir_.path().empty() || !settings_.SetWorkFolder(0, dir_.folder())) return;
    std::filesystem::copy(MOK_DEMO, dir_.path(), std::filesystem::copy_options::recursive |
                                                     std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir_.path());
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) return;
    std::string bytes;
    if (!files::ReadFile(dir_.folder() + "k\\k1", bytes) || ParseChartFile(bytes, chart_) != ChartSection::None) return;
    std::string text = "?0000000026 12";
    for (int visit = 0; visit < 30; ++visit)
      text += "!" + std::to_string(1 + visit % 28) + " 10 15 #p1*14;42:11#i1:63_9#r01:75:52#i41:40#b0:42#l849?00100002";
    if (text.size() + 2 > sizeof chart_.recordText) return;
    std::memcpy(chart_.recordText, text.data(), text.size());
    chart_.recordText[text.size()] = '\x04';
    chart_.recordText[text.size() + 1] = kEofByte;
    stored_ = static_cast<int>(text.size());
    ok_ = true;
  }
  ~Clinic() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    FreeReferenceTables();
  }
  bool ok() const { return ok_; }
  std::string folder() const { return dir_.folder(); }

  // The window as the opening and the visit's beginning leave it: a visit
  // of the 29th with an examination and two weeks of drugs entered.
  void BeginVisit(DwWindowCl& window) const {
    window.Chart = chart_;
    window.StreamLength = stored_;
    static_cast<VisitEntryState&>(window) = VisitEntryState();
    window.VisitDate[0] = 2026;
    window.VisitDate[1] = 12;
    window.VisitDate[2] = 29;
    window.DayType = 2;
    std::memcpy(window.MonthlyFlags, "00100002", kMonthlyFlagCount);
    window.OralDispensing = 1;
    window.ExamFlags[1] = 9;
    (void)AppendToRecordText(window.Chart, window.StreamLength, "!29 10 0 #p1*14;42:11#i1:63_9");
  }

private:
  TempFolder dir_;
  ScopedSettings settings_;
  ChartBuffers chart_{};
  int stored_ = 0;
  bool ok_ = false;
};

Clinic* TheClinic(benchmark::State& state) { return MadeOnce<Clinic>(state, "the demo clinic could not be laid out"); }

// One visit after another on the same chart: begun, computed and, with
// Store::kYes, stored with "終了同".
enum class Store { kNo, kYes };
void RunVisits(benchmark::State& state, Store store) {
  Clinic* clinic = TheClinic(state);
  if (!clinic) return;
  NoToEverything answers;
  auto window = std::make_unique<DwWindowCl>("BENCH");
  for (auto _ : state) {
    clinic->BeginVisit(*window);
    if (window->ComputeVisitFees(0) != 0) return state.SkipWithError("the visit was not computed");
    benchmark::DoNotOptimize(window->Money.Totals[kTotalPoints]);
    if (store == Store::kNo) continue;
    if (window->SaveRecord(1) != 0) return state.SkipWithError("the visit was not stored");
    state.PauseTiming();
    (void)files::DeleteFile(clinic->folder() + "mony2612.csv");  // a month's list, not one that grows without end
    state.ResumeTiming();
  }
}

// "計算": the visit priced whole, its closing block written and the two
// statement files with it.
void BM_ComputeVisit(benchmark::State& state) { RunVisits(state, Store::kNo); }
BENCHMARK(BM_ComputeVisit);

// "計算" and "終了同": the chart stored and the money list appended.
void BM_ComputeAndStoreVisit(benchmark::State& state) { RunVisits(state, Store::kYes); }
BENCHMARK(BM_ComputeAndStoreVisit);

// The bytes of the files a computed and stored visit leaves, once.
struct VisitFiles {
  std::string chart, summary, statementChart;
  std::string moneyLine = ",29,佐藤　和夫,k1,405,1215\r\n";
};
bool ReadVisitFiles(Clinic& clinic, VisitFiles& out) {
  NoToEverything answers;
  auto window = std::make_unique<DwWindowCl>("BENCH");
  clinic.BeginVisit(*window);
  if (window->ComputeVisitFees(0) != 0) return false;
  out.chart = FormatChartFile(window->Chart);
  return files::ReadFile("meisai.txt", out.summary) && files::ReadFile("meistemp", out.statementChart);
}

// What any store of the visit must write: the chart file, the month's money
// list and the two statement files, written plainly.
void BM_WriteTheVisitsFiles(benchmark::State& state) {
  Clinic* clinic = TheClinic(state);
  VisitFiles visit;
  if (!clinic || !ReadVisitFiles(*clinic, visit)) return state.SkipWithError("the visit was not computed");
  const std::string chartPath = clinic->folder() + "k\\k1";
  const std::string money = clinic->folder() + "mony2612.csv";
  for (auto _ : state) {
    if (!files::ReplaceFile(chartPath, visit.chart) || !files::ReplaceFile(money, visit.moneyLine) ||
        !files::ReplaceFile("meisai.txt", visit.summary) || !files::ReplaceFile("meistemp", visit.statementChart))
      return state.SkipWithError("the files could not be written");
  }
}
BENCHMARK(BM_WriteTheVisitsFiles);

// The statement files alone, as the computation writes them: what
// BM_ComputeVisit costs above this is the pricing itself.
void BM_WriteStatementFiles(benchmark::State& state) {
  Clinic* clinic = TheClinic(state);
  VisitFiles visit;
  if (!clinic || !ReadVisitFiles(*clinic, visit)) return state.SkipWithError("the visit was not computed");
  for (auto _ : state) {
    if (!files::ReplaceFile("meisai.txt", visit.summary) || !files::ReplaceFile("meistemp", visit.statementChart))
      return state.SkipWithError("the files could not be written");
  }
}
BENCHMARK(BM_WriteStatementFiles);

}  // namespace
