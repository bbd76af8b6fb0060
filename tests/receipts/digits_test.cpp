// The receipt's own number writer against the formatter it stands in for:
// every width and padding the receipt uses, and the edges a long can reach.
#include "receipts/engine/digits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Runs the same numbers through snprintf and the digits functions, so sign, padding and cut are
// judged by the C library; appending is checked against a literal.
TEST(Digits, WritesAsTheFormatterWould) {
  const long values[] = {0, 1, -1, 7, 9, 10, -10, 99, 100, 12345, -12345, 1234567, 9999999999L, LONG_MAX, LONG_MIN};
  const int widths[] = {0, 1, 2, 3, 5, 7, 8, 10, 24};
  for (long v : values) {
    for (int width : widths) {
      // The longest result is 24 characters and its terminator, so the expected text is not cut
      // here.
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*ld", width, v);
      EXPECT_EQ(digits::Text(v, width), expected) << v << " width " << width;
      // Zeros go after the sign: -10 at width 5 is "-0010".
      std::snprintf(expected, sizeof expected, "%0*ld", width, v);
      EXPECT_EQ(digits::Text(v, width, '0'), expected) << v << " zero width " << width;
    }
  }
}

TEST(Digits, ASmallBufferIsCutAsTheFormatterCutsIt) {
  const long values[] = {5, -5, 123, -123, 123456, -123456};
  for (long v : values) {
    for (int width : {0, 2, 3, 5}) {
      // Four bytes leave three characters: 123456 becomes "123", -123 becomes "-12".
      char expected[4];
      char written[4];
      std::snprintf(expected, sizeof expected, "%*ld", width, v);
      EXPECT_STREQ(digits::Into(written, v, width), expected) << v << " width " << width;
      std::snprintf(expected, sizeof expected, "%0*ld", width, v);
      EXPECT_STREQ(digits::Into(written, v, width, '0'), expected) << v << " zero width " << width;
    }
  }
}

TEST(Digits, AppendsAfterWhatIsThere) {
  std::string text = "  ";
  digits::Append(text, 42);
  text += " x ";
  // Width 2 makes 3 into " 3", hence the two blanks after the x.
  digits::Append(text, 3, 2);
  EXPECT_EQ(text, "  42 x  3");
}

}  // namespace
