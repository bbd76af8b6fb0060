/*
 * Loads the reference tables from a folder of text files and checks the globals they fill: item
 * tables by letter, the month table, disease names, law numbers, welfare rows and units. A test
 * first chooses the file set, then changes or removes files, registers the message boxes it
 * expects and calls Load. The results stay in globals, so the tests that load in a loop call
 * FreeReferenceTables between rounds. The last part covers switching the drug table to its sub
 * file and back, unit names, and the demo set.
 */
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Heading, revision and one code line, but no "#" line. On its own this text brings up the
// missing-category message, so most callers append the lines they want to test.
std::string ConstHead() {
  return "const.cst                                123456789\r\n202406\r\n"
         "JF    初診料                         291 111000110\r\n";
}

TEST_F(TablesTest, LoadsTheFixtureSetSilently) {
  UseFixture();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();

  EXPECT_EQ(51, RecordWidth);
  const ItemTable& p = TableOfKind('p');
  // The count takes in the heading as record 0 and the 0x1A end mark as the last record, so 5
  // means three drugs, at 1 to 3.
  ASSERT_EQ(5, p.count);
  EXPECT_STREQ("peros.yak", p.Record(0));
  EXPECT_STREQ("アスピリン錠100mg/1錠", p.Record(1));
  // The name ends in a NUL inside the record and the columns behind it stay reachable at fixed
  // offsets, which is why the string comparison above sees the name alone.
  EXPECT_EQ('t', p.Record(1)[ItemRecord::kTypeColumn]);
  EXPECT_STREQ("620000123", p.ClaimCode(1));
  EXPECT_STREQ("123456789", p.ClaimCode(0));
  EXPECT_EQ('\x1A', p.Record(4)[0]);

  // The shared slots show the records of the slot they share; outside claim
  // mode they carry no codes.
  const ItemTable& s = TableOfKind('s');
  // The pointers themselves are equal, not just the contents: both slots show one block, so a
  // change made through one letter appears under the other.
  EXPECT_EQ(p.records, s.records);
  EXPECT_EQ(p.count, s.count);
  EXPECT_EQ(nullptr, s.codes);
  EXPECT_EQ(TableOfKind('m').records, TableOfKind('q').records);
  EXPECT_EQ(TableOfKind('m').records, TableOfKind('v').records);

  // The month table keeps its month lines whole.
  const ItemTable& k = TableOfKind('k');
  // Month m is record m + 1, so January is at 2 and December at 13; the named days start at 14.
  EXPECT_STREQ("31 3", k.Record(2));
  EXPECT_STREQ("31 2", k.Record(13));
  EXPECT_STREQ("元日", k.Record(14));
  EXPECT_EQ(101, std::atoi(k.Record(14) + 32));
  EXPECT_EQ(31, MonthTableLength(1));
  EXPECT_EQ(29, MonthTableLength(2));  // a leap year's table
  EXPECT_EQ(0, MonthTableLength(0));
  EXPECT_EQ(0, MonthTableLength(13));

  EXPECT_EQ(202406, ConstCstRevision());
  // The value is 26 plus one for each "#" line, so this set has three categories.
  EXPECT_EQ(29, ChartHedLastLine);
  EXPECT_EQ('b', LabourAccidentCategoryLetter);

  std::vector<int> laws;
  // The list ends with a 0, which this loop relies on.
  for (int* n = WelfareLawNumbers; *n; ++n) laws.push_back(*n);
  EXPECT_EQ((std::vector<int>{41, 42, 80, 81, 82, 83, 85, 86, 88}), laws);

  // Sorted by programme, largest first; the later of two equal lines first.
  // The burden is hexadecimal up to 16 ("a" 10, "10" 16), decimal above.
  ASSERT_EQ(3, WelfareBurdenRows.count);
  EXPECT_EQ(85, WelfareBurdenRows.rows[0].programme);
  EXPECT_EQ(16, WelfareBurdenRows.rows[0].burden);
  EXPECT_EQ(80, WelfareBurdenRows.rows[1].programme);
  EXPECT_EQ(12, WelfareBurdenRows.rows[1].burden);
  EXPECT_EQ(1, WelfareBurdenRows.rows[1].rounding);
  EXPECT_EQ(18000, WelfareBurdenRows.rows[1].monthlyLimits[0]);
  EXPECT_EQ(8000, WelfareBurdenRows.rows[1].monthlyLimits[1]);
  EXPECT_EQ(10, WelfareBurdenRows.rows[2].burden);
  EXPECT_EQ(4, WelfareBurdenRows.rows[2].visitLimit);

  const DiseaseList& ref = DiseaseNameList[kDiagRef];
  ASSERT_EQ(8, ref.count);
  // Records 5 to 7 of the eight are the modifiers; the disease names come before them.
  EXPECT_EQ(5, ref.modifierStart);
  EXPECT_STREQ("右", ref.records[5]);
  EXPECT_EQ(4779004, std::atol(ref.records[2] + 33));
  const DiseaseList& sub = DiseaseNameList[kDiagSub];
  EXPECT_EQ(3, sub.count);
  // 5 is past the three records of this list, so a loop that starts at modifierStart has to be
  // bounded by count.
  EXPECT_EQ(5, sub.modifierStart) << "without a %sy line diag.sub takes that of diag.ref";

  EXPECT_EQ(kSpareRecords, ItemTables[kSpareSlot].count);
}

