// The prices, points and quantities of the tables are checked when a table is
// read: a line whose number the readers would misread refuses its whole
// table, with a message naming the file and the line, in every kind of table.
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/table_values.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Padded(std::string text, size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// An item line: the name in columns 0 to 29, the value field (ten
// characters) and the claim code.
std::string Row(const std::string& name, const std::string& value, const char* code = "620000001") {
  return Padded(name, 30) + value + " " + code + "\r\n";
}
std::string Header(const std::string& file) { return Padded(file, 41) + "123456789\r\n"; }

struct Damaged {
  char letter;
  const char* file;
  std::string line;
  const char* why;
};

TEST_F(TablesTest, ADamagedNumberRefusesItsWholeTableAndNamesItsLine) {
  const std::string feeHead = "const.cst" + std::string(32, ' ') + "123456789\r\n202406\r\n";
  const Damaged cases[] = {
      {'p', "peros.yak", Row("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg", "t    1x.80"), "a letter in a price read as 1 yen"},
      {'p', "peros.yak", Row("ﾛｷｿﾆﾝ錠60mg", "tab  12.30"), "a unit running into the price's column"},
      {'m', "inject.yak", Row("生理食塩液", "u   279,00"), "a comma in a price"},
      {'c', "ointment.yak", Row("白色ﾜｾﾘﾝ", "g      .43"), "a price without its yen"},
      {'c', "ointment.yak", Row(Padded("ｱｽﾞﾉｰﾙ軟膏", 25) + "1x", "g     5.30"), "an over-limit quantity"},
      {'t', "treat.yak", Row("眼処置", "       2l5", "140017610"), "a letter inside points"},
      {'i', "inspect.yak", Row("alp", "cmb    1 1", "160020010"), "two numbers where one is read"},
      {'x', "xray.yak", Row("胸部単純撮影", "r       -5", "170027910"), "a sign before points"},
      {'w', "film.yak", Row("半切", "    12O.00", "700010000"), "the letter O for a nought"},
      {'a', "guide.yak", Row("てんかん指導料", "  1    25o", "113002850"), "a letter after points"},
      {'h', "home.yak", Row("往診料", "1l  720  x", "114000110"), "a word after the points"},
      {'e', "other.yak", Padded("心身医学療法", 30) + "      12345 180020010\r\n", "points running into column 40"},
      {'o', "operat.yak", Row("陥入爪手術", "    1.4.00", "150054610"), "two decimal points"},
      {'y', "set.yak", Padded("ｹﾞﾝﾀｼﾝ軟膏0.1%1mg", 27) + "1x\r\n", "a letter in a set member's quantity"},
      {'y', "set.yak", Padded("ﾊﾞﾘﾄｯﾌﾟhd99%", 26) + "1000\r\n", "a quantity wider than its columns"},
      {'n', "step.yak", Padded("9x", 41) + "\r\n", "a step's points"},
      {'u', "const.cst", Padded("JR    再診料", 35) + "   7S 112007410\r\n", "fee points"},
      {'u', "const.cst", std::string("JRS   再診料(同一日複数科受診時の2つ") + "  38 112015810\r\n",
       "a fee name running into its points"},
  };
  for (const Damaged& c : cases) {
    UseDemo();
    std::string text = c.letter == 'u' ? feeHead + c.line + "# 0\r\n" : Header(c.file) + c.line;
    Write(c.file, text);
    ScopedModals modals;
    modals.ExpectBox(std::string(c.file) + " の " + (c.letter == 'u' ? "3" : "2") +
                     " 行目の点数・金額・数量に誤りがあります。この表は使えません。");
    ASSERT_EQ(kTablesLoaded, Load()) << c.why;
    EXPECT_TRUE(modals.Failures().empty()) << c.why;
    // An empty table, as when its file is missing: nothing of it is priced.
    EXPECT_EQ(1, TableOfKind(c.letter).count) << c.why;
    EXPECT_EQ('\x1A', TableOfKind(c.letter).Record(0)[0]) << c.why;
    FreeReferenceTables();
  }
}

// The line is named in the file as the clerk sees it: after lines that read
// well, and only the first damaged one.
TEST_F(TablesTest, TheFirstDamagedLineIsNamed) {
  UseDemo();
  Write("peros.yak", Header("peros.yak") + Row("ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg", "t    15.80") + Row("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg", "t    1x.80") +
                         Row("ｴﾁｿﾞﾗﾑ錠0.5mg", "t     6.4x"));
  ScopedModals modals;
  modals.ExpectBox("peros.yak の 3 行目の点数・金額・数量に誤りがあります。この表は使えません。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_EQ(-1, FindTableItem("ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg", TableOfKind('p'), 0, 0));
  EXPECT_EQ(TableOfKind('p').records, TableOfKind('s').records);
}

// The layouts the tables really have read as they are.
TEST_F(TablesTest, EveryLayoutOfAGoodNumberLoadsSilently) {
  UseDemo();
  Write("peros.yak", Header("peros.yak") + Row("ｱﾗﾐｽﾄ点鼻液", "kt10000.00") +  // eight characters after the letters
                         Row("ﾀﾞｲｱｯﾌﾟ坐剤", "ts5 123.00") +                       // the cap of an item priced apart
                         Row("生理食塩液20mL", "管   62.00") +                     // a unit in kanji
                         Row("酸化ﾏｸﾞﾈｼｳﾑ錠", "t        5") + Row("ｾｯﾄ1", "y0 3      "));
  Write("inspect.yak", Header("inspect.yak") + Row("alp", "cmb     11") + Row("crp", "e b     16") +
                           Row("ecg12", "       130") + Row("ft4", "cmb12345  ", "160033310"));
  Write("guide.yak", Header("guide.yak") + Row("診療情報提供料(1)", "  1    250") + Row("小児科療養指導料", Padded("d", 10)));
  Write("set.yak", Header("set.yak") + Padded("ｹﾞﾝﾀｼﾝ軟膏0.1%1mg", 27) + "2.5\r\n" +
                       Padded("ﾊﾞﾘﾄｯﾌﾟhd99%", 27) + "100\r\n" + " \r\n" + "股関節単純撮影ｾｯﾄ 大四ﾂ切 2枚\r\n" +
                       "腰椎単純撮影 4切 2枚\r\n \r\n");
  ScopedModals modals;
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
  EXPECT_EQ(7, TableOfKind('p').count);
  EXPECT_EQ(6, TableOfKind('i').count);
  EXPECT_EQ(8, TableOfKind('y').count);
}

// A table file that is not as the table writers leave it (cut short, a 0x1A
// inside it, bytes that are no Shift-JIS) is refused whole as a damaged
// number is, with the first such line named; the file stays as it was.
TEST_F(TablesTest, ACutOrGarbledTableIsRefusedWithItsLine) {
  UseDemo();
  std::string demo;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "treat.yak", demo));
  ASSERT_EQ(demo.substr(demo.size() - 3), "\r\n\x1A");
  const std::string body = demo.substr(0, demo.size() - 1);
  const int lines = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
  auto lineAt = [&demo](size_t byte) { return static_cast<int>(std::count(demo.begin(), demo.begin() + static_cast<long>(byte), '\n')) + 1; };
  // Before the line end of line n (from 1).
  auto beforeLineEnd = [&body](int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = body.find("\r\n", i ? at + 2 : 0);
    return at;
  };
  std::string stray = demo;
  stray[99] = '\x1A';
  std::string garbled = demo;
  garbled.insert(beforeLineEnd(3), "\xFF\x81");
  std::string leadAtEnd = demo;
  leadAtEnd.insert(beforeLineEnd(lines), "\x81");
  const struct {
    std::string bytes;
    int line;  // 0: loads silently
    const char* why;
  } cases[] = {
      {body.substr(0, body.size() - 30), lines, "cut in its last row"},
      {body.substr(0, body.size() - 2), lines, "cut before its last line end"},
      {stray, lineAt(99), "a stray 0x1A at byte 100"},
      {body + "\x1A" + body.substr(body.find('\n') + 1), lines + 1, "a 0x1A between two rows"},
      {garbled, 3, "0xFF 0x81 before a line end"},
      {leadAtEnd, lines, "a lead byte alone before the last line end"},
      {body, 0, "no end mark"},
      {demo + "\r\n\x1A", 0, "line ends and a second mark after the end mark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Write("treat.yak", c.bytes);
    ScopedModals modals;
    if (c.line)
      modals.ExpectBox(dir_.folder() + "treat.yak の " + std::to_string(c.line) + " 行目に誤りがあります。この表は使えません。");
    ASSERT_EQ(kTablesLoaded, Load());
    EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
    EXPECT_EQ(c.line ? 1 : lines + 1, TableOfKind('t').count);
    std::string after;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "treat.yak", after));
    EXPECT_EQ(after, c.bytes);
    FreeReferenceTables();
  }
}

