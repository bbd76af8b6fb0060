// The monthly run of the demo clinic: what it prints, in which order, what
// it tallies and what it lists for each folder.
#include "receipts/runs/monthly_run.h"

#include "core/chart_header.h"
#include "core/program_state.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/frame_window.h"
#include "platform/parallel.h"
#include "platform/progress.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/rp_window_cl.h"
#include "resources/claim_window_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"

#include <algorithm>
#include <functional>
#include <set>
#include <memory>
#include <cstring>
#include <filesystem>
#include "tests/receipts/print_run_support.h"

namespace {

class MonthlyRunTest : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    Settings.printerdisable = 0;
    testEngine.SetClaimMonth(2026, 12);
  }

  // The bound of what a run keeps (0: the run's own).
  size_t keptLimit = 0;
  // Runs with 連続 at the first question and 続行 at every later one.
  MonthlyRun::Result RunAll(bool keepBuilt = true) {
    MonthlyRun run(testEngine, printing);
    run.KeepBuiltReceipts = keepBuilt;
    if (keptLimit) run.KeptBytesLimit = keptLimit;
    run.AskContinue = [this](const std::string& text, unsigned char&, unsigned char& continuous) -> int {
      questions.push_back(text);
      if (questions.size() == 1) {
        continuous = 1;
        return 0;
      }
      return IDOK;
    };
    const MonthlyRun::Result result = run.Run();
    rows = run.Rows();
    printed = run.Printed();
    printedAsKept = run.PrintedAsKept();
    return result;
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& job : printer.Jobs()) titles.push_back(job.title);
    return titles;
  }

  std::string File(const std::string& name) {
    std::string bytes;
    if (!files::ReadFile(dir_.folder() + name, bytes)) return "<none>";
    return bytes;
  }

  AnsweringHost answers;
  ReceiptEngine testEngine{answers};
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing{testEngine, printer};
  std::vector<std::string> questions;
  std::vector<RunRow> rows;
  int printed = 0;
  int printedAsKept = 0;
};

// Header line n of a stored chart set to text (the file's other bytes kept).
void SetHeaderLine(const std::string& path, int n, const std::string& text) {
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(path, bytes));
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = bytes.find("\r\n", at) + 2;
  const size_t end = bytes.find("\r\n", at);
  bytes.replace(at, end - at, text);
  ASSERT_TRUE(files::ReplaceFile(path, bytes));
}

// The record of a stored chart made a month header alone ("?", eight flag
// digits, "yy mm"): a month without visits, or another month.
void SetRecordToMonthHeader(const std::string& path, const std::string& header) {
  std::string bytes;
  ASSERT_TRUE(files::ReadFile(path, bytes));
  const size_t bang = bytes.find("!?");
  ASSERT_NE(bang, std::string::npos);
  bytes.replace(bang + 1, bytes.find('\x1A', bang) - bang - 1, header);
  ASSERT_TRUE(files::ReplaceFile(path, bytes));
}

std::vector<std::string> TallyCharts(const std::string& file) {
  std::vector<std::string> charts;
  for (size_t at = 0; at + 101 <= file.size(); at += 101) {
    EXPECT_EQ(file.substr(at + 99, 2), "\r\n") << "line " << charts.size() << " is not 99 columns";
    const std::string number = file.substr(at, 7);
    charts.push_back(number.substr(number.find_first_not_of(' ')));
  }
  EXPECT_EQ(file.size() % 101, 0u);
  return charts;
}

std::vector<std::string> Places(std::vector<std::string> titles) {
  for (std::string& t : titles) t = t.substr(t.find('\\') + 1);
  return titles;
}

const std::vector<std::string> kDemoOrder = {
    // 社保 by the classes of bunrui.f: the insured of 70 and over, the
    // insured, the family, the pre-school child with a public payer before
    // the one without; then public assistance.
    "a3", "a1", "a2", "b2", "b4", "b3", "d1", "d2",
    // 国保: the Osaka insurer before the own prefecture's, listed last;
    // within an insurer the man of 72 before the others, then the
    // receipts with a public payer first.
    "k2", "k3", "h1", "j1", "k1",
    // 後期高齢者: the home-care package first, then the burden of 1 tenth
    // with the public payer first, then of 3.
    "c4", "i1", "c1", "c2", "c3"};

