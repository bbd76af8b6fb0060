#include "core/format_text.h"
#include "receipts/runs/monthly_run.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/folder_services.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/parallel.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/receipt_print.h"

#include "core/receipt_row.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr size_t kCheckViewBytes = 1023;
// Stands in header line 10 for the run's label while a receipt to be kept
// is built: no chart text holds these bytes.
constexpr char kLabelMarker[] = "\x01\x01";

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string();
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

long NumberOf(std::string_view text) { return std::strtol(std::string(text).c_str(), nullptr, 10); }

int FolderCount() {
  const int count = ChartHedLastLine - (kChartHedFirstCounterLine - 1);
  return std::clamp(count, 0, 26);
}

// The year and month of the record text's month header ("?" and eight flag
// digits, then "yy mm"), as year * 100 + month; -1 when it reads as none.
long StreamYearMonth(const ChartBuffers& chart) {
  const char* text = chart.recordText;
  const int start = text[0] == 0x04 ? 1 : 0;
  std::string header;
  for (int i = start + 9; i < kRecordTextSize && i < start + 20; ++i) {
    const char c = text[i];
    if (c == '!' || c == '\x1A' || c == '\0' || c == '\r' || c == '\n') break;
    header += c;
  }
  return ParseYearMonth(header.c_str());
}

// The place of a chart below the own work folder ("k\\k1"), as the run's
// boxes and lists name it.
std::string PlaceOf(const std::string& path) {
  const size_t own = std::strlen(Settings.wpath[0]);
  return path.compare(0, own, Settings.wpath[0]) == 0 ? path.substr(own) : path;
}

// Whether the record text holds a visit ("!") before its end.
bool HoldsVisit(const ChartBuffers& chart) {
  const char* text = chart.recordText;
  const size_t start = text[0] == 0x04 ? 1 : 0;
  for (size_t i = start; i < sizeof chart.recordText && text[i] != kEofByte && text[i] != '\0'; ++i)
    if (text[i] == '!') return true;
  return false;
}

// The 国保 bucket of a row, or -1 for a category no bucket takes.
int KokuhoBucket(const RunRow& row) {
  const int c = row.category;
  if (row.insurerNumber <= 48000000) {
    switch (c) {
      case 1: return 0;
      case 2: return 1;
      case 3: return row.benefit == 7 ? 3 : 2;
      case 4: return 3;
      case 5: return 4;
      case 6: return 10;
      case 7: return 11;
      default: return -1;
    }
  }
  switch (c) {
    case 1: return 6;
    case 2: return 7;
    case 3: return 5;
    case 4: return 8;
    case 5: return 9;
    default: return -1;
  }
}

ReceiptRow KindRow(const RunRow& r) {
  ReceiptRow row{};
  row.categoryDigit = static_cast<char>('0' + r.category);
  row.insurerNumber = static_cast<int32_t>(r.insurerNumber);
  (void)sjis::CopyBounded(row.firstPayerNumber, sizeof row.firstPayerNumber, r.firstPayer.substr(0, 8));
  (void)sjis::CopyBounded(row.secondPayerNumber, sizeof row.secondPayerNumber, r.secondPayer.substr(0, 8));
  return row;
}

}  // namespace

void SplitThirdPayer(ChartBuffers& chart) {
  WritableChartHeader header(chart);
  auto split = [&header](HeaderLine from, HeaderLine to) {
    const std::string text(header.Text(from));
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    const std::string rest = Trim(std::string_view(text).substr(blank));
    (void)header.Set(from, std::string_view(text).substr(0, blank));
    if (!rest.empty()) (void)header.Set(to, rest);
  };
  split(HeaderLine::SecondPayer, HeaderLine::ThirdPayer);
  split(HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient);
}

int MonthFolderCount() { return FolderCount(); }

int ChartClaimKind(const char* insurerNumber, const char* firstRecipient) {
  const InsurerClass c = InsurerNumberClass(insurerNumber);
  if (c == kInsurerEmployee) return kClaimShaho;
  if (c == kInsurerLateElderly) return kClaimKouki;
  if (c < 0) return kClaimKokuho;
  if (c == kInsurerUnknown && firstRecipient && firstRecipient[0] && firstRecipient[0] != ' ') return kClaimShaho;
  return kClaimNone;
}

