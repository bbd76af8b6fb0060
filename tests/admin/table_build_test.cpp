/*
 * Checks how typed manuscripts and comma-separated masters become fixed-column tables, and that
 * the built tables can be loaded and used for coding. The first tests work on text alone: a line
 * becomes a row, a master is read, rows are gathered into a table and the diagnosis list is made,
 * along with input that must be refused. The later tests go through real files: a build writes a
 * .new file and hands back its rows, StoreItemTable takes those rows, and lookups by name must
 * then give the right codes. Expected message boxes are registered before the call that shows
 * them.
 */
#include "admin/reference_table_build.h"

#include "core/disease_coding.h"
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Parses master text for the row tests. A negative result is reported with the number of the
// offending line, but the function still returns, since gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::vector<MasterItem> Master(const std::string& text) {
  std::vector<MasterItem> items;
  int bad = 0;
  EXPECT_GE(ParseYakCsv(text, items, &bad), 0) << "line " << bad;
  return items;
}

// Columns are counted in bytes, a kanji taking two: the name has 30, unit and value share the next
// ten with the value at the right end, and after one blank the code has nine. Width 51 therefore
// gives a row of 50 bytes; width 41 gives 40 and leaves the code out.
TEST(TableRowFormat, CommaAndBlankFormsGiveTheLoadersColumns) {
  std::vector<MasterItem> master = Master(
      "ＸＸ錠５ｍｇ,錠,12.30,620000001\r\n"
      "初診料,,291,111000110\r\n");
  // The third case types no code: its name still matches the master's ＸＸ錠５ｍｇ although the digits
  // differ in width, and the master supplies both 12.30 and 620000001. The fourth matches nothing
  // in the master, so the typed 5 stays and the code columns are blank.
  struct Case {
    const char* line;
    int width;
    char letter;
    const char* row;
  } cases[] = {
      // Full-width capitals folded to half-width lower case; the unit over the
      // price's leading blanks, the code from column 41.
      {"ＡＢＣ錠,TAB,12.30,999999999", 51, 't', "abc錠                         tab  12.30 999999999"},
      // The master's price replaces the typed value of a priced code.
      {"xx錠,T,1.00,620000001", 51, 'p', "xx錠                          t    12.30 620000001"},
      {"ＸＸ錠5mg t 1.00", 51, 'p', "XX錠5mg                       t    12.30 620000001"},
      {"処置 x 5", 51, 'a', "処置                          x        5          "},
      {"ＡＢＣ錠,TAB,12.30,1", 41, 't', "abc錠                         tab  12.30"},
  };
  for (const Case& c : cases) {
    std::string row;
    EXPECT_EQ(FormatRow(c.line, master, c.width, c.letter, row), RowError::kNone) << c.line;
    EXPECT_EQ(row, c.row) << c.line;
  }
}

TEST(TableRowFormat, FieldsThatDoNotFitAreRefused) {
  std::vector<MasterItem> master;
  std::string row;
  // A drug table reads its price from column 32: a three-letter unit would
  // be billed as the price.
  EXPECT_EQ(FormatRow("abc,tab,12.30,1", master, 51, 'p', row), RowError::kUnitTooLong);
  // The value alone is ten bytes and fills columns 30 to 39, so even a two-letter unit has no room
  // left.
  EXPECT_EQ(FormatRow("abc,ab,1234567.30,1", master, 51, 't', row), RowError::kUnitTooLong);
  EXPECT_EQ(FormatRow("abc x", master, 51, 't', row), RowError::kNotItemLine);
  EXPECT_EQ(FormatRow("abc,x", master, 51, 't', row), RowError::kNotItemLine);
  // The name is 31 bytes, one more than its columns hold; the code on the next line has ten digits
  // for nine columns.
  EXPECT_EQ(FormatRow("abcdefghijabcdefghijabcdefghij1 x 5", master, 51, 't', row), RowError::kNameTooLong);
  EXPECT_EQ(FormatRow("abc,x,5,1234567890", master, 51, 't', row), RowError::kCodeTooLong);
  EXPECT_EQ(FormatRow("abc,,1x.5,1", master, 51, 't', row), RowError::kValueDamaged);
  // A line the loader would refuse the stored table for, or that an editor
  // would show split.
  for (const char* line : {"abc\xFF,,5,1", "ab\x81 c 5", "ab\x80 5", "ab\tc,,5,1", "ab\rc 5"})
    EXPECT_EQ(FormatRow(line, master, 51, 't', row), RowError::kNotItemLine) << line;
  // The comma form cuts the name at 28 bytes, never inside a character.
  EXPECT_EQ(FormatRow("abcdefghijabcdefghijabcdefg錠x,,5,1", master, 51, 't', row), RowError::kNone);
  // The 27 letters fit, but 錠 would take bytes 28 and 29 and so straddle the cut at 28. It is
  // dropped whole, and three blanks fill the name up to column 30.
  EXPECT_EQ(row.substr(0, 30), "abcdefghijabcdefghijabcdefg   ");
}

