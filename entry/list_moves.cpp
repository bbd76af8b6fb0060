#include "entry/list_moves.h"

#include "platform/controls.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

constexpr int kNotch = 120;

}  // namespace

const KanaJump kKanaJumps[kKanaJumpCount] = {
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

const KanaJump* FindKanaJump(int id) {
  for (const KanaJump& jump : kKanaJumps)
    if (jump.id == id) return &jump;
  return nullptr;
}

bool JumpToPrefix(TListBox& list, int after, const char* prefix) {
  int found = list.FindString(after, prefix);
  if (found < 0) return false;
  list.SetTopIndex(found);
  return true;
}

bool JumpToFirst(TListBox& list, int from, const std::function<bool(std::string_view)>& test) {
  for (int i = std::max(0, from); i < list.GetCount(); ++i) {
    if (!test(list.StringAt(i))) continue;
    list.SetTopIndex(i);
    return true;
  }
  return false;
}

bool BeginsWithDoubleByte(std::string_view text) {
  return !text.empty() && sjis::CharLength(text, 0) == 2;
}

bool BeginsWithHalfWidthKana(std::string_view text) {
  if (text.empty()) return false;
  unsigned char c = static_cast<unsigned char>(text[0]);
  return c >= 0xA1 && c <= 0xDF;
}

bool BeginsWithLowerCase(std::string_view text) { return !text.empty() && text[0] >= 'a' && text[0] <= 'z'; }

void TurnListUnderPointer(std::initializer_list<TListBox*> lists, WPARAM wParam, LPARAM lParam, int& accumulator) {
  const int x = static_cast<short>(LOWORD(static_cast<WPARAM>(lParam)));
  const int y = static_cast<short>(HIWORD(static_cast<WPARAM>(lParam)));
  TListBox* list = nullptr;
  for (TListBox* candidate : lists) {
    TRect r = candidate->GetWindowRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) list = candidate;
  }
  if (!list) return;
  accumulator += static_cast<short>(HIWORD(wParam));
  int top = list->GetTopIndex();
  const int last = std::max(0, list->GetCount() - 1);
  while (accumulator >= kNotch) {
    top = std::max(0, top - 1);
    accumulator -= kNotch;
  }
  while (accumulator <= -kNotch) {
    top = std::min(last, top + 1);
    accumulator += kNotch;
  }
  list->SetTopIndex(top);
}
