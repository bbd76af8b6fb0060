// Two and three different "other" acts (section 80) and two operations
// (section 50) in one month, on the demo's own forms: a section of two
// entries prints them through its two lines, one of more sums them on its
// first, and every entry is counted on the page and claimed alike, so the
// month's claim file is made. Beside a part of law 51 the part's row and KO
// carry the part's day. A form that lacks a field the page needs still
// counts every point, and the build names the form and the field.
//
// The demo's tables: 心身医学療法(再診時) 80, 認知療法･認知行動療法(医師及 350,
// 診療情報提供料(2) 500 (other.yak); 皮膚切開術(10cm未) 640, 創傷処理(浅)(5cm未)
// 530 (operat.yak). Each visit has a revisit of 75 + 52 = 127.
#include "tests/common/chart_text.h"
#include "tests/eclaim/page_and_claim_test.h"

#include <string>

namespace {

using namespace claim_page;

class TwoEntrySections : public PageAndClaimTest {
protected:
  // The stored chart with the groups of kind (item line and summary line
  // each, CR LF after each) and the month's visits; law 51 for a part of
  // the month when part is set.
  void Chart(const std::string& chart, const std::string& groups, char kind, const std::string& visits, bool part) {
    const std::string path = dir_.folder() + chart.substr(0, 1) + "/" + chart.substr(2);
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(path, bytes));
    if (part) GiveLaw51Payer(bytes);
    const size_t from = bytes.find("\r\n%");
    const size_t to = bytes.find("\r\n!", from);
    ASSERT_NE(to, std::string::npos);
    // One pointer a group: the kind and its first record line.
    std::string pointers = "&p0";
    int line = 2;
    for (size_t at = 0; at < groups.size(); at = groups.find("\r\n", groups.find("\r\n", at) + 2) + 2) {
      pointers += "\r\n" + std::string(1, kind) + std::to_string(line);
      line += 2;
    }
    bytes.replace(from + 2, to - from - 2, "%ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣  1t\r\n 2\r\n" + groups + pointers);
    const size_t month = bytes.find("?0000000026 12");
    ASSERT_NE(month, std::string::npos);
    bytes.resize(month + 14);
    ASSERT_TRUE(files::ReplaceFile(path, bytes + visits + "\x04\x1A"));
  }

  // The texts the paper placed on the row at y in the insurance's columns
  // (name, times, points; the public part's column is at 885), left to
  // right.
  std::string Row(int y, int fromX = 0, int toX = 800) const {
    std::string out;
    for (const PaperItem& item : paperItems)
      if (item.y == y && item.x >= fromX && item.x < toX) out += (out.empty() ? "" : "|") + item.text;
    return out;
  }

  // The claim file of the run closed: made, or left as ".err".
  bool FileMade() {
    ScopedModals modals;
    modals.ExpectBox("jcsv ファイルは出来ました。");
    if (writer.FinishClaimFile(99) != 0) return false;
    return files::FileExists(writer.ClaimFileName);
  }
};

const char kTwoActs[] = "心身医学療法(再診時)\r\n 80\r\n認知療法･認知行動療法(医師及\r\n 350\r\n";
const char kThreeActs[] =
    "心身医学療法(再診時)\r\n 80\r\n認知療法･認知行動療法(医師及\r\n 350\r\n診療情報提供料(2)\r\n 500\r\n";
const char kTwoOperations[] = "皮膚切開術(10cm未)\r\n 640\r\n創傷処理(浅)(5cm未)\r\n 530\r\n";

