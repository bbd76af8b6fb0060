// The labour-accident claim over the demo clinic's month and over small
// charts made for one behaviour each: the groups by labour office and claim
// count, the records of a patient, the detail lines with their merges, the
// yen the file claims against the receipts' and the two printed forms.
#include "eclaim/labour_claim.h"

#include "core/chart_header.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/labour_dialogs.h"
#include "resources/labour_dialog_ids.h"
#include "tests/common/one_line_answers.h"
#include "tests/eclaim/claim_test_support.h"

#include <map>
#include <vector>

namespace {

using namespace labour_dialogs;

class LabourClaimTest : public ClaimTest {
protected:
  // The two questions of a labour receipt.
  static void AnswerDialogs(ScopedModals& modals, int startButton, int outcomeButton, const std::string& course) {
    modals.OnDialog(kStartDialogId, [startButton](TDialog& d) {
      DialogDriver dd(d);
      dd.SetCheck(startButton, true);
      dd.Press(IDOK);
      return IDOK;
    });
    modals.OnDialog(kOutcomeDialogId, [outcomeButton, course](TDialog& d) {
      DialogDriver dd(d);
      dd.SetCheck(outcomeButton, true);
      dd.SetText(kProgressEdit, course);
      dd.Press(IDOK);
      return IDOK;
    });
  }

  // The lines of a claim file, without their line ends.
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(file.substr(start, end - start));
    return lines;
  }
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) return fields;
      start = comma + 1;
    }
  }

  // A labour chart of e1's registration under another name, labour
  // insurance number and visits (the record lines and pointers of e1).
  void WriteLabourChart(const std::string& name, const std::string& labourNumber) {
    std::string chart = Read("e/e1");
    ASSERT_FALSE(chart.empty());
    chart.replace(chart.find("e\\e1"), 4, "e\\" + name);
    chart.replace(chart.find("13101234567001"), 14, labourNumber);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "e/" + name, chart));
  }

  RecordingReceiptPrinter printer_;
};

std::string Utf8(const std::string& text) { return sjis::ToUtf8(text); }

// The demo month: e1 (office 01, first claim), e3 (office 01, a later
// claim), e2 (office 20, first claim). The file is the one worked out by
// hand for the end-to-end script; each group's yen is the total its
// receipt prints; the forms place the groups' texts.
TEST_F(LabourClaimTest, DemoMonthGroupsRecordsAndForms) {
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvr.err", "an earlier failed claim"));
  {
    ScopedModals modals;
    ScopedOneLineAnswers answers({"1", "2", "1",                         // the claim counts of e1, e3, e2
                                  "包帯交換 2回", "右手", "右手", "右手",  // e1: guidance, body parts
                                  "包帯交換 1回", "左膝", "左膝", "左膝",  // e2
                                  "包帯交換 2回", "左手"});              // e3
    modals.ExpectBox("連続ですか。", IDYES);
    AnswerDialogs(modals, kFirstVisitButton, kOngoingButton, "創部の経過良好、腫脹軽減。");
    modals.ExpectBox("e\\e1");
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "治癒。");
    modals.ExpectBox("e\\e2");
    AnswerDialogs(modals, kContinuingButton, kOngoingButton, "疼痛軽減。");
    modals.ExpectBox("e\\e3")
        .ExpectBox("jcsvr ファイル作成しました。フロッピー作成してください。")
        .ExpectBox("請求書プリントしますか？", IDOK)
        .ExpectBox("請求書 1/3 プリントします。", IDOK)
        .ExpectBox("請求書 2/3 プリントします。", IDOK)
        .ExpectBox("請求書 3/3 プリントします。", IDOK)
        .ExpectBox("送付書プリントしますか？", IDOK);
    ClaimWindow window(host_, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    run.SetPrinter(&printer_);
    EXPECT_EQ(run.Run(kClaimRosai, 1), 0);
  }
  std::ifstream in(std::string(MOK_FIXTURES) + "/../e2e/expected/jcsvr_demo_month.uke", std::ios::binary);
  std::ostringstream want;
  want << in.rdbuf();
  EXPECT_EQ(FirstDifference(Read("jcsvr.uke"), want.str()), "");
  EXPECT_FALSE(Exists("jcsvr.err")) << "a claim that ended well leaves no error copy";

  // Every detail line has its 43 fields, or 44 with an amount in yen.
  std::map<std::string, int> groupYen;
  std::string chart;
  for (const std::string& line : Lines(Read("jcsvr.uke"))) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "SI" || f[0] == "IY") {
      EXPECT_TRUE(f.size() == 43 || (f.size() == 44 && !f[6].empty())) << Utf8(line);
    }
    if (f[0] == "RE") chart = f[18];
    if (f[0] == "RR") groupYen[chart] = std::atoi(f[9].c_str());
  }

  // The receipts of the same answers print those amounts.
  struct Receipt {
    const char* chart;
    int start, outcome;
    std::initializer_list<std::string> answers;
  } receipts[] = {{"e\\e1", kFirstVisitButton, kOngoingButton, {"1", "包帯交換 2回"}},
                  {"e\\e2", kFirstVisitButton, kCuredButton, {"1", "包帯交換 1回"}},
                  {"e\\e3", kContinuingButton, kOngoingButton, {"2", "包帯交換 2回"}}};
  for (const Receipt& r : receipts) {
    ReceiptEngine engine(host_);
    engine.SetClaimMonth(2026, 12);
    ScopedModals modals;
    ScopedOneLineAnswers answers(r.answers);
    AnswerDialogs(modals, r.start, r.outcome, "");
    ASSERT_TRUE(engine.ReadChart(r.chart, true));
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << Utf8(out);
    EXPECT_EQ(engine.State().Totals.LabourAmount, groupYen[r.chart]) << r.chart;
  }
  EXPECT_EQ(groupYen["e\\e1"], 13914);

  // Three claim forms and the cover sheet.
  const auto& jobs = printer_.Jobs();
  ASSERT_EQ(jobs.size(), 4u);
  auto texts = [&](size_t job) {
    std::vector<std::string> all;
    for (const DrawnItem& item : jobs[job].texts) all.push_back(item.text);
    return all;
  };
  auto has = [&](size_t job, const std::string& text) {
    const std::vector<std::string> all = texts(job);
    return std::find(all.begin(), all.end(), text) != all.end();
  };
  EXPECT_EQ(jobs[0].title, "労災請求書");
  for (const char* text : {"08", "12", "1312345", "東京", "杉並", "001", "  1", "0", "小林　健二", "   Y13914"})
    EXPECT_TRUE(has(0, text)) << Utf8(text);
  for (const char* text : {"東京", "中野", "002", "   Y16290"}) EXPECT_TRUE(has(1, text)) << Utf8(text);
  // The later claims: the bureau of the form's first line, "初回外".
  for (const char* text : {"東京", "初回外", "003", "    Y8688", "井上　美咲"}) EXPECT_TRUE(has(2, text)) << Utf8(text);
  EXPECT_EQ(jobs[3].title, "労災送付書");
  for (const char* text : {"管理番号 #001", "         #002", "         #003", "  13914", "  16290", "   8688",
                           "  38892", "  3", " 8", "12", " 9", " 1", " 6"})
    EXPECT_TRUE(has(3, text)) << Utf8(text);
}

