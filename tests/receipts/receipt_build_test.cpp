// Building one receipt: what stops it and what it tells (the month without
// a visit, a visit after the claim month, the header's gaps, a missing
// burden ratio asked and stored alone), the form of the chart's category,
// and the public-expense part of a month with its state put back.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/chart_header.h"
#include "core/input_file.h"
#include "core/program_start.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/write_faults.h"

#include <cstring>
#include <memory>

namespace {

class ReceiptBuild : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    std::memcpy(savedHed_, ChartHedLines, sizeof savedHed_);
    ASSERT_TRUE(ReadChartHed());
  }
  void TearDown() override { std::memcpy(ChartHedLines, savedHed_, sizeof savedHed_); }

  // Reads the chart into the engine (the build then works on it as read).
  void Read(const char* name) { ASSERT_TRUE(engine.ReadChart(name, true)); }
  int BuildRead() {
    out.clear();
    return engine.BuildReceipt(out, 0, 0);
  }
  void SetLine(HeaderLine line, const char* text) {
    ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(line, text));
  }
  void SetRecordText(const std::string& text) {
    char* buffer = engine.State().Chart.recordText;
    std::memset(buffer, 0, kRecordTextSize);
    std::memcpy(buffer, text.data(), text.size());
  }
  std::string File(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + name, bytes)) << name;
    return bytes;
  }

private:
  char savedHed_[kChartHedMaxLines][kChartHedWidth];
};

TEST_F(ReceiptBuild, MonthWithoutVisitIsNoReceipt) {
  // b1: the month's header and nothing after it.
  EXPECT_EQ(Build("b1"), -1);
  EXPECT_EQ(out, "この月記録がありません。");
  EXPECT_EQ(engine.Page().PageReady, 0);
}

TEST_F(ReceiptBuild, MonthWithoutVisitGivesAnEmptyReceiptWhenSuchChartsArePrinted) {
  engine.Page().PrintChartsWithoutRecord = 1;
  EXPECT_EQ(Build("b1"), 0) << Utf8Out();
  EXPECT_EQ(out, "");
  EXPECT_EQ(s.Totals.TreatmentYearMonth, 202612);
  EXPECT_EQ(s.Totals.TotalPoints, 0);
  EXPECT_EQ(s.Days.RealDays, 0);
}

TEST_F(ReceiptBuild, VisitAfterTheClaimMonthIsNoReceipt) {
  engine.SetClaimMonth(2026, 11);
  EXPECT_EQ(Build("a2"), -1);
  EXPECT_EQ(out, "診療202612 請求202611 請求年月以降の診療です。");
}

