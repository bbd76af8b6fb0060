// Romaji to kana a key at a time, with the clinic's romaji table as the demo
// delivers it and with small tables that show the table's rules.
#include "entry/romaji_converter.h"

#include "core/table_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The demo's romaji table, read as the loader reads slot "r".
class DemoRomaji {
public:
  DemoRomaji() {
    std::string path = std::string(MOK_DEMO) + "/roma.yak";
    result = InputTableFile(nullptr, path.c_str(), records_[0], kTableFileCapacity, kItemRecordWidth, &table.count);
    table.records = records_;
  }
  TableReadResult result;
  ItemTable table;

private:
  char records_[kTableFileCapacity][kItemRecordWidth] = {};
};

// What each key gave: its result, and the text for Text and Unmatched.
std::string Keys(RomajiConverter& conv, const std::string& keys) {
  std::string out;
  for (char k : keys) {
    RomajiResult r = conv.Convert(static_cast<unsigned char>(k));
    out += std::to_string(int(r));
    if (r == RomajiResult::Text || r == RomajiResult::Unmatched) out += "[" + std::string(conv.Text()) + "]";
    out += " ";
  }
  return out;
}

// Keys typed from a fresh state, and what they give.
struct Case {
  const char* keys;
  const char* results;
  const char* why;
};

template <size_t N>
void ExpectCases(const ItemTable* table, const Case (&cases)[N]) {
  for (const Case& c : cases) {
    RomajiConverter conv;
    conv.SetTable(table);
    EXPECT_EQ(Keys(conv, c.keys), c.results) << c.why;
  }
}

TEST(RomajiConverter, DemoTableSyllables) {
  DemoRomaji demo;
  ASSERT_EQ(demo.result, kTableRead);
  const Case cases[] = {
      {"kyo", "0 0 1[ｷｮ] ", "a consonant waits for its vowel"},
      {"nn", "0 1[ﾝ] ", "nn is the syllabic n, without the table"},
      {"na", "0 1[ﾅ] ", "n before a vowel is a syllable of its own"},
      {"a-", "1[ｱ] 1[ｰ] ", "the prolonged sound mark"},
      {"k-", "0 1[kｰ] ", "romaji pending before the mark is added as typed"},
      {"kkk", "0 0 1[kkk] ", "three consonants are added as typed"},
      {"qa", "0 100[qa] ", "a syllable the table lacks comes back as typed"},
      {"kA", "0 1[kA] ", "an upper-case letter is added as typed, with what was pending"},
      {"shi", "0 0 1[ｼ] ", "first form of a later pair"},
      {"ti", "0 1[ﾁ] ", "the first pair that has the form wins (the table has ti twice)"},
      {"ga", "0 1[ｶﾞ] ", "a voiced syllable is two half-width bytes"},
      {"k\ra", "0 2 1[ｶ] ", "Enter leaves the pending k where it was"},
      {"k\x05" "a", "0 0 1[ｶ] ", "a control character does nothing"},
      {" ", "2 ", "a blank ends the typing"},
      {"3ka", "3 3 3 ", "a number first: every key goes on as it is"},
      {".5", "3 3 ", "a point first starts a number too"},
      {"k3a", "0 0 100[k3a] ", "a digit inside a syllable is no number"},
      {"錠", "0 1[錠] ", "a double-byte character comes whole"},
      {"k錠a", "0 0 1[錠] 1[ｱ] ", "a double-byte character drops the pending romaji"},
  };
  ExpectCases(&demo.table, cases);
}

TEST(RomajiConverter, ResetEndsANumberAndClearPendingDropsHalfACharacter) {
  DemoRomaji demo;
  RomajiConverter conv;
  conv.SetTable(&demo.table);
  EXPECT_EQ(Keys(conv, "2"), "3 ");
  EXPECT_TRUE(conv.IsDirect());
  conv.ClearDirect();
  EXPECT_EQ(Keys(conv, "ka"), "0 1[ｶ] ");

  const std::string kanji = "錠";
  EXPECT_EQ(conv.Convert(static_cast<unsigned char>(kanji[0])), RomajiResult::Pending);
  conv.ClearPending();
  EXPECT_EQ(Keys(conv, "ka"), "0 1[ｶ] ") << "the half character is gone with the entry";

  EXPECT_EQ(Keys(conv, "k"), "0 ");
  EXPECT_EQ(conv.RomajiCount(), 1);
  conv.Reset();
  EXPECT_EQ(conv.RomajiCount(), 0);
  EXPECT_EQ(Keys(conv, "a"), "1[ｱ] ");
}

TEST(RomajiConverter, TableRules) {
  // Records as the loader leaves them: 41 bytes, the end record last.
  char records[][kItemRecordWidth] = {
      "roma.yak",
      "ka*ki",      // before the "*" record: no pair
      "X*Y",
      "*",
      "ka*ki*ku",   // ku has no text: it gives the empty text
      "ｶ*ｷ",
      "ko",         // its text is longer than a syllable holds
      "コココココ",  // ten bytes
      "sa",         // a first record without a second
      "\x1A",
  };
  ItemTable table;
  table.records = records;
  table.count = int(sizeof records / sizeof records[0]);
  const Case cases[] = {
      {"ka", "0 1[ｶ] ", "the pair after the * record; the one before it is none"},
      {"ki", "0 1[ｷ] ", "the second form, the second text"},
      {"ku", "0 1[] ", "a form past the texts gives the empty text"},
      {"ko", "0 1[ココココ] ", "a long text is cut on a character boundary"},
      {"sa", "0 1[] ", "a pair cut short by the end of the table"},
      {"qa", "0 100[qa] ", "a syllable of no pair"},
  };
  ExpectCases(&table, cases);
  ExpectCases(nullptr, {Case{"ka", "0 100[ka] ", "no table: nothing converts"}});
}

}  // namespace
