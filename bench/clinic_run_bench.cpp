// The month's runs of a varied clinic (bench/varied_clinic.h) through the
// claim window itself, beside the program's own reading of the same charts.
//
// The window is the program's: an RpWindow frame with its RpWindowCl client,
// made offscreen, whose engine reports every new page to the window's host,
// which draws it into the window's page bitmap as the program does. Its
// boxes and dialogs are answered as a clerk answers them (the month: OK on
// December 2026; each folder: 連続; the claim: its kind, then 連続).
//
//   BM_Listing          the listing of every folder: each chart file read
//                       with its stamp, the order taken from its header
//   BM_Reading          the listing, and each chart read into the engine
//                       from the bytes the listing read, as the run reads it
//   BM_MonthlyRun       連続 over every folder on the window's engine and
//                       host, printing to the recording printer that keeps
//                       every page's texts (the window's own printer would
//                       make a PDF of every page); beside it, for a
//                       comparison, the run without keeping its receipts,
//                       without threads, and with page titles only
//   BM_PrintAllCommand  the window's CmPrintAll itself, printing switched
//                       off in the folders' question as a clerk may
//   BM_ClaimRun/kind    the window's 電算レセ (its claim handler), 連続, for
//                       each file the clinic sends: kind 2 (国保), kind 4
//                       (後期高齢) and kind 1 (社保). The one file of 国保
//                       and 後期高齢 (kind 5) outgrows its size at 3,000
//                       charts: its run stops there and makes no file, so
//                       the two are timed as such a clinic claims them, each
//                       in a file of its own. A run that makes no file is an
//                       error here, never a time.
//
// Each run reports beside its time the reading measured just before it in
// the same process: read_ms, x_listing and x_reading (the run over each),
// and extra_ms_per_receipt (what a receipt costs over reading its chart).
// The monthly run also reports as_kept, the receipts it printed as built
// before their print (the others were built again as they printed).
//
// Options (before the benchmark library's own):
//   --charts=N    the clinic's size (3000)
//   --part-payers=P  P percent of the 国保 patients without a public payer
//                 are given law 51, a payer of part of the month, each
//                 month of such a payer with a part ("#K")
//   --cpus=N      the process runs on its first N allowed processors, set
//                 before any thread starts (the run sizes its threads by it)
//   --memory=300,3000,10000
//                 instead of the benchmarks: for each size a child process
//                 makes that clinic, runs BM_MonthlyRun's run once, and
//                 reports its peak memory (VmHWM) before and during the run;
//                 the recording printer keeps each page's title only
//   --keep-texts  ... and with it every page's texts, as BM_MonthlyRun's
#include "bench/bench_support.h"
#include "bench/varied_clinic.h"
#include "core/claim_mode.h"
#include "core/program_state.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "eclaim/claim_writer.h"
#include "eclaim/eclaim_commands.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "resources/jiki_dialog_ids.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

int gCharts = 3000;
// The share in percent of the 国保 patients without a public payer given
// law 51 (a payer of part of the month), their months with a part (0: the
// clinic as it always was).
int gPartPayers = 0;
bool gKeepTexts = false;  // the memory children's printer keeps every page's texts
constexpr uint32_t kSeed = 53;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Answers the window's boxes and dialogs as a clerk running the month does.
class ClerkModals : public ModalDriver {
public:
  int claimKind = kClaimNone;  // the claim the 電算レセ dialog picks
  bool printingOff = false;    // ticks 印刷しない in the folders' question
  int boxes = 0;
  std::string lastBox;  // Shift-JIS
  std::map<std::string, int> unexpected;  // dialogs nobody answers here