// Of a line damaged twice, and of two damaged lines, the first is named.
TEST_F(TablesTest, TheFirstDamageOfEitherKindIsNamed) {
  UseDemo();
  Write("peros.yak", Header("peros.yak") + Row("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg", "t    1x.80") + Row("ｴﾁｿﾞﾗﾑ\xFF", "t     6.40"));
  ScopedModals modals;
  modals.ExpectBox("peros.yak の 2 行目の点数・金額・数量に誤りがあります。この表は使えません。");
  ASSERT_EQ(kTablesLoaded, Load());
  FreeReferenceTables();
  Write("peros.yak", Header("peros.yak") + Row("ｱﾑﾛｼﾞﾋﾟﾝ錠5mg\x80", "t    1x.80"));
  modals.ExpectBox("peros.yak の 2 行目に誤りがあります。この表は使えません。");
  ASSERT_EQ(kTablesLoaded, Load());
  EXPECT_TRUE(modals.Failures().empty()) << modals.BoxTexts();
}

TEST(TableLineValues, OneLineIsCheckedAsItsTableWouldBe) {
  EXPECT_TRUE(TableLineValuesOk('p', Row("錠S", "t     2.50")));
  EXPECT_FALSE(TableLineValuesOk('p', Row("錠S", "t     2x50")));
  EXPECT_FALSE(TableLineValuesOk('m', Row("注S", "tab   2.50")));
  EXPECT_TRUE(TableLineValuesOk('k', "元日                            101"));
}

}  // namespace
