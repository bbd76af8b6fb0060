// The ids of the carry-over window (its commands, keys and pictures) and of
// its group dialog, shared by their resources and classes.
#pragma once

#include "resources/common_ids.h"

namespace carry_over {

inline constexpr int kAccelerators = 6;

enum : int {
  CM_CARRY_ORAL = 204,
  CM_CARRY_AS_NEEDED = 205,
  CM_CARRY_EXTERNAL = 206,
  CM_CARRY_INTRAMUSCULAR = 207,
  CM_CARRY_INTRAVENOUS = 208,
  CM_CARRY_SPECIAL_INJECTION = 209,
  CM_CARRY_TREATMENT = 210,
  CM_NO_SURGERY = 211,
  CM_CARRY_EXAMINATION = 212,
  CM_CARRY_IMAGING = 213,
  CM_SHOW_FILE = 220,
  CM_DIAGNOSES = 221,
  CM_SAVE = 222,
  CM_CANCEL = 223,
};

// The buttons' pictures: one face for most, its own for 処置, 検査 and 画像.
inline constexpr int kButtonGlyph = 226;
inline constexpr int kTreatmentGlyph = 210;
inline constexpr int kExaminationGlyph = 212;
inline constexpr int kImagingGlyph = 213;

// The group dialog: last month's groups of one kind on the left, the
// groups to carry typed or picked on the right.
inline constexpr int kGroupDialogId = 32616;
inline constexpr int kGroupHelpContext = 6160;
inline constexpr int kGroupList = 101;
inline constexpr int kChosenEdit = 102;

}  // namespace carry_over
