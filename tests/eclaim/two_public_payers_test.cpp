// Receipts with two public payers, claimed as they print. A line's burden
// class names the payers that pay for it, each payer's record carries the
// points of the lines whose class names it, and the printed rows 保険,
// 公費① and 公費② carry the points and days of HO and each KO. A line
// whose class differs from the line before it carries its section number,
// so a reader that takes the class of a section's lines from its first line
// reads the same sums.
#include "tests/eclaim/page_and_claim_test.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "eclaim/detail_line.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace claim_page;

TEST(BurdenClasses, NameThePayersOfTheLine) {
  // The payers' whole table: insurance, and the public payers by bit (1st,
  // 2nd, 3rd).
  const struct {
    bool insurance;
    unsigned payers;
    char cls;
    const char* why;
  } cases[] = {
      {true, 0, '1', "insurance alone"},
      {true, 1, '2', "insurance and the 1st"},
      {true, 2, '3', "insurance and the 2nd: after the 1st payer's part"},
      {true, 3, '4', "insurance, the 1st and the 2nd"},
      {false, 1, '5', "a public payer alone: no class names an insurer"},
      {false, 2, '6', "the 2nd alone, after the 1st payer's part"},
      {false, 3, '7', "two public payers without an insurer"},
      {false, 4, 'B', "the 3rd alone"},
      {true, 4, 'E', "insurance and the 3rd"},
      {false, 5, 'H', "the 1st and the 3rd"},
      {false, 6, 'J', "the 2nd and the 3rd"},
      {true, 5, 'M', "insurance, the 1st and the 3rd"},
      {true, 6, 'O', "insurance, the 2nd and the 3rd"},
      {false, 7, 'R', "three public payers"},
      {true, 7, 'V', "all four"},
      {false, 0, 0, "no payer: no class"},
  };
  for (const auto& c : cases) EXPECT_EQ(BurdenClassOf(c.insurance, c.payers), c.cls) << c.why;
}

TEST(BurdenClasses, ALineOfAnotherClassCarriesItsSectionNumber) {
  const struct {
    const char* records;
    const char* numbered;
    const char* why;
  } cases[] = {
      {"IY,21,1,620003928,2,4,5\r\nSI,,2,120000710,,11,2\r\n", "IY,21,1,620003928,2,4,5\r\nSI,21,2,120000710,,11,2\r\n",
       "a dispensing fee of the public part after a drug outside it"},
      {"IY,21,2,1,,,1\r\nIY,,2,2,,10,1\r\nSI,,2,3,,5,1\r\n", "IY,21,2,1,,,1\r\nIY,,2,2,,10,1\r\nSI,,2,3,,5,1\r\n",
       "a group of one class stays as it is"},
      {"SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,,4,2,,5,1\r\n", "SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,40,4,2,,5,1\r\n",
       "the line before it is a comment of another class"},
      {"SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,,3,2,,5,1\r\n", "SI,40,4,1,,5,1\r\nCO,,3,8,x\r\nSI,40,3,2,,5,1\r\n",
       "a comment's class is not the section's: the reader takes the first line's"},
      {"SI,12,4,1,,5,1\r\nSI,,3,2,,5,1\r\nTO,,4,3,,5,1\r\n", "SI,12,4,1,,5,1\r\nSI,12,3,2,,5,1\r\nTO,12,4,3,,5,1\r\n",
       "back to the class before"},
      {"SY,1,2,3\r\nSI,,3,2,,5,1\r\n", "SY,1,2,3\r\nSI,,3,2,,5,1\r\n", "no section opened: nothing to give"},
  };
  for (const auto& c : cases) {
    std::string records = "RE,1\r\n";
    records += c.records;
    NumberClassChanges(records, 6);
    EXPECT_EQ(records, std::string("RE,1\r\n") + c.numbered) << c.why;
  }
}

