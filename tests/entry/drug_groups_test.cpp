// The drug dialog's OK over the daily-record window: the groups its rows and
// do rows become, stored in the chart's record lines and pointer entries and
// named in the record text, byte for byte; and the refusals, after which the
// chart is as it was.
#include "entry/drug_groups.h"

#include "tests/entry/drug_visit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

DrugEntryRow Drug(const char* name, const char* quantity, int reference, char type = 't') {
  return {name, quantity, reference, type};
}
DrugEntryRow Text(const char* name, const char* quantity = "") { return {name, quantity, 0, 0}; }

class DrugGroups : public DrugVisitTest {
protected:
  void SetUp() override {
    DrugVisitTest::SetUp();
    Table('p', {Record("錠A", 't', "4.06"), Record("錠B", 't', "10.95"), Record("散C", 'g', "5.00", "", 's'),
                Record("湿布D", 't', "12.00", "", 'z')});
    Table('v', {Record("注E", 't', "120.00"), Record("注F", 't', "30.00")});
    Table('q', {Record("注H", 't', "120.00"), Record("特注G", 'j', ""), Record("特注G乳", 't', "")});
    // The special injections carry their points from column 33.
    std::snprintf(TableOfKind('q').records[2] + 32, 9, " 30");
    std::snprintf(TableOfKind('q').records[3] + 32, 9, " 50");
    std::snprintf(TableOfKind('p').records[0], kItemRecordWidth, "peros.yak");
    Write("peros.sub", "peros.sub\r\n錠S                           t   2.50\r\n散T                           t   8.00\r\n"
                       "錠X                           t   2x50\r\n");
  }

  DrugOkResult Ok(char kind, const std::vector<DrugDoRow>& doRows, const std::vector<DrugEntryRow>& rows) {
    client->CurrentKind = kind;
    client->DialogGroupCount = CountPointers(kind, client->Chart.pointers);
    return WriteDrugGroups(client, *client, doRows, rows);
  }
};

// 4.06 and 10.95 yen are 15.01 yen: 2 points, 14 for the 7 days.
TEST_F(DrugGroups, AnOralGroupWithItsUsageRowIsStoredAndAppended) {
  ASSERT_EQ(Ok('p', {}, {Drug("錠A", "1", 1), Drug("錠B", "1", 2), Text("@分3毎食後", "7")}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{"錠A  1t", "錠B  1t", " 2b分3毎食後"}));
  EXPECT_STREQ(client->Chart.pointers[0], "p0");
  EXPECT_EQ(Items(), "#p1*7;14:11");
  EXPECT_EQ(client->DialogGroupCount, 1);

  // Repeated by its do-number: priced again, appended, no new lines.
  ASSERT_EQ(Ok('p', {{"p1", "14"}}, {}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{"錠A  1t", "錠B  1t", " 2b分3毎食後"}));
  EXPECT_EQ(Items(), "#p1*7;14:11#p1*14;28:0");
  EXPECT_EQ(client->ChosenGroup, 0);
}

TEST_F(DrugGroups, TwoOralGroupsInOneOk) {
  ASSERT_EQ(Ok('p', {},
               {Drug("錠A", "2", 1), Text("*食後に", ""), Text("@分2朝夕", "7"), Drug("散C", "3", 3, 'g'),
                Drug("湿布D", "1", 4), Text("", "14")}),
            DrugOkResult::kDone);
  // 15 yen apart with 12 yen: 2 points; a home-use item marks its group.
  EXPECT_EQ(RecordLines(), (Lines{"錠A  2t", "*食後に", " 1b分2朝夕", "散C    3g", "湿布D  1t", " 2z"}));
  EXPECT_EQ(Items(), "#p1*7;7:11#p2*14;28:0");
}

TEST_F(DrugGroups, ARowPickedFromTheSubFileIsPricedFromItsLine) {
  ASSERT_EQ(Ok('p', {}, {Drug("散T", "3", -2), Text("@頓用", "3")}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{"散T  3t", " 2b頓用"}));  // 24 yen
}

TEST_F(DrugGroups, AnInjectionGroupEndsAtTheFirstEmptyRow) {
  ASSERT_EQ(Ok('v', {}, {Drug("注E", "1", 1), Drug("注F", "0.5", 2), Text("")}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{"注E  1t", "注F  0.5t", " 13"}));  // 135 yen
  EXPECT_EQ(Items().substr(0, 7), "#v1;13:");
}