bool KindFitsClaim(int chartKind, int claimKind) {
  if (chartKind == kClaimNone) return false;
  if (claimKind == kClaimKokuhoKouki) return chartKind == kClaimKokuho || chartKind == kClaimKouki;
  return chartKind == claimKind;
}

PrintBlocks BlocksOfClaim(int claimKind) {
  PrintBlocks blocks;
  switch (claimKind) {
    case kClaimShaho: blocks.kokuho = blocks.kouki = false; break;
    case kClaimKokuho: blocks.shaho = blocks.kouki = false; break;
    case kClaimKouki: blocks.shaho = blocks.kokuho = false; break;
    case kClaimKokuhoKouki: blocks.shaho = false; break;
    default: break;
  }
  return blocks;
}

std::vector<ListedChart> ListChartFiles(char letter, bool showMessages) {
  std::vector<ListedChart> list;
  const std::string folder = std::string(Settings.wpath[0]) + letter;
  // Every chart of the folder, however many: a chart left off the list
  // would be missing from the month's claim without a word.
  std::vector<files::FolderEntry> entries;
  // The folder's entries with their row numbers, worked out once for the sort.
  std::vector<std::pair<long, const files::FolderEntry*>> found;
  // Each chart is read below: the listing need not look up its size.
  if (files::ListFolder(folder, entries, /*withSizes=*/false)) {
    for (const files::FolderEntry& e : entries) {
      if (e.isFolder || e.isHidden || e.name.empty()) continue;
      found.emplace_back(FolderRowNumber(e.name.c_str()), &e);
    }
  }
  if (found.empty()) return list;
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const files::FolderEntry*> charts;
  std::vector<files::FileRead> reads;
  for (const auto& [row, e] : found) {
    if (std::strchr(e->name.c_str(), '.')) continue;
    charts.push_back(e);
    reads.emplace_back().path = folder + "\\" + e->name;
  }
  files::ReadFiles(reads);
  list.reserve(charts.size());
  for (size_t i = 0; i < charts.size(); ++i) {
    const files::FolderEntry* e = charts[i];
    ListedChart entry;
    entry.path = std::move(reads[i].path);
    entry.bytes = std::move(reads[i].bytes);
    entry.stamp = reads[i].stamp;
    entry.read = reads[i].ok;
    // A name too long for a folder row (name, size and their NULs) is not
    // a chart's.
    const size_t sizeDigits = std::to_string(static_cast<long long>(entry.read ? entry.stamp.size : 0)).size();
    if (e->name.size() + 1 + sizeDigits + 1 > static_cast<size_t>(kFolderRowWidth)) continue;
    // Only the header's numbers decide the order, taken from the file's
    // first lines without parsing the whole chart. The bytes are kept: the run reads the chart from them while the file
    // stays as it was.
    if (entry.read) {
      std::vector<std::string_view> lines;
      std::string_view rest(entry.bytes);
      while (lines.size() < kHeaderFileLines && !rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      }
      auto number = [&lines](HeaderLine line, size_t width = std::string_view::npos) {
        const size_t at = static_cast<size_t>(line);
        return at < lines.size() ? NumberOf(lines[at].substr(0, width)) : 0L;
      };
      if (letter == LabourAccidentCategoryLetter) {
        entry.key = number(HeaderLine::LabourInsuranceNumber, 8);
        entry.tieBreak = number(HeaderLine::InsurerName);
      } else {
        entry.key = number(HeaderLine::InsurerNumber);
        if (entry.key == 0) entry.key = number(HeaderLine::FirstPayer);
      }
    } else if (showMessages) {
      const std::string message = entry.path + " ファイルが開けません。";
      MessageBox(nullptr, message.c_str(), ApplicationBoxCaption(), MB_OK);
    }
    list.push_back(std::move(entry));
  }
  // By key; among equal keys the charts with a tie-break number come first,
  // smaller numbers before larger, then in the folder's own order.
  std::stable_sort(list.begin(), list.end(), [](const ListedChart& a, const ListedChart& b) {
    if (a.key != b.key) return a.key < b.key;
    const long ta = a.tieBreak > 0 ? a.tieBreak : LONG_MAX;
    const long tb = b.tieBreak > 0 ? b.tieBreak : LONG_MAX;
    return ta < tb;
  });
  return list;
}

bool ReadClassification(std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "bunrui.f", text)) return false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == '\x1A') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return true;
}

