// The claim run over the demo clinic's month, end to end without a window:
// the payer kind's charts built by the receipt engine, their records
// written, the totals checked against the receipts, and the file put on
// disk only as the run's end allows.
#include "bench/varied_clinic.h"
#include "core/chart_hed.h"
#include "core/program_state.h"
#include "eclaim/detail_line.h"
#include "eclaim/jiki_dialog.h"
#include "platform/parallel.h"
#include "receipts/engine/check_rules.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/runs/receipt_print.h"
#include "tests/common/chart_text.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>

namespace {

class ClaimRun : public ClaimTest {
protected:
  // The boxes of a folder the continuous run takes: its count, then the
  // end of its collect phase with the problems of its rp.chk.
  static void ExpectFolder(ScopedModals& modals, char letter, int count, const std::string& problems = "") {
    modals.ExpectBox(std::string(1, letter) + " " + std::to_string(count) + " 枚のプリントの準備をします。")
        .ExpectBox(std::string(1, letter) + " 準備終りました。次ぎのレセプトはチェックして下さい。\n\n" + problems);
  }
  // The folders of the demo whose first chart has neither insurer nor
  // public payer: told by every run, claimed by none.
  static void ExpectFoldersWithoutPayer(ScopedModals& modals) {
    for (const char* chart : {"e\\e1", "f\\f1", "g\\g1"})
      modals.ExpectBox(std::string("保険者も公費もないファイルです ") + chart);
  }
};

// Answers every box of a run with OK (Yes to a question) and keeps its
// text.
class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char* text, const char*, unsigned flags) override {
    boxes.emplace_back(text);
    for (const auto& [start, action] : atBox)
      if (boxes.back().compare(0, start.size(), start) == 0) action();
    return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
  }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
  // Runs at the box that begins with the key, before it is answered.
  std::map<std::string, std::function<void()>> atBox;
  // The box whose text begins with start; "" when none did.
  std::string BoxStarting(const std::string& start) const {
    for (const std::string& box : boxes)
      if (box.compare(0, start.size(), start) == 0) return box;
    return "";
  }
  std::vector<std::string> boxes;
};

// The paper run of the month in the window: every folder without a stop.
void RunOnPaper(ReceiptEngine& engine, ReceiptPrinting& printing) {
  MonthlyRun run(engine, printing);
  run.AskContinue = [](const std::string&, unsigned char&, unsigned char& continuous) -> int {
    continuous = 1;
    return 0;
  };
  ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);
}

// The chart number of each RE record of a claim file.
std::vector<std::string> ClaimedCharts(const std::string& file) {
  std::vector<std::string> order;
  for (size_t at = file.find("\r\nRE,"); at != std::string::npos; at = file.find("\r\nRE,", at + 1)) {
    const std::vector<std::string> fields =
        SplitClaimFields(file.substr(at + 2, file.find("\r\n", at + 2) - at - 2));
    order.push_back(fields.size() > 13 ? fields[13] : "?");
  }
  return order;
}