// A special injection of a child under 6 at the visit: the item and the
// infants' record after it, then a second summary line with their points.
TEST_F(DrugGroups, ASpecialInjectionOfAnInfant) {
  ASSERT_EQ(Ok('q', {}, {Drug("注H", "1", 1), Drug("特注G", "", 2, 'j')}), DrugOkResult::kDone);
  Lines lines = RecordLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], " 12");  // 120 yen
  EXPECT_EQ(lines[2], std::string("特注G") + std::string(25, ' ') + "j  ");
  EXPECT_EQ(lines[3].substr(0, 7), "特注G乳");
  EXPECT_EQ(lines[4], " 80");

  // At 6 the item stands alone.
  client->VisitDate[0] = 2025;
  ASSERT_EQ(Ok('q', {}, {Drug("注H", "1", 1), Drug("特注G", "", 2, 'j')}), DrugOkResult::kDone);
  lines = RecordLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[8], " 30");
}

// Each refused OK shows its message and writes nothing.
TEST_F(DrugGroups, RefusalsWriteNothing) {
  ASSERT_EQ(Ok('p', {}, {Drug("錠A", "1", 1), Text("@分3", "7")}), DrugOkResult::kDone);
  struct Case {
    char kind;
    std::vector<DrugDoRow> doRows;
    std::vector<DrugEntryRow> rows;
    const char* message;
  };
  const Case cases[] = {
      // Drugs after the last usage row would be lost.
      {'p', {}, {Drug("錠A", "1", 1), Text("@分3", "7"), Drug("錠B", "1", 2)}, "記入が不正です"},
      {'p', {}, {Drug("錠A", "1", 1)}, "記入が不正です"},
      {'p', {}, {Drug("錠A", "", 1), Text("@分3", "7")}, "記入が不正です"},
      {'p', {}, {Drug("錠A", "1234567890", 1), Text("@分3", "7")}, "記入が不正です"},
      // No drug at all, yet the group would bill its one point.
      {'p', {}, {Drug("錠A", "0", 1), Text("@分3", "7")}, "記入が不正です"},
      {'p', {}, {Drug("錠A", "0.00001", 1), Text("@分3", "7")}, "記入が不正です"},
      // Groups of no drug: a quantity typed without its drug reads as a
      // usage row, and each usage row would end a group billed a point a day.
      {'p', {}, {Text("", "5"), Text("@分3", "7")}, "記入が不正です"},
      {'p', {}, {Drug("錠A", "1", 1), Text("@分3", "7"), Text("@眠前", "7")}, "記入が不正です"},
      {'s', {}, {Text("*痛む時", ""), Text("@頓用", "5")}, "記入が不正です"},
      {'c', {}, {Text("患部に塗布")}, "記入が不正です"},
      {'v', {}, {Text("*側管より")}, "記入が不正です"},
      // Days count whole, in at most the four digits a do row takes: read
      // as they were, these would be stored as 7 and 999999 days.
      {'p', {}, {Drug("錠A", "1", 1), Text("@分3", "7.5")}, "記入が不正です"},
      {'s', {}, {Drug("錠A", "1", 1), Text("@頓用", "99999999")}, "記入が不正です"},
      {'p', {{"p1", "7.5"}}, {}, "do処方の入力もれです"},
      // Eight digits of tablets over four digits of days overflow the sums.
      {'p', {}, {Drug("錠A", "99999999", 1), Text("@分3", "9999")}, "薬剤料が大きすぎて入りません"},
      {'v', {}, {Drug("注E", "1", 1), Text(""), Drug("注F", "1", 2)}, "記入が不正です"},
      {'p', {{"p1", ""}}, {}, "do処方の入力もれです"},
      {'v', {{"", "3"}}, {}, "do処方の入力もれです"},
      {'p', {{"p2", "7"}}, {}, "p2 はありません。"},
      {'p', {{"p0", "7"}}, {}, "p0 はありません。"},
      {'p', {{"s1", "7"}}, {}, "s1 はありません。"},
      // A valid do row before a refused row: the group is not repeated.
      {'p', {{"p1", "7"}}, {Drug("錠A", "1", 1)}, "記入が不正です"},
      {'p', {}, {Drug("錠S", "1", -5), Text("@分3", "7")}, "subファイルに錠Sがありません"},
      {'q', {}, {Drug("特注G", "", 2, 'j'), Text("@朝", "1")}, "特殊注射の記入が不正です"},
      {'q', {}, {Drug("注H", "1", 1)}, "特殊注射の記入が不正です"},
      {'q', {}, {Drug("注H", "", 1)}, "特殊注射の項目が不正です"},
      // A line of the ".sub" file is priced from its own columns: checked
      // as the loader checks a table.
      {'p', {}, {Drug("錠X", "1", -3), Text("@分3", "7")}, "peros.sub の 4 行目の点数・金額・数量に誤りがあります。"},
      // The stored line is read as the name up to its first blank.
      {'p', {}, {Drug("錠A 朝", "1", 1), Text("@分3", "7")}, "薬名に空白があります。"},
      // A name changed after its pick is the drug it names, which no table has.
      {'p', {}, {Drug("錠AX", "1", 1), Text("@分3", "7")}, "錠AX はありません。"},
      {'p', {}, {Drug(("錠A<" + std::string(47, 'x') + ">").c_str(), "12", 1), Text("@分3", "7")},
       "薬名が長すぎて入りません。"},
  };
  for (const Case& c : cases) {
    std::string before = Bytes();
    modals.ExpectBox(c.message);
    EXPECT_EQ(Ok(c.kind, c.doRows, c.rows), DrugOkResult::kRefused) << c.message;
    EXPECT_EQ(Bytes(), before) << c.message;
  }
}

