// The claim run over the demo clinic's month, end to end without a window:
// the payer kind's charts built by the receipt engine, their records
// written, the totals checked against the receipts, and the file put on
// disk only as the run's end allows.
#include "core/program_state.h"
#include "eclaim/detail_line.h"
#include "eclaim/jiki_dialog.h"
#include "tests/common/one_line_answers.h"
#include "receipts/monthly_run.h"
#include "receipts/receipt_print.h"
#include "tests/eclaim/claim_test_support.h"

namespace {

class ClaimRun : public ClaimTest {};

// The 国保 month of the demo, in the order of the printed run: k2 (an
// Osaka insurer, so first), k3 (a man of 72 paying 2 tenths, the first
// category of 杉並区), h1 (a welfare payer beside the insurer), j1 (law 51
// for part of the month, two diseases), then k1 (a card symbol with
// digits, two main diseases). Every receipt's claim lines add up to its
// points, so the file replaces the earlier one under its real name, no
// ".err" copy is made and jikierr, started afresh, stays empty.
TEST_F(ClaimRun, DemoKokuhoMonthByteForByte) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jikierr", "old line\r\n"));
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvk.uke", "an earlier file"));
  {
    ScopedModals modals;
    modals.ExpectBox("IR,2,13,1,1312345,,")
        .ExpectBox("連続ですか。", IDYES)
        .ExpectBox("jcsv ファイルは出来ました。");
    ElectronicClaimRun run(host_, claim_);
    EXPECT_EQ(run.Run(kClaimKokuho, 1), 0);
    EXPECT_EQ(run.Writer().ClaimErrorCount, 0);
  }
  const std::string file = Read("jcsvk.uke");
  // The chart number of each RE record.
  std::vector<std::string> order;
  for (size_t at = file.find("\r\nRE,"); at != std::string::npos; at = file.find("\r\nRE,", at + 1)) {
    const std::vector<std::string> fields =
        SplitClaimFields(file.substr(at + 2, file.find("\r\n", at + 2) - at - 2));
    order.push_back(fields.size() > 13 ? fields[13] : "?");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"k2", "k3", "h1", "j1", "k1"}));
  EXPECT_EQ(FirstDifference(file, Fixture("kokuho_demo.uke")), "");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_FALSE(Exists("jcsvk.err"));
  EXPECT_TRUE(Exists("jikierr"));
  EXPECT_EQ(Read("jikierr"), "") << "the run starts the list afresh and has nothing to add";
}

// Cancel leaves an earlier file as it was; a run with nothing to claim
// still ends well.
TEST_F(ClaimRun, CancelledOrEmptyRunsKeepEarlierFiles) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvs.uke", "earlier"));
  {
    // Cancel in the payer-kind dialog: nothing is asked or written.
    ScopedModals modals;
    modals.OnDialog(32622, [](TDialog&) { return IDCANCEL; });
    MakeElectronicClaim(nullptr, claim_);
  }
  EXPECT_EQ(Read("jcsvs.uke"), "earlier");
  {
    // An empty run of 処方書込: IR and GO, payer code 0, the file "jcsv".
    ScopedModals modals;
    modals.ExpectBox("IR,0,13,1,").ExpectBox("連続ですか。", IDYES).ExpectBox("jcsv ファイルは出来ました。");
    ElectronicClaimRun run(host_, claim_);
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
  ElectronicClaimRun run(host_, claim_);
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

// Answers every box of the monthly run with OK.
class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned flags) override { return (flags & 0xF) == MB_YESNO ? IDYES : IDOK; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
};

// The charts of a folder's rp.grp: the monthly run's list of what it was
// to make, in its order.
std::vector<std::string> ListedInGroupFile(const std::string& grp) {
  std::vector<std::string> paths;
  size_t at = grp.find("\r\n", grp.find("\r\n") + 2) + 2;
  for (size_t end; (end = grp.find("\r\n", at)) != std::string::npos && end > at; at = end + 2)
    paths.push_back(grp.substr(grp.find("  ", at) + 2, end - grp.find("  ", at) - 2));
  return paths;
}

// The continuous claim run takes the monthly receipt run's list of the
// month's charts: each folder of the payer kind with its charts in the
// run's order (insurer, then chart number: k9 before k10), no other.
TEST_F(ClaimRun, TakesTheMonthlyRunsListOfTheMonthsCharts) {
  std::string k1 = Read("k/k1");
  for (const char* name : {"k10", "k9"}) {
    std::string chart = k1;
    chart.replace(0, chart.find("\r\n"), std::string("k\\") + name);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/" + name, chart));
  }
  QuietHost quiet;
  ReceiptEngine engine(quiet);
  engine.SetClaimMonth(2026, 12);
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing(engine, printer);
  MonthlyRun run(engine, printing);
  run.AskContinue = [](const std::string&, unsigned char&, unsigned char& continuous) -> int {
    continuous = 1;
    return 0;
  };
  ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone);

  const struct {
    int kind;
    std::string folders;
  } kCases[] = {{kClaimKokuho, "hjk"}, {kClaimKouki, "ci"}, {kClaimKokuhoKouki, "chijk"}};
  for (const auto& c : kCases) {
    std::vector<std::string> listed;
    for (const char folder : c.folders) {
      const std::vector<std::string> paths = ListedInGroupFile(Read(std::string(1, folder) + "rp.grp"));
      listed.insert(listed.end(), paths.begin(), paths.end());
    }
    std::vector<std::string> taken;
    for (const ListedChart& chart : ListClaimCharts(c.kind)) taken.push_back(chart.path);
    EXPECT_EQ(taken, listed) << "kind " << c.kind;
  }
  const std::string own = dir_.folder();
  EXPECT_EQ(ListedInGroupFile(Read("krp.grp")),
            (std::vector<std::string>{own + "k\\k3", own + "k\\k1", own + "k\\k9", own + "k\\k10", own + "k\\k2"}));
}

}  // namespace
