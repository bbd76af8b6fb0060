// The two questions of a labour-accident or automobile receipt: how the
// treatment began, and how it ended with its course.
#pragma once

#include "resources/common_ids.h"

namespace labour_dialogs {

inline constexpr int kStartDialogId = 32623;
inline constexpr unsigned kStartHelpContext = 6230;
inline constexpr int kFirstVisitButton = 104;  // 初診
inline constexpr int kTransferStartButton = 101;  // 転医始診
inline constexpr int kContinuingButton = 102;  // 継続
inline constexpr int kRelapseButton = 103;  // 再発

inline constexpr int kOutcomeDialogId = 32624;
inline constexpr unsigned kOutcomeHelpContext = 6240;
inline constexpr int kCuredButton = 101;  // 治癒
inline constexpr int kOngoingButton = 102;  // 継続
inline constexpr int kTransferredButton = 103;  // 転医
inline constexpr int kStoppedButton = 104;  // 中止
inline constexpr int kDiedButton = 105;  // 死亡
inline constexpr int kProgressEdit = 106;
inline constexpr int kProgressLabel = 107;

}  // namespace labour_dialogs
