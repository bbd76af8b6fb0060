// The ids of the patient history window: its commands, keys and pictures.
#pragma once

#include "resources/common_ids.h"

namespace history_window {

inline constexpr int kAccelerators = 10;

enum : int {
  CM_KIND_P = 204,
  CM_KIND_S = 205,
  CM_KIND_C = 206,
  CM_KIND_M = 207,
  CM_KIND_V = 208,
  CM_KIND_Q = 209,
  CM_KIND_T = 210,
  CM_KIND_O = 211,
  CM_KIND_I = 212,
  CM_KIND_X = 213,
  CM_KIND_E = 274,
  CM_CLOSE = 222,
  CM_HELP = 276,
  CM_GRAPH = 292,
  CM_REGISTRATION = 295,
};

// The kind lists' pick-list dialog and its help.
inline constexpr int kKindListDialog = 32615;
inline constexpr int kKindListHelp = 6170;
inline constexpr int kHelpContext = 109;

}  // namespace history_window
