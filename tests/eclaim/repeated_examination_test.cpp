// An examination group repeated in the month whose 12-lead ECG the clinic's
// table pays at 90 % from its second use ("ecg12", 130 points, code
// 160068410, marked "t"): only the ECG is lowered, 130 x 0.9 = 117, with
// the 160000190 line that marks the repeat; the other items of the group
// keep their price on every use, each on its own line whose count is the
// sum of its day row (HbA1c "hba1c" 49, 160010010, a blood test of its own
// category; 肺気量分画測定 90, 160062610, without one). The page and the
// claim carry the same points. A 国保 patient (the demo's k2), each visit
// with a revisit of 75 + 52 = 127.
#include "tests/common/chart_text.h"
#include "tests/eclaim/page_and_claim_test.h"

#include "core/item_record.h"
#include "eclaim/detail_line.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>

namespace {

using namespace claim_page;

class RepeatedExamination : public PageAndClaimTest {
protected:
  void SetUp() override {
    PageAndClaimTest::SetUp();
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "k/k2", demo_));
  }

  // The demo's k2 with the group of lines (its item lines and summary line,
  // CR LF after each; an examination group unless kind says otherwise) and
  // the month's visits; with law 51 for a part of the month when part is
  // set.
  void Chart(const std::string& group, const std::string& visits, bool part, char kind = 'i',
             const std::string& pointers = "") {
    std::string bytes = demo_;
    if (part) GiveLaw51Payer(bytes);
    const size_t from = bytes.find("\r\n%");
    const size_t to = bytes.find("\r\n!", from);
    ASSERT_NE(to, std::string::npos);
    bytes.replace(from + 2, to - from - 2, "%ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣  1t\r\n 2\r\n" + group + "&p0\r\n" +
                                               (pointers.empty() ? std::string(1, kind) + "2" : pointers));
    const size_t month = bytes.find("?0000000026 12");
    ASSERT_NE(month, std::string::npos);
    bytes.resize(month + 14);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "k/k2", bytes + visits + "\x04\x1A"));
  }

  // The demo's table pays the ECG in full every time; this clinic's (mark
  // 't') at 90 % from its second use, or in full (' ').
  static void MarkEcg(char mark) {
    ItemTable& table = ItemTables['i' - 'a'];
    for (int r = 1; r < table.count; ++r)
      if (std::strcmp(table.records[r], "ecg12") == 0) table.records[r][ItemRecord::kClassColumn] = mark;
  }

  // The examination lines of the claim (section 60 up to the next section).
  std::string ExaminationLines() const {
    std::string out;
    bool in = false;
    for (const std::string& record : Records(records)) {
      const std::vector<std::string> f = Fields(record);
      if (f[0] == "SI" || f[0] == "IY" || f[0] == "TO" || f[0] == "CO") {
        if (!f[1].empty()) in = f[1] == "60";
        if (in) out += record + "\r\n";
      }
    }
    return out;
  }

  std::string demo_;
};

// The 31 day fields of a line given once on each of the days.
std::string DayFields(std::initializer_list<int> days) {
  std::string out;
  for (int d = 1; d <= 31; ++d) out += std::count(days.begin(), days.end(), d) ? ",1" : ",";
  return out;
}

// An examination line: its head (fields 1 to 6 after "SI,") and its days.
std::string Si(const std::string& head, std::initializer_list<int> days) {
  return "SI," + head + ",,,,,," + DayFields(days) + "\r\n";
}

// The ECG's first use in full, its later ones at 117 with the repeat's
// line, each under the class of its days.
std::string Ecg(char cls, std::initializer_list<int> first, std::initializer_list<int> later, int repeats) {
  std::string out;
  if (first.size() != 0) out += Si(std::string("60,") + cls + ",160068410,,130,1", first);
  out += Si(std::string("60,") + cls + ",160068410,,," + std::to_string(repeats), later);
  out += Si(std::string(",") + cls + ",160000190,,117," + std::to_string(repeats), later);
  return out;
}