// The 国保 month of the demo, in the order of the printed run: k2 (an
// Osaka insurer, so first), k3 (a man of 72 paying 2 tenths, the first
// category of 杉並区), h1 (a welfare payer beside the insurer), j1 (law 51
// for part of the month, two diseases), then k1 (a card symbol with
// digits, two main diseases). The run asks and tells what the paper run
// does, and tallies every receipt it claims. Every receipt's claim lines
// add up to its points, so the file replaces the earlier one under its real
// name, no ".err" copy is made and jikierr, started afresh, stays empty.
TEST_F(ClaimRun, DemoKokuhoMonthByteForByte) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jikierr", "old line\r\n"));
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvk.uke", "an earlier file"));
  ClaimWindow window(host_, claim_);
  {
    ScopedModals modals;
    modals.ExpectBox("IR,2,13,1,1312345,,").ExpectBox("連続ですか。", IDYES);
    ExpectFoldersWithoutPayer(modals);
    ExpectFolder(modals, 'h', 1);
    ExpectFolder(modals, 'j', 1);
    ExpectFolder(modals, 'k', 3, "3: k\\k2  木村　健一   保険者の府県番号をチェック");
    modals.ExpectBox("これからプリントします。")
        .ExpectBox("国保 終わりました。5/5")
        .ExpectBox("jcsv ファイルは出来ました。");
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
    EXPECT_EQ(run.Writer().ClaimErrorCount, 0);
    EXPECT_EQ(modals.Box(modals.Boxes().size() - 2).text, "国保 終わりました。5/5") << "nothing left out";
    // Each receipt built once: its records kept from the collect phase.
    ASSERT_NE(run.Continuous(), nullptr);
    EXPECT_EQ(run.Continuous()->PrintedAsKept(), 5);
  }
  const std::string file = Read("jcsvk.uke");
  EXPECT_EQ(ClaimedCharts(file), (std::vector<std::string>{"k2", "k3", "h1", "j1", "k1"}));
  EXPECT_EQ(FirstDifference(file, Fixture("kokuho_demo.uke")), "");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_FALSE(Exists("jcsvk.err"));
  EXPECT_TRUE(Exists("jikierr"));
  EXPECT_EQ(Read("jikierr"), "") << "the run starts the list afresh and has nothing to add";
  // The claimed receipts are tallied in the same order, nothing printed.
  std::vector<std::string> tallied;
  const std::string tally = Read("zsyukei");
  for (size_t at = 0; at + 7 <= tally.size(); at = tally.find("\r\n", at) + 2) {
    std::string chart = tally.substr(at, 7);
    chart.erase(0, chart.find_first_not_of(' '));
    chart.erase(chart.find_last_not_of(' ') + 1);
    tallied.push_back(chart);
  }
  EXPECT_EQ(tallied, (std::vector<std::string>{"k2", "k3", "h1", "j1", "k1"}));
  EXPECT_TRUE(window.printer.Jobs().empty());
}

// A check rule of the claim window that refuses a receipt keeps it out of
// the paper and out of the claim alike, and both name it in the folder's
// rp.chk; the claim's last box counts it.
TEST_F(ClaimRun, ACheckRuleKeepsAReceiptOutOfPaperAndClaim) {
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  // k1's examination group holds tg and no disease of k1 is the rule's.
  window.engine.CheckRules.SetRules(ParseCheckRules("$tg\n"));
  const std::string refused = "k\\k1  佐藤　和夫  i:tg  に適応病名がありません。プリントしません。";
  RunOnPaper(window.engine, window.printing);
  std::vector<std::string> printed;
  for (const auto& job : window.printer.Jobs()) printed.push_back(job.title);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "k\\k1"), 0);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "k\\k3"), 1);
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));

  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "krp.chk", ""));
  quiet.boxes.clear();
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  EXPECT_EQ(ClaimedCharts(Read("jcsvk.uke")), (std::vector<std::string>{"k2", "k3", "h1", "j1"}));
  EXPECT_EQ(CheckClaimFile(Read("jcsvk.uke")), "");
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));
  EXPECT_NE(quiet.BoxStarting("k 準備終りました。").find(refused), std::string::npos);
  EXPECT_EQ(quiet.BoxStarting("国保 終わりました。"),
            "国保 終わりました。4/4\n\n請求に入らなかったレセプトが 1 枚あります。rp.chk を参照してください。");
  ASSERT_NE(run.Continuous(), nullptr);
  EXPECT_EQ(run.Continuous()->LeftOut(), 1);
}

