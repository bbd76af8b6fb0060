// The control ids of the drug and injection entry dialog, shared by its
// template and its class so that each id is written once.
#pragma once

#include "resources/common_ids.h"

namespace drug_dialog {

inline constexpr int kDialogId = 32517;

inline constexpr int kRowCount = 16;
// Rows 1 to 16: a drug's name, a comment beginning with "*", or a usage
// text; each combo's drop-down lists the usage texts.
inline constexpr int kNameCombos[kRowCount] = {102, 104, 106, 142, 143, 144, 145, 146,
                                               147, 148, 149, 150, 151, 152, 153, 154};
// Their quantities (a drug's quantity, or the days of a usage row).
inline constexpr int kQuantityCombos[kRowCount] = {103, 120, 121, 122, 123, 124, 132, 133,
                                                   134, 135, 136, 137, 138, 139, 140, 141};

inline constexpr int kDoRowCount = 7;
inline constexpr int kDoBoxes[kDoRowCount] = {112, 113, 114, 115, 116, 117, 118};
inline constexpr int kDaysCombos[kDoRowCount] = {125, 126, 127, 128, 129, 130, 131};

inline constexpr int kDrugList = 101;
inline constexpr int kDoList = 107;
inline constexpr int kCommentList = 156;

// The kana buttons (162 to 204 and 207) are the entry kit's jump table.
inline constexpr int kJumpAlpha = 205;
inline constexpr int kJumpKanji = 206;
inline constexpr int kSwitchTable = 157;
inline constexpr int kDeleteLastRow = 105;
inline constexpr int kDeleteDoRow = 214;

inline constexpr int kDrugListLabel = 108;
inline constexpr int kDoListLabel = 109;
inline constexpr int kDoRowLabel = 110;
inline constexpr int kNewEntryLabel = 111;
inline constexpr int kCommentLabel = 155;
inline constexpr int kFrameLine = 119;

}  // namespace drug_dialog