  int Box(TWindow*, const char* text, const char*, unsigned flags) override {
    ++boxes;
    lastBox = text ? text : "";
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  int Run(TDialog& dialog) override {
    const int id = dialog.GetResourceId();
    if (id == claim_window::kMonthDialogId) {
      OnDialog(id, [](TDialog& d) {
        DialogDriver(d).Press(IDOK);  // the month being claimed
        return IDOK;
      });
    } else if (id == claim_window::kContinueDialogId) {
      OnDialog(id, [this](TDialog& d) {
        DialogDriver dd(d);
        if (printingOff) dd.SetCheck(claim_window::kNoPrintBox, true);
        dd.Press(claim_window::kContinuousButton);
        return 0;
      });
    } else if (id == jiki_dialog::kDialogId) {
      OnDialog(id, [this](TDialog& d) {
        DialogDriver dd(d);
        switch (claimKind) {
          case kClaimKokuho: dd.SetCheck(jiki_dialog::kKokuhoRadio, true); break;
          case kClaimKouki: dd.SetCheck(jiki_dialog::kKoukiRadio, true); break;
          case kClaimKokuhoKouki: dd.SetCheck(jiki_dialog::kKokuhoKoukiRadio, true); break;
          default: break;  // 社保 is checked when the dialog opens
        }
        dd.Press(IDOK);
        return IDOK;
      });
    } else {
      ++unexpected[std::to_string(id)];
      return IDCANCEL;
    }
    return ModalDriver::Run(dialog);
  }
};

// The clinic in a scratch work folder, and the claim window over it.
class ClinicWindow {
public:
  ClinicWindow() {
    NeedApplication();
    if (!clinic_.copied()) return;
    Settings.ken = 13;
    Settings.kokuho = 1;
    Settings.printerdisable = 0;
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    ElectronicClaimsEnabled = 1;
    if (!clinic_.LoadTables()) return;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    VariedClinicOptions options;
    options.partPayerPercent = gPartPayers;
    options.publicPartPercent = gPartPayers > 0 ? 100 : 0;
    if (!MakeVariedClinic(clinic_.folder(), gCharts, kSeed, made_, error, options)) {
      std::fprintf(stderr, "the clinic could not be made: %s\n", error.c_str());
      return;
    }
    std::fprintf(stderr,
                 "clinic: %zu charts (%s), %d receipts, %d without a visit, %zu to %zu bytes (mean %zu), made in "
                 "%.1f s\n",
                 made_.paths.size(), made_.perFolder.c_str(), made_.receipts, made_.withoutVisit, made_.smallest,
                 made_.largest, made_.totalBytes / std::max<size_t>(made_.paths.size(), 1),
                 Ms(std::chrono::steady_clock::now() - start) / 1000);
    (void)RegisterEclaimCommands();
    client_ = new RpWindowCl("RP");
    frame_.reset(new RpWindow(nullptr, "プリント", client_));
    if (!frame_->Create()) return;
    modals_.printingOff = false;
    client_->AskClaimMonth();
    ok_ = client_->Engine().State().Claim.YearMonth == 202612 && modals_.Failures().empty();
  }
  ~ClinicWindow() {
    frame_.reset();
    Settings.printerdisable = 0;
  }
  bool ok() const { return ok_; }
  RpWindowCl& Client() { return *client_; }
  ClerkModals& Modals() { return modals_; }
  const VariedClinic& Made() const { return made_; }

private:
  DemoClinicCopy clinic_;
  VariedClinic made_;
  ClerkModals modals_;
  RpWindowCl* client_ = nullptr;  // the frame's
  std::unique_ptr<RpWindow> frame_;
  bool ok_ = false;
};

ClinicWindow* Clinic(benchmark::State& state) { return MadeOnce<ClinicWindow>(state, "the clinic could not be made"); }

// Every folder listed as the run lists it; the charts listed.
size_t ListAll(std::vector<std::vector<ListedChart>>& lists) {
  lists.clear();
  size_t charts = 0;
  for (int i = 0; i < MonthFolderCount(); ++i) {
    lists.push_back(ListChartFiles(static_cast<char>('a' + i), false));
    charts += lists.back().size();
  }
  return charts;
}

struct Reading {
  double listingMs = 0;
  double readingMs = 0;
  size_t charts = 0;
};

// The listing alone, and the listing with every chart read into the
// engine: each the best of three.
Reading MeasureReading(ReceiptEngine& engine) {
  Reading r;
  r.listingMs = r.readingMs = 1e300;
  std::vector<std::vector<ListedChart>> lists;
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    r.charts = ListAll(lists);
    r.listingMs = std::min(r.listingMs, Ms(std::chrono::steady_clock::now() - start));
    start = std::chrono::steady_clock::now();
    ListAll(lists);
    for (const auto& list : lists)
      for (const ListedChart& c : list) (void)engine.ReadChart(c.path.c_str(), false, c.bytes);
    r.readingMs = std::min(r.readingMs, Ms(std::chrono::steady_clock::now() - start));
  }
  return r;
}