// A field of the cover sheet numbered beyond the rows, whatever its code
// (2147483647 would overflow the row it names; the date fields name none),
// is refused with the form's file and line; the sheet prints the rest.
TEST_F(LabourClaimTest, CoverSheetRefusesAFieldNumberBeyondItsRowsForEveryCode) {
  const std::string form = Read("rsohu.tmp");
  ASSERT_FALSE(form.empty());
  const int lines = static_cast<int>(std::count(form.begin(), form.end(), '\n'));
  for (const char* code : {"a", "b", "c", "d", "e", "f", "g", "m", "x"}) {
    for (const char* number : {"2147483647", "-2147483648", "30"}) {
      SCOPED_TRACE(std::string(code) + number);
      ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "rsohu.tmp",
                                     form + code + number + " 0 650 2200 2400 2600 0\r\n"));
      ReceiptEngine engine(host_);
      ClaimWriter writer(engine);
      LabourClaim claim(engine, writer, &printer_);
      RosaiSummaryRow& row = claim.RosaiSummaryRows[1];
      row.group = 1;
      std::snprintf(row.bureau, sizeof row.bureau, "%s", "東京");
      std::snprintf(row.office, sizeof row.office, "%s", "杉並");
      row.count = 2;
      row.yen = 13914;
      const size_t jobs = printer_.Jobs().size();
      {
        ScopedModals modals;
        modals.ExpectBox("tmp ファイルに異常があります。\n" + dir_.folder() + "rsohu.tmp の " +
                         std::to_string(lines + 1) + " 行目の番号が範囲外です。");
        claim.PrintRosaiCoverSheet();
      }
      ASSERT_EQ(printer_.Jobs().size(), jobs + 1);
      std::vector<std::string> texts;
      for (const DrawnItem& item : printer_.Jobs().back().texts) texts.push_back(item.text);
      EXPECT_NE(std::find(texts.begin(), texts.end(), "管理番号 #001"), texts.end());
      EXPECT_NE(std::find(texts.begin(), texts.end(), "  13914"), texts.end());
    }
  }
}

