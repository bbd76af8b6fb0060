// The ids of the health-centre forms' three dialogs: a line typed (the
// school, a pupil's chart), a disease's outcome, and the figures asked again.
#pragma once

#include "resources/common_ids.h"

namespace health_centre {

inline constexpr int kTextDialogId = 32609;
inline constexpr int kTextEdit = 101;
inline constexpr int kTextPrompt = 102;
inline constexpr int kNextButton = 1;
inline constexpr int kEndButton = 2;
inline constexpr int kAbortButton = 7;
inline constexpr int kTextHelp = 6090;

inline constexpr int kOutcomeDialogId = 32610;
inline constexpr int kOutcomeFirstRadio = 101;  // 101 治癒 .. 106 対象外
inline constexpr int kOutcomeRadios = 6;
inline constexpr int kOutcomeText = 107;
inline constexpr int kOutcomeGroup = 108;
inline constexpr int kOutcomeHelp = 6100;

inline constexpr int kFiguresDialogId = 32611;
inline constexpr int kFiguresEdit = 102;
inline constexpr int kFiguresLabel = 103;
inline constexpr int kFiguresHelp = 6110;

}  // namespace health_centre