void Report(benchmark::State& state, const Reading& reading, double runMs, int receipts) {
  state.counters["read_ms"] = reading.readingMs;
  state.counters["list_ms"] = reading.listingMs;
  state.counters["x_listing"] = runMs / reading.listingMs;
  state.counters["x_reading"] = runMs / reading.readingMs;
  state.counters["receipts"] = receipts;
  if (receipts > 0) state.counters["extra_ms_per_receipt"] = (runMs - reading.readingMs) / receipts;
}

void BM_Listing(benchmark::State& state) {
  if (!Clinic(state)) return;
  std::vector<std::vector<ListedChart>> lists;
  size_t charts = 0;
  for (auto _ : state) charts = ListAll(lists);
  state.counters["charts"] = static_cast<double>(charts);
}
BENCHMARK(BM_Listing)->Unit(benchmark::kMillisecond);

void BM_Reading(benchmark::State& state) {
  ClinicWindow* clinic = Clinic(state);
  if (!clinic) return;
  ReceiptEngine& engine = clinic->Client().Engine();
  std::vector<std::vector<ListedChart>> lists;
  for (auto _ : state) {
    ListAll(lists);
    for (const auto& list : lists)
      for (const ListedChart& c : list)
        if (!engine.ReadChart(c.path.c_str(), false, c.bytes)) return state.SkipWithError("a chart did not read");
  }
}
BENCHMARK(BM_Reading)->Unit(benchmark::kMillisecond);

// The run of 連続 on the window's engine and host, to the recording
// printer, as the window's command runs it.
struct RunCount {
  int built = 0;    // receipts the collect phase kept
  int printed = 0;
  int leftOut = 0;  // named in the folders' rp.chk
  int asKept = 0;   // printed as the collect phase built them
};
// keepBuilt and onThreads switch the run's keeping of the receipts its
// collect phase built and its building on threads, for a comparison.
RunCount MonthlyRunOnWindow(RpWindowCl& client, RecordingReceiptPrinter& printer, bool keepBuilt = true,
                            bool onThreads = true) {
  ReceiptPrinting printing(client.Engine(), printer);
  MonthlyRun run(client.Engine(), printing);
  run.KeepBuiltReceipts = keepBuilt;
  run.BuildOnThreads = onThreads;
  (void)run.Run();
  client.RenderPage();
  return RunCount{static_cast<int>(run.Rows().size()), run.Printed(), run.LeftOut(), run.PrintedAsKept()};
}

// The receipts the last run left out, as the folders' rp.chk name them:
// on the error stream once, so that a figure is never read without them.
void TellLeftOut() {
  static bool told = false;
  if (told) return;
  told = true;
  for (int i = 0; i < MonthFolderCount(); ++i) {
    std::string text;
    if (!files::ReadFile(std::string(Settings.wpath[0]) + static_cast<char>('a' + i) + "rp.chk", text)) continue;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end + 1;
      // A chart without a visit in the month has no receipt to miss.
      if (line.find("プリントしません") != std::string::npos && line.find("この月記録がありません") == std::string::npos)
        std::fprintf(stderr, "left out: %s\n", sjis::ToUtf8(line).c_str());
    }
  }
}

