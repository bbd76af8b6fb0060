/*
 * Checks how fee codes and item names are found in the loaded tables and what a failed search
 * reports. A test picks the demo or fixture tables, loads them, and only then looks anything up.
 * ConstPoints returns the points and, in electronic claim mode, also leaves the claim code in the
 * global LastClaimCode. ScopedModals collects the message boxes, so a test can show that a search
 * stayed silent or complained the expected number of times.
 */
#include "core/fee_lookup.h"

#include "core/claim_mode.h"
#include "core/reference_tables.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds the common first step, choosing the fixture tables and loading them, to the table test
// base.
class FeeLookupTest : public TablesTest {
protected:
  void LoadFixture() {
    // The choice must come before Load, which reads whichever set is selected at that moment.
    UseFixture();
    ASSERT_EQ(kTablesLoaded, Load());
  }
};

TEST_F(FeeLookupTest, DemoConsultationFeesAndTheirClaimCodes) {
  UseDemo();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  // Starting from a known 0 lets the check after the two lookups show that neither wrote to it.
  LastClaimCode = 0;
  EXPECT_EQ(75, ConstPoints("JR", 0));
  EXPECT_EQ(291, ConstPoints("JF", 0));
  EXPECT_EQ(0, LastClaimCode) << "outside claim mode the code is left alone";
  {
    // Claim mode holds only inside this block; the check after it confirms that the flag has gone
    // back to 0.
    ScopedElectronicClaimMode claims;
    EXPECT_EQ(75, ConstPoints("JR", 1));
    EXPECT_EQ(112007410, LastClaimCode);
    EXPECT_EQ(291, ConstPoints("JF", 1));
    EXPECT_EQ(111000110, LastClaimCode);
    EXPECT_EQ(52, ConstPoints("JRP", 1));
    EXPECT_EQ(112011010, LastClaimCode);
  }
  EXPECT_EQ(0, ElectronicClaimMode);
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
}

TEST_F(FeeLookupTest, DemoHoldsEveryFeeCodeTheVisitsUse) {
  UseDemo();
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  const char* codes[] = {"JF",   "JFDF", "JFE",  "JFH",  "JFN",  "JFJ",  "JFI",  "JFEP", "JFHP", "JFNP",
                         "JFYS", "JFKT", "JFGK", "JFHK", "JR",   "JRB",  "JRP",  "JRE",  "JRH",  "JRN",
                         "JREP", "JRHP", "JRNP", "JREN", "JRHN", "JRNN", "JRYS", "JRCK", "JRMS", "JRKT",
                         "JRGK", "JRHK", "JRS",  "JRT",  "JCI",  "JCKF", "JCKR", "JD",   "JDPP", "JDI",
                         "JDTYK", "JDG1", "JDG2", "JDR", "JDRP", "JDRI", "JDTYS", "JDRG1", "JDRG2", "JDP",
                         "JDC",  "JMY",  "JMD",  "JIM",  "JIV",  "JVJ",  "JMI",  "JMB",  "JB",   "JBB",
                         "JTU",  "JTB",  "JTC",  "JTH",  "JTI",  "JTV",  "JTP",  "JTR",  "JHH",  "JTE",
                         "JHN",  "JTG",  "JOB",  "JOJ",  "JEF",  "JIH",  "JIL",  "JIN",  "JXDH", "JXDO",
                         "JXP",  "JXPD", "JXDE", "JXDP", "JXDS", "JXDB", "JXDC", "JXPB", "JXPI", "JXPY",
                         "JXE",  "JXZD", "JXZS", "JXZP", "JXT1", "JXT2", "JXT3", "JXT4", "JXT5", "JXT6",
                         "JXT7", "JXT8", "JXT9", "JLFF", "JLRR", "JLI",  "JL5",  "JLU",  "JJU",  "JLB",
                         "JLF",  "JRPR"};
  // Greater than zero rules out both the -1 of a missing code and a line that carries no points.
  for (const char* code : codes) EXPECT_GT(ConstPoints(code, 0), 0) << code;
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
  EXPECT_EQ(125, JtPoints(1, 0));
  EXPECT_EQ(130, JtPoints(6, 0));
  // An index beyond the last entry yields 0 here, not the -1 that ConstPoints gives for an unknown
  // code.
  EXPECT_EQ(0, JtPoints(7, 0));
}

