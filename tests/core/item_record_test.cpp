// The columns of an item line as the pricing and the table check read them:
// a record in memory (a NUL at the name's first blank and after column 39),
// a line of a table file, a short line, and a chart's summary line.
#include "core/item_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A file line: the name in columns 0 to 29, then the ten columns of the value.
std::string Line(std::string name, const std::string& value) {
  name.resize(30, ' ');
  return name + value;
}

// The record the loader keeps of a line: 40 columns, a NUL at the first
// blank from column 1 and one after the last column.
std::string InMemory(std::string line) {
  line.resize(40, ' ');
  const size_t blank = line.find(' ', 1);
  if (blank != std::string::npos) line[blank] = '\0';
  return line + '\0';
}

struct Case {
  std::string record;  // as the table keeps it
  char type;
  char kind;  // the class letter
  int cap;
  const char* price;
  const char* points;  // the number from column 33
  bool inYen;
  const char* why;
};

TEST(ItemRecordTest, ARecordInMemoryReadsItsLettersAndNumbers) {
  const Case cases[] = {
      {InMemory(Line("Loxonin60mg", "t    12.30")), 't', ' ', 0, "12.30", "12.30", true,
       "a drug priced from column 32"},
      {InMemory(Line("Gauze", " s3 245.00")), ' ', 's', 3, "245.00", "245.00", true,
       "priced apart: the cap digit at 32, the price from 34"},
      {InMemory(Line("Tube", " s  245.00")), ' ', 's', 0, "245.00", "245.00", true,
       "class s without a cap digit is priced from 32"},
      {InMemory(Line("Catheter", " 2 1450.00")), ' ', '2', 0, "1450.00", "1450.00", true,
       "a material: its class is a digit"},
      {InMemory(Line("Eye", "j      120")), 'j', ' ', 0, "120", "120", false, "points, with an infants' record after"},
      {InMemory(Line("Dressing", "ww     45")), 'w', 'w', 0, "45", "45", false, "letters in both columns"},
      // The name's first blank falls in the class column: the NUL there
      // reads as the blank it stands for.
      {InMemory(std::string(31, 'A') + " 3 12.00"), 'A', ' ', 0, "3", "12.00", true,
       "the NUL at 31 is the class's blank: no cap"},
      // A name with no blank before column 32: the NUL at 32 ends the price
      // that would stand there.
      {InMemory(std::string(32, 'A') + "  12.50"), 'A', 'A', 0, "", "12.50", true, "a NUL ends the price"},
  };
  for (const Case& c : cases) {
    const ItemRecord r = ItemRecord::OfTable(c.record.data());
    EXPECT_EQ(c.type, r.Type()) << c.why;
    EXPECT_EQ(c.kind, r.Class()) << c.why;
    EXPECT_EQ(c.cap, r.CapDigit()) << c.why;
    EXPECT_EQ(c.cap > 0, r.PricedApart()) << c.why;
    EXPECT_EQ(c.price, r.PriceText()) << c.why;
    EXPECT_EQ(c.points, r.NumberText(ItemRecord::kPointsColumn)) << c.why;
    EXPECT_EQ(c.inYen, r.PricedInYen()) << c.why;
  }
}

TEST(ItemRecordTest, AFileLineEndsAtItsFirstNulAndReadsBlankPastItsEnd) {
  const std::string damaged = Line("Gauze", " s3 245.00").replace(10, 1, 1, '\0');
  const struct {
    std::string line;
    size_t size;
    const char* why;
  } cases[] = {
      {Line("Gauze", " s3 245.00") + " 123456789", 50, "the wide form keeps its claim code"},
      {"Gauze", 5, "a short line"},
      {damaged, 10, "a NUL in the name ends the line"},
      {"", 0, "an empty line"},
  };
  for (const auto& c : cases) {
    const ItemRecord r = ItemRecord::OfLine(c.line);
    EXPECT_EQ(c.size, r.size()) << c.why;
    EXPECT_EQ(std::string(c.line, 0, c.size), r.Text(0, 60)) << c.why;
    if (c.size < 40) {
      EXPECT_EQ(' ', r.At(ItemRecord::kClassColumn)) << c.why;
      EXPECT_EQ(' ', r.At(ItemRecord::kValueEnd)) << c.why;
      EXPECT_EQ("", r.PriceText()) << c.why;
      EXPECT_EQ("", r.Text(ItemRecord::kTypeColumn, ItemRecord::kValueEnd)) << c.why;
    }
  }
  // Columns a kind reads from the name field.
  const std::string external = Line("Azunol", "g     5.30").replace(25, 2, "20");
  EXPECT_EQ("20", ItemRecord::OfLine(external).NumberText(ItemRecord::kThresholdColumn));
  const std::string member = Line("Gentacin", "").replace(27, 3, "1.5");
  EXPECT_EQ("1.5", ItemRecord::OfLine(member).Text(ItemRecord::kSetQuantityColumn, ItemRecord::kSetQuantityEnd));
  const std::string fee = Line("JR    Revisit", "     73") + " 112007410";
  EXPECT_EQ("73", ItemRecord::OfLine(fee).NumberText(ItemRecord::kFeePointsColumn));
}

