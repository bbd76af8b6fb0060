// The pick list: fixed-width records, one a line, to pick one from.
#pragma once

#include "resources/common_ids.h"

constexpr int kPickListDialogId = 32615;
constexpr int kPickListId = 101;