TEST_F(MonthlyRunTest, PrintsAndTalliesEveryReceiptInThePayersOrder) {
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  EXPECT_EQ(Places(Titles()), kDemoOrder);
  std::vector<std::string> ordinary = kDemoOrder;
  ordinary.erase(std::find(ordinary.begin(), ordinary.end(), "c4"));
  EXPECT_EQ(TallyCharts(File("zsyukei")), ordinary);
  EXPECT_EQ(TallyCharts(File("zsyukei.zai")), (std::vector<std::string>{"c4*"}));
  EXPECT_EQ(printed, 18);
  EXPECT_TRUE(answers.Saw("終わりました。18/18")) << answers.All();
  // A chart without a visit in the month is listed with its reason.
  EXPECT_EQ(sjis::ToUtf8(File("brp.chk")), sjis::ToUtf8("1: b\\b1  高橋　陽菜  この月記録がありません。プリントしません。\r\n"));
  const std::string grp = File("brp.grp");
  EXPECT_NE(grp.find("月分作成すべきレセプトは以下のようです。\r\n1  "), std::string::npos);
  EXPECT_NE(grp.find("2: b\\b2 高橋　由美\r\n"), std::string::npos) << sjis::ToUtf8(grp);
  // Every receipt of the run carries its place in the run on the page.
  bool labelled = false;
  for (const DrawnItem& item : printer.Jobs().front().texts) labelled |= item.text.find(" 1/18") != std::string::npos;
  EXPECT_TRUE(labelled);
}

// Every page as the printer drew it: title, then each text with its place
// and font.
std::vector<std::string> Drawn(const RecordingReceiptPrinter& printer) {
  std::vector<std::string> pages;
  for (const auto& job : printer.Jobs()) {
    std::string page = job.title + "\n";
    for (const DrawnItem& item : job.texts)
      page += std::to_string(item.x) + "," + std::to_string(item.y) + "," + std::to_string(item.font.height) + "," +
              std::to_string(item.charExtra) + " " + item.text + "\n";
    pages.push_back(page);
  }
  return pages;
}

// The run prints each receipt as the collect phase laid it out, its place
// in the run put in: page for page, text for text and line for line of the
// tally files the same as when every receipt is built again for its print.
TEST_F(MonthlyRunTest, KeptReceiptsPrintAsReceiptsBuiltAgain) {
  SetHeaderLine(dir_.folder() + "c/c3", 23, "+2");
  ASSERT_EQ(RunAll(false), MonthlyRun::Result::kDone);
  EXPECT_EQ(printedAsKept, 0);
  const std::vector<std::string> rebuilt = Drawn(printer);
  const std::string tally = File("zsyukei"), homeCare = File("zsyukei.zai");
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei"));
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei.zai"));
  printer.Clear();
  questions.clear();

  // While the run collects, the page on the screen shows the receipt as
  // built, never the stand-in for the place it will print with.
  int pagesLookedAt = 0;
  answers.onBox = [this, &pagesLookedAt](const std::string& text) {
    if (text.find("準備終りました") == std::string::npos) return;
    const PageSheet& page = testEngine.Page();
    for (int i = 0; i < page.ItemCount; ++i) {
      const char* item = page.Items[i].text ? page.Items[i].text.get() : "";
      EXPECT_EQ(std::strchr(item, '\x01'), nullptr) << text;
    }
    ++pagesLookedAt;
  };
  ASSERT_EQ(RunAll(true), MonthlyRun::Result::kDone);
  EXPECT_GE(pagesLookedAt, 5);
  EXPECT_EQ(printedAsKept, printed);
  EXPECT_EQ(printed, 18);
  const std::vector<std::string> kept = Drawn(printer);
  ASSERT_EQ(kept.size(), rebuilt.size());
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(sjis::ToUtf8(kept[i]), sjis::ToUtf8(rebuilt[i])) << "page " << i;
  EXPECT_EQ(File("zsyukei"), tally);
  EXPECT_EQ(File("zsyukei.zai"), homeCare);

  // Kept within a bound of a few receipts, the others are built again from
  // their files: the same pages and lines.
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei"));
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei.zai"));
  printer.Clear();
  questions.clear();
  keptLimit = 8 * 1024;
  ASSERT_EQ(RunAll(true), MonthlyRun::Result::kDone);
  EXPECT_EQ(printed, 18);
  EXPECT_GT(printedAsKept, 0);
  EXPECT_LT(printedAsKept, 18);
  EXPECT_EQ(Drawn(printer), kept);
  EXPECT_EQ(File("zsyukei"), tally);
  EXPECT_EQ(File("zsyukei.zai"), homeCare);
}

