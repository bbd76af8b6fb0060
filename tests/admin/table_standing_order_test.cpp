/*
 * Checks how a set of entries is stored under a name so that it can be called up again. The set
 * becomes a block of lines, a file with enough room is chosen for it, and a name row in the drug
 * table points to the block's first line. The last test runs the whole path and follows that
 * pointer back from the reloaded tables.
 */
#include "admin/table_standing_order.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(StandingOrderBlock, DrugSetEndsWithItsPriceCutToTwoDecimals) {
  // For 'p' the last line, a summary, is replaced by the price, cut and not rounded: 123.456 gives
  // 123.45. For 'i' both lines stay and a " *" line is added to close the block.
  std::vector<std::string> block =
      StandingOrderBlock('p', {"a錠           1t", "b錠           2t", "c錠           3t", " summary"}, 123.456);
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[3], " 123.45");
  block = StandingOrderBlock('i', {"alp", "ast"}, 0);
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[2], " *                                      ");
}

TEST(StandingOrderBlock, FileChoiceAndNameRow) {
  const int roomy[3] = {499, 10, 10};
  EXPECT_EQ(ChooseStandingOrderFile(2, roomy), 0);  // 501 exactly still fits
  // 500 + 2 lines is one over the limit of 501, so the next file is taken; when none has room the
  // result is -1.
  const int full[3] = {500, 10, 10};
  EXPECT_EQ(ChooseStandingOrderFile(2, full), 1);
  const int none[3] = {500, 500, 500};
  EXPECT_EQ(ChooseStandingOrderFile(2, none), -1);
  // Column 30 holds "y" and the file's index, and the block's line number follows. A name with a
  // blank inside gives an empty row, which means refusal.
  EXPECT_EQ(StandingOrderNameRow("テストA", 0, 12, 51), "ﾃｽﾄA                          y0      12          ");
  EXPECT_EQ(StandingOrderNameRow("テスト A", 0, 12, 51), "");
  // A name that would make the loader refuse the table.
  EXPECT_EQ(StandingOrderNameRow("a\x8f" "3", 0, 12, 51), "");
  EXPECT_EQ(StandingOrderNameRow("a\tb", 0, 12, 51), "");
  EXPECT_EQ(StandingOrderNameRow("ab", 2, 7, 41), "ab                            y2       7");
}

class StandingOrderStore : public TablesTest {};

TEST_F(StandingOrderStore, ThreeDrugsAreStoredAndReadBack) {
  UseDemo();
  ASSERT_EQ(Load(), kTablesLoaded);
  std::vector<std::string> lines = {"pl配合顆粒                    1g", "ﾑｺｽﾀ錠100mg                   3t",
                                    "ｶﾛﾅｰﾙ錠200                    3t", " total"};
  std::vector<std::string> block = StandingOrderBlock('p', lines, 60.5);
  ScopedOneLineAnswers answers({"かぜ薬"});
  ScopedModals modals;
  ASSERT_EQ(StoreStandingOrder(nullptr, 'p', block), 0);
  std::string stored;
  // The demo's list names set.yak as table y.
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "set.yak", stored));
  const std::string tail = "pl配合顆粒                    1g\r\nﾑｺｽﾀ錠100mg                   3t\r\n"
                           "ｶﾛﾅｰﾙ錠200                    3t\r\n 60.50\r\n";
  ASSERT_GE(stored.size(), tail.size());
  EXPECT_EQ(stored.substr(stored.size() - tail.size()), tail);
  // No 0x1A is written, so the price line is the last thing in the file.
  EXPECT_EQ(stored.find('\x1a'), std::string::npos);
  // The name row stands in the drug table after the reload.
  int i = FindTableItem("かぜ薬", TableOfKind('p'), 0, 0);
  ASSERT_GT(i, 0);
  EXPECT_EQ(std::string(TableOfKind('p').Record(i) + 30, 2), "y0");
  // It points at the block's first line in table y.
  int first = std::atoi(TableOfKind('p').Record(i) + 32);
  EXPECT_EQ(std::string(TableOfKind('y').Record(first), 10), "pl配合顆粒");
}

}  // namespace
