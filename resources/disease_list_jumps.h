// The kana jump buttons of the dialogs that show the disease-name list:
// each names the header line of its initial in the list. One table for
// every such dialog, so the buttons and their headers are written once.
#pragma once

namespace disease_jumps {

struct JumpButton {
  int id;
  const char* caption;
  const char* header;
};

// Their ids lie between these two; 138 is not one of them.
inline constexpr int kFirstJumpId = 101;
inline constexpr int kLastJumpId = 148;
// The button of the modifier part; its caption differs between dialogs.
inline constexpr int kModifierJumpId = 140;

// In the order the buttons stand on a dialog.
inline constexpr JumpButton kJumpButtons[] = {
    {102, "あ", "%ア"}, {103, "い", "%イ"}, {104, "う", "%ウ"}, {105, "え", "%エ"}, {106, "お", "%オ"},
    {107, "か", "%カ"}, {108, "き", "%キ"}, {109, "く", "%ク"}, {110, "け", "%ケ"}, {111, "こ", "%コ"},
    {112, "さ", "%サ"}, {113, "し", "%シ"}, {114, "す", "%ス"}, {115, "せ", "%セ"}, {116, "そ", "%ソ"},
    {117, "た", "%タ"}, {118, "ち", "%チ"}, {119, "つ", "%ツ"}, {120, "て", "%テ"}, {121, "と", "%ト"},
    {122, "な", "%ナ"}, {123, "に", "%ニ"}, {124, "ぬ", "%ヌ"}, {125, "ね", "%ネ"}, {126, "の", "%ノ"},
    {127, "は", "%ハ"}, {128, "ひ", "%ヒ"}, {129, "ふ", "%フ"}, {130, "へ", "%ヘ"}, {131, "ほ", "%ホ"},
    {132, "ま", "%マ"}, {133, "み", "%ミ"}, {134, "む", "%ム"}, {135, "め", "%メ"}, {136, "も", "%モ"},
    {137, "や", "%ヤ"}, {139, "ゆ", "%ユ"}, {141, "よ", "%ヨ"},
    {142, "ら", "%ラ"}, {143, "り", "%リ"}, {144, "る", "%ル"}, {145, "れ", "%レ"}, {146, "ろ", "%ロ"},
    {147, "わ", "%ワ"}, {148, "ヴ", "%ヴ"}, {101, "数", "%a"},  {kModifierJumpId, "修飾語", "%sy"},
};

// The button of an id, or null.
inline const JumpButton* FindJumpButton(int id) {
  for (const JumpButton& b : kJumpButtons)
    if (b.id == id) return &b;
  return nullptr;
}

}  // namespace disease_jumps