TEST_F(TablesTest, SharedSlotsCarryTheCodesInClaimMode) {
  UseFixture();
  ScopedModals modals;
  // The mode is switched on before Load. Without it the same shared slot has no codes at all, as
  // the test above shows.
  ScopedElectronicClaimMode claims;
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_EQ(TableOfKind('p').codes, TableOfKind('s').codes);
  EXPECT_STREQ("620000123", TableOfKind('s').ClaimCode(1));
  EXPECT_STREQ("620007890", TableOfKind('v').ClaimCode(1));
}

// The cases put the threshold between 42 and 43 bytes, line end not counted: 42 still gives 41,
// and 43 gives 51.
TEST_F(TablesTest, RecordWidthFollowsTheFirstLineOfTheDrugTable) {
  struct Case {
    size_t length;
    int width;
  };
  for (Case c : {Case{42, 41}, Case{43, 51}, Case{50, 51}, Case{9, 41}}) {
    UseFixture();
    // The name itself takes 9 bytes, so the padding brings the line to the wanted length and the
    // shortest case gets none.
    Write("peros.yak", "peros.yak" + std::string(c.length - 9, ' ') + "\r\n");
    ScopedModals modals;
    ASSERT_EQ(kTablesLoaded, Load());
    EXPECT_EQ(c.width, RecordWidth) << c.length;
    FreeReferenceTables();
  }
}

// Unlike a missing treat.yak in the next test, a missing peros.yak ends the load with a result of
// its own, which LoadTablesExitCode turns into 0.
TEST_F(TablesTest, MissingDrugTableStopsTheLoad) {
  UseFixture();
  Remove("peros.yak");
  ScopedModals modals;
  modals.ExpectBox("peros.yak ファイルがありません。");
  int result = Load();
  EXPECT_EQ(kTablesMissingDrugTable, result);
  EXPECT_EQ(0, LoadTablesExitCode(result));
  EXPECT_TRUE(modals.Failures().empty());
  EXPECT_EQ(std::string("エラー"), modals.Box(0).caption);
}

