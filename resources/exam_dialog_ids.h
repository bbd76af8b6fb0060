// The control ids of the examination entry dialog, shared by its template
// and its class so that each id is written once.
#pragma once

#include "resources/common_ids.h"

namespace exam_dialog {

inline constexpr int kDialogId = 32629;

inline constexpr int kRowCount = 22;
// Item rows 1 to 22: an item's name, a comment beginning with "*", or "/".
inline constexpr int kItemEdits[kRowCount] = {143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                                              154, 155, 156, 157, 158, 106, 125, 126, 127, 128, 129};
// Their quantities, in the same order.
inline constexpr int kQuantityCombos[kRowCount] = {103, 120, 121, 122, 123, 124, 132, 133, 134, 135, 136,
                                                   137, 138, 139, 140, 141, 130, 131, 142, 159, 160, 161};

inline constexpr int kDoBoxCount = 5;
inline constexpr int kDoBoxes[kDoBoxCount] = {112, 113, 114, 115, 116};

inline constexpr int kItemList = 101;
inline constexpr int kDoList = 107;
inline constexpr int kCommentList = 163;

inline constexpr int kJumpAlnum = 104;
inline constexpr int kJumpKana = 118;
inline constexpr int kJumpKanji = 108;
inline constexpr int kJumpSet = 117;
inline constexpr int kSeparator = 102;
inline constexpr int kDeleteLastRow = 105;
inline constexpr int kDeleteDoNumber = 214;

inline constexpr int kDoNumberLabel = 110;
inline constexpr int kNewEntryLabel = 111;
inline constexpr int kDoListLabel = 109;
inline constexpr int kCommentLabel = 162;
inline constexpr int kDoCommentNote = 119;

}  // namespace exam_dialog