// A folder collected without stopping is built from the bytes its listing
// read. a1 is renamed while the run asks about its folder, after that read:
// the print phase sees the file changed and prints a1 as it is now.
TEST_F(MonthlyRunTest, AChartChangedAfterItsFolderWasListedPrintsAsItIsNow) {
  MonthlyRun run(testEngine, printing);
  bool changed = false;
  run.AskContinue = [this, &changed](const std::string&, unsigned char&, unsigned char& continuous) -> int {
    if (!changed) SetHeaderLine(dir_.folder() + "a/a1", static_cast<int>(HeaderLine::PatientName), "改名　後子");
    changed = true;
    continuous = 1;
    return 0;
  };
  ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);
  EXPECT_EQ(run.Printed(), 18);
  EXPECT_EQ(run.PrintedAsKept(), 17);
  int a1Pages = 0;
  for (const std::string& page : Drawn(printer)) {
    if (page.compare(0, page.find('\n'), "a\\a1") != 0) continue;
    ++a1Pages;
    EXPECT_NE(page.find("改名　後子"), std::string::npos) << sjis::ToUtf8(page);
  }
  EXPECT_EQ(a1Pages, 1);
}

// What a run leaves: every page as drawn, the tally files, every folder's
// lists and every box the user saw, in order.
std::string RunOutput(const std::string& work, const RecordingReceiptPrinter& printer, const AnsweringHost& answers) {
  std::string out;
  for (const std::string& page : Drawn(printer)) out += page;
  for (const char* name : {"zsyukei", "zsyukei.zai"}) {
    std::string bytes;
    out += files::ReadFile(work + name, bytes) ? bytes : "<none>";
  }
  for (char letter = 'a'; letter <= 'k'; ++letter) {
    for (const char* name : {"rp.grp", "rp.chk"}) {
      std::string bytes;
      if (files::ReadFile(work + letter + name, bytes)) out += std::string(1, letter) + name + "\n" + bytes;
    }
  }
  for (const std::string& box : answers.boxes) out += box + "\n";
  return out;
}

// With every demo chart four more times under names of its own, each folder
// is long enough for the collect phase to build it on threads. Among the
// copies, one lacks the patient's sex, so its build tells the user so; one
// no longer reads; one is of the next month; and b1's have no visit. The run leaves the same pages,
// tally lines, lists and boxes whether it builds on threads or one chart
// after another, and the box of the chart that tells is seen once.
TEST_F(MonthlyRunTest, ThreadsBuildEveryFolderAsTheRunsOwnEngineDoes) {
  CopyEveryChart(dir_.folder(), 4);
  if (HasFatalFailure()) return;
  SetHeaderLine(dir_.folder() + "c/c112", static_cast<int>(HeaderLine::Sex), "");
  Write("b/b212", "b\\b212\r\nbroken");
  SetRecordToMonthHeader(dir_.folder() + "c/c111", "?0000000027  1");

  MonthlyRun sequential(testEngine, printing);
  sequential.BuildOnThreads = false;
  sequential.AskContinue = [](const std::string&, unsigned char&, unsigned char& continuous) -> int {
    continuous = 1;
    return 0;
  };
  ASSERT_EQ(sequential.Run(), MonthlyRun::Result::kDone);
  EXPECT_EQ(sequential.BuiltOnThreads(), 0);
  const std::string once = RunOutput(dir_.folder(), printer, answers);
  const auto told = [this] {
    return std::count_if(answers.boxes.begin(), answers.boxes.end(),
                         [](const std::string& box) { return box.rfind("\n", 0) == 0 && box.find("が抜けています。") != std::string::npos; });
  };
  EXPECT_EQ(told(), 1) << answers.All();

  printer.Clear();
  answers.boxes.clear();
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei"));
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei.zai"));
  MonthlyRun threaded(testEngine, printing);
  threaded.AskContinue = sequential.AskContinue;
  ASSERT_EQ(threaded.Run(), MonthlyRun::Result::kDone);
  // b and c are long enough: every chart of theirs but c112 stands as a
  // thread built it.
  if (WorkThreads() > 1) {
    EXPECT_EQ(threaded.BuiltOnThreads(), 39);
  }
  EXPECT_EQ(threaded.Printed(), sequential.Printed());
  EXPECT_EQ(threaded.PrintedAsKept(), sequential.PrintedAsKept());
  EXPECT_EQ(told(), 1) << answers.All();
  const std::string again = RunOutput(dir_.folder(), printer, answers);
  EXPECT_EQ(again.size(), once.size());
  EXPECT_TRUE(again == once) << "the first difference at byte "
                             << std::mismatch(again.begin(), again.end(), once.begin(), once.end()).first -
                                    again.begin();

  // Bound to keep a few receipts, the threads keep no more than the bound
  // while they build: their builds still stand, the receipts past it are
  // built again (on the threads, ahead of their print, where there are
  // threads), and the output is the same.
  printer.Clear();
  answers.boxes.clear();
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei"));
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "zsyukei.zai"));
  MonthlyRun bounded(testEngine, printing);
  bounded.AskContinue = sequential.AskContinue;
  bounded.KeptBytesLimit = 16 * 1024;
  ASSERT_EQ(bounded.Run(), MonthlyRun::Result::kDone);
  if (WorkThreads() > 1) {
    EXPECT_EQ(bounded.BuiltOnThreads(), 39);
    EXPECT_GT(bounded.BuiltAhead(), 0);
  }
  EXPECT_EQ(bounded.Printed(), sequential.Printed());
  EXPECT_GT(bounded.PrintedAsKept(), 0);
  EXPECT_LT(bounded.PrintedAsKept() - bounded.BuiltAhead(), sequential.PrintedAsKept());
  EXPECT_TRUE(RunOutput(dir_.folder(), printer, answers) == once);
}