// The golden claim files, worked out by hand: in every receipt HO is the
// sum of the lines whose class names insurance and each KO the sum of the
// lines whose class names its payer, read line by line and section by
// section.
TEST(GoldenClaimFiles, EveryPayersRecordIsTheSumOfItsLines) {
  const std::string fixtures = MOK_FIXTURES;
  const std::string e2e = fixtures + "/../e2e/expected/";
  int receipts = 0;
  for (const std::string& path :
       {fixtures + "/eclaim/d1_two_public_payers.uke", fixtures + "/eclaim/j1_insurance_and_two_public_payers.uke",
        fixtures + "/eclaim/k2_group_inside_and_after_the_part.uke",
        fixtures + "/eclaim/j1_group_inside_and_after_the_part_two_payers.uke",
        fixtures + "/eclaim/j1_visit_without_public_mark.uke",
        fixtures + "/eclaim/d1_welfare_first_part_payer_second.uke",
        fixtures + "/eclaim/d1_part_payer_first_welfare_second.uke",
        fixtures + "/eclaim/j1_city_first_part_payer_second.uke", fixtures + "/eclaim/j1_three_public_payers.uke",
        fixtures + "/eclaim/kokuho_demo.uke", e2e + "jcsvk_demo_month.uke", e2e + "jcsvkk_demo_month.uke",
        e2e + "jcsvs_demo_month.uke", e2e + "jcsvkou_demo_month.uke"}) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(path, bytes)) << path;
    // One receipt from its RE record to the next.
    size_t at = bytes.compare(0, 3, "RE,") == 0 ? 0 : bytes.find("\r\nRE,");
    while (at != std::string::npos) {
      if (bytes.compare(at, 2, "\r\n") == 0) at += 2;
      size_t next = bytes.find("\r\nRE,", at);
      const std::string receipt = bytes.substr(at, next == std::string::npos ? std::string::npos : next - at + 2);
      ++receipts;
      EXPECT_EQ(SumProblems(ReadReceiptClaim(receipt)), "") << path << "\n" << sjis::ToUtf8(receipt);
      at = next;
    }
  }
  EXPECT_GE(receipts, 2 + 7 + 5 + 5 + 10 + 8 + 4);
}

class TwoPublicPayers : public PageAndClaimTest {
protected:
  // Gives the demo's chart a second public payer.
  void GiveSecondPayer(const std::string& chart, const char* payer, const char* recipient) {
    SetHeader(chart, {{HeaderLine::SecondPayer, payer}, {HeaderLine::SecondRecipient, recipient}}, true);
  }

  // Sets header lines of the demo's chart (the second payer's, when told,
  // only where the chart had none).
  void SetHeader(const std::string& chart, std::initializer_list<std::pair<HeaderLine, const char*>> changes,
                 bool secondWasEmpty = false) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + chart, bytes)) << chart;
    std::vector<std::string> lines;
    size_t at = 0;
    for (int n = 0; n < 24; ++n) {
      const size_t end = bytes.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    if (secondWasEmpty) {
      ASSERT_EQ(lines[19], "") << "the demo's chart had no second payer";
    }
    for (const auto& [line, text] : changes) lines[static_cast<int>(line)] = text;
    std::string changed;
    for (const std::string& line : lines) changed += line + "\r\n";
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + chart, changed + bytes.substr(at)));
  }

  // The month's visits of the demo's chart in place of its own: the text
  // after the month's header ("26 12") up to the month's end.
  void SetVisits(const std::string& chart, const std::string& visits) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + chart, bytes)) << chart;
    const size_t month = bytes.find("?0000000026 12");
    ASSERT_NE(month, std::string::npos);
    bytes.resize(month + 14);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + chart, bytes + visits + "\x04\x1A"));
  }

  // The chart's groups (its record lines, "%" and the lines, then "&" and
  // the pointers, CR LF between them) in place of its own.
  void SetGroups(const std::string& chart, const std::string& groups) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + chart, bytes)) << chart;
    const size_t from = bytes.find("\r\n%");
    const size_t to = from == std::string::npos ? from : bytes.find("\r\n!", from);
    ASSERT_NE(to, std::string::npos);
    bytes.replace(from + 2, to - from - 2, groups);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + chart, bytes));
  }
};