// A chart whose record text holds a kind letter at index 999 is a chart
// like any other: the paper run prints it and the claim claims it.
TEST_F(ClaimRun, AKindLetterAtIndex999IsPrintedAndClaimedInBothRuns) {
  const std::string k1 = Read("k/k1");
  const size_t text = k1.find("!?0000000026 12") + 1;
  const size_t end = k1.rfind('\x04');
  ASSERT_LT(text, end);
  // Revisits with a drug after k1's two visits, as many and as wide as
  // put a kind letter at index 999.
  std::string month;
  for (int width = 1; width <= 6 && month.empty(); ++width)
    for (int first = 1; first <= 60 && month.empty(); ++first)
      for (int fillers = 1; fillers <= 19 && month.empty(); ++fillers) {
        std::string candidate = k1.substr(text, end - text);
        for (int f = 0; f < fillers; ++f) {
          const int days = f == 0 ? first : 14;
          candidate += "!" + std::to_string(10 + f) + " 10 30 #r01:75:52#p1*" + std::to_string(days) + ";" +
                       std::to_string(3 * days) + ":0#l" + std::string(static_cast<size_t>(width), '5') + "?00100002";
        }
        if (candidate.size() > 1000 && candidate[998] == '#' && std::isalpha(static_cast<unsigned char>(candidate[999])))
          month = candidate;
      }
  ASSERT_FALSE(month.empty());
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k1", k1.substr(0, text) + month + "\x04\x1A"));

  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  RunOnPaper(window.engine, window.printing);
  std::vector<std::string> printed;
  for (const auto& job : window.printer.Jobs()) printed.push_back(job.title);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "k\\k1"), 1);
  EXPECT_EQ(Read("krp.chk").find("k\\k1"), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));
  EXPECT_EQ(quiet.BoxStarting("k\\k1"), "");

  quiet.boxes.clear();
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  EXPECT_EQ(ClaimedCharts(Read("jcsvk.uke")), (std::vector<std::string>{"k2", "k3", "h1", "j1", "k1"}));
  EXPECT_EQ(CheckClaimFile(Read("jcsvk.uke")), "");
  EXPECT_EQ(quiet.BoxStarting("国保 終わりました。"), "国保 終わりました。5/5");
}

// A chart the header check refuses (k1's insurer number fails its check
// digit) is listed in the folder's rp.chk with why, by the paper run and by
// the claim run alike, as every other refusal is; the box tells the clerk
// at once.
TEST_F(ClaimRun, AHeaderRefusalIsListedWithItsReasonInBothRuns) {
  std::string k1 = Read("k/k1");
  const size_t insurer = k1.find("\r\n131151\r\n");
  ASSERT_NE(insurer, std::string::npos);
  k1.replace(insurer, 10, "\r\n131152\r\n");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k1", k1));
  ASSERT_TRUE(ReadChartHed());  // the labels of the header lines, as the program reads them at its start
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  const std::string refused = "k\\k1  佐藤　和夫  保険者番号 に誤りがあります。プリントしません。";
  const std::string told = "k\\k1 佐藤　和夫\n保険者番号 に誤りがあります。";
  {
    ScopedModals modals;
    modals.ExpectBox(told);
    RunOnPaper(window.engine, window.printing);
  }
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));

  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "krp.chk", ""));
  quiet.boxes.clear();
  {
    ScopedModals modals;
    modals.ExpectBox(told);
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  }
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));
  EXPECT_EQ(ClaimedCharts(Read("jcsvk.uke")), (std::vector<std::string>{"k2", "k3", "h1", "j1"}));
  EXPECT_EQ(quiet.BoxStarting("国保 終わりました。"),
            "国保 終わりました。4/4\n\n請求に入らなかったレセプトが 1 枚あります。rp.chk を参照してください。");
}

// A chart of the 国保 folder whose second payer is a labour insurer (81 to
// 84) is a labour-accident chart: its form asks the labour inputs, and when
// they are not given the runs leave it out with why in rp.chk.
TEST_F(ClaimRun, ALabourAccidentChartAmongTheOthersIsListedWithItsReason) {
  std::string k3 = Read("k/k3");
  size_t at = 0;
  for (int line = 0; line < static_cast<int>(HeaderLine::SecondPayer); ++line) at = k3.find("\r\n", at) + 2;
  ASSERT_EQ(k3.compare(at, 2, "\r\n"), 0) << "k3 has no second payer";
  k3.insert(at, "81136012");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k3", k3));
  QuietHost quiet;  // cancels the labour inputs' question
  ClaimWindow window(quiet, claim_);
  const std::string refused =
      "1: k\\k3  松本　正男  第二公費負担者番号 81136012 の労災のカルテで、労災の入力がありませんでした。プリントしません。\r\n";
  RunOnPaper(window.engine, window.printing);
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "krp.chk", ""));
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  EXPECT_NE(Read("krp.chk").find(refused), std::string::npos) << sjis::ToUtf8(Read("krp.chk"));
  EXPECT_EQ(ClaimedCharts(Read("jcsvk.uke")), (std::vector<std::string>{"k2", "h1", "j1", "k1"}));
}