TEST(MasterRead, FullWidthBlanksAreRemovedByCharacter) {
  std::vector<MasterItem> items;
  int bad = 0;
  // After the single-byte "a" the bytes 0x81 0x40 at an even offset are the
  // tail of "｡"... here they are a real blank after a character pair.
  ASSERT_EQ(ParseYakCsv("aア　錠,錠,5.70,620000123\r\nb,,12,140000010\r\n", items, &bad), 2);
  EXPECT_EQ(items[0].name, "aア錠");
  EXPECT_EQ(items[0].price, "5.70");
  EXPECT_EQ(items[0].code, 620000123);
  EXPECT_EQ(items[1].points, 12);
  // One bad line refuses the whole text, even after a good one: the result is -1 instead of the
  // item count, and bad holds the line's number counted from 1.
  EXPECT_EQ(ParseYakCsv("a,b,1,2\r\nno comma here\r\n", items, &bad), -1);
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(ParseYakCsv("a,b,123456789.0,2\r\n", items, &bad), -1);
  EXPECT_EQ(ParseYakCsv("a,b,1,x\r\n", items, &bad), -1);
  EXPECT_EQ(ParseYakCsv("a,b,1,2\r\nc\xFF,b,1,2\r\n", items, &bad), -1);
  EXPECT_EQ(bad, 2);
}

// A table holds 500 rows, the header included, which leaves 499 for items. The lines past that are
// dropped, yet the build still succeeds; the box names the last item that went in, item1000 + 498
// = item1498.
TEST(ItemTableBuild, SixHundredLinesGive499ItemsAndOneMessage) {
  std::string manuscript;
  for (int i = 0; i < 600; ++i) manuscript += "item" + std::to_string(1000 + i) + ",,5," + std::to_string(140000000 + i) + "\r\n";
  std::vector<MasterItem> master;
  std::vector<std::string> rows;
  ScopedModals modals;
  modals.ExpectBox("行数がオーバーしました。\nitem1498  までしか入りません。");
  ASSERT_TRUE(BuildItemTable(nullptr, manuscript, "m.txt", "treat.yak", 't', 51, master, nullptr, rows));
  EXPECT_EQ(rows.size(), 500u);
  EXPECT_EQ(rows[0], "treat.yak                                123456789");
  EXPECT_EQ(rows[1].substr(0, 8), "item1000");
  EXPECT_EQ(rows[499].substr(0, 8), "item1498");
}