// With the own prefecture 13 the groups are: the own prefecture's first
// claims by office (x1 office 10, x2 office 20), then the other
// prefectures' first claims in list order (x5 of 14, x4 of 27), then every
// later claim (x3, a third claim of 27) in one group. The kana and the name
// are written as the payer reads them whatever the chart holds.
TEST_F(LabourClaimTest, GroupsByPrefectureOfficeAndClaimCount) {
  (void)files::DeleteFile(dir_.folder() + "e/e2");
  (void)files::DeleteFile(dir_.folder() + "e/e3");
  WriteLabourChart("x1", "13110123456001");
  WriteLabourChart("x2", "13120123456001");
  WriteLabourChart("x3", "27105123456001");
  WriteLabourChart("x4", "27130123456001");
  WriteLabourChart("x5", "14101123456001");
  (void)files::DeleteFile(dir_.folder() + "e/e1");
  {
    // x1's name with a half-width blank and a kana with small letters and
    // ASCII hyphens.
    std::string x1 = Read("e/x1");
    x1.replace(x1.find("小林　健二"), std::string("小林　健二").size(), "小林 健二");
    x1.replace(x1.find("ｺﾊﾞﾔｼ ｹﾝｼﾞ"), std::string("ｺﾊﾞﾔｼ ｹﾝｼﾞ").size(), "ｺ-ﾋ- ｼｮｳｲﾁ");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "e/x1", x1));
  }
  {
    ScopedModals modals;
    // Listed by the labour number: x1, x2, x5, x3, x4.
    // The claim counts in list order, then for each receipt its guidance
    // text and the body parts of its three treatments (left empty).
    ScopedOneLineAnswers answers({"1", "1", "1", "3", "1", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                  "", "", "", "", "", ""});
    modals.ExpectBox("連続ですか。", IDYES);
    for (const char* chart : {"e\\x1", "e\\x2", "e\\x5", "e\\x4", "e\\x3"}) {
      AnswerDialogs(modals, kFirstVisitButton, kOngoingButton, "");
      modals.ExpectBox(chart);
    }
    modals.ExpectBox("jcsvr ファイル作成しました。").ExpectBox("請求書プリントしますか？", IDCANCEL);
    ClaimWindow window(host_, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimRosai, 1), 0);
  }
  std::vector<std::string> order;
  for (const std::string& line : Lines(Read("jcsvr.uke"))) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "IR") order.push_back("IR " + f[5] + " " + f[7]);
    if (f[0] == "RE") order.push_back(f[18]);
    if (f[0] == "GO") order.push_back("GO " + f[1]);
    if (f[0] == "RE" && f[18] == "e\\x1") {
      EXPECT_EQ(f[4], "ｺｳﾋｳ ｼﾖｳｲﾁ");
      EXPECT_EQ(f[5], "小林　健二");
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IR 001 1", "e\\x1", "GO 1", "IR 002 1", "e\\x2", "GO 1",
                                             "IR 003 1", "e\\x5", "GO 1", "IR 004 1", "e\\x4", "GO 1",
                                             "IR 005 2", "e\\x3", "GO 1"}));
}

// The detail lines: a quantity in thousandths with three decimals, a line
// with an amount in yen one field longer, a group's points and count on its
// last line only, and no section field on a line that continues one.
TEST_F(LabourClaimTest, DetailLinesFormatsAndMerges) {
  ReceiptEngine engine(host_);
  ClaimWriter writer(engine);
  LabourClaim claim(engine, writer, nullptr);
  struct Case {
    long quantity;
    const char* field;
  } quantities[] = {{1500, "1.500"}, {1050, "1.050"}, {2000, "2"}, {0, ""}};
  for (const Case& c : quantities) {
    claim.ClaimLineTable.clear();
    claim.AppendRosaiDetail("IY", 21, 620000001, c.quantity, 30, 5, 0, kRosaiNewLine);
    EXPECT_EQ(Fields(claim.ClaimLineTable[0])[3], c.field) << c.quantity;
  }
  claim.ClaimLineTable.clear();
  claim.AppendRosaiDetail("SI", 11, 101110010, 0, 0, 2, 3850, kRosaiNewLine);
  claim.AppendRosaiDetail("SI", 11, 111000570, 0, 85, 2, 0, kRosaiContinues);
  for (int i = 0; i < 3; ++i)
    claim.AppendRosaiDetail("IY", 21, 620000001 + i, 1000, 30, 5, 0, i == 0 ? kRosaiNewLine : kRosaiClosesGroup);
  const std::vector<std::vector<std::string>> want = {
      {"SI", "11", "101110010", "", "", "2", "3850"},
      {"SI", "", "111000570", "", "85", "2"},
      {"IY", "21", "620000001", "1", "", ""},
      {"IY", "", "620000002", "1", "", ""},
      {"IY", "", "620000003", "1", "30", "5"},
  };
  ASSERT_EQ(claim.ClaimLineTable.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const std::vector<std::string> f = Fields(claim.ClaimLineTable[i]);
    EXPECT_EQ(f.size(), i == 0 ? 44u : 43u) << i;
    EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + static_cast<long>(want[i].size())), want[i]) << i;
  }
}