// A receipt whose build fails is never dropped in silence: c4 with the
// package of the clinic's home care and no disease marked for it is named
// in the folder's box and rp.chk, and the run's last box counts it; the
// file holds the other receipts and is whole.
TEST_F(ClaimRun, AFailedBuildIsNamedAndCounted) {
  std::string c4 = Read("c/c4");
  const size_t mark = c4.find("\r\n+2\r\n");
  ASSERT_NE(mark, std::string::npos);
  c4.replace(mark, 6, "\r\n*8+2\r\n");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "c/c4", c4));
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKouki, 1), 0);
  const std::string failed = "4: c\\c4  小林　ハル  病名と指導料が適合しません。プリントしません。\r\n";
  EXPECT_EQ(Read("crp.chk"), failed);
  EXPECT_NE(quiet.BoxStarting("c 準備終りました。").find(failed.substr(0, failed.size() - 2)), std::string::npos);
  EXPECT_EQ(quiet.BoxStarting("後期高齢 終わりました。"),
            "後期高齢 終わりました。4/4\n\n請求に入らなかったレセプトが 1 枚あります。rp.chk を参照してください。");
  const std::vector<std::string> claimed = ClaimedCharts(Read("jcsvkou.uke"));
  EXPECT_EQ(std::count(claimed.begin(), claimed.end(), "c4"), 0);
  EXPECT_EQ(claimed.size(), 4u);
  EXPECT_EQ(quiet.boxes.back(), "jcsv ファイルは出来ました。");
}

// A receipt's records are kept from the collect phase only while its
// chart stays as it was: k1 changed before the print phase is built again,
// and the file claims it as it is then.
TEST_F(ClaimRun, AChartChangedBeforeTheClaimIsBuiltAgain) {
  QuietHost quiet;
  quiet.atBox["これからプリントします。"] = [this] {
    std::string k1 = Read("k/k1");
    const size_t name = k1.find("佐藤　和夫");
    ASSERT_NE(name, std::string::npos);
    k1.replace(name, std::string("佐藤　和夫").size(), "佐藤　一夫");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k1", k1));
  };
  ClaimWindow window(quiet, claim_);
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  const std::string file = Read("jcsvk.uke");
  EXPECT_NE(file.find(",佐藤　一夫,"), std::string::npos) << sjis::ToUtf8(file);
  EXPECT_EQ(file.find("佐藤　和夫"), std::string::npos);
  EXPECT_EQ(CheckClaimFile(file), "");
  ASSERT_NE(run.Continuous(), nullptr);
  EXPECT_EQ(run.Continuous()->PrintedAsKept(), 4);
  EXPECT_EQ(ClaimedCharts(file), (std::vector<std::string>{"k2", "k3", "h1", "j1", "k1"}));
}

// The records a run keeps count in its bound: bound to a few kilobytes,
// it keeps some of the month's five receipts and builds the others again,
// and the file is the same.
TEST_F(ClaimRun, TheKeptRecordsCountInTheRunsBound) {
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  ElectronicClaimRun run(window.engine, window.printing);
  run.KeptBytesLimit = 4 * 1024;
  EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
  ASSERT_NE(run.Continuous(), nullptr);
  EXPECT_GT(run.Continuous()->PrintedAsKept(), 0);
  EXPECT_LT(run.Continuous()->PrintedAsKept(), 5);
  EXPECT_EQ(FirstDifference(Read("jcsvk.uke"), Fixture("kokuho_demo.uke")), "");
}

