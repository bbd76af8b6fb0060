#include "admin/number_book_build.h"

#include "admin/table_window.h"
#include "tests/core/tables_test_support.h"

#include "tests/admin/month_change_support.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"

#include <gtest/gtest.h>

namespace {

// A chart with the header lines the book takes: name (2), kana (3), birth (9).
std::string BookChart(const std::string& place, const std::string& name, const std::string& kana,
                      const std::string& birth) {
  std::string out = place + "\r\n0312345678\r\n" + name + "\r\n" + kana + "\r\n";
  for (int i = 4; i < kHeaderFileLines; ++i) out += (i == 9 ? birth : std::string("line")) + "\r\n";
  return out + "$%&!?0000000004 10!3 9 0 \x1A";
}
std::string Packed(const std::string& chart) { return chart.substr(0, chart.size() - 1) + "\x03"; }

// The lines, as counted out by hand: kana to column 15, chart name to 29,
// name to 43, birth date to 52.
const std::string kAoki = "ｱｵｷ            p300          青木          S50.1.1  ";
const std::string kSuzukiArchived = "ｽｽﾞｷ           p150          鈴木          S40.2.2  ";
const std::string kSuzukiIndexed = "ｽｽﾞｷ           p150          スズキ        S40.2.2  ";
const std::string kYamada = "ﾔﾏﾀﾞ           p123          ヤマダタロウヤS45.3.12 ";
const std::string kSuzukiOwn = "ｽｽﾞｷ ﾊﾅｺ       p150          鈴木花子      S60.5.5  ";

class NumberBookBuildTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(clinic.settings.SetWorkFolder(1, clinic.root.folder() + "mirror/"));
    ASSERT_TRUE(files::MakeFolder(Mirror()));
    Put("0410/p/p050", Packed(BookChart("p\\p50", "五十", "ｺﾞｼﾞｭｳ", "S1.1.1")));
    Put("0410/p/p100", Packed(BookChart("p\\p100", "百", "ﾋｬｸ", "S2.2.2")) +
                           Packed(BookChart("p\\p123", "山田", "ﾔﾏﾀﾞ", "S45.3.12")) +
                           Packed(BookChart("p\\p150", "鈴木", "ｽｽﾞｷ", "S40.2.2")));
    Put("0410/p/p200", Packed(BookChart("p\\p200", "二百", "ﾆﾋｬｸ", "S3.3.3")));
  }
  void Put(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(WriteExactFile(clinic.System() + relative, bytes)) << relative;
  }
  std::string Mirror() const { return clinic.root.folder() + "mirror/"; }
  std::string Book(const std::string& folder, const std::string& year) {
    return FileText(folder + "bangobo" + year + ".txt");
  }

  ClinicFolders clinic;
  ScopedModals modals;
  ScopedCurrentFolder here{clinic.root.path()};
};

// Every field is cut to its columns on a character boundary: the line is
// always 52 bytes and the next field always starts where readers look.
TEST(NumberBookLines, FieldsAreCutToTheirColumns) {
  EXPECT_EQ(BuiltBookLine("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ", "p123", "あいうえおかきく", "S45.3.12.extra"),
            "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿp123          あいうえおかきS45.3.12.");
  EXPECT_EQ(BuiltBookLine("ﾔﾏﾀﾞ", "p1", "山田一二三四五六", ""), "ﾔﾏﾀﾞ           p1            山田一二三四五         ");
}

// An old line whose characters cross column 29 or its end (a book edited by
// hand) rolls into a line that holds no half character: the second byte at
// column 29 becomes a blank, the first byte left at the end is dropped.
TEST(NumberBookLines, ARolledLineNeverHoldsHalfACharacter) {
  const std::string old = "ｱｵｷ            p30000000000x漢青木" + std::string(17, ' ') + "年";
  ASSERT_EQ(old.size(), 53u);
  EXPECT_EQ(RolledBookLine(old, "04"), "ｱｵｷ" + std::string(18, ' ') + "04p30000 青木" + std::string(17, ' '));
}

TEST_F(NumberBookBuildTest, PacksAreSearchedInTheOrderOfTheirNumbers) {
  std::string chart;
  ASSERT_EQ(FindArchivedChart("0410", 'p', 150, chart), ArchivedChart::kFound);
  EXPECT_EQ(chart + "\x1A", BookChart("p\\p150", "鈴木", "ｽｽﾞｷ", "S40.2.2"));
  EXPECT_EQ(FindArchivedChart("0410", 'p', 50, chart), ArchivedChart::kFound);
  EXPECT_EQ(FindArchivedChart("0410", 'p', 10, chart), ArchivedChart::kNoPack);
  EXPECT_EQ(FindArchivedChart("0410", 'p', 199, chart), ArchivedChart::kNotInPack);
  EXPECT_EQ(FindArchivedChart("0411", 'p', 150, chart), ArchivedChart::kNoPack);
}