// The receipts the collect phase could not keep are built again ahead of
// their print; a chart changed after that build, before its print, is
// printed as it is now. The change is made as the first receipt prints.
TEST_F(MonthlyRunTest, AChartChangedAfterItWasBuiltAheadPrintsAsItIsNow) {
  CopyEveryChart(dir_.folder(), 4);
  if (HasFatalFailure()) return;
  const std::string changed = dir_.folder() + "c/c3";  // among the last receipts printed
  struct ChangingSink : ReceiptSink {
    std::function<void()> change;
    SinkResult Take(ReceiptEngine&, RunReceipt&, std::string&) override {
      if (change) change();
      change = nullptr;
      return SinkResult::kTaken;
    }
    bool CanKeepOnWorkers() const override { return true; }
    std::unique_ptr<ReceiptSink> ForWorker(ReceiptEngine&, ReceiptPrinting&) const override {
      return std::make_unique<ChangingSink>();
    }
  } changing;
  changing.change = [&] { SetHeaderLine(changed, static_cast<int>(HeaderLine::PatientName), "改名　後子"); };
  PrinterSink printerSink(printing);
  TallySink tallySink(printing);
  MonthlyRun run(testEngine, printing);
  run.SetSinks({&changing, &printerSink, &tallySink});
  run.KeptBytesLimit = 16 * 1024;
  run.AskContinue = [](const std::string&, unsigned char&, unsigned char& continuous) -> int {
    continuous = 1;
    return 0;
  };
  ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);
  if (WorkThreads() > 1) {
    EXPECT_GT(run.BuiltAhead(), 0);
  }
  int pages = 0;
  for (const std::string& page : Drawn(printer)) {
    if (page.compare(0, page.find('\n'), "c\\c3") != 0) continue;
    ++pages;
    EXPECT_NE(page.find("改名　後子"), std::string::npos) << sjis::ToUtf8(page);
  }
  EXPECT_EQ(pages, 1);
}

// The tally lines are written a few dozen at a time after their receipts: a line that
// cannot be written is still told, once for each receipt, before the run
// says it has ended; the home-care file takes its line all the same.
TEST_F(MonthlyRunTest, EveryTallyLineThatCannotBeWrittenIsTold) {
  std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "zsyukei");
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  EXPECT_EQ(printed, 18);
  const auto failed = std::count(answers.boxes.begin(), answers.boxes.end(), "zsyukei file が開けません。");
  EXPECT_EQ(failed, 17) << answers.All();
  ASSERT_FALSE(answers.boxes.empty());
  EXPECT_EQ(answers.boxes.back(), "終わりました。18/18");
  EXPECT_EQ(TallyCharts(File("zsyukei.zai")), (std::vector<std::string>{"c4*"}));
}

