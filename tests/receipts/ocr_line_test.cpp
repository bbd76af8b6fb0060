// The two machine-read lines of three demo receipts, digit by digit. Every
// check digit below was worked out by hand: the digits weighted 2, 3, 4, 5,
// 6, 7, 2, ... from the right, the sum taken modulo 11, the digit 11 less
// the remainder (0 for 10 or 11).
#include "tests/receipts/receipt_test_support.h"

#include "receipts/engine/ocr_line.h"

namespace {

TEST(OcrCheckDigit, ModulusElevenFromTheRight) {
  struct Case {
    const char* text;
    const char* withDigit;
  };
  const Case cases[] = {
      {"123", "1236"},           // 3x2 + 2x3 + 1x4 = 16, 16 mod 11 = 5, 11 - 5
      {"1234567", "12345674"},   // 106 mod 11 = 7
      {"0000000", "00000000"},   // remainder 0 gives 11, written 0
      {"0000906", "00009067"},   // 6x2 + 9x4 = 48, 48 mod 11 = 4
      {"6", "60"},               // 6x2 = 12, remainder 1 gives 10, written 0
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    AppendMod11CheckDigit(text);
    EXPECT_EQ(text, c.withDigit);
  }
}

struct OcrCase {
  const char* chart;
  std::vector<std::string> line1;  // segment by segment
  std::vector<std::string> line2;
};
void PrintTo(const OcrCase& c, std::ostream* os) { *os << c.chart; }

const OcrCase kOcrCases[] = {
    // Employee insurance, the insured man himself, born s56 4 12; 906
    // points on 2 days of December 2026 (year 38 counted from 1988).
    {"a2",
     {"01130012", "1312345",  // insurer; the clinic's code
      "0000906", "7",         // points: 6x2 + 9x4 = 48, 48 mod 11 = 4, 11 - 4
      "00412", "0",           // birth month 004, day 12: 2x2 + 1x3 + 4x4 = 23, 23 mod 11 = 1, 11 - 1 = 10: 0
      "00000", "0",           // burden (no copayment)
      "3",                    // the line so far
      "023812", "0",          // days 02, year 38, month 12
      "000000000000000", "0", // no public payer
      "1311121", "9"},        // ken 13, 1, payer kind 1, one payer, class 2, 1
     {"1356", "0",            // man, Showa 56
      "00030205110000000088", "0"}},  // card symbol 3020511, number 88
    // Late elderly, a woman born s14 2 11, 338 points on 2 days.
    {"c2",
     {"39131156", "1312345", "0000338", "7", "00211", "9", "00000", "0", "9", "023812", "0", "000000000000000", "0",
      "1313181", "3"},
     {"2314", "0", "00000000000020567812", "3"}},
    // Public assistance alone: its points and days go to the public part of
    // line 2, behind the payer and recipient.
    {"d2",
     {"00000000", "1312345", "0000000", "0", "00719", "6", "00000", "0", "0", "003812", "1", "000000000000000", "0",
      "1312121", "4"},
     {"1335", "8", "00000000000000000000", "0", "121350180345678", "9",
      "010000234", "5", "00000", "0", "00000", "0", "7"}},
};

class DemoOcrLines : public DemoReceipts, public ::testing::WithParamInterface<OcrCase> {};

TEST_P(DemoOcrLines, DigitByDigit) {
  const OcrCase& c = GetParam();
  ASSERT_EQ(Build(c.chart), 0) << Utf8Out();
  std::string line1, line2;
  for (const std::string& part : c.line1) line1 += part;
  for (const std::string& part : c.line2) line2 += part;
  ASSERT_EQ(line1.size(), 67u);
  EXPECT_EQ(std::string(engine.Page().OcrLines[0]), line1);
  EXPECT_EQ(std::string(engine.Page().OcrLines[1]), line2);
}

INSTANTIATE_TEST_SUITE_P(, DemoOcrLines, ::testing::ValuesIn(kOcrCases),
                         [](const ::testing::TestParamInfo<OcrCase>& info) { return std::string(info.param.chart); });

// A clinic code of 15 characters makes line 1 too long: it is shown and
// refused, and the page keeps no more of it than its 70 characters.
TEST_F(DemoReceipts, AnOverlongClinicCodeIsToldAndNeverOverruns) {
  std::snprintf(Settings.code, sizeof Settings.code, "%s", "123456789012345");
  // The line check digit now covers the longer code: 5.
  const std::string line1 = std::string("01130012") + "123456789012345" + "00009067" + "004120" + "000000" + "5" +
                            "0238120" + "0000000000000000" + "13111219";
  ScopedModals modals;
  modals.ExpectBox(line1);
  ASSERT_EQ(Build("a2"), 0) << Utf8Out();
  EXPECT_EQ(modals.Box(0).caption, "老健番号または県番号エラー");
  const char* ocr = engine.Page().OcrLines[0];
  EXPECT_EQ(std::string(ocr), line1.substr(0, 70));
  EXPECT_EQ(engine.Page().OcrLines[1][0], '\0');  // line 2 is not built
}

}  // namespace