// The rows of the demo's recept.tmp: 50 at 2550 and 2595, 80 at 2910 and
// 2955; names at 270, times at 700, points at 765.
//   Two acts: 80 on day 4, 350 on days 4 and 11: 2 x 127 + 80 + 700 = 1034;
//   with day 4 in the part: KO 127 + 80 + 350 = 557.
//   Three acts, 500 on day 11 too: summed on the first line, 4 times 1280;
//   1534; the part 557.
//   Two operations: 640 on day 4, 530 on days 4 and 11: 254 + 640 + 1060 =
//   1954; the part 127 + 640 + 530 = 1297.
TEST_F(TwoEntrySections, EveryEntryIsPrintedAndClaimedOnEveryPayersForm) {
  const struct {
    const char* name;
    const char* groups;
    char kind;
    const char* visits;
    const char* firstRow;
    const char* secondRow;
    int firstY, secondY;
    const char* ho;
    const char* ko;
    const char* partFirst;  // the part's points in its column, both lines
    const char* partSecond;
  } cases[] = {
      {"two other acts", kTwoActs, 'e',
       "!4 10 0 #e1:80#e2:350#r01:75:52?00000000!11 10 0 #e2:350#r01:75:52?00000000", "別記| 1|   80",
       "別記| 2|  700", 2910, 2955, "1034/2", "557/1", "   80", "  350"},
      {"three other acts", kThreeActs, 'e',
       "!4 10 0 #e1:80#e2:350#r01:75:52?00000000!11 10 0 #e2:350#e3:500#r01:75:52?00000000", "別記| 4| 1280",
       "", 2910, 2955, "1534/2", "557/1", "   80", "  350"},
      {"two operations", kTwoOperations, 'o',
       "!4 10 0 #o1:640#o2:530#r01:75:52?00000000!11 10 0 #o2:530#r01:75:52?00000000", "別記| 1|  640",
       "別記| 2| 1060", 2550, 2595, "1954/2", "1297/1", "  640", "  530"},
  };
  const struct {
    const char* chart;
    int kind;
  } payers[] = {{"k\\k2", kClaimKokuho}, {"a\\a2", kClaimShaho}, {"c\\c1", kClaimKouki}};
  for (const auto& payer : payers) {
    for (const auto& c : cases) {
      for (const bool part : {false, true}) {
        SCOPED_TRACE(std::string(payer.chart) + " " + c.name + (part ? " beside a part of 51" : ""));
        std::string visits = c.visits;
        // Day 4 opens the part.
        if (part) visits.insert(visits.find('#'), "#K");
        Chart(payer.chart, c.groups, c.kind, visits, part);
        PrintAndClaim(payer.chart, payer.kind);
        EXPECT_EQ(paperProblems, "") << sjis::ToUtf8(paperProblems);
        EXPECT_EQ(Row(c.firstY), c.firstRow) << sjis::ToUtf8(Row(c.firstY));
        EXPECT_EQ(Row(c.secondY), c.secondRow) << sjis::ToUtf8(Row(c.secondY));
        ASSERT_GE(rows.size(), part ? 2u : 1u);
        EXPECT_EQ(rows[0].points + "/" + rows[0].days, c.ho);
        if (part) {
          EXPECT_EQ(rows[1].points + "/" + rows[1].days, c.ko);
          EXPECT_EQ(Row(c.firstY, 800, 1000), c.partFirst);
          EXPECT_EQ(Row(c.secondY, 800, 1000), c.partSecond);
        }
        EXPECT_EQ(Disagreements(rows, records), "") << sjis::ToUtf8(records);
        EXPECT_EQ(writer.ClaimErrorCount, 0);
        EXPECT_TRUE(FileMade());
      }
    }
  }
}

// A clinic's own forms without a field the page needs. Every point is
// counted all the same, the claim agrees, and the build names the form and
// the field (the run's list carries what the build tells).
//   recept.tmp without e1: the two acts summed on e0, 3 times 780; 1034.
//   pkouhi.tmp without e1: the part's KO 557 all the same.
//   recept.tmp without l1 (k2 as the demo stores it, charged 708 yen): the
//   form prints no burden, and the build says so.
TEST_F(TwoEntrySections, AFormWithoutAFieldCountsEveryPointAndIsNamed) {
  const std::string visits = "!4 10 0 #e1:80#e2:350#r01:75:52?00000000!11 10 0 #e2:350#r01:75:52?00000000";
  auto withoutLines = [&](const char* form, std::initializer_list<const char*> lines) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + form, bytes));
    for (const char* line : lines) {
      const size_t at = bytes.find(std::string("\r\n") + line + " ");
      ASSERT_NE(at, std::string::npos) << line;
      bytes.erase(at, bytes.find("\r\n", at + 2) - at);
    }
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + form, bytes));
  };
  std::string recept;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "recept.tmp", recept));
  std::string pkouhi;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "pkouhi.tmp", pkouhi));
  std::string k2;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k/k2", k2));

  {
    SCOPED_TRACE("recept.tmp without e1");
    withoutLines("recept.tmp", {"e1"});
    Chart("k\\k2", kTwoActs, 'e', visits, false);
    PrintAndClaim("k\\k2", kClaimKokuho);
    EXPECT_EQ(Row(2910), "別記| 3|  780") << sjis::ToUtf8(Row(2910));
    EXPECT_EQ(rows[0].points, "1034");
    EXPECT_EQ(paperProblems, "recept.tmp に欄 e1 がありません。\r\n") << sjis::ToUtf8(paperProblems);
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "recept.tmp", recept));
  {
    SCOPED_TRACE("pkouhi.tmp without e1");
    withoutLines("pkouhi.tmp", {"e1"});
    std::string inPart = visits;
    inPart.insert(inPart.find('#'), "#K");
    Chart("k\\k2", kTwoActs, 'e', inPart, true);
    PrintAndClaim("k\\k2", kClaimKokuho);
    EXPECT_EQ(rows[0].points + "/" + rows[1].points, "1034/557");
    EXPECT_EQ(paperProblems, "pkouhi.tmp に欄 e1 がありません。\r\n") << sjis::ToUtf8(paperProblems);
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "pkouhi.tmp", pkouhi));
  {
    SCOPED_TRACE("recept.tmp without l1");
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k2", k2));
    withoutLines("recept.tmp", {"l1"});
    PrintAndClaim("k\\k2", kClaimKokuho);
    EXPECT_EQ(paperProblems, "recept.tmp に欄 l1 がありません。\r\n") << sjis::ToUtf8(paperProblems);
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
}

}  // namespace
