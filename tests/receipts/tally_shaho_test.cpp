// The employees' insurance tally of the tally window on a copy of the demo
// clinic: the book's lines and the claim list against sums worked out by
// hand, the public-expense rows and their limits, the claim sheets' and the
// welfare claim forms' placed texts, and the welfare claim printing only
// once for one tally.
#include "platform/files.h"
#include "receipts/runs/receipt_print.h"
#include "resources/tally_window_ids.h"
#include "tests/receipts/tally_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tally_window;

namespace {

// One receipt as a tally line of the file.
struct Receipt {
  const char* chart;
  const char* name;
  int category;
  int insurer;
  int benefit;
  int days;
  int points;
  const char* payer = "";
  const char* recipient = "";
  int publicPoints = 0;
  const char* payer2 = "";
  const char* recipient2 = "";
};

std::string TallyLines(const std::vector<Receipt>& receipts) {
  std::string text;
  for (const Receipt& r : receipts) {
    TallyRow row;
    EXPECT_TRUE(sjis::CopyBounded(row.chartNumber, sizeof row.chartNumber, r.chart));
    EXPECT_TRUE(sjis::CopyBounded(row.patientName, sizeof row.patientName, r.name));
    row.categoryDigit = static_cast<signed char>(r.category);
    EXPECT_TRUE(sjis::CopyBounded(row.insurerName, sizeof row.insurerName, "保険者"));
    row.insurerNumber = r.insurer;
    row.benefitDigit = r.benefit;
    row.treatmentYearMonth = 2612;
    row.realDays = r.days;
    row.points = r.points;
    EXPECT_TRUE(sjis::CopyBounded(row.firstPayer, sizeof row.firstPayer, r.payer));
    EXPECT_TRUE(sjis::CopyBounded(row.firstRecipient, sizeof row.firstRecipient, r.recipient));
    row.publicPoints = r.publicPoints;
    EXPECT_TRUE(sjis::CopyBounded(row.secondPayer, sizeof row.secondPayer, r.payer2));
    EXPECT_TRUE(sjis::CopyBounded(row.secondRecipient, sizeof row.secondRecipient, r.recipient2));
    const std::string line = FormatTallyLine(row);
    EXPECT_EQ(line.size(), 99u) << r.chart;
    text += line + "\r\n";
  }
  return text;
}

// A page as it was rendered: its lines, and the texts placed through each
// template field ("f62" -> text), found by the field's first position.
struct Page {
  std::vector<std::string> lines;
  std::map<std::string, std::string> fields;
};

class ShahoWindow : public SkWindowCl {
public:
  using SkWindowCl::SkWindowCl;
  std::vector<Page> pages;