TEST_F(ReceiptBuild, OnlyTheFirstHeaderGapIsToldAndTheReceiptIsStillBuilt) {
  const struct {
    const char* chart;
    HeaderLine cleared[2];
    const char* told;
    const char* why;
  } cases[] = {
      {"a2", {HeaderLine::CardNumber, HeaderLine::CardNumber}, " 番号 が抜けています。", "the card number"},
      {"a2", {HeaderLine::Sex, HeaderLine::CardNumber}, " 性別 が抜けています。", "the first gap only"},
      {"c2", {HeaderLine::Benefit, HeaderLine::Benefit}, " 給付(負担)_上限 が抜けています。", "the benefit"},
      // Public assistance has no insurer, card or benefit to miss; its
      // patient's birth date is missed all the same.
      {"d2", {HeaderLine::InsurerNumber, HeaderLine::InsurerNumber}, "", "no insurer: nothing"},
      {"d2", {HeaderLine::BirthDate, HeaderLine::BirthDate}, " 生年月日 が抜けています。", "a patient's line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Read(c.chart);
    for (HeaderLine line : c.cleared) SetLine(line, "");
    EXPECT_GE(BuildRead(), 0) << Utf8Out();
    EXPECT_EQ(out, c.told) << Utf8Out();
    EXPECT_EQ(engine.Page().PageReady, 1);
  }
}

TEST_F(ReceiptBuild, OtherHeaderFaultsAreToldTooAndStopTheContinuousRun) {
  Read("a2");
  std::memset(engine.State().Chart.diseases, ' ', sizeof engine.State().Chart.diseases);
  SetLine(HeaderLine::InsurerNumber, "01230");  // five digits (its check digit right) below 10000
  EXPECT_GE(BuildRead(), 0);
  EXPECT_EQ(out, "a\\a2 病名欄が空白です。保険者番号に誤りが有ります。") << Utf8Out();

  // During the continuous run the gaps stop the chart with a box.
  Read("a2");
  SetLine(HeaderLine::CardNumber, "");
  engine.Page().ContinuousFlag = 1;
  ScopedModals modals;
  modals.ExpectBox("\n 番号 が抜けています。");
  EXPECT_EQ(BuildRead(), -1);
}

// A patient of 70 or more whose benefit line gives no burden of 0 to 3
// tenths is asked it; the answer goes into the benefit line of the receipt,
// and into the stored chart alone: its former name, its diseases' marks, a
// consultation's old points and its closing mark stay as stored.
TEST_F(ReceiptBuild, MissingBurdenRatioIsAskedAndOnlyThatLineStored) {
  std::string stored = File("a/a3");
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = stored.find(from);
    ASSERT_NE(at, std::string::npos) << sjis::ToUtf8(from);
    stored.replace(at, from.size(), to);
  };
  replace("a\\a3\r\n", "a\\a3(24a7)\r\n");
  replace("\r\n7(2)\r\n", "\r\n6\r\n");                        // benefit 6: a burden of 4 tenths
  replace("慢性胃炎  ", "慢性胃炎+ ");                         // a name part kept as text
  replace("#r01:75:52", "#r01:70:52");                         // points of an older fee table
  stored.push_back('*');                                       // closed
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a/a3", stored));

  ScopedOneLineAnswers answers({"2"});
  EXPECT_EQ(Build("a3"), 0) << Utf8Out();
  ASSERT_EQ(answers.Captions().size(), 1u);
  EXPECT_EQ(answers.Captions()[0], "負担割合抜け  a\\a3 佐々木　勝");
  // The receipt: the burden asked, the class of a patient of 70 paying 2.
  EXPECT_EQ(ChartHeader(s.Chart).Benefit(), "6(2)");
  EXPECT_EQ(s.Class.InsuredClass, 8);
  const std::string working(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize));
  EXPECT_NE(working.find("#r01:75:52"), std::string::npos);  // the receipt's own copy

  std::string expected = stored;
  const size_t at = expected.find("\r\n6\r\n");
  expected.replace(at, 5, "\r\n6(2)\r\n");
  EXPECT_EQ(File("a/a3"), expected);
}

// The same write-back of a closed chart ended before each of its writes in
// turn, then one start: the chart is closed, with one mark, whatever point
// the build reached (the store writes it without its mark first).
TEST_F(ReceiptBuild, AClosedChartWrittenBackStaysClosedWhereverTheBuildEnds) {
  std::string stored = File("a/a3");
  stored.replace(stored.find("\r\n7(2)\r\n"), 8, "\r\n6\r\n");
  stored.push_back('*');
  int points = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a/a3", stored));
    if (!write_faults::EndedBeforeWrite(n, [&] {
          ScopedOneLineAnswers answers({"2"});
          (void)Build("a3");
        }))
      break;
    ++points;
    {
      struct Quiet : ModalRunner {
        ModalRunner* before = InstallModalRunner(this);
        ~Quiet() override { InstallModalRunner(before); }
        int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
        int Run(TDialog&) override { return IDCANCEL; }
      } quiet;
      (void)RepairAfterCutShortStores(nullptr);
    }
    const std::string now = File("a/a3");
    const size_t eof = now.find('\x1A');
    ASSERT_NE(eof, std::string::npos);
    EXPECT_EQ(now.substr(eof), "\x1A*") << "ended before write " << n;
  }
  EXPECT_GE(points, 2);
}

TEST_F(ReceiptBuild, BurdenQuestionAnsweredEmptyStoresNothing) {
  std::string stored = File("a/a3");
  stored.replace(stored.find("\r\n7(2)\r\n"), 8, "\r\n6\r\n");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a/a3", stored));
  ScopedOneLineAnswers answers({""});
  EXPECT_EQ(Build("a3"), 0);
  EXPECT_EQ(File("a/a3"), stored);
  EXPECT_EQ(out, "a\\a3 佐々木　勝 負担割合が分からないので給付区分が決まりません。\r\n") << Utf8Out();
}

