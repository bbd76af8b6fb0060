// The dialog that chooses the payer kind of an electronic claim file.
#pragma once

#include "resources/common_ids.h"

namespace jiki_dialog {

inline constexpr int kDialogId = 32622;
inline constexpr unsigned kHelpContext = 6220;
inline constexpr int kFullWidthBox = 101;
inline constexpr int kShahoRadio = 102;
inline constexpr int kKokuhoRadio = 103;
inline constexpr int kRosaiRadio = 104;
inline constexpr int kKoukiRadio = 105;
inline constexpr int kKokuhoKoukiRadio = 106;
inline constexpr int kKindGroup = 107;
inline constexpr int kPrescriptionRadio = 133;

}  // namespace jiki_dialog