RunRow RowOfReceipt(const ReceiptState& s, const std::string& path, char folder) {
  RunRow row;
  row.path = path;
  row.folder = folder;
  const ChartHeader header(s.Chart);
  row.homeCare = (s.Totals.PackageMark & 3) != 0;
  row.category = AgeBurdenClass(s.Chart.header, s.Claim.YearMonth, s.ElderlyRates);
  if (row.category < 0) row.category = 0;
  row.insurerNumber = NumberOf(header.InsurerNumber());
  row.benefit = static_cast<int>(NumberOf(header.Benefit()) % 10);
  const bool substitute = s.SubstitutePayer[0] != '\0';
  row.firstPayer = substitute ? Trim(s.SubstitutePayer) : Trim(header.FirstPayer());
  row.secondPayer = substitute ? Trim(header.FirstPayer()) : Trim(header.SecondPayer());
  return row;
}

namespace {

// What the blocks ask of every row, once per row rather than once per
// class, insurer and bucket.
struct RowClasses {
  explicit RowClasses(const std::vector<RunRow>& rows) {
    for (const RunRow& row : rows) {
      kindCodes.push_back(ReceiptKindCode(KindRow(row)));
      insurerClasses.push_back(InsurerNumberClass(std::to_string(row.insurerNumber).c_str()));
    }
  }
  std::vector<int> kindCodes;       // the receipt kind code
  std::vector<int> insurerClasses;  // the insurer's class
};

void ShahoBlock(const std::vector<RunRow>& rows, const RowClasses& classes,
                const std::vector<std::string>& classification, std::vector<size_t>& order) {
  for (int n = 2; n <= 71 && n < static_cast<int>(classification.size()); ++n) {
    const std::string& line = classification[static_cast<size_t>(n)];
    if (Trim(line).empty() || sjis::Contains(line, "小計") || n == 62) continue;
    const int cls = n == 69 ? -4 : n == 70 ? -2 : n == 71 ? -3 : n;
    // Within each class the home-care package receipts come first.
    for (bool homeCare : {true, false}) {
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].homeCare == homeCare && classes.kindCodes[i] == cls) order.push_back(i);
      }
    }
  }
}

void KokuhoBlock(const std::vector<RunRow>& rows, const RowClasses& classes, bool homeCare,
                 std::vector<size_t>& order) {
  std::set<long> other, own;
  for (size_t i = 0; i < rows.size(); ++i) {
    const RunRow& row = rows[i];
    if (row.homeCare != homeCare || classes.insurerClasses[i] >= 0) continue;
    const long insurer = row.insurerNumber % 1000000;
    (insurer / 10000 == Settings.ken ? own : other).insert(insurer);
  }
  std::vector<long> insurers(other.begin(), other.end());
  insurers.insert(insurers.end(), own.begin(), own.end());
  for (long insurer : insurers) {
    for (int bucket = 0; bucket < 12; ++bucket) {
      for (bool withPayer : {true, false}) {
        for (size_t i = 0; i < rows.size(); ++i) {
          const RunRow& row = rows[i];
          if (row.homeCare != homeCare || row.insurerNumber % 1000000 != insurer) continue;
          if (classes.insurerClasses[i] >= 0) continue;
          if (KokuhoBucket(row) != bucket) continue;
          const std::string& payer = row.category < 6 ? row.firstPayer : row.secondPayer;
          if (payer.empty() == withPayer) continue;
          order.push_back(i);
        }
      }
    }
  }
}

void KoukiBlock(const std::vector<RunRow>& rows, const RowClasses& classes, bool homeCare,
                std::vector<size_t>& order) {
  std::set<long> insurers;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].homeCare == homeCare && classes.insurerClasses[i] == kInsurerLateElderly)
      insurers.insert(rows[i].insurerNumber);
  for (long insurer : insurers) {
    for (int category : {6, 7}) {
      for (bool withPayer : {true, false}) {
        for (size_t i = 0; i < rows.size(); ++i) {
          const RunRow& row = rows[i];
          if (row.homeCare != homeCare || row.insurerNumber != insurer || row.category != category) continue;
          const bool hasPayer = !row.firstPayer.empty() || !row.secondPayer.empty();
          if (hasPayer != withPayer) continue;
          order.push_back(i);
        }
      }
    }
  }
}

}  // namespace

