#include "record/drug_points.h"

#include "core/reference_tables.h"
#include "tests/common/chart_text.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(DrugPoints, PointsOfAYenSum) {
  struct Case {
    const char* yen;
    int points;
  } cases[] = {
      {"0", 1}, {"15", 1}, {"15.01", 2}, {"15.5", 2}, {"25", 2}, {"25.5", 3}, {"1234.56", 123},
  };
  for (const Case& c : cases) {
    // ten-thousandths of a yen to ten-millionths
    EXPECT_EQ(PointsOfYen(DecimalTenThousandths(c.yen) * 1000), c.points) << c.yen;
  }
  EXPECT_EQ(DecimalTenThousandths("4.06"), 40600);
  EXPECT_EQ(DecimalTenThousandths("0.12345"), 1234);  // the fifth decimal is dropped
  EXPECT_EQ(DecimalTenThousandths("x1"), -1);
}

// The drug dialog's groups: the main sum and the separate sum of the items
// of class "s", each as price times quantity.
TEST(DrugGroupPoints, MainAndSeparateSums) {
  struct Item {
    const char* price;
    const char* quantity;
    bool separate;
  };
  struct Case {
    std::vector<Item> items;
    int points;
  };
  const Case cases[] = {
      {{{"4.06", "1", false}, {"10.95", "1", false}}, 2},  // 15.01 yen, exactly
      {{{"5.00", "3", false}}, 1},
      {{{"5.00", "3.1", false}}, 2},
      {{{"12.00", "1", false}, {"15.00", "1", true}}, 2},
      {{{"12.00", "1", false}, {"14.50", "1", true}}, 1},
      {{{"30.00", "1", false}, {"5.00", "1", true}}, 4},
      {{{"30.00", "1", false}, {"4.99", "1", true}}, 3},
      {{{"1.16", "25", false}}, 3},                        // 29.00 yen
      {{{"9.99", "1", true}}, 1},
      {{{"abc", "1", false}}, 1},
  };
  for (const Case& c : cases) {
    int64_t main = 0, separate = 0;
    std::string shown;
    for (const Item& i : c.items) {
      (i.separate ? separate : main) += PriceTimesQuantity(i.price, i.quantity);
      shown += std::string(i.price) + "x" + i.quantity + (i.separate ? "s " : " ");
    }
    EXPECT_EQ(DrugGroupPoints(main, separate), c.points) << shown;
  }
}

// A chart whose drug groups are priced from a small table of kind "p" and
// "c", with const.cst of the demo clinic (JEF: a group at or below its points
// counts as one kind).
class GroupPricing : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    Table('p', {Record("錠A", 't', "4.06"), Record("錠B", 't', "10.95"), Record("散C", 'g', "6.50"),
                Record("散D", 'g', "100.00"), Record("液体酸素", 't', "0.50")});
    Table('c', {Record("軟膏E", 't', "20.00", "10")});
  }
  void Group(char kind, int first, std::initializer_list<const char*> lines) {
    ItemTablesTest::Group(*chart, kind, first, lines);
  }

  std::unique_ptr<ChartBuffers> chart = BlankChart("k\\k1", "山田 太郎");
  DrugPricing pricing;
};

TEST_F(GroupPricing, ExactSumsAndTheSummaryLine) {
  Group('p', 0, {"錠A  1", "* 食後", "錠B  1"});  // 4.06 + 10.95 = 15.01 yen
  Group('p', 4, {"液体酸素  100"});            // 100 x 0.50 x 1.3 = 65 yen
  Group('p', 6, {"錠A  1", "錠A  0.5"});       // 6.09 yen
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 1, true), 2);
  EXPECT_STREQ(chart->recordLines[3], " 2w");  // the markers stay
  EXPECT_EQ(pricing.techniqueKinds, 2);
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 2, true), 6);
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 3, false), 1);
  EXPECT_STREQ(chart->recordLines[8], " 0w");  // without counting, nothing written
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 3, true), 1);
  EXPECT_EQ(pricing.techniqueKinds, 1);        // two drugs, but a group of JEF's points is one kind
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 4, true), -1);  // no such group
}

// Items of type "g" count once per group; an external line at its threshold
// counts against the limit.
TEST_F(GroupPricing, KindsOfAGroup) {
  Group('p', 0, {"散C  30", "散D  1", "錠B  3"});  // 195 + 100 + 32.85 yen
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'p', 1, true), 33);
  EXPECT_EQ(pricing.techniqueKinds, 2);
  Group('c', 4, {"軟膏E  10", "軟膏E  9"});
  EXPECT_EQ(pricing.ComputeItemPoints(nullptr, *chart, 'c', 1, true), 38);
  EXPECT_EQ(pricing.techniqueKinds, 2);
  EXPECT_EQ(pricing.externalOverLimit, 1);
}

// The oral groups of a visit sorted by days; the reduction for many drugs
// moves 90 % of their points onto the last oral item.
TEST_F(GroupPricing, SurveyAndReduction) {
  Group('p', 0, {"散D  1"});           // 10 points
  Group('p', 2, {"散C  30", "散D  1"});  // 29 points, one kind: "g" counts once
  Group('p', 5, {"錠A  1"});           // 1 point
  std::string text = "?0000000026 12!20 10 0 #p1*14;140:11#p2*7;217:0#p3*14;14:0#c1*1;0:0";
  chart->pointers[3][0] = ' ';
  PutRecordText(*chart, (text + "\x04\x1A").c_str());
  int visitStart = static_cast<int>(text.find('!'));
  pricing.CountVisitDrugs(nullptr, *chart, visitStart, static_cast<int>(text.size()));
  ASSERT_EQ(pricing.oralGroupCount, 3);
  EXPECT_EQ(pricing.oralGroups[0].days, 7);
  EXPECT_EQ(pricing.oralGroups[1].days, 14);
  EXPECT_EQ(pricing.oralGroups[2].days, 14);
  EXPECT_EQ(pricing.oralGroups[0].kinds, 1);
  EXPECT_EQ(pricing.OralDrugKinds(), 3);
  EXPECT_FALSE(pricing.HasLongTermOralGroup());

  // 10 x 14 + 29 x 7 + 1 x 14 = 357; 90 % is 321.3, so 321.
  int end = pricing.ApplyMultiDrugReduction(nullptr, *chart, visitStart, static_cast<int>(text.size()));
  std::string reduced = "?0000000026 12!20 10 0 #p-1*14;0:11#p-2*7;0:0#p-3*14;321:0#c1*1;0:0";
  ASSERT_EQ(end, static_cast<int>(reduced.size()));
  EXPECT_EQ(std::string(chart->recordText, reduced.size() + 2), reduced + "\x04\x1A");
}

}  // namespace
