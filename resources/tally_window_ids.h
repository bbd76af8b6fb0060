// The ids of the tally window (its commands, keys and pictures) and of the
// dialog in which returned receipts are typed.
#pragma once

#include "resources/common_ids.h"

namespace tally_window {

inline constexpr int kAccelerators = 9;

enum : int {
  CM_HOME_CARE = 314,
  CM_RETURNED = 303,
  CM_TALLY_SHAHO = 286,
  CM_TALLY_KOKUHO = 287,
  CM_TALLY_KOUKI = 473,
  CM_WRITE_FILE = 312,
  CM_WELFARE_CLAIM = 288,
  CM_SHAHO_CLAIM = 289,
  CM_KOKUHO_CLAIM = 290,
  CM_KOUKI_CLAIM = 472,
  CM_KOKUHO_SUMMARY = 291,
  CM_HELP = 276,
  CM_CLOSE = 222,
};

inline constexpr int kButtonGlyph = 226;
inline constexpr int kPlainGlyph = 293;  // 在総, 返戻, ヘルプ and 終了
inline constexpr unsigned kWindowHelpContext = 110;

// The returned receipts, one a dialog.
inline constexpr int kReturnDialogId = 32620;
inline constexpr unsigned kReturnHelpContext = 6200;
inline constexpr int kChartNumberEdit = 112;
inline constexpr int kNameEdit = 113;
inline constexpr int kInsurerNameEdit = 114;
inline constexpr int kInsurerNumberEdit = 115;
inline constexpr int kBenefitEdit = 116;
inline constexpr int kFirstPayerEdit = 117;
inline constexpr int kFirstRecipientEdit = 118;
inline constexpr int kSecondPayerEdit = 119;
inline constexpr int kSecondRecipientEdit = 120;
inline constexpr int kNumbersEdit = 121;
inline constexpr int kElderly9Radio = 122;
inline constexpr int kElderly8Radio = 123;
inline constexpr int kFinishButton = 124;
inline constexpr int kInsuredRadio = 125;
inline constexpr int kFamilyRadio = 126;
inline constexpr int kInfantRadio = 127;
inline constexpr int kReturnEditLength = 28;

}  // namespace tally_window
