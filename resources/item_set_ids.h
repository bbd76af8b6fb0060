// The control ids of the item-set dialog of standing orders (examination
// sets), shared by its template and its class.
#pragma once

#include "resources/common_ids.h"

namespace item_set {

inline constexpr int kDialogId = 32602;
inline constexpr int kItemList = 101;  // the records of the kind's table
inline constexpr int kRows = 102;      // the set's items, a line each; typing searches by reading
inline constexpr int kSameAsBefore = 103;

}  // namespace item_set