// The detail lines of a claim whose burden class is cls, each as its head
// (fields 1 to 7) and the days its row names.
std::vector<std::pair<std::string, std::set<int>>> LinesOfClass(const std::string& records, char cls) {
  std::vector<std::pair<std::string, std::set<int>>> out;
  for (const std::string& record : Records(records)) {
    const std::vector<std::string> f = Fields(record);
    const bool material = f[0] == "TO";
    if ((!material && f[0] != "SI" && f[0] != "IY") || f[2] != std::string(1, cls)) continue;
    std::set<int> days;
    const size_t first = material ? 17 : 13;
    for (size_t i = first; i < f.size(); ++i)
      if (Amount(f[i]) != 0) days.insert(static_cast<int>(i - first + 1));
    std::string head = f[0];
    for (size_t i = 1; i < 7; ++i) head += "," + f[i];
    out.emplace_back(head, days);
  }
  return out;
}

// The 31 day fields of a line given once on each of the days.
std::string DayFields(std::initializer_list<int> days) {
  std::string out;
  for (int d = 1; d <= 31; ++d) out += std::count(days.begin(), days.end(), d) ? ",1" : ",";
  return out;
}

// A 12-lead ECG ("ecg12", 130 points, code 160068410) paid at 90 % from its
// second use in the month, given once inside the public part of a 国保
// patient with law 51 (k2) and once in a visit without "#K". The month's
// uses count in day order across the part: the first in full (130) under
// the class of its day, the second at 90 % (130 x 0.9 = 117) under the
// class of its own day, with the 160000190 line that marks the repeat. The
// revisit of each day is 75 + 52 = 127. HO: 127 x 2 + 130 + 117 = 501 on 2
// days. The part's KO is what the part's own days claim: the first use
// inside (day 4), 127 + 130 = 257; the first use outside (day 4 without
// "#K", day 25 inside), 127 + 117 = 244, the part's only use being the
// month's second.
TEST_F(TwoPublicPayers, AnExaminationPaidAt90PercentFromItsSecondUseCountsTheMonthsUsesAcrossThePart) {
  const struct {
    const char* name;
    const char* visits;
    std::string lines;  // the examination's lines, in the file's order
    const char* rows[2];
  } cases[] = {
      {"the first use inside the part",
       "!4 10 0 #K#i1:130_0#r01:75:52?00000000!25 10 0 #i1:117_0#r01:75:52?00000000",
       "SI,60,2,160068410,,130,1,,,,,," + DayFields({4}) + "\r\nSI,60,1,160068410,,,1,,,,,," + DayFields({25}) +
           "\r\nSI,,1,160000190,,117,1,,,,,," + DayFields({25}) + "\r\n",
       {"501/2", "257/1"}},
      {"the first use outside the part",
       "!4 10 0 #i1:130_0#r01:75:52?00000000!25 10 0 #K#i1:117_0#r01:75:52?00000000",
       "SI,60,1,160068410,,130,1,,,,,," + DayFields({4}) + "\r\nSI,60,2,160068410,,,1,,,,,," + DayFields({25}) +
           "\r\nSI,,2,160000190,,117,1,,,,,," + DayFields({25}) + "\r\n",
       {"501/2", "244/1"}},
  };
  std::string demo;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k/k2", demo));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k2", demo));
    SetHeader("k/k2", {{HeaderLine::FirstPayer, "51136018"}, {HeaderLine::FirstRecipient, "1234566"}});
    SetGroups("k/k2", "%ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣  1t\r\n 2\r\necg12 \r\n 130t\r\n&p0\r\ni2");
    SetVisits("k/k2", c.visits);
    // The demo's table pays the ECG in full every time: this clinic's pays
    // it at 90 % from the second use.
    ItemTable& table = ItemTables['i' - 'a'];
    for (int r = 1; r < table.count; ++r)
      if (std::strcmp(table.records[r], "ecg12") == 0) table.records[r][31] = 't';
    PrintAndClaim("k\\k2", kClaimKokuho);
    const size_t at = records.find("SI,60,");
    ASSERT_NE(at, std::string::npos) << sjis::ToUtf8(records);
    EXPECT_EQ(records.substr(at, c.lines.size()), c.lines) << sjis::ToUtf8(records);
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(DayRowProblems(records), "");
    for (int r = 0; r < 2; ++r) EXPECT_EQ(rows[r].points + "/" + rows[r].days, c.rows[r]) << r;
  }
}

