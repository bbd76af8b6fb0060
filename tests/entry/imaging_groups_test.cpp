#include "entry/imaging_groups.h"

#include "core/chart_file.h"
#include "core/fee_lookup.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "tests/common/modal_test.h"
#include "tests/entry/groups_window.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The imaging groups of an OK on the demo clinic's tables (xray.yak,
// film.yak: 1 半切 120 yen, 2 大角 115, 3 大四ﾂ切 76, 4 四ﾂ切 62, 6 六ﾂ切 48,
// 8 八ﾂ切 46).
class ImagingGroups : public GroupsWindowTest {
protected:
  void SetUp() override {
    LoadDemo();
    OpenWindow("レントゲン");
    const ItemTable& x = TableOfKind('x');
    client->CurrentTable = x.records;
    client->TableCount = x.count;
  }
  // The item row of a record of the imaging table, and a film entry of the
  // item list (0 "4切フィルム" to 5 "半切フィルム") with its quantity.
  static ImagingRow Item(const char* name) {
    return ImagingRow{name, "", FindInTable41(name, TableOfKind('x').records, TableOfKind('x').count, 0), 0};
  }
  static ImagingRow Films(int k, const char* quantity) {
    static const char* const kNames[] = {"4切フィルム", "6切フィルム", "8切フィルム", "角切フィルム", "大切フィルム", "半切フィルム"};
    return ImagingRow{kNames[k], quantity, TableOfKind('x').count - 1 + k, 0};
  }
};

TEST_F(ImagingGroups, FilmBlocksAdditionsAndOtherDoctorsFilms) {
  ImagingEntry entry;
  entry.blocks = {{"胸", "1", "", "", "電子画像管理単純"}, {"腹", "1", "半", "1", "加算なし"}};
  entry.others = {{"単純撮影イ 頭,胸,腹,脊椎", "胸", ""}};
  ASSERT_EQ(WriteImagingGroups(*client, nullptr, entry), ImagingOk::kWritten);
  EXPECT_STREQ(Line(0), "胸 1方向 電子画像管理加算単純");
  EXPECT_STREQ(Line(1), " 0");
  EXPECT_STREQ(Line(2), " 210");
  EXPECT_STREQ(Line(3), "腹 1方向 半切 1枚");
  EXPECT_STREQ(Line(4), " 12");
  EXPECT_STREQ(Line(5), " 145");
  EXPECT_STREQ(Line(6), "他医写真診断単純撮影イ胸 1回");
  EXPECT_EQ(Appended(), "#x1:210;0#x2:145;12#x3:85;0");
}

// With "同時併施" the film block's line and the item rows are one group, and
// the photography item takes its films from the row after it.
TEST_F(ImagingGroups, DoneTogetherMakesOneGroup) {
  ImagingEntry entry;
  entry.blocks = {{"胸", "2", "4", "2", ""}, {"腹", "1", "半", "1", ""}};
  entry.together = true;
  entry.rows = {Item("胸部単純撮影"), Films(0, "3"), ImagingRow{"* 立位", "", -1, 0}};
  ASSERT_EQ(WriteImagingGroups(*client, nullptr, entry), ImagingOk::kWritten);
  EXPECT_STREQ(Line(0), "胸 2方向 4切 2枚");
  EXPECT_STREQ(Line(1), "胸部単純撮影(同時併施) 4切 3枚");
  EXPECT_STREQ(Line(2), "* 立位");
  EXPECT_STREQ(Line(3), " 31");
  EXPECT_STREQ(Line(4), " 170");
  EXPECT_EQ(Appended(), "#x1:170;31");
}

TEST_F(ImagingGroups, ARepeatedGroupIsPricedAgain) {
  Group(client->Chart, 'x', 0, {"胸 2方向 4切 2枚", " 12"}, " 218");
  ImagingEntry entry;
  entry.doBoxes = {"x1"};
  ASSERT_EQ(WriteImagingGroups(*client, nullptr, entry), ImagingOk::kWritten);
  EXPECT_EQ(Appended(), "#x1:218;12");
  EXPECT_EQ(CountPointers('x', client->Chart.pointers), 1);
}