// Cancel leaves an earlier file as it was; a run with nothing to claim
// still ends well.
TEST_F(ClaimRun, CancelledOrEmptyRunsKeepEarlierFiles) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvs.uke", "earlier"));
  ClaimWindow window(host_, claim_);
  {
    // Cancel in the payer-kind dialog: nothing is asked or written.
    ScopedModals modals;
    modals.OnDialog(32622, [](TDialog&) { return IDCANCEL; });
    MakeElectronicClaim(nullptr, window.engine, window.printing);
  }
  EXPECT_EQ(Read("jcsvs.uke"), "earlier");
  {
    // An empty run of 処方書込: IR and GO, payer code 0, the file "jcsv".
    ScopedModals modals;
    modals.ExpectBox("IR,0,13,1,").ExpectBox("連続ですか。", IDYES);
    ExpectFoldersWithoutPayer(modals);
    modals.ExpectBox("これからプリントします。").ExpectBox("終わりました。0/0").ExpectBox("jcsv ファイルは出来ました。");
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimPrescription, 1), 0);
  }
  const std::string file = Read("jcsv");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_EQ(file.substr(file.find("\r\n") + 2), "GO,0,0,99\r\n");
}

TEST_F(ClaimRun, DialogChoosesTheKindAndTheWidthOfTheCodes) {
  struct Case {
    int radio;
    bool fullWidth;
    int kind;
  } cases[] = {{102, true, kClaimShaho}, {103, false, kClaimKokuho}, {105, true, kClaimKouki},
               {106, true, kClaimKokuhoKouki}, {133, false, kClaimPrescription}};
  for (const Case& c : cases) {
    ScopedModals modals;
    modals.OnDialog(32622, [&c](TDialog& d) {
      DialogDriver dd(d);
      if (c.radio != 102) dd.SetCheck(c.radio, true);
      if (!c.fullWidth) dd.SetCheck(101, false);
      dd.Press(IDOK);
      return IDOK;
    });
    int kind = 0, fullWidth = -1;
    EXPECT_TRUE(AskClaimKind(nullptr, kind, fullWidth));
    EXPECT_EQ(kind, c.kind) << c.radio;
    EXPECT_EQ(fullWidth, c.fullWidth ? 1 : 0) << c.radio;
  }
}

// 労災 is offered only where electronic claims are enabled.
TEST_F(ClaimRun, LabourAccidentKindOnlyWithElectronicClaims) {
  const int enabled = ElectronicClaimsEnabled;
  for (int on : {0, 1}) {
    ElectronicClaimsEnabled = on;
    ScopedModals modals;
    modals.OnDialog(32622, [on](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(dd.IsEnabled(104), on == 1);
      if (on) dd.SetCheck(104, true);
      dd.Press(IDOK);
      return IDOK;
    });
    int kind = 0, fullWidth = 0;
    EXPECT_TRUE(AskClaimKind(nullptr, kind, fullWidth));
    EXPECT_EQ(kind, on ? kClaimRosai : kClaimShaho);
  }
  ElectronicClaimsEnabled = enabled;
}

// A chart-by-chart run of 国保 and 後期高齢 in one file passes over a
// social-insurance patient: nothing written, the serial not raised.
TEST_F(ClaimRun, KokuhoKoukiFilePassesOverSocialInsurance) {
  ScopedModals modals;
  modals.ExpectBox("IR,2,13,1,").ExpectBox("連続ですか。", IDNO).ExpectBox("jcsv ファイルは出来ました。");
  ScopedOneLineAnswers answers({"a2", "c2", "<cancel>"});
  ClaimWindow window(host_, claim_);
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuhoKouki, 1), 0);
  const std::string file = Read("jcsvkk.uke");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_EQ(file.find("中村"), std::string::npos) << sjis::ToUtf8(file);
  EXPECT_NE(file.find("RE,1,1318,202612,山田　トメ,2,"), std::string::npos) << sjis::ToUtf8(file);
  // c2 is a late-elderly insurer's: no benefit ratio in the file of both.
  // Its two revisits with the management addition (2 x (75 + 52) points),
  // a plaster with its dispensing fee (34 + 8) and the prescription fee
  // (42): its claim lines add up to its receipt, so the file is whole.
  EXPECT_NE(file.find("GO,1,338,99"), std::string::npos) << sjis::ToUtf8(file);
}

