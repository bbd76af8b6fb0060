// The kana jump buttons of the drug lists: the button's id, its caption and
// the half-width letter it looks for. One table for the dialog templates
// that place the buttons and for the one handler that moves the list.
#pragma once

struct KanaJump {
  int id;
  const char* caption;
  const char* letter;
};

inline constexpr int kKanaJumpCount = 44;
// In the order of the syllabary; the ids run 162 to 188, then 207 (フ), then
// 189 to 204.
inline constexpr KanaJump kKanaJumps[kKanaJumpCount] = {
    {162, "ア", "ｱ"}, {163, "イ", "ｲ"}, {164, "ウ", "ｳ"}, {165, "エ", "ｴ"}, {166, "オ", "ｵ"},
    {167, "カ", "ｶ"}, {168, "キ", "ｷ"}, {169, "ク", "ｸ"}, {170, "ケ", "ｹ"}, {171, "コ", "ｺ"},
    {172, "サ", "ｻ"}, {173, "シ", "ｼ"}, {174, "ス", "ｽ"}, {175, "セ", "ｾ"}, {176, "ソ", "ｿ"},
    {177, "タ", "ﾀ"}, {178, "チ", "ﾁ"}, {179, "ツ", "ﾂ"}, {180, "テ", "ﾃ"}, {181, "ト", "ﾄ"},
    {182, "ナ", "ﾅ"}, {183, "ニ", "ﾆ"}, {184, "ヌ", "ﾇ"}, {185, "ネ", "ﾈ"}, {186, "ノ", "ﾉ"},
    {187, "ハ", "ﾊ"}, {188, "ヒ", "ﾋ"}, {207, "フ", "ﾌ"}, {189, "ヘ", "ﾍ"}, {190, "ホ", "ﾎ"},
    {191, "マ", "ﾏ"}, {192, "ミ", "ﾐ"}, {193, "ム", "ﾑ"}, {194, "メ", "ﾒ"}, {195, "モ", "ﾓ"},
    {196, "ヤ", "ﾔ"}, {197, "ユ", "ﾕ"}, {198, "ヨ", "ﾖ"}, {199, "ラ", "ﾗ"}, {200, "リ", "ﾘ"},
    {201, "ル", "ﾙ"}, {202, "レ", "ﾚ"}, {203, "ロ", "ﾛ"}, {204, "ワ", "ﾜ"},
};