TEST_F(MonthlyRunTest, HomeCareReceiptsComeFirstInTheirBlockAndAreTalliedApart) {
  SetHeaderLine(dir_.folder() + "a/a2", 23, "+1");
  SetHeaderLine(dir_.folder() + "b/b3", 23, "+1");
  SetHeaderLine(dir_.folder() + "c/c3", 23, "+2");
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  // In 社保 the mark goes first within its class: a2 before a1, b3 stays
  // in the last class of the children. c4 carries the mark already; c3
  // pays 3 tenths, so comes after it.
  EXPECT_EQ(Places(Titles()), (std::vector<std::string>{"a3", "a2", "a1", "b2", "b4", "b3", "d1", "d2", "k2", "k3",
                                                         "h1", "j1", "k1", "c4", "c3", "i1", "c1", "c2"}));
  EXPECT_EQ(TallyCharts(File("zsyukei.zai")), (std::vector<std::string>{"a2*", "b3*", "c4*", "c3*"}));
  EXPECT_EQ(TallyCharts(File("zsyukei")).size(), 14u);
}

TEST_F(MonthlyRunTest, OtherPrefecturesInsurersComeFirstAndPublicPayersFirstWithinAnInsurer) {
  // k1 becomes a patient of a Hyogo insurer, h1 loses its payer: the two
  // insurers of other prefectures come first, ascending.
  SetHeaderLine(dir_.folder() + "k/k1", 11, "280008");
  SetHeaderLine(dir_.folder() + "h/h1", 16, "");
  SetHeaderLine(dir_.folder() + "h/h1", 17, "");
  SetHeaderLine(dir_.folder() + "h/h1", 14, "7(3)");
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  const std::vector<std::string> order = Places(Titles());
  ASSERT_EQ(order.size(), 18u) << answers.All();
  EXPECT_EQ(std::vector<std::string>(order.begin() + 8, order.begin() + 13),
            (std::vector<std::string>{"k2", "k1", "k3", "j1", "h1"}));
}

TEST_F(MonthlyRunTest, AChartThatNoLongerReadsIsListedAndNeverPrintedWithAnotherChartsData) {
  // Between the two phases a2 is damaged and a3 moved off a visit month.
  answers.onBox = [this](const std::string& text) {
    if (text != "これからプリントします。") return;
    Write("a/a2", "a\\a2\r\nbroken");
    SetRecordToMonthHeader(dir_.folder() + "a/a3", "?0000000026 12");
  };
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  const std::vector<std::string> order = Places(Titles());
  EXPECT_EQ(std::count(order.begin(), order.end(), "a2"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "a3"), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), "a1"), 1);
  EXPECT_EQ(TallyCharts(File("zsyukei")).size(), 15u);
  const std::string chk = File("arp.chk");
  EXPECT_NE(chk.find("\r\na\\a2  カルテが読めませんのでプリントしませんでした。"), std::string::npos)
      << sjis::ToUtf8(chk);
  EXPECT_NE(chk.find("a\\a3  佐々木　勝  "), std::string::npos) << sjis::ToUtf8(chk);
  EXPECT_TRUE(answers.Saw("終わりました。16/18")) << answers.All();
}

TEST_F(MonthlyRunTest, ANameTypedWithHEarlierDoesNotEmptyTheRunsReceipts) {
  testEngine.State().OptionH = 2;
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  const std::string tally = File("zsyukei");
  ASSERT_GE(tally.size(), 101u);
  // a3's first-visit and revisit points: a receipt of the header alone
  // would tally 0.
  EXPECT_EQ(tally.substr(0, 7), "     a3");
  EXPECT_NE(tally.substr(59, 5), "    0") << sjis::ToUtf8(tally.substr(0, 99));
}

TEST_F(MonthlyRunTest, QuestionsPassAFolderStopAFolderOrStopCollecting) {
  MonthlyRun run(testEngine, printing);
  // a: パス; b: 続行, then 続行 for b1, b2 and 中止 at b3; c: 中止.
  std::vector<std::string> asked;
  run.AskContinue = [&asked](const std::string& text, unsigned char& pass, unsigned char&) -> int {
    asked.push_back(text);
    switch (asked.size()) {
      case 1: pass = 1; return 0;
      case 2: case 3: case 4: return IDOK;
      case 5: return IDCANCEL;
      default: return IDCANCEL;
    }
  };
  ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[0].rfind("a 3 枚のプリントの準備をします。", 0), 0u) << sjis::ToUtf8(asked[0]);
  EXPECT_EQ(asked[5].rfind("c ", 0), 0u) << sjis::ToUtf8(asked[5]);
  EXPECT_EQ(Places(Titles()), (std::vector<std::string>{"b2"}));
}

