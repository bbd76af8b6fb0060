// The ids of the claim window (its commands, keys and pictures) and of its
// three small dialogs: the claim month, the question of the continuous run
// and the browse bar between receipts.
#pragma once

#include "resources/common_ids.h"

namespace claim_window {

inline constexpr int kAccelerators = 5;

enum : int {
  CM_PRINT_EACH = 224,
  CM_PRINT_ALL = 225,
  CM_CLOSE_CLAIMS = 232,
  CM_LIST_UNCLOSED = 277,
  CM_CHECK_CONTINUOUS = 299,
  CM_ELECTRONIC_CLAIM = 296,
  CM_ELECTRONIC_CHECK = 399,
  CM_ELECTRONIC_MEDIA = 300,
  CM_END = 222,
  CM_FONT = 302,
  CM_HELP = 276,
  CM_SCROLL_UP = 401,
  CM_SCROLL_DOWN = 402,
};

// The buttons' pictures: most on one face, 〆 and ヘルプ on their own, the
// electronic-claim buttons on a third.
inline constexpr int kButtonGlyph = 226;
inline constexpr int kClosingGlyph = 293;
inline constexpr int kElectronicGlyph = 467;
inline constexpr unsigned kWindowHelpContext = 104;

// The claim month.
inline constexpr int kMonthDialogId = 32605;
inline constexpr int kMonthHelpContext = 6050;
inline constexpr int kMonthEdit = 101;
inline constexpr int kWithoutRecordBox = 102;

// The question of the continuous run.
inline constexpr int kContinueDialogId = 32606;
inline constexpr int kContinueHelpContext = 6060;
inline constexpr int kPassButton = 101;
inline constexpr int kContinuousButton = 102;
inline constexpr int kContinueText = 103;
inline constexpr int kNoPrintBox = 104;

// The browse bar between receipts.
inline constexpr int kBrowseDialogId = 32625;
inline constexpr int kBrowseHelpContext = 6250;
inline constexpr int kBackButton = 101;
inline constexpr int kEditButton = 102;
inline constexpr int kNextButton = 103;
inline constexpr int kScrollButton = 104;
inline constexpr int kBackResult = 7;

}  // namespace claim_window