// Rows end up sorted whatever the order of the manuscript, and a line that looks like an old
// table's header is skipped without an error.
TEST(ItemTableBuild, OrderDuplicatesAndRefusedLines) {
  std::vector<MasterItem> master;
  std::vector<std::string> rows;
  int asked = 0;
  // The callback is asked once, for the repeated "b" line. It answers true, and the identical row
  // still stands only once in the table.
  ASSERT_TRUE(BuildItemTable(nullptr, "b,,5,2\r\nold.yak header\r\na,,5,1\r\nb,,5,2\r\ncut,,5,3", "m.txt", "treat.yak",
                             't', 51, master, [&] { return ++asked > 0; }, rows));
  ASSERT_EQ(rows.size(), 3u);  // the line without its line end is not taken
  EXPECT_EQ(rows[1][0], 'a');
  EXPECT_EQ(rows[2][0], 'b');
  EXPECT_EQ(asked, 1);
  // InsertRow gives -2 for a row the table holds already, even when its last argument is true.
  EXPECT_EQ(InsertRow(rows, rows[2], true), -2);
  ScopedModals modals;
  // The unit "tab" is too long for a 'p' table. Unlike the overflow above, a refused line fails
  // the whole build, and the box names the manuscript and the line counted from 1.
  modals.ExpectBox("m.txt の 2 行：単位が値の欄に入りません。");
  EXPECT_FALSE(BuildItemTable(nullptr, "a,,5,1\r\nb,tab,1.20,2\r\n", "m.txt", "peros.yak", 'p', 51, master, nullptr, rows));
}

// The first text holds the disease names and the second the modifiers, which follow the line
// "%sy". The shorter name comes first in the input, so the expected output shows that the rows are
// ordered by length; the quotation marks are removed.
TEST(DiagRefBuild, LongestNamesFirstAndModifiersWhereTheCoderReadsThem) {
  std::string out, message;
  ASSERT_TRUE(BuildDiagRefText("\"胃炎\",\"5350001\"\r\n\"慢性胃炎症候\",\"8830001\"\r\n", "\"急性\",\"1234\"\r\n", out,
                               message));
  EXPECT_EQ(out,
            "diag.ref\r\n"
            "慢性胃炎症候                     8830001\r\n"
            "胃炎                             5350001\r\n"
            "%sy\r\n"
            "急性                             1234\r\n");
  // Without modifiers the "%sy" line is left out as well. An eight-digit disease code is refused
  // where seven digits pass.
  ASSERT_TRUE(BuildDiagRefText("胃炎,5350001\r\n", "", out, message));
  EXPECT_EQ(out, "diag.ref\r\n胃炎                             5350001\r\n");
  EXPECT_FALSE(BuildDiagRefText("胃炎,53500012\r\n", "", out, message));
  EXPECT_EQ(message, "bb.csv の 1 行に誤りがあります。");
  // A NUL or a byte that is no Shift-JIS would be coded into charts.
  EXPECT_FALSE(BuildDiagRefText("胃炎,5350001\r\n", std::string("急性,12\0" "4\r\n", 11), out, message));
  // The modifier text is built with its length, 11 bytes, because a plain literal would end at the
  // NUL. The message names zz.csv here, as the fault is in the second text, not the first.
  EXPECT_EQ(message, "zz.csv の 1 行に誤りがあります。");
  EXPECT_FALSE(BuildDiagRefText("胃炎,5350001\r\n胃\xFD,5350002\r\n", "", out, message));
  EXPECT_EQ(message, "bb.csv の 2 行に誤りがあります。");
}

class TableRoundTrip : public TablesTest {};