void BM_MonthlyRun(benchmark::State& state) {
  ClinicWindow* clinic = Clinic(state);
  if (!clinic) return;
  const Reading reading = MeasureReading(clinic->Client().Engine());
  RecordingReceiptPrinter printer;
  printer.KeepTexts = state.range(0) != 0;
  double runMs = 1e300;
  RunCount count;
  for (auto _ : state) {
    printer.Clear();
    const auto start = std::chrono::steady_clock::now();
    count = MonthlyRunOnWindow(clinic->Client(), printer, state.range(1) != 0, state.range(2) != 0);
    runMs = std::min(runMs, Ms(std::chrono::steady_clock::now() - start));
    if (count.built != clinic->Made().receipts) return state.SkipWithError("not every receipt was built");
  }
  Report(state, reading, runMs, count.printed);
  TellLeftOut();
  state.counters["pages"] = static_cast<double>(printer.Jobs().size());
  state.counters["left_out"] = count.leftOut;
  state.counters["as_kept"] = count.asKept;
}
// Arguments: the printer keeps the texts of every page (1) or only its
// title (0); the print phase takes the receipts the collect phase built
// (1) or builds every one again (0); the collect phase builds a few
// receipts at once on threads (1) or one after another (0). The first row
// is the run as the program makes it.
BENCHMARK(BM_MonthlyRun)
    ->ArgNames({"texts", "kept", "threads"})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PrintAllCommand(benchmark::State& state) {
  ClinicWindow* clinic = Clinic(state);
  if (!clinic) return;
  const Reading reading = MeasureReading(clinic->Client().Engine());
  double runMs = 1e300;
  for (auto _ : state) {
    clinic->Modals().printingOff = true;
    const auto start = std::chrono::steady_clock::now();
    clinic->Client().CmPrintAll();
    runMs = std::min(runMs, Ms(std::chrono::steady_clock::now() - start));
    Settings.printerdisable = 0;
    if (!clinic->Modals().unexpected.empty()) return state.SkipWithError("a dialog nobody answers came up");
  }
  Report(state, reading, runMs, clinic->Made().receipts);
}
BENCHMARK(BM_PrintAllCommand)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClaimRun(benchmark::State& state) {
  ClinicWindow* clinic = Clinic(state);
  if (!clinic) return;
  const Reading reading = MeasureReading(clinic->Client().Engine());
  double runMs = 1e300;
  const int boxesBefore = clinic->Modals().boxes;
  const std::string file = ClaimWriter::FileNameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    clinic->Modals().claimKind = static_cast<int>(state.range(0));
    (void)files::DeleteFile(file);
    const auto start = std::chrono::steady_clock::now();
    clinic->Client().CmElectronicClaim();
    runMs = std::min(runMs, Ms(std::chrono::steady_clock::now() - start));
    if (!clinic->Modals().unexpected.empty()) return state.SkipWithError("a dialog nobody answers came up");
    if (!files::FileExists(file)) {
      std::fprintf(stderr, "claim of kind %d made no file: %s\n", static_cast<int>(state.range(0)),
                   sjis::ToUtf8(clinic->Modals().lastBox).c_str());
      return state.SkipWithError("the run made no claim file");
    }
  }
  // The patients the claim file holds: its receipt records.
  std::string bytes;
  (void)files::ReadFile(file, bytes);
  int claimed = 0;
  for (size_t at = 0; at < bytes.size(); at = bytes.find('\n', at) == std::string::npos ? bytes.size() : bytes.find('\n', at) + 1)
    claimed += bytes.compare(at, 3, "RE,") == 0;
  Report(state, reading, runMs, claimed);
  state.counters["boxes"] = clinic->Modals().boxes - boxesBefore;
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  std::fprintf(stderr, "claim of kind %d: %d patients, the run's last box: %s\n", static_cast<int>(state.range(0)),
               claimed, sjis::ToUtf8(clinic->Modals().lastBox).c_str());
  std::string errors;
  if (files::ReadFile(std::string(Settings.wpath[0]) + "jikierr", errors) && !errors.empty())
    std::fprintf(stderr, "jikierr:\n%s\n", sjis::ToUtf8(errors.substr(0, 2000)).c_str());
}
BENCHMARK(BM_ClaimRun)
    ->ArgName("kind")
    ->Arg(kClaimKokuho)
    ->Arg(kClaimKouki)
    ->Arg(kClaimShaho)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- memory

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
  return -1;
}

