#include "core/text_convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(TextConvert, ToHalfWidthCases) {
  struct Case {
    const char* source;
    bool lowerCase;
    const char* expected;
  } cases[] = {
      {"アッ", false, "ｱﾂ"},  // small ッ takes the large form
      {"ＡＢ", true, "ab"},
      {"ＡＢａ", false, "ABa"},
      {"ガパヴ", false, "ｶﾞﾊﾟｳ"},
      {"ァャュョヰヱヵヶヮ", false, "ｧﾔﾕﾖｲｴｶｹﾜ"},
      {"０９．％－ー・", false, "09.%--･"},
      {"　x", false, "  x"},
      {"高血圧症", false, "高血圧症"},  // other double-byte characters stay
      {"\x83\x7F", false, " "},         // the unassigned katakana code
      {"abc", false, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    char out[64];
    ToHalfWidth(c.source, out, sizeof out, c.lowerCase);
    EXPECT_STREQ(out, c.expected);
    EXPECT_LE(std::strlen(out), std::strlen(c.source));
  }
}

TEST(TextConvert, ToHalfWidthNeverSplitsACharacterAtTheBufferEnd) {
  char out[3];
  ToHalfWidth("アガ", out, sizeof out, false);  // ｱ fits, ｶﾞ would need two more bytes
  EXPECT_STREQ(out, "ｱ");
}

TEST(TextConvert, ToFullWidthCases) {
  struct Case {
    const char* text;
    int expectedResult;
    const char* expected;
  } cases[] = {
      {"ｶﾞｷﾞ1", 0, "ガギ１"},
      {"ﾊﾟﾋﾟ", 0, "パピ"},
      {"ｳﾞ", 0, "ヴ"},
      {"A\\~'\"` ", 0, "Ａ￥￣’”‘　"},
      {"ﾞｱ", 0, "゛ア"},      // a mark with nothing before it stays a mark
      {"1ﾞｱﾟ", 0, "１゛ア゜"},  // a mark cannot voice a digit or ア
      {"か゛", 0, "が"},
      {"漢字a", 0, "漢字ａ"},
      {"a\tb", -1, "a\tb"},    // a control character: nothing changes
      {"a\x7F", -1, "a\x7F"},
      {"\xA0", -1, "\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[64];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(ToFullWidth(buffer, sizeof buffer), c.expectedResult);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST(TextConvert, ToFullWidthRefusesWhatDoesNotFit) {
  char buffer[6] = "abc";
  EXPECT_EQ(ToFullWidth(buffer, sizeof buffer), -1);  // six bytes and the NUL
  EXPECT_STREQ(buffer, "abc");
  char exact[7] = "abc";
  EXPECT_EQ(ToFullWidth(exact, sizeof exact), 0);
  EXPECT_STREQ(exact, "ａｂｃ");
}

TEST(TextConvert, AppendNumberAndReadNumberAt) {
  char buffer[8];
  int pos = 0;
  EXPECT_EQ(AppendNumber(0, buffer, sizeof buffer, pos), 1);
  EXPECT_EQ(AppendNumber(-12, buffer, sizeof buffer, pos), 3);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(std::string(buffer, 4), "0-12");
  EXPECT_EQ(AppendNumber(12345, buffer, sizeof buffer, pos), -1);  // would pass the end
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(AppendNumber(1234, buffer, sizeof buffer, pos), 4);

  struct Case {
    const char* text;
    int start;
    long value;
    int end;
  } cases[] = {
      {"ab-12x", 2, -12, 5}, {"x", 0, 0, 0}, {" 5", 0, 0, 0}, {"5-3;", 0, 5, 3}, {"--5", 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int p = c.start;
    EXPECT_EQ(ReadNumberAt(c.text, p), c.value);
    EXPECT_EQ(p, c.end);
  }
}

// The digits of a damaged file never overflow: a long run is held at the cap
// and read to its end.
TEST(TextConvert, ReadDigitsHoldsLongRunsAtTheCap) {
  struct Case {
    const char* text;
    size_t start;
    long value;
    size_t end;
  } cases[] = {
      {"k123x", 1, 123, 4},
      {"k-5", 1, 0, 1},
      {"999999999", 0, kDigitsCap, 9},
      {"0000000000000000000000000000000000000042", 0, 42, 40},
      {"1234567890123456789012345678901234567890;", 0, kDigitsCap, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    size_t p = c.start;
    EXPECT_EQ(ReadDigits(c.text, p), c.value);
    EXPECT_EQ(p, c.end);
  }
  size_t p = 0;
  EXPECT_EQ(ReadDigits("99999999999999999999", p, LONG_MAX), LONG_MAX);
}

TEST(TextConvert, CompareBytesAndFindAnyCode) {
  EXPECT_EQ(CompareBytes("ab", "abc"), -1);
  EXPECT_EQ(CompareBytes("abc", "ab"), 1);
  EXPECT_EQ(CompareBytes("ab", "ab"), 0);
  EXPECT_EQ(CompareBytes("\x82", "A"), 1);  // unsigned, not signed

  EXPECT_EQ(FindAnyCode("abＡc", "Ａ"), 2);
  EXPECT_EQ(FindAnyCode("xＢyＡ", "ＡＢ"), 4);  // list order decides, not text order
  EXPECT_EQ(FindAnyCode("abc", "ＡＢ"), -1);
  // "アイ" is 83 41 83 43: the bytes 41 83 straddle two characters.
  EXPECT_EQ(FindAnyCode("アイ", "\x41\x83"), -1);
}

TEST(TextConvert, FillSpacesAndBlankLines) {
  char lines[3][5];
  std::memset(lines, 'x', sizeof lines);
  BlankLines(lines);
  for (auto& line : lines) EXPECT_EQ(std::string(line, 5), std::string("    \0", 5));
  char buffer[4] = "abc";
  EXPECT_EQ(FillSpaces(buffer, 2), 2);
  EXPECT_STREQ(buffer, "  c");
  int values[3] = {1, 2, 3};
  ZeroInts(values, 3);
  EXPECT_EQ(values[0] + values[1] + values[2], 0);
}

}  // namespace