// A drug of a 28-byte name with a quantity of two characters: the name keeps
// every byte and a blank stands before the quantity, so the stored line names
// the drug and its do number prices the group again in full.
TEST_F(DrugGroups, ALongNameAndItsQuantityNeverTouch) {
  const std::string name = "ｱﾝﾌﾞﾛｷｿｰﾙ塩酸塩徐放ｶﾌﾟｾﾙ錠15";
  ASSERT_EQ(name.size(), 28u);
  std::string record = name + "  t     5.70";
  record[name.size()] = '\0';
  Table('p', {record});
  ASSERT_EQ(Ok('p', {}, {Drug(name.c_str(), "12", 1), Text("@分3", "7")}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{name + "  12t", " 7b分3"}));  // 68.40 yen
  EXPECT_EQ(Items(), "#p1*7;49:11");

  ASSERT_EQ(Ok('p', {{"p1", "7"}}, {}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{name + "  12t", " 7b分3"}));
  EXPECT_EQ(Items(), "#p1*7;49:11#p1*7;49:0");
}

// A group stored with a name that no table and no other table file has is
// never priced again at nothing: its do number is refused.
TEST_F(DrugGroups, ARepeatedGroupWithAnItemNoTableHasIsRefused) {
  Remove("peros.sub");
  Group(client->Chart, 'p', 0, {"錠A1512t"}, " 45b分3");
  const std::string before = Bytes();
  modals.ExpectBox("錠A1512t はありません。");
  EXPECT_EQ(Ok('p', {{"p1", "7"}}, {}), DrugOkResult::kRefused);
  EXPECT_EQ(Bytes(), before);
}

// The usage is stored whole on the summary line, or refused: a cut one
// would be printed on the slip as the whole instruction.
TEST_F(DrugGroups, AUsageIsKeptWholeOrRefused) {
  std::string usage = "@";
  while (usage.size() < 49) usage += "服";
  ASSERT_EQ(Ok('p', {}, {Drug("錠A", "1", 1), Text(usage.c_str(), "7")}), DrugOkResult::kDone);
  EXPECT_EQ(RecordLines().back(), " 1b" + usage.substr(1));

  usage += "服";  // " 1b" and 50 bytes: one byte over the line
  const std::string before = Bytes();
  modals.ExpectBox("用法が長すぎて入りません。");
  EXPECT_EQ(Ok('p', {}, {Drug("錠A", "1", 1), Text(usage.c_str(), "7")}), DrugOkResult::kRefused);
  EXPECT_EQ(Bytes(), before);
}

TEST_F(DrugGroups, AGroupOfOnePointIsDroppedInDrugPickMode) {
  client->DrugPickMode = 1;
  modals.ExpectBox("１５円以下で薬剤料はとれません。");
  ASSERT_EQ(Ok('p', {}, {Drug("錠A", "1", 1), Text("@分3", "7"), Drug("錠B", "2", 2), Text("@分2", "5")}),
            DrugOkResult::kDone);
  EXPECT_EQ(RecordLines(), (Lines{"錠B  2t", " 2b分2"}));
  EXPECT_EQ(Items(), "#p1*5;10:11");
}

}  // namespace
