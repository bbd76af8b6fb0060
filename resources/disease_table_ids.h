// The control ids of the disease table of the daily record (twelve rows of
// name, dates, outcome and kind beside the disease-name list), shared by
// its template and its class.
#pragma once

#include "resources/common_ids.h"
#include "resources/disease_list_jumps.h"

namespace disease_table {

inline constexpr int kDialogId = 32604;

inline constexpr int kRows = 12;
// Each column's controls, row 1 to row 12. The start dates are numbered out
// of order, as they have always been.
inline constexpr int kThisMonthBoxes[kRows] = {219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230};
inline constexpr int kKindCombos[kRows] = {231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242};
inline constexpr int kNameEdits[kRows] = {207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218};
inline constexpr int kStartEdits[kRows] = {171, 172, 173, 176, 175, 174, 177, 178, 179, 180, 181, 182};
inline constexpr int kOutcomeCombos[kRows] = {195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206};
inline constexpr int kEndEdits[kRows] = {183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194};
inline constexpr int kDeleteButtons[kRows] = {243, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

// The disease-name list shares its id with the jump button "け": the list's
// selection change and the button's click are told apart by their codes.
inline constexpr int kNameList = 110;
inline constexpr int kListLabel = 152;
inline constexpr int kSuspected = 149;
inline constexpr int kSwitchList = 151;
inline constexpr int kEditList = 138;

}  // namespace disease_table