// A 社保 patient (a1) with law 54 for a part of the month: day 1, before
// the certificate came (no "#K"), holds the examination group (末梢血液一般
// 21 + CRP 16 = 37), a blood collection (40) and the month's judgement fees
// of blood (125) and immunology (144); day 8 opens with "#K" and repeats
// the group with a revisit (75 + 52). Day 8's flags say the fees were
// taken in the month, but day 1 took them: their lines stand outside the
// part (class 1) and the part claims 37 + 127 = 164, not 164 + 125 + 144 =
// 433. With 80 beside 54 (a payer of the whole month) the part's lines are
// insurance, 54 and 80 (4), the rest insurance and 80 (3): KO 54 164, KO 80
// the month's points as HO.
TEST_F(TwoPublicPayers, JudgementFeesTakenBeforeThePartAreNotThePartsPayers) {
  const char* visits =
      "!1 10 40 #p1*5;35:11#s1*5;5:0#i1:37_37#f0g:297#i41:40#i43:125#i46:144#b0:42?01001000"
      "!8 11 20 #K#i1:37_37#r01:75:52?01001000";
  const struct {
    const char* name;
    const char* second;  // the second payer, "" for none
    char outside;        // the class of the fees
  } cases[] = {{"54 alone", "", '1'}, {"54 with 80 beside it", "80136013", '3'}};
  std::string demo;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "a/a1", demo));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a/a1", demo));
    SetHeader("a/a1", {{HeaderLine::FirstPayer, "54136015"}, {HeaderLine::FirstRecipient, "1234566"}});
    if (*c.second) SetHeader("a/a1", {{HeaderLine::SecondPayer, c.second}, {HeaderLine::SecondRecipient, "1234566"}});
    SetVisits("a/a1", visits);
    PrintAndClaim("a\\a1", kClaimShaho);
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(DayRowProblems(records), "");
    EXPECT_EQ(rows[1].points + "/" + rows[1].days, "164/1");
    ASSERT_FALSE(ReadReceiptClaim(records).ko.empty());
    EXPECT_EQ(ReadReceiptClaim(records).ko[0][5], "164");
    const std::string fees = std::string(",") + c.outside + ",160061810,,125,1,,,,,," + DayFields({1}) + "\r\n" + "SI,60," +
                             c.outside + ",160062110,,144,1,,,,,," + DayFields({1}) + "\r\n";
    EXPECT_NE(records.find(fees), std::string::npos) << sjis::ToUtf8(records);
  }
}

// The same patient with day 8 cut at "#G": the blood fee was taken on day
// 1, the immunology fee after the cut. A fee the flags of the public part's
// closing block (the block before the month's first "#G") do not hold is
// marked as taken after the part: immunology alone. The cut is found by
// the month's reader, so a character whose second byte is "G" before it
// (エ, 0x83 0x47) and the 0x04 a month's text may begin with decide nothing.
TEST_F(TwoPublicPayers, AFeeTakenAfterThePublicPartIsMarkedFromThePartsClosingFlags) {
  SetHeader("a/a1", {{HeaderLine::FirstPayer, "54136015"}, {HeaderLine::FirstRecipient, "1234566"}});
  const std::string day8 = "!8 11 20 #K#r01:75:52?01000000\x04#G#i1:37_37#i46:144?01001000\x04";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"as written", "?0000000026 12!1 10 40 #i1:37_37#f0g:297#i41:40#i43:125?01000000" + day8},
      {"エ on day 1", "?0000000026 12!1 10 40 #i1:37_37#f0g:297#i41:40#i43:125\x83\x47?01000000" + day8},
      {"a leading 0x04", "\x04?0000000026 12!1 10 40 #i1:37_37#f0g:297#i41:40#i43:125?01000000" + day8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedModals modals;
    ReceiptEngine paper(host_);
    paper.SetClaimMonth(2026, 12);
    ASSERT_TRUE(paper.ReadChart("a\\a1", false));
    std::memset(paper.State().Chart.recordText, 0, kRecordTextSize);
    std::memcpy(paper.State().Chart.recordText, c.text.data(), c.text.size());
    paper.State().Chart.recordText[c.text.size()] = kEofByte;
    std::string problems;
    ASSERT_GE(paper.BuildReceipt(problems, 0, 0), 0) << sjis::ToUtf8(problems);
    const ReceiptState& s = paper.State();
    std::string marked;
    for (int i = 0; i < 7; ++i) marked += s.PublicMarks[1][kMarkJudgment + i] ? '1' : '0';
    EXPECT_EQ(marked, "0000100") << "immunology alone, taken after the part";
    bool remark = false;
    for (int line = 0; line < s.RemarkText.Count; ++line)
      remark = remark || std::string(s.RemarkText.Lines[line]).find("(判) 血 免 ") != std::string::npos;
    EXPECT_TRUE(remark) << "the month's judgement remark names both fees";
  }
}

