// The control ids of the disease-name choice dialog, shared by its template
// and its class so that each id is written once.
#pragma once

namespace diacode {

inline constexpr int kDialogId = 32636;

inline constexpr int kUseSelected = 1;      // IDOK: the ticked name and modifiers
inline constexpr int kKeepText = 2;         // IDCANCEL: this time as text
inline constexpr int kUseEdited = 151;      // the corrected name of the edit
inline constexpr int kKeepTextAlways = 152; // as text from now on
inline constexpr int kEditedName = 169;
inline constexpr int kNameList = 187;
inline constexpr int kPrompt = 149;

// Candidate rows, first to eighth.
inline constexpr int kCandidateRows = 8;
inline constexpr int kNameEdits[kCandidateRows] = {170, 179, 180, 181, 182, 183, 184, 185};
inline constexpr int kNameBoxes[kCandidateRows] = {153, 161, 162, 163, 164, 165, 166, 167};
inline constexpr int kModifierEdits[kCandidateRows] = {186, 171, 172, 173, 174, 175, 176, 177};
inline constexpr int kModifierBoxes[kCandidateRows] = {168, 154, 155, 156, 157, 158, 159, 160};

// The jump buttons: each selects the line after its header line in the name
// list. Their ids lie between these two (138 is not used).
inline constexpr int kFirstJumpId = 101;
inline constexpr int kLastJumpId = 148;

struct JumpButton {
  int id;
  const char* caption;
  const char* header;
};

// In the order the buttons stand on the dialog.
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
    {147, "わ", "%ワ"}, {148, "ヴ", "%ヴ"}, {101, "数", "%a"},  {140, "修飾語", "%sy"},
};

}  // namespace diacode