  void RenderPage(int width, int height) override {
    Page page;
    for (int i = 0; i < ItemCount; ++i) {
      const PageItem& item = Items[i];
      if (!item.text) continue;
      page.lines.push_back(item.text.get());
      for (int f = 0; f < FieldCount; ++f) {
        const FieldDescriptor& d = TemplateFields[static_cast<size_t>(f)];
        if (d.FieldX != item.x || d.FieldY != item.y) continue;
        page.fields[std::string(1, static_cast<char>(d.FieldCode)) + std::to_string(d.FieldNumber)] = item.text.get();
        break;
      }
    }
    pages.push_back(page);
    SkWindowCl::RenderPage(width, height);
  }
};

// The lines of every page rendered, footers left out, as one list.
std::vector<std::string> AllLines(const std::vector<Page>& pages) {
  std::vector<std::string> all;
  for (const Page& p : pages)
    for (const std::string& line : p.lines)
      if (line.find("月分     ") == std::string::npos) all.push_back(line);
  return all;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ShahoTally : public DemoClinicTally<ShahoWindow> {
protected:
  // The window on the claim month December 2026 over the tally file text.
  void OpenOn(const std::string& tally, const std::vector<std::string>& boxes = {}) {
    WriteBytes(In("zsyukei"), tally);
    ASSERT_TRUE(MakeWindow());
    AnswerDecember(modals);
    client->AskClaimMonth();
    client->FormPrinter = &recorder;
    for (const std::string& box : boxes) modals.ExpectBox(box);
  }

  // The 社保 tally command with its pages neither asked nor printed.
  void TallyQuietly() {
    client->QuietPages = 1;
    frame->SendMessage(WM_COMMAND, CM_TALLY_SHAHO);
    client->QuietPages = 0;
  }

  void Answer(int button, int times = 1) {
    for (int i = 0; i < times; ++i)
      modals.OnDialog(claim_window::kContinueDialogId, [button](TDialog& d) {
        DialogDriver(d).Press(button);
        return button == IDOK || button == IDCANCEL ? button : 0;
      });
  }

  RecordingReceiptPrinter recorder;
};

// ---- the tally book and the claim list

// The demo month as the monthly run wrote it: the receipts of the 協会けんぽ
// insurer in their classes, the livelihood-protection receipts in the
// programme row 12, and the sums of the claim list worked out by hand.
TEST_F(ShahoTally, DemoMonthBookAndClaimList) {
  OpenOn(DemoMonthTally());
  TallyQuietly();
  EXPECT_EQ(client->ShahoTallied, 1);
  const std::vector<std::string> lines = AllLines(client->pages);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "                              2026 年 12 月分　社保");
  // A class with one receipt: its title and the receipt, no subtotal.
  auto at = std::find(lines.begin(), lines.end(), "高齢協会");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "          a3      佐々木　勝                 1        208           0          ");
  EXPECT_EQ(at[2], " ");
  // Two receipts: a blank line and the subtotal.
  at = std::find(lines.begin(), lines.end(), "本人協会");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "          a1      高橋　健一                 2        951           0          ");
  EXPECT_EQ(at[2], "          a2      中村　翔太                 2        906           0          ");
  EXPECT_EQ(at[3], " ");
  EXPECT_EQ(at[4], "          小計                    2          4       1857           0          ");
  // b4 has a welfare payer (programme 88, none of the insurer range's
  // fixed programmes): listed in its class, in no programme row.
  at = std::find(lines.begin(), lines.end(), "六歳公費");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "          b4      高橋　蓮                   2        595           0          ");
  // Livelihood protection alone, under the programme's number (its title
  // line in bunrui.f is empty).
  at = std::find(lines.begin(), lines.end(), "     (12)");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "          d1      田中　正男                 1       1043           0          ");
  EXPECT_EQ(at[2], "          d2      伊藤　昭                   1        234           0          ");
  EXPECT_EQ(at[4], "          小計                    2                  1277           0          ")
      << "no days in the public-expense rows";
  EXPECT_FALSE(HasLine(lines, "老人本人")) << "a class without receipts shows no title";
  for (const char* chart : {"k1", "j1", "h1", "c1", "c2"})
    for (const std::string& line : lines)
      EXPECT_NE(line.substr(0, 14), std::string("          ") + chart + "  ") << "national and late-elderly receipts are not the employees'";

  // The claim list: every class row of 2 to 62, zeros included; 63 to 87
  // only with receipts; the totals by hand: 62 = 3 + 27 (2) + 39 + 50 + 51
  // (b3's package fee, 410).
  EXPECT_TRUE(HasLine(lines, "                    社保診療報酬請求書"));
  EXPECT_TRUE(HasLine(lines, "高齢公費                          0          0          0           0          "));
  EXPECT_TRUE(HasLine(lines, "高齢小計                          1          1        208           0          "));
  EXPECT_TRUE(HasLine(lines, "本人小計                          2          4       1857           0          "));
  EXPECT_TRUE(HasLine(lines, "六歳小計                          1          1        410           0          "))
      << "class 50 is not part of the group's insurer subtotal";
  EXPECT_TRUE(HasLine(lines, "合計                              6                  4334           0          "));
  EXPECT_TRUE(HasLine(lines, "     (12)                         2                  1277           0          "));
  EXPECT_TRUE(HasLine(lines, "                                  2                  1277           0          "))
      << "row 88, the public-expense total";
  EXPECT_TRUE(HasLine(lines, "                                  8                  5611           0          "))
      << "row 89, the grand total";
  EXPECT_EQ(client->ShahoRows[89].count, 8);
  EXPECT_EQ(client->ShahoRows[89].points, 5611);

  // The welfare list: b4 of a 協会けんぽ insurer with benefit 8, under its
  // payer key (no insurer of that number: the key itself).
  EXPECT_TRUE(HasLine(lines, "        13001  福祉医療費請求書 2 割"));
  EXPECT_TRUE(HasLine(lines, "     高橋　蓮        88130018   7654320     12      2       595         0"));
  EXPECT_EQ(client->WelfareLists[1].entries.size(), 1u);
  EXPECT_EQ(client->CountProgrammeRange(80, 89), 1);
  EXPECT_TRUE(recorder.Jobs().empty());
}