std::vector<size_t> PrintOrder(std::vector<RunRow>& rows, const std::vector<std::string>& classification,
                               PrintBlocks blocks) {
  const RowClasses classes(rows);
  std::vector<size_t> order;
  if (blocks.shaho) ShahoBlock(rows, classes, classification, order);
  if (blocks.kokuho)
    for (bool homeCare : {true, false}) KokuhoBlock(rows, classes, homeCare, order);
  if (blocks.kouki)
    for (bool homeCare : {true, false}) KoukiBlock(rows, classes, homeCare, order);
  for (size_t i : order) rows[i].taken = true;
  return order;
}

MonthlyRun::MonthlyRun(ReceiptEngine& engine, ReceiptPrinting& printing)
    : engine_(engine), printing_(printing), printerSink_(printing), tallySink_(printing) {
  sinks_ = {&printerSink_, &tallySink_};
}

namespace {

// Reads the chart into the engine from the bytes kept of it while the file
// is as they were read, else from the file. Fresh bytes (those the folder's
// listing read, for a folder collected without stopping) are taken as they
// are: the print phase looks at the file again before it prints what they
// built, and builds a changed chart afresh.
bool ReadRunChart(ReceiptEngine& engine, const std::string& path, const std::string& bytes,
                  const files::FileStamp& stamp, bool kept, bool fresh) {
  files::FileStamp now;
  const bool same = kept && (fresh || (files::StampOf(path, now) && now == stamp));
  if (!(same ? engine.ReadChart(path.c_str(), false, bytes) : engine.ReadChart(path.c_str(), false))) return false;
  SplitThirdPayer(engine.State().Chart);
  return true;
}

// One chart of a folder as the collect phase took it.
struct Collected {
  bool read = false;    // the chart read; chartName and patient are its own
  int result = 0;       // the build's warning bits, 1 a later month's (passed), -1 not built
  bool built = false;   // row holds its receipt
  std::string problem;
  std::string chartName;
  std::string patient;
  RunRow row;
  std::string ownLine;  // the chart's header line 10, shown where the label goes
  // Of a build on a worker thread: whether it stands (else the chart is
  // taken again on the run's own engine, where the user can be asked), and
  // the form it laid the receipt out on ("" for none chosen).
  bool stands = false;
  std::string templatePath;
  // Not built for want of a visit in the month: no receipt is missing.
  bool noVisit = false;
  // The notes of a claim's missing items the worker's build left, for the
  // run's own engine to pass on in the run's order.
  std::vector<std::string> notes;
};

// Reads the listed chart for the collect phase: its names, and a later
// month's chart or one that does not read told in c. True when it is to be
// built.
bool ReadToCollect(ReceiptEngine& engine, const ListedChart& listed, bool fresh, Collected& c) {
  c.chartName = listed.path;
  if (!ReadRunChart(engine, listed.path, listed.bytes, listed.stamp, listed.read, fresh)) {
    c.problem = "カルテが読めません。プリントしません。";
    c.result = -1;
    return false;
  }
  c.read = true;
  const ReceiptState& s = engine.State();
  const ChartHeader header(s.Chart);
  c.chartName = std::string(header.ChartName());
  c.patient = std::string(header.PatientName());
  if (StreamYearMonth(s.Chart) > s.Claim.YearMonth) {
    c.problem = "翌月分パス";
    c.result = 1;
    return false;
  }
  return true;
}

// Builds the chart just read and keeps its receipt when it can be printed
// later as it was laid out: the chart is the listing's bytes and the build
// asked the user nothing.
void BuildToCollect(ReceiptEngine& engine, const std::function<bool(KeptReceipt&)>& keepReceipt,
                    const ListedChart& listed, char letter, bool keepable, Collected& c) {
  ReceiptState& s = engine.State();
  s.MonthSegment = 1;
  // The run's label goes into header line 10 when the receipt prints; a
  // receipt kept for that print holds a marker there.
  const bool keep = keepable && listed.read;
  if (keep) {
    c.ownLine = std::string(ChartHeader(s.Chart).CardValidity());
    (void)WritableChartHeader(s.Chart).Set(HeaderLine::CardValidity, kLabelMarker);
  }
  const int callsBefore = engine.HostCalls();
  const int modalsBefore = ModalsRun();
  c.result = engine.BuildReceipt(c.problem, 0, 0);
  c.templatePath = engine.TemplatePath;
  if (c.result < 0) {
    c.problem += "プリントしません。";
    c.noVisit = !HoldsVisit(s.Chart);
    return;
  }
  c.built = true;
  c.row = RowOfReceipt(s, listed.path, letter);
  c.row.chartName = c.chartName;
  if (keep && engine.HostCalls() == callsBefore && ModalsRun() == modalsBefore) {
    auto kept = std::make_shared<KeptReceipt>();
    kept->marker = kLabelMarker;
    if (keepReceipt(*kept)) c.row.kept = std::move(kept);
  }
}

// Builds on a worker thread: asks and tells nothing, shows no page, and
// holds the notes of a build for the run's own thread.
class WorkerHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned) override { return IDCANCEL; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
  void WriteMissingNote(const std::string& note) override { notes.push_back(note); }
  std::vector<std::string> notes;
};

