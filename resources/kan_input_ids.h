// The chart-number input: the number book of a year in a list, the kana
// buttons that scroll it, and the edit the chart name is typed into.
#pragma once

#include "resources/common_ids.h"

constexpr int kKanInputDialogId = 32628;

enum : int {
  kKanBookList = 101,
  kKanChangeYear = 138,
  kKanDeleteLine = 140,
  kKanNameEdit = 148,
  kKanEditDoList = 149,
  kKanYearCombo = 150,
  kKanPrompt = 151,
  kKanReferralLetter = 152,
};

// One kana button: its id, its label and the half-width letter it looks for
// at the start of a book line. Column and row place it in the grid of the
// kana table (column 0 the "a" column, rows the five vowels).
struct KanaButton {
  int id;
  const char* label;
  const char* letter;
  short column, row;
};

inline constexpr KanaButton kKanaButtons[] = {
    {102, "あ", "ｱ", 0, 0}, {103, "い", "ｲ", 0, 1}, {104, "う", "ｳ", 0, 2}, {105, "え", "ｴ", 0, 3}, {106, "お", "ｵ", 0, 4},
    {107, "か", "ｶ", 1, 0}, {108, "き", "ｷ", 1, 1}, {109, "く", "ｸ", 1, 2}, {110, "け", "ｹ", 1, 3}, {111, "こ", "ｺ", 1, 4},
    {112, "さ", "ｻ", 2, 0}, {113, "し", "ｼ", 2, 1}, {114, "す", "ｽ", 2, 2}, {115, "せ", "ｾ", 2, 3}, {116, "そ", "ｿ", 2, 4},
    {117, "た", "ﾀ", 3, 0}, {118, "ち", "ﾁ", 3, 1}, {119, "つ", "ﾂ", 3, 2}, {120, "て", "ﾃ", 3, 3}, {121, "と", "ﾄ", 3, 4},
    {122, "な", "ﾅ", 4, 0}, {123, "に", "ﾆ", 4, 1}, {124, "ぬ", "ﾇ", 4, 2}, {125, "ね", "ﾈ", 4, 3}, {126, "の", "ﾉ", 4, 4},
    {127, "は", "ﾊ", 5, 0}, {128, "ひ", "ﾋ", 5, 1}, {129, "ふ", "ﾌ", 5, 2}, {130, "へ", "ﾍ", 5, 3}, {131, "ほ", "ﾎ", 5, 4},
    {132, "ま", "ﾏ", 6, 0}, {133, "み", "ﾐ", 6, 1}, {134, "む", "ﾑ", 6, 2}, {135, "め", "ﾒ", 6, 3}, {136, "も", "ﾓ", 6, 4},
    {137, "や", "ﾔ", 7, 0}, {139, "ゆ", "ﾕ", 7, 2}, {141, "よ", "ﾖ", 7, 4},
    {142, "ら", "ﾗ", 8, 0}, {143, "り", "ﾘ", 8, 1}, {144, "る", "ﾙ", 8, 2}, {145, "れ", "ﾚ", 8, 3}, {146, "ろ", "ﾛ", 8, 4},
    {147, "わ", "ﾜ", 9, 0},
};
constexpr int kFirstKanaButton = 102;
constexpr int kLastKanaButton = 147;
static_assert(sizeof kKanaButtons / sizeof kKanaButtons[0] == 44, "the kana table has 44 buttons");
