#include "admin/search_index.h"

#include "admin/month_change.h"
#include "admin/search_index_lookup.h"
#include "core/mo_input_dialog.h"
#include "core/pick_list_dialogs.h"
#include "resources/one_line_input_ids.h"
#include "platform/clock.h"
#include "tests/admin/month_change_support.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"

#include <gtest/gtest.h>

namespace {

// A chart as a pack holds it: its bytes up to the end byte, then 0x03.
std::string Packed(const std::string& place, const std::string& telephone, const std::string& patient,
                   const std::string& month = "24 6") {
  std::string chart = SizedChart(place, month, 0, telephone, patient);
  return chart.substr(0, chart.size() - 1) + "\x03";
}

TEST(SearchIndexNumbers, TheAreaPrefixAndItsLocalRange) {
  const struct {
    const char* tel;
    const char* prefix;
    uint64_t range;
  } cases[] = {{"03-3123-4567", "0300000000", 100000000},
               {"0463-12-3456", "0463000000", 1000000},
               {"0331234567", "0331234567", 1},  // no dash: no local numbers
               {"", "", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(AreaPrefixOf(c.tel), c.prefix) << c.tel;
    SearchIndex index;
    index.StartWithTelephone(c.tel);
    EXPECT_EQ(index.Range(), c.range) << c.tel;
  }
  EXPECT_EQ(StoredTelephone(331234567, 300000000, 100000000), 31234567u);
  EXPECT_EQ(StoredTelephone(612345678, 300000000, 100000000), 612345678u);
  EXPECT_EQ(StoredTelephone(9012345678ULL, 0, 1), 9012345678ULL);
  EXPECT_EQ(PatientFileId('p', 123), 60123u);
  EXPECT_EQ(ChartNameOfFileId(60123), "p123");
}

class SearchIndexTest : public ::testing::Test {
protected:
  void Pack(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(WriteExactFile(clinic.System() + relative, bytes)) << relative;
  }
  void Index(int year, const std::string& text) {
    char name[16];
    std::snprintf(name, sizeof name, "kensak%02d", year);
    ASSERT_TRUE(WriteExactFile(clinic.System() + name, text));
  }
  std::string IndexText(int year) { return FileText(SearchIndexPath(year)); }
  void Rebuild(int yymm) {
    MonthChange change(nullptr);
    change.ClosedMonth = yymm;
    change.RebuildSearchIndex();
  }
  // The month of June 2024, archived, over an index of May.
  void June() {
    Index(24, "0300000000\r\n11111111 1 2405 山田\r\n5555 4003 2405 伊藤\r\n");
    Pack("2406/a/a1", Packed("a\\a1", "03-3123-4567", "山田　花子") + "a\\a2\r\n0312340000\r\n佐藤\r\n\x03" +
                          Packed("a\\a3", "", "鈴木 一郎"));
    Pack("2406/b/b3", Packed("b\\b3", "5555", "伊藤"));
    Pack("2406/b/b7", Packed("b\\b7", "06-1234-5678", "中村"));
    Pack("2406/k/k5", Packed("k\\k5", "090-1234-5678", "高橋"));
  }

  ClinicFolders clinic;
  ScopedModals modals;
  clock_source::ScopedPin today{2025, 2, 10};
};

// Every chart of the month joins the index in file-id order: a number of
// the clinic's own area by its local part, a mobile number whole (above 32
// bits), a chart without a record text with month 0 and the chart after it
// with its own; a known chart and number raise their month, a chart with a
// new number gets a second entry beside the first.
TEST_F(SearchIndexTest, AMonthJoinsTheIndexOfItsYear) {
  June();
  Rebuild(2406);
  EXPECT_EQ(IndexText(24),
            "0300000000\r\n"
            "11111111 1 2405 山田\r\n"
            "31234567 1 2406 山田花子\r\n"
            "12340000 2 0000 佐藤\r\n"
            "0 3 2406 鈴木一郎\r\n"
            "5555 4003 2406 伊藤\r\n"
            "612345678 4007 2406 中村\r\n"
            "9012345678 40005 2406 高橋\r\n");
}

// A later month of charts the index knows raises their months: the file is
// written although no entry was added, so the raise is not lost.
TEST_F(SearchIndexTest, ARaisedMonthAloneRewritesTheIndex) {
  Index(24, "0300000000\r\n5555 4003 2406 伊藤\r\n");
  Pack("2407/b/b3", Packed("b\\b3", "5555", "伊藤", "24 7"));
  Rebuild(2407);
  EXPECT_EQ(IndexText(24), "0300000000\r\n5555 4003 2407 伊藤\r\n");
  Pack("2405/b/b3", Packed("b\\b3", "5555", "伊藤", "24 5"));
  Rebuild(2405);  // an earlier month lowers nothing
  EXPECT_EQ(IndexText(24), "0300000000\r\n5555 4003 2407 伊藤\r\n");
}

TEST_F(SearchIndexTest, ADamagedIndexIsToldAndLeftAsItIs) {
  const std::string damaged = "0300000000\r\n5555 4003 2406 伊藤\r\nabc 1 2406 x\r\n";
  Index(24, damaged);
  Pack("2406/k/k5", Packed("k\\k5", "090-1234-5678", "高橋"));
  modals.ExpectBox("kensak24 ファイルの 3 行目に異常があります。");
  Rebuild(2406);
  EXPECT_EQ(IndexText(24), damaged);
}

class PatientSearchTest : public SearchIndexTest {
protected:
  void SetUp() override {
    June();
    Rebuild(2406);
    Index(23, "0300000000\r\n31234567 2 2312 山田次郎\r\n");
  }
  // The rows and caption of the list the command shows.
  void ExpectList(const std::vector<std::string>& rows, const std::string& caption) {
    modals.OnDialog(kPickListDialogId, [rows, caption](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(dd.Rows(kPickListId), rows);
      EXPECT_EQ(std::string(d.GetCaption()), caption);
      return IDCANCEL;
    });
  }
};

// A telephone number with or without the area code finds the clinic's own
// patients; a number of another area is found whole, never cut down to a
// local number. A year missing at the start is passed over (this year has
// no index yet); the next missing year ends the list.
TEST_F(PatientSearchTest, ATelephoneNumberIsFoundWithOrWithoutItsAreaCode) {
  const std::vector<std::string> local = {"24 年度", "    31234567    \t山田花子    \t2406\ta1", "23 年度",
                                          "    31234567    \t山田次郎    \t2312\ta2"};
  EXPECT_EQ(TelephoneOrNameRows(25, 331234567, ""), local);
  EXPECT_EQ(TelephoneOrNameRows(25, 31234567, ""), local);
  EXPECT_EQ(TelephoneOrNameRows(24, 612345678, ""),
            (std::vector<std::string>{"24 年度", "    612345678   \t中村        \t2406\tb7", "23 年度"}));
}

// A part of a name, typed in full-width kana or kanji with blanks, is found
// in every year as the index holds it.
TEST_F(PatientSearchTest, APartOfANameIsSearchedThroughTheYears) {
  ScopedOneLineAnswers answers({"山田　"});
  ExpectList({"24 年度", "    11111111    \t山田        \t2405\ta1", "    31234567    \t山田花子    \t2406\ta1",
              "23 年度", "    31234567    \t山田次郎    \t2312\ta2"},
             "検索");
  PatientSearch(nullptr, nullptr);
}

// Typed into the real one-line input, a name in full-width katakana reaches
// the search as typed: the index holds names as the header has them.
TEST_F(PatientSearchTest, AKatakanaNameIsSearchedAsTyped) {
  Index(25, "0300000000\r\n5 1 2501 ヤマダハナコ\r\n");
  ScopedOneLineAsker asker(AskOneLineWithDialog);
  modals.OnDialog(kInputDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(kInputEditId, "ヤマダ");
    dd.Press(IDOK);
    return IDOK;
  });
  ExpectList({"25 年度", "    5           \tヤマダハナコ\t2501\ta1", "24 年度", "23 年度"}, "検索");
  PatientSearch(nullptr, nullptr);
}

TEST_F(PatientSearchTest, AYearThenALetterListsThatLettersCharts) {
  ScopedOneLineAnswers answers({"24", "b"});
  ExpectList({"5555  \t伊藤    \t2406\tb3", "612345678\t中村    \t2406\tb7"}, "            24 年度    b");
  PatientSearch(nullptr, nullptr);
}

TEST_F(PatientSearchTest, AChartOfAYearIsShownInABoxThenAnEmptyList) {
  ScopedOneLineAnswers answers({"24a3", "22a3"});
  modals.ExpectBox("0     \t鈴木一郎\t2406\ta3");
  ExpectList({}, "            24 年度    a");
  PatientSearch(nullptr, nullptr);
  modals.ExpectBox("kensak22 が開けません。");
  PatientSearch(nullptr, nullptr);
}

}  // namespace