// The second argument asks for the late elderly variant, whose key is the code with an X added.
// With it set, JT is read from the JTX line and gives 20; without it the plain line gives 10. The
// claim code follows the line that was used.
TEST_F(FeeLookupTest, LateElderlyVariantIsPreferredExceptForJrp) {
  LoadFixture();
  ScopedModals modals;
  ScopedElectronicClaimMode claims;
  EXPECT_EQ(20, ConstPoints("JT", 1));
  EXPECT_EQ(190000020, LastClaimCode);
  EXPECT_EQ(10, ConstPoints("JT", 0));
  EXPECT_EQ(190000010, LastClaimCode);
  EXPECT_EQ(291, ConstPoints("JF", 1)) << "no variant line: the plain line";
  EXPECT_EQ(52, ConstPoints("JRP", 1)) << "JRP is never extended, though a JRPX line exists";
  EXPECT_EQ(112011010, LastClaimCode);
  EXPECT_EQ(FindConstCode("JTX", 0), FindConstCode("JT", 1));
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
}

// With the variant flag set, neither a variant nor a plain line exists, yet only one box may
// appear. The preset 123 shows that a failed lookup leaves the previous claim code in place.
TEST_F(FeeLookupTest, MissingCodeIsReportedOnceAndKeepsTheLastClaimCode) {
  LoadFixture();
  ScopedModals modals;
  modals.ExpectBox("JZZ は CONST.CST にありません。");
  ScopedElectronicClaimMode claims;
  LastClaimCode = 123;
  EXPECT_EQ(-1, ConstPoints("JZZ", 1));
  EXPECT_EQ(123, LastClaimCode);
  ASSERT_EQ(1u, modals.Boxes().size());
  EXPECT_EQ(std::string("consl"), modals.Boxes()[0].caption);
  EXPECT_TRUE(modals.Failures().empty());
}

TEST_F(FeeLookupTest, CodeLongerThanAnyKeyIsJustMissing) {
  LoadFixture();
  ScopedModals modals;
  // Only the fixed end of the message is given, so the test does not depend on how the 300 letters
  // are shown.
  modals.ExpectBox("は CONST.CST にありません。");
  EXPECT_EQ(-1, FindConstCode(std::string(300, 'J').c_str(), 1));
  EXPECT_TRUE(modals.Failures().empty());
}

// The table kind decides where a name ends: kind p cuts at "<" only, kind t also at "/" and at a
// blank before a count, so "処置A 2回" finds 処置A. The third argument prefers the elderly record, and
// the fourth turns on the box for a missing name.
TEST_F(FeeLookupTest, ItemNamesAreCutByTheKindOfTable) {
  LoadFixture();
  ScopedModals modals;
  const ItemTable& p = TableOfKind('p');
  const ItemTable& t = TableOfKind('t');
  // A drug name keeps its "/"; an annotation after "<" is never part of it.
  EXPECT_EQ(1, FindTableItem("アスピリン錠100mg/1錠<注>", p, 0, 1));
  EXPECT_EQ(1, FindTableItem("アスピリン錠100mg/1錠<注>", t, 0, 1));
  EXPECT_STREQ("アスピリン錠100mg", t.Record(1));
  EXPECT_EQ(3, FindTableItem("処置A 2回", t, 1, 0)) << "the elderly record first";
  EXPECT_EQ(2, FindTableItem("処置A", t, 0, 0));
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();

  modals.ExpectBox("処置Z はありません。").ExpectBox("処置Y 2回<注> はありません。");
  EXPECT_EQ(-1, FindTableItem("処置Z", t, 0, 1));
  EXPECT_EQ(-1, FindTableItem("処置Y 2回<注>", t, 0, 1));  // the name as given, not its key
  EXPECT_EQ(-1, FindTableItem("処置Z", t, 0, 0));
  // Three searches failed but the last one had reporting off, hence two boxes.
  EXPECT_EQ(2u, modals.Boxes().size());
  EXPECT_EQ(-1, FindTableItem(std::string(200, 'x').c_str(), t, 0, 0)) << "a long name is cut, not overrun";
}