// Prints nothing: a worker only lays receipts out.
class NoPrinter : public ReceiptPagePrinter {
public:
  bool PrintPage(PageSheet&, const char*, bool) override { return false; }
};


// Builds the folder's charts on a few threads, each its own engine, for a
// run that goes on without stopping and keeps its receipts. A build stands
// only where it asked or told the user nothing and its receipt, if any, was
// kept; the labour-accident and automobile forms ask their questions as
// they build and are left to the run's engine. A receipt is kept only
// while room is left of keptRoom (bytes the threads share): past it the
// build stands without its receipt, which prints built again, as the run's
// own engine would leave it. The charts from first to last are built, the
// result's element k holding chart first + k. ready marks the workers that
// took the run's settings for the folder. Empty where no second thread
// would help. After each chart the run's own thread takes, it calls
// stepOnOwnThread with the receipt it built there (null for none), so that
// the screen keeps up with the run while the others build.
using OwnThreadStep = std::function<void(size_t index, const KeptReceipt* built, const std::string& ownLine)>;
template <class Worker>
std::vector<Collected> CollectOnThreads(const std::vector<ListedChart>& list, size_t first, size_t last, char letter,
                                        const ReceiptEngine& run, const std::vector<ReceiptSink*>& sinks,
                                        std::vector<std::unique_ptr<Worker>>& workers, std::vector<char>& ready,
                                        size_t keptRoom, const OwnThreadStep& stepOnOwnThread) {
  constexpr size_t kChartsPerThread = 8;
  const size_t threads = WorkThreads();
  const size_t count = last - first;
  if (threads < 2 || count < 2 * kChartsPerThread) return {};
  if (workers.size() < threads) workers.resize(threads);
  if (ready.size() < threads) ready.resize(threads, 0);
  // The workers the part will use are made, and take the run's settings
  // for the folder, here, before any of them builds: the run's own thread
  // draws the run's page while the others build, and they must not read
  // it meanwhile.
  const size_t used = std::min(threads, (count + kChartsPerThread - 1) / kChartsPerThread);
  for (size_t w = 0; w < used; ++w) {
    if (!workers[w]) {
      workers[w] = std::make_unique<Worker>();
      for (const ReceiptSink* sink : sinks) workers[w]->sinks.push_back(sink->ForWorker(workers[w]->engine, workers[w]->printing));
    }
    if (!ready[w]) {
      workers[w]->engine.TakeSettingsOf(run);
      ready[w] = 1;
    }
  }
  std::vector<Collected> done(count);
  std::atomic<size_t> keptBytes{0};
  ForEachOnThreads(count, threads, kChartsPerThread, [&](size_t w, size_t k) {
    const size_t i = first + k;
    Collected& c = done[k];
    // What the run's own thread built of the chart, to be shown: the
    // receipt kept, or one that no room was left to keep.
    const KeptReceipt* built = nullptr;
    KeptReceipt unkept;
    auto collect = [&] {
      Worker& worker = *workers[w];
      const ListedChart& listed = list[i];
      if (!listed.read) return;
      const ModalsRefusedHere refusal;
      const int callsBefore = worker.engine.HostCalls();
      worker.host.notes.clear();
      if (ReadToCollect(worker.engine, listed, /*fresh=*/true, c)) {
        const int category = InsuranceCategory(worker.engine.State().Chart.header);
        if (category == kCategoryLabourAccident || category == kCategoryAutomobile) return;
        // Each sink's twin keeps what it will take, the printer's last, as
        // the run's own sinks do.
        bool full = false;
        auto keep = [&](KeptReceipt& kept) {
          for (auto sink = worker.sinks.rbegin(); sink != worker.sinks.rend(); ++sink)
            if (!*sink || !(*sink)->Keep(worker.engine, kept)) return false;
          const size_t bytes = kept.Bytes();
          if (keptBytes.fetch_add(bytes) + bytes > keptRoom) {
            keptBytes.fetch_sub(bytes);
            full = true;
            if (w == 0) {
              unkept = std::move(kept);
              built = &unkept;
            }
            return false;
          }
          return true;
        };
        BuildToCollect(worker.engine, keep, listed, letter, /*keepable=*/true, c);
        if (c.row.kept) built = c.row.kept.get();
        if (c.built && !c.row.kept && !full) return;
      }
      c.stands = refusal.Refused() == 0 && worker.engine.HostCalls() == callsBefore;
      if (c.stands) c.notes = std::move(worker.host.notes);
    };
    collect();
    if (w == 0) stepOnOwnThread(i, built, c.ownLine);
  });
  return done;
}

}  // namespace

