// The control ids of the do-number picker, shared by its template and its
// class.
#pragma once

#include "resources/common_ids.h"

namespace getn_dialog {

inline constexpr int kDialogId = 32600;
inline constexpr int kGroupList = 101;  // the kind's groups: code rows and their lines
inline constexpr int kNumber = 102;     // the group number typed
inline constexpr int kPrompt = 103;
inline constexpr int kKindLetter = 104;

}  // namespace getn_dialog