// An examination word the table lacks: the note goes into the file and the
// claim is kept only as "jcsvr.err", told, never under the name a payer
// takes; the forms are not offered for it.
TEST_F(LabourClaimTest, MissingItemKeepsTheClaimAsItsErrorCopy) {
  (void)files::DeleteFile(dir_.folder() + "e/e1");
  (void)files::DeleteFile(dir_.folder() + "e/e3");
  std::string e2 = Read("e/e2");
  e2.replace(e2.find("crp "), 4, "zzz ");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "e/e2", e2));
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvr.uke", "an earlier claim"));
  {
    ScopedModals modals;
    ScopedOneLineAnswers answers({"1", "", "", "", ""});
    modals.ExpectBox("連続ですか。", IDYES);
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    modals.ExpectBox("zzz はありません。")
        .ExpectBox("e2 山本　大輔 sum=675 jsum=515")
        .ExpectBox("e\\e2")
        .ExpectBox("エラーがありました。jcsvr ファイルは作りません。");
    ClaimWindow window(host_, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimRosai, 1), 0);
    EXPECT_EQ(run.Writer().ClaimErrorCount, 1);
  }
  EXPECT_FALSE(Exists("jcsvr.uke"));
  EXPECT_NE(Read("jcsvr.err").find("検査 はありません。\r\n"), std::string::npos);
  EXPECT_NE(Read("jcsvr.err").find("GO,1,"), std::string::npos);
}

// One chart by name: its group is ended with its totals record like every
// other, so the file reads whole.
TEST_F(LabourClaimTest, OneChartRunEndsItsGroup) {
  {
    ScopedModals modals;
    ScopedOneLineAnswers answers({"e3", "2", "", ""});
    modals.ExpectBox("連続ですか。", IDNO);
    AnswerDialogs(modals, kContinuingButton, kOngoingButton, "疼痛軽減。");
    modals.ExpectBox("e\\e3").ExpectBox("jcsvr ファイル作成しました。");
    ClaimWindow window(host_, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimRosai, 1), 0);
  }
  const std::vector<std::string> lines = Lines(Read("jcsvr.uke"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front().substr(0, 3), "IR,");
  EXPECT_EQ(Fields(lines.front())[7], "2");
  EXPECT_EQ(lines.back(), "GO,1,8688,99");
}

// Five items of the chemistry bundle "m": each line carries the running
// sum, the group's points and count move to its last line, which takes the
// bundle's price for five items from the bundle table (93); the category's
// judgement fee comes once, before them.
TEST_F(LabourClaimTest, ExaminationBundleTakesItsPriceForTheNumberOfItems) {
  (void)files::DeleteFile(dir_.folder() + "e/e1");
  (void)files::DeleteFile(dir_.folder() + "e/e3");
  std::string e2 = Read("e/e2");
  e2.replace(e2.find("crp 末梢血液一般検査"), std::string("crp 末梢血液一般検査").size(), "alp alt ast bun ld");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "e/e2", e2));
  {
    ScopedModals modals;
    ScopedOneLineAnswers answers({"1", "", "", "", ""});
    modals.ExpectBox("連続ですか。", IDYES);
    AnswerDialogs(modals, kFirstVisitButton, kCuredButton, "");
    // The receipt keeps the group's stored points (37); the claim prices
    // the bundle: 675 - 125 - 21 - 144 - 16 + 144 + 93.
    modals.ExpectBox("sum=675 jsum=606").ExpectBox("e\\e2").ExpectBox("jcsvr ファイル作成しました。");
    modals.ExpectBox("請求書プリントしますか？", IDCANCEL);
    ClaimWindow window(host_, claim_);
    ElectronicClaimRun run(window.engine, window.printing);
    EXPECT_EQ(run.Run(kClaimRosai, 1), 0);
  }
  std::vector<std::vector<std::string>> examinations;
  for (const std::string& line : Lines(Read("jcsvr.uke"))) {
    const std::vector<std::string> f = Fields(line);
    if (f[0] == "SI" && f[2].compare(0, 2, "16") == 0) examinations.push_back({f[1], f[2], f[4], f[5]});
  }
  EXPECT_EQ(examinations, (std::vector<std::vector<std::string>>{{"60", "160061910", "144", "1"},
                                                                 {"60", "160020010", "", ""},
                                                                 {"", "160022610", "", ""},
                                                                 {"", "160022510", "", ""},
                                                                 {"", "160019010", "", ""},
                                                                 {"", "160019510", "93", "1"},
                                                                 {"60", "160095710", "40", "1"}}));
}

}  // namespace