// In the child: the clinic made, the window up, the peak reset; then the run.
int MemoryChild() {
  benchmark::State* none = nullptr;
  (void)none;
  static ClinicWindow clinic;
  if (!clinic.ok()) return 2;
  RecordingReceiptPrinter printer;
  // A printer keeps no page once it has printed it: the recording one, which
  // would hold every page's texts to the end, keeps their titles only
  // unless asked.
  printer.KeepTexts = gKeepTexts;
  // The peak from here on: the clinic's making is not the run's.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long before = StatusKiB("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  const RunCount count = MonthlyRunOnWindow(clinic.Client(), printer);
  const int printed = count.printed;
  const double ms = Ms(std::chrono::steady_clock::now() - start);
  const long peak = StatusKiB("VmHWM:");
  std::printf("%s%d charts  %d receipts  run %.0f ms  RSS before %.1f MiB  peak during the run %.1f MiB  (+%.1f MiB)\n",
              gKeepTexts ? "pages' texts kept: " : "", gCharts, printed, ms, before / 1024.0, peak / 1024.0, (peak - before) / 1024.0);
  return count.built == clinic.Made().receipts ? 0 : 3;
}

int MemoryParent(const char* self, const std::string& sizes, std::string cpus) {
  int failures = 0;
  size_t at = 0;
  while (at < sizes.size()) {
    size_t comma = sizes.find(',', at);
    const std::string size = sizes.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? sizes.size() : comma + 1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      const std::string charts = "--charts=" + size;
      std::vector<const char*> args{self, "--memory-child", charts.c_str()};
      if (!cpus.empty()) args.push_back(cpus.c_str());
      if (gKeepTexts) args.push_back("--keep-texts");
      args.push_back(nullptr);
      execv("/proc/self/exe", const_cast<char* const*>(args.data()));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("%s charts: the child failed\n", size.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

// The first n processors the process may run on.
bool KeepProcessors(int n) {
  cpu_set_t allowed, kept;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  CPU_ZERO(&kept);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &kept), ++taken;
  return sched_setaffinity(0, sizeof kept, &kept) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string memorySizes, cpusArg;
  bool memoryChild = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--charts=", 0) == 0) {
      gCharts = std::atoi(a.c_str() + 9);
    } else if (a.rfind("--part-payers=", 0) == 0) {
      gPartPayers = std::atoi(a.c_str() + 14);
    } else if (a.rfind("--cpus=", 0) == 0) {
      cpusArg = a;
      if (!KeepProcessors(std::atoi(a.c_str() + 7))) std::fprintf(stderr, "the processors could not be set\n");
    } else if (a.rfind("--memory=", 0) == 0) {
      memorySizes = a.substr(9);
    } else if (a == "--keep-texts") {
      gKeepTexts = true;
    } else if (a == "--memory-child") {
      memoryChild = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
      std::fprintf(stderr, "processors: %d\n", CPU_COUNT(&allowed));
  }
  if (memoryChild) return MemoryChild();
  if (!memorySizes.empty()) return MemoryParent(argv[0], memorySizes, cpusArg);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