TEST_F(TablesTest, MissingTableFileIsReportedByBothReadsAndLeavesAnEmptyTable) {
  UseFixture();
  Remove("treat.yak");
  ScopedModals modals;
  // The file is read twice and both reads report it missing, hence two equal boxes.
  modals.ExpectBox("treat.yak ファイルはありません。").ExpectBox("treat.yak ファイルはありません。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty());
  EXPECT_EQ(0u, modals.PendingSteps());
  const ItemTable& t = TableOfKind('t');
  // An empty table still holds its end mark as a record, so the count is 1 and not 0, and a search
  // in it returns -1.
  EXPECT_EQ(1, t.count);
  EXPECT_EQ('\x1A', t.Record(0)[0]);
  EXPECT_EQ(-1, FindTableItem("処置A", t, 0, 0));
  EXPECT_EQ(5, TableOfKind('p').count) << "the other tables load as before";
}

TEST_F(TablesTest, OverLongTableKeepsFiveHundredLinesAndSaysSo) {
  UseFixture();
  std::string text = "treat.yak                                123456789\r\n";
  // Record i is named with 1000 + i and the heading is record 0, which makes 600 lines, 100 more
  // than are kept.
  for (int i = 1; i < 600; ++i) text += "item" + std::to_string(1000 + i) + std::string(22, ' ') + "        10\r\n";
  Write("treat.yak", text);
  ScopedModals modals;
  modals.ExpectBox("treat.yak ファイルは行数が多すぎます");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
  EXPECT_EQ(0u, modals.PendingSteps());
  const ItemTable& t = TableOfKind('t');
  EXPECT_EQ(kTableFileCapacity, t.count);
  // Record 499 is the last one kept. The end mark follows at index 500, one past the count,
  // whereas in the drug table of the fixture set it is included in the count.
  EXPECT_STREQ("item1499", t.Record(499));
  EXPECT_EQ('\x1A', t.Record(500)[0]);
}

TEST_F(TablesTest, YakListLongerThanItsSlotsIsCut) {
  UseFixture();
  std::string yak;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "yak", yak));
  Write("yak", yak + "extra1\r\nextra2\r\n");
  ScopedModals modals;
  modals.ExpectBox("yak ファイルは行数が多すぎます");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
  // Index 0 lies before the letters, so u is at 'u' - 'a' + 1 = 21. Its name is intact, so the
  // surplus lines did not overwrite it.
  EXPECT_STREQ("const.cst", YakList['u' - 'a' + 1]);
}

