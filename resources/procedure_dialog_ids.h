// The control ids of the procedure entry dialog (treatments, operations,
// guidance, home care, other items), shared by its template and its class
// so that each id is written once.
#pragma once

#include "resources/common_ids.h"

namespace procedure_dialog {

inline constexpr int kDialogId = 32630;

inline constexpr int kRowCount = 12;
// Item rows 1 to 12: an item's name, or a comment beginning with "*".
inline constexpr int kItemEdits[kRowCount] = {143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154};
// Their quantities, in the same order.
inline constexpr int kQuantityCombos[kRowCount] = {103, 120, 121, 122, 123, 124, 132, 133, 134, 135, 136, 137};

inline constexpr int kDoBoxCount = 5;
inline constexpr int kDoBoxes[kDoBoxCount] = {112, 113, 114, 115, 116};

inline constexpr int kItemList = 101;
inline constexpr int kDrugList = 104;
inline constexpr int kDoList = 107;
inline constexpr int kCommentList = 117;

inline constexpr int kDeleteLastRow = 105;
inline constexpr int kDeleteDoNumber = 214;

inline constexpr int kItemListLabel = 102;
inline constexpr int kDrugListLabel = 108;
inline constexpr int kCommentListLabel = 106;
inline constexpr int kDoListLabel = 109;
inline constexpr int kDoNumberLabel = 110;
inline constexpr int kNewEntryLabel = 111;
inline constexpr int kDoCommentNote = 118;

}  // namespace procedure_dialog