// A month that outgrows one file: a clinic of busy 国保 and 後期高齢
// patients claimed in one file. The file is closed by its GO record right
// after the patient that took it past its size, the run stops at the next
// one, and the clerk learns where it stopped, how many receipts went in and
// what to do instead. No file is left under the payer's name (last month's
// goes too), the ".err" copy keeps what went in, and jikierr, where the
// closing box sends the clerk, says it as well.
TEST_F(ClaimRun, AFileThatOutgrowsItsSizeSaysWhereItStoppedAndLeavesOnlyItsErrorCopy) {
  VariedClinic clinic;
  std::string error;
  VariedClinicOptions busy;
  busy.busyPercent = 100;
  busy.folders = "chijk";
  {
    ScopedModals quiet;
    ASSERT_TRUE(MakeVariedClinic(dir_.folder(), 790, 53, clinic, error, busy)) << error;
  }
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvkk.uke", "last month's"));
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuhoKouki, 1), 0);
  const auto printing = std::find(quiet.boxes.begin(), quiet.boxes.end(), "これからプリントします。");
  ASSERT_NE(printing, quiet.boxes.end());
  const std::string apart = "国保と後期高齢は、保険種別「国保」と「後期高齢」でそれぞれ別のファイルに作れます。";
  std::string boxes;
  for (auto box = printing + 1; box != quiet.boxes.end(); ++box) boxes += "[" + sjis::ToUtf8(*box) + "]";
  EXPECT_EQ(boxes, sjis::ToUtf8("[jcsvkk.uke は大きさの上限 (1437696 バイト) に達しました。\n"
                                "c\\c1080 中村　大輔 までの 778 枚で閉じ、これより後のレセプトは入っていません。\n" +
                                apart +
                                "][エラーがありました。jcsv ファイルは作りません。\njikierr や各 rp ファイルを参照してください。"
                                "jcsv? は jcsv?.err として残っています。]"));
  EXPECT_EQ(sjis::ToUtf8(Read("jikierr")),
            sjis::ToUtf8("c1080 中村　大輔 までの 778 枚で jcsvkk.uke は大きさの上限 (1437696 バイト) に達しました。"
                         "これより後のレセプトは入っていません。" + apart + "\r\n"));

  EXPECT_FALSE(Exists("jcsvkk.uke"));
  const std::string copy = Read("jcsvkk.err");
  EXPECT_EQ(CheckClaimFile(copy, ClaimFileKind::kErrorCopy), "");
  const std::vector<std::string> claimed = ClaimedCharts(copy);
  ASSERT_EQ(claimed.size(), 778u);
  EXPECT_EQ(claimed.back(), "c1080");
  EXPECT_GT(clinic.receipts, 779) << "receipts were left for the file to refuse";
  // The file was within its size before its last patient and past it after.
  const size_t lastPatient = copy.rfind("\r\nRE,") + 2;
  const size_t go = copy.rfind("\r\nGO,") + 2;
  EXPECT_LE(static_cast<long>(lastPatient), kClaimFileLimit);
  EXPECT_GT(static_cast<long>(go), kClaimFileLimit);
  EXPECT_EQ(copy.substr(copy.size() - 5), ",00\r\n") << "the size limit's volume mark";
}

// The charts of a folder's rp.grp: the monthly run's list of what it was
// to make, in its order.
std::vector<std::string> ListedInGroupFile(const std::string& grp) {
  std::vector<std::string> paths;
  size_t at = grp.find("\r\n", grp.find("\r\n") + 2) + 2;
  for (size_t end; (end = grp.find("\r\n", at)) != std::string::npos && end > at; at = end + 2)
    paths.push_back(grp.substr(grp.find("  ", at) + 2, end - grp.find("  ", at) - 2));
  return paths;
}