// A clinic's form without the burden field: every receipt is printed and
// tallied all the same, and the run's check list names the form and the
// field beside each receipt whose page needed it.
TEST_F(MonthlyRunTest, AFormWithoutTheBurdenFieldIsNamedInTheChecklist) {
  std::string form;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "recept.tmp", form));
  const size_t at = form.find("\r\nl1 ");
  ASSERT_NE(at, std::string::npos);
  form.erase(at, form.find("\r\n", at + 2) - at);
  Write("recept.tmp", form);
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  EXPECT_EQ(printed, 18);
  const std::string chk = File("krp.chk");
  const size_t line = chk.find("k\\k2  木村　健一  ");
  ASSERT_NE(line, std::string::npos) << sjis::ToUtf8(chk);
  EXPECT_NE(chk.find("recept.tmp に欄 l1 がありません。", line), std::string::npos) << sjis::ToUtf8(chk);
}

TEST_F(MonthlyRunTest, AChartOfTheNextMonthIsListedAndPassed) {
  testEngine.SetClaimMonth(2026, 11);
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  EXPECT_TRUE(printer.Jobs().empty());
  EXPECT_NE(File("arp.chk").find("a\\a2  中村　翔太  翌月分パス\r\n"), std::string::npos) << sjis::ToUtf8(File("arp.chk"));
}

TEST_F(MonthlyRunTest, AReceiptNoBlockTakesIsListedWithItsChart) {
  // bunrui.f without the class of the insured of employee insurance.
  std::string classes;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "bunrui.f", classes));
  size_t at = 0;
  for (int i = 0; i < 27; ++i) at = classes.find("\r\n", at) + 2;
  classes.replace(at, classes.find("\r\n", at) - at, "");
  Write("bunrui.f", classes);
  ASSERT_EQ(RunAll(), MonthlyRun::Result::kDone);
  const std::vector<std::string> order = Places(Titles());
  EXPECT_EQ(std::count(order.begin(), order.end(), "a1") + std::count(order.begin(), order.end(), "a2"), 0);
  const std::string chk = File("arp.chk");
  EXPECT_NE(chk.find("a\\a1  印刷する順番がありませんのでプリントしませんでした。\r\n"), std::string::npos)
      << sjis::ToUtf8(chk);
  EXPECT_NE(chk.find("a\\a2  印刷する順番がありませんのでプリントしませんでした。\r\n"), std::string::npos)
      << sjis::ToUtf8(chk);
}

TEST_F(MonthlyRunTest, WithoutItsListTheRunEnds) {
  std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "arp.grp");
  EXPECT_EQ(RunAll(), MonthlyRun::Result::kNoList);
  EXPECT_TRUE(answers.Saw("arp.grp ファイルが開けませんので作りません。")) << answers.All();
  EXPECT_TRUE(printer.Jobs().empty());
}

// The charts a page shows: every word of its placed texts that is a chart's
// name ("b212" of "b\b212"); none for a page with nothing placed on it.
std::set<std::string> ChartsOnPage(const PageSheet& page) {
  std::set<std::string> charts;
  if (!page.PageReady) return charts;
  for (int i = 0; i < page.ItemCount && i < kMaxPageItems; ++i) {
    if (!page.Items[i].text) continue;
    std::string word;
    for (const char* c = page.Items[i].text.get();; ++c) {
      if (*c && *c != ' ' && *c != '\\') {
        word += *c;
        continue;
      }
      if (word.size() >= 2 && word[0] >= 'a' && word[0] <= 'k' &&
          word.find_first_not_of("0123456789", 1) == std::string::npos)
        charts.insert(word);
      word.clear();
      if (!*c) break;
    }
  }
  return charts;
}

// The chart a status line's place names ("c 12/40  c\c212", "プリント 3/80
// c\c212"): its name.
std::string ChartOfPlace(const std::string& place) {
  const size_t separator = place.rfind('\\');
  return separator == std::string::npos ? std::string() : place.substr(separator + 1);
}

// A host that shows the run as the claim window does: the page drawn again
// at a frame only when it changed since, the place put in the status line,
// a box over both. At every frame and box the page drawn must be the
// receipt of the chart the status line names. Every other step is a frame.
class FrameHost : public AnsweringHost {
public:
  const ReceiptEngine* engine = nullptr;
  int frames = 0;  // with a receipt on the page
  std::vector<std::string> mismatches;