// The book of a year from its index: each chart looked up in the packs of
// its month (file id 60,123 is p123 in 0410\p), kana and birth date from the
// chart, the name from the index; a chart not found and a line whose month
// is not four digits go to banerr.txt. The patients the book held already
// (registered since the last month change) stay in it. Every work folder
// gets the book.
TEST_F(NumberBookBuildTest, TheBookIsBuiltFromTheIndexAndThePacks) {
  Put("kensak04",
      "0300000000\r\n90123456789 60123 0410 ヤマダタロウヤマ\r\n1234 60150 0410 スズキ\r\n77 60199 0410 ナシ\r\n88 5 041 ミス\r\n");
  ASSERT_TRUE(WriteExactFile(clinic.Work() + "bangobo04.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ScopedOneLineAnswers answers({"04"});
  modals.ExpectBox("04年番号簿作成 banerr.txtに番号があれば手動で追加してください");
  BuildNumberBook(nullptr);
  const std::string book = "bangobo\r\n" + kAoki + "\r\n" + kSuzukiIndexed + "\r\n" + kYamada + "\r\n";
  EXPECT_EQ(Book(clinic.Work(), "04"), book);
  EXPECT_EQ(Book(Mirror(), "04"), book);
  EXPECT_EQ(FileText(clinic.System() + "banerr.txt"), clinic.System() + "0410\\p\\p199\r\n04  88 5 041 ミス\r\n");
}

// Without an index, Yes makes an empty book where a folder has none; a book
// that stands is never replaced by an empty one.
TEST_F(NumberBookBuildTest, AMissingIndexGivesAnEmptyBookWhereThereIsNone) {
  ASSERT_TRUE(WriteExactFile(clinic.Work() + "bangobo05.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ScopedOneLineAnswers answers({"05", "5"});
  modals.ExpectBox("kensak05 ファイルがありません。新規作成ですか？", IDYES);
  modals.ExpectBox("空白の05年番号簿を作成しました");
  BuildNumberBook(nullptr);
  EXPECT_EQ(Book(clinic.Work(), "05"), "bangobo\r\n" + kAoki + "\r\n");
  EXPECT_EQ(Book(Mirror(), "05"), "bangobo\r\n");
  modals.ExpectBox("年度は西暦下2桁で入力して下さい");
  BuildNumberBook(nullptr);
}

// Charts typed one by one: an archived one by month and name, one of the
// work folder by its name. A chart the pack does not hold ends the input;
// what was added before it is written all the same.
TEST_F(NumberBookBuildTest, ChartsTypedByNameAreAddedAndKeptWhenOneIsMissing) {
  ASSERT_TRUE(WriteExactFile(clinic.Work() + "bangobo04.txt", "bangobo\r\n" + kAoki + "\r\n"));
  ASSERT_TRUE(WriteExactFile(clinic.Work() + "p/p150", BookChart("p\\p150", "鈴木 花子", "ｽｽﾞｷ ﾊﾅｺ", "S60.5.5")));
  ScopedOneLineAnswers answers({"04", "0410p150", "p150", "0410p199"});
  modals.ExpectBox("番号簿追加終了");
  AddToNumberBook(nullptr);
  const std::string book = "bangobo\r\n" + kAoki + "\r\n" + kSuzukiArchived + "\r\n" + kSuzukiOwn + "\r\n";
  EXPECT_EQ(Book(clinic.Work(), "04"), book);
  EXPECT_EQ(Book(Mirror(), "04"), book);
  EXPECT_EQ(FileText(clinic.System() + "banerr.txt"), "0410p199\r\n");

  answers.Answer({"04", "p7"});
  modals.ExpectBox("ファイルp7がみつかりません");
  modals.ExpectBox("番号簿追加終了");
  AddToNumberBook(nullptr);
  EXPECT_EQ(Book(clinic.Work(), "04"), book);
}

// A new year's book: this year's chart names move into the former-number
// columns with the old year in front; a line without one keeps its former
// number. Only the own work folder gets it.
TEST_F(NumberBookBuildTest, TheYearRollsOverIntoTheFormerNumbers) {
  const std::string ito = "ｲﾄｳ                  03k12   伊藤          S30.1.1  ";
  ASSERT_TRUE(WriteExactFile(clinic.Work() + "bangobo04.txt", "bangobo\r\n" + kAoki + "\r\n" + ito + "\r\n"));
  ScopedOneLineAnswers answers({"04", "05"});
  modals.ExpectBox("番号簿年度更新できました");
  RollNumberBookYear(nullptr);
  EXPECT_EQ(Book(clinic.Work(), "05"),
            "bangobo\r\n"
            "ｱｵｷ                  04p300  青木          S50.1.1  \r\n" +
                ito + "\r\n");
  EXPECT_FALSE(files::FileExists(Mirror() + "bangobo05.txt"));

  // The same year twice would read the book it empties; a book of the new
  // year is replaced only when the clerk says so.
  answers.Answer({"04", "04"});
  modals.ExpectBox("元の番号簿と同じ年度です。");
  RollNumberBookYear(nullptr);
  answers.Answer({"04", "05"});
  modals.ExpectBox("bangobo05.txt は既にあります。置き換えますか？", IDNO);
  RollNumberBookYear(nullptr);
  answers.Answer({"03"});
  modals.ExpectBox("更新元の番号簿がみつかりません");
  RollNumberBookYear(nullptr);
}

// The window's third bar reaches the three commands.
class NumberBookButtonsTest : public TablesTest {};

TEST_F(NumberBookButtonsTest, TheTableWindowsButtonsRunTheBookCommands) {
  UseDemo();
  ScopedModals modals;
  auto* client = new TableWindowCl();
  auto frame = std::make_unique<TableWindow>(nullptr, client);
  ASSERT_TRUE(frame->Create());
  ScopedOneLineAnswers answers({"26", "27", "4", "<cancel>"});
  modals.ExpectBox("番号簿年度更新できました");
  frame->SendMessage(WM_COMMAND, CM_TW_ROLL_BOOK, 0);
  EXPECT_TRUE(files::FileExists(dir_.folder() + "bangobo27.txt"));
  modals.ExpectBox("年度は西暦下2桁で入力して下さい");
  frame->SendMessage(WM_COMMAND, CM_TW_ADD_TO_BOOK, 0);
  frame->SendMessage(WM_COMMAND, CM_TW_BUILD_BOOK, 0);
}

}  // namespace