// The continuous claim run is the monthly run: each folder of the payer
// kind is listed as the paper run lists it (insurer, then chart number: k9
// before k10), and the lists of the folders of other kinds stay as the run
// that took them left them.
TEST_F(ClaimRun, ListsItsFoldersAsThePaperRunAndNoOthers) {
  std::string k1 = Read("k/k1");
  for (const char* name : {"k10", "k9"}) {
    std::string chart = k1;
    chart.replace(0, chart.find("\r\n"), std::string("k\\") + name);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/" + name, chart));
  }
  QuietHost quiet;
  ClaimWindow window(quiet, claim_);
  RunOnPaper(window.engine, window.printing);
  const std::string own = dir_.folder();
  EXPECT_EQ(ListedInGroupFile(Read("krp.grp")),
            (std::vector<std::string>{own + "k\\k3", own + "k\\k1", own + "k\\k9", own + "k\\k10", own + "k\\k2"}));
  std::map<char, std::string> onPaper;
  for (char folder : std::string("chijk")) onPaper[folder] = Read(std::string(1, folder) + "rp.grp");
  for (char folder : std::string("abchijk"))
    ASSERT_TRUE(files::ReplaceFile(own + folder + "rp.grp", "the last run's"));

  ElectronicClaimRun run(window.engine, window.printing);
  EXPECT_EQ(run.Run(kClaimKokuhoKouki, 1), 0);
  for (const auto& [folder, grp] : onPaper) EXPECT_EQ(Read(std::string(1, folder) + "rp.grp"), grp) << folder;
  EXPECT_EQ(Read("arp.grp"), "the last run's");
  EXPECT_EQ(Read("brp.grp"), "the last run's");
}


// The claim run builds a long folder's receipts on a few threads, each
// with its own engine and claim writer: the files it writes are the ones it
// writes building them one after another. The demo's charts are copied
// four times over so that every folder is long enough; one copy breaks and
// one loses its sex (its build asks, so it is built again on the run's own
// thread).
TEST_F(ClaimRun, ThreadsWriteTheFilesTheRunWritesWithout) {
  CopyEveryChart(dir_.folder(), 4);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k212", "k\\k212\r\nbroken"));
  {
    std::string chart = Read("c/c112");
    size_t at = 0;
    for (int i = 0; i < static_cast<int>(HeaderLine::Sex); ++i) at = chart.find("\r\n", at) + 2;
    chart.replace(at, chart.find("\r\n", at) - at, "");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "c/c112", chart));
  }
  const std::vector<std::string> written = {"jcsvkk.uke", "jcsvkk.err", "jikierr", "zsyukei", "zsyukei.zai",
                                            "crp.grp",    "crp.chk",    "krp.grp", "krp.chk", "hrp.chk"};
  auto run = [&](bool onThreads, int& builtOnThreads, std::vector<std::string>& boxes) {
    for (const std::string& name : written) (void)files::DeleteFile(dir_.folder() + name);
    QuietHost quiet;
    ClaimWindow window(quiet, claim_);
    ElectronicClaimRun claim(window.engine, window.printing);
    claim.BuildOnThreads = onThreads;
    EXPECT_EQ(claim.Run(kClaimKokuhoKouki, 1), 0);
    builtOnThreads = claim.Continuous() ? claim.Continuous()->BuiltOnThreads() : -1;
    boxes = quiet.boxes;
    std::map<std::string, std::string> files;
    for (const std::string& name : written) files[name] = Exists(name) ? Read(name) : "<none>";
    return files;
  };
  int once = 0, threaded = 0;
  std::vector<std::string> boxesOnce, boxesThreaded;
  const auto sequential = run(false, once, boxesOnce);
  const auto onThreads = run(true, threaded, boxesThreaded);
  EXPECT_EQ(once, 0);
  if (WorkThreads() > 1) {
    EXPECT_GT(threaded, 0);
  }
  EXPECT_NE(sequential.at("jcsvkk.uke") + sequential.at("jcsvkk.err"), "<none><none>");
  for (const std::string& name : written)
    EXPECT_EQ(FirstDifference(onThreads.at(name), sequential.at(name)), "") << name;
  EXPECT_EQ(boxesThreaded, boxesOnce);
}

}  // namespace