// The last argument is the first index examined. 処置A sits at 2, so a search from 3 passes it by,
// and an empty table without storage gives -1.
TEST_F(FeeLookupTest, FindInTable41StartsWhereAsked) {
  LoadFixture();
  const ItemTable& t = TableOfKind('t');
  EXPECT_EQ(2, FindInTable41("処置A", t.records, t.count, 0));
  EXPECT_EQ(-1, FindInTable41("処置A", t.records, t.count, 3));
  EXPECT_EQ(-1, FindInTable41("処置A", nullptr, 0, 0));
}

TEST_F(FeeLookupTest, PrefixSearchWhileTyping) {
  char records[][kItemRecordWidth] = {"head", "ab", "abc", "abd", "b", "\x1A"};
  const int count = 6;
  struct Case {
    const char* key;
    int endKey;
    int result;
  };
  // The key that ended the typing changes the answer. "ab" begins records 1, 2 and 3: Enter takes
  // the exact record 1, a blank gives 2, and another key gives 0 because several still fit. "b"
  // fits one record alone, so 4 comes back at once.
  const Case cases[] = {
      {"ab", '\r', 1}, {"ab", ' ', 2}, {"ab", 'x', 0}, {"b", 'x', 4}, {"c", 'x', -1}, {"abd", 'x', 3}, {"abz", '\r', -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, FindByPrefix(records, count, c.key, c.endKey)) << c.key << " " << c.endKey;
  }
  std::string longKey(60, 'a');
  EXPECT_EQ(-1, FindByPrefix(records, count, longKey.c_str(), '\r'));
}

TEST_F(FeeLookupTest, RatioSubTablesAndSets) {
  // These need no loaded tables. A blank and '0' share one index, and a character outside the
  // known ones gives -1.
  EXPECT_EQ(24, RatioCodeIndex(' '));
  EXPECT_EQ(24, RatioCodeIndex('0'));
  EXPECT_EQ(5, RatioCodeIndex('1'));
  EXPECT_EQ(6, RatioCodeIndex('2'));
  EXPECT_EQ(-1, RatioCodeIndex('3'));

  LoadFixture();
  const ItemTable& t = TableOfKind('t');
  int set = FindTableItem("セット1", t, 0, 0);
  // Stops the test on -1, which must not be used as a record index.
  ASSERT_GE(set, 0);
  ASSERT_TRUE(IsSetRecord(t.Record(set)));
  ItemSet members;
  ASSERT_TRUE(ExpandSet(t.Record(set), &members));
  // The set refers to the loaded table itself, not a copy. Its range is half open: first 1 and end
  // 3 mean records 1 and 2.
  EXPECT_EQ(&TableOfKind('y'), members.table);
  EXPECT_EQ(1, members.first);
  EXPECT_EQ(3, members.end) << "the members end at the record that begins with a blank";
  EXPECT_FALSE(IsSetRecord(t.Record(1)));
  EXPECT_FALSE(ExpandSet(t.Record(1), &members));
}

// Leaving the inner scope must put back the 1 it found. Simply clearing the flag would switch
// claim mode off while the outer scope still needs it.
TEST_F(FeeLookupTest, ScopedClaimModeRestoresThePreviousValue) {
  ElectronicClaimMode = 0;
  {
    ScopedElectronicClaimMode outer;
    {
      ScopedElectronicClaimMode inner;
      EXPECT_EQ(1, ElectronicClaimMode);
    }
    EXPECT_EQ(1, ElectronicClaimMode);
  }
  EXPECT_EQ(0, ElectronicClaimMode);
}

}  // namespace
