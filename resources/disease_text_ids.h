// The control ids of the free-text disease dialog: one disease a line in a
// multi-line edit.
#pragma once

#include "resources/common_ids.h"

namespace disease_text {

inline constexpr int kDialogId = 32632;
inline constexpr int kHelpContext = 6040;

inline constexpr int kLines = 150;
inline constexpr int kDeleteLine = 102;
inline constexpr int kPickDisease = 1200;

}  // namespace disease_text
