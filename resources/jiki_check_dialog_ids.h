// The dialog that chooses which electronic claim file the claim checker
// looks at.
#pragma once

#include "resources/common_ids.h"

namespace jiki_check_dialog {

inline constexpr int kDialogId = 32518;
inline constexpr unsigned kHelpContext = 6220;
inline constexpr int kErrorFileBox = 101;
inline constexpr int kShahoRadio = 102;
inline constexpr int kKokuhoRadio = 103;
inline constexpr int kRosaiRadio = 104;
inline constexpr int kKoukiRadio = 105;
inline constexpr int kKokuhoKoukiRadio = 106;
inline constexpr int kKindGroup = 107;

}  // namespace jiki_check_dialog