// A 社保 patient (b2) with law 51 for a part of the month, a group of each
// section used on days 4 (inside the part), 18 (after "#G") and 25 (no
// "#K"): the wound treatment (52) with its ointment (ﾕﾍﾞﾗ軟膏, 2), the urine
// examinations (50) and a chest film (218 and the film 12). Each such line
// is written once a class: under the part's class (2) with day 4 alone and
// count 1, outside it (1) with days 18 and 25 and count 2, in every section
// (the treatment's attached ointment, the examinations, the imaging lines
// and their film records alike). The revisit (75) of days 4 and 18 is the
// part's, of day 25 not. The part: 54 + 50 + 230 + 75 on day 4 and 75 on
// day 18 = 484 on 2 days; the month 484 + 334 after "#G" + 409 on day 25 =
// 1,227 on 3 days.
TEST_F(TwoPublicPayers, AGroupUsedOnBothSidesClaimsEachClassItsOwnDays) {
  SetHeader("b/b2", {{HeaderLine::FirstPayer, "51136018"}, {HeaderLine::FirstRecipient, "1234566"}});
  SetVisits("b/b2",
            "!4 10 0 #K#t1:52t2;2#i1:50_0#x1:218;12#r0:75?00000000"
            "!18 10 0 #K#r0:75?00000000\x04#G#t1:52t2;2#i1:50_0#x1:218;12?00000000"
            "!25 10 0 #t1:52t2;2#i1:50_0#x1:218;12#r0:75?00000000");
  PrintAndClaim("b\\b2", kClaimShaho);
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(DayRowProblems(records), "");
  EXPECT_EQ(rows[0].points + "/" + rows[0].days, "1227/3");
  EXPECT_EQ(rows[1].points + "/" + rows[1].days, "484/2");
  const std::set<int> inside = {4}, outside = {18, 25}, revisitInside = {4, 18}, revisitOutside = {25};
  int groupLines = 0;
  for (const char cls : {'2', '1'}) {
    for (const auto& [head, days] : LinesOfClass(records, cls)) {
      SCOPED_TRACE(head);
      const bool revisit = head.find(std::string(",") + cls + ",112") != std::string::npos;
      if (revisit) {
        EXPECT_EQ(days, cls == '2' ? revisitInside : revisitOutside);
        continue;
      }
      ++groupLines;
      EXPECT_EQ(days, cls == '2' ? inside : outside);
    }
  }
  // The ointment's drug line, the examinations', the film's record: each
  // once a class.
  for (const char* code : {"IY,,2,662640396", "IY,,1,662640396", ",2,160000310", ",1,160000310", "TO,,2,", "TO,,1,"})
    EXPECT_NE(records.find(code), std::string::npos) << code << "\n" << sjis::ToUtf8(records);
  EXPECT_GE(groupLines, 2 * 7);
}

// 生活保護 (law 12) with a specific disease's programme (51) beside it, no
// insurer: RE 1222, a KO for each payer and no HO; every line is paid by
// both (class 7), so each KO is the month's 1,043 points, and the page's
// 公費② row shows its points and its day as 公費① does.
TEST_F(TwoPublicPayers, WithoutAnInsurerEveryLineIsBothPayers) {
  GiveSecondPayer("d\\d1", "51136018", "1234566");
  PrintAndClaim("d\\d1", kClaimShaho);
  EXPECT_EQ(FirstDifference(records, Fixture("d1_two_public_payers.uke")), "");
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[0].points + rows[0].days, "") << "no insurer, no insurance row";
  EXPECT_EQ(rows[2].points, "1043");
  EXPECT_EQ(rows[2].days, "1");
}

// j1's visits as the daily record charges them while the city's programme
// (88, whose row charges nothing) stands beside 51: no "#l" (the demo's
// own "#l624" are 51's charges alone; the claim carries what was charged).
constexpr char kJ1VisitsUnder88[] =
    "!3 10 0 #K#p1*14;28:11#r01:75:52#b0:42?00000000!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42?00000000\x04"
    "#G#p3*5;20:0?00000000";