  void PageChanged() override { stale_ = true; }
  bool ProgressDue() override { return ++asked_ % 2 == 0; }
  void Progress(const std::string& where) override {
    if (!where.empty()) status_ = where;
    Frame();
  }
  int Tell(const char* text, const char* caption, unsigned flags) override {
    Frame();
    return AnsweringHost::Tell(text, caption, flags);
  }
  void Frame() {
    if (stale_) {
      shown_ = ChartsOnPage(engine->Page());
      stale_ = false;
    }
    if (shown_.empty()) return;
    ++frames;
    if (!shown_.count(ChartOfPlace(status_)))
      mismatches.push_back(sjis::ToUtf8(status_) + " over " + *shown_.begin());
  }
private:
  bool stale_ = true;
  int asked_ = 0;
  std::string status_;
  std::set<std::string> shown_;
};

// The run goes through folders long enough for the threads, keeping only a
// few of the receipts it builds: at every frame, and behind every box, the
// page is the receipt of the chart the status line names, while the threads
// build (the run's own thread shows the receipts it builds, kept or not),
// after them and in the print phase.
TEST_F(MonthlyRunTest, EveryFrameShowsTheReceiptItsPlaceNames) {
  CopyEveryChart(dir_.folder(), 4);
  if (HasFatalFailure()) return;
  Settings.printerdisable = 1;
  for (const size_t keptLimit : {size_t{5} << 20, size_t{16} << 10}) {
    SCOPED_TRACE(keptLimit);
    FrameHost host;
    ReceiptEngine runEngine{host};
    host.engine = &runEngine;
    RecordingReceiptPrinter none;
    ReceiptPrinting runPrinting{runEngine, none};
    runEngine.SetClaimMonth(2026, 12);
    runEngine.Page().DisplayUnit = 3;
    MonthlyRun run(runEngine, runPrinting);
    run.KeptBytesLimit = keptLimit;
    run.AskContinue = [&host](const std::string&, unsigned char&, unsigned char& continuous) -> int {
      host.Frame();
      continuous = 1;
      return 0;
    };
    ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);
    EXPECT_TRUE(host.mismatches.empty()) << host.mismatches.size() << " frames, the first: " << host.mismatches.front();
    EXPECT_GT(host.frames, 100);
    if (WorkThreads() > 1) {
      EXPECT_GT(run.BuiltOnThreads(), 0);
    }
  }
}

