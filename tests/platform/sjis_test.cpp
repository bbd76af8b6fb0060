#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
  EXPECT_EQ(sjis::Cut(text, 2), "a");
  // A view of nothing (no data behind it) copies an empty text.
  EXPECT_TRUE(sjis::CopyBounded(enough, sizeof enough, std::string_view()));
  EXPECT_STREQ(enough, "");
}

// A part is found only where a character begins: "ソ" is 0x83 0x5C and "ャ"
// 0x83 0x83, so "ャ" and a backslash hold no "ソ" however the bytes run.
TEST(Sjis, ContainsMatchesWholeCharactersOnly) {
  EXPECT_TRUE(sjis::Contains("酸素吸入", "酸素"));
  EXPECT_TRUE(sjis::Contains("液体酸素", "酸素"));
  EXPECT_TRUE(sjis::Contains("abc", ""));
  EXPECT_FALSE(sjis::Contains("ャ\\", "ソ"));
  EXPECT_FALSE(sjis::Contains("酸", "酸素"));
}

// One walker for every loop: a lead byte takes the byte after it, but a lead
// byte at the end of a text or before its NUL stands alone. "ソ" is 0x83 0x5C:
// its second byte is a "\\" that is no separator.
TEST(Sjis, WalkingStepsOverDoubleByteCharactersAndLoneLeadBytesAlike) {
  const std::string text = "aソ\\b\x83";  // 'a', 0x83 0x5C, '\\', 'b', a lone lead byte
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 3, 4, 5}));
  EXPECT_EQ(sjis::CharLength(text, 5), 1u);
  EXPECT_EQ(sjis::CharLength(text, 6), 0u);
  EXPECT_EQ(sjis::CharLength(std::string("\x83\0b", 3), 0), 1u) << "a NUL ends the text";

  EXPECT_EQ(sjis::FindChar(text, '\\'), 3u) << "the second byte of ソ is not a \\";
  EXPECT_EQ(sjis::FindChar(text, 'b'), 4u);
  EXPECT_EQ(sjis::FindChar(text, 'z'), std::string::npos);
  EXPECT_TRUE(sjis::IsSecondByteAt(text, 2));
  EXPECT_FALSE(sjis::IsSecondByteAt(text, 3));
  EXPECT_FALSE(sjis::IsSecondByteAt(text, 5));

  // The cut from behind agrees with the cut from the front at every width.
  const std::string line = "ｱ\x81\x81\x81\x40カa\x83";
  for (size_t x = 0; x <= line.size(); ++x)
    EXPECT_EQ(sjis::BoundaryAtOrBefore(line, x), sjis::SafeCutLength(line, x)) << x;
}

}  // namespace
