// The registration dialog: the 25 lines of a chart header, each in its own
// edit (id 100 + 2 x line), and the buttons that create the registration,
// pick an address from the town list and read an eligibility file.
#pragma once

#include "resources/common_ids.h"

namespace registration_dialog {

inline constexpr int kDialogId = 32515;
inline constexpr int kFirstField = 1;
inline constexpr int kLastField = 25;
// The edit of header line `line` (1 to 25).
constexpr int FieldEditId(int line) { return 100 + 2 * line; }
inline constexpr int kCorrectionOnlyBox = 158;
inline constexpr int kCreateButton = 180;
inline constexpr int kTownListButton = 147;
inline constexpr int kEligibilityButton = 149;

// Help contexts: the dialog, each of fields 1 to 23 (51501 to 51523), the
// buttons "作成" and "参照", and the correction box.
inline constexpr int kDialogHelp = 5151;
inline constexpr int kFirstFieldHelp = 51501;
inline constexpr int kCreateHelp = 5155;
inline constexpr int kTownListHelp = 5156;
inline constexpr int kCorrectionOnlyHelp = 51524;

}  // namespace registration_dialog

namespace registration_window {

// The frame's commands (its tool bar and accelerator table 2) and its help.
inline constexpr int kAccelerators = 2;
inline constexpr int CM_REG_NEW = 201;
inline constexpr int CM_REG_CHANGE = 202;
inline constexpr int CM_REG_CLOSE = 203;
inline constexpr int CM_REG_HELP = 276;
inline constexpr int kWindowHelp = 103;
inline constexpr int kButtonGlyph = 226;

}  // namespace registration_window