// The group without a public part: each use of the month, in day order.
//   [ecg12, hba1c] on days 4 and 25: 130 + 117 + 49 x 2 = 345 (the page:
//   179, then 179 - 13 = 166); with the revisits 345 + 254 = 599.
//   The same on days 4, 11 and 25: 130 + 117 x 2 + 49 x 3 = 511 (179 + 166
//   x 2); 511 + 381 = 892.
//   [hba1c, ecg12], the ECG second (in HbA1c's category, yet a line of its
//   own apart from the set): 345, 599.
//   [ecg12, 肺気量分画測定] on days 4 and 25: 130 + 117 + 90 x 2 = 427 (220,
//   then 207); 427 + 254 = 681.
TEST_F(RepeatedExamination, OnlyTheEcgIsLoweredAndEveryOtherItemKeepsEveryUse) {
  const struct {
    const char* name;
    const char* group;
    const char* visits;
    std::string lines;
    const char* ho;
  } cases[] = {
      {"[ECG, HbA1c] on two days", "ecg12 hba1c \r\n 179t\r\n",
       "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #i1:166_1029#r01:75:52?00000000",
       Ecg('1', {4}, {25}, 1) + Si("60,1,160010010,,49,2", {4, 25}), "599/2"},
      {"[ECG, HbA1c] on three days", "ecg12 hba1c \r\n 179t\r\n",
       "!4 10 0 #i1:179_1029#r01:75:52?00000000!11 10 0 #i1:166_1029#r01:75:52?00000000"
       "!25 10 0 #i1:166_1029#r01:75:52?00000000",
       Ecg('1', {4}, {11, 25}, 2) + Si("60,1,160010010,,49,3", {4, 11, 25}), "892/3"},
      {"[HbA1c, ECG]: the ECG second", "hba1c ecg12 \r\n 179t\r\n",
       "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #i1:166_1029#r01:75:52?00000000",
       Si("60,1,160010010,,49,2", {4, 25}) + Ecg('1', {4}, {25}, 1), "599/2"},
      {"[ECG, 肺気量分画測定]", "ecg12 肺気量分画測定 \r\n 220t\r\n",
       "!4 10 0 #i1:220_1024#r01:75:52?00000000!25 10 0 #i1:207_1024#r01:75:52?00000000",
       Ecg('1', {4}, {25}, 1) + Si(",1,160062610,,90,2", {4, 25}), "681/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart(c.group, c.visits, false);
    MarkEcg('t');
    PrintAndClaim("k\\k2", kClaimKokuho);
    EXPECT_EQ(ExaminationLines(), c.lines) << sjis::ToUtf8(records);
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(DayRowProblems(records), "");
    EXPECT_EQ(rows[0].points + "/" + rows[0].days, c.ho);
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
}

// The group inside and across a part of law 51 (class 2 inside, 1 outside;
// the part's KO is the sum of its class-2 lines). The month's uses count in
// day order across the part, and each line claims the uses of its own
// days.
//   Days 4 (#K) and 25: the part holds the month's first use: 130 + 49 +
//   127 = 306 on day 4; outside, the ECG's 117 and HbA1c's 49 on day 25.
//   HO 599 as without a part.
//   Days 4 and 25 (#K): the part's only use is the month's second: 117 + 49
//   + 127 = 293.
//   Days 4 (#K), 11 (#K) and 25: the part 130 + 117 + 49 x 2 + 127 x 2 = 599
//   on 2 days, HbA1c's class-2 line counting both of them; HO 892.
TEST_F(RepeatedExamination, AcrossAPublicPartEachSideClaimsItsOwnUses) {
  const struct {
    const char* name;
    const char* visits;
    std::string lines;
    const char* ho;
    const char* ko;
  } cases[] = {
      {"the first use inside the part",
       "!4 10 0 #K#i1:179_1029#r01:75:52?00000000!25 10 0 #i1:166_1029#r01:75:52?00000000",
       Si("60,2,160068410,,130,1", {4}) + Si("60,2,160010010,,49,1", {4}) + Ecg('1', {}, {25}, 1) +
           Si("60,1,160010010,,49,1", {25}),
       "599/2", "306/1"},
      {"the first use outside the part",
       "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #K#i1:166_1029#r01:75:52?00000000",
       Si("60,1,160068410,,130,1", {4}) + Si("60,1,160010010,,49,1", {4}) + Ecg('2', {}, {25}, 1) +
           Si("60,2,160010010,,49,1", {25}),
       "599/2", "293/1"},
      {"two uses inside the part, one after it",
       "!4 10 0 #K#i1:179_1029#r01:75:52?00000000!11 10 0 #K#i1:166_1029#r01:75:52?00000000"
       "!25 10 0 #i1:166_1029#r01:75:52?00000000",
       Ecg('2', {4}, {11}, 1) + Si("60,2,160010010,,49,2", {4, 11}) + Ecg('1', {}, {25}, 1) +
           Si("60,1,160010010,,49,1", {25}),
       "892/3", "599/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart("ecg12 hba1c \r\n 179t\r\n", c.visits, true);
    MarkEcg('t');
    PrintAndClaim("k\\k2", kClaimKokuho);
    std::string lines = ExaminationLines();
    // The order of the two classes' lines is the writer's; each class's
    // lines are compared in their order.
    for (const char cls : {'2', '1'}) {
      std::string want, got;
      for (const std::string& record : Records(c.lines)) want += Fields(record)[2] == std::string(1, cls) ? record : "";
      for (const std::string& record : Records(lines)) got += Fields(record)[2] == std::string(1, cls) ? record : "";
      EXPECT_EQ(got, want) << cls << "\n" << sjis::ToUtf8(records);
    }
    EXPECT_EQ(Disagreements(rows, records), "");
    EXPECT_EQ(DayRowProblems(records), "");
    EXPECT_EQ(rows[0].points + "/" + rows[0].days, c.ho);
    EXPECT_EQ(rows[1].points + "/" + rows[1].days, c.ko);
  }
}

// The ECG entered in two groups (once from the do-list, once afresh): the
// month's second use of the item is lowered whichever group holds it.
//   Days 4 (group 1) and 25 (group 2): 130 + 117 + 254 = 501 (not 514).
//   Both groups in the visit of day 4: 130 + 117 + 127 = 374.
//   Group 1 [ECG, HbA1c] on day 4, group 2 [ECG] on day 25: 179 + 117 +
//   254 = 550; group 2's use lowered though it is its own first.
//   Inside a part of 51 on day 4 (group 1), group 2 on day 25 outside: the
//   part keeps the month's first use in full, KO 130 + 127 = 257.
TEST_F(RepeatedExamination, AnItemInTwoGroupsIsLoweredFromTheMonthsSecondUse) {
  const struct {
    const char* name;
    const char* groups;
    const char* visits;
    bool part;
    const char* ho;
    const char* ko;
  } cases[] = {
      {"two groups on two days", "ecg12 \r\n 130t\r\necg12 \r\n 130t\r\n",
       "!4 10 0 #i1:130_1029#r01:75:52?00000000!25 10 0 #i2:117_1029#r01:75:52?00000000", false, "501/2", ""},
      {"two groups in one visit", "ecg12 \r\n 130t\r\necg12 \r\n 130t\r\n",
       "!4 10 0 #i1:130_1029#i2:117_1029#r01:75:52?00000000", false, "374/1", ""},
      {"the ECG with HbA1c first", "ecg12 hba1c \r\n 179t\r\necg12 \r\n 130t\r\n",
       "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #i2:117_1029#r01:75:52?00000000", false, "550/2", ""},
      {"the first use inside a part", "ecg12 \r\n 130t\r\necg12 \r\n 130t\r\n",
       "!4 10 0 #K#i1:130_1029#r01:75:52?00000000!25 10 0 #i2:117_1029#r01:75:52?00000000", true, "501/2",
       "257/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart(c.groups, c.visits, c.part, 'i', "i2\r\ni4");
    MarkEcg('t');
    PrintAndClaim("k\\k2", kClaimKokuho);
    EXPECT_EQ(Disagreements(rows, records), "") << sjis::ToUtf8(records);
    EXPECT_EQ(DayRowProblems(records), "");
    EXPECT_EQ(rows[0].points + "/" + rows[0].days, c.ho) << sjis::ToUtf8(ExaminationLines());
    if (c.part) {
      EXPECT_EQ(rows[1].points + "/" + rows[1].days, c.ko);
    }
    EXPECT_EQ(writer.ClaimErrorCount, 0);
  }
}

// The table edited after the visits were stored. The stored group says
// whether its later uses were priced lower (the "t" its summary line
// carries); the table says which item.
//   Stored without the mark, the table marking the ECG since: every use in
//   full, on the page and in the claim (179 x 2 + 254 = 612), no fault.
//   Stored with the mark, the table marking no item of the group any more:
//   the page and the claim price every use in full alike (612), and the
//   paper's check (its build's result puts it on the run's list) and the
//   claim's error list say the same words: the group, the item whose own
//   lowering is what the stored use lost (166 = 179 - 13, the ECG's 130 -
//   117), and the table to mend, so no claim file is made from it.
//   A group of the ECG alone stored so: its only item is the one lowered,
//   and it is priced as stored, 130 + 117 + 254 = 501, with no fault.
TEST_F(RepeatedExamination, ATableChangedAfterTheVisitsFollowsTheStoredVisits) {
  const char* visits = "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #i1:179_1029#r01:75:52?00000000";
  Chart("ecg12 hba1c \r\n 179\r\n", visits, false);
  MarkEcg('t');
  PrintAndClaim("k\\k2", kClaimKokuho);
  EXPECT_EQ(ExaminationLines(), Si("60,1,160068410,,130,2", {4, 25}) + Si("60,1,160010010,,49,2", {4, 25}))
      << sjis::ToUtf8(records);
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[0].points + "/" + rows[0].days, "612/2");
  EXPECT_EQ(writer.ClaimErrorCount, 0);

  const char* lowered = "!4 10 0 #i1:179_1029#r01:75:52?00000000!25 10 0 #i1:166_1029#r01:75:52?00000000";
  Chart("ecg12 hba1c \r\n 179t\r\n", lowered, false);
  MarkEcg(' ');
  const int errorsBefore = writer.ClaimErrorCount;
  PrintAndClaim("k\\k2", kClaimKokuho);
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[0].points + "/" + rows[0].days, "612/2");
  const std::string why =
      "検査「ecg12 hba1c」は ecg12 を２回目以降９０％で記録していますが、inspect.yak に ecg12 の t "
      "がありません。表を直してから作り直してください。";
  const std::string& problems = engine.State().Problems;
  EXPECT_NE(problems.find(why), std::string::npos) << sjis::ToUtf8(problems);
  // The paper run's build says the same, and its result puts the receipt
  // on the run's check list.
  EXPECT_NE(paperProblems.find(why), std::string::npos) << sjis::ToUtf8(paperProblems);
  EXPECT_NE(paperResult & kWarningRepeatMark, 0);
  EXPECT_EQ(writer.ClaimErrorCount - errorsBefore, 1);
  {
    ScopedModals modals;
    modals.ExpectBox("エラーがありました。jcsv ファイルは作りません。\njikierr や各 rp ファイルを参照してください。jcsv? は "
                     "jcsv?.err として残っています。");
    ASSERT_EQ(writer.FinishClaimFile(99), 0);
  }
  std::string jikierr;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "jikierr", jikierr));
  EXPECT_NE(jikierr.find(" " + why + "\r\n"), std::string::npos) << sjis::ToUtf8(jikierr);

  Chart("ecg12 \r\n 130t\r\n",
        "!4 10 0 #i1:130_1029#r01:75:52?00000000!25 10 0 #i1:117_1029#r01:75:52?00000000", false);
  MarkEcg(' ');
  const int errorsThen = writer.ClaimErrorCount;
  PrintAndClaim("k\\k2", kClaimKokuho);
  EXPECT_EQ(ExaminationLines(), Ecg('1', {4}, {25}, 1)) << sjis::ToUtf8(records);
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(rows[0].points + "/" + rows[0].days, "501/2");
  EXPECT_EQ(paperResult & kWarningRepeatMark, 0);
  EXPECT_EQ(writer.ClaimErrorCount, errorsThen);
  MarkEcg('t');
}

