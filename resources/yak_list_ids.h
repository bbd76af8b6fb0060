// The control ids of the drug list dialog of standing orders, shared by its
// template and its class.
#pragma once

#include "resources/common_ids.h"

namespace yak_list {

inline constexpr int kDialogId = 32516;
inline constexpr int kNames = 142;       // the drugs, a line each; the last line the reading typed
inline constexpr int kQuantities = 110;  // their quantities, line by line beside them
inline constexpr int kDrugList = 101;    // the records of the kind's table
inline constexpr int kSameAsBefore = 102;
inline constexpr int kDelete = 105;
inline constexpr int kChangeQuantity = 106;

}  // namespace yak_list