// Shows the claim window and answers its month question with the month
// it offers.
void OpenForTheMonth(RpWindow& frame, RpWindowCl& client, ScopedModals& modals) {
  ASSERT_TRUE(frame.Create());
  frame.Show();
  modals.OnDialog(claim_window::kMonthDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
  client.AskClaimMonth();
}

// The demo month's 連続 in the claim window, by its boxes: 連続 for the first
// folder's question and 続行 for the later ones (atQuestion runs as each
// comes), each folder's check list, the three folders without an insurer,
// and the print phase's boxes, the last holding lastBox.
void ExpectTheDemoRunByKeys(ScopedModals& modals, std::function<void()> atQuestion, const char* lastBox) {
  auto first = std::make_shared<bool>(true);
  for (int folder = 0; folder < 8; ++folder) {
    modals.OnDialog(claim_window::kContinueDialogId, [first, atQuestion](TDialog& d) {
      atQuestion();
      DialogDriver(d).Press(*first ? 102 : 1);  // 連続 for the first folder, then 続行
      *first = false;
      return 0;
    });
    modals.ExpectBox("準備終りました");
    if (folder == 3)
      for (int i = 0; i < 3; ++i) modals.ExpectBox("保険者も公費もないファイルです");
  }
  modals.ExpectBox("これからプリントします。").ExpectBox(lastBox);
}

// The paper run in the window with the screen's pace at every chart: the
// status line names the folder, the place and the chart as each receipt
// goes by, in both phases, the window painting each time; and every box
// answered is painted over before the run asks or tells anything more.
TEST_F(MonthlyRunTest, TheWindowShowsWhereItIsAndRepaintsBetweenReceipts) {
  ScopedProgramState state;
  Settings.printerdisable = 1;  // tallied, not printed
  auto* client = new RpWindowCl("RP");
  std::unique_ptr<RpWindow> frame(new RpWindow(nullptr, "プリント", client));
  ScopedModals modals;
  OpenForTheMonth(*frame, *client, modals);
  if (HasFatalFailure()) return;
  const std::string monthText = frame->GetMessageBar()->GetText();

  const progress::ScopedPace everyChart(0);
  // What the screen showed each time the run let it catch up: an idle task
  // runs once in each catching up and posts itself again.
  struct Frame {
    std::string status;
    int paints;
  };
  std::vector<Frame> frames;
  // The last task posted may still wait for an idle moment after the test:
  // it holds the flag, not the test's locals, and finds it down.
  auto watching = std::make_shared<bool>(true);
  std::function<void()> watch = [&, watching] {
    if (!*watching) return;
    frames.push_back({frame->GetMessageBar()->GetText(), client->PaintCount() + frame->GetMessageBar()->PaintCount()});
    PostIdleTask(watch);
  };
  // The paints counted at each question and box.
  std::vector<int> paintsAtModal;
  modals.onBox = [&](const BoxSeen&) { paintsAtModal.push_back(client->PaintCount()); };
  ExpectTheDemoRunByKeys(modals, [&] { paintsAtModal.push_back(client->PaintCount()); }, "終わりました。18/18");
  PostIdleTask(watch);
  client->CmPrintAll();
  *watching = false;

  // Each new place came with a paint (a catching up may run the watch more
  // than once).
  std::vector<std::string> statuses;
  for (size_t i = 0; i < frames.size(); ++i) {
    statuses.push_back(frames[i].status);
    if (i > 0 && frames[i].status != frames[i - 1].status) {
      EXPECT_GT(frames[i].paints, frames[i - 1].paints) << sjis::ToUtf8(statuses.back());
    }
  }
  auto seen = [&statuses](const std::string& status) {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
  };
  // k's charts by insurer (k3, k1, k2), then the print phase in the payers'
  // order, its place in the run beside each chart.
  for (const char* status : {"k 1/3  k\\k3", "k 2/3  k\\k1", "k 3/3  k\\k2", "プリント 1/18  a\\a3",
                             "プリント 9/18  k\\k2", "プリント 18/18  c\\c3"})
    EXPECT_TRUE(seen(status)) << status;
  ASSERT_EQ(paintsAtModal.size(), 21u);
  for (size_t i = 0; i + 1 < paintsAtModal.size(); ++i)
    EXPECT_GT(paintsAtModal[i + 1], paintsAtModal[i]) << "modal " << i << " was still painted at the next";
  EXPECT_GT(client->PaintCount(), paintsAtModal.back());
  // The run over, the status line says again what the window is for.
  EXPECT_EQ(std::string(frame->GetMessageBar()->GetText()), monthText);
}

// The claim window's client, noting the charts of each page it draws.
class WatchedClient : public RpWindowCl {
public:
  WatchedClient() : RpWindowCl("RP") {}
  void DrawPreview(TDC& dc) override {
    drawn = ChartsOnPage(Engine().Page());
    RpWindowCl::DrawPreview(dc);
  }
  std::set<std::string> drawn;
};

// 連続 in the window on a clinic long enough for the threads: every time the
// screen catches up, and behind every question and box, the page the window
// drew last is the receipt of the chart its status line names.
TEST_F(MonthlyRunTest, TheWindowsPageIsTheReceiptItsStatusLineNames) {
  CopyEveryChart(dir_.folder(), 4);
  if (HasFatalFailure()) return;
  ScopedProgramState state;
  Settings.printerdisable = 1;
  auto* client = new WatchedClient;
  std::unique_ptr<RpWindow> frame(new RpWindow(nullptr, "プリント", client));
  ScopedModals modals;
  OpenForTheMonth(*frame, *client, modals);
  if (HasFatalFailure()) return;

  const progress::ScopedPace everyChart(0);
  int frames = 0;
  std::vector<std::string> mismatches;
  auto look = [&] {
    if (client->drawn.empty()) return;
    ++frames;
    const std::string status = frame->GetMessageBar()->GetText();
    if (!client->drawn.count(ChartOfPlace(status)))
      mismatches.push_back(sjis::ToUtf8(status) + " over " + *client->drawn.begin());
  };
  auto watching = std::make_shared<bool>(true);
  std::function<void()> watch = [&, watching] {
    if (!*watching) return;
    look();
    PostIdleTask(watch);
  };
  modals.onBox = [&](const BoxSeen&) { look(); };
  ExpectTheDemoRunByKeys(modals, look, "終わりました。");
  PostIdleTask(watch);
  client->CmPrintAll();
  *watching = false;
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " of " << frames << ", the first: " << mismatches.front();
  EXPECT_GT(frames, 100);
}

}  // namespace