// 国保 with law 51 for part of the month and the city's programme (88) for
// all of it: the 51 part's lines are insurance and both payers (4), the
// drug after "#G" insurance and the 2nd payer (3). KO 51 = 416, the lines of
// classes 2 and 4; KO 88 = 436, the lines of classes 3 and 4, with the
// patient's burden (none under 88: the visits were charged nothing); the
// page's 公費② row shows 436 points on 2 days. The dispensing fee of the 51 part follows the class-3 drug and
// carries its section 21.
TEST_F(TwoPublicPayers, BesideAnInsurerTheSecondPayerPaysTheWholeMonth) {
  GiveSecondPayer("j\\j1", "88136015", "1234566");
  SetVisits("j/j1", kJ1VisitsUnder88);
  PrintAndClaim("j\\j1", kClaimKokuho);
  EXPECT_EQ(FirstDifference(records, Fixture("j1_insurance_and_two_public_payers.uke")), "");
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[1].points + "/" + rows[1].days, "416/2");
  // Nothing was charged: the row prints no burden, the KO claims 0.
  EXPECT_EQ(rows[2].points + "/" + rows[2].days + "/" + rows[2].burden, "436/2/");
}

// Months whose public payer covers only a part: the visits opened by "#K"
// up to "#G" (公費外). Inside the part a line names insurance (where there is
// an insurer) and every public payer; outside it, after "#G" and in a visit
// without "#K", insurance and the payers of the whole month (生活保護 12, the
// city's 88, 80) only; a group used on both sides is priced for every use
// and claimed as a line of each class. Every figure worked out by hand from
// the demo's tables (revisit 75 with the addition 52, dispensing 11,
// prescription 42 and its addition 56, ｱﾄﾙﾊﾞｽﾀﾁﾝ and ﾌﾟﾚﾄﾞﾆｿﾞﾛﾝ 2 points a
// day, ｸﾗﾘｽﾛﾏｲｼﾝ 4, ｸﾞﾘﾒﾋﾟﾘﾄﾞ 11, the guidance 225, the examinations of d1 26,
// 49, 40, 34 and 125 after the part), and the files are the bytes the writer
// wrote for them. In each: HO the lines naming insurance, each KO the lines
// naming its payer, and the printed 保険/公費①/公費② rows carry HO and each
// KO.
TEST_F(TwoPublicPayers, AMonthWithAPublicPartClaimsEachPayerItsOwnLines) {
  // d1's day 4 cut at 公費外: the examinations after "#G".
  const char* d1Cut =
      "!4 15 30 #K#p1*28;308:11#r01:75:52#a1:225#b06:98?11000001\x04#G#i1:75_7#i41:40#i42:34#i43:125?11000001";
  const struct Case {
    const char* name;
    const char* chart;
    int kind;
    std::vector<std::pair<HeaderLine, const char*>> header;
    const char* visits;  // nullptr: the demo's own
    const char* fixture;
    // The printed rows 保険, 公費① and 公費²: points/days.
    const char* rows[3];
  } cases[] = {
      // k2 (国保) with 51: day 13 inside the part, 127 + 14 days of p1 (28)
      // + 11 + 42 = 208; day 16, 127 inside, then after "#G" 28 more days of
      // p1 (56) + 11 + 42 = 109. HO 444 on 2 days, KO 335 on 2 days; p1 is a
      // class-2 line of 14 and a class-1 line of 28.
      {"one payer, a group on both sides", "k\\k2", kClaimKokuho,
       {{HeaderLine::FirstPayer, "51136018"}, {HeaderLine::FirstRecipient, "1234566"}},
       "!13 10 0 #K#p1*14;28:11#r01:75:52#b0:42?00000000!16 10 0 #K#r01:75:52?00000000\x04"
       "#G#p1*28;56:11#b0:42?00000000",
       "k2_group_inside_and_after_the_part.uke", {"444/2", "335/2", "/"}},
      // j1 (国保) with 51 and the city's 88: days 3 and 11 inside, 208 each;
      // after "#G" 7 more days of p1 (14) + 11 + 42 = 67. HO 483, KO 51 416
      // (class 4), KO 88 483 (classes 4 and 3).
      {"two payers, a group on both sides", "j\\j1", kClaimKokuho,
       {{HeaderLine::SecondPayer, "88136015"}, {HeaderLine::SecondRecipient, "1234566"}},
       "!3 10 0 #K#p1*14;28:11#r01:75:52#b0:42?00000000!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42?00000000\x04"
       "#G#p1*7;14:11#b0:42?00000000",
       "j1_group_inside_and_after_the_part_two_payers.uke", {"483/2", "416/2", "483/2"}},
      // j1 whose day 3 has no "#K" (before the certificate came): 208 of
      // class 1, its revisit, drug, dispensing and prescription lines apart
      // from day 11's of class 2; p3 after "#G" 20. HO 436, KO 208 on day 11.
      {"a visit without #K", "j\\j1", kClaimKokuho, {},
       "!3 10 0 #p1*14;28:11#r01:75:52#b0:42?00000000!11 10 0 #K#p2*14;28:11#r01:75:52#b0:42?00000000\x04"
       "#G#p3*5;20:0?00000000",
       "j1_visit_without_public_mark.uke", {"436/2", "208/1", "/"}},
      // d1 生活保護 12 first, 51 second: inside the part 127 + 225 + 308 + 11
      // + 98 = 769 (class 7); the examinations after it, 274, 12's alone
      // (class 5). KO 12 1,043, KO 51 769.
      {"12 first, the part payer second", "d\\d1", kClaimShaho,
       {{HeaderLine::SecondPayer, "51136018"}, {HeaderLine::SecondRecipient, "1234566"}}, d1Cut,
       "d1_welfare_first_part_payer_second.uke", {"/", "1043/1", "769/1"}},
      // The same payers the other way round: the same money, each KO its own
      // payer's (51 769, 12 1,043), the examinations class 6 (the 2nd alone).
      {"the part payer first, 12 second", "d\\d1", kClaimShaho,
       {{HeaderLine::FirstPayer, "51136018"}, {HeaderLine::FirstRecipient, "1234566"},
        {HeaderLine::SecondPayer, "12135018"}, {HeaderLine::SecondRecipient, "0234567"}},
       d1Cut, "d1_part_payer_first_welfare_second.uke", {"/", "769/1", "1043/1"}},
      // j1 with the city's 88 first and 51 second: after "#G" class 2
      // (insurance and 88). KO 88 436, KO 51 416.
      {"国保, 88 first, the part payer second", "j\\j1", kClaimKokuho,
       {{HeaderLine::FirstPayer, "88136015"}, {HeaderLine::FirstRecipient, "1234566"},
        {HeaderLine::SecondPayer, "51136018"}, {HeaderLine::SecondRecipient, "1234566"}},
       kJ1VisitsUnder88, "j1_city_first_part_payer_second.uke", {"436/2", "436/2", "416/2"}},
      // j1 with 88 and 80 beside 51: inside the part all four (V), p3 after
      // "#G" insurance, 88 and 80 (O). KO 51 416, KO 88 and KO 80 436.
      {"three payers beside insurance", "j\\j1", kClaimKokuho,
       {{HeaderLine::SecondPayer, "88136015 80136015"}, {HeaderLine::SecondRecipient, "1234566 2345678"}},
       kJ1VisitsUnder88, "j1_three_public_payers.uke", {"436/2", "416/2", "436/2"}},
  };
  // Each case starts from the demo's own chart.
  std::map<std::string, std::string> demo;
  for (const Case& c : cases) {
    const std::string path = std::string(c.chart).replace(1, 1, "/");
    ASSERT_TRUE(demo.count(path) || files::ReadFile(dir_.folder() + path, demo[path])) << path;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(c.chart).replace(1, 1, "/");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + path, demo[path]));
    for (const auto& change : c.header) SetHeader(path, {change});
    if (c.visits) SetVisits(path, c.visits);
    PrintAndClaim(c.chart, c.kind);
    EXPECT_EQ(FirstDifference(records, Fixture(c.fixture)), "") << sjis::ToUtf8(records);
    EXPECT_EQ(Disagreements(rows, records), "");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[r].points + "/" + rows[r].days, c.rows[r]) << r;
  }
}

}  // namespace