TEST_F(TablesTest, WelfareRowWithMissingFieldsTakesNothingFromTheRowBefore) {
  UseFixture();
  // The full row 90 comes first, so its 18000 and 8000 would show up in row 81 if values were
  // carried over. The short row and the bare $ bring one message apiece, yet both are kept.
  Write("const.cst", ConstHead() + "# c600\r\n$ 90 1 0 3 0 18000 8000 0 0\r\n$ 81 2 1\r\n$\r\n");
  ScopedModals modals;
  modals.ExpectBox("const.cst の福祉一部負担に誤りがあります。")
      .ExpectBox("const.cst の福祉一部負担に誤りがあります。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
  ASSERT_EQ(3, WelfareBurdenRows.count);
  // Sorted by programme, largest first, the rows are 90, 81 and 0.
  const WelfareBurdenRow& row81 = WelfareBurdenRows.rows[1];
  EXPECT_EQ(81, row81.programme);
  EXPECT_EQ(2, row81.burden);
  EXPECT_EQ(1, row81.rounding);
  EXPECT_EQ(0, row81.visitLimit);
  EXPECT_EQ(0, row81.monthlyLimits[0]);
  EXPECT_EQ(0, WelfareBurdenRows.rows[2].programme) << "a bare $ line is an empty row";
}

// The expected last line is 26 plus the number of "#" lines. The one with two blanks counts there
// too, though it yields no labour letter and leaves -1.
TEST_F(TablesTest, ConstLinesShortOrOddReadSafely) {
  struct Case {
    const char* name;
    std::string body;
    int hedLastLine;
    int labour;
    std::vector<int> laws;
    int welfareRows;
  };
  // This list ends in 90 where the law line of the fixture set ends in 88, so the two cannot be
  // confused.
  std::vector<int> builtin{41, 42, 80, 81, 82, 83, 85, 86, 90};
  const Case cases[] = {
      {"no law line takes the built-in list", "# 0\r\n# 1\r\n", 28, 'b', builtin, 0},
      {"a remark after the law numbers is not a number", "# 0\r\n*80 81 x\r\n", 27, -1, {80, 81}, 0},
      {"a # line with its entry farther away is no labour category", "# 0\r\n#  1\r\n", 28, -1, builtin, 0},
      {"fifty-one $ lines keep fifty", "# 0\r\n", 27, -1, builtin, 50},
      {"a bare code line has no points", "JS\r\n# 0\r\n", 27, -1, builtin, 0},
  };
  for (const Case& c : cases) {
    UseFixture();
    std::string body = c.body;
    // An expected count of 50 is also the signal to add the rows, with programmes 100 to 150. The
    // first 50 are kept, so after sorting 149 leads; 150 would mean that the last line had got in.
    // The surplus line is dropped without a message.
    if (c.welfareRows == 50) {
      for (int i = 0; i < 51; ++i) body += "$ " + std::to_string(100 + i) + " 1 0 0 0 0 0 0 0\r\n";
    }
    Write("const.cst", ConstHead() + body);
    ScopedModals modals;
    ASSERT_EQ(kTablesLoaded, Load()) << c.name;
    EXPECT_TRUE(modals.Boxes().empty()) << c.name << ": " << modals.BoxTexts();
    EXPECT_EQ(c.hedLastLine, ChartHedLastLine) << c.name;
    EXPECT_EQ(c.labour, LabourAccidentCategoryLetter) << c.name;
    std::vector<int> laws;
    for (int* n = WelfareLawNumbers; *n; ++n) laws.push_back(*n);
    EXPECT_EQ(c.laws, laws) << c.name;
    EXPECT_EQ(c.welfareRows, WelfareBurdenRows.count) << c.name;
    if (c.welfareRows == 50) {
      EXPECT_EQ(149, WelfareBurdenRows.rows[0].programme) << c.name;
    }
    // The tables are global, so they are freed before the next case loads its own.
    FreeReferenceTables();
  }
}

// A record keeps 40 bytes of a line; the law numbers and the welfare rows
// are read from the whole line, so a limit of 4000000 is not cut to 4000.
TEST_F(TablesTest, LawAndWelfareLinesOverFortyBytesAreReadWhole) {
  UseFixture();
  // The law line is 1 + 14 * 2 + 13 = 42 bytes long: the star, fourteen numbers and the blanks
  // between them. Cut at 40 bytes it would lose the 94.
  Write("const.cst", ConstHead() + "# 0\r\n*41 42 80 81 82 83 85 86 88 90 91 92 93 94\r\n" +
                         "$ 80 12 1 0 0 18000 8000 4000000 5000000\r\n$ 81 10 0 0 0 0 0 0 0\r\n");
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
  std::vector<int> laws;
  for (int* n = WelfareLawNumbers; *n; ++n) laws.push_back(*n);
  EXPECT_EQ((std::vector<int>{41, 42, 80, 81, 82, 83, 85, 86, 88, 90, 91, 92, 93, 94}), laws);
  ASSERT_EQ(2, WelfareBurdenRows.count);
  // 81 sorts ahead of 80, so the row written first is found at index 1.
  const WelfareBurdenRow& row80 = WelfareBurdenRows.rows[1];
  EXPECT_EQ(80, row80.programme);
  EXPECT_EQ(4000000, row80.monthlyLimits[2]);
  EXPECT_EQ(5000000, row80.monthlyLimits[3]);
}

TEST_F(TablesTest, ConstWithoutCategoriesIsReported) {
  UseFixture();
  Write("const.cst", ConstHead());
  ScopedModals modals;
  modals.ExpectBox("const.cst に分類(#)の行がありません。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty());
  // With no category the value stays at its base of 26. The revision does not depend on the
  // categories and is still read.
  EXPECT_EQ(26, ChartHedLastLine);
  EXPECT_EQ(202406, ConstCstRevision());
}

// A missing const.cst does not stop the load: after the two reports it ends normally, with
// revision 0 and no category lines.
TEST_F(TablesTest, MissingConstGivesRevisionZero) {
  UseFixture();
  Remove("const.cst");
  ScopedModals modals;
  modals.ExpectBox("const.cst ファイルはありません。").ExpectBox("const.cst ファイルはありません。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_EQ(0, ConstCstRevision());
  EXPECT_EQ(26, ChartHedLastLine);
}

// The result is 1 when the sub table is now in use. A 0 comes both from a refused switch and from
// a switch back to the main table, so a caller cannot tell these two apart by it.
TEST_F(TablesTest, SwitchingToTheSubTableAndBack) {
  UseFixture();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());

  // The one box belongs to the refused switch; the two later switches have to stay silent.
  modals.ExpectBox("    peros.sub がありません。");
  EXPECT_EQ(0, SwitchTableVariant(nullptr, 's'));
  EXPECT_STREQ("peros.yak", YakList['p' - 'a' + 1]);
  EXPECT_STREQ("アスピリン錠100mg/1錠", TableOfKind('p').Record(1));

  Write("peros.sub", "peros.sub                                123456789\r\n"
                     "ロキソニン錠60mg              t    10.10 620098801\r\n");
  EXPECT_EQ(1, SwitchTableVariant(nullptr, 's'));
  EXPECT_STREQ("peros.sub", YakList['p' - 'a' + 1]);
  EXPECT_STREQ("ロキソニン錠60mg", TableOfKind('p').Record(1));
  // The shared slot has to follow the reload, or s would go on pointing at the records of the
  // former table.
  EXPECT_EQ(TableOfKind('p').records, TableOfKind('s').records);

  EXPECT_EQ(0, SwitchTableVariant(nullptr, 'p'));
  EXPECT_STREQ("peros.yak", YakList['p' - 'a' + 1]);
  EXPECT_STREQ("アスピリン錠100mg/1錠", TableOfKind('p').Record(1));
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
  EXPECT_EQ(0u, modals.PendingSteps());
}

// A reload that cannot find peros.yak leaves no usable tables: the caller
// must hear of it, as at start-up, and not go on with empty tables.
TEST_F(TablesTest, SwitchingReportsAFailedReload) {
  UseFixture();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  Write("peros.sub", "peros.sub\r\n");
  // peros.sub exists at this point, so peros.yak is the one drug file missing. Asking for the main
  // table while it is already in use still reads the files again.
  Remove("peros.yak");
  modals.ExpectBox("peros.yak ファイルがありません。");
  EXPECT_EQ(kTablesMissingDrugTable, SwitchTableVariant(nullptr, 'p'));
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
  EXPECT_EQ(0u, modals.PendingSteps());
}

TEST_F(TablesTest, NormalizeUnitReplacesTheUnitLetter) {
  UseFixture();
  // The letters before the semicolon pair by position with the names after it: t with 錠, c with
  // カプセル. The setting is in place before Load, after which Units holds two entries.
  std::snprintf(Settings.extra, sizeof Settings.extra, "\r\nunit=t,c;錠,カプセル\r\n");
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  ASSERT_EQ(2, Units.count);
  struct Case {
    const char* in;
    int size;
    int result;
    const char* out;
  };
  const Case cases[] = {
      {"ABC 2t", 32, 1, "ABC 2錠"},
      {"ABC 1.5c x", 32, 1, "ABC 1.5カプセル"},  // what follows the letter is dropped
      {"ABC 2l", 32, 1, "ABC 2L"},
      {"ABC", 32, 0, "ABC"},
      {"ABC 2", 32, 0, "ABC 2"},
      {"ABC 2q", 32, 0, "ABC 2q"},
      {"ABC 2c", 12, 0, "ABC 2c"},  // the unit text would not fit the buffer
  };
  for (const Case& c : cases) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    // The limit is c.size, not the 32 bytes of buf. In the last case "ABC 2" takes 5 bytes, カプセル 8
    // as double-byte text and the NUL 1; that is 14 against 12, so the text stays as it was.
    EXPECT_EQ(c.result, NormalizeUnit(buf, c.size)) << c.in;
    EXPECT_STREQ(c.out, buf) << c.in;
  }
}

TEST_F(TablesTest, NormalizeUnitWithoutUnitsChangesNothing) {
  UseFixture();
  Settings.extra[0] = '\0';
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  // With units defined the same text became "ABC 2L" in the test above; without them even that
  // change is left out.
  char buf[16] = "ABC 2l";
  EXPECT_EQ(0, NormalizeUnit(buf, sizeof buf));
  EXPECT_STREQ("ABC 2l", buf);
}

TEST_F(TablesTest, DemoTablesLoadWithoutAnyMessage) {
  UseDemo();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
  EXPECT_EQ(202406, ConstCstRevision());
  EXPECT_EQ(51, RecordWidth);
  // k is the eleventh letter and the first category raises the value to 27, so reaching k takes at
  // least 26 + 11 = 37.
  EXPECT_GE(ChartHedLastLine, 26 + 11) << "the categories reach the letter k";
  for (char letter : std::string("acehikmoprtux")) {
    // Going by the fixture tables, the count includes the heading and the end mark, so more than
    // 10 means at least nine items.
    EXPECT_GT(TableOfKind(letter).count, 10) << letter;
  }
  EXPECT_GT(TableOfKind('w').count, 3) << "the film sizes";
  EXPECT_GT(DiseaseNameList[kDiagRef].count, 100);
  // Strictly less, so at least one modifier record exists in the list.
  EXPECT_LT(DiseaseNameList[kDiagRef].modifierStart, DiseaseNameList[kDiagRef].count);
}

}  // namespace