// An "other" act, which has no day row of the month's tables, used on both
// sides of a part of law 51: 心身医学療法(再診時) (80 points, 180020010) on
// day 4 inside the part and on day 25 outside it. Each class claims its own
// day: class 2 on day 4, class 1 on day 25, each count 1, the sum of its
// row. KO 127 + 80 = 207 on 1 day; HO 2 x (127 + 80) = 414 on 2 days.
TEST_F(RepeatedExamination, AnOtherActOnBothSidesOfAPartClaimsEachSideItsOwnDay) {
  Chart("心身医学療法(再診時)\r\n 80\r\n",
        "!4 10 0 #K#e1:80#r01:75:52?00000000!25 10 0 #e1:80#r01:75:52?00000000", true, 'e');
  PrintAndClaim("k\\k2", kClaimKokuho);
  EXPECT_NE(records.find("SI,80,2,180020010,,80,1,,,,,," + DayFields({4}) + "\r\n"), std::string::npos)
      << sjis::ToUtf8(records);
  EXPECT_NE(records.find(",1,180020010,,80,1,,,,,," + DayFields({25}) + "\r\n"), std::string::npos)
      << sjis::ToUtf8(records);
  EXPECT_EQ(Disagreements(rows, records), "");
  EXPECT_EQ(DayRowProblems(records), "");
  EXPECT_EQ(rows[0].points + "/" + rows[0].days, "414/2");
  EXPECT_EQ(rows[1].points + "/" + rows[1].days, "207/1");
}

}  // namespace
