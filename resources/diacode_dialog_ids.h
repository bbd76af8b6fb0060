// The control ids of the disease-name choice dialog, shared by its template
// and its class so that each id is written once.
#pragma once

#include "resources/disease_list_jumps.h"

namespace diacode {

inline constexpr int kDialogId = 32636;

inline constexpr int kUseSelected = 1;      // IDOK: the ticked name and modifiers
inline constexpr int kKeepText = 2;         // IDCANCEL: this time as text
inline constexpr int kUseEdited = 151;      // the corrected name of the edit
inline constexpr int kKeepTextAlways = 152; // as text from now on
inline constexpr int kEditedName = 169;
inline constexpr int kNameList = 187;
inline constexpr int kPrompt = 149;

// Candidate rows, first to eighth.
inline constexpr int kCandidateRows = 8;
inline constexpr int kNameEdits[kCandidateRows] = {170, 179, 180, 181, 182, 183, 184, 185};
inline constexpr int kNameBoxes[kCandidateRows] = {153, 161, 162, 163, 164, 165, 166, 167};
inline constexpr int kModifierEdits[kCandidateRows] = {186, 171, 172, 173, 174, 175, 176, 177};
inline constexpr int kModifierBoxes[kCandidateRows] = {168, 154, 155, 156, 157, 158, 159, 160};

// The jump buttons: each selects the line after its header line in the name
// list.
using disease_jumps::JumpButton;
using disease_jumps::kFirstJumpId;
using disease_jumps::kJumpButtons;
using disease_jumps::kLastJumpId;

}  // namespace diacode