TEST(ItemRecordTest, ASummaryLineCarriesItsMarksInTheLetterColumns) {
  const struct {
    std::string line;
    bool w, b;
  } cases[] = {
      {Line(" 12", "w"), true, false},
      {Line(" 12", " b"), false, true},
      {Line(" 12", "bw"), true, true},
      {Line(" 12", "  w"), false, false},  // past the letter columns
      {" 12", false, false},
  };
  for (const auto& c : cases) {
    const ItemRecord r(c.line);
    EXPECT_EQ(c.w, r.HasMark('w')) << c.line;
    EXPECT_EQ(c.b, r.HasMark('b')) << c.line;
  }
}

}  // namespace

// The readers that took a column as C text (std::atol(record + column))
// read it through the view: the same number and the same text, stopping at
// a NUL the loader left, at the record's end, or at a short line's end.
TEST(ItemRecordTest, NumberAndTailReadAColumnAsItsCText) {
  struct Row {
    std::string record;
    size_t column;
    const char* why;
  };
  // A record the loader cut short keeps NULs where its line ended.
  std::string cut = InMemory(Line("ｶﾞｰｾﾞ", "s3  12.50"));
  std::fill(cut.begin() + 36, cut.end(), '\0');
  const Row rows[] = {
      {InMemory(Line("ﾃﾞｷｻﾒﾀｿﾞﾝ", "     12.40")), ItemRecord::kPointsColumn, "blanks, then a price"},
      {InMemory(Line("ｶﾞｰｾﾞ", "s3  12.50")), ItemRecord::kPriceColumn, "blanks before the price"},
      {InMemory(Line("ｶﾞｰｾﾞ", "s3  12.50")), ItemRecord::kSeparatePriceColumn, "the price of an item priced apart"},
      {InMemory(Line("ﾘﾝｹﾞﾙ", "y1   -25")), ItemRecord::kPointsColumn, "a sign"},
      {InMemory(Line("ﾘﾝｹﾞﾙ", "z       ")), ItemRecord::kPointsColumn, "no number at all"},
      {InMemory(Line("ﾘﾝｹﾞﾙ", "  12345678")), ItemRecord::kFeePointsColumn, "digits up to the record's end"},
      {cut, ItemRecord::kSeparatePriceColumn, "a record the loader cut short"},
      {cut, ItemRecord::kGuidancePointsColumn, "a column past the cut"},
  };
  for (const Row& row : rows) {
    const char* record = row.record.c_str();
    const ItemRecord item = ItemRecord::OfTable(record);
    EXPECT_EQ(std::atol(record + row.column), item.Number(row.column)) << row.why;
    EXPECT_EQ(std::string(record + row.column), std::string(item.Tail(row.column))) << row.why;
  }
  // A line shorter than the column reads as no text and no number.
  const ItemRecord shortLine = ItemRecord::OfLine("ｶﾞｰｾﾞ  s3");
  EXPECT_EQ("", shortLine.Tail(ItemRecord::kPointsColumn));
  EXPECT_EQ(0, shortLine.Number(ItemRecord::kPointsColumn));
  EXPECT_EQ(' ', ItemRecord::OfTable(InMemory(Line("ｶﾞｰｾﾞ", "")).c_str()).Letter(ItemRecord::kClassColumn));
}
