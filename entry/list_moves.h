// Moving through the long lists of the entry dialogs without selecting
// anything: the jump buttons (a kana letter, the Latin names, the kanji
// names, the sets) and the mouse wheel.
#pragma once

#include "platform/win_types.h"
#include "resources/kana_jumps.h"

#include <functional>
#include <string_view>
#include <vector>

class TListBox;

// The kana jump button of an id, or null.
const KanaJump* FindKanaJump(int id);

// Makes the first entry after `after` that begins with prefix (searching on
// round to the top, as the list's own prefix search does) the top entry.
// False, and the list left where it was, when none does.
bool JumpToPrefix(TListBox& list, int after, const char* prefix);
// Makes the first entry from `from` on whose text satisfies the test the
// top entry; false when none does.
bool JumpToFirst(TListBox& list, int from, const std::function<bool(std::string_view)>& test);
// Tests of an entry's first character.
bool BeginsWithDoubleByte(std::string_view text);
bool BeginsWithHalfWidthKana(std::string_view text);
bool BeginsWithLowerCase(std::string_view text);

// One notch of the wheel is 120. The turn is added to the dialog's
// accumulator (one per dialog class, kept for the whole run of the program)
// only when the pointer is over one of the lists; each whole notch then moves
// that list's top entry by one: away from the user towards the first entry,
// towards the user towards the last. What is left of a notch stays in the
// accumulator.
void TurnListUnderPointer(const std::vector<TListBox*>& lists, WPARAM wParam, LPARAM lParam, int& accumulator);
