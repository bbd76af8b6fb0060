#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Sjis, RoundTripKeepsCodePage932Characters) {
  // ①, Ⅰ and ～ differ between plain Shift-JIS and code page 932.
  const char* text = "①Ⅰ～カルテｱｲｳ k123";
  std::string utf8 = sjis::ToUtf8(text);
  EXPECT_EQ(utf8, u8"①Ⅰ～カルテｱｲｳ k123");
  EXPECT_EQ(sjis::FromUtf8(utf8), text);
}

TEST(Sjis, BrokenBytesBecomeMarksNotSilence) {
  EXPECT_EQ(sjis::ToUtf8(std::string("a\x82", 2)), "a?");
  // A character without a Shift-JIS form is marked, and the caller told.
  bool exact = true;
  EXPECT_EQ(sjis::FromUtf8(u8"caf\u00e9", &exact), "caf??");
  EXPECT_FALSE(exact);
  EXPECT_EQ(sjis::FromUtf8(u8"カルテ", &exact), "カルテ");
  EXPECT_TRUE(exact);
}

TEST(Sjis, CutsNeverSplitADoubleByteCharacter) {
  const std::string text = "aカb";  // 'a', two bytes, 'b'
  struct Case {
    size_t max;
    size_t expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {10, 4}};
  for (const Case& c : cases) EXPECT_EQ(sjis::SafeCutLength(text, c.max), c.expected) << c.max;
  // A lone lead byte at the end of a text is dropped too.
  EXPECT_EQ(sjis::SafeCutLength(std::string("ab\x83", 3), 10), 2u);

  char small[3];
  EXPECT_FALSE(sjis::CopyBounded(small, sizeof small, text));
  EXPECT_STREQ(small, "a");
  char enough[8];
  EXPECT_TRUE(sjis::CopyBounded(enough, sizeof enough, text));
  EXPECT_STREQ(enough, text.c_str());
}

}  // namespace
