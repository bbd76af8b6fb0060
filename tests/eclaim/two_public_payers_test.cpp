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

#include <initializer_list>
#include <map>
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
};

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

// 国保 with law 51 for part of the month and the city's programme (88) for
// all of it: the 51 part's lines are insurance and both payers (4), the
// drug after "#G" insurance and the 2nd payer (3). KO 51 = 416, the lines of
// classes 2 and 4; KO 88 = 436, the lines of classes 3 and 4, with the
// patient's burden (none under 88); the page's 公費② row shows 436 points on
// 2 days. The dispensing fee of the 51 part follows the class-3 drug and
// carries its section 21.
TEST_F(TwoPublicPayers, BesideAnInsurerTheSecondPayerPaysTheWholeMonth) {
  GiveSecondPayer("j\\j1", "88136015", "1234566");
  PrintAndClaim("j\\j1", kClaimKokuho);
  EXPECT_EQ(FirstDifference(records, Fixture("j1_insurance_and_two_public_payers.uke")), "");
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[1].points + "/" + rows[1].days, "416/2");
  EXPECT_EQ(rows[2].points + "/" + rows[2].days + "/" + rows[2].burden, "436/2/0");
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
       nullptr, "j1_city_first_part_payer_second.uke", {"436/2", "436/2", "416/2"}},
      // j1 with 88 and 80 beside 51: inside the part all four (V), p3 after
      // "#G" insurance, 88 and 80 (O). KO 51 416, KO 88 and KO 80 436.
      {"three payers beside insurance", "j\\j1", kClaimKokuho,
       {{HeaderLine::SecondPayer, "88136015 80136015"}, {HeaderLine::SecondRecipient, "1234566 2345678"}}, nullptr,
       "j1_three_public_payers.uke", {"436/2", "416/2", "436/2"}},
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