// The form by the chart's insurance category: a labour-accident chart, an
// automobile chart and a health-insurance chart in turn.
TEST_F(ReceiptBuild, TemplateFollowsTheCategory) {
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "rosai.tmp"));
  Read("b2");
  SetLine(HeaderLine::SecondPayer, "81137010");  // a labour-accident payer
  EXPECT_EQ(BuildRead(), -1);
  EXPECT_EQ(out, "rosai.tmp がありません。");

  // The forms of both categories ask how the treatment began and ended
  // (both answered OK with their first button), the labour-accident one its
  // claim count, the automobile one its four fees (none).
  ScopedModals modals;
  ScopedOneLineAnswers answers({"1"});
  auto answerBoth = [&]() {
    for (int id : {32623, 32624}) {
      modals.OnDialog(id, [id](TDialog& d) {
        DialogDriver dd(d);
        dd.SetCheck(id == 32623 ? 104 : 101, true);
        dd.Press(IDOK);
        return IDOK;
      });
    }
  };
  answerBoth();
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "rosai.tmp", File("recept.tmp")));
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jibai.tmp", File("recept.tmp")));
  Read("b2");
  SetLine(HeaderLine::SecondPayer, "81137010");
  EXPECT_GE(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(s.Form.RosaiReceipt, 1);
  EXPECT_EQ(std::string(engine.TemplatePath), dir_.folder() + "rosai.tmp");

  answerBoth();
  answers.Answer({"", "", "", ""});
  Read("b2");
  SetLine(HeaderLine::InsurerNumber, "");
  SetLine(HeaderLine::SpareFlags, "a");
  EXPECT_GE(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(s.Form.JibaiReceipt, 1);
  EXPECT_EQ(std::string(engine.TemplatePath), dir_.folder() + "jibai.tmp");

  EXPECT_EQ(Build("b2"), 0);
  EXPECT_EQ(s.Form.RosaiReceipt, 0);
  EXPECT_EQ(s.Form.JibaiReceipt, 0);
  EXPECT_EQ(std::string(engine.TemplatePath), dir_.folder() + "recept.tmp");
  EXPECT_EQ(s.Totals.TotalPoints, 1264);
}

// j1: day 3 public expense throughout, day 11 a public part and a part of
// its own. The part is built on pkouhi.tmp; then the engine holds the whole
// month again, its remarks and the receipt's fields back.
TEST_F(ReceiptBuild, PublicExpensePartPutsTheWholeMonthBack) {
  Read("j1");
  const std::string stored(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize));
  EXPECT_EQ(BuildRead(), 0) << Utf8Out();
  EXPECT_EQ(s.Totals.TotalPoints, 436);      // the whole month, not its part
  EXPECT_EQ(s.Totals.PublicPartPoints, 416);
  // What the part's two visits were charged: "#l624" each, 620 each at the
  // counter.
  EXPECT_EQ(s.Class.PatientBurden, 1240);
  EXPECT_EQ(s.Days.RealDays, 2);
  EXPECT_EQ(s.Sections[SectionKind::Oral][kSectionTotals].UnitPoints, 76);
  EXPECT_NE(s.PublicPart, 0);
  EXPECT_EQ(std::string(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize)), stored);
  EXPECT_EQ(std::string(engine.TemplatePath), dir_.folder() + "recept.tmp");
  const PageSheet& page = engine.Page();
  ASSERT_EQ(page.FieldCount, static_cast<int>(page.TemplateFields.size()));
  EXPECT_EQ(page.FieldTable[0].FieldCode, 'y');  // recept.tmp's first field, not pkouhi.tmp's
  EXPECT_EQ(s.RemarkText.Count, 8);  // the receipt's own: the three oral groups, each with its empty line
}