// The public-expense rows: fixed programmes, free rows taken in order, a
// full range told once and its programme left out; receipts of a "#" chart
// counted apart in their class; a "小計" title lists nothing.
TEST_F(ShahoTally, PublicExpenseRowsAndTheirLimits) {
  const std::vector<Receipt> receipts = {
      // class 2 (高齢公費): programme 10 fixed in row 71, programme 21 in none
      {"p1", "公費一", 1, 6130012, 9, 2, 500, "10130011", "1111111", 100},
      {"p2", "公費二", 1, 6130012, 9, 1, 300, "21130011", "1111112", 50},
      // class 63 (老人本人 with a second payer): by its second payer, 80 -> row 73
      {"p3", "老人一", 6, 6130012, 9, 3, 700, "27130011", "1111113", 70, "80130011", "2222221"},
      // two public payers without insurer: 10 fixed, then 15 to 18 free; 19 left out
      {"q1", "二種一", 3, 0, 7, 1, 110, "10130011", "1", 11, "21130011", "2"},
      {"q2", "二種二", 3, 0, 7, 1, 120, "15130011", "1", 12, "21130011", "2"},
      {"q3", "二種三", 3, 0, 7, 1, 130, "16130011", "1", 13, "21130011", "2"},
      {"q4", "二種四", 3, 0, 7, 1, 140, "17130011", "1", 14, "21130011", "2"},
      {"q5", "二種五", 3, 0, 7, 1, 150, "18130011", "1", 15, "21130011", "2"},
      {"q6", "二種六", 3, 0, 7, 1, 160, "19130011", "1", 16, "21130011", "2"},
      {"q7", "二種七", 3, 0, 7, 1, 170, "15130011", "1", 17, "21130011", "2"},
      // one public payer alone: 11 fixed in row 83
      {"s1", "単独一", 3, 0, 7, 2, 210, "11130011", "1", 21},
      // two receipts of class 27, one of them a new "#" chart
      {"#h1", "新患者", 3, 1130012, 7, 2, 400, "", "", 0},
      {"h2", "旧患者", 3, 1130012, 7, 1, 100, "", "", 0},
  };
  OpenOn(TallyLines(receipts), {"公費の欄が足りないため、次の公費は集計されません。 q6(19130011)"});
  TallyQuietly();
  const TallyTotals* rows = client->ShahoRows;
  struct Case {
    int row, programme, count, days;
    long points, publicPoints;
    const char* why;
  };
  const Case cases[] = {
      {2, 0, 2, 3, 800, 150, "both class-2 receipts count in their class"},
      {71, 10, 1, 0, 500, 100, "programme 10 in its fixed row"},
      {73, 80, 1, 0, 700, 70, "class 63 by its second payer"},
      {76, 12, 0, 0, 0, 0, "fixed 12 of the two-payer range: a first payer 12 is livelihood protection"},
      {77, 10, 1, 0, 110, 11, "fixed 10 of the two-payer range"},
      {78, 15, 2, 0, 290, 29, "first free row: 15, twice"},
      {79, 16, 1, 0, 130, 13, "second free row"},
      {81, 18, 1, 0, 150, 15, "last free row"},
      {83, 11, 1, 0, 210, 21, "one payer alone, fixed 11"},
      {85, 0, 0, 0, 0, 0, "no free row taken in the single range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(rows[c.row].programme, c.programme);
    EXPECT_EQ(rows[c.row].count, c.count);
    EXPECT_EQ(rows[c.row].days, c.days) << "public-expense rows count no days";
    EXPECT_EQ(rows[c.row].points, c.points);
    EXPECT_EQ(rows[c.row].publicPoints, c.publicPoints);
  }
  int counted = 0;
  for (int i = 70; i < 88; ++i) counted += rows[i].count;
  EXPECT_EQ(counted, 9) << "programme 21 of class 2 and programme 19 counted nowhere";
  EXPECT_EQ(rows[88].count, 9);

  const std::vector<std::string> lines = AllLines(client->pages);
  EXPECT_TRUE(HasLine(lines, "         #h1      新患者                     2        400           0          "));
  EXPECT_TRUE(HasLine(lines, "          #              (   1)                   (   400)    (     0)  (     0)"));
  EXPECT_TRUE(HasLine(lines, "     (15)")) << "a free row without a title in bunrui.f";

  // A class whose title holds 小計 lists nothing, even with receipts.
  delete frame;
  frame = nullptr;
  std::string bunrui = FileBytes(In("bunrui.f"));
  const size_t at = bunrui.find("本人協会");
  ASSERT_NE(at, std::string::npos);
  bunrui.replace(at, std::strlen("本人協会"), "本人小計");
  WriteBytes(In("bunrui.f"), bunrui);
  OpenOn(TallyLines(std::vector<Receipt>(receipts.end() - 2, receipts.end())));
  TallyQuietly();
  EXPECT_EQ(client->ShahoRows[27].count, 0);
  EXPECT_FALSE(HasLine(AllLines(client->pages), "         #h1      新患者                     2        400           0          "));
}

// ---- the claim sheets

TEST_F(ShahoTally, ClaimSheetsPlaceTheSumsOfTheDemoMonth) {
  OpenOn(DemoMonthTally());
  Answer(IDOK);                                // sheet 1: 続行
  Answer(claim_window::kPassButton);           // sheet 2: パス
  frame->SendMessage(WM_COMMAND, CM_SHAHO_CLAIM);
  EXPECT_EQ(client->ShahoTallied, 1) << "the tally ran quietly first";
  ASSERT_EQ(recorder.Jobs().size(), 1u);
  EXPECT_EQ(recorder.Jobs()[0].title, "社保請求書");
  ASSERT_GE(client->pages.size(), 2u);
  const Page& sheet1 = client->pages[client->pages.size() - 2];
  const Page& sheet2 = client->pages.back();
  const std::map<std::string, std::string> expected1 = {
      {"f3", "   1"}, {"t3", "   1"}, {"p3", "   208"},     // 高齢協会
      {"f27", "   2"}, {"t27", "   4"}, {"p27", "  1857"},  // 本人協会
      {"f37", "   2"}, {"p37", "  1857"},                   // 本人小計
      {"f39", "   1"}, {"t39", "   3"}, {"p39", "  1264"},  // 家族協会
      {"f50", "   1"}, {"p50", "   595"},                   // 六歳公費
      {"f51", "   1"}, {"t51", "   1"}, {"p51", "   410"},  // b3, the infant package fee
      {"f62", "   6"}, {"t62", "  11"}, {"p62", "  4334"},  // 社保合計
      {"m0", " 8"},                                         // 令和 8 年
  };
  for (const auto& [field, text] : expected1) EXPECT_EQ(sheet1.fields.count(field) ? sheet1.fields.at(field) : "-", text) << field;
  for (const char* empty : {"f2", "p2", "l27", "f14", "*0"})
    EXPECT_EQ(sheet1.fields.count(empty), 0u) << empty << ": a zero count, a zero public share, not home care";
  const std::map<std::string, std::string> expected2 = {
      {"a82", "12"}, {"f82", "   2"}, {"p82", "  1277"}, {"f88", "   2"}, {"f89", "   8"}, {"p89", "  5611"},
  };
  for (const auto& [field, text] : expected2) EXPECT_EQ(sheet2.fields.count(field) ? sheet2.fields.at(field) : "-", text) << field;
  EXPECT_EQ(sheet2.fields.count("a71"), 0u) << "a fixed programme without receipts";
  // Every placed text is drawn on the printed sheet.
  std::vector<std::string> drawn;
  for (const DrawnItem& item : recorder.Jobs()[0].texts) drawn.push_back(item.text);
  for (const auto& [field, text] : expected1) EXPECT_TRUE(HasLine(drawn, text)) << field;

  // In the home-care mode the template's own texts show.
  client->HomeCareMode = 1;
  Answer(claim_window::kPassButton, 2);
  frame->SendMessage(WM_COMMAND, CM_SHAHO_CLAIM);
  EXPECT_EQ(client->pages.back().fields["*0"], "（在宅）");
  EXPECT_EQ(recorder.Jobs().size(), 1u) << "パス prints nothing";
}

// A template that cannot be read is told and nothing prints; one whose
// field numbers lie past the rows places nothing for them.
TEST_F(ShahoTally, ClaimSheetTemplatesMissingOrOutOfRange) {
  ASSERT_TRUE(files::DeleteFile(In("syaseik2.tmp")));
  WriteBytes(In("syaseik1.tmp"), "\"M\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\n"
                                 "f62 0 500 100 0 0 0\r\nf94 0 600 100 0 0 0\r\np-1 0 700 100 0 0 0\r\n"
                                 "*12 0 800 100 0 0 0\r\n");
  OpenOn(DemoMonthTally());
  // "*12" is refused by the template reader itself.
  modals.ExpectBox("syaseik1.tmp");
  frame->SendMessage(WM_COMMAND, CM_SHAHO_CLAIM);
  EXPECT_TRUE(recorder.Jobs().empty());

  WriteBytes(In("syaseik1.tmp"), "\"M\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\n"
                                 "f62 0 500 100 0 0 0\r\nf94 0 600 100 0 0 0\r\np-1 0 700 100 0 0 0\r\n");
  Answer(IDOK);
  modals.ExpectBox(In("syaseik2.tmp") + " が開けません。");
  frame->SendMessage(WM_COMMAND, CM_SHAHO_CLAIM);
  ASSERT_EQ(recorder.Jobs().size(), 1u);
  const Page& sheet = client->pages.back();
  EXPECT_EQ(sheet.lines, std::vector<std::string>{"   6"});
}

// ---- welfare claims

// Twenty-one receipts of one payer and two of another: the welfare list
// groups them, the claim form prints twenty a sheet with each sheet's own
// sums, and a second command without a new tally prints nothing.
TEST_F(ShahoTally, WelfareClaimSheetsOnceForOneTally) {
  std::vector<Receipt> receipts;
  std::vector<std::string> names, charts;
  for (int i = 0; i < 21; ++i) names.push_back("福祉" + std::to_string(i + 10));
  for (int i = 0; i < 21; ++i) charts.push_back("w" + std::to_string(i));
  for (int i = 0; i < 21; ++i)
    receipts.push_back({charts[static_cast<size_t>(i)].c_str(), names[static_cast<size_t>(i)].c_str(), 3, 6130012, 9,
                        1 + i % 3, 100 + i, "88131015", "7000001", 10});
  // Programme 81 of the folded insurer's town 13012 (read as 13015 where
  // national insurance is folded); b4's birth month comes from its chart.
  receipts.push_back({"b4", "高橋　蓮", 5, 1130012, 9, 2, 595, "81130127", "7654320", 60});
  // List 1 (2 割): two receipts of one payer under one heading.
  receipts.push_back({"j1", "加藤　直樹", 3, 31130012, 8, 2, 436, "81136018", "1234566", 120});
  receipts.push_back({"h1", "村上　和子", 3, 31130012, 8, 1, 394, "81136018", "1234567", 80});
  // Joins no list: programme 12 is no welfare programme; benefit 0 no ratio.
  receipts.push_back({"d1", "田中　正男", 3, 6130012, 9, 1, 100, "12135018", "0234567", 0});
  receipts.push_back({"d2", "伊藤　昭", 3, 6130012, 0, 1, 100, "88135018", "0234567", 0});
  Settings.kokuho = 4000;
  OpenOn(TallyLines(receipts));
  TallyQuietly();
  EXPECT_EQ(client->WelfareLists[0].entries.size(), 22u);
  EXPECT_EQ(client->WelfareLists[1].entries.size(), 2u);
  EXPECT_EQ(client->WelfareLists[2].entries.size(), 0u);
  const std::vector<std::string> lines = AllLines(client->pages);
  EXPECT_TRUE(HasLine(lines, "        13101  福祉医療費請求書 1 割"));
  EXPECT_TRUE(HasLine(lines, "        13601  福祉医療費請求書 2 割"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "        13601  福祉医療費請求書 2 割"), 1);
  EXPECT_TRUE(HasLine(lines, "               小計         2件                     3       830       200"));
  EXPECT_TRUE(HasLine(lines, "        13012  福祉医療費請求書 1 割")) << "the list names the folded insurer only by its own key";

  // 連続 on the first sheet prints every sheet without asking.
  Answer(claim_window::kContinuousButton);
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  ASSERT_EQ(recorder.Jobs().size(), 4u) << "b4, then 21 receipts on two sheets, then list 1's payer";
  for (const auto& job : recorder.Jobs()) EXPECT_EQ(job.title, "福祉医療費請求書");
  std::vector<Page> sheets(client->pages.end() - 4, client->pages.end());
  // b4 first (its payer number is the lowest), under the folded insurer:
  // its name and key, and its birth month.
  EXPECT_EQ(sheets[0].fields.at("c0"), "13015");
  EXPECT_EQ(sheets[0].fields.at("C0"), "杉並区");
  EXPECT_EQ(sheets[0].fields.at("b0"), "r4年5月生");
  sheets.erase(sheets.begin());
  // The first sheet: payer, ratio, the first receipt, the sums of twenty.
  EXPECT_EQ(sheets[0].fields.at("c0"), "13101");
  EXPECT_EQ(sheets[0].fields.at("C0"), "13101");
  EXPECT_EQ(sheets[0].fields.at("w0"), "○");
  EXPECT_EQ(sheets[0].fields.count("w1"), 0u);
  EXPECT_EQ(sheets[0].fields.at("n0"), "881310157000001");
  EXPECT_EQ(sheets[0].fields.at("p0"), "福祉10");
  EXPECT_EQ(sheets[0].fields.at("t0"), "38122 1   100") << "month coded as the form's era digits, 2, days, points";
  EXPECT_EQ(sheets[0].fields.at("l0"), "   10");
  EXPECT_EQ(sheets[0].fields.at("p19"), "福祉29");
  EXPECT_EQ(sheets[0].fields.at("K0"), "20");
  EXPECT_EQ(sheets[0].fields.at("T0"), " 39");     // 7 x (1 + 2 + 3) - 3
  EXPECT_EQ(sheets[0].fields.at("T1"), " 2190");   // 100 + ... + 119
  EXPECT_EQ(sheets[0].fields.at("L0"), "   200");
  EXPECT_EQ(sheets[0].fields.count("b0"), 0u) << "programme 88 has no birth month";
  // The second sheet: one receipt, its own sums.
  EXPECT_EQ(sheets[1].fields.at("p0"), "福祉30");
  EXPECT_EQ(sheets[1].fields.count("p1"), 0u);
  EXPECT_EQ(sheets[1].fields.at("K0"), " 1");
  EXPECT_EQ(sheets[1].fields.at("T0"), "  3");
  EXPECT_EQ(sheets[1].fields.at("T1"), "  120");
  EXPECT_EQ(sheets[1].fields.at("L0"), "    10");
  EXPECT_EQ(sheets[2].fields.at("w1"), "○");
  EXPECT_EQ(sheets[2].fields.at("K0"), " 2");
  EXPECT_EQ(sheets[2].fields.at("b0"), "s50年3月生");
  EXPECT_EQ(sheets[2].fields.at("b1"), "s39年11月生");

  // Printed once: the same command again prints nothing and asks nothing.
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  EXPECT_EQ(recorder.Jobs().size(), 4u);
  // A new tally lists them again.
  TallyQuietly();
  Answer(claim_window::kContinuousButton);
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  EXPECT_EQ(recorder.Jobs().size(), 8u);
}

// 中止 ends the command; パス passes one sheet. In the returns mode a
// receipt of programme 81 is told instead of its birth month.
TEST_F(ShahoTally, WelfareClaimStopAndPassAndReturnsMode) {
  const std::string tally = TallyLines({
      {"b4", "高橋　蓮", 5, 1130012, 9, 2, 595, "81130127", "7654320", 60},
      {"j1", "加藤　直樹", 3, 31130012, 8, 2, 436, "81136018", "1234566", 120},
      {"h1", "村上　和子", 3, 31130012, 7, 1, 394, "81136018", "1234567", 80},
  });
  OpenOn(tally);
  TallyQuietly();
  Answer(claim_window::kPassButton);
  Answer(IDCANCEL);
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  EXPECT_TRUE(recorder.Jobs().empty());

  WriteBytes(In("zsyukei.hen"), tally);
  client->ReturnsMode = 1;
  ASSERT_EQ(client->ReadTally(), 0);
  TallyQuietly();
  for (const char* who : {"b4 高橋　蓮", "j1 加藤　直樹", "h1 村上　和子"}) {
    modals.ExpectBox(std::string(who) + " 返戻につき生年月が記入できません。後で書き入れてください。");
    Answer(IDOK);
  }
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  EXPECT_EQ(recorder.Jobs().size(), 3u);
}

// More welfare receipts of one ratio than a list holds: told, and no
// welfare claim from a list that lacks some of them.
TEST_F(ShahoTally, WelfareListLimit) {
  std::vector<Receipt> receipts;
  std::vector<std::string> charts;
  for (int i = 0; i < 201; ++i) charts.push_back("w" + std::to_string(i));
  for (int i = 0; i < 201; ++i) receipts.push_back({charts[static_cast<size_t>(i)].c_str(), "福祉", 3, 6130012, 7, 1, 10, "88131015", "7000001", 1});
  OpenOn(TallyLines(receipts));
  modals.ExpectBox("福祉医療費の請求は 3 割で 200 件までです。");
  TallyQuietly();
  frame->SendMessage(WM_COMMAND, CM_WELFARE_CLAIM);
  EXPECT_TRUE(recorder.Jobs().empty());
}

}  // namespace
