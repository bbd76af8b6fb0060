// The chart printing's input: the chart's name and the header-only box.
#pragma once

#include "resources/common_ids.h"

namespace chart_print {

inline constexpr int kDialogId = 32619;
inline constexpr int kNameEdit = 101;
inline constexpr int kPrompt = 102;
inline constexpr int kHeaderOnlyBox = 103;
inline constexpr int kHelpContext = 61315;
inline constexpr int kDialogHelpContext = 6190;
inline constexpr int kBoxHelpContext = 6191;
inline constexpr unsigned kWindowHelpContext = 107;

}  // namespace chart_print