// A month public expense throughout has no part of its own: the receipt
// prints the burden, the points and the days in the public row.
TEST_F(ReceiptBuild, MonthPublicThroughoutPrintsItsBurdenItself) {
  Read("j1");
  const std::string stored(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize));
  SetRecordText(stored.substr(0, stored.find("!11")) + "\x1A");
  EXPECT_EQ(BuildRead(), 0) << Utf8Out();
  // JR 75 + JRP 52 + 28 + 11 + 42 = 208 points; the burden of "(3)": 624
  // yen stored ("#l624"), 620 taken at the counter, in the public row (the
  // burden drawn last, once the money is worked out).
  EXPECT_EQ(s.Totals.TotalPoints, 208);
  EXPECT_EQ(s.Totals.PublicPartPoints, 208);
  EXPECT_EQ(s.Class.PatientBurden, 620);
  const std::vector<Placed> totals = ItemsBetween(3100, 3300);
  EXPECT_EQ(totals,
            (std::vector<Placed>{{620, 3150, 22, "  208"}, {620, 3210, 20, "  208"}, {1560, 3210, 20, "  620"}}));
  std::vector<Placed> days;
  for (const Placed& p : Items())
    if (p.x == 2230) days.push_back(p);
  EXPECT_EQ(days, (std::vector<Placed>{{2230, 1050, 22, " 1"}, {2230, 1140, 22, " 1"}}));
}

TEST_F(ReceiptBuild, MissingPublicFormStopsThePartAndPutsTheMonthBack) {
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "pkouhi.tmp"));
  ScopedModals modals;
  modals.ExpectBox(dir_.folder() + "pkouhi.tmp が開けません。");
  EXPECT_EQ(Build("j1"), -1);
  EXPECT_EQ(out, "pkouhi.tmp がないので公費の部分を作れません。");
  EXPECT_EQ(s.Totals.TotalPoints, 436);
  EXPECT_EQ(std::string(engine.TemplatePath), dir_.folder() + "recept.tmp");
}

// The public form is read once while the receipt's form stays; reading the
// form again reads it again.
TEST_F(ReceiptBuild, TheFormReadAgainReadsThePublicFormAgain) {
  EXPECT_EQ(Build("j1"), 0) << Utf8Out();
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "pkouhi.tmp"));
  ASSERT_EQ(engine.LoadTemplate(), TemplateLoad::kLoaded);
  ScopedModals modals;
  modals.ExpectBox(dir_.folder() + "pkouhi.tmp が開けません。");
  EXPECT_EQ(Build("j1"), -1);
  EXPECT_EQ(out, "pkouhi.tmp がないので公費の部分を作れません。");
}

// The points of a first visit and a revisit written under another fee
// table are worked out again in the receipt's copy of the record.
TEST_F(ReceiptBuild, ConsultationPointsAreWorkedOutAgainInTheWorkingCopy) {
  Read("b4");
  SetRecordText(
      "?0000000026 12!4 10 0 #p1*5;5:11#f4:300#b0:42?00000000"
      "!11 10 0 #p2*5;5:11#r5:100:9#b0:42?00000000"
      "!12 10 0 #r02g:75?00000000\x1A");
  EXPECT_EQ(BuildRead(), 0) << Utf8Out();
  // JF 291 + JFJ 75; JR 75 + JRB 38; a child's JREP 135 and JRGK 6.
  EXPECT_EQ(std::string(s.Chart.recordText, strnlen(s.Chart.recordText, kRecordTextSize)),
            "?0000000026 12!4 10 0 #p1*5;5:11#f4:366#b0:42?00000000"
            "!11 10 0 #p2*5;5:11#r5:113#b0:42?00000000"
            "!12 10 0 #r02g:75:6:135?00000000\x1A");
}

// A disease name's "*" marks drop out and its "+" closes up before the
// receipt prints it: the marked names print as the plain ones do, and a
// name without marks is left as it was.
TEST_F(ReceiptBuild, DiseaseMarksDropOutOfThePrintedNames) {
  ASSERT_EQ(Build("a3"), 0) << Utf8Out();
  const std::vector<Placed> plain = Items();
  std::string stored = File("a/a3");
  const std::string name = "慢性胃炎  ";
  const size_t at = stored.find(name);
  ASSERT_NE(at, std::string::npos);
  for (const std::string marked : {"慢性+胃炎 ", "慢性胃炎* ", "+慢性胃炎*"}) {
    std::string changed = stored;
    changed.replace(at, name.size(), marked);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a/a3", changed));
    ASSERT_EQ(Build("a3"), 0) << Utf8Out();
    EXPECT_EQ(Items(), plain) << sjis::ToUtf8(marked);
  }
}

}  // namespace