TEST_F(TableRoundTrip, BuiltTablesLoadAndCode) {
  UseDemo();
  // The masters and the manuscript are named without a folder, so the current folder must be the
  // one they are written to.
  ScopedCurrentFolder here(dir_.path());
  ASSERT_TRUE(files::ReplaceFile("yak.csv", "アスピリン錠１００ｍｇ,錠,5.70,620000123\r\n処置Ｂ,,45,140000110\r\n"));
  ASSERT_TRUE(files::ReplaceFile("drugs.txt", "アスピリン錠100mg t 1\r\n"));
  ASSERT_TRUE(files::ReplaceFile("bb.csv", "胃炎,5350001\r\n"));
  ASSERT_TRUE(files::ReplaceFile("zz.csv", "急性,1234\r\n"));
  std::vector<std::string> rows;
  {
    ScopedModals modals;
    modals.ExpectBox("drugs.new　ができました。調べ、補って、 new を yak に改名してお使いください。");
    modals.ExpectBox("新しい diag.ref が出来ました。");
    ASSERT_EQ(NewTableFromManuscript(nullptr, "drugs.txt", "peros.yak", 'p', 51, rows), "drugs.new");
    ASSERT_EQ(BuildDiagRef(nullptr), 0);
  }
  std::string first, second;
  ASSERT_TRUE(files::ReadFile("drugs.new", first));
  ScopedModals again;
  // The second run finds drugs.new already there and must replace it with the same bytes.
  again.ExpectBox("drugs.new");
  ASSERT_EQ(NewTableFromManuscript(nullptr, "drugs.txt", "peros.yak", 'p', 51, rows), "drugs.new");
  ASSERT_TRUE(files::ReadFile("drugs.new", second));
  EXPECT_EQ(first, second);
  // The test calls no Load() itself, so the lookups below depend on the build and store calls
  // having put the new tables into memory.
  ASSERT_TRUE(StoreItemTable(nullptr, rows, 51));
  const ItemTable& drugs = TableOfKind('p');
  int i = FindTableItem("ｱｽﾋﾟﾘﾝ錠100mg", drugs, 0, 0);
  ASSERT_GT(i, 0);
  EXPECT_STREQ(drugs.ClaimCode(i), "620000123");
  ModifierCodes modifiers{};
  char supplement[40] = "";
  // The part after "@" is the modifier: the disease's code is the return value, and the modifier's
  // code goes as text into modifiers[0].
  EXPECT_EQ(CodeDiseaseName(nullptr, "胃炎@急性", modifiers, supplement, sizeof supplement, nullptr), 5350001);
  EXPECT_STREQ(modifiers[0], "1234");
}

// The demo's items, converted from the June 2024 masters by
// demo/tools/masters_to_manuscripts.py, build tables that load and code.
TEST_F(TableRoundTrip, TablesFromTheMastersLoadAndCode) {
  UseDemo();
  std::filesystem::copy(std::string(MOK_FIXTURES) + "/masters", dir_.path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  struct Kind {
    const char* manuscript;
    const char* table;
    char letter;
    size_t items;
  } kinds[] = {{"drugs.txt", "peros.yak", 'p', 40}, {"procs.txt", "treat.yak", 't', 26}, {"exams.txt", "inspect.yak", 'i', 36}};
  for (const Kind& k : kinds) {
    std::string newName = std::string(k.manuscript).substr(0, std::string(k.manuscript).find('.')) + ".new";
    modals.ExpectBox(newName + "　ができました。");
    std::vector<std::string> rows;
    ASSERT_EQ(NewTableFromManuscript(nullptr, k.manuscript, k.table, k.letter, 51, rows), newName);
    // The extra row is the header.
    EXPECT_EQ(rows.size(), k.items + 1) << k.manuscript;
    ASSERT_TRUE(StoreItemTable(nullptr, rows, 51)) << k.table;
  }
  modals.ExpectBox("新しい diag.ref が出来ました。");
  ASSERT_EQ(BuildDiagRef(nullptr), 0);
  // Loading again makes the checks below run on what the files hold, not on what the builds left
  // in memory.
  ASSERT_EQ(Load(), kTablesLoaded);

  struct Item {
    char letter;
    const char* name;
    const char* code;
  } items[] = {{'p', "pl配合顆粒", "620160501"}, {'t', "いぼ焼灼法（3箇所以下）", "140012010"}, {'i', "alp", "160020010"}};
  for (const Item& item : items) {
    const ItemTable& table = TableOfKind(item.letter);
    int i = FindTableItem(item.name, table, 0, 0);
    ASSERT_GT(i, 0) << item.code;
    EXPECT_STREQ(table.ClaimCode(i), item.code);
  }
  ModifierCodes modifiers{};
  char supplement[40] = "";
  EXPECT_EQ(CodeDiseaseName(nullptr, "２型糖尿病", modifiers, supplement, sizeof supplement, nullptr), 2500015);
  EXPECT_EQ(CodeDiseaseName(nullptr, "足白癬@一過性", modifiers, supplement, sizeof supplement, nullptr), 8836770);
  EXPECT_STREQ(modifiers[0], "4006");
}

}  // namespace
