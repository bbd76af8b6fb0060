/*
 * Moves the top line of list boxes, either to an entry found by prefix or by a test, or by wheel
 * notches for the list under the pointer; the selection is not touched.
 */
#include "entry/list_moves.h"

#include "platform/controls.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

constexpr int kNotch = 120;

}  // namespace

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

// The search includes the entry at from and does not wrap; without a match the list stays where it
// is.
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
  // Where char is signed, 0xB1 would compare as -79 and miss the range.
  unsigned char c = static_cast<unsigned char>(text[0]);
  return c >= 0xA1 && c <= 0xDF;
}

bool BeginsWithLowerCase(std::string_view text) { return !text.empty() && text[0] >= 'a' && text[0] <= 'z'; }

void TurnListUnderPointer(const std::vector<TListBox*>& lists, WPARAM wParam, LPARAM lParam, int& accumulator) {
  // Screen coordinates are signed: left of the primary monitor, 0xFFF6 means -10.
  const int x = static_cast<short>(LOWORD(static_cast<WPARAM>(lParam)));
  const int y = static_cast<short>(HIWORD(static_cast<WPARAM>(lParam)));
  TListBox* list = nullptr;
  for (TListBox* candidate : lists) {
    TRect r = candidate->GetWindowRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) list = candidate;
  }
  if (!list) return;
  // Turns smaller than a notch add up across calls in the caller's accumulator. A total of 180
  // moves up one line and leaves 60 for the next message.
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
