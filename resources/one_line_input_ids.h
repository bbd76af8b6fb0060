// The one-line input: a prompt above one edit.
#pragma once

#include "resources/common_ids.h"

constexpr int kInputDialogId = 32613;
constexpr int kInputEditId = 101;
constexpr int kInputPromptId = 102;