// Every refusal leaves the dialog open (kRefused) and the visit as it was,
// a group the window refused after others were stored included.
TEST_F(ImagingGroups, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    ImagingEntry entry;
    std::string message;
  } cases[] = {
      {"a film size the film table does not hold",
       {{}, {{"胸", "2", "4", "2", ""}, {"胸", "1", "9", "1", ""}}, false, {}, {}},
       "フィルムの種類 枚数を入れなおして下さい"},
      {"a film block partly filled", {{}, {{"胸", "2", "", "2", ""}}, false, {}, {}}, "単純撮影の項目選択が不正です"},
      {"an addition without directions", {{}, {{"胸", "", "", "", "電子画像管理単純"}}, false, {}, {}},
       "単純撮影(デジタル処理)の部位、方向選択が不正です"},
      {"a drug without quantity", {{}, {}, false, {ImagingRow{"ﾊﾞﾘｳﾑ", "", 3, 1}}, {}},
       "薬剤 ﾊﾞﾘｳﾑ の数量を入力して下さい"},
      {"a photography item without its film row", {{}, {}, false, {Item("胸部単純撮影")}, {}},
       " 胸部単純撮影 の数量を入力して下さい"},
      {"a do-number box beginning with a blank", {{" 1"}, {}, false, {}, {}}, "do番号エラー"},
      {"a do-number past the groups", {{"x2"}, {}, false, {}, {}}, "x2 はありません。"},
      {"a priced do-number of three digits", {{"yx100"}, {}, false, {}, {}}, "x100 はありません。"},
      {"a repeated group that was after hours", {{"x1"}, {}, false, {}, {}},
       "時間外がついています。新規入力してください。"},
      // Counts are whole numbers from 1: read up to an odd character these
      // would price no film, or one where more were typed.
      {"films counted negative", {{}, {}, false, {Item("胸部単純撮影"), Films(0, "-3")}, {}},
       " 4切フィルム の数量を入力して下さい"},
      {"films counted in letters", {{}, {}, false, {Item("胸部単純撮影"), Films(0, "x")}, {}},
       " 4切フィルム の数量を入力して下さい"},
      {"films counted with an exponent", {{}, {}, false, {Item("胸部単純撮影"), Films(0, "1e308")}, {}},
       " 4切フィルム の数量を入力して下さい"},
      {"no films", {{}, {}, false, {Item("胸部単純撮影"), Films(0, "0")}, {}},
       " 4切フィルム の数量を入力して下さい"},
      {"a film block counting letters", {{}, {{"胸", "2", "4", "x2", ""}}, false, {}, {}},
       "単純撮影の項目選択が不正です"},
      {"a film block of no films", {{}, {{"胸", "2", "4", "0", ""}}, false, {}, {}},
       "単純撮影の項目選択が不正です"},
      {"a film block of negative directions", {{}, {{"胸", "-2", "4", "1", ""}}, false, {}, {}},
       "単純撮影の項目選択が不正です"},
      {"another doctor's films counted negative", {{}, {}, false, {}, {{"単純撮影イ 頭,胸,腹,脊椎", "胸", "-1"}}},
       " 単純撮影イ の数量を入力して下さい"},
      {"another doctor's films counted 1.5", {{}, {}, false, {}, {{"特殊撮影", "胸", "1.5"}}},
       " 特殊撮影 の数量を入力して下さい"},
      // A drug's name is stored whole beside its quantity, or refused.
      {"a drug name typed too long for its quantity",
       {{}, {}, false, {ImagingRow{"ﾊﾞﾘﾄｯﾌﾟhd99%" + std::string(40, 'X'), "300", Item("ﾊﾞﾘﾄｯﾌﾟhd99%").tableIndex, 1}}, {}},
       "ﾊﾞﾘﾄｯﾌﾟhd99%" + std::string(40, 'X') + " の記入が長すぎて入りません。"},
      // Cut to its result line, the line would lose its count and be worth 0.
      {"a photography name typed too long",
       {{}, {}, false, {ImagingRow{"胸部単純撮影" + std::string(40, 'X'), "", Item("胸部単純撮影").tableIndex, 0},
                        Films(0, "3")}, {}},
       "胸部単純撮影" + std::string(40, 'X') + " の記入が長すぎて入りません。"},
      {"another doctor's films of a kind typed too long",
       {{}, {}, false, {}, {{"ｺﾝﾋﾟｭｰﾀｰ断層撮影ｺﾝﾋﾟｭｰﾀｰ断層撮影ｺﾝﾋﾟｭｰﾀｰ", "胸", "2"}}},
       "他医撮影の記入が長すぎて入りません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Group(client->Chart, 'x', 0, {"胸 2方向 4切 2枚", " 12"}, " 218");
    if (std::string(c.what).find("after hours") != std::string::npos)
      PutText(client->Chart.recordLines[0], "胸 2方向 4切 2枚(時間外)");
    auto before = std::make_unique<ChartBuffers>(client->Chart);
    {
      ScopedModals modals;
      modals.ExpectBox(c.message);
      EXPECT_EQ(WriteImagingGroups(*client, nullptr, c.entry), ImagingOk::kRefused);
    }
    EXPECT_EQ(Appended(), "");
    EXPECT_EQ(client->Chart.recordText[client->StreamLength], 0x1A);
    EXPECT_EQ(std::memcmp(before->recordLines, client->Chart.recordLines, sizeof before->recordLines), 0);
    EXPECT_EQ(std::memcmp(before->pointers, client->Chart.pointers, sizeof before->pointers), 0);
  }
}

}  // namespace
