// The usage of a prescription group: one edit above the group's lines.
#pragma once

#include "resources/common_ids.h"

constexpr int kUsageDialogId = 32612;
constexpr int kUsageEditId = 101;
constexpr int kUsageLinesId = 102;