// A worker's own engine.
struct MonthlyRun::Worker {
  Worker() : engine(host), printing(engine, printer) {}
  WorkerHost host;
  NoPrinter printer;
  ReceiptEngine engine;
  ReceiptPrinting printing;
  // The twins of the run's sinks, in the run's order.
  std::vector<std::unique_ptr<ReceiptSink>> sinks;
};

MonthlyRun::~MonthlyRun() = default;

void MonthlyRun::SetSinks(std::vector<ReceiptSink*> sinks) {
  sinks_ = std::move(sinks);
  workers_.clear();  // their twins were the sinks' before
}

void MonthlyRun::ShowLastReceipt() {
  if (!lastKept_) return;
  printing_.ShowKept(*lastKept_, lastKeptLine_);
  lastKept_ = nullptr;
}

int MonthlyRun::Tell(const std::string& text) {
  BeforeBox();
  const int answer = engine_.Host().Tell(text.c_str(), nullptr, MB_OK);
  AfterBox();
  return answer;
}

int MonthlyRun::Ask(const std::string& text, unsigned char& pass) {
  BeforeBox();
  unsigned char& continuous = engine_.Page().ContinuousFlag;
  int answer;
  if (AskContinue) {
    answer = AskContinue(text, pass, continuous);
  } else {
    answer = engine_.Host().AskToContinue(text, pass, continuous);
  }
  AfterBox();
  return answer;
}

void MonthlyRun::BeforeBox() {
  // The box stands over the receipt last built, the status line naming it,
  // however many went by since the last frame.
  ShowLastReceipt();
  engine_.Host().Progress(where_);
}

void MonthlyRun::AfterBox() {
  // The window is painted over where the box stood before the run goes on.
  engine_.Host().PageChanged();
  engine_.Host().Progress(where_);
}

void MonthlyRun::Showing(std::string where, const KeptReceipt* kept, const std::string& ownLine) {
  where_ = std::move(where);
  lastKept_ = kept;
  lastKeptLine_ = ownLine;
  // Drawn anew even where nothing was laid out on it (a receipt that did
  // not build): the page shown is the one its place names.
  if (!kept) engine_.Host().PageChanged();
}

void MonthlyRun::Step() {
  ReceiptHost& host = engine_.Host();
  if (!host.ProgressDue()) return;
  ShowLastReceipt();
  host.Progress(where_);
}

void MonthlyRun::Step(std::string where) {
  Showing(std::move(where), nullptr);
  Step();
}

bool MonthlyRun::WriteList(char folder, const char* name, const std::string& text) {
  const std::string path = std::string(Settings.wpath[0]) + folder + name;
  if (files::ReplaceReportFile(path, text)) return true;
  const std::string message = path + " ファイルが開けませんので作りません。";
  (void)Tell(message);
  return false;
}

MonthlyRun::Result MonthlyRun::Run() {
  PageSheet& page = engine_.Page();
  ReceiptHost& host = engine_.Host();
  (void)files::ReplaceFile(std::string(Settings.wpath[0]) + "jikierr", "");
  ResetTallyFiles(host);
  lastKept_ = nullptr;  // a receipt of an earlier run, let go below
  where_.clear();
  rows_.clear();
  checks_.clear();
  printed_ = 0;
  printedAsKept_ = 0;
  builtOnThreads_ = 0;
  builtAheadCount_ = 0;
  leftOut_ = 0;
  keptBytes_ = 0;
  stopped_ = false;
  // A name typed with "h" in the one-by-one print is not this run's.
  engine_.State().OptionH = 0;
  page.ClosingMode = 1;

  bool stop = false;
  for (int i = 0; i < FolderCount() && !stop; ++i) {
    if (!CollectFolder(static_cast<char>('a' + i), stop)) {
      page.ClosingMode = 0;
      return Result::kNoList;
    }
  }
  PrintPhase();
  return Result::kDone;
}

