// The record-text rewrites of the fee computation and the store, without a
// window.
#include "record/visit_fees.h"

#include "tests/common/chart_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Amounts covered by a comprehensive fee are written as zeros of the same
// width; ordinals after a repeated kind letter and judgment bits stay.
TEST(VisitFeesText, ZeroedAmountsKeepTheirWidth) {
  struct Case {
    const char* text;
    const char* kinds;  // the kinds included
    const char* zeroed;
  } cases[] = {
      {"!3 9 0 #p1*7;70:11#i2:63_9#r01:75:52?", "pi", "!3 9 0 #p1*7;00:00#i2:00_9#r01:75:52?"},
      {"#t5:120t6;30#tt16;8?", "t", "#t5:000t6;00#tt16;0?"},
      {"#p-1*7;88:11#x3:85;60?", "x", "#p-1*7;88:11#x3:00;00?"},
      // The walk stops at an item of kind "Y".
      {"#i2:63_9#Y1:5#i3:40?", "i", "#i2:00_9#Y1:5#i3:40?"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ZeroItemAmounts(text.data(), 0, text.size(),
                    [&](const ZeroedItem& item) { return std::strchr(c.kinds, item.kind) != nullptr; });
    EXPECT_EQ(text, c.zeroed) << c.text;
  }
}

// Flags from the boxes: an emptied box or a letter keeps the month's flag, a
// digit is capped (the eighth at "2"); differences carried into the later
// visits stay within the same bounds.
TEST(VisitFeesText, ClosingFlagsStayDigitsWithinTheirBounds) {
  const std::string boxes[kMonthlyFlagCount] = {"", "x", "1", "7", "0", "1", "0", "5"};
  const char monthly[kMonthlyFlagCount] = {'1', '0', '0', '0', '1', '1', '0', '1'};
  char flags[kMonthlyFlagCount];
  ClosingFlags(boxes, monthly, flags);
  EXPECT_EQ(std::string(flags, kMonthlyFlagCount), "10110102");

  std::string tail = "!20 9 0 #r01:75:52?01000001!27 9 0 #i5:40_2?11000002\x04#G#l200?11000002";
  RaiseClosingFlags(tail, {1, -1, 0, 0, 0, 0, 1, 1});
  EXPECT_EQ(tail, "!20 9 0 #r01:75:52?10000012!27 9 0 #i5:40_2?10000012\x04#G#l200?10000012");
}

// The stored text ends at the 0x04 before its 0x1A, never at the 0x04 of a
// public part closed apart.
TEST(VisitFeesText, EndMarkerOfTheStoredText) {
  struct Case {
    std::string text;
    int end;
  } cases[] = {
      {"?0000000026 12!3 9 0 #r0:75?00000000\x04\x1A", 36},
      {"?0000000026 12!3 9 0 #K#r0:75?00000000\x04#G#l100?00000000\x04\x1A", 55},
      {"?0000000026 12!3 9 0 #K#r0:75?00000000\x04#G#l100?00000000\x1A", -1},
      {"?00000000\x1A", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(EndMarkerPosition(c.text.data(), static_cast<int>(c.text.size())), c.end);
}

TEST(VisitFeesText, RecordTextViewHasAVisitALine) {
  std::string text = "?0000000026 12!2 10 15 #r0:75?00100001!9 10 30 #r0:75?00100002\x04";
  EXPECT_EQ(RecordTextView(text.data(), static_cast<int>(text.size())),
            "?0000000026 12!\r\n2 10 15 #r0:75?00100001!\r\n9 10 30 #r0:75?00100002\x04\r\n");
}

}  // namespace