bool MonthlyRun::CollectFolder(char letter, bool& stopCollecting) {
  PageSheet& page = engine_.Page();
  ReceiptState& s = engine_.State();
  PassFlag = 0;
  std::vector<ListedChart> list = ListChartFiles(letter, true);
  if (list.empty()) return true;
  const int count = static_cast<int>(list.size());
  // The rows grow by the folder's charts at most, once: grown by doubling,
  // a clinic's rows would stand twice over while they move.
  rows_.reserve(rows_.size() + list.size());

  // A claim run leaves the lists of the folders it does not take as the
  // run that took them wrote them.
  const bool claimRun = IsClaimRun();
  std::string grp = FormatText("\r\n%d 月分作成すべきレセプトは以下のようです。\r\n", s.Claim.Month);
  for (int i = 0; i < count; ++i) grp += FormatText("%d  %s\r\n", i + 1, list[static_cast<size_t>(i)].path.c_str());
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
  std::string& chk = checks_[letter];
  chk.clear();

  const std::string folderText = FormatText(
      "%c %d 枚のプリントの準備をします。\n\n        パス：%c 全部をパスします。\n        連続：%c "
      "全部を止まる事なくプリントします。\n        続行：始めの一枚に進みます。\n        中止：中止し元に帰ります。",
      letter, count, letter, letter);
  if (claimRun) {
    // A claim takes every receipt of its folders: nothing to choose.
    (void)Tell(FormatText("%c %d 枚のプリントの準備をします。", letter, count));
    page.ContinuousFlag = 1;
  } else {
    if (Ask(folderText, PassFlag) == IDCANCEL) {
      stopCollecting = true;
      return true;
    }
    if (PassFlag) return true;
  }

  std::vector<size_t> kept;
  bool keepable = KeepBuiltReceipts;
  for (const ReceiptSink* sink : sinks_) keepable = keepable && sink->CanKeep();
  // Each sink keeps what it will take of the receipt, the printer's last.
  auto keepReceipt = [this](KeptReceipt& kept) {
    for (auto sink = sinks_.rbegin(); sink != sinks_.rend(); ++sink)
      if (!(*sink)->Keep(engine_, kept)) return false;
    return true;
  };
  // Collected without a stop, the charts are built from the bytes the
  // listing read, a few at once where the processor can; asked about one by
  // one, from the file as it is now.
  // A long folder goes to the threads a part at a time, so that what they
  // hold of it at once stays small whatever the folder's size.
  constexpr size_t kChartsAtOnce = 512;
  const bool threaded = page.ContinuousFlag && KeepsOnWorkers();
  std::vector<Collected> onThreads;
  std::vector<char> ready;
  size_t partFirst = 0, partEnd = 0;
  auto place = [&](size_t i) {
    return FormatText("%c %d/%d  ", letter, static_cast<int>(i + 1), count) + PlaceOf(list[i].path);
  };
  // The run's own thread shows a receipt it built on its engine, when a
  // frame is due, with the place of its own chart.
  auto stepOnOwnThread = [&](size_t i, const KeptReceipt* built, const std::string& ownLine) {
    if (built && engine_.Host().ProgressDue()) {
      printing_.ShowKept(*built, ownLine);
      Showing(place(i), nullptr);
    }
    Step();
  };
  // The form the run's engine is to hold after the threads' receipts, as
  // it would had it built them itself: the print phase prints on it.
  std::string formAfter;
  for (int i = 0; i < count; ++i) {
    ListedChart& listed = list[static_cast<size_t>(i)];
    if (threaded && static_cast<size_t>(i) == partEnd) {
      partFirst = partEnd;
      const size_t left = static_cast<size_t>(count) - partFirst;
      partEnd = left < kChartsAtOnce * 3 / 2 ? static_cast<size_t>(count) : partFirst + kChartsAtOnce;
      onThreads = CollectOnThreads(list, partFirst, partEnd, letter, engine_, sinks_, workers_, ready,
                                   KeptBytesLimit > keptBytes_ ? KeptBytesLimit - keptBytes_ : 0, stepOnOwnThread);
    }
    const size_t onThread = static_cast<size_t>(i) - partFirst;
    Collected c;
    if (onThread < onThreads.size() && onThreads[onThread].stands) {
      c = std::move(onThreads[onThread]);
      ++builtOnThreads_;
      // What the build and the sinks' twins left goes where the run's own
      // build of the chart would have put it, in the run's order.
      for (const std::string& note : c.notes) engine_.Host().WriteMissingNote(note);
      if (c.row.kept)
        for (ReceiptSink* sink : sinks_) sink->TakeFromWorker(*c.row.kept);
      if (!c.templatePath.empty()) formAfter = c.templatePath;
      if (c.row.kept) Showing(place(static_cast<size_t>(i)), c.row.kept.get(), c.ownLine);
    } else if (ReadToCollect(engine_, listed, page.ContinuousFlag != 0, c)) {
      if (!page.ContinuousFlag) {
        const std::string place = PlaceOf(listed.path);
        const std::string chartText = FormatText(
            "%s  %s  %s  %d/%d\n\n        パス： この一枚をパスします。\n        連続：この後 %c "
            "全部を止まる事なくプリントします。\n        続行：この一枚をプリントします。\n        "
            "中止：中止し元に帰ります。",
            place.substr(place.size() > 2 ? 2 : 0).c_str(), c.patient.c_str(),
            std::string(ChartHeader(s.Chart).InsurerNumber()).c_str(), i + 1, count, letter);
        unsigned char pass = 0;
        if (Ask(chartText, pass) == IDCANCEL) break;
        if (pass) continue;
      }
      lastKept_ = nullptr;  // the build lays out the page afresh
      formAfter.clear();
      BuildToCollect(engine_, keepReceipt, listed, letter, keepable, c);
      // The page is this chart's now, its receipt kept or still on it.
      Showing(place(static_cast<size_t>(i)), c.row.kept.get(), c.ownLine);
    }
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
      kept.push_back(rows_.size());
      rows_.push_back(std::move(c.row));
      std::string().swap(listed.bytes);
      grp += FormatText("%d: %s %s\r\n", i + 1, c.chartName.c_str(), c.patient.c_str());
    }
    if (c.result < 0 && !c.noVisit) ++leftOut_;
    if (c.result != 0) {
      const std::string line =
          FormatText("%d: %s  %s  ", i + 1, c.chartName.c_str(), c.patient.c_str()) + c.problem + "\r\n";
      chk += line;
      grp += line;
    }
    Step();
  }
  if (!formAfter.empty() && engine_.UseTemplate(formAfter.c_str()) != TemplateLoad::kLoaded) {
    // The form read on a thread no longer reads: the kept receipts are
    // built again for their print, which tells why.
    lastKept_ = nullptr;
  }
  for (size_t k = 0; k < kept.size(); ++k)
    rows_[kept[k]].label = FormatText(" %d/%d", static_cast<int>(k + 1), count);

  if (!WriteList(letter, "rp.grp", grp)) return false;
  (void)WriteList(letter, "rp.chk", chk);
  std::string summary = FormatText("%c 準備終りました。次ぎのレセプトはチェックして下さい。\n\n", letter) + chk;
  if (summary.size() > kCheckViewBytes)
    summary = FormatText("%c 準備終りました チェックレセプトがたくさんあります %crp.chk file を参照してください", letter,
                     letter);
  (void)Tell(summary);
  return true;
}

bool MonthlyRun::IsClaimRun() const { return ElectronicClaimMode && ClaimKind != kClaimNone; }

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

bool MonthlyRun::FolderFitsClaim(const std::vector<ListedChart>& list) {
  for (const ListedChart& listed : list) {
    if (!listed.read || !ReadRunChart(engine_, listed.path, listed.bytes, listed.stamp, true, /*fresh=*/true))
      continue;
    const ChartHeader header(engine_.State().Chart);
    const int kind = ChartClaimKind(std::string(header.Trimmed(HeaderLine::InsurerNumber)).c_str(),
                                    std::string(header.Trimmed(HeaderLine::FirstRecipient)).c_str());
    return KindFitsClaim(kind, ClaimKind);
  }
  return false;
}

void MonthlyRun::ReportLater(char folder, const std::string& line) {
  std::string& chk = checks_[folder];
  chk += line;
  (void)WriteList(folder, "rp.chk", chk);
}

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
